// The registered competitors list: its filters, sorts and delete, and the registration summary's pages.
#include "RegistrationFixture.h"

#include "app/Main.h"
#include "platform/db/Query.h"
#include "platform/report/PageModel.h"
#include "platform/report/ReportPrinter.h"
#include "platform/ui/DataGrid.h"
#include "registration/PreRegFilt2Form.h"
#include "registration/PreRegFiltForm.h"
#include "registration/RegSummaryRep.h"
#include "registration/RegistrationForm.h"
#include "support/QStringPrint.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <variant>

using namespace regtest;

namespace {

// Two slots (one booked), four registrations, and one of them in the registry.
void addRegistrations(TDataModule1& module)
{
    // Position 1 is booked by 123; position 2 has an empty number.
    for (int p = 1; p <= 2; ++p)
        addRow(*module.Relays, {{"Date", "2004-05-09"}, {"Kind", "BB"}, {"Relay", "1"},
                                {"Position", QString::number(p)}, {"TROVAnumber", p == 1 ? "123" : ""}});
    // The expected values below are worked out from these rows: adult tickets 2, junior 1, raffle
    // 3, money 10 + 0 + 25.5 = 35.50. Registration 45 has no tickets and no amount, and is the one
    // processed in June. Changing a row changes the results of several tests.
    const Row registrations[] = {
        {{"TROVAnumber", "123"}, {"LastName", "Adams"}, {"FirstName", "Al"}, {"Processed", "2004-05-01"},
         {"BQtickA", "2"}, {"Amount", "10"}, {"CheckNo", "101"}},
        {{"TROVAnumber", "312"}, {"LastName", "Baker"}, {"FirstName", "Bo"}, {"Processed", "2004-05-15"},
         {"Rtick", "3"}, {"Amount", "0"}},
        {{"TROVAnumber", "12"}, {"LastName", "Cole"}, {"FirstName", "Cy"}, {"Processed", "2004-05-20"},
         {"BQtickJ", "1"}, {"Amount", "25.5"}, {"Ccard", "true"}},
        {{"TROVAnumber", "45"}, {"LastName", "Adams"}, {"FirstName", "Di"}, {"Processed", "2004-06-02"}}};
    for (const Row& row : registrations)
        addRow(*module.Registered, row);
    // Only 312 is in the registry, so the delete test can tell by a row count of 1 that a No to
    // the second question kept it.
    addRow(*module.Shooters, {{"TROVAnumber", "312"}, {"LastName", "Baker"}, {"FirstName", "Bo"}});
}

class RegisteredList : public RegistrationTest {
protected:
    void SetUp() override
    {
        // The rows go in before the list is opened, so that it starts with all four registrations.
        RegistrationTest::SetUp();
        addRegistrations(module());
        list = openRegisteredList();
    }
    void TearDown() override
    {
        // The list is destroyed here, while the US locale is still set; left to the member's own
        // destruction, it would outlive the base TearDown.
        list.reset();
        RegistrationTest::TearDown();
    }

    void answer(const char* dialog, std::function<void(QDialog&)> fill)
    {
        // This only queues the answer, so it has to be called before the command that opens the
        // dialog. The handler keeps its own copy of fill, puts the values in, clicks BitBtn1 and
        // hands the dialog's result back to the command.
        script.expectModal(dialog, [fill](QDialog& shown) {
            fill(shown);
            shown.findChild<QPushButton*>("BitBtn1")->click();
            return shown.result();
        });
    }
    void number(const char* value)
    {
        answer("PreRegFilter2", [value](QDialog& d) { d.findChild<QLineEdit*>("Edit1")->setText(value); });
    }
    void date(const char* value)
    {
        answer("PreRegFilter", [value](QDialog& d) { d.findChild<QLineEdit*>("Edit1")->setText(value); });
    }
    void name(const char* last, const char* first)
    {
        // The pointers are captured, not the texts, so the arguments must live until the dialog
        // has been answered; string literals do.
        answer("PreRegFilter2", [=](QDialog& d) {
            d.findChild<QLineEdit*>("Edit2")->setText(last);
            d.findChild<QLineEdit*>("Edit3")->setText(first);
        });
    }
    QStringList listed()
    {
        // Reads the numbers in the list's current order and leaves the query past its last row. A
        // test that looks at or deletes the current row must do so before this call or position
        // the query again.
        QStringList numbers;
        for (list->RegQry->first(); !list->RegQry->eof(); list->RegQry->next())
            numbers << list->RegQry->fieldByName("TROVAnumber")->asString();
        return numbers;
    }

