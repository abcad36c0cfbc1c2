// The slot book's Filter menu and the filter-value dialogs, answered through the modal seam.
#include "RegistrationFixture.h"

#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "registration/PreRegFilt1Form.h"
#include "registration/PreRegFilt2Form.h"
#include "registration/PreRegFiltForm.h"
#include "registration/PreRegistrationForm.h"
#include "support/QStringPrint.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

using namespace regtest;

namespace {

// Gives each test a slot book open on six slots with no filter set. The tests drive it in one
// pattern: script the dialog's answer, call the menu command, then read back the rows, the status
// panel or the SQL.
class BookFilters : public RegistrationTest {
protected:
    void SetUp() override
    {
        RegistrationTest::SetUp();
        // The gaps in the rows matter as much as the values. Two slots hold no competitor, A1
        // holds two slots of different Kinds, and Spare4, the registration date, differs from the
        // slot's own Date, so a filter on the wrong field gives a different list.
        const Row rowsToAdd[] = {
            {{"Date", "2004-06-01"}, {"Kind", "BB"}, {"TROVAnumber", "A1"}, {"LastName", "O'Brien"}, {"Spare4", "2004-05-01"}},
            {{"Date", "2004-06-01"}, {"Kind", "SB"}, {"TROVAnumber", "A2"}, {"LastName", "SMITH"}, {"FirstName", "JOHN"},
             {"Spare4", "2004-05-15"}},
            {{"Date", "2004-06-12"}, {"Kind", "BB"}},
            {{"Date", "2004-06-12"}, {"Kind", "HS"}, {"TROVAnumber", "A1"}, {"LastName", "O'Brien"}, {"Spare4", "2004-05-01"}},
            {{"Date", "2004-11-20"}, {"Kind", "BB"}},
            {{"Date", "2005-01-02"}, {"Kind", "SB"}, {"TROVAnumber", "B7"}, {"LastName", "Lee"}, {"Spare4", "2004-12-24"}},
        };
        // Each row gets a relay of its own, 1 to 6 in the order above, so no two slots share date,
        // kind, relay and position.
        int relay = 0;
        for (Row row : rowsToAdd) {
            row["Relay"] = QString::number(++relay);
            row["Position"] = "1";
            row["Time"] = "08:30";
            addRow(*module().Relays, row);
        }
        // Both tables are opened before the form is built and activated, the same order as
        // SlotBookTest::openBook.
        module().Relays->open();
        module().Registered->open();
        book = std::make_unique<TPreRegForm>();
        book->FormActivate();
    }
    void TearDown() override
    {
        // The book was made last, on top of the base fixture's tables, so it goes first.
        book.reset();
        RegistrationTest::TearDown();
    }

public:
    // The next filter dialog, its boxes filled (nullptr leaves one as it is).
    void answer(const char* dialog, const char* first, const char* second = nullptr, const char* third = nullptr,
                int result = ui::mrOk)
    {
        // The lambda runs later, when the command opens the dialog, so it copies the pointers it
        // is given. The texts behind them must live until then, as string literals do.
        script.expectModal(dialog, [=](QDialog& shown) {
            const std::pair<const char*, const char*> boxes[] = {{"Edit1", first}, {"Edit2", second}, {"Edit3", third}};
            // An empty string is not the same as nullptr: it clears the box, which matters because
            // a dialog can keep its text from an earlier use.
            for (const auto& [name, text] : boxes)
                if (text != nullptr)
                    shown.findChild<QLineEdit*>(name)->setText(text);
            // The real button is clicked, so the dialog's own enabling rule counts: Qt ignores
            // click() on a disabled button, and the result is then not mrOk.
            shown.findChild<QPushButton*>(result == ui::mrOk ? "BitBtn1" : "BitBtn2")->click();
            return shown.result();
        });
    }

protected:
    // The slots shown, as "date kind number".
    QStringList shown()
    {
        QStringList out;
        // Walks the book's own query, so its cursor is left at the end. An empty slot has no
        // number and its text ends in a blank, as in "6/12/2004 BB ".
        for (book->RegQry->first(); !book->RegQry->eof(); book->RegQry->next())
            out << book->RegQry->fieldByName("ShownDate")->asString() + " " + book->RegQry->fieldByName("Kind")->asString()
                       + " " + book->RegQry->fieldByName("TROVAnumber")->asString();
        return out;
    }

