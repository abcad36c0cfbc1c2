// Generation: which texts land on which page, in which order.
#include "SampleReports.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace report;

namespace {

// The texts of every page, each page's list tagged with its page number, for order checks across pages.
QStringList rowsOf(const PageModel& m, const QString& prefix)
{
    QStringList out;
    for (const QString& t : m.allTexts())
        if (t.startsWith(prefix))
            out << t;
    return out;
}

int pageOf(const PageModel& m, const QString& text)
{
    for (int i = 0; i < m.pageCount(); ++i)
        if (m.pageTexts(i).contains(text))
            return i;
    return -1;
}

} // namespace

TEST(ReportLayout, ResultsListRunsOverSeveralPagesInRecordOrder)
{
    sample::ResultsReport r;
    const PageModel m = r.report.generate();
    ASSERT_GE(m.pageCount(), 3);
    EXPECT_EQ(m.title, "Match Results");
    EXPECT_EQ(m.pageTexts(0).first(), "Match Results");
    EXPECT_EQ(m.pageTexts(0).at(1), "BB");
    EXPECT_EQ(m.pageTexts(0).at(2), "P");
    // Every card once, in the data set's order, and nothing printed below the page footer's top.
    const QStringList shooters = rowsOf(m, "Shooter ");
    ASSERT_EQ(shooters.size(), 90);
    for (int i = 0; i < 90; ++i)
        EXPECT_EQ(shooters[i], QStringLiteral("Shooter %1").arg(i + 1, 3, 10, QLatin1Char('0')));
    for (const Page& p : m.pages)
        for (const TextItem* t : p.textItems())
            EXPECT_LE(t->rect.bottom(), p.size.height() - millimetres(12.7) + 0.01) << t->text.toStdString();
    // The title prints on the first page only.
    EXPECT_EQ(pageOf(m, "Match Results"), 0);
    EXPECT_EQ(m.allTexts().count("Match Results"), 1);
}

TEST(ReportLayout, PageFootersCountPagesOfTheWholeReport)
{
    sample::ResultsReport r;
    const PageModel m = r.report.generate();
    const QString count = QString::number(m.pageCount());
    for (int i = 0; i < m.pageCount(); ++i) {
        const QStringList t = m.pageTexts(i);
        ASSERT_GE(t.size(), 3);
        EXPECT_EQ(t.mid(t.size() - 3), (QStringList{QStringLiteral("Page: %1").arg(i + 1), "of", count})) << i;
    }
}

TEST(ReportLayout, NestedGroupsReprintInnerHeaderAndCloseWithFooters)
{
    sample::ResultsReport r;
    const QStringList all = r.report.generate().allTexts();
    // Each Kind header is followed by its P event, and R comes after its 15 cards.
    EXPECT_EQ(all.count("BB"), 1);
    EXPECT_EQ(all.count("P"), 3); // the Event header reprints under every Kind, though the value repeats
    EXPECT_EQ(all.count("R"), 3);
    EXPECT_TRUE(sample::inOrder(all.join('|'), {"BB", "P", "Shooter 001", "R", "Shooter 016", "Shooter 030",
                                                "Entries:", "30", "SB", "P", "Shooter 031"}));
    // The Kind footer counts the Kind's cards and resets.
    EXPECT_EQ(all.count("Entries:"), 3);
    const qsizetype first = all.indexOf("Entries:");
    EXPECT_EQ(all.at(first + 1), "30");
}

TEST(ReportLayout, GrowingMemoSplitsAcrossPagesKeepingItsLinesInOrder)
{
    sample::ResultsReport r(120);
    const PageModel m = r.report.generate();
    const QStringList lines = rowsOf(m, "Comment line ");
    ASSERT_EQ(lines, sample::memoLines(120));
    const int firstPage = pageOf(m, "Comment line 1");
    const int lastPage = pageOf(m, "Comment line 120");
    EXPECT_GT(lastPage, firstPage);
    EXPECT_EQ(lastPage, m.pageCount() - 1);
    // The memo's fixed neighbours print once, with its first part: heading and picture.
    EXPECT_EQ(pageOf(m, "Comments"), firstPage);
    int images = 0;
    for (int i = 0; i < m.pageCount(); ++i)
        for (const Item& item : m.page(i).items)
            if (std::holds_alternative<ImageItem>(item)) {
                ++images;
                EXPECT_EQ(i, firstPage);
            }
    EXPECT_EQ(images, 1);
}

