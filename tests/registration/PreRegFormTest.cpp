// The slot book through its handlers, the entry dialog and the other forms answered through the seams.
#include "RegistrationFixture.h"

#include "app/Main.h"
#include "data/DateText.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/TableFile.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/DateEdit.h"
#include "registration/NewRelay.h"
#include "registration/PreRegDlg.h"
#include "registration/PreRegistrationForm.h"
#include "registration/RNEditForm.h"
#include "support/FileLockPeer.h"
#include "support/QStringPrint.h"
#include "support/StoredRows.h"
#include "support/ui/GridTyping.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

using namespace regtest;

namespace {

// Every field a booking copies or checks is filled in here, so booking AB12 raises no prompt for
// missing details.
const Row smith = {{"TROVAnumber", "AB12"}, {"LastName", "Smith"},   {"FirstName", "John"},
                   {"Address", "1 Main St"}, {"City", "Dayton"},     {"State", "OH"},
                   {"Zip", "45402"},         {"Telephone", "555-1234"}, {"Country", "USA"},
                   {"HomeState", "OH"},      {"TROVAmbr", "true"}};
// Telephone, country and home state are left out, yet the tests book CD34 with no message scripted
// for them, so a booking must go through without those three.
const Row jones = {{"TROVAnumber", "CD34"}, {"LastName", "Jones"}, {"FirstName", "Mary"}, {"Address", "9 Oak"},
                   {"City", "Xenia"},      {"State", "OH"},       {"Zip", "45385"},      {"TROVAmbr", "true"}};

// Fixture for the tests on the book itself. Its rows are written before the form exists; a test
// then calls open(), moves with goTo() or add(), and reads the outcome back with slotAt(),
// registeredNumbers() and registration(). Before open() the book pointer is null, so goTo() and
// add() can't be used.
class Book : public RegistrationTest {
protected:
    void SetUp() override
    {
        RegistrationTest::SetUp();
        addRow(*module().Shooters, smith);
        addRow(*module().Shooters, jones);
        // Two days, BB and SB at relay 3 position 5 on the first.
        slot("2004-05-09", "BB", 3, 5, "09:10");
        // Differs from the slot above in Kind alone, so code that finds a slot by date, relay and
        // position but forgets the Kind would touch the wrong one.
        slot("2004-05-09", "SB", 3, 5, "09:10");
        slot("2004-05-09", "BB", 4, 1, "09:30");
        // The only slot on the second day. It comes last by date but third by Kind, ahead of the
        // SB slot, which lets the sort test tell the two orders apart.
        slot("2004-05-10", "BB", 1, 1, "08:30");
    }
    void TearDown() override
    {
        // The form goes first because it works on the module's tables. Left to the fixture's
        // destructor, it would outlive the base TearDown().
        book.reset();
        RegistrationTest::TearDown();
    }

    // Writes only the key and the time, so the slot starts out free, with no competitor, event or
    // notes.
    void slot(const char* date, const char* kind, int relay, int position, const char* time)
    {
        addRow(*module().Relays, {{"Date", date}, {"Kind", kind}, {"Relay", QString::number(relay)},
                                  {"Position", QString::number(position)}, {"Time", time}});
    }

    // The book as Pre-Register shows it.
    TPreRegForm& open()
    {
        // Both tables are opened here because the main window's command, which does it in the
        // program, is bypassed. FormActivate() is likewise called by hand, as the form isn't
        // shown.
        module().Relays->open();
        module().Registered->open();
        book = std::make_unique<TPreRegForm>();
        book->FormActivate();
        return *book;
    }

    // The book on the slot of this key.
    void goTo(const slotbook::SlotKey& key)
    {
        // Walks the rows of the book's own query and returns with its cursor on the match, which
        // is the row the form's buttons then act on.
        for (book->RegQry->first(); !book->RegQry->eof(); book->RegQry->next())
            if (slotbook::keyOf(*book->RegQry) == key)
                return;
        // Doesn't stop the test: the cursor is left past the last row and the caller carries on.
        ADD_FAILURE() << "no slot " << key.date.toStdString() << " " << key.kind.toStdString();
    }