    std::unique_ptr<TPreRegForm> book;
};

// A date pattern as typed into the filter dialog, with the slots it must leave in the book, in the
// book's order.
struct DateCase {
    const char* value;
    QStringList rows;
};

// GoogleTest finds this by its name and signature and prints the pattern for a parameter.
void PrintTo(const DateCase& c, std::ostream* os) { *os << c.value; }

class DateWildcard : public BookFilters, public ::testing::WithParamInterface<DateCase> {};

TEST_P(DateWildcard, ShowsTheSlotsWhoseShownDateMatches)
{
    // The kind box is emptied rather than left alone, so the date pattern is the only value given.
    answer("PreRegFilter", GetParam().value, "");
    book->Date1Click();
    EXPECT_EQ(shown(), GetParam().rows);
    EXPECT_TRUE(book->Panel4->text().contains("(FILTER ON)"));
    // Cyan marks a filtered book; the panel is yellow again once the filters are cleared.
    EXPECT_EQ(book->Panel4->palette().color(QPalette::Window), QColor(0, 255, 255));
}

// Patterns are matched against the date as text, not as a day. So "6/1*" takes in 6/12/2004, and
// "*1/2*" finds 6/1/2004, 11/20/2004 and 1/2/2005 but not 6/12/2004, where "2/2" stands around the
// slash.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateWildcard,
    ::testing::Values(DateCase{"6/1*", {"6/1/2004 BB A1", "6/1/2004 SB A2", "6/12/2004 BB ", "6/12/2004 HS A1"}},
                      DateCase{"*2004",
                               {"6/1/2004 BB A1", "6/1/2004 SB A2", "6/12/2004 BB ", "6/12/2004 HS A1", "11/20/2004 BB "}},
                      DateCase{"*1/2*", {"6/1/2004 BB A1", "6/1/2004 SB A2", "11/20/2004 BB ", "1/2/2005 SB B7"}},
                      DateCase{"6/12/2004", {"6/12/2004 BB ", "6/12/2004 HS A1"}}));

TEST_F(BookFilters, ChecksRefuseValuesThatWouldShowNothing)
{
    const int all = 6;
    // One command, the dialog answer that leads it to a refusal, and the warning expected. HS does
    // exist, on 6/12/2004, so its refusal for 1/2/2005 shows that the kind is looked up among that
    // date's slots. 2/30/2004 has the form of a date but is no calendar day.
    struct Refusal {
        // The answer is scripted through a BookFilters reference, which is why answer() is public:
        // C++ bars a derived test from protected members reached through a base reference.
        std::function<void(BookFilters&)> ask;
        void (TPreRegForm::*command)();
        const char* warning;
    } refusals[] = {
        {[](BookFilters& t) { t.answer("PreRegFilter", nullptr, "B"); }, &TPreRegForm::Kind1Click,
         "There is nothing in the database's kind field that matches."},
        {[](BookFilters& t) { t.answer("PreRegFilter2", ""); }, &TPreRegForm::TROVAnumber1Click,
         "That TROVA number is not in the database."},
        // The name filter compares exactly, so its check does too.
        // 1/2/2005 is a day of SB only.
        {[](BookFilters& t) { t.answer("PreRegFilter", "1/2/2005", "HS"); }, &TPreRegForm::DateKind1Click,
         "There is nothing in the database's kind field that matches."},
        {[](BookFilters& t) { t.answer("PreRegFilter", "7/4*", "BB"); }, &TPreRegForm::DateKind1Click,
         "There is nothing in the database's date field that matches."},
        {[](BookFilters& t) { t.answer("PreRegFilter2", nullptr, "smith", ""); }, &TPreRegForm::Name1Click,
         "That Name is not in the database."},
        {[](BookFilters& t) { t.answer("PreRegFilter", "x"); }, &TPreRegForm::AfterDate2Click, "That is not a date."},
        {[](BookFilters& t) { t.answer("PreRegFilter", "2/30/2004"); }, &TPreRegForm::BeforeDate2Click,
         "That is not a date."},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.warning);
        r.ask(*this);
        script.expectMessage(ui::mtWarning, r.warning);
        (book.get()->*r.command)();
        // Verified inside the loop, so a warning that never came is reported under its own trace.
        script.verify();
        EXPECT_EQ(shown().size(), all);
        // A refused value must leave no filter behind, not merely one that happens to match all
        // six slots.
        EXPECT_FALSE(book->RegQry->filtered());
    }
}