TEST(ReportLayout, WordWrappedStretchingFieldGrowsItsBand)
{
    MemoryRecords data({"Name", "Pistol"}, {{"A", "Short"}, {"B", "A very long pistol description that wraps"}, {"C", "x"}});
    Report r;
    r.dataSet = &data;
    Band& d = r.detail(14);
    d.addField("Name", QRectF(0, 0, 50, 14), "Name");
    Element& pistol = d.addField("Pistol", QRectF(60, 0, 60, 14), "Pistol");
    pistol.wordWrap = pistol.stretch = true;
    const PageModel m = r.generate();
    const Page& p = m.page(0);
    const QStringList texts = p.texts();
    ASSERT_TRUE(texts.contains("C"));
    EXPECT_GT(texts.size(), 6); // the long text took several lines
    double yB = 0, yC = 0;
    for (const TextItem* t : p.textItems()) {
        if (t->text == "B")
            yB = t->rect.top();
        if (t->text == "C")
            yC = t->rect.top();
    }
    EXPECT_GT(yC - yB, 2 * 14.0); // C moved down below B's grown band
}

// A row whose wrapped text does not fit in what is left of a page starts the next page whole, under the
// page's headers; none of its lines is left at the foot of one page or heads the next above another row.
// Rows of one, two and three lines, many pages of them, so that page ends fall inside rows.
TEST(ReportLayout, AWrappedRowThatDoesNotFitMovesWholeToTheNextPage)
{
    MemoryRecords data({"Name", "Pistol"}, {});
    for (int n = 1; n <= 240; ++n) {
        const QString id = QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
        QStringList words;
        for (int w = 0; w < 1 + (n * 7) % 5; ++w)
            words << id + QChar('a' + w);
        data.addRow({QStringLiteral("Row ") + id, words.join(' ')});
    }
    Report r;
    r.dataSet = &data;
    r.band(BandType::PageHeader, 14).addLabel("Head", QRectF(0, 0, 100, 14), "Competitor");
    r.band(BandType::PageFooter, 14).addSystemData("Page", QRectF(0, 0, 100, 14), SystemKind::PageNumber);
    Band& d = r.detail(14);
    d.addField("Name", QRectF(0, 0, 80, 14), "Name");
    Element& pistol = d.addField("Pistol", QRectF(90, 0, 25, 14), "Pistol"); // one word a line
    pistol.wordWrap = pistol.stretch = true;
    const PageModel m = r.generate();
    ASSERT_GT(m.pageCount(), 3);

    // A line of a row's wrapped text: its words are the row's number and a letter.
    const auto rowLine = [](const QString& text) {
        static const QRegularExpression word(QStringLiteral("^\\d{3}[a-e]( |$)"));
        return word.match(text).hasMatch();
    };
    // Each page's rows: the top of the row's name and the height its band took.
    struct Row {
        double top = 0;
        double height = 0;
    };
    std::vector<std::vector<Row>> rowsOnPage(size_t(m.pageCount()));
    for (int page = 0; page < m.pageCount(); ++page) {
        const QStringList texts = m.pageTexts(page);
        ASSERT_GE(texts.size(), 2);
        EXPECT_EQ(texts.first(), "Competitor") << "page " << page + 1;
        const auto items = m.page(page).textItems();
        for (const TextItem* t : items) {
            if (!t->text.startsWith("Row "))
                continue;
            Row row{t->rect.top(), 14};
            int lines = 0;
            for (const TextItem* line : items)
                if (rowLine(line->text) && line->text.left(3) == t->text.mid(4, 3)) {
                    ++lines;
                    row.height = std::max(row.height, line->rect.bottom() - row.top);
                }
            EXPECT_GE(lines, 1) << t->text.toStdString();
            rowsOnPage[size_t(page)].push_back(row);
        }
        // Every line of a row's text is on its name's page.
        for (const TextItem* t : items) {
            if (!rowLine(t->text))
                continue;
            const QString name = QStringLiteral("Row ") + t->text.left(3);
            EXPECT_TRUE(texts.contains(name)) << t->text.toStdString() << " on page " << page + 1 << " without its row";
        }
    }
    // The case is shown: some page ends with room for a line or more of the row that heads the next page,
    // but not for all of it.
    int moved = 0;
    const double bottom = m.page(0).size.height() - millimetres(12.7) - 14;
    for (size_t page = 0; page + 1 < rowsOnPage.size(); ++page) {
        ASSERT_FALSE(rowsOnPage[page].empty());
        ASSERT_FALSE(rowsOnPage[page + 1].empty());
        const Row& last = rowsOnPage[page].back();
        const double left = bottom - (last.top + last.height);
        const Row& next = rowsOnPage[page + 1].front();
        if (left >= 14 && left < next.height) // room for the row's name and first line, not for all of it
            ++moved;
    }
    EXPECT_GT(moved, 0) << "no page end fell inside a row: the case is not shown";
    // Every row once, in order.
    QStringList rows;
    for (const QString& t : m.allTexts())
        if (t.startsWith("Row "))
            rows << t;
    ASSERT_EQ(rows.size(), 240);
    EXPECT_EQ(rows.first(), "Row 001");
    EXPECT_EQ(rows.last(), "Row 240");
}

