// The score-card labels: from the slot book under each of its filters, and from Registration > "Print
// Score Card Labels"; what a label holds, where it sits on the sheet, and the page set-up asked first.
#include "SlotBookFixture.h"

#include "app/Main.h"
#include "data/DateText.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPrinter.h"
#include "platform/report/TextPrinter.h"
#include "registration/CardLabelRep.h"
#include "support/QStringPrint.h"
#include "support/ui/GridTyping.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <cmath>
#include <deque>

using namespace regtest;

namespace {

// One label read back from the page model: where it sits and its texts in reading order.
struct Label {
    int page;
    double x;
    double y;
    QStringList texts;
};

// The labels of the pages, in the order they fill the sheet: down each column, then across.
std::vector<Label> readLabels(const report::PageModel& model)
{
    std::vector<Label> out;
    for (int p = 0; p < model.pageCount(); ++p) {
        std::vector<Label> onPage;
        const auto items = model.page(p).textItems();
        for (const report::TextItem* t : items)
            if (t->font.bold)
                onPage.push_back({p, t->rect.left(), t->rect.top(), {}});
        for (const report::TextItem* t : items)
            for (Label& l : onPage)
                if (t->rect.left() >= l.x - 0.01 && t->rect.left() < l.x + report::inches(TCardLabels::LabelWidth)
                    && t->rect.top() >= l.y - 0.01 && t->rect.top() < l.y + report::inches(TCardLabels::LabelHeight) - 1)
                    l.texts << t->text;
        std::sort(onPage.begin(), onPage.end(), [](const Label& a, const Label& b) {
            return a.x < b.x - 0.5 || (std::abs(a.x - b.x) <= 0.5 && a.y < b.y);
        });
        out.insert(out.end(), onPage.begin(), onPage.end());
    }
    return out;
}

QStringList names(const std::vector<Label>& labels)
{
    QStringList out;
    for (const Label& l : labels)
        out << l.texts.value(0).trimmed() + " " + l.texts.value(1) + " " + l.texts.value(l.texts.indexOf("R:") - 1);
    return out;
}

// Slots over three days, five of them booked (one competitor twice), two open.
const std::vector<Slot> labelSlots = {
    {"2004-06-01", "BB", 1, 1, "12", "Young", "Al", "P", "A"},
    {"2004-06-01", "BB", 1, 2},
    {"2004-06-01", "SB", 2, 1, "120", "Adams", "Bo", "P", "A"},
    {"2004-06-12", "BB", 3, 1, "1234", "Adams", "Ann", "R", "B"},
    {"2004-06-12", "HS", 3, 2, "12", "Young", "Al", "U", "A"},
    {"2005-01-02", "BB", 1, 1, "45", "Moss", "Cy", "S", "C"},
    {"2005-01-02", "SB", 1, 2},
};

// The page set-up, confirmed as offered (or changed by fill).
void answerPageSetup(testsupport::DialogScript& script, std::function<void(QDialog&)> fill = {})
{
    script.expectModal("RepPageSetup", [=](QDialog& d) {
        if (fill)
            fill(d);
        return int(ui::mrOk);
    });
}

class CardLabelsTest : public SlotBookTest {
protected:
    void SetUp() override
    {
        SlotBookTest::SetUp();
        setSlots(labelSlots);
    }

public:
    // The next filter dialog of the book, its boxes filled.
    void answerFilter(const char* dialog, std::vector<std::pair<const char*, const char*>> boxes)
    {
        script.expectModal(dialog, [=](QDialog& shown) {
            for (const auto& [name, text] : boxes)
                shown.findChild<QLineEdit*>(name)->setText(text);
            shown.findChild<QPushButton*>("BitBtn1")->click();
            return shown.result();
        });
    }
    // The book opened on the slots and its "Print Labels" run: each label's texts, checked to stand
    // inside their boxes on the card sheet.
    std::vector<QStringList> printedLabelTexts();
    // "Print Labels" of the book: the page set-up confirmed, the one preview's labels.
    std::vector<Label> printFromBook()
    {
        report::PreviewRecorder previews;
        answerPageSetup(script);
        book->PrintLabels1Click();
        script.verify();
        EXPECT_EQ(previews.previews.size(), 1u);
        return previews.previews.empty() ? std::vector<Label>{} : readLabels(previews.previews[0].pages);
    }
};

// The sheet of the labels' design page.
const LabelSheet cardSheet{report::inches(0.3), report::inches(0.6), (report::inches(8.3 - 0.6) - 2 * report::inches(0.38)) / 3,
                           report::inches(TCardLabels::LabelHeight), report::inches(0.38)};

std::vector<QStringList> CardLabelsTest::printedLabelTexts()
{
    openBook();
    report::PreviewRecorder previews;
    answerPageSetup(script);
    book->PrintLabels1Click();
    script.verify();
    EXPECT_EQ(previews.previews.size(), 1u);
    return previews.previews.empty() ? std::vector<QStringList>{}
                                     : expectTextsInsideLabels(previews.previews[0].pages, cardSheet);
}

TEST_F(CardLabelsTest, ALabelHoldsTheCompetitorAndTheSlotWithItsCuts)
{
    setSlots({{"2004-05-14", "BB", 3, 2, "77"}, {"2004-05-14", "BB", 3, 3}});
    db::Table& relays = *module().Relays;
    relays.open();
    relays.first();
    relays.edit();
    const std::pair<const char*, QString> fields[] = {
        {"LastName", QString(35, 'L')}, {"FirstName", QString(35, 'F')}, {"Suffix", "Jr"},
        {"Address", "1 Main St"},       {"City", QString(50, 'C')},      {"State", "Ohio"},
        {"Country", QString(45, 'K')},  {"Zip", "12345-6789"}};
    for (const auto& [field, value] : fields)
        relays.fieldByName(field)->setAsString(value);
    relays.post();
    openBook();
    const auto labels = printFromBook();
    ASSERT_EQ(labels.size(), 1u);
    // The cut texts, each as far as its box holds it: the city line up to the label's edge; the country
    // line drawn smaller so that its postal code stays whole. The name, too long for the room before the
    // number's box, gives way as on the score card: the first name down to its initial, then the last
    // name, and the suffix stays.
    const QStringList whole{QString(30, 'L') + ", " + QString(30, 'F') + "  Jr", "77", "1 Main St",
                            QString(45, 'C') + ", Ohio", QString(40, 'K') + "    12345-6789", "BB", "R:", "3", "P:",
                            "2", "5/14/2004", "08:30"};
    ASSERT_EQ(labels[0].texts.size(), whole.size());
    for (int i = 1; i < whole.size(); ++i) {
        EXPECT_TRUE(whole[i].startsWith(labels[0].texts[i])) << i;
        EXPECT_EQ(labels[0].texts[i] == whole[i], i != 3) << i;
    }
    EXPECT_TRUE(labels[0].texts[0].contains(QRegularExpression("^L{10,29}, F  Jr$"))) << labels[0].texts[0].toStdString();

    // Without suffix the name ends with the two blanks; without country the postal code stands alone.
    relays.first();
    relays.edit();
    relays.fieldByName("LastName")->setAsString("Lee");
    relays.fieldByName("FirstName")->setAsString("Ann");
    relays.fieldByName("Suffix")->clear();
    relays.fieldByName("Country")->clear();
    relays.post();
    const auto again = printFromBook();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].texts.value(0), "Lee, Ann  ");
    EXPECT_EQ(again[0].texts.value(4), "12345-6789");
}

