// The registration summary's pages: totals, credit, the zero-amount background and the ticket modes.
#include "RegistrationFixture.h"

#include "app/Main.h"

#include "platform/db/Query.h"
#include "platform/report/PageModel.h"
#include "platform/report/ReportPrinter.h"
#include "registration/RegSummaryRep.h"
#include "registration/RegistrationForm.h"
#include "results/windows/CustomPrev.h"
#include "support/QStringPrint.h"
#include "support/XlsxCells.h"

#include <QTemporaryDir>
#include <QToolButton>

#include <variant>

using namespace regtest;

namespace {

// Four registrations: tickets of each kind, money by check, by card and none; the list's query opened.
void addRegistrations(TDataModule1& module)
{
    // The values are chosen so that each total differs: 2 adult and 1 junior banquet tickets, 3
    // raffle tickets, and 10 + 0 + 25.5 = 35.50 in money. Baker has an amount of zero, while Dunn
    // has no amount at all.
    const Row registrations[] = {
        {{"TROVAnumber", "A"}, {"LastName", "Adams"}, {"Processed", "2004-05-01"}, {"BQtickA", "2"},
         {"Amount", "10"}, {"CheckNo", "101"}},
        {{"TROVAnumber", "B"}, {"LastName", "Baker"}, {"Rtick", "3"}, {"Amount", "0"}},
        {{"TROVAnumber", "C"}, {"LastName", "Cole"}, {"BQtickJ", "1"}, {"Amount", "25.5"}, {"Ccard", "true"}},
        {{"TROVAnumber", "D"}, {"LastName", "Dunn"}}};
    for (const Row& row : registrations)
        addRow(*module.Registered, row);
    // Opened after the rows are added, so that its result contains them.
    module.RegQry->open();
}

// Prints the summary straight from the query, without the main window, and examines the first
// page.
class Summary : public RegistrationTest {
protected:
    void SetUp() override
    {
        RegistrationTest::SetUp();
        addRegistrations(module());
    }
    // The title does more than head the page: the tests pass the same query each time, and the
    // title alone selects the full summary or one of the ticket modes.
    QStringList texts(const QString& title)
    {
        // Has to exist before the report is run, so that the preview is recorded.
        report::PreviewRecorder previews;
        previewRegistrationSummary(*module().RegQry, title);
        EXPECT_EQ(previews.previews.size(), 1u);
        page = previews.previews.at(0).pages.page(0);
        return page.texts();
    }
    // The fill of a small rectangle under the text, if any.
    QColor backgroundOf(const QString& text) const
    {
        // Needs an earlier call of texts(), which fills page. The width limit passes over wide
        // rectangles that lie behind more than one cell, and the alpha test passes over unfilled
        // ones. With no match the result is an invalid colour, which the caller tests with
        // isValid().
        for (const report::TextItem* item : page.textItems())
            if (item->text == text)
                for (const report::Item& any : page.items)
                    if (const auto* rect = std::get_if<report::RectItem>(&any))
                        if (rect->fill.alpha() > 0 && rect->rect.intersects(item->rect) && rect->rect.width() < 200)
                            return rect->fill;
        return {};
    }
    // A copy, because the recorder that held the page is gone once texts() returns.
    report::Page page;
};

TEST_F(Summary, TotalsTicketsAndMoney)
{
    const QStringList shown = texts("Registration Summary");
    EXPECT_EQ(shown.value(0), "Registration Summary");
    // "Credit" stands for Cole's card payment, "101" is Adams's check number, and his processed
    // date 2004-05-01 is printed as 5/1/2004.
    for (const char* expected : {"Credit", "$0.00", "$10.00", "$25.50", "101", "5/1/2004"})
        EXPECT_TRUE(shown.contains(expected)) << expected;
    const int totals = int(shown.indexOf("TOTALS"));
    ASSERT_GE(totals, 0);
    // Compares everything from TOTALS to the end of the page, so an extra text after the money
    // total fails too.
    EXPECT_EQ(shown.mid(totals), QStringList({"TOTALS", "4 (People)", "2", "1", "3", "$35.50"}));
    // Only the zero amount is marked with a background; an amount paid has none.
    EXPECT_EQ(backgroundOf("$0.00"), QColor(0xF0, 0xFB, 0xFF));
    EXPECT_FALSE(backgroundOf("$10.00").isValid());
    EXPECT_EQ(TRegSummary::money(0), "$0.00");
    EXPECT_EQ(TRegSummary::money(1234.5), "$1,234.50");
}

TEST_F(Summary, TicketModesLeaveOutTheOtherColumnsAndTheTotals)
{
    const QStringList raffle = texts("Reg Summary, Filtered for: Raffle Tickets");
    EXPECT_FALSE(raffle.contains("TOTALS"));
    EXPECT_FALSE(raffle.contains("$10.00"));
    // People without raffle tickets are still listed, but their empty count prints no text, so
    // only Baker's name is followed by a number. indexOf matches whole texts, so "A" finds the
    // first competitor's number and not a heading that contains the letter.
    EXPECT_EQ(raffle.mid(raffle.indexOf("A")), QStringList({"A", "Adams", "B", "Baker", "3", "C", "Cole", "D", "Dunn"}));
    const QStringList banquet = texts("Reg Summary, Filtered for: Banquet Tickets");
    EXPECT_FALSE(banquet.contains("TOTALS"));
    // Adams's 2 are adult tickets and Cole's 1 is a junior ticket; Baker's raffle tickets must not
    // show up here.
    EXPECT_EQ(banquet.mid(banquet.indexOf("A")), QStringList({"A", "Adams", "2", "B", "Baker", "C", "Cole", "1", "D", "Dunn"}));
}

// Registration > Print Registration Summary from the main window, on the same registrations.
class SummaryCommand : public RegistrationCommand {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because module is used right after it.
        RegistrationCommand::SetUp();
        addRegistrations(*module);
    }
};

