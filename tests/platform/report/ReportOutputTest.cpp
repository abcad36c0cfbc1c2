// Every output of the sample reports: PDF, the saved-report file, text, HTML, RTF, spreadsheet, printer.
#include "SampleReports.h"

#include "platform/report/Export.h"
#include "platform/report/ReportPrinter.h"
#include "support/PdfWords.h"
#include "support/XlsxCells.h"
#include "support/ui/DialogScript.h"

#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

using namespace report;

namespace {

// Renders sample reports into page models, sends them through the output functions and checks what
// comes out, mostly by reading the written file back. Two models are prepared before each test:
// one from the results report alone, and one from a composite that puts the names report before
// it. Tests write into a temporary folder and compare the file with the model or with literal
// texts. Print tests must install their dialog handler before calling print(), and they clear it
// at the end because the handler is set by a free function, outside the fixture.
class ReportOutput : public ::testing::Test {
protected:
    // QTemporaryDir deletes the folder with its contents when the fixture is destroyed, so tests
    // can use the same plain file names without meeting each other's files.
    QTemporaryDir dir;
    sample::ResultsReport results;
    sample::NamesReport names;
    // Gets pointers to the two sample reports above, which are declared before it and so outlive
    // it.
    CompositeReport composite;
    PageModel single;
    PageModel joined;

