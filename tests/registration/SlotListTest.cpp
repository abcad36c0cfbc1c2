// "Print" of the slot book: the list as lines for the text-printing device, and the job it sends.
#include "SlotBookFixture.h"

#include "platform/db/Query.h"
#include "platform/report/TextPrinter.h"
#include "registration/work/SlotList.h"
#include "support/PdfWords.h"
#include "support/QStringPrint.h"

#include <QPageSize>
#include <QPushButton>
#include <QTemporaryDir>
#include <cmath>

using namespace regtest;
using slotlist::SlotRow;

namespace {

// The order matches the fields of a SlotRow, so one index serves for a heading and its values.
const QStringList heads{"Date", "Kind", "Relay", "Pos", "Time", "TROVA #", "Last Name", "First Name", "Notes"};
const QString dashes(69, '-');

// The arguments are the values the layout tests vary: date and relay, a last name and notes. The
// rest is fixed, with Kind BB and position 1.
SlotRow row(const char* date, const char* relay, const char* last = "Smith", const char* notes = "")
{
    return {date, "BB", relay, "1", "08:30", "123", last, "John", notes};
}

// A line with its tabs expanded to stops every eight positions.
QString expanded(const QString& line)
{
    // A tab fills up to the next multiple of eight and adds at least one blank: after 5 characters
    // it adds 3, after 8 it adds 8.
    QString out;
    for (QChar c : line) {
        if (c == '\t')
            out += QString(8 - out.size() % 8, ' ');
        else
            out += c;
    }
    return out;
}

// Each value starts at the sum of the stops before it, with only blanks up to the next column.
void expectAligned(const QString& line, const SlotRow& values, const std::vector<int>& stops)
{
    // The comparison works on the expanded line because the list holds tabs, whose width depends
    // on where they stand.
    const QString wide = expanded(line);
    int at = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(wide.mid(at, values[i].size()), values[i]) << "column " << i << " of [" << wide.toStdString() << "]";
        if (i + 1 < values.size()) {
            // The gap runs from the end of the value to the next stop: a value of 3 with a stop of
            // 8 has to be followed by 5 blanks. The stops must come from the same rows, so that
            // each is wider than its value. The last column has no neighbour and is left out.
            EXPECT_TRUE(wide.mid(at + values[i].size(), stops[i] - values[i].size()).trimmed().isEmpty())
                << "column " << i << " of [" << wide.toStdString() << "]";
        }
        at += stops[i];
    }
}

// Works out the column widths apart from listLines: the longest of the heading and the values,
// rounded up by columnStop. A date such as "5/14/2004" has 9 characters against 4 for "Date", so
// that column gets 16.
std::vector<int> stopsOf(const std::vector<SlotRow>& rows)
{
    std::vector<int> stops;
    for (int i = 0; i < slotlist::Columns; ++i) {
        int w = int(heads[i].size());
        for (const SlotRow& r : rows)
            w = std::max(w, int(r[size_t(i)].size()));
        stops.push_back(slotlist::columnStop(w));
    }
    return stops;
}

TEST(SlotListLines, ColumnStopsAreTheNextMultipleOfEightAboveTheWidth)
{
    // The stop lies strictly above the width: 8 gives 16, not 8. So even the longest value of a
    // column keeps a blank before the next one.
    const std::pair<int, int> cases[] = {{0, 8}, {1, 8}, {7, 8}, {8, 16}, {15, 16}, {16, 24}};
    for (const auto& [width, stop] : cases)
        EXPECT_EQ(slotlist::columnStop(width), stop) << width;
}