TEST_F(BookFilters, NamesAreQuotedAndMatchedExactly)
{
    // The apostrophe would end a quoted text early if it went into a filter expression as typed.
    answer("PreRegFilter2", nullptr, "O'Brien", "");
    book->Name1Click();
    EXPECT_EQ(shown(), QStringList({"6/1/2004 BB A1", "6/12/2004 HS A1"}));
    EXPECT_EQ(book->FilledCount, 2);
    book->Clear1Click();
    answer("PreRegFilter2", nullptr, "SMITH", "JOHN");
    book->Name1Click();
    EXPECT_EQ(shown(), QStringList({"6/1/2004 SB A2"}));
    // The status line counts the filtered rows: one slot shown, and that one filled.
    EXPECT_EQ(book->Panel4->text(), "Sorted by Date, Time, Kind, Position    Slots: 1   (FILTER ON)   Filled: 1");
}

TEST_F(BookFilters, FiltersCombineAndClearFiltersDropsThemAll)
{
    // Kind, then a date checked among that Kind's slots and shown for every Kind.
    answer("PreRegFilter", nullptr, "sb");
    book->Kind1Click();
    // The kind was typed as "sb" and still finds SB, unlike a name, whose case must match.
    EXPECT_EQ(shown(), QStringList({"6/1/2004 SB A2", "1/2/2005 SB B7"}));
    answer("PreRegFilter", "6/1/2004", nullptr);
    book->Date1Click();
    EXPECT_EQ(shown(), QStringList({"6/1/2004 BB A1", "6/1/2004 SB A2"}));
    // A name after a number: both must hold.
    answer("PreRegFilter2", "a1");
    book->TROVAnumber1Click();
    // The number took the place of the date filter: A1's slot of 6/12/2004 is back although the
    // date in force was 6/1/2004.
    EXPECT_EQ(shown(), QStringList({"6/1/2004 BB A1", "6/12/2004 HS A1"}));
    answer("PreRegFilter2", nullptr, "O'Brien", "");
    book->Name1Click();
    EXPECT_EQ(shown().size(), 2);
    book->Clear1Click();
    EXPECT_EQ(shown().size(), 6);
    EXPECT_FALSE(book->Panel4->text().contains("FILTER"));
    EXPECT_EQ(book->Panel4->palette().color(QPalette::Window), QColor(255, 255, 0));
    // Four of the six slots hold a number; the two without a competitor are not counted as filled.
    EXPECT_EQ(book->FilledCount, 4);
}