    // Add on the slot, the dialog answered by fill.
    void add(const slotbook::SlotKey& key, const std::function<void(TPreRegDialog&)>& fill)
    {
        // The Add button works on the current row, so the cursor has to be placed before the
        // click.
        goTo(key);
        // Scripted ahead of the click, since the click doesn't return until the dialog is
        // answered. fill is captured by copy, and the cast inside rests on the dialog name given
        // here.
        script.expectModal("PreRegDialog", [fill](QDialog& shown) {
            fill(static_cast<TPreRegDialog&>(shown));
            // Hands back whatever result the buttons pressed in fill have set, so fill should end
            // with the OK or Cancel button.
            return shown.result();
        });
        book->BitBtn2->click();
        // Fails the test if the dialog never came up.
        script.verify();
    }

    // The number box does more than hold text: its entry is looked up in the registry and may
    // raise the question about replacing a competitor. That is why it gets a typing helper where
    // other boxes are simply set.
    static void typeNumber(TPreRegDialog& d, const QString& number) { testsupport::typeIntoBox(*d.DBEdit1, number); }
    // Enough only for a number the registry knows, because name and address are left to the
    // lookup. The number is captured by value, so the returned function stays valid after this
    // call.
    static std::function<void(TPreRegDialog&)> bookNumber(const QString& number)
    {
        return [number](TPreRegDialog& d) {
            typeNumber(d, number);
            d.BitBtn1->click();
        };
    }

    // Reads the slot table rather than the book's query, so a check sees what was stored and not
    // what the grid shows. With no such slot the Row comes back without entries, whereas a free
    // slot has a TROVAnumber entry with empty text.
    Row slotAt(const slotbook::SlotKey& key)
    {
        for (const Row& row : rows(*module().Relays, {"Date", "Kind", "Relay", "Position", "TROVAnumber", "LastName",
                                                     "Notes", "Spare4", "Event"}))
            if (row.at("Date") == key.date && row.at("Kind") == key.kind && row.at("Relay").toInt() == key.relay
                && row.at("Position").toInt() == key.position)
                return row;
        return {};
    }
    // Keeps duplicates: a competitor registered twice would be listed twice and fail the
    // comparison with a one-item list.
    QStringList registeredNumbers()
    {
        QStringList numbers;
        for (const Row& row : rows(*module().Registered, {"TROVAnumber"}))
            numbers << row.at("TROVAnumber");
        return numbers;
    }
    // Gives the first registration under this number, or a Row without entries if there is none.
    Row registration(const QString& number)
    {
        for (const Row& row : rows(*module().Registered, {"TROVAnumber", "LastName", "City", "BQtickA", "BQtickJ",
                                                         "Rtick", "Processed"}))
            if (row.at("TROVAnumber") == number)
                return row;
        return {};
    }

    const slotbook::SlotKey bb35{"2004-05-09", "BB", 3, 5};
    const slotbook::SlotKey sb35{"2004-05-09", "SB", 3, 5};
    const slotbook::SlotKey bb41{"2004-05-09", "BB", 4, 1};
    std::unique_ptr<TPreRegForm> book;
};

// ---- Opening ---------------------------------------------------------------------------------------

// Registration > Pre-Register from the main window.
using OpenBook = RegistrationCommand;

TEST_F(OpenBook, RefusesAMatchWithoutItsTablesOrWithOneSlot)
{
    struct Case {
        const char* removed;
        // Two slots where Registered.db is missing, so that the slot count can't be the cause of
        // the refusal. A single slot still counts as a table not set up.
        int slotCount;
        ui::MsgType type;
        const char* message;
    } cases[] = {
        {"Relays.db", 0, ui::mtInformation, "There is no pre-registration database to open for this match."},
        {"Registered.db", 2, ui::mtError, "Can't open the registered shooters database."},
        {nullptr, 1, ui::mtInformation, "You have not set up the pre-registration table yet."},
    };
    // Each case on a damaged match of its own, its module in the place of the window's.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        testsupport::ConnectedModule match;
        for (int i = 0; i < c.slotCount; ++i)
            addRow(*match.module->Relays, {{"Date", "2004-05-09"}, {"Kind", "BB"}, {"Relay", "1"},
                                           {"Position", QString::number(i + 1)}});
        if (c.removed) {
            // Comes before DataModule1 is redirected, so a failure that leaves the test here
            // doesn't leave the global pointing at a module about to be destroyed.
            ASSERT_TRUE(QFile::remove(match.folder.filePath(c.removed)));
        }
        // The command finds its tables through this global. It must be set back before the end of
        // the loop body, where match and its module are destroyed.
        DataModule1 = match.module.get();
        script.expectMessage(c.type, c.message);
        form->PreRegister1Click();
        script.verify();
        EXPECT_EQ(script.forms(), QStringList{"MatFormat"}) << "no form but File > New's";
        // A refusal must leave both tables closed, including one that could have been opened.
        EXPECT_FALSE(match.module->Relays->active());
        EXPECT_FALSE(match.module->Registered->active());
        DataModule1 = module.get();
        ui::setProgramFolder(program.programFolder()); // the template match pointed it at the build's
    }
}