// A growing text that fits its box by shrinking goes over lines between its words only: a word wider
// than the box is drawn smaller on a line of its own, whole, or cut at its end below the least size.
TEST(ReportLayout, AWrappedTextThatShrinksBreaksOnlyBetweenWords)
{
    MemoryRecords data({"Event"}, {{"Long Range Silhouette Open"}, {"Vintage Rifle"}});
    Report r;
    r.dataSet = &data;
    FontSpec font;
    font.size = 9;
    const double width = textWidth(font, "Silhouette") * 0.9; // its longest word does not fit
    Element& event = r.detail(14).addField("Event", QRectF(0, 0, width, 12), "Event");
    event.font = font;
    event.wordWrap = event.stretch = true;
    event.fit = Element::Fit::Shrink;
    event.minFontSize = 6;
    const PageModel m = r.generate();
    QStringList lines;
    for (const TextItem* t : m.page(0).textItems()) {
        lines << t->text;
        EXPECT_LE(textWidth(t->font, t->text), width + 0.01) << t->text.toStdString();
    }
    EXPECT_EQ(lines, (QStringList{"Long", "Range", "Silhouette", "Open", "Vintage", "Rifle"}));

    event.minFontSize = 9; // not drawn smaller: "Silhouette" is cut at its end
    const PageModel cut = r.generate();
    QStringList cutLines;
    for (const TextItem* t : cut.page(0).textItems())
        cutLines << t->text;
    ASSERT_EQ(cutLines.size(), 6);
    EXPECT_TRUE(QString("Silhouette").startsWith(cutLines[2]) && cutLines[2].size() < 10) << cutLines[2].toStdString();
}