TEST(SlotListLines, RowsGroupByRelayAndEveryColumnLinesUp)
{
    struct Case {
        const char* name;
        std::vector<SlotRow> rows;
        // Each row is followed by an empty line and the list ends with one more. Dashes come
        // before a row whose relay differs from the current one, which starts as 1: relays 1, 1,
        // 2, 1 give dashes before the third and fourth rows, while a book that opens with relay 3
        // begins with dashes. A blank relay draws none and leaves the current relay alone.
        QStringList shape; // "row", "" or "-" for each line after the header
    } cases[] = {
        {"relays 1, 1, 2, 1",
         {row("5/14/2004", "1"), row("5/14/2004", "1"), row("5/14/2004", "2"), row("5/14/2004", "1")},
         {"row", "", "row", "", "-", "row", "", "-", "row", "", ""}},
        {"a first relay other than 1", {row("5/14/2004", "3"), row("5/14/2004", "3")}, {"-", "row", "", "row", "", ""}},
        {"an empty relay leaves the group as it is",
         {row("5/14/2004", "2"), row("5/14/2004", "  "), row("5/14/2004", "2")},
         {"-", "row", "", "row", "", "row", "", ""}},
        // A "~" or a leading "-" in a value neither splits a column nor makes a dashed line.
        {"separators inside values", {row("-5/14-", "1", "-Smith~Jr", "a~b~"), row("5/14/2004", "1", "--", "~")},
         {"row", "", "row", "", ""}},
        {"an empty book", {}, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList lines = slotlist::listLines("Pre-registration: Sorted by Date", heads, c.rows);
        // Title, empty line and headings make the 3. The check is an ASSERT because the loop below
        // indexes the lines by the shape.
        ASSERT_EQ(lines.size(), 3 + c.shape.size()) << lines.join('|').toStdString();
        EXPECT_EQ(lines[0], "Pre-registration: Sorted by Date");
        EXPECT_EQ(lines[1], "");
        const std::vector<int> stops = stopsOf(c.rows);
        SlotRow headRow;
        for (int i = 0; i < slotlist::Columns; ++i)
            headRow[size_t(i)] = heads[i];
        expectAligned(lines[2], headRow, stops);
        size_t next = 0;
        for (int i = 0; i < c.shape.size(); ++i) {
            const QString& line = lines[3 + i];
            if (c.shape[i] == "-") {
                EXPECT_EQ(line, dashes);
            } else if (c.shape[i] == "row") {
                // Rows are taken in order as the shape names them; the check after the loop makes
                // sure that none was left over.
                ASSERT_LT(next, c.rows.size());
                expectAligned(line, c.rows[next++], stops);
            } else {
                EXPECT_EQ(line, "");
            }
        }
        EXPECT_EQ(next, c.rows.size());
    }
}

TEST(SlotListLines, WidthsOfSevenAndEightTakeOneAndTwoTabs)
{
    // The Date column holds 7 characters at most, then 8: its stop is 8, then 16.
    const QStringList seven = slotlist::listLines("T", heads, {row("5/14/04", "1")});
    // "5/14/204" is no real date, but listLines takes its values as plain text, and eight
    // characters are what the case needs.
    const QStringList eight = slotlist::listLines("T", heads, {row("5/14/204", "1")});
    EXPECT_TRUE(seven[2].startsWith("Date\tKind\t")) << seven[2].toStdString();
    // From the end of "Date" one tab reaches 8 and the second reaches 16. The value of eight
    // characters already stands at 8, so a single tab takes it to 16.
    EXPECT_TRUE(eight[2].startsWith("Date\t\tKind\t")) << eight[2].toStdString();
    EXPECT_TRUE(seven[3].startsWith("5/14/04\tBB\t"));
    EXPECT_TRUE(eight[3].startsWith("5/14/204\tBB\t"));
    // An empty value takes one tab fewer; only Notes can be empty, at the end of the line.
    EXPECT_TRUE(seven[3].endsWith("John\t\t")) << seven[3].toStdString();
    // "Notes" has 5 characters and a stop of 8, so the heading line ends with one tab. In the row
    // above, both tabs belong to "John", which needs them to reach 16; the empty note adds none.
    EXPECT_TRUE(seven[2].endsWith("Notes\t"));
}

class SlotListPrint : public SlotBookTest {
protected:
    // The slots are stored before the book opens, so that its query finds them. The second one is
    // free, and the third changes day, relay and time.
    void SetUp() override
    {
        SlotBookTest::SetUp();
        setSlots({{"2004-05-14", "BB", 1, 1, "123", "Smith", "John", "P", "A", "late"},
                  {"2004-05-14", "BB", 1, 2},
                  {"2004-05-15", "BB", 2, 1, "4567", "Abernathy-Jones", "Al", "R", "B", "", "13:05"}});
        openBook();
        // Jobs are collected here instead of going to a printer.
        report::setTextJobSink([this](const report::TextJob& job) { jobs.push_back(job); });
    }
    void TearDown() override
    {
        // The sink holds a pointer to this fixture, so it is taken out before the fixture goes
        // away.
        report::setTextJobSink({});
        SlotBookTest::TearDown();
    }
    std::vector<report::TextJob> jobs;
};

TEST_F(SlotListPrint, ReadsTheBookWithFillInsAndTheShortDateAndStaysOnItsRow)
{
    EXPECT_EQ(slotlist::headers(*book->RegQry), heads);
    // Starts from the middle row: reading walks through all three and has to come back to row 2.
    book->RegQry->setRecNo(2);
    const std::vector<SlotRow> rows = slotlist::readRows(*book->RegQry);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (SlotRow{"5/14/2004", "BB", "1", "1", "08:30", "123", "Smith", "John", "late"}));
    // A free slot shows blanks in place of its number and names, so those columns are not empty in
    // the list. Notes get no such filling and stay empty.
    EXPECT_EQ(rows[1], (SlotRow{"5/14/2004", "BB", "1", "2", "08:30", "     ", "         ", "         ", ""}));
    EXPECT_EQ(book->RegQry->recNo(), 2);

    book->RegQry->setRecNo(3);
    book->BitBtn6Click();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(book->RegQry->recNo(), 3);
    const report::TextJob& job = jobs[0];
    EXPECT_EQ(job.title, "Pre-registration: Sorted by Date, Time, Kind, Position");
    EXPECT_EQ(job.lines.value(0), job.title);
    EXPECT_EQ(job.settings.fontName, "Courier");
    EXPECT_EQ(job.settings.pointSize, 11);
    EXPECT_EQ(job.settings.pitch, report::TextPrintSettings::Pitch::Fixed);
    EXPECT_TRUE(job.settings.landscape);
    // title, empty, header, row, empty, row, empty, dashes, row, empty, final empty
    EXPECT_EQ(job.lines.size(), 11);
    // value() gives an empty string when the list is too short, so a missing line fails the
    // comparison instead of stopping the program. The dashes stand before the slot of relay 2.
    EXPECT_EQ(job.lines.value(7), dashes);
}