// The longest last name the slot table holds, on a slot of every day of a year: every text of every label
// stays inside its own box and its label, the number, relay, position and start time print whole, and the
// day prints in one of the locale's short forms.
TEST_F(CardLabelsTest, EveryTextStaysInItsBoxWithTheLongestNameOnEveryDayOfAYear)
{
    const QString last = "Jorgensen-Vanderhoeven-Maximilian-Olafss";
    ASSERT_EQ(last.size(), 40);
    std::deque<QByteArray> keep;
    std::vector<Slot> rows;
    for (QDate day(2027, 1, 1); day.year() == 2027; day = day.addDays(1)) {
        keep.push_back(day.toString(Qt::ISODate).toLatin1());
        rows.push_back({keep.back().constData(), "BB", 12, 10, "123456789", "", "Karl", "P", "A", "", "12:30"});
    }
    setSlots(rows);
    db::Table& relays = *module().Relays;
    relays.open();
    for (relays.first(); !relays.eof(); relays.next()) {
        relays.edit();
        relays.fieldByName("LastName")->setAsString(last);
        relays.fieldByName("Suffix")->setAsString("Jr");
        relays.fieldByName("Address")->setAsString("12345 North Westminster Boulevard, Apartment 1200");
        relays.fieldByName("City")->setAsString("Rancho Santa Margarita");
        relays.fieldByName("State")->setAsString("California");
        relays.fieldByName("Country")->setAsString("United States of America");
        relays.fieldByName("Zip")->setAsString("92688-1234");
        relays.post();
    }
    const std::vector<QStringList> labels = printedLabelTexts();
    ASSERT_EQ(labels.size(), 365u);
    QSet<QDate> days;
    for (const QStringList& texts : labels) {
        ASSERT_EQ(texts.size(), 12) << texts.join('|').toStdString();
        // The name is drawn whole in its box: the last name (its first 30 letters) gives way until the
        // first name's initial and the suffix fit.
        EXPECT_TRUE(texts[0].contains(QRegularExpression("^Jorgensen[-A-Za-z]*, K(a|ar|arl)?  Jr$")))
            << texts[0].toStdString();
        EXPECT_EQ(texts[1], "123456789");
        EXPECT_EQ(texts.mid(5, 5), (QStringList{"BB", "R:", "12", "P:", "10"}));
        EXPECT_EQ(texts[11], "12:30");
        EXPECT_TRUE(texts[4].endsWith("92688-1234"));
        // The day, in the locale's short form with its year in full, whatever its width.
        const QString date = texts[10];
        QDate day;
        for (QDate d(2027, 1, 1); d.year() == 2027 && !day.isValid(); d = d.addDays(1))
            if (shortDateText(d) == date)
                day = d;
        ASSERT_TRUE(day.isValid()) << date.toStdString();
        days.insert(day);
    }
    EXPECT_EQ(days.size(), 365);
}