// "Kind" replaces the record filter in force: after a date or a number the book shows every slot of the Kind.
TEST_F(BookFilters, KindAfterADateOrANumberShowsEverySlotOfTheKind)
{
    // Each expected list holds a slot that the first filter had hidden. For example "6/1*" hides
    // 1/2/2005, yet "sb" after it must show that slot, so narrowing the earlier result would fail.
    const struct {
        const char* first;     // the filter before Kind
        void (TPreRegForm::*command)();
        const char* dialog;
        const char* box;
        const char* value;
        const char* kind;
        QStringList rows;
    } cases[] = {
        {"date", &TPreRegForm::Date1Click, "PreRegFilter", "Edit1", "6/1*", "sb", {"6/1/2004 SB A2", "1/2/2005 SB B7"}},
        {"number", &TPreRegForm::TROVAnumber1Click, "PreRegFilter2", "Edit1", "a1", "bb",
         {"6/1/2004 BB A1", "6/12/2004 BB ", "11/20/2004 BB "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        typeFilterValues(script, c.dialog, {{c.box, c.value}});
        (book.get()->*c.command)();
        typeFilterValues(script, "PreRegFilter", {{"Edit2", c.kind}});
        book->Kind1Click();
        script.verify();
        EXPECT_EQ(shown(), c.rows);
        EXPECT_TRUE(book->Panel4->text().contains("(FILTER ON)"));
        // Leaves the next case a book with every slot in it.
        book->Clear1Click();
    }
}

TEST_F(BookFilters, RegistrationDatesBeforeAndAfter)
{
    struct Case {
        void (TPreRegForm::*command)();
        const char* date;
        QStringList numbers;
    } cases[] = {{&TPreRegForm::AfterDate2Click, "5/1/2004", {"A2", "B7"}},
                 {&TPreRegForm::BeforeDate2Click, "5/15/2004", {"A1", "A1"}},
                 {&TPreRegForm::ONDate1Click, "5/1/*", {"A1", "A1"}},
                 {&TPreRegForm::ONDate1Click, "5/1*", {"A1", "A2", "A1"}},
                 {&TPreRegForm::AfterDate2Click, "2004-12-24", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        book->Clear1Click();
        answer("PreRegFilter", c.date);
        (book.get()->*c.command)();
        script.verify();
        QStringList numbers;
        // The number is the third part of the row text; the dates shown here hold no blanks. Slots
        // without a registration date must not appear, or they would add empty entries.
        for (const QString& row : shown())
            numbers << row.section(' ', 2);
        EXPECT_EQ(numbers, c.numbers);
    }
}

// "After Date" and "Before Date" replace the filter in force, whatever it was: the dates alone decide which
// slots are shown, and the status counts them.
TEST_F(BookFilters, AfterAndBeforeDateReplaceAnEarlierFilter)
{
    // The earlier filter is picked so that combining it with the dates would give another list. ON
    // 5/1/2004 and after 5/1/2004 together match nothing, and "*2005" alone leaves only B7, where
    // four slots are expected.
    struct Case {
        const char* what;
        const char* action; // the filter before
        const char* value;
        const char* dateAction;
        const char* date;
        QStringList numbers;
        const char* status;
    } cases[] = {
        {"ON Date, then After Date", "ONDate1", "5/1/2004", "AfterDate2", "5/1/2004", {"A2", "B7"}, "Slots: 2"},
        {"ON Date, then Before Date", "ONDate1", "5/15/2004", "BeforeDate2", "5/15/2004", {"A1", "A1"}, "Slots: 2"},
        {"a number, then After Date", "TROVAnumber1", "B7", "AfterDate2", "5/1/2004", {"A2", "B7"}, "Slots: 2"},
        {"Date, then Before Date", "Date1", "*2005", "BeforeDate2", "12/31/2004", {"A1", "A2", "A1", "B7"}, "Slots: 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        book->Clear1Click();
        // The number is asked for in another dialog than the dates, but both take it in Edit1.
        typeFilterValues(script, c.action == QLatin1String("TROVAnumber1") ? "PreRegFilter2" : "PreRegFilter",
                         {{"Edit1", c.value}});
        // The commands are triggered through the menu actions, found by object name, so the wiring
        // from action to handler is covered too.
        book->findChild<QAction*>(c.action)->trigger();
        typeFilterValues(script, "PreRegFilter", {{"Edit1", c.date}});
        book->findChild<QAction*>(c.dateAction)->trigger();
        script.verify();
        QStringList numbers;
        for (const QString& row : shown())
            numbers << row.section(' ', -1);
        EXPECT_EQ(numbers, c.numbers);
        EXPECT_TRUE(book->Panel4->text().contains(c.status)) << book->Panel4->text().toStdString();
        EXPECT_TRUE(book->Panel4->text().contains("(FILTER ON)"));
    }
}

// Whatever the locale, the Reg Date column shows the form that "ON Date (Reg)", "After Date" and "Before
// Date" read: the value typed as the column shows it finds its rows.
TEST_F(BookFilters, RegistrationDatesAreFilteredInTheFormTheBookShowsThem)
{
    const struct {
        QLocale locale;
        const char* shown;  // Reg Date of SMITH's slot (the second row), 15 May 2004
        const char* onDay;  // the first of May, typed as shown, with a star
    } cases[] = {
        {QLocale::c(), "15 May 2004", "1 May*"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "15/05/2004", "01/05*"},
        {QLocale(QLocale::German, QLocale::Germany), "15.05.2004", "01.05.*"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        QLocale::setDefault(c.locale);
        book->Clear1Click();
        const QAbstractItemModel* grid = book->ExDBGrid1->model();
        EXPECT_EQ(grid->data(grid->index(1, book->ExDBGrid1->columnOf("Spare4"))).toString(), c.shown);
        // The third row is an empty slot, and its missing registration date shows as an empty
        // text.
        EXPECT_EQ(grid->data(grid->index(2, book->ExDBGrid1->columnOf("Spare4"))).toString(), "");
        const std::pair<const char*, const char*> filters[] = {{"ONDate1", c.onDay}, {"AfterDate2", c.shown},
                                                               {"BeforeDate2", c.shown}};
        // Runs parallel to filters, entry by entry. The day shown is 15 May, so "After Date"
        // leaves B7 of 24 December and "Before Date" both slots of A1, with SMITH's own slot in
        // neither.
        const QStringList found[] = {{"A1", "A1"}, {"B7"}, {"A1", "A1"}};
        for (size_t i = 0; i < std::size(filters); ++i) {
            SCOPED_TRACE(filters[i].first);
            book->Clear1Click();
            typeFilterValues(script, "PreRegFilter", {{"Edit1", filters[i].second}});
            book->findChild<QAction*>(filters[i].first)->trigger();
            script.verify();
            QStringList numbers;
            for (const QString& row : shown())
                numbers << row.section(' ', -1); // the shown date may hold blanks
            EXPECT_EQ(numbers, found[i]);
        }
    }
}

TEST_F(BookFilters, TwoNumbersWarnForEachMissingOneAndLeaveTheMarkOnlyWhileFiltering)
{
    script.expectMessage(ui::mtWarning, "Could not locate TROVA NumberZZ1");
    answer("PreRegFilter1", "b7", "zz1");
    book->TROVAnumbers1Click();
    script.verify();
    EXPECT_EQ(shown(), QStringList({"1/2/2005 SB B7"}));
    // The missing number stays in the where part; it matches no row, so only B7's slot is shown.
    EXPECT_EQ(book->RegQry->sql(), "select * from relays where ((TROVANUMBER = 'B7') OR (TROVANUMBER = 'ZZ1')) order by 21 ASC, 20 ASC, 15 ASC, 19 ASC;");
    // Shown again (as after a preview): the where part goes, and with nothing else narrowing, the mark too.
    book->FormActivate();
    EXPECT_EQ(shown().size(), 6);
    EXPECT_FALSE(book->Panel4->text().contains("(FILTER ON)"));

    script.expectMessage(ui::mtWarning, "Could not locate TROVA NumberZZ1");
    script.expectMessage(ui::mtWarning, "Could not locate TROVA NumberZZ2");
    answer("PreRegFilter1", "zz1", "zz2");
    book->TROVAnumbers1Click();
    script.verify();
    // With neither number found the book keeps all its slots instead of going empty.
    EXPECT_EQ(shown().size(), 6);

    answer("PreRegFilter", nullptr, "BB");
    book->Kind1Click();
    book->FormActivate();
    // A Kind filter outlasts the activation that dropped the two-number where part, so its mark
    // stays with it.
    EXPECT_TRUE(book->Panel4->text().contains("(FILTER ON)"));
    EXPECT_EQ(shown().size(), 3);
}

// Uses the dialogs on their own, without the book or its tables, and so brings its own dialog
// script.
TEST(FilterDialogs, OkFocusUpperCaseAndTextsKeptBetweenUses)
{
    TPreRegFilter filter;
    EXPECT_EQ(filter.windowTitle(), "Filter Value");
    EXPECT_FALSE(filter.BitBtn1->isEnabled());
    filter.Edit2->setText("bb");
    EXPECT_TRUE(filter.BitBtn1->isEnabled());
    filter.Edit2->clear();
    EXPECT_FALSE(filter.BitBtn1->isEnabled());

    testsupport::DialogScript script;
    script.expectModal("PreRegFilter", [](QDialog& shown) {
        auto& d = static_cast<TPreRegFilter&>(shown);
        EXPECT_TRUE(d.Edit1->isHidden());
        EXPECT_EQ(d.focusWidget(), d.Edit2);
        d.Edit2->setText("bb");
        d.BitBtn1->click();
        return d.result();
    });
    // The two flags choose the rows shown: here the date box is hidden and the kind box takes the
    // focus. The text is in capitals once OK has closed the dialog.
    EXPECT_EQ(filter.Execute(false, true), ui::mrOk);
    EXPECT_EQ(filter.Edit2->text(), "BB");
    // The next caller shows only the date row: OK is on, from the text kept in the hidden box.
    script.expectModal("PreRegFilter", [](QDialog& shown) {
        auto& d = static_cast<TPreRegFilter&>(shown);
        EXPECT_TRUE(d.BitBtn1->isEnabled());
        EXPECT_EQ(d.focusWidget(), d.Edit1);
        EXPECT_EQ(d.Edit1->toolTip(), "You may not use wildcards in this box.");
        return int(ui::mrCancel);
    });
    filter.Execute(true, false, "You may not use wildcards in this box.");

    TPreRegFilter1 numbers;
    // The ampersand is Qt's mark for the shortcut letter and is taken out before comparing.
    EXPECT_EQ(numbers.Label2->text().remove('&'), "TROVA Number");
    numbers.Edit1->setText("ab12");
    numbers.Edit2->setText("cd3");
    // done() is called directly, which puts the texts in capitals without the dialog ever being
    // shown.
    numbers.done(ui::mrOk);
    EXPECT_EQ(numbers.Edit1->text(), "AB12");
    EXPECT_EQ(numbers.Edit2->text(), "CD3");

    TPreRegFilter2 names;
    // Unlike TPreRegFilter, this dialog has OK enabled before anything is typed.
    EXPECT_TRUE(names.BitBtn1->isEnabled());
    names.Edit1->setText("ab12");
    names.Edit2->setText("smith");
    names.done(ui::mrOk);
    EXPECT_EQ(names.Edit1->text(), "AB12");
    // Only the number is put in capitals. The name stays as typed, which fits a name filter that
    // compares exactly.
    EXPECT_EQ(names.Edit2->text(), "smith");
}

} // namespace