// Leaders-like groups: a class heading with its column headings over the class's rows. A heading that
// falls at the foot of a page, with no room for the class's first row below it, starts the next page with
// that row; the rows are not moved otherwise. Classes of one to nine rows, in one and in two levels of
// groups, so that page ends fall after a heading, after its column headings and inside a class.
TEST(ReportLayout, AGroupHeadingKeepsWithItsFirstRow)
{
    for (const bool twoLevels : {false, true}) {
        int carried = 0;
        // The first class of 1 to 12 rows moves every later page end by a row.
        for (int first = 1; first <= 12; ++first) {
            SCOPED_TRACE(QStringLiteral("%1, first class of %2 rows")
                             .arg(twoLevels ? "Kind and class headings" : "class headings")
                             .arg(first)
                             .toStdString());
            MemoryRecords data({"Kind", "Class", "Name"}, {});
            int rows = 0;
            for (int c = 1; c <= 30; ++c)
                for (int n = 1; n <= (c == 1 ? first : 1 + (c * c * 7 + 3 * c) % 11); ++n)
                    data.addRow({twoLevels ? QStringLiteral("Kind %1").arg((c + 3) / 4) : QStringLiteral("BB"),
                                 QStringLiteral("Class %1").arg(c, 2, 10, QLatin1Char('0')),
                                 QStringLiteral("Row %1.%2").arg(c, 2, 10, QLatin1Char('0')).arg(n)}),
                        ++rows;
            Report r;
            r.dataSet = &data;
            r.band(BandType::PageHeader, 20).addLabel("Head", QRectF(0, 0, 200, 14), "BB - Match Leaders");
            r.band(BandType::PageFooter, 14)
                .addSystemData("Page", QRectF(0, 0, 100, 14), SystemKind::PageNumber, "Page ");
            if (twoLevels)
                r.addGroup("KindGroup", "Kind", 18).header->addField("KindText", QRectF(0, 2, 100, 14), "Kind");
            Group& cls = r.addGroup("ClassGroup", "Class", 34);
            cls.header->addField("ClassText", QRectF(0, 2, 100, 14), "Class");
            cls.header->addLabel("NameHead", QRectF(20, 18, 100, 14), "Competitor");
            cls.header->addLabel("TotalHead", QRectF(200, 18, 60, 14), "Score");
            r.addGroupFooter(cls, 8);
            r.detail(14).addField("Name", QRectF(20, 0, 160, 14), "Name");
            const PageModel m = r.generate();
            ASSERT_GT(m.pageCount(), 3);

            const double bottom = m.page(0).size.height() - millimetres(12.7) - 14;
            for (int page = 0; page < m.pageCount(); ++page) {
                const QStringList texts = m.pageTexts(page);
                for (qsizetype i = 0; i < texts.size(); ++i) {
                    if (!texts[i].startsWith("Class "))
                        continue;
                    // The heading, its column headings and the class's first row stand together.
                    EXPECT_EQ(texts.mid(i + 1, 3),
                              (QStringList{"Competitor", "Score", "Row " + texts[i].mid(6) + ".1"}))
                        << texts[i].toStdString() << " on page " << page + 1;
                }
                for (qsizetype i = 0; i + 1 < texts.size(); ++i)
                    EXPECT_TRUE(!texts[i].startsWith("Kind ") || texts[i + 1].startsWith("Class "))
                        << texts[i].toStdString();
                // A page whose first class heading follows the page heading directly, while the page before
                // had room for the heading but not for the heading and a row: that heading was carried.
                if (page > 0 && texts.size() > 1 &&
                    (texts.at(1).startsWith("Class ") || texts.at(1).startsWith("Kind "))) {
                    double last = 0;
                    for (const TextItem* t : m.page(page - 1).textItems())
                        if (t->text.startsWith("Row "))
                            last = std::max(last, t->rect.bottom());
                    const double left = bottom - last - 8; // below the last row and its class's footer
                    if (left >= 34 && left < 34 + 14)
                        ++carried;
                }
            }
            // Every row once, in order.
            QStringList names;
            for (const QString& t : m.allTexts())
                if (t.startsWith("Row "))
                    names << t;
            ASSERT_EQ(names.size(), rows);
            EXPECT_EQ(names.first(), "Row 01.1");
        }
        EXPECT_GT(carried, 0) << "no heading fell at the foot of a page: the case is not shown";
    }
}

// A row taller than a whole page is split, on a page of its own: its lines in order, none lost.
TEST(ReportLayout, ARowTallerThanAPageSplitsFromTheTopOfTheNext)
{
    QStringList words;
    for (int w = 1; w <= 80; ++w)
        words << QStringLiteral("w%1").arg(w, 2, 10, QLatin1Char('0'));
    MemoryRecords data({"Name", "Pistol"}, {{"Short", "x"}, {"Tall", words.join(' ')}, {"After", "y"}});
    Report r;
    r.dataSet = &data;
    Band& d = r.detail(14);
    d.addField("Name", QRectF(0, 0, 80, 14), "Name");
    Element& pistol = d.addField("Pistol", QRectF(90, 0, 25, 14), "Pistol"); // one word a line
    pistol.wordWrap = pistol.stretch = true;
    const PageModel m = r.generate();
    ASSERT_GE(m.pageCount(), 3);
    EXPECT_EQ(pageOf(m, "Short"), 0);
    EXPECT_EQ(pageOf(m, "Tall"), 1);
    EXPECT_EQ(pageOf(m, "w01"), 1);
    QStringList lines;
    for (const QString& t : m.allTexts())
        if (t.startsWith('w'))
            lines << t;
    EXPECT_EQ(lines, words);
    EXPECT_GT(pageOf(m, "w80"), 1);
    EXPECT_EQ(pageOf(m, "After"), pageOf(m, "w80"));
}