// A match over the end of a month, of two and of three days, in the C locale (no language setting), US
// English and German: every label of the sheet writes its day in one form, the locale's short date with
// a four-digit year.
TEST_F(CardLabelsTest, EveryLabelOfASheetWritesItsDayInOneFormWithTheYearInFull)
{
    const struct {
        const char* name;
        QLocale locale;
        QStringList dates; // the three days 30 January to 1 February 2027
    } locales[] = {
        {"C", QLocale::c(), {"30 Jan 2027", "31 Jan 2027", "1 Feb 2027"}},
        {"en_US", QLocale(QLocale::English, QLocale::UnitedStates), {"1/30/2027", "1/31/2027", "2/1/2027"}},
        {"de_DE", QLocale(QLocale::German, QLocale::Germany), {"30.01.2027", "31.01.2027", "01.02.2027"}},
    };
    const QStringList days{"2027-01-30", "2027-01-31", "2027-02-01"};
    for (const auto& l : locales)
        for (const int length : {2, 3}) {
            SCOPED_TRACE(QStringLiteral("%1, %2 days").arg(l.name).arg(length).toStdString());
            QLocale::setDefault(l.locale);
            const QStringList matchDays = days.mid(3 - length);
            std::deque<QByteArray> keep;
            std::vector<Slot> rows;
            for (const QString& day : matchDays)
                for (int relay = 1; relay <= 3; ++relay) {
                    keep.push_back(day.toLatin1());
                    rows.push_back({keep.back().constData(), "BB", relay, 1, "77", "", "Ann", "P", "A", "", "08:30"});
                }
            setSlots(rows);
            const std::vector<QStringList> labels = printedLabelTexts();
            ASSERT_EQ(labels.size(), size_t(3 * length));
            QStringList printed;
            for (const QStringList& texts : labels) {
                ASSERT_GE(texts.size(), 2);
                ASSERT_EQ(texts.last(), "08:30") << texts.join('|').toStdString();
                printed << texts.at(texts.size() - 2); // the day, before the start time
            }
            QStringList expected;
            for (const QString& date : l.dates.mid(3 - length))
                expected << date << date << date;
            EXPECT_EQ(printed, expected);
            book.reset();
        }
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

TEST_F(CardLabelsTest, TheBookPrintsExactlyTheFilledSlotsItShowsByName)
{
    struct Case {
        const char* name;
        std::function<void(CardLabelsTest&)> filter;
        QStringList labels; // name, number and Kind, in label order
    } cases[] = {
        {"no filter", [](CardLabelsTest&) {},
         {"Adams, Ann 1234 BB", "Adams, Bo 120 SB", "Moss, Cy 45 BB", "Young, Al 12 BB", "Young, Al 12 HS"}},
        {"Kind BB",
         [](CardLabelsTest& t) {
             t.answerFilter("PreRegFilter", {{"Edit2", "BB"}});
             t.book->Kind1Click();
         },
         {"Adams, Ann 1234 BB", "Moss, Cy 45 BB", "Young, Al 12 BB"}},
        {"date *2004",
         [](CardLabelsTest& t) {
             t.answerFilter("PreRegFilter", {{"Edit1", "*2004"}});
             t.book->Date1Click();
         },
         {"Adams, Ann 1234 BB", "Adams, Bo 120 SB", "Young, Al 12 BB", "Young, Al 12 HS"}},
        {"exact number 12",
         [](CardLabelsTest& t) {
             t.answerFilter("PreRegFilter2", {{"Edit1", "12"}});
             t.book->TROVAnumber1Click();
         },
         {"Young, Al 12 BB", "Young, Al 12 HS"}},
        {"two numbers 45 and 120",
         [](CardLabelsTest& t) {
             t.answerFilter("PreRegFilter1", {{"Edit1", "45"}, {"Edit2", "120"}});
             t.book->TROVAnumbers1Click();
         },
         {"Adams, Bo 120 SB", "Moss, Cy 45 BB"}},
        {"date and Kind",
         [](CardLabelsTest& t) {
             t.answerFilter("PreRegFilter", {{"Edit1", "6/12*"}, {"Edit2", "HS"}});
             t.book->DateKind1Click();
         },
         {"Young, Al 12 HS"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openBook();
        c.filter(*this);
        script.verify();
        const int shownRows = book->RegQry->recordCount();
        EXPECT_EQ(names(printFromBook()), c.labels);
        // The book is as it was: the same filter, the same rows; only the two-number filter ends with the
        // preview.
        EXPECT_EQ(book->RegQry->recordCount(), QString(c.name).startsWith("two numbers") ? 7 : shownRows);
        EXPECT_TRUE(module().Relays->active());
        book.reset();
    }
}

// A name that begins with a letter beyond ASCII stands where the club's language puts it, in the book's
// Name sort and on the labels: "Åberg" among the A's in English.
TEST_F(CardLabelsTest, NamesBeyondAsciiStandWhereTheLanguagePutsThem)
{
    setSlots({{"2004-06-01", "BB", 1, 1, "1", "Zeller", "Al"}, {"2004-06-01", "BB", 1, 2, "2", "\u00c5berg", "Bo"},
              {"2004-06-01", "BB", 1, 3, "3", "Baker", "Cy"}, {"2004-06-01", "BB", 1, 4, "4", "Abbott", "Di"}});
    openBook();
    testsupport::bringUp(*book);
    QTest::mouseClick(book->BitBtn5, Qt::LeftButton);
    QStringList shown;
    for (book->RegQry->first(); !book->RegQry->eof(); book->RegQry->next())
        shown << book->RegQry->fieldByName("LastName")->asString();
    EXPECT_EQ(shown, QStringList({"Abbott", "\u00c5berg", "Baker", "Zeller"}));
    EXPECT_EQ(names(printFromBook()),
              QStringList({"Abbott, Di 4 BB", "\u00c5berg, Bo 2 BB", "Baker, Cy 3 BB", "Zeller, Al 1 BB"}));
}

TEST_F(CardLabelsTest, LabelsFillDownThenAcrossWithoutGapsForEmptySlots)
{
    std::vector<Slot> list;
    static std::deque<QByteArray> texts;
    for (int i = 0; i < 24; ++i) {
        texts.push_back(QString("N%1").arg(i, 2, 10, QChar('0')).toLatin1());
        const char* number = texts.back().constData();
        list.push_back({"2004-06-01", "BB", i + 1, 1, number, number, "X"});
        list.push_back({"2004-06-01", "BB", i + 1, 2}); // empty: no label, no gap
    }
    setSlots(list);
    openBook();
    const auto labels = printFromBook();
    ASSERT_EQ(labels.size(), 24u);
    // 10.2 inches between the margins hold ten labels a column; three columns a page.
    for (size_t i = 0; i < labels.size(); ++i) {
        SCOPED_TRACE(i);
        const int onPage = int(i % 30);
        EXPECT_EQ(labels[i].texts.value(1), QString("N%1").arg(i, 2, 10, QChar('0')));
        EXPECT_NEAR(labels[i].x, report::inches(0.3 + (onPage / 10) * (TCardLabels::LabelWidth + 0.38)), 0.5);
        EXPECT_NEAR(labels[i].y, report::inches(0.6 + (onPage % 10) * 1.0 + 0.03), 0.5);
    }
}

TEST_F(CardLabelsTest, TheBookPrintsNothingWithOneSlotAndOnePageWithoutLabelsWhenAllAreEmpty)
{
    setSlots({{"2004-06-01", "BB", 1, 1, "12", "Young", "Al"}});
    openBook();
    {
        report::PreviewRecorder previews;
        book->PrintLabels1Click(); // no page set-up, no message
        EXPECT_TRUE(previews.previews.empty());
    }
    book.reset();
    setSlots({{"2004-06-01", "BB", 1, 1}, {"2004-06-01", "BB", 1, 2}});
    openBook();
    report::PreviewRecorder previews;
    answerPageSetup(script);
    book->PrintLabels1Click();
    ASSERT_EQ(previews.previews.size(), 1u);
    EXPECT_EQ(previews.previews[0].pages.pageCount(), 1);
    EXPECT_TRUE(readLabels(previews.previews[0].pages).empty());
}

TEST_F(CardLabelsTest, ThePageSetUpOffersTheLabelsDesignAndItsAnswerShapesThePage)
{
    openBook();
    report::PreviewRecorder previews;
    QStringList offered;
    script.expectModal("RepPageSetup", [&](QDialog& d) {
        for (const char* name : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7", "Edit8"})
            offered << d.findChild<QLineEdit*>(name)->text();
        offered << (d.findChild<QRadioButton*>("Portrait")->isChecked() ? "Portrait" : "Landscape");
        d.findChild<QLineEdit*>("Edit7")->setText("4");
        d.findChild<QRadioButton*>("Landscape")->setChecked(true);
        return int(ui::mrOk);
    });
    book->PrintLabels1Click();
    script.verify();
    // 8.2975 in across on 8.3 in: offered without a question.
    EXPECT_EQ(offered, (QStringList{"0.6", "0.2", "0.3", "0.3", "11", "8.3", "3", "0.38", "Portrait"}));
    ASSERT_EQ(previews.previews.size(), 1u);
    const report::Page& page = previews.previews[0].pages.page(0);
    EXPECT_DOUBLE_EQ(page.size.width(), report::inches(11));
    EXPECT_DOUBLE_EQ(page.size.height(), report::inches(8.3));
    // Four columns across the landscape sheet.
    const auto labels = readLabels(previews.previews[0].pages);
    ASSERT_EQ(labels.size(), 5u);
}

// The two-number filter lasts until the book is shown again: back from the preview of Counts or of Print
// Labels, the book lists every slot in the date sort. Typed and clicked as the user does.
TEST_F(CardLabelsTest, TheTwoNumberFilterIsGoneAfterCountsAndPrintLabels)
{
    openBook();
    testsupport::bringUp(*book);
    report::PreviewRecorder previews;
    auto numbers = [this] {
        QStringList out;
        for (book->RegQry->first(); !book->RegQry->eof(); book->RegQry->next())
            out << book->RegQry->fieldByName("TROVAnumber")->asString();
        return out;
    };
    const QStringList all = numbers();
    ASSERT_EQ(all.size(), 7);
    const std::function<void()> previewed[] = {
        [this] { QTest::mouseClick(book->BitBtn8, Qt::LeftButton); },
        [this] {
            script.expectModal("RepPageSetup", [](QDialog& d) {
                testsupport::bringUp(d);
                QTest::mouseClick(d.findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
                return d.result();
            });
            book->findChild<QAction*>("PrintLabels1")->trigger();
        },
    };
    for (const auto& preview : previewed) {
        typeFilterValues(script, "PreRegFilter1", {{"Edit1", "45"}, {"Edit2", "120"}});
        book->findChild<QAction*>("TROVAnumbers1")->trigger();
        script.verify();
        EXPECT_EQ(numbers(), (QStringList{"120", "45"}));
        const size_t before = previews.previews.size();
        preview();
        script.verify();
        EXPECT_EQ(previews.previews.size(), before + 1);
        EXPECT_EQ(numbers(), all);
        EXPECT_FALSE(book->RegQry->sql().contains("where", Qt::CaseInsensitive)) << book->RegQry->sql().toStdString();
        EXPECT_FALSE(book->Panel4->text().contains("(FILTER ON)"));
        EXPECT_TRUE(book->Panel4->text().startsWith("Sorted by Date, Time, Kind, Position"));
    }
    // The labels took the two numbers still in force when they were printed.
    EXPECT_EQ(names(readLabels(previews.previews.back().pages)), (QStringList{"Adams, Bo 120 SB", "Moss, Cy 45 BB"}));
}

// The page set-up typed into: a value it refuses, or No to labels wider than the page, ends Print Labels
// without a preview; the next Print Labels offers what was typed, and Escape (the close box) confirms it.
TEST_F(CardLabelsTest, ARefusedValueOrNoToTheWidthEndsPrintLabelsWithoutAPreview)
{
    openBook();
    report::PreviewRecorder previews;
    auto typeColumns = [](QString* offered, const char* columns, bool landscape, bool escape) {
        return [=](QDialog& d) {
            testsupport::bringUp(d);
            auto* number = d.findChild<QLineEdit*>("Edit7");
            *offered = number->text();
            QTest::mouseClick(number, Qt::LeftButton);
            QTest::keyClick(number, Qt::Key_A, Qt::ControlModifier);
            testsupport::typeKeys(d, columns);
            if (landscape)
                QTest::mouseClick(d.findChild<QRadioButton*>("Landscape"), Qt::LeftButton);
            if (escape)
                testsupport::pressKey(d, Qt::Key_Escape);
            else
                QTest::mouseClick(d.findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
            EXPECT_FALSE(d.isVisible());
            return d.result();
        };
    };
    QString offered;
    script.expectModal("RepPageSetup", typeColumns(&offered, "x", false, false));
    script.expectMessage(ui::mtWarning, "Number must be a whole number of 1 or more.");
    book->PrintLabels1->trigger();
    script.verify();
    EXPECT_EQ(offered, "3");
    EXPECT_TRUE(previews.previews.empty());

    script.expectModal("RepPageSetup", typeColumns(&offered, "5", true, true));
    script.expectMessage(ui::mtWarning, "The labels need 13.6825 in across; the page is 11 in wide. Print anyway?",
                         ui::mrNo);
    book->PrintLabels1->trigger();
    script.verify();
    EXPECT_EQ(offered, "x");
    EXPECT_TRUE(previews.previews.empty());

    script.expectModal("RepPageSetup", typeColumns(&offered, "4", false, true));
    book->PrintLabels1->trigger();
    script.verify();
    EXPECT_EQ(offered, "5");
    ASSERT_EQ(previews.previews.size(), 1u);
    EXPECT_DOUBLE_EQ(previews.previews[0].pages.page(0).size.width(), report::inches(11));
}

// Each of the book's commands runs from its button or menu item, through the dialog seams, and none of
// them shows a message.
TEST_F(CardLabelsTest, TheBooksCommandsRunFromTheirButtonsAndMenu)
{
    openBook();
    report::PreviewRecorder previews;
    std::vector<report::TextJob> jobs;
    report::setTextJobSink([&](const report::TextJob& job) { jobs.push_back(job); });
    book->BitBtn8->click();
    book->BitBtn6->click();
    report::setTextJobSink({});
    int graphed = 0;
    script.expectModal("PreRegGraph", [&](QDialog& d) {
        graphed = d.findChild<QCheckBox*>("BBBox")->isChecked() ? 1 : -1;
        return int(ui::mrOk);
    });
    book->BitBtn11->click();
    answerPageSetup(script);
    book->PrintLabels1->trigger();
    script.verify();
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join('|').toStdString();
    ASSERT_EQ(previews.previews.size(), 2u);
    EXPECT_EQ(previews.previews[0].title, "Discipline Count Summary");
    EXPECT_EQ(readLabels(previews.previews[1].pages).size(), 5u);
    EXPECT_EQ(jobs.size(), 1u);
    EXPECT_EQ(graphed, 1);
}

// Registration > "Print Score Card Labels" from the main window, on a match holding the same slots; the
// label page set-up as at the start of a run.
class ScoreCardLabelsCommand : public RegistrationCommand {
protected:
    void SetUp() override
    {
        RegistrationCommand::SetUp();
        delete RepPageSetup;
        writeSlots(*module->Relays, labelSlots);
    }
    void TearDown() override
    {
        delete RepPageSetup;
        RegistrationCommand::TearDown();
    }
};

TEST_F(ScoreCardLabelsCommand, PrintsEveryFilledSlotAndClosesTheSlotTable)
{
    report::PreviewRecorder previews;
    answerPageSetup(script);
    form->PrintScoreCardLabels2->trigger();
    script.verify();
    ASSERT_EQ(previews.previews.size(), 1u);
    EXPECT_EQ(names(readLabels(previews.previews[0].pages)),
              (QStringList{"Adams, Ann 1234 BB", "Adams, Bo 120 SB", "Moss, Cy 45 BB", "Young, Al 12 BB", "Young, Al 12 HS"}));
    EXPECT_FALSE(module->Relays->active());
}

TEST_F(ScoreCardLabelsCommand, EachFailureSaysWhatWentWrongAndTheSlotTableIsClosed)
{
    // One slot: not set up.
    writeSlots(*module->Relays, {{"2004-06-01", "BB", 1, 1, "12", "Young", "Al"}});
    script.expectMessage(ui::mtInformation, "You have not set up the pre-registration table yet.");
    form->PrintScoreCardLabels2->trigger();
    script.verify();
    EXPECT_FALSE(module->Relays->active());

    // A preview that fails shows its own error.
    writeSlots(*module->Relays, {{"2004-06-01", "BB", 1, 1, "12", "Young", "Al"}, {"2004-06-01", "BB", 1, 2}});
    answerPageSetup(script);
    report::setPreviewHost([](const QString&, const report::PageModel&) { throw db::Error("The printer is gone."); });
    script.expectMessage("The printer is gone.");
    form->PrintScoreCardLabels2->trigger();
    report::setPreviewHost({});
    script.verify();
    EXPECT_FALSE(module->Relays->active());

    // No slot table in the match folder.
    module->Relays->close();
    ASSERT_TRUE(QFile::remove(matchFile("Relays.db")));
    script.expectMessage(ui::mtInformation, "There is no pre-registration database to open for this match.");
    form->PrintScoreCardLabels2->trigger();
    script.verify();
    EXPECT_FALSE(module->Relays->active());
}

} // namespace
