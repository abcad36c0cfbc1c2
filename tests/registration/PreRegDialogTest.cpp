// The slot entry dialog on a slot put into edit mode, as the slot book's Add calls it, answered through
// the modal seam.
#include "RegistrationFixture.h"

#include "data/DateText.h"
#include "platform/ui/DateEdit.h"
#include "registration/PreRegDlg.h"
#include "support/ui/GridTyping.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>
#include <functional>

using namespace regtest;

namespace {

// The competitor the registry knows. The text values of the yes/no fields return as check boxes:
// Junior and NRAmbr checked, TROVAmbr not.
const Row smith = {{"TROVAnumber", "AB12"}, {"LastName", "Smith"},   {"FirstName", "John"},
                   {"Address", "1 Main St"}, {"City", "Dayton"},     {"State", "OH"},
                   {"Zip", "45402"},         {"Telephone", "555-1234"}, {"Country", "USA"},
                   {"HomeState", "OH"},      {"Junior", "true"},     {"TROVAmbr", "false"},
                   {"NRAmbr", "true"}};

class SlotEntry : public RegistrationTest {
protected:
    // One known competitor and one free slot, and no registration yet. The competitor table is not
    // opened here; the dialog has to open it, which the last test checks.
    void SetUp() override
    {
        RegistrationTest::SetUp();
        addRow(*module().Shooters, smith);
        addRow(*module().Relays, {{"Date", "2004-05-09"}, {"Kind", "BB"}, {"Relay", "3"}, {"Position", "5"},
                                  {"Time", "09:10"}, {"Notes", "near the berm"}});
        module().Relays->open();
        module().Registered->open();
    }
    void TearDown() override
    {
        // The dialog leaves the slot in edit mode for its caller to post. These tests do not post,
        // so the edit is cancelled before the fixture is taken down.
        if (module().Relays->state() != db::DataSetState::Browse)
            module().Relays->cancel();
        RegistrationTest::TearDown();
    }

    // Shows the dialog on the slot in edit mode; fill answers it.
    int book(const std::function<void(TPreRegDialog&)>& fill)
    {
        // The dialog works on the current slot and needs it in edit mode, as it writes into the
        // fields without posting.
        module().Relays->first();
        module().Relays->edit();
        // Returns the result the dialog has reached, so fill must end with a button that closes
        // it; otherwise the result is still 0.
        script.expectModal("PreRegDialog", [fill](QDialog& shown) {
            fill(static_cast<TPreRegDialog&>(shown));
            return shown.result();
        });
        const int result = dialog.Execute();
        // Checked after each booking, so a message that was expected but not shown fails here.
        script.verify();
        return result;
    }

    // The number typed and its box left.
    static void typeNumber(TPreRegDialog& d, const QString& number) { testsupport::typeIntoBox(*d.DBEdit1, number); }

    // A new competitor's boxes, all required ones filled.
    static void fillNewCompetitor(TPreRegDialog& d)
    {
        d.DBEdit2->setText("Lee");
        d.DBEdit3->setText("Ann");
        d.DBEdit5->setText("2 Elm St");
        d.DBEdit6->setText("Akron");
        d.DBEdit7->setText("OH");
        d.DBEdit8->setText("44301");
    }

    // The stored registrations as text, cut to the columns the tests compare.
    QList<Row> registrations()
    {
        return rows(*module().Registered, {"TROVAnumber", "BQtickA", "BQtickJ", "Rtick", "Processed", "Amount", "Ccard"});
    }

    // Reads the slot the table stands on, including values not posted yet.
    QString slotValue(const char* field) { return module().Relays->fieldByName(field)->asString(); }