// The book prints on the default printer's own paper, Letter where it names none, in landscape.
TEST_F(SlotListPrint, TheListIsOnThePrintersDefaultPaperLetterWhereItNamesNone)
{
    // A default QPageSize is invalid, which is how the printer is made to name no paper.
    const std::pair<QPageSize, QPageSize::PageSizeId> cases[] = {{QPageSize(), QPageSize::Letter},
                                                                 {QPageSize(QPageSize::Legal), QPageSize::Legal}};
    for (const auto& [named, asked] : cases) {
        // The copy in the capture is needed because, before C++20, a lambda cannot capture a
        // structured binding by name.
        report::setDefaultPaperSource([named = named] { return named; });
        // Emptied for each case, so that jobs[0] is the job of this press.
        jobs.clear();
        book->BitBtn6Click();
        ASSERT_EQ(jobs.size(), 1u);
        EXPECT_EQ(jobs[0].pageSize.id(), asked);
        EXPECT_TRUE(jobs[0].settings.landscape);
    }
    report::setDefaultPaperSource({});
}

TEST_F(SlotListPrint, ThePrintedColumnsLineUpOnPaper)
{
    book->BitBtn6Click();
    ASSERT_EQ(jobs.size(), 1u);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("list.pdf");
    // The job is laid out as a PDF and its words are read back with their positions, so the test
    // sees the columns as printed and not just the tabs in the text.
    report::writeTextJobPdf(pdf, jobs[0]);
    const auto words = testsupport::pdfWords(pdf);
    // The left edge of each column, from the header line.
    auto xOf = [&](const QString& text, int nth = 0) {
        for (const auto& w : words)
            if (w.text == text && nth-- == 0)
                return w.x;
        ADD_FAILURE() << "no word " << text.toStdString();
        return -1.0;
    };
    // "TROVA #", "Last Name" and "First Name" are each found by their first word, which stands at
    // the left edge of the column.
    const double date = xOf("Date"), kind = xOf("Kind"), relay = xOf("Relay"), number = xOf("TROVA"),
                 last = xOf("Last"), first = xOf("First"), notes = xOf("Notes");
    EXPECT_NEAR(xOf("5/14/2004"), date, 0.5);
    // The third BB is in the row with the longest last name.
    EXPECT_NEAR(xOf("BB", 2), kind, 0.5);
    EXPECT_NEAR(xOf("2", 1), relay, 0.5); // the first "2" is a position
    EXPECT_NEAR(xOf("123"), number, 0.5);
    EXPECT_NEAR(xOf("4567"), number, 0.5);
    EXPECT_NEAR(xOf("Smith"), last, 0.5);
    EXPECT_NEAR(xOf("Abernathy-Jones"), last, 0.5);
    EXPECT_NEAR(xOf("John"), first, 0.5);
    // "Al" follows "Abernathy-Jones" and "John" follows "Smith", 15 characters against 5, yet both
    // have to start at the same edge.
    EXPECT_NEAR(xOf("Al"), first, 0.5);
    EXPECT_NEAR(xOf("late"), notes, 0.5);
    // Guards against a reading that puts all words at one place, which would satisfy the
    // comparisons above.
    EXPECT_LT(date, kind);
}

TEST_F(SlotListPrint, WithoutAPrinterItWarnsAndPrintsNothing)
{
    // With the sink gone, the question below is about the machine's own printers. Where there is a
    // default one the warning would not come, so the test is skipped.
    report::setTextJobSink({});
    if (report::textPrinterAvailable())
        GTEST_SKIP() << "this machine has a default printer";
    script.expectMessage(ui::mtWarning, "There is no default printer currently selected.");
    // The message was announced to the script beforehand, because the box comes up while the click
    // is still running.
    book->BitBtn6->click();
    script.verify();
    EXPECT_TRUE(jobs.empty());
}

} // namespace