TEST_F(SummaryCommand, TheMainMenuCommandPrintsEveryRegistrationAndClosesTheQuery)
{
    // Leaves the query closed and without a filter, so the command has to open it by itself. A
    // filter still in force would keep Baker alone and give 1 person instead of 4.
    module->RegQry->setFilter("Rtick > 0");
    module->RegQry->close();
    module->RegQry->setFilter({});
    report::PreviewRecorder previews;
    form->PrintRegistrationSummary1Click();
    ASSERT_EQ(previews.previews.size(), 1u);
    EXPECT_EQ(previews.previews[0].title, "Registration Summary");
    EXPECT_TRUE(previews.previews[0].pages.pageTexts(0).contains("4 (People)"));
    EXPECT_FALSE(module->RegQry->active());
}

// Registration > Print Registration Summary saved through the preview as an Excel spreadsheet and read
// back cell by cell: names and numbers that only look like numbers stay the texts printed, counts are
// numbers, and each heading stands over its column.
TEST_F(SummaryCommand, SavedAsASpreadsheetItKeepsTheTextsAndTheirColumns)
{
    // Each of these texts could be damaged by a conversion to numbers: 00123 and 0012 would lose
    // their zeros, 2E3 and 1E5 would become 2000 and 100000, and Nan and Inf are read as
    // floating-point values by many parsers. The plain 250 is the counterexample that may become a
    // number.
    const Row tricky[] = {{{"TROVAnumber", "00123"}, {"LastName", "Nan"}, {"FirstName", "Inf"}, {"BQtickA", "3"},
                           {"Amount", "12"}, {"CheckNo", "0012"}},
                          {{"TROVAnumber", "007"}, {"LastName", "Bond"}, {"FirstName", "2E3"}, {"CheckNo", "250"}},
                          {{"TROVAnumber", "1E5"}, {"LastName", "Inf"}, {"FirstName", "Nan"}}};
    for (const Row& row : tricky)
        addRow(*module->Registered, row);
    module->RegQry->close(); // the command opens it anew, with the rows above
    report::PreviewRecorder previews;
    form->PrintRegistrationSummary1Click();
    ASSERT_EQ(previews.previews.size(), 1u);
    report::ReportPrinter printer(previews.previews[0].pages);
    TCustomPreview preview(nullptr, &printer);
    // Deletes the saved file when it goes out of scope, so the cells have to be read within this
    // test.
    QTemporaryDir out;
    const QString saved = out.filePath("summary.xlsx");
    script.expectSaveFile(saved, 2); // "Excel spreadsheet"
    preview.ToolButton15->click();

    using testsupport::CellAt;
    using testsupport::XlsxCell;
    const QMap<CellAt, XlsxCell> cells = testsupport::readXlsxCells(saved);
    // Looks at text cells only, so a competitor number saved as a number counts as missing. The
    // failure is recorded without stopping, because a fatal assertion cannot be used in a function
    // that returns a value; the impossible position then fails the caller's checks as well.
    const auto find = [&cells](const QString& text) {
        for (auto it = cells.begin(); it != cells.end(); ++it)
            if (it->kind == XlsxCell::String && it->text == text)
                return it.key();
        ADD_FAILURE() << "no text cell " << text.toStdString();
        return CellAt{-1, -1};
    };
    EXPECT_EQ(find("Registration Summary"), (CellAt{0, 0}));
    // The headings, left to right, one column each ("Tkts, Adult" wraps, and its first line is printed).
    const char* headings[] = {"TROVA #", "Name, Last", "First", "Tkts,", "Junior", "Raffle", "Amt", "Check #", "Date"};
    // The index in the list is the expected column. The column numbers in the rows below follow
    // from it: 3 is the adult tickets, 6 the amount and 7 the check number.
    for (int c = 0; c < int(std::size(headings)); ++c)
        EXPECT_EQ(find(headings[c]).column, c) << headings[c];
    // Each competitor's row: the texts as printed, as texts; the counts as numbers.
    const struct {
        const char* number;
        std::vector<std::pair<int, XlsxCell>> cells;
    } rows[] = {
        {"00123", {{1, {XlsxCell::String, "Nan"}}, {2, {XlsxCell::String, "Inf"}}, {3, {XlsxCell::Number, "3"}},
                   {6, {XlsxCell::String, "$12.00"}}, {7, {XlsxCell::String, "0012"}}}},
        {"007", {{1, {XlsxCell::String, "Bond"}}, {2, {XlsxCell::String, "2E3"}}, {7, {XlsxCell::Number, "250"}}}},
        {"1E5", {{1, {XlsxCell::String, "Inf"}}, {2, {XlsxCell::String, "Nan"}}}},
    };
    for (const auto& r : rows) {
        // Adds the competitor's number to each failure message, since the checks inside the loop
        // name only the column.
        SCOPED_TRACE(r.number);
        const CellAt at = find(r.number);
        EXPECT_EQ(at.column, 0);
        for (const auto& [column, expected] : r.cells) {
            // An absent cell comes back as a default one, so a missing text shows up as a
            // mismatch.
            const XlsxCell cell = cells.value({at.row, column});
            EXPECT_EQ(cell.kind, expected.kind) << column;
            EXPECT_EQ(cell.text, expected.text) << column;
        }
    }
    const CellAt totals = find("TOTALS");
    EXPECT_EQ(totals.column, 0);
    // The four registrations from SetUp and the three added here.
    EXPECT_EQ(cells.value({totals.row, 1}).text, "7 (People)");
    EXPECT_EQ(cells.value({totals.row, 3}).kind, XlsxCell::Number);
    // Adams's 2 adult tickets and the 3 of competitor 00123.
    EXPECT_EQ(cells.value({totals.row, 3}).text, "5");
    preview.close();
}

} // namespace