// A fixed band taller than the room a page has below its column headers prints once, at the top of a
// page, and the report ends: it never asks for page after page.
TEST(ReportLayout, AFixedBandTallerThanAPageUnderColumnHeadersPrintsOnce)
{
    MemoryRecords data({"Name"}, {{"First"}, {"Huge"}, {"Last"}});
    Report r;
    r.dataSet = &data;
    r.band(BandType::ColumnHeader, 20).addLabel("Heads", QRectF(0, 0, 100, 14), "Name");
    Band& d = r.detail(14);
    d.addField("Name", QRectF(0, 0, 80, 14), "Name");
    d.beforePrint = [&data, &d](Band&, bool&) { d.height = data.text("Name") == "Huge" ? 760 : 14; };
    const PageModel m = r.generate();
    ASSERT_LE(m.pageCount(), 3);
    EXPECT_EQ(m.allTexts().count("Huge"), 1);
    EXPECT_EQ(pageOf(m, "Huge"), 1);
    EXPECT_EQ(m.pageTexts(1).first(), "Name");
    EXPECT_EQ(m.allTexts().count("Last"), 1);
}

TEST(ReportLayout, SwitchedOffPartsPrintNothing)
{
    struct Case {
        const char* name;
        std::function<void(sample::ResultsReport&)> change;
        QString absent;
        QString present;
    };
    const std::vector<Case> cases = {
        {"band disabled", [](auto& r) { r.report.addGroupFooter(*r.report.groups()[0], 0).enabled = false; }, "Entries:", "Shooter 001"},
        {"element disabled", [](auto& r) { r.report.element("TotalText")->enabled = false; }, "40", "Shooter 001"},
        {"band refused in beforePrint",
         [](auto& r) { r.report.groups()[1]->header->beforePrint = [](Band&, bool& p) { p = false; }; }, "R", "Shooter 016"},
        {"onPrint blanks a value",
         [](auto& r) { r.report.element("ShooterText")->onPrint = [](QString& v) { if (v == "Shooter 002") v.clear(); }; },
         "Shooter 002", "Shooter 003"},
    };
    for (const Case& c : cases) {
        sample::ResultsReport r;
        c.change(r);
        const QStringList all = r.report.generate().allTexts();
        EXPECT_FALSE(all.contains(c.absent)) << c.name;
        EXPECT_TRUE(all.contains(c.present)) << c.name;
    }
}

TEST(ReportLayout, GroupWithoutExpressionPrintsAfterEachEnclosingHeader)
{
    sample::ResultsReport r(0, 2);
    Group& heads = r.report.addGroup("Heads", QString(), 14); // inside Event
    heads.header->addLabel("Cols", QRectF(40, 0, 100, 14), "Name / Total");
    const QStringList all = r.report.generate().allTexts();
    EXPECT_EQ(all.count("Name / Total"), 6); // once per Kind and Event
    EXPECT_TRUE(sample::inOrder(all.join('|'), {"BB", "P", "Name / Total", "Shooter 001", "R", "Name / Total"}));
}

TEST(ReportLayout, EmptyDataSetFollowsPrintIfEmpty)
{
    MemoryRecords empty({"Name"}, {});
    Report r;
    r.reportTitle = "Nobody";
    r.dataSet = &empty;
    r.band(BandType::Title, 20).addSystemData("T", QRectF(0, 0, 200, 16), SystemKind::ReportTitle);
    r.detail(14).addField("N", QRectF(0, 0, 100, 14), "Name");
    r.printIfEmpty = false;
    EXPECT_EQ(r.generate().pageCount(), 0);
    r.printIfEmpty = true;
    const PageModel m = r.generate();
    ASSERT_EQ(m.pageCount(), 1);
    EXPECT_EQ(m.pageTexts(0), QStringList{"Nobody"});
}