TEST_F(OpenBook, ShowsTheBookInTheDateSortAndClosesBothTablesAfter)
{
    // The later date is added first, so insertion order would fail. Sorting by the displayed text
    // would fail too, because "10/1/2004" comes before "9/30/2004" as text, while the stored
    // "2004-09-30" comes before "2004-10-01".
    addRow(*module->Relays, {{"Date", "2004-10-01"}, {"Kind", "BB"}, {"Relay", "1"}, {"Position", "1"}});
    addRow(*module->Relays,
           {{"Date", "2004-09-30"}, {"Kind", "BB"}, {"Relay", "1"}, {"Position", "1"}, {"TROVAnumber", "A1"}});
    // The checks on the form run inside this callback, because PreRegister1Click() returns only
    // once the form has closed.
    script.expectModal("PreRegForm", [](QDialog& shown) {
        auto& b = static_cast<TPreRegForm&>(shown);
        EXPECT_EQ(b.windowTitle(), "Pre Registration Form");
        EXPECT_EQ(b.Panel4->text(), "Sorted by Date, Time, Kind, Position    Slots: 2   Filled: 1");
        EXPECT_EQ(b.Panel4->palette().color(QPalette::Window), QColor(255, 255, 0));
        EXPECT_EQ(b.ExDBGrid1->cellText(0, b.ExDBGrid1->columnOf("ShownDate")), "9/30/2004");
        EXPECT_EQ(b.ExDBGrid1->shownTitles(),
                  QStringList({"TROVA #", "Last Name", "First Name", "Suffix", "Date", "Relay", "Kind", "Position",
                               "Time", "Notes", "Reg Date"}));
        // isHidden() asks whether the button itself was hidden, so the answer doesn't depend on
        // the window being on the screen.
        EXPECT_FALSE(b.BitBtn2->isHidden());
        b.BitBtn1->click();
        return int(ui::mrOk);
    });
    form->PreRegister1Click();
    EXPECT_FALSE(module->Relays->active());
    EXPECT_FALSE(module->Registered->active());
}

// ---- Booking ---------------------------------------------------------------------------------------

TEST_F(Book, AKnownNumberInLowerCaseIsBookedWithTheRegistrysDetails)
{
    open();
    add(bb35, [](TPreRegDialog& d) {
        // Typed in lower case while the registry holds AB12; the lookup must still match, and slot
        // and registration must both get the upper-case form.
        typeNumber(d, "ab12");
        d.DBComboBox1->setEditText("us");
        // This box and the next get different numbers, so a mix-up between BQtickA and Rtick would
        // show.
        d.DBEdit17->setText("2");
        d.DBEdit19->setText("5");
        // The one date ends up in two places, Spare4 of the slot and Processed of the
        // registration, both as month/day/year text without leading zeros: 4/20/2004.
        d.DateEdit1->setDate(QDate(2004, 4, 20));
        d.BitBtn1->click();
    });
    const Row booked = slotAt(bb35);
    EXPECT_EQ(booked.at("TROVAnumber"), "AB12");
    EXPECT_EQ(booked.at("LastName"), "Smith");
    EXPECT_EQ(booked.at("Event"), "US");
    EXPECT_EQ(booked.at("Spare4"), "4/20/2004");
    // The SB slot at the same day, relay and position must stay free.
    EXPECT_EQ(slotAt(sb35).at("TROVAnumber"), "");
    const Row registered = registration("AB12");
    EXPECT_EQ(registered.at("LastName"), "Smith");
    EXPECT_EQ(registered.at("City"), "Dayton");
    EXPECT_EQ(registered.at("BQtickA"), "2");
    EXPECT_EQ(registered.at("Rtick"), "5");
    EXPECT_EQ(registered.at("Processed"), "4/20/2004");
    // A known number is not added to the registry a second time.
    EXPECT_EQ(rowCount(*module().Shooters), 2);
    EXPECT_EQ(book->FilledCount, 1);
    // Booking must leave the book on the slot just filled, not back on its first row.
    EXPECT_EQ(slotbook::keyOf(*book->RegQry), bb35);
    EXPECT_EQ(book->Panel4->text(), "Sorted by Date, Time, Kind, Position    Slots: 4   Filled: 1");
}