    // results.report is used twice here, first alone for single and then as the second member of
    // the composite.
    void SetUp() override
    {
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs without a
        // usable folder.
        ASSERT_TRUE(dir.isValid());
        single = results.report.generate();
        composite.reportTitle = "Aggregates";
        // Must be set before generate(). The order of the calls matters to the tests: names
        // becomes joined.sections[0] and results sections[1].
        composite.onAddReports = [this](CompositeReport& c) {
            c.addReport(&names.report);
            c.addReport(&results.report);
        };
        joined = composite.generate();
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    static QString read(const QString& file)
    {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }
    // Both ends are included: shooters(1, 3) gives "Shooter 001" to "Shooter 003". The padding to
    // three digits keeps one name from being the start of another, as "Shooter 9" would be of
    // "Shooter 90".
    static QStringList shooters(int from, int to)
    {
        QStringList out;
        for (int i = from; i <= to; ++i)
            out << QStringLiteral("Shooter %1").arg(i, 3, 10, QLatin1Char('0'));
        return out;
    }
};

// The texts of an xlsx file's shared strings, read with the archive library.
QString xlsxStrings(const QString& file)
{
    // An xlsx file is a zip archive of XML parts, so enabling the zip format is enough to walk
    // through it.
    archive* a = archive_read_new();
    archive_read_support_format_zip(a);
    QString out;
    // If the file cannot be opened the result stays empty, and the reader is still freed below.
    if (archive_read_open_filename(a, QFile::encodeName(file).constData(), 10240) == ARCHIVE_OK) {
        archive_entry* entry = nullptr;
        while (archive_read_next_header(a, &entry) == ARCHIVE_OK) {
            const QString name = QString::fromUtf8(archive_entry_pathname(entry));
            QByteArray bytes;
            char buf[8192];
            la_ssize_t n;
            // archive_read_data gives 0 at the end of an entry and a negative value on error, and
            // both end the loop. The pieces are gathered as bytes and decoded once, because a
            // UTF-8 character may be split between two reads.
            while ((n = archive_read_data(a, buf, sizeof buf)) > 0)
                bytes.append(buf, n);
            // Joins every part under xl/ in archive order, so the result holds the worksheet XML
            // as well as the shared strings. The check for a numeric cell in
            // SpreadsheetHoldsTheRowsAndNumbers needs that.
            if (name.startsWith("xl/"))
                out += QString::fromUtf8(bytes);
        }
    }
    archive_read_free(a);
    return out;
}

} // namespace

TEST_F(ReportOutput, PdfHoldsEveryPageAndRowInOrder)
{
    writePdf(path("results.pdf"), single);
    const QString text = sample::pdfText(path("results.pdf"));
    // Form feeds divide the pages. Empty parts are skipped so that a form feed after the last page
    // does not count as one more page.
    const QStringList pages = text.split('\f', Qt::SkipEmptyParts);
    // Fatal on a mismatch, because the loops below index pages by the model's page numbers.
    ASSERT_EQ(pages.size(), single.pageCount());
    EXPECT_TRUE(sample::inOrder(text, QStringList{"Match Results"} + shooters(1, 90) + QStringList{"Comment line 1", "Comment line 60"}));
    for (int i = 0; i < single.pageCount(); ++i)
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Page: %1").arg(i + 1))) << i;
    // The page model and the PDF agree on where a row is.
    for (int i = 0; i < single.pageCount(); ++i) {
        // Only the row names are compared, page by page. This catches a row that is in the PDF but
        // on another page than the model has it, which the order check above would let through.
        for (const QString& t : single.pageTexts(i)) {
            if (t.startsWith("Shooter ")) {
                EXPECT_TRUE(pages[i].contains(t)) << t.toStdString();
            }
        }
    }
}

TEST_F(ReportOutput, CompositePdfHoldsBothMembersInOrder)
{
    writePdf(path("agg.pdf"), joined);
    const QString text = sample::pdfText(path("agg.pdf"));
    EXPECT_EQ(text.split('\f', Qt::SkipEmptyParts).size(), joined.pageCount());
    // The names and rows of the first member have to come before the title of the second, so
    // swapped or interleaved members fail.
    EXPECT_TRUE(sample::inOrder(text, {"Names", "Alpha", "Charlie", "Match Results", "Shooter 001", "Shooter 090"}));
}

TEST_F(ReportOutput, SavedReportReadsBackWithTheSamePages)
{
    // Both models go to the same path, so the second save replaces the first and the file left
    // after the loop holds the joined model.
    for (const PageModel* m : {&single, &joined}) {
        m->save(path("saved.QRP"));
        const PageModel back = PageModel::load(path("saved.QRP"));
        EXPECT_EQ(back.title, m->title);
        // Fatal, since the loop below uses one index for both models. The section count further
        // down is fatal for the same reason.
        ASSERT_EQ(back.pageCount(), m->pageCount());
        for (int i = 0; i < m->pageCount(); ++i) {
            EXPECT_EQ(back.pageTexts(i), m->pageTexts(i));
            EXPECT_EQ(back.page(i).size, m->page(i).size);
            EXPECT_EQ(back.page(i).items.size(), m->page(i).items.size());
        }
        ASSERT_EQ(back.sections.size(), m->sections.size());
        for (size_t s = 0; s < m->sections.size(); ++s)
            EXPECT_EQ(back.sections[s].name, m->sections[s].name);
    }
    // The picture survives too.
    const PageModel back = PageModel::load(path("saved.QRP"));
    bool found = false;
    // get_if gives null for an item that is not an image, so only images are examined. Size and
    // one pixel are compared, which shows that the image data came back and not just an empty
    // item.
    for (const Page& p : back.pages)
        for (const Item& item : p.items)
            if (const auto* im = std::get_if<ImageItem>(&item))
                found = im->image.size() == QSize(40, 30) && im->image.pixelColor(5, 5) == QColor(Qt::red);
    EXPECT_TRUE(found);
}

TEST_F(ReportOutput, SavedReportRefusesForeignDamagedAndNewerFiles)
{
    single.save(path("good.QRP"));
    QFile good(path("good.QRP"));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    // The bytes of a file that save() has just written are the base for the truncated and the
    // newer case, so each differs from a good file in one respect.
    const QByteArray bytes = good.readAll();
    struct Case {
        const char* name;
        QByteArray content;
        const char* message;
    };
    QByteArray newer = bytes;
    // The version takes bytes 4 to 7, so index 7 is its lowest byte, and 99 there makes the number
    // at least 99.
    newer[7] = char(99); // the version, big-endian after the 4-byte mark
    // Each case must fail with its own message: wrong leading bytes, an intact start with the
    // second half gone, and a whole file with a higher version.
    const std::vector<Case> cases = {
        {"foreign", "PK\x03\x04 not a report at all", "is not a saved report file"},
        {"truncated", bytes.left(bytes.size() / 2), "is damaged"},
        {"newer", newer, "newer version"},
    };
    for (const Case& c : cases) {
        // The same file serves all cases. Truncate keeps the end of a longer earlier case from
        // staying behind a shorter one.
        QFile f(path("bad.QRP"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.content);
        // Closing flushes the buffered bytes, so that load(), which opens the file by its path,
        // sees all of them.
        f.close();
        // Caught by hand because the message is checked as well as the type. If load() returns
        // normally, ADD_FAILURE reports the case and the loop goes on.
        try {
            PageModel::load(path("bad.QRP"));
            ADD_FAILURE() << c.name;
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().contains(c.message)) << c.name << ": " << e.what();
        }
    }
    EXPECT_THROW(PageModel::load(path("missing.QRP")), Error);
}

TEST_F(ReportOutput, TextHtmlAndRtfExportsHoldTheRowsInOrder)
{
    exportTo(ExportKind::Text, path("r.txt"), single);
    exportTo(ExportKind::Html, path("r.htm"), single);
    exportTo(ExportKind::Rtf, path("r.rtf"), single);
    const QStringList rows = QStringList{"Match Results", "BB"} + shooters(1, 90) + QStringList{"Comment line 60"};
    for (const QString file : {"r.txt", "r.htm", "r.rtf"})
        EXPECT_TRUE(sample::inOrder(read(path(file)), rows)) << file.toStdString();
    // A text line keeps a row's values together, and the text file has one page per form feed.
    const QString text = read(path("r.txt"));
    // The form feed stands between pages and not after the last: three pages have two.
    EXPECT_EQ(text.count('\f'), single.pageCount() - 1);
    // The total has to follow the name on the same line, with only spaces between, and end that
    // line with CR LF.
    EXPECT_TRUE(text.contains(QRegularExpression("Shooter 001 +40\r\n")));
    // HTML escapes what it must.
    MemoryRecords odd({"Name"}, {{"<b>&Co</b>"}});
    Report r;
    r.dataSet = &odd;
    // The field's rectangle is wide enough to keep the text on one line, so the escaped form can
    // be searched for in one piece.
    r.detail(14).addField("N", QRectF(0, 0, 200, 14), "Name");
    exportTo(ExportKind::Html, path("odd.htm"), r.generate());
    EXPECT_TRUE(read(path("odd.htm")).contains("&lt;b&gt;&amp;Co&lt;/b&gt;"));
}

TEST_F(ReportOutput, RtfOfSeveralModelsIsOneBalancedDocument)
{
    // Each section cut out of the joined model becomes a model of its own, so the RTF below is
    // built from three separate models.
    const PageModel a = joined.section(joined.sections[0]);
    const PageModel b = joined.section(joined.sections[1]);
    MemoryRecords odd({"Name"}, {{"{brace} back\\slash \u00e9t\u00e9"}});
    Report r;
    r.dataSet = &odd;
    r.detail(14).addField("N", QRectF(0, 0, 300, 14), "Name");
    const PageModel c = r.generate();
    const QByteArray doc = rtfDocument({&a, &b, &c});
    EXPECT_TRUE(doc.startsWith("{\\rtf1"));
    EXPECT_TRUE(doc.endsWith("\\par }\r\n"));
    // One header in the whole document shows that the models were merged and not written as three
    // RTF documents one after the other.
    EXPECT_EQ(doc.count("{\\rtf1"), 1);
    // Braces balance, ignoring escaped ones, and the outer group closes only at the very end.
    int depth = 0;
    for (qsizetype i = 0; i < doc.size(); ++i) {
        if (doc[i] == '\\') {
            ++i;
            continue;
        }
        if (doc[i] == '{')
            ++depth;
        if (doc[i] == '}') {
            --depth;
            // The outer brace is followed only by CR and LF. In a document of 100 bytes it is
            // therefore at index 97, which is size - 3. An earlier return to depth 0 would mean
            // that the group closed between two models.
            if (depth == 0) {
                EXPECT_EQ(i, doc.size() - 3);
            }
        }
    }
    EXPECT_EQ(depth, 0);
    EXPECT_TRUE(sample::inOrder(QString::fromLatin1(doc), {"Alpha", "\\page", "Match Results", "Shooter 090", "\\{brace\\}",
                                                            "back\\\\slash", "\\u233?t\\u233?"}));
}

TEST_F(ReportOutput, SpreadsheetHoldsTheRowsAndNumbers)
{
    exportTo(ExportKind::Spreadsheet, path("r.xlsx"), single);
    // No file with the .part ending may remain beside the finished workbook.
    EXPECT_FALSE(QFile::exists(path("r.xlsx.part")));
    const QString xml = xlsxStrings(path("r.xlsx"));
    EXPECT_TRUE(sample::inOrder(xml, shooters(1, 3)));
    EXPECT_TRUE(xml.contains("<v>40</v>")); // totals are numbers, not text
}

// A standings page saved as a spreadsheet and read back cell by cell: a text is a number cell only when
// that number writes back as the same text, every other text stays exactly as printed; a heading and the
// values below it share a column; a title across the page and a class name over two columns stand in the
// first column they cover.
TEST_F(ReportOutput, SpreadsheetKeepsTheTextsAndPutsEachHeadingOverItsColumn)
{
    PageModel model;
    model.title = "BB - Standings";
    Page page{QSizeF(612, 792), {}};
    double y = 0;
    // Adds to the local page, which is copied into the model only further down, so every put() has
    // to come before that copy.
    const auto put = [&page](double x, double width, double top, const QString& text, Align align) {
        page.items.push_back(TextItem{QRectF(x, top, width, 12), text, FontSpec{}, align});
    };
    put(0, 540, y, "BB - Standings", Align::Center);
    // The assignment inside the argument moves y first: the title is at 0, this line at 16 and the
    // headings at 32.
    put(24, 200, y += 16, "AA", Align::Left);
    y += 16;
    // Centred headings stand in the same boxes as the right-aligned values below them. The values
    // at x 146 have no heading, so their column has to be found from the values alone.
    put(232, 22, y, "C", Align::Center);
    put(256, 22, y, "P", Align::Center);
    put(410, 90, y, "Notes", Align::Left);
    put(502, 38, y, "State", Align::Right);
    // Each of these would change if stored as a number: "00123" would come back as 123, "25.50" as
    // 25.5 and "1E5" as 100000. The 17-digit one is beyond what a double holds exactly.
    const QString texts[] = {"Nan", "Inf", "-Inf", "00123", "007", "1E5", "1e5", "0012", " 12", "12 ", "25.50", "1,234",
                             "-0", "+3", ".5", "0x1A", "12345678901234567", "$10.00", "5/1/2004"};
    // These come back as the same text. The last has 15 digits, which a double still holds
    // exactly.
    const QString numbers[] = {"40", "25.5", "-3", "0.5", "0", "100000", "0.05", "123456789012345"};
    // Places one row 14 points below the last. The value appears twice, left-aligned at 146 and
    // right-aligned at 232, so the choice between text and number is tested for both alignments.
    const auto line = [&](const QString& value) {
        put(24, 120, y += 14, "Name " + value, Align::Left);
        put(146, 84, y, value, Align::Left);
        put(232, 22, y, value, Align::Right);
        put(256, 22, y, "7", Align::Right);
        put(410, 90, y, "Notes " + value, Align::Left);
        put(502, 38, y, "OR", Align::Right);
    };
    for (const QString& t : texts)
        line(t);
    for (const QString& n : numbers)
        line(n);
    model.pages.push_back(page);
    exportTo(ExportKind::Spreadsheet, path("standings.xlsx"), model);

    const QMap<testsupport::CellAt, testsupport::XlsxCell> cells = testsupport::readXlsxCells(path("standings.xlsx"));
    using Kind = testsupport::XlsxCell::Kind;
    // Takes the column first, while CellAt is built with the row first. The ASSERT leaves only
    // this lambda when a cell is absent, so the remaining cells are still checked.
    const auto expect = [&cells](int column, int row, Kind kind, const QString& text) {
        const testsupport::CellAt at{row, column};
        SCOPED_TRACE(testsupport::cellName(at).toStdString() + " " + text.toStdString());
        ASSERT_TRUE(cells.contains(at));
        EXPECT_EQ(cells[at].kind, kind);
        EXPECT_EQ(cells[at].text, text);
    };
    // Title, class name and headings fill rows 0 to 2, and the values start at row 3.
    expect(0, 0, Kind::String, "BB - Standings");
    expect(0, 1, Kind::String, "AA");
    // Name, Pistol, C, P, Notes, State: each heading in the column of its values.
    expect(2, 2, Kind::String, "C");
    // The headings C and P are in columns 2 and 3, one further right than if the unheaded column 1
    // had been left out.
    expect(3, 2, Kind::String, "P");
    expect(4, 2, Kind::String, "Notes");
    expect(5, 2, Kind::String, "State");
    // Runs on through both loops, because the rows for numbers follow directly after those for
    // texts. The last check of each round moves it on.
    int row = 3;
    for (const QString& t : texts) {
        expect(0, row, Kind::String, "Name " + t);
        expect(1, row, Kind::String, t);
        expect(2, row, Kind::String, t);
        expect(3, row, Kind::Number, "7");
        expect(4, row, Kind::String, "Notes " + t);
        expect(5, row++, Kind::String, "OR");
    }
    for (const QString& n : numbers) {
        expect(1, row, Kind::Number, n);
        expect(2, row++, Kind::Number, n);
    }
    // Rules out stray cells: the title, the class name and four headings make 6, and 19 texts plus
    // 8 numbers give 27 rows of 6 cells, 168 in all.
    EXPECT_EQ(size_t(cells.size()), 6 + 6 * (std::size(texts) + std::size(numbers)));
}

TEST_F(ReportOutput, AFailedWriteLeavesTheOldFile)
{
    QFile f(path("keep.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
    f.close();
    // The folders in this path do not exist, so the file cannot be created, and the writer has to
    // throw instead of returning quietly.
    const QString missingFolder = path("no/such/folder/x.pdf");
    EXPECT_THROW(writePdf(missingFolder, single), Error);
    EXPECT_THROW(exportTo(ExportKind::Text, path("no/such.txt"), single), Error);
    EXPECT_THROW(exportTo(ExportKind::Spreadsheet, path("no/such.xlsx"), single), Error);
    EXPECT_EQ(read(path("keep.txt")), "old");
}

TEST_F(ReportOutput, PrintGoesThroughThePrintDialogToThePrinter)
{
    ReportPrinter printer(&results.report);
    // Generation is bracketed by these two calls: the printer is passed to generate() in between,
    // and endGeneration() receives the finished model that print() then uses.
    printer.beginGeneration();
    printer.endGeneration(results.report.generate(&printer));
    int asked = 0;
    // Stands in for the dialog: it sets up the printer as a user's choice would, and its return
    // value says whether the dialog was accepted. Sending the output to a PDF file lets the
    // printed pages be read back.
    setPrintDialogHandler([&](QPrinter& p) {
        ++asked;
        EXPECT_EQ(p.duplex(), QPrinter::DuplexNone);
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(path("printed.pdf"));
        return true;
    });
    printer.print();
    EXPECT_EQ(asked, 1);
    const QString text = sample::pdfText(path("printed.pdf"));
    EXPECT_EQ(text.split('\f', Qt::SkipEmptyParts).size(), single.pageCount());
    EXPECT_TRUE(sample::inOrder(text, shooters(1, 90)));
    // A cancelled dialog prints nothing.
    QFile::remove(path("printed.pdf"));
    // Still sets the output file although it returns false, so if the report were printed after a
    // cancel, the file would appear and the check below would fail.
    setPrintDialogHandler([&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(path("printed.pdf"));
        return false;
    });
    printer.print();
    EXPECT_FALSE(QFile::exists(path("printed.pdf")));
    // The lambdas capture locals by reference, so the handler has to be cleared before they go out
    // of scope.
    setPrintDialogHandler({});
}

TEST_F(ReportOutput, SaveFiltersListTheSavedReportFirstThenTheExports)
{
    const auto& f = saveFilters();
    // Fatal, because the entries are indexed below.
    ASSERT_EQ(f.size(), 5u);
    EXPECT_EQ(f[0].kind, ExportKind::SavedReport);
    EXPECT_EQ(f[0].pattern, "*.QRP");
    EXPECT_EQ(f[2].kind, ExportKind::Rtf); // the third entry is RTF
    // Qt's file dialogs take their filters as one string separated by ";;", so the part at index 2
    // has to match the entry at index 2 of the list.
    EXPECT_EQ(saveFilterText().split(";;").at(2), "RTF File (*.RTF)");
}

namespace {

// A list with a text wider than its column: headings over a name, a pistol, a total and a date.
struct WideTextReport {
    // Declared before report, which keeps a pointer to it, so the data is destroyed last. A copy
    // of this struct would still point to the data of the original.
    MemoryRecords data{{"Name", "Pistol", "Total", "Date"},
                       {{"Ann Lee", "Colt", 38, "5/15/2004"},
                        {"Maximiliana Vanderhoeven-Jorgensen-Abernathy", "Ruger", 40, "5/16/2004"},
                        {"Bo", "Thompson Center Contender Super Fourteen", 7, "5/17/2004"}}};
    Report report;
    WideTextReport()
    {
        report.reportTitle = "Wide";
        report.dataSet = &data;
        Band& heads = report.band(BandType::ColumnHeader, 16);
        // One table gives both the heading and the field their rectangle and alignment, so the two
        // cannot drift apart and any shift in the output comes from the export.
        const struct {
            const char* name;
            QRectF rect;
            Align align;
        } columns[] = {{"Name", QRectF(0, 0, 110, 14), Align::Left},
                       {"Pistol", QRectF(120, 0, 100, 14), Align::Left},
                       {"Total", QRectF(230, 0, 40, 14), Align::Right},
                       {"Date", QRectF(290, 0, 80, 14), Align::Left}};
        Band& detail = report.detail(14);
        for (const auto& c : columns) {
            heads.addLabel(QString("Head") + c.name, c.rect, c.name).align = c.align;
            detail.addField(QString("Field") + c.name, c.rect, c.name).align = c.align;
        }
    }
};

} // namespace

// Saved as text, an over-wide name and pistol wrap in their own columns: the total ends under "Total" and
// the date begins under "Date" on every row's line, whatever came before them.
TEST_F(ReportOutput, SavedTextKeepsEveryValueUnderItsHeading)
{
    WideTextReport wide;
    exportTo(ExportKind::Text, path("wide.txt"), wide.report.generate());
    const QStringList lines = read(path("wide.txt")).split("\r\n");
    ASSERT_FALSE(lines.isEmpty());
    const QString heads = lines[0];
    // totalEnd is the position just after the last letter of "Total", which has 5 letters, because
    // right-aligned totals are compared by where they end.
    const qsizetype pistol = heads.indexOf("Pistol"), totalEnd = heads.indexOf("Total") + 5, date = heads.indexOf("Date");
    // Catches a heading that was not found (-1) as well as one at the very start of the line,
    // since position pistol - 1 is read below.
    ASSERT_GT(pistol, 0);
    int rows = 0;
    for (const QString& line : lines.mid(1)) {
        // Only the line with the date is a row's first line. Lines that carry on a wrapped name or
        // pistol have no date and are passed over.
        if (!line.contains("/2004"))
            continue;
        ++rows;
        EXPECT_EQ(line.indexOf(QRegularExpression("\\d+/\\d+/2004")), date) << line.toStdString();
        EXPECT_TRUE(line.endsWith("/2004")) << line.toStdString();
        // The blank before the pistol column shows that the long name stopped at its own column.
        EXPECT_EQ(line.mid(pistol - 1, 1), " ") << line.toStdString();
        // Cuts the line where the heading ends, so the total must be the last thing before the
        // cut. The 7 is checked with a blank before it, so that a longer number ending in 7 does
        // not pass.
        const QString before = line.left(totalEnd);
        EXPECT_TRUE(before.endsWith("38") || before.endsWith("40") || before.endsWith(" 7")) << line.toStdString();
    }
    EXPECT_EQ(rows, 3);
    // What does not fit its column goes on below it, in the column, and the page's text is all there.
    const QString text = lines.join(' ').simplified();
    // Single words are searched for, as a wrapped phrase is broken up by the other columns' texts
    // on the same line.
    for (const char* word : {"Maximiliana", "Thompson", "Center", "5/17/2004"})
        EXPECT_TRUE(text.contains(word)) << word;
}

// Saved as RTF, every row's texts stand at the headings' tab stops, and none is wider than the room to
// the next one: a text wider than its box is cut where the page cuts it.
TEST_F(ReportOutput, SavedRtfKeepsEveryValueUnderItsHeading)
{
    WideTextReport wide;
    const PageModel model = wide.report.generate();
    exportTo(ExportKind::Rtf, path("wide.rtf"), model);
    QFile file(path("wide.rtf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString rtf = QString::fromLatin1(file.readAll());
    // RTF gives tab stops in twips, twentieths of a point, which is why the text widths below are
    // multiplied by 20. The second pattern takes what follows a tab up to the closing brace of its
    // group.
    const QRegularExpression stop("\\\\tx(\\d+)"), text("\\\\tab ([^}]*)\\}");
    QList<int> headStops;
    int rows = 0;
    for (const QString& paragraph : rtf.split("\\par\r\n")) {
        QList<int> stops;
        for (auto it = stop.globalMatch(paragraph); it.hasNext();)
            stops << it.next().captured(1).toInt();
        QStringList texts;
        for (auto it = text.globalMatch(paragraph); it.hasNext();)
            texts << it.next().captured(1);
        // A heading or a row has four texts, one for each column. Paragraphs with another number
        // are not part of the list.
        if (texts.size() != 4)
            continue;
        // The heading paragraph comes before the rows, and its stops are the measure for each of
        // them.
        if (texts[0] == "Name") {
            headStops = stops;
            continue;
        }
        ++rows;
        EXPECT_EQ(stops, headStops) << paragraph.toStdString();
        // Left-aligned texts (the name, the pistol) end before the next stop.
        for (int i : {0, 1})
            EXPECT_LE(textWidth({"Arial", 10}, texts[i]) * 20, stops[i + 1] - stops[i]) << texts[i].toStdString();
        EXPECT_TRUE(texts[3].endsWith("/2004"));
    }
    EXPECT_EQ(rows, 3);
    EXPECT_TRUE(rtf.contains("\\tab Maximiliana"));
    // The end of the long name lies outside its box, so here it is cut off, whereas the text
    // export wraps it.
    EXPECT_FALSE(rtf.contains("Abernathy"));
}

// Print takes the paper the print dialog shows, Letter, A4 or another: the report keeps its Letter layout,
// drawn whole on that paper. A paper that cannot hold the page is named before anything is printed, and the
// dialog asked again.
TEST_F(ReportOutput, PrintUsesThePaperOfThePrintDialog)
{
    ReportPrinter printer(&results.report);
    printer.beginGeneration();
    printer.endGeneration(results.report.generate(&printer));
    testsupport::DialogScript script;
    struct Case {
        QPageSize::PageSizeId paper;
        const char* size; // as pdfinfo gives it
        double width;
    };
    // The second and third values are the same width in two forms: the text is matched against
    // pdfinfo, and the number limits where words may start.
    const Case cases[] = {{QPageSize::Letter, "612 x 792 pts (letter)", 612},
                          {QPageSize::A4, "595 x 842 pts (A4)", 595}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const QString out = path(QString("paper%1.pdf").arg(int(c.paper)));
        // Captures out and the case by reference, which is valid because print() runs within the
        // same round of the loop.
        setPrintDialogHandler([&](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(out);
            p.setPageSize(QPageSize(c.paper));
            return true;
        });
        printer.print();
        // With a page range pdfinfo prints one size line for each page, so the count shows that
        // every page has the chosen paper.
        const QString info = testsupport::runProgram("pdfinfo", {"-f", "1", "-l", "99", out});
        EXPECT_EQ(info.count(QString(" size:  ") + c.size), single.pageCount()) << info.toStdString();
        const std::vector<testsupport::PdfWord> words = testsupport::pdfWords(out);
        QStringList texts;
        for (const auto& w : words) {
            texts << w.text;
            EXPECT_GE(w.x, 0);
            EXPECT_LT(w.x, c.width);
        }
        // The words come back one at a time, so titles and names are given in pieces here.
        EXPECT_TRUE(sample::inOrder(texts.join(' '), {"Match", "Results", "Shooter", "001"}));
        EXPECT_TRUE(texts.contains("090"));
    }

    // A5: the dialog says so, and is asked again; A4 then prints.
    const QString out = path("a5.pdf");
    int asked = 0;
    setPrintDialogHandler([&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(out);
        // The first call chooses A5 and the second A4, so the same handler covers both the refusal
        // and the retry.
        p.setPageSize(QPageSize(++asked == 1 ? QPageSize::A5 : QPageSize::A4));
        return true;
    });
    // Has to be registered before print(), because the warning comes up while print() is running.
    script.expectMessage(ui::mtWarning, "The paper A5 (5.83 x 8.26 in) cannot hold the report's pages (8.5 x 11 in). "
                                        "Please choose a larger paper in the print dialog.");
    printer.print();
    script.verify();
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(testsupport::runProgram("pdfinfo", {out}).contains("595 x 842 pts (A4)"));
    // A5 and then Cancel: nothing printed.
    QFile::remove(out);
    asked = 0;
    setPrintDialogHandler([&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(out);
        p.setPageSize(QPageSize(QPageSize::A5));
        // Accepts A5 the first time and cancels the second, so asked ends at 2.
        return ++asked == 1;
    });
    // Only the start of the message is compared, as its full text was checked above.
    script.expectMessage(ui::mtWarning, "The paper A5", ui::mrOk, testsupport::TextMatch::Prefix);
    printer.print();
    script.verify();
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(QFile::exists(out));
    setPrintDialogHandler({});
}