    std::unique_ptr<TRegistrations> list;
};

TEST_F(RegisteredList, NumberFilterFollowsTheWildcardRule)
{
    // Without a star the value matches the start of a number, a leading star matches the end, and
    // stars on both sides match anywhere: "12" finds 12 and 123, "*12" finds 12 and 312, "*12*"
    // finds all three. An empty value or a lone star lists nothing. Numbers sort as text, hence
    // 123 before 312 before 45.
    const std::pair<const char*, QStringList> cases[] = {
        {"12", {"12", "123"}}, {"*12", {"12", "312"}}, {"*12*", {"12", "123", "312"}}, {"", {}}, {"*", {}}};
    // The filter is not cleared between cases, so each one must replace the last: "*12" has to
    // bring back 312, which "12" had left out.
    for (const auto& [value, numbers] : cases) {
        SCOPED_TRACE(value);
        number(value);
        list->TROVAnumber1Click();
        script.verify();
        EXPECT_EQ(listed(), numbers);
        EXPECT_EQ(list->Panel3->text(), "FILTERS ON");
        EXPECT_EQ(list->FilterCaption, "TROVA number");
    }
    list->ShowAll1Click();
    EXPECT_EQ(list->Panel3->text(), "not filtered -- Competitors: 4");
    EXPECT_EQ(list->Panel3->palette().color(QPalette::Window), QColor(255, 255, 0));
}

TEST_F(RegisteredList, NameAndDateFiltersCheckFirst)
{
    name("Adams", "");
    list->Name1Click();
    EXPECT_EQ(listed(), QStringList({"123", "45"}));
    name("Adams", "Di");
    list->Name1Click();
    EXPECT_EQ(listed(), QStringList({"45"}));
    // Not found: everything is listed again, on the registration highlighted before.
    script.expectMessage(ui::mtWarning, "That Name is not in the database.");
    // Lower case "adams" finds nothing although two rows hold "Adams", so the comparison heeds
    // case.
    name("adams", "");
    list->Name1Click();
    script.verify();
    // The current row is read before listed() moves it.
    EXPECT_EQ(list->RegQry->fieldByName("TROVAnumber")->asString(), "45");
    EXPECT_EQ(listed().size(), 4);

    // In the US form the month comes first, so this takes 1, 15 and 20 May and leaves out 45 of 2
    // June.
    date("5/*");
    list->Date1Click();
    EXPECT_EQ(listed(), QStringList({"12", "123", "312"}));
    EXPECT_EQ(list->FilterCaption, "Date");
    script.expectMessage(ui::mtWarning, "There is nothing in the database's date field that matches.");
    // No registration is from July. Unlike a name that is not found, a date that is not found
    // keeps the former filter: the three May rows stay, not all four.
    date("7/*");
    list->Date1Click();
    script.verify();
    EXPECT_EQ(listed().size(), 3);
}

TEST_F(RegisteredList, StartDateListsTheLaterRegistrations)
{
    // Only 123, processed on 1 May, lies before this day and drops out.
    date("5/10/2004");
    list->StartDate1Click();
    EXPECT_EQ(listed(), QStringList({"12", "312", "45"}));
    EXPECT_EQ(list->FilterCaption, "Start Date");
    // 3 June is one day after the latest registration, and "x" cannot be read as a date. Both give
    // a warning and leave the earlier start date in force.
    for (const auto& [value, warning] : {std::pair{"6/3/2004", "There is nothing in the database's date field that matches."},
                                         std::pair{"x", "That is not a date."}}) {
        script.expectMessage(ui::mtWarning, warning);
        date(value);
        list->StartDate1Click();
        script.verify();
        EXPECT_EQ(listed(), QStringList({"12", "312", "45"}));
    }
}

// Whatever the locale, the Processed column shows the form that Filter > "Date" and "Start Date" read.
TEST_F(RegisteredList, ProcessedDatesAreFilteredInTheFormTheListShowsThem)
{
    const struct {
        QLocale locale;
        const char* shown; // Processed of 312 (the third row), 15 May 2004
        const char* may;   // every day of May, typed as shown, with stars
    } cases[] = {
        {QLocale::c(), "15 May 2004", "*May*"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "15/05/2004", "*/05/*"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        QLocale::setDefault(c.locale);
        // Shows all rows again, because the check below counts on 312 being the third: 12, 123,
        // 312, 45. From the second case on, it also drops the start date filter left by the case
        // before.
        list->ShowAll1Click();
        const QAbstractItemModel* grid = list->ExDBGrid1->model();
        EXPECT_EQ(grid->data(grid->index(2, list->ExDBGrid1->columnOf("Processed"))).toString(), c.shown);
        typeFilterValues(script, "PreRegFilter", {{"Edit1", c.may}});
        // Triggers the menu action by its object name instead of calling the handler, so the link
        // between the two is tested as well.
        list->findChild<QAction*>("Date1")->trigger();
        script.verify();
        EXPECT_EQ(listed(), QStringList({"12", "123", "312"}));
        list->ShowAll1Click();
        // The start date is the very day 312 was processed and 312 is still listed, so the limit
        // includes its own day.
        typeFilterValues(script, "PreRegFilter", {{"Edit1", c.shown}});
        list->findChild<QAction*>("StartDate1")->trigger();
        script.verify();
        EXPECT_EQ(listed(), QStringList({"12", "312", "45"}));
    }
}

TEST_F(RegisteredList, ANumberAndTicketsTogetherThenShowAll)
{
    number("*2*");
    list->TROVAnumber1Click();
    // Both kinds of banquet ticket count: 123 has adult ones and 12 a junior one. 312 matches the
    // number but has only raffle tickets, so it drops out. The caption names the latest filter.
    list->WithBanquetTickets1Click();
    EXPECT_EQ(listed(), QStringList({"12", "123"}));
    EXPECT_EQ(list->FilterCaption, "Banquet Tickets");
    list->ShowAll1Click();
    EXPECT_EQ(listed().size(), 4);
    EXPECT_EQ(list->FilterCaption, "");
}

TEST_F(RegisteredList, SortsAndTheOrderAfterAPreview)
{
    report::PreviewRecorder previews;
    // The titles shown in blue: that of the sort item checked.
    auto blueTitles = [this] {
        QStringList blue;
        const QAbstractItemModel* grid = list->ExDBGrid1->model();
        for (int c = 0; c < grid->columnCount(); ++c)
            if (grid->headerData(c, Qt::Horizontal, Qt::ForegroundRole).value<QColor>() == QColor(Qt::blue))
                blue << grid->headerData(c, Qt::Horizontal).toString();
        return blue;
    };
    EXPECT_EQ(blueTitles(), QStringList{"TROVA #"});
    list->LastName1Click();
    // The two Adams rows come first, Al before Di, then Baker and Cole.
    EXPECT_EQ(listed(), QStringList({"123", "45", "312", "12"}));
    EXPECT_TRUE(list->LastName1->isChecked());
    EXPECT_EQ(blueTitles(), QStringList{"Last Name"});
    list->Date2Click();
    // By day processed: 1 May, 15 May, 20 May, 2 June.
    EXPECT_EQ(listed(), QStringList({"123", "312", "12", "45"}));
    EXPECT_TRUE(list->Date2->isChecked());
    EXPECT_EQ(blueTitles(), QStringList{"Processed"});
    // The remembered order comes back when the preview closes, with the number item checked.
    list->RegistrationSummary1Click();
    // The order that returns is that of the last name sort, not of the date sort clicked just
    // before the preview. The checked item and the blue title therefore differ from the row order
    // until the number sort is clicked below.
    EXPECT_EQ(listed(), QStringList({"123", "45", "312", "12"}));
    EXPECT_TRUE(list->TROVANo1->isChecked());
    EXPECT_EQ(blueTitles(), QStringList{"TROVA #"});
    list->TROVANo1Click();
    EXPECT_EQ(listed(), QStringList({"12", "123", "312", "45"}));
}

TEST_F(RegisteredList, DeleteAsksTwiceAndLeavesTheSlots)
{
    // 312 must be in the list, since the loop stops only when it reaches it.
    for (list->RegQry->first(); list->RegQry->fieldByName("TROVAnumber")->asString() != "312";)
        list->RegQry->next();
    // A No here ends the matter, so no second question is queued.
    script.expectMessage(ui::mtConfirmation, "Really Delete the highlighted record?", ui::mrNo);
    list->Delete1Click();
    script.verify();
    EXPECT_EQ(listed().size(), 4);

    // listed() has moved the query to its end, so 312 has to be found again; the delete acts on
    // the current row.
    for (list->RegQry->first(); list->RegQry->fieldByName("TROVAnumber")->asString() != "312";)
        list->RegQry->next();
    script.expectMessage(ui::mtConfirmation, "Really Delete the highlighted record?", ui::mrYes);
    script.expectMessage(ui::mtConfirmation, "Do you want to remove from the Shooter DB as well?", ui::mrNo);
    list->Delete1Click();
    script.verify();
    EXPECT_EQ(listed(), QStringList({"12", "123", "45"}));
    EXPECT_EQ(rowCount(*module().Shooters), 1);
    // The panel counts the rows the list now shows.
    EXPECT_EQ(list->Panel3->text(), "not filtered -- Competitors: 3");

    list->RegQry->first(); // 12
    list->RegQry->next();  // 123, which holds a slot
    script.expectMessage(ui::mtConfirmation, "Really Delete the highlighted record?", ui::mrYes);
    // 123 has no row in the registry, so this Yes also covers removing a competitor who is not
    // there.
    script.expectMessage(ui::mtConfirmation, "Do you want to remove from the Shooter DB as well?", ui::mrYes);
    list->Delete1Click();
    script.verify();
    EXPECT_EQ(listed(), QStringList({"12", "45"}));
    // The first slot still carries 123 although that registration is gone: deleting does not free
    // a booked position.
    EXPECT_EQ(rows(*module().Relays, {"TROVAnumber"}).value(0).at("TROVAnumber"), "123");
    EXPECT_EQ(list->Panel3->text(), "not filtered -- Competitors: 2");

    // Under a filter the panel says so; a delete there, a sort and the return from a preview keep the
    // panel true to what is listed.
    list->WithBanquetTickets1Click();
    // Stops the test if the filter lists anything else, since the delete below would then take the
    // wrong row.
    ASSERT_EQ(listed(), QStringList({"12"}));
    list->RegQry->first();
    script.expectMessage(ui::mtConfirmation, "Really Delete the highlighted record?", ui::mrYes);
    script.expectMessage(ui::mtConfirmation, "Do you want to remove from the Shooter DB as well?", ui::mrNo);
    list->Delete1Click();
    script.verify();
    EXPECT_TRUE(listed().isEmpty());
    // The text depends on the filter, not on the number of rows: it stays even with an empty list.
    EXPECT_EQ(list->Panel3->text(), "FILTERS ON");
    list->ShowAll1Click();
    EXPECT_EQ(list->Panel3->text(), "not filtered -- Competitors: 1");
    // Added straight to the table, behind the list's back. The sort must read the rows again to
    // count 2, and so must the return from the preview below to count 3.
    addRow(*module().Registered, {{"TROVAnumber", "77"}, {"LastName", "Moss"}, {"FirstName", "Cy"}});
    list->LastName1Click();
    EXPECT_EQ(list->Panel3->text(), "not filtered -- Competitors: 2");
    addRow(*module().Registered, {{"TROVAnumber", "78"}, {"LastName", "Moss"}, {"FirstName", "Di"}});
    report::PreviewRecorder previews;
    list->RegistrationSummary1Click();
    EXPECT_EQ(list->Panel3->text(), "not filtered -- Competitors: 3");
}

// The fill of the rectangle drawn under a text, if any.
QColor backgroundOf(const report::Page& page, const QString& text)
{
    for (const report::TextItem* item : page.textItems()) {
        if (item->text != text)
            continue;
        // A rectangle counts only if it has a visible fill, meets the text's box and is narrower
        // than 200, which leaves out wide ones that reach across more than a cell. The first match
        // in page order wins.
        for (const report::Item& any : page.items)
            if (const auto* rect = std::get_if<report::RectItem>(&any))
                if (rect->fill.alpha() > 0 && rect->rect.intersects(item->rect) && rect->rect.width() < 200)
                    return rect->fill;
    }
    // An invalid colour means that nothing was found, which callers test with isValid().
    return {};
}

TEST_F(RegisteredList, TheSummaryTotalsTicketsAndMoney)
{
    report::PreviewRecorder previews;
    list->RegistrationSummary1Click();
    ASSERT_EQ(previews.previews.size(), 1u);
    const report::PageModel& pages = previews.previews[0].pages;
    const QStringList texts = pages.pageTexts(0);
    EXPECT_EQ(texts.value(0), "Registration Summary");
    // The column header, every title whole: "Tkts, Adult" takes two lines, "Adult" read after the first line.
    EXPECT_EQ(texts.mid(1, 10), QStringList({"TROVA #", "Name, Last", "First", "Tkts,", "Junior", "Raffle", "Amt", "Check #",
                                             "Date", "Adult"}));
    // "$35.50" is the sum of the amounts, "Credit" stands for the card payment of 12, and the date
    // of 123 appears in the US form.
    for (const char* expected : {"4 (People)", "$35.50", "Credit", "$0.00", "$10.00", "$25.50", "101", "5/1/2004"})
        EXPECT_TRUE(texts.contains(expected)) << expected;
    const int totals = int(texts.indexOf("TOTALS"));
    // indexOf gives -1 when the title is missing, and the next check needs a real position.
    ASSERT_GE(totals, 0);
    // Reading to the end of the page also shows that nothing follows the totals: people, adult,
    // junior and raffle tickets, then money.
    EXPECT_EQ(texts.mid(totals), QStringList({"TOTALS", "4 (People)", "2", "1", "3", "$35.50"}));
    // An amount of zero has a tinted cell; a paid one has none.
    EXPECT_EQ(backgroundOf(pages.page(0), "$0.00"), QColor(0xF0, 0xFB, 0xFF));
    EXPECT_FALSE(backgroundOf(pages.page(0), "$10.00").isValid());
}

TEST_F(RegisteredList, TicketSummariesLeaveOutTheOtherColumnsAndTheTotals)
{
    report::PreviewRecorder previews;
    list->WithRaffleTickets1Click();
    list->RegistrationSummary1Click();
    // Clears the raffle filter, so that the second summary rests on the banquet filter alone.
    list->ShowAll1Click();
    list->WithBanquetTickets1Click();
    list->RegistrationSummary1Click();
    ASSERT_EQ(previews.previews.size(), 2u);
    const QStringList raffle = previews.previews[0].pages.pageTexts(0);
    EXPECT_EQ(raffle.value(0), "Reg Summary, Filtered for: Raffle Tickets");
    EXPECT_FALSE(raffle.contains("TOTALS"));
    // Taken from the number to the end of the page, so an amount, check number or date after the
    // ticket count would fail the test.
    EXPECT_EQ(raffle.mid(raffle.indexOf("312")), QStringList({"312", "Baker", "Bo", "3"}));
    const QStringList banquet = previews.previews[1].pages.pageTexts(0);
    EXPECT_EQ(banquet.value(0), "Reg Summary, Filtered for: Banquet Tickets");
    EXPECT_FALSE(banquet.contains("TOTALS"));
    // Each row shows just the kind of ticket it has: 1 junior for 12, 2 adult for 123.
    EXPECT_EQ(banquet.mid(banquet.indexOf("12")), QStringList({"12", "Cole", "Cy", "1", "123", "Adams", "Al", "2"}));
}

// The list and the summary from the main window's Registration menu.
class ListCommands : public RegistrationCommand {
protected:
    void SetUp() override
    {
        // The base creates the match and its module first; the rows are then added to that match's
        // tables.
        RegistrationCommand::SetUp();
        addRegistrations(*module);
    }
};

TEST_F(ListCommands, TheMainMenuSummaryListsAllAfterTheListClosedFiltered)
{
    report::PreviewRecorder previews;
    // Runs while the list is open from the menu command below. It sets the raffle filter, which
    // leaves one row, and closes the list with the filter still on.
    script.expectModal("Registrations", [this](QDialog& shown) {
        auto& l = static_cast<TRegistrations&>(shown);
        EXPECT_EQ(l.windowTitle(), "Registered Competitors");
        EXPECT_EQ(l.Panel3->text(), "not filtered -- Competitors: 4");
        l.WithRaffleTickets1Click();
        EXPECT_EQ(l.RegQry->recordCount(), 1);
        l.BitBtn1->click();
        return l.result();
    });
    // Returns only after the scripted dialog has closed, so the checks that follow see the state
    // the list left behind.
    form->PrintConfirmationLetters1Click();
    script.verify();
    EXPECT_FALSE(module->Relays->active());
    form->PrintRegistrationSummary1Click();
    ASSERT_EQ(previews.previews.size(), 1u);
    // Four people, not one, shows that the closed list's raffle filter does not carry over into
    // the summary.
    EXPECT_TRUE(previews.previews[0].pages.pageTexts(0).contains("4 (People)"));
    EXPECT_FALSE(module->RegQry->active());
}

} // namespace