TEST(ReportLayout, LabelsFlowDownEachColumnThenAcross)
{
    MemoryRecords data({"Name"}, {});
    for (int i = 1; i <= 25; ++i)
        data.addRow({QStringLiteral("Label %1").arg(i)});
    Report r;
    r.dataSet = &data;
    r.page.paper = PaperSize::Custom;
    r.page.paperWidth = inches(8.5);
    r.page.paperLength = inches(3); // ten labels a column
    r.page.topMargin = r.page.bottomMargin = inches(0.25);
    r.page.columns = 3;
    r.page.columnSpace = inches(0.25);
    r.detail(inches(0.25)).addField("N", QRectF(0, 0, inches(2), 14), "Name");
    const PageModel m = r.generate();
    ASSERT_EQ(m.pageCount(), 1);
    std::map<QString, QPointF> at;
    for (const TextItem* t : m.page(0).textItems())
        at[t->text] = t->rect.topLeft();
    EXPECT_DOUBLE_EQ(at["Label 1"].x(), at["Label 10"].x());
    EXPECT_GT(at["Label 10"].y(), at["Label 1"].y());
    EXPECT_DOUBLE_EQ(at["Label 11"].y(), at["Label 1"].y()); // top of the second column
    EXPECT_NEAR(at["Label 11"].x() - at["Label 1"].x(), (inches(7.5) - inches(0.5)) / 3 + inches(0.25), 0.01);
    EXPECT_DOUBLE_EQ(at["Label 21"].y(), at["Label 1"].y());
}

TEST(ReportLayout, LandscapeAndPaperSizesGiveThePageSize)
{
    Report r;
    r.band(BandType::Title, 20).addLabel("X", QRectF(0, 0, 50, 14), "x");
    r.page.orientation = Orientation::Landscape;
    EXPECT_EQ(r.generate().page(0).size, QSizeF(inches(11), inches(8.5)));
    r.page.orientation = Orientation::Portrait;
    r.page.paper = PaperSize::A4;
    EXPECT_NEAR(r.generate().page(0).size.height(), millimetres(297), 0.001);
}

TEST(ReportLayout, GenerationReportsProgressAndEachPage)
{
    struct Sink : GenerationSink {
        int pages = 0;
        void progress(int p) override { progressList.push_back(p); }
        void pageAvailable(const Page&) override { ++pages; }
        std::vector<int> progressList;
    } sink;
    sample::ResultsReport r;
    const PageModel m = r.report.generate(&sink);
    EXPECT_EQ(sink.pages, m.pageCount());
    ASSERT_GE(sink.progressList.size(), 3u);
    EXPECT_EQ(sink.progressList.front(), 0);
    EXPECT_EQ(sink.progressList.back(), 100);
    EXPECT_TRUE(std::is_sorted(sink.progressList.begin(), sink.progressList.end()));
}

TEST(ReportLayout, CompositeJoinsMembersInOrderAsSections)
{
    sample::ResultsReport results(10);
    sample::NamesReport names;
    CompositeReport c;
    c.reportTitle = "Aggregates";
    int asked = 0;
    c.onAddReports = [&](CompositeReport& self) {
        ++asked;
        self.addReport(&names.report);
        self.addReport(&results.report);
    };
    const PageModel m = c.generate();
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(m.sections.size(), 2u);
    EXPECT_EQ(m.sections[0].name, "NamesList");
    EXPECT_EQ(m.sections[0].firstPage, 0);
    EXPECT_EQ(m.sections[0].pageCount, 1);
    EXPECT_EQ(m.sections[1].name, "ResultsList");
    EXPECT_EQ(m.sections[1].firstPage, 1);
    EXPECT_EQ(m.pageCount(), 1 + m.sections[1].pageCount);
    EXPECT_EQ(m.pageTexts(0), (QStringList{"Names", "Alpha", "Bravo", "Charlie"}));
    EXPECT_EQ(m.pageTexts(1).first(), "Match Results");
    EXPECT_EQ(m.section(m.sections[1]).pageTexts(0), m.pageTexts(1));
    // Members are asked for again at every generation; a member freed meanwhile drops out.
    c.onAddReports = [&](CompositeReport& self) {
        self.addReport(&names.report);
        auto* gone = new Report;
        self.addReport(gone);
        delete gone;
    };
    EXPECT_EQ(c.generate().sections.size(), 1u);
}