    // A member, not a local of book, so its flags can still be read after Execute has returned.
    TPreRegDialog dialog;
};

// Follows a booking from the typed number to the slot and the registration. The competitor exists
// but has no registration, so one is made with zero tickets and today's date.
TEST_F(SlotEntry, AKnownNumberInLowerCaseIsFoundAndCopiedInUpperCase)
{
    const int result = book([](TPreRegDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Pre Registraton Dialog");
        EXPECT_EQ(d.DBEdit16->text(), "BB");
        // Stored as 2004-05-09 and shown as month/day/year without leading zeros.
        EXPECT_EQ(d.DBEdit15->text(), "5/9/2004");
        EXPECT_EQ(d.DBEdit14->text(), "09:10");
        EXPECT_TRUE(d.DBEdit15->isReadOnly());
        EXPECT_EQ(d.DateEdit1->date(), QDate::currentDate());
        // Spaces around the number and its case do not matter: it is looked up and shown as AB12.
        typeNumber(d, " ab12 ");
        EXPECT_EQ(d.DBEdit1->text(), "AB12");
        EXPECT_EQ(d.DBEdit2->text(), "Smith");
        EXPECT_EQ(d.DBEdit6->text(), "Dayton");
        EXPECT_EQ(d.DBEdit24->text(), "OH");
        EXPECT_TRUE(d.CheckBox2->isChecked());
        EXPECT_FALSE(d.CheckBox1->isChecked());
        EXPECT_TRUE(d.CheckBox5->isChecked());
        EXPECT_FALSE(d.CheckBox4->isChecked());
        EXPECT_EQ(d.DBEdit17->text(), "0");
        // Typed in small letters; the slot receives both values in capitals, as checked below.
        d.DBComboBox1->setEditText("us");
        d.DBComboBox2->setEditText("aa");
        d.BitBtn1->click();
    });
    EXPECT_EQ(result, ui::mrOk);
    EXPECT_TRUE(dialog.EntryAccepted);
    EXPECT_FALSE(dialog.NewCompetitor);
    // Looking a competitor up fills the same boxes a user types in, but it must not count as a
    // change.
    EXPECT_FALSE(dialog.CompetitorChanged);
    // Set without any box being changed, because the registration is new.
    EXPECT_TRUE(dialog.RegistrationChanged);
    // The slot, still in edit mode for the caller to post.
    EXPECT_EQ(module().Relays->state(), db::DataSetState::Edit);
    EXPECT_EQ(slotValue("TROVAnumber"), "AB12");
    EXPECT_EQ(slotValue("FirstName"), "John");
    EXPECT_EQ(slotValue("Zip"), "45402");
    EXPECT_EQ(slotValue("Event"), "US");
    EXPECT_EQ(slotValue("Class"), "AA");
    // The slot's own note is no part of what is copied from the competitor, so it stays.
    EXPECT_EQ(slotValue("Notes"), "near the berm");
    EXPECT_TRUE(module().Relays->fieldByName("Junior")->asBoolean());
    const QList<Row> registered = registrations();
    ASSERT_EQ(registered.size(), 1);
    EXPECT_EQ(registered[0].at("TROVAnumber"), "AB12");
    EXPECT_EQ(registered[0].at("BQtickA"), "0");
    EXPECT_EQ(registered[0].at("Rtick"), "0");
    EXPECT_EQ(QDate::fromString(registered[0].at("Processed"), "M/d/yyyy"), QDate::currentDate());
}

// A known number comes first, so that there is something to empty: Smith's data must not stay
// under the number ZZ9.
TEST_F(SlotEntry, AnUnknownNumberEmptiesTheBoxesAndIsKeptInUpperCase)
{
    book([](TPreRegDialog& d) {
        typeNumber(d, "ab12");
        typeNumber(d, "zz9");
        EXPECT_EQ(d.DBEdit1->text(), "ZZ9");
        EXPECT_TRUE(d.NewCompetitor);
        for (QLineEdit* box : {d.DBEdit2, d.DBEdit3, d.DBEdit5, d.DBEdit6, d.DBEdit8, d.DBEdit24})
            EXPECT_EQ(box->text(), "") << box->objectName().toStdString();
        EXPECT_FALSE(d.CheckBox2->isChecked());
        // For a new competitor the entry goes on in the last name box.
        EXPECT_EQ(d.focusWidget(), d.DBEdit2);
        d.BitBtn2->click();
    });
    EXPECT_FALSE(dialog.EntryAccepted);
    EXPECT_TRUE(registrations().isEmpty());
}

// What becomes of the registration row a new number makes.
struct PendingCase {
    // The name is also used as the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    std::function<void(TPreRegDialog&)> after; // run once "zz9" was left and the boxes filled
    // What the dialog has to return, and below it whether ZZ9's registration is stored.
    int result;
    bool posted;
};

// Found by GoogleTest when it prints a parameter; without it a failure would show the struct's
// bytes.
void PrintTo(const PendingCase& c, std::ostream* os) { *os << c.name; }

class PendingRegistration : public SlotEntry, public ::testing::WithParamInterface<PendingCase> {};

// The row for the new number is prepared when the number box is left, and it must reach the table
// only with OK. AB12's row is there from the start and has to stay in each case.
TEST_P(PendingRegistration, IsPostedOnlyByACompleteOk)
{
    const PendingCase& c = GetParam();
    addRow(*module().Registered, {{"TROVAnumber", "AB12"}, {"BQtickA", "2"}});
    const int result = book([&c](TPreRegDialog& d) {
        typeNumber(d, "zz9");
        fillNewCompetitor(d);
        c.after(d);
    });
    EXPECT_EQ(result, c.result);
    QStringList numbers;
    for (const Row& row : registrations())
        numbers << row.at("TROVAnumber");
    // Compares the whole list, so a lost or doubled row fails as well as a missing one.
    EXPECT_EQ(numbers, c.posted ? QStringList({"AB12", "ZZ9"}) : QStringList({"AB12"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PendingRegistration,
    ::testing::Values(PendingCase{"CompleteOk", [](TPreRegDialog& d) { d.BitBtn1->click(); }, ui::mrOk, true},
                      PendingCase{"Cancel", [](TPreRegDialog& d) { d.BitBtn2->click(); }, ui::mrCancel, false},
                      PendingCase{"NumberBoxEnteredAgain",
                                  [](TPreRegDialog& d) {
                                      // Entering the number box again drops the row prepared for
                                      // ZZ9. AB12 then has a registration already, so OK succeeds
                                      // and adds nothing.
                                      d.DBEdit1Enter();
                                      EXPECT_FALSE(d.RegistrationChanged);
                                      d.DBEdit1->setText("AB12");
                                      d.DBEdit1Exit();
                                      d.BitBtn1->click();
                                  },
                                  ui::mrOk, false}),
    [](const ::testing::TestParamInfo<PendingCase>& info) { return std::string(info.param.name); });

// OK is tried four times: with two boxes empty, with an impossible date, with no date, and
// complete. The refused ones must keep both the dialog and the prepared registration.
TEST_F(SlotEntry, OkWithoutAPostalCodeWarnsAndKeepsTheDialogAndTheRegistration)
{
    book([this](TPreRegDialog& d) {
        typeNumber(d, "zz9");
        fillNewCompetitor(d);
        d.DBEdit8->clear();
        d.DBEdit3->clear();
        // One message names all missing boxes, in the order of the form and not in the order they
        // were cleared.
        script.expectMessage(ui::mtWarning, "Please fill in: First Name, Postal Code.");
        d.BitBtn1->click();
        EXPECT_FALSE(d.MayClose);
        // A result of 0 means that no button has ended the dialog yet.
        EXPECT_EQ(d.result(), 0);
        EXPECT_FALSE(d.EntryComplete());
        d.DBEdit3->setText("Ann");
        d.DBEdit8->setText("44301");
        // A date that is no day of the calendar is named as one; an empty box is still to fill in.
        for (const auto& [typed, message] : {std::pair{"2/31/2004", "Processed: 2/31/2004 is not a date."},
                                             std::pair{"", "Please fill in: Processed."}}) {
            // The date is typed with real clicks and keys, since setDate could not hold 2/31/2004.
            // The box is emptied first, so the second round leaves it blank.
            QTest::mouseClick(d.DateEdit1, Qt::LeftButton);
            testsupport::pressKey(d, Qt::Key_A, Qt::ControlModifier);
            testsupport::pressKey(d, Qt::Key_Delete);
            testsupport::typeKeys(d, typed);
            testsupport::pressKey(d, Qt::Key_Tab);
            script.expectMessage(ui::mtWarning, message);
            QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
            script.verify();
            EXPECT_FALSE(d.MayClose);
        }
        d.DateEdit1->setDate(QDate(2004, 5, 1));
        d.DBEdit17->setText("3");
        d.BitBtn1->click();
    });
    EXPECT_TRUE(dialog.EntryAccepted);
    EXPECT_TRUE(dialog.CompetitorChanged == false);
    const QList<Row> registered = registrations();
    // Only one row, although OK was refused three times before it went through.
    ASSERT_EQ(registered.size(), 1);
    EXPECT_EQ(registered[0].at("TROVAnumber"), "ZZ9");
    EXPECT_EQ(registered[0].at("BQtickA"), "3");
    EXPECT_EQ(registered[0].at("Processed"), "5/1/2004");
}

TEST_F(SlotEntry, ExactlyOneMembershipBoxIsChecked)
{
    // The box to click, as a pointer to the dialog's member because the dialog is shown only
    // later, and the state of both boxes expected afterwards.
    struct Click {
        QCheckBox* TPreRegDialog::*box;
        bool trova, nra;
    };
    // Each click from TROVA checked alone, in turn.
    const Click clicks[] = {{&TPreRegDialog::CheckBox4, true, false},
                            {&TPreRegDialog::CheckBox5, false, true},
                            {&TPreRegDialog::CheckBox5, true, false},
                            {&TPreRegDialog::CheckBox5, false, true},
                            {&TPreRegDialog::CheckBox4, true, false}};
    book([&clicks](TPreRegDialog& d) {
        // TROVA is checked from the start. Clicking the checked TROVA box leaves it checked, while
        // clicking the checked NRA box goes back to TROVA, so the pair is never empty or both.
        EXPECT_TRUE(d.CheckBox4->isChecked());
        EXPECT_FALSE(d.CheckBox5->isChecked());
        for (const Click& c : clicks) {
            (d.*c.box)->click();
            EXPECT_EQ(d.CheckBox4->isChecked(), c.trova);
            EXPECT_EQ(d.CheckBox5->isChecked(), c.nra);
        }
        // No number has been entered, and clicking the membership boxes alone does not mark the
        // competitor as changed.
        EXPECT_FALSE(d.CompetitorChanged);
        d.BitBtn2->click();
    });
}

// One change made in the dialog and the two flags it has to set.
struct ChangeCase {
    const char* name;
    std::function<void(TPreRegDialog&)> change;
    bool competitorChanged, registrationChanged;
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class ChangeFlags : public SlotEntry, public ::testing::WithParamInterface<ChangeCase> {};

// A known competitor with a registration: which boxes count as a change.
TEST_P(ChangeFlags, ComeFromTheTrackedBoxesOnly)
{
    const ChangeCase& c = GetParam();
    // With a registration already stored, the flag can come only from the change itself and not
    // from a new row.
    addRow(*module().Registered, {{"TROVAnumber", "AB12"}, {"BQtickA", "2"}, {"Processed", "2004-04-01"}});
    book([&c](TPreRegDialog& d) {
        typeNumber(d, "AB12");
        EXPECT_EQ(d.DBEdit17->text(), "2");
        c.change(d);
        d.BitBtn1->click();
    });
    EXPECT_TRUE(dialog.EntryAccepted);
    EXPECT_EQ(dialog.CompetitorChanged, c.competitorChanged);
    EXPECT_EQ(dialog.RegistrationChanged, c.registrationChanged);
    const QList<Row> registered = registrations();
    ASSERT_EQ(registered.size(), 1);
    // The April date stays exactly when the registration did not change. Any change to the
    // registration replaces it, even when the date box itself was not touched.
    EXPECT_EQ(registered[0].at("Processed") == "4/1/2004", !c.registrationChanged);
}

// A changed last name sets neither flag, while the date sets both. Tickets and credit belong to
// the registration, city and the lady box to the competitor.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeFlags,
    ::testing::Values(ChangeCase{"Nothing", [](TPreRegDialog&) {}, false, false},
                      ChangeCase{"City", [](TPreRegDialog& d) { d.DBEdit6->setText("Xenia"); }, true, false},
                      ChangeCase{"LastName", [](TPreRegDialog& d) { d.DBEdit2->setText("Smythe"); }, false, false},
                      ChangeCase{"Lady", [](TPreRegDialog& d) { d.CheckBox1->setChecked(true); }, true, false},
                      ChangeCase{"Tickets", [](TPreRegDialog& d) { d.DBEdit19->setText("4"); }, false, true},
                      ChangeCase{"Credit", [](TPreRegDialog& d) { d.DBCheckBox1->setChecked(true); }, false, true},
                      ChangeCase{"Processed",
                                 [](TPreRegDialog& d) { d.DateEdit1->setDate(QDate::currentDate().addDays(-3)); },
                                 true, true}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

// Checked twice: by the box's validator while typing, and again by OK, because setText puts text
// into a box without asking the validator.
TEST_F(SlotEntry, ATicketBoxTakesOnlyAWholeNumber)
{
    int position = 0;
    QString typed = "x";
    EXPECT_EQ(dialog.DBEdit17->validator()->validate(typed, position), QValidator::Invalid);
    typed = "40000";
    // Above the limit of 32767. It need only be not acceptable, as a validator may call a number
    // too large either invalid or unfinished.
    EXPECT_NE(dialog.DBEdit19->validator()->validate(typed, position), QValidator::Acceptable);
    book([this](TPreRegDialog& d) {
        typeNumber(d, "ab12");
        d.DBEdit18->setText("x");
        script.expectMessage(ui::mtWarning, "Banquet Tickets Junior must be a whole number from 0 to 32767.");
        d.BitBtn1->click();
        EXPECT_FALSE(d.MayClose);
        d.DBEdit18->setText("1");
        d.BitBtn1->click();
    });
    EXPECT_EQ(registrations().value(0).at("BQtickJ"), "1");
}

// Only the dialog's buttons may end it. close returns false because the dialog refuses the event,
// and reject, which Escape calls, changes neither the result nor MayClose.
TEST_F(SlotEntry, TheCloseBoxAndEscapeDoNothing)
{
    book([](TPreRegDialog& d) {
        EXPECT_FALSE(d.close());
        d.reject();
        EXPECT_EQ(d.result(), 0);
        EXPECT_FALSE(d.MayClose);
        d.BitBtn2->click();
        EXPECT_EQ(d.result(), int(ui::mrCancel));
    });
    // The registry was opened for the dialog, and is closed with it.
    EXPECT_TRUE(dialog.ShootersOpenedHere);
    EXPECT_FALSE(module().Shooters->active());
}

} // namespace