// The event and class boxes typed into with the keys: what is typed is stored, never the first list item
// that begins with it.
TEST_F(Book, TheEventAndClassAreStoredAsTyped)
{
    open();
    // "U" is also how "US" begins, and "A" how "AA" begins, so a box that completes entries from
    // its list would store the longer text.
    const struct {
        slotbook::SlotKey slot;
        const char* event;
        const char* cls;
    } cases[] = {{bb35, "U", "A"}, {sb35, "US", "AA"}, {bb41, "PAS", "AAA"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        add(c.slot, [&c](TPreRegDialog& d) {
            // Real clicks and keys depend on focus, so the dialog is brought up before any are
            // sent.
            testsupport::bringUp(d);
            QTest::mouseClick(d.DBEdit1, Qt::LeftButton);
            testsupport::typeKeys(d, "ab12");
            testsupport::pressKey(d, Qt::Key_Tab); // the number is looked up as the box is left
            EXPECT_EQ(d.DBEdit2->text(), "Smith");
            QTest::mouseClick(d.DBComboBox1->lineEdit(), Qt::LeftButton);
            testsupport::typeKeys(d, c.event);
            testsupport::pressKey(d, Qt::Key_Tab);
            // The class is typed without clicking its box first, so Tab has to lead there from the
            // event.
            EXPECT_EQ(QApplication::focusWidget(), d.DBComboBox2);
            testsupport::typeKeys(d, c.cls);
            testsupport::pressKey(d, Qt::Key_Tab);
            QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
        });
    }
    // Reads the table file with its own SQL instead of going through the form. Each line is Kind,
    // relay and position run together, then event and class: BB, 3, 5, U and A give "BB35|U|A".
    // Relay 4 sorts last.
    EXPECT_EQ(testsupport::storedRows(module().Database2->resolve("Relays.db"),
                                      "select Kind || Relay || Position || '|' || Event || '|' || Class from records "
                                      "where TROVAnumber = 'AB12' order by Relay, Kind"),
              (QStringList{"BB35|U|A", "SB35|US|AA", "BB41|PAS|AAA"}));
}

TEST_F(Book, AnUnknownNumberIsStoredInUpperCaseInSlotRegistryAndRegistration)
{
    open();
    // Scripted before add(), because the first OK click inside the dialog raises it. The telephone
    // is also left blank but isn't asked for.
    script.expectMessage(ui::mtWarning, "Please fill in: Postal Code.");
    add(bb35, [](TPreRegDialog& d) {
        typeNumber(d, "zz9");
        d.DBEdit2->setText("Lee");
        d.DBEdit3->setText("Ann");
        d.DBEdit5->setText("2 Elm");
        d.DBEdit6->setText("Akron");
        d.DBEdit7->setText("OH");
        // This box is what makes the new registry row read NRAmbr True and TROVAmbr False below.
        d.CheckBox5->click();
        d.BitBtn1->click();
        // A refused OK keeps the dialog open, which is what lets the same callback supply the
        // postal code and press OK again.
        EXPECT_FALSE(d.MayClose); // no postal code yet
        d.DBEdit8->setText("44301");
        d.BitBtn1->click();
    });
    EXPECT_EQ(slotAt(bb35).at("TROVAnumber"), "ZZ9");
    EXPECT_EQ(registration("ZZ9").at("LastName"), "Lee");
    // Needed because the checks in the loop would all be skipped, and the test would pass, if ZZ9
    // had not reached the registry.
    bool found = false;
    for (const Row& row : rows(*module().Shooters, {"TROVAnumber", "LastName", "TROVAmbr", "NRAmbr"}))
        if (row.at("TROVAnumber") == "ZZ9") {
            found = true;
            EXPECT_EQ(row.at("LastName"), "Lee");
            EXPECT_EQ(row.at("NRAmbr"), "True");
            EXPECT_EQ(row.at("TROVAmbr"), "False");
        }
    EXPECT_TRUE(found);
}

TEST_F(Book, CancelWritesNothing)
{
    open();
    add(bb35, [](TPreRegDialog& d) {
        typeNumber(d, "ab12");
        d.BitBtn2->click();
    });
    EXPECT_EQ(slotAt(bb35).at("TROVAnumber"), "");
    EXPECT_TRUE(registeredNumbers().isEmpty());
    // The slot table must not be left in an edit that a later action could post by accident.
    EXPECT_EQ(module().Relays->state(), db::DataSetState::Browse);
}

TEST_F(Book, ReplacingABookedCompetitorAsksFirst)
{
    open();
    add(bb35, bookNumber("AB12"));
    // No: the slot keeps its competitor.
    script.expectMessage(ui::mtWarning, "Replace John Smith (AB12) in this slot?", ui::mrNo);
    add(bb35, [](TPreRegDialog& d) {
        typeNumber(d, "CD34");
        // After No, the box shows the booked number again instead of the one just typed.
        EXPECT_EQ(d.DBEdit1->text(), "AB12");
        d.BitBtn2->click();
    });
    EXPECT_EQ(slotAt(bb35).at("TROVAnumber"), "AB12");
    // Yes: the new competitor, and the old one's registration gone with their only slot.
    script.expectMessage(ui::mtWarning, "Replace John Smith (AB12) in this slot?", ui::mrYes);
    add(bb35, bookNumber("CD34"));
    EXPECT_EQ(slotAt(bb35).at("TROVAnumber"), "CD34");
    EXPECT_EQ(slotAt(bb35).at("LastName"), "Jones");
    // AB12 held no other slot, so the replacement takes that registration away as well.
    EXPECT_EQ(registeredNumbers(), QStringList{"CD34"});
}

TEST_F(Book, ACompetitorInTwoSlotsKeepsTheRegistrationUntilTheLastIsCleared)
{
    open();
    add(bb35, bookNumber("AB12"));
    add(bb41, bookNumber("AB12"));
    EXPECT_EQ(book->FilledCount, 2);
    // Each pair is the slot to clear and the registrations left afterwards. Clearing bb35 leaves
    // AB12, who still holds bb41; clearing bb41 leaves nobody.
    for (const auto& [key, left] : {std::pair{bb35, QStringList{"AB12"}}, std::pair{bb41, QStringList{}}}) {
        goTo(key);
        script.expectMessage(ui::mtWarning, "Delete: Are you sure?", ui::mrYes);
        book->BitBtn3Click();
        script.verify();
        EXPECT_EQ(slotAt(key).at("TROVAnumber"), "");
        EXPECT_EQ(registeredNumbers(), left);
    }
    EXPECT_EQ(book->FilledCount, 0);
}

TEST_F(Book, DeleteClearsOnlyTheSlotOfItsOwnKind)
{
    open();
    add(bb35, bookNumber("AB12"));
    add(sb35, bookNumber("CD34"));
    goTo(sb35);
    script.expectMessage(ui::mtWarning, "Delete: Are you sure?", ui::mrNo);
    book->BitBtn3Click();
    script.verify();
    EXPECT_EQ(slotAt(sb35).at("TROVAnumber"), "CD34");
    // No second goTo(): after the No, the cursor is still on the SB slot.
    script.expectMessage(ui::mtWarning, "Delete: Are you sure?", ui::mrYes);
    book->BitBtn3Click();
    EXPECT_EQ(slotAt(sb35).at("TROVAnumber"), "");
    EXPECT_EQ(slotAt(bb35).at("TROVAnumber"), "AB12");
    EXPECT_EQ(registeredNumbers(), QStringList{"AB12"});
}

TEST_F(Book, AddOnASlotAnotherWorkstationDeletedChangesNothing)
{
    open();
    goTo(bb35);
    // Deletes the row behind the book's back, so its query still shows a slot that the table has
    // lost. Only bb35 is both BB and relay 3, so three of the four slots remain.
    ASSERT_TRUE(testsupport::FileLockPeer::execute(module().Database2->resolve("Relays.db"),
                                                   "DELETE FROM records WHERE Kind = 'BB' AND Relay = 3"));
    book->BitBtn2->click(); // no dialog: the script would fail on one
    EXPECT_EQ(rowCount(*module().Relays), 3);
    EXPECT_TRUE(registeredNumbers().isEmpty());
    EXPECT_EQ(module().Relays->state(), db::DataSetState::Browse);
}

TEST_F(Book, AFailedRegistrationWriteLeavesSlotAndRegistrationAsTheyWere)
{
    open();
    add(bb35, bookNumber("AB12"));
    const int timeout = db::busyTimeout();
    // Shortened so the write to the locked table gives up soon. The setting isn't tied to this
    // form, so the old value is kept and put back afterwards.
    db::setBusyTimeout(100);
    {
        // Only the registration table is locked; the slot table can still be written. The booking
        // must therefore leave no competitor in the slot when its other half fails.
        testsupport::FileLockPeer peer(module().Database2->resolve("Registered.db"));
        ASSERT_TRUE(peer.holding());
        // Matches on one word, as the rest of the error text isn't fixed here.
        script.expectMessage(ui::mtError, "locked", ui::mrOk, testsupport::TextMatch::Contains);
        add(bb41, [](TPreRegDialog& d) {
            typeNumber(d, "CD34");
            d.BitBtn1->click();
        });
    }
    db::setBusyTimeout(timeout);
    EXPECT_EQ(slotAt(bb41).at("TROVAnumber"), "");
    EXPECT_EQ(registeredNumbers(), QStringList{"AB12"});
}

TEST_F(Book, DeleteCurrentSlotAsksOnAFilledSlot)
{
    open();
    add(bb35, bookNumber("AB12"));
    goTo(bb35);
    script.expectMessage(ui::mtWarning, "Delete: Are you sure?", ui::mrNo);
    book->DeleteCurrentPosition1Click();
    script.verify();
    EXPECT_EQ(rowCount(*module().Relays), 4);
    goTo(bb35);
    script.expectMessage(ui::mtWarning, "Delete: Are you sure?", ui::mrYes);
    book->DeleteCurrentPosition1Click();
    script.verify();
    // Unlike the Delete button, which empties a slot and keeps its row, this command removes the
    // row, and the competitor's registration with it.
    EXPECT_EQ(rowCount(*module().Relays), 3);
    EXPECT_TRUE(registeredNumbers().isEmpty());
    // An empty slot goes without a question; the book stays on the same row number.
    goTo(sb35);
    // The SB slot is now the first of three. Once it is gone the relay 4 slot moves up into its
    // place, so the same row number means the next slot.
    const int at = book->RegQry->recNo();
    book->DeleteCurrentPosition1Click();
    EXPECT_EQ(rowCount(*module().Relays), 2);
    EXPECT_EQ(book->RegQry->recNo(), at);
}

TEST_F(Book, NotesAreClearedEditedAndKeptOnCancel)
{
    open();
    goTo(bb35);
    // The order matters: the first round stores the note, and the second types "changed" and
    // cancels, so the first note must survive.
    for (const auto& [answer, expected] : {std::pair{int(ui::mrOk), QString("by the berm")},
                                            std::pair{int(ui::mrCancel), QString("by the berm")}}) {
        script.expectModal("RNotesEdit", [answer](QDialog& shown) {
            auto& notes = static_cast<TRNotesEdit&>(shown);
            notes.DBEdit1->setText(answer == ui::mrOk ? "by the berm" : "changed");
            return answer;
        });
        book->BitBtn10Click();
        script.verify();
        EXPECT_EQ(slotAt(bb35).at("Notes"), expected);
        EXPECT_EQ(slotbook::keyOf(*book->RegQry), bb35);
    }
    // Acts on the current row, which the loop has just checked is still bb35.
    book->BitBtn9Click();
    EXPECT_EQ(slotAt(bb35).at("Notes"), "");
}

TEST_F(Book, TheSlotEditorRefusesBadSlotsAndAddsGoodOnes)
{
    open();
    struct Typed {
        const char *kind, *relay, *position, *date, *time;
        // Null marks an entry that must be accepted. Each refused row has one thing wrong with it;
        // the duplicate repeats the key of bb35.
        const char* refusal;
    } typed[] = {
        {"XX", "1", "1", "5/11/2004", "08:30", "Kind must be BB, HS, SB, FP, AP or FS."},
        {"BB", "0", "1", "5/11/2004", "08:30", "Relay and position start at 1."},
        {"BB", "1", "1", "5/33/2004", "08:30", "That is not a date."},
        {"BB", "1", "1", "5/11/2004", "8.30", "Time must be HH:MM."},
        {"BB", "3", "5", "5/9/2004", "08:30", "Another slot has this date, Kind, relay and position."},
        {"fp", "2", "3", "5/11/2004", "10:00", nullptr},
    };
    script.expectModal("NewRelayForm", [this, &typed](QDialog& shown) {
        auto& editor = static_cast<TNewRelayForm&>(shown);
        // The editor starts with the date of the first slot, in the displayed form.
        EXPECT_EQ(editor.DateEdit->text(), "5/9/2004");
        for (const Typed& t : typed) {
            editor.InsertClick();
            editor.KindEdit->setText(t.kind);
            editor.RelayEdit->setText(t.relay);
            editor.PositionEdit->setText(t.position);
            editor.DateEdit->setText(t.date);
            editor.TimeEdit->setText(t.time);
            if (t.refusal)
                script.expectMessage(ui::mtWarning, t.refusal);
            // PostClick() must return true exactly when no refusal is expected.
            EXPECT_EQ(editor.PostClick(), t.refusal == nullptr);
            // Drops the refused entry so the next insert starts afresh. After an accepted one it
            // must undo nothing, as the count of five below shows.
            editor.CancelClick();
        }
        editor.BitBtn1->click();
        return shown.result();
    });
    book->AddaSlot1Click();
    script.verify();
    EXPECT_EQ(rowCount(*module().Relays), 5);
    // The entry typed as "fp" and "5/11/2004" is found under FP and 2004-05-11, so both are
    // converted before they are stored.
    EXPECT_EQ(slotAt({"2004-05-11", "FP", 2, 3}).at("Date"), "2004-05-11");
    // The book's own query must have picked up the new slot too, not just the table.
    EXPECT_EQ(book->RegQry->recordCount(), 5);
}

TEST_F(Book, SortsAndCellColoursFollowTheRowsShown)
{
    open();
    struct Case {
        // Each case calls its sort handler through this member pointer. The date sort runs last
        // because the colour checks below count rows in that order: BB relay 3, SB relay 3, BB
        // relay 4, then the second day.
        void (TPreRegForm::*sort)();
        const char* caption;
        QStringList kinds;
    } cases[] = {{&TPreRegForm::BitBtn7Click, "Sorted by Kind, Date, Relay, Position", {"BB", "BB", "BB", "SB"}},
                 {&TPreRegForm::BitBtn4Click, "Sorted by Date, Time, Kind, Position", {"BB", "SB", "BB", "BB"}}};
    for (const Case& c : cases) {
        (book.get()->*c.sort)();
        QStringList kinds;
        for (book->RegQry->first(); !book->RegQry->eof(); book->RegQry->next())
            kinds << book->RegQry->fieldByName("Kind")->asString();
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_TRUE(book->Panel4->text().startsWith(c.caption));
    }
    const QColor firstDay(0xEF, 0xEF, 0xFF), secondDay(0xDF, 0xDF, 0xFF);
    EXPECT_EQ(book->cellColors(0, "ShownDate", false).background, firstDay);
    EXPECT_EQ(book->cellColors(3, "ShownDate", false).background, secondDay);
    EXPECT_EQ(book->cellColors(0, "Relay", false).background, QColor(0xB0, 0xF6, 0xB0));
    EXPECT_EQ(book->cellColors(2, "Time", false).background, QColor(Qt::white));
    // Row 1 is the SB slot; its Kind and Position cells are yellow.
    EXPECT_EQ(book->cellColors(1, "Kind", false).background, QColor(255, 255, 0));
    EXPECT_EQ(book->cellColors(1, "Position", false).background, QColor(255, 255, 0));
    // An invalid colour means the cell gets no background of its own. That holds for the same Kind
    // cell once the last argument is true, and for columns without a colour rule, such as
    // LastName.
    EXPECT_FALSE(book->cellColors(1, "Kind", true).background.isValid());
    EXPECT_FALSE(book->cellColors(1, "LastName", false).background.isValid());
}

} // namespace
