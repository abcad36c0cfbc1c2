// The relay schedule set-up: the schedule it computes and the slots Commit writes, through the dialog.
#include "RegistrationFixture.h"

#include "app/Main.h"
#include "data/DateText.h"
#include "platform/db/Session.h"
#include "platform/db/TableFile.h"
#include "platform/ui/DateEdit.h"
#include "registration/PreRegSetupDlg.h"
#include "support/FileLockPeer.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <functional>

using namespace regtest;
using relays::BB;
using relays::SB;

namespace {

// The columns read back from the slot table, here and in the failed-commit test. The checks look
// values up by these names, so a column to be checked has to be listed here first.
const QStringList slotFields = {"Date", "Kind", "Relay", "Position", "Time", "TROVAnumber"};

// Goes through the spin boxes, so the dialog reacts as it does to typing. The time lands on the
// day shown at that moment, so select the day first.
void setStart(TPreRegSetup& d, int hours, int minutes)
{
    d.RxSpinEdit12->setValue(hours);
    d.RxSpinEdit13->setValue(minutes);
}

void setLast(TPreRegSetup& d, int hours, int minutes)
{
    d.RxSpinEdit14->setValue(hours);
    d.RxSpinEdit15->setValue(minutes);
}

// One schedule to try: what is entered, then either the refusal or the totals and rows expected.
// The cases fill it by position, so a new field belongs at the end with a default, or the existing
// cases shift.
struct ScheduleCase {
    const char* name;
    relays::MatchKinds kinds;
    // Runs after FormActivate has put the defaults in and after BB has been given 10 firing
    // points, so a case states only what differs from that.
    std::function<void(TPreRegSetup&)> arrange;
    const char* refusal; // nullptr: Calc accepts
    int slotTotal;       // written by Commit
    int totalRelays;
    QStringList dates;   // ISO, one per day, in the order written
    QStringList lastBBTimes; // the last BB relay's start, per day
    // The negative default means "same as slotTotal". Only MidnightStart sets it, because there
    // the count Calc shows and the rows Commit writes differ: 470 against 0.
    int written = -1;        // slots Commit writes, when not slotTotal
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ScheduleCase. Without it a failure would print the struct as raw bytes.
void PrintTo(const ScheduleCase& c, std::ostream* os) { *os << c.name; }

class Schedule : public RegistrationTest, public ::testing::WithParamInterface<ScheduleCase> {};

// Runs Calc, then Commit, for one case. A refused schedule must leave Commit disabled and the
// table untouched; an accepted one must replace the table with rows whose dates, times and number
// match the case.
TEST_P(Schedule, CalcAndCommitWriteTheSlotsOfEveryRelay)
{
    const ScheduleCase& c = GetParam();
    // An old slot on a date that no case uses. After a refusal it must still be there, and after a
    // Commit it must be gone, or the row count would be one too high. It has no TROVAnumber, so it
    // is not a booking and no question is scripted for it.
    addRow(*module().Relays, {{"Date", "2000-01-01"}, {"Kind", "BB"}, {"Relay", "1"}, {"Position", "1"}});
    TPreRegSetup dialog;
    dialog.FormActivate(c.kinds);
    // FormActivate sets today's date, so a fixed one is put in afterwards to make the expected
    // dates constant. The last day of January makes each longer schedule cross a month end.
    dialog.DateEdit1->setDate(QDate(2005, 1, 31));
    dialog.FiringPointEdits[BB]->setValue(10);
    c.arrange(dialog);
    if (c.refusal)
        script.expectMessage(ui::mtWarning, c.refusal);
    dialog.BitBtn2Click();
    script.verify();

    EXPECT_EQ(dialog.BitBtn3->isEnabled(), c.refusal == nullptr);
    // Calc goes back to day 1. The case DayThreeEndsAtNoon checks this, as it leaves day 3 on show
    // before Calc runs.
    EXPECT_EQ(dialog.CurrentDay(), 1);
    EXPECT_TRUE(dialog.DayButtons[0]->isChecked());
    // Called directly, so it also runs in the refused cases, where the button is disabled and the
    // handler itself has to write nothing.
    dialog.BitBtn3Click();
    const QList<Row> written = rows(*module().Relays, slotFields);
    if (c.refusal) {
        ASSERT_EQ(written.size(), 1); // the table as it was
        EXPECT_EQ(written[0].at("Date"), "2000-01-01");
        return;
    }
    EXPECT_EQ(dialog.TotalRelays->text().toInt(), c.totalRelays);
    EXPECT_EQ(dialog.MaxEntries->text().toInt(), c.slotTotal);
    ASSERT_EQ(written.size(), c.written < 0 ? c.slotTotal : c.written);
    QStringList dates;
    QStringList lastTimes;
    for (const Row& row : written) {
        EXPECT_FALSE(row.at("Time").isEmpty());
        EXPECT_EQ(row.at("TROVAnumber"), "");
        // Collects each date once, in the order of the rows, so the comparison below checks the
        // order of the days as well as the dates. The time check that follows relies on it:
        // lastTimes is shorter than dates only until the first BB row of a new date has been
        // taken.
        if (!dates.contains(row.at("Date")))
            dates << row.at("Date");
        // Relays count down, so a day's first BB row is its last relay.
        if (row.at("Kind") == "BB" && lastTimes.size() < dates.size())
            lastTimes << row.at("Time");
        EXPECT_TRUE(row.at("Kind") == "BB" || c.kinds.HasSB) << row.at("Kind").toStdString();
    }
    EXPECT_EQ(dates, c.dates);
    EXPECT_EQ(lastTimes, c.lastBBTimes);
}

// The flags are positional. The two constants differ only in the second, which adds small bore to
// the match.
const relays::MatchKinds bbOnly{true, false, false, false};
const relays::MatchKinds bbAndSb{true, true, false, false};

// A day has (last - first) / minutes + 1 relays, rounded down before the 1 is added, and each
// relay has one slot per firing point. By default 8:30 to 15:30 is 420 minutes, so 420 / 20 + 1 =
// 22 relays and, with 10 points, 220 slots. MidnightStart counts 930 / 20 = 46.5, so 46 + 1 = 47
// relays and 470 slots.
INSTANTIATE_TEST_SUITE_P(
    Cases, Schedule,
    ::testing::Values(
        ScheduleCase{"Defaults", bbOnly, [](TPreRegSetup&) {}, nullptr, 220, 22, {"2005-01-31"}, {"15:30"}},
        ScheduleCase{"EqualStarts", bbOnly, [](TPreRegSetup& d) { setStart(d, 10, 0); setLast(d, 10, 0); },
                     nullptr, 10, 1, {"2005-01-31"}, {"10:00"}},
        // Small bore is not shot at this match: its firing points give no slot.
        ScheduleCase{"KindNotInMatch", bbOnly, [](TPreRegSetup& d) { d.FiringPointEdits[SB]->setValue(8); },
                     nullptr, 220, 22, {"2005-01-31"}, {"15:30"}},
        ScheduleCase{"ThreeDaysOverTheEndOfJanuary", bbOnly, [](TPreRegSetup& d) { d.RxSpinEdit1->setValue(3); },
                     nullptr, 660, 66, {"2005-01-31", "2005-02-01", "2005-02-02"}, {"15:30", "15:30", "15:30"}},
        ScheduleCase{"ThreeDaysOverTheLeapDay", bbOnly,
                     [](TPreRegSetup& d) {
                         // 2004 is a leap year, so the second of the three days has to be 29
                         // February and the third 1 March.
                         d.DateEdit1->setDate(QDate(2004, 2, 28));
                         d.RxSpinEdit1->setValue(3);
                     },
                     nullptr, 660, 66, {"2004-02-28", "2004-02-29", "2004-03-01"}, {"15:30", "15:30", "15:30"}},
        ScheduleCase{"DayThreeEndsAtNoon", bbOnly,
                     [](TPreRegSetup& d) {
                         // The number of days comes first, because changing it shows day 1 again
                         // and day 3 has no visible button until then. The new last start also
                         // holds for days 4 and 5. From 8:30 to 12:00 is 210 minutes, so 11 relays
                         // fit and the last starts at 11:50, not at noon.
                         d.RxSpinEdit1->setValue(5);
                         d.DayButtons[2]->click();
                         setLast(d, 12, 0);
                     },
                     nullptr, 220 * 2 + 110 * 3, 22 * 2 + 11 * 3,
                     {"2005-01-31", "2005-02-01", "2005-02-02", "2005-02-03", "2005-02-04"},
                     {"15:30", "15:30", "11:50", "11:50", "11:50"}},
        // A first start of 00:00 ends the schedule before its first day: Commit empties the table and
        // writes nothing, whatever Calc counted.
        ScheduleCase{"MidnightStart", bbOnly, [](TPreRegSetup& d) { setStart(d, 0, 0); }, nullptr, 470, 47, {}, {}, 0},

        ScheduleCase{"EveryTenMinutesAllDay", bbAndSb,
                     [](TPreRegSetup& d) {
                         // Five past midnight, because a first start of 00:00 would make Commit
                         // write nothing.
                         setStart(d, 0, 5);
                         setLast(d, 23, 55);
                         d.MinutesEdits[BB]->setValue(10);
                         // The minutes of HS do not affect SB, which keeps its default of 20. SB
                         // therefore gets 1430 / 20 = 71.5, so 71 + 1 = 72 relays of 2 points,
                         // while BB gets 1430 / 10 + 1 = 144 relays of 1 point. The relay total
                         // expected is 144, the larger count and not the sum of both.
                         d.MinutesEdits[relays::HS]->setValue(10);
                         d.FiringPointEdits[BB]->setValue(1);
                         d.FiringPointEdits[SB]->setValue(2);
                     },
                     nullptr, 144 + 2 * 72, 144, {"2005-01-31"}, {"23:55"}},
        ScheduleCase{"LastStartBeforeTheFirst", bbOnly, [](TPreRegSetup& d) { setLast(d, 7, 0); },
                     "Day 1: the last relay start is before the first.", 0, 0, {}, {}},
        ScheduleCase{"NoFiringPoints", bbOnly, [](TPreRegSetup& d) { d.FiringPointEdits[BB]->setValue(0); },
                     "This schedule has no slots.", 0, 0, {}, {}}),
    [](const ::testing::TestParamInfo<ScheduleCase>& info) { return std::string(info.param.name); });

// Tests of the dialog's own behaviour: its defaults, when Commit is enabled, how days share
// values, and what Commit does to existing slots.
class SetupDialog : public RegistrationTest {
protected:
    // The defaults of a BB match with 10 firing points, calculated.
    void calculate(TPreRegSetup& dialog)
    {
        dialog.FormActivate(bbOnly);
        dialog.FiringPointEdits[BB]->setValue(10);
        dialog.BitBtn2Click();
        // A failed ASSERT returns from this helper only; the test that called it runs on.
        ASSERT_TRUE(dialog.BitBtn3->isEnabled());
    }
};

TEST_F(SetupDialog, DefaultsOfTheFirstDayAndTheDaysAfterIt)
{
    TPreRegSetup dialog;
    dialog.FormActivate(bbAndSb);
    EXPECT_EQ(dialog.windowTitle(), "Pre-Registration Setup");
    EXPECT_EQ(dialog.DateEdit1->date(), QDate::currentDate());
    EXPECT_EQ(dialog.RxSpinEdit1->value(), 1);
    // Times are compared in minutes after midnight: 510 is 8:30 and 930 is 15:30.
    EXPECT_EQ(dialog.RxSpinEdit12->value() * 60 + dialog.RxSpinEdit13->value(), 510);
    EXPECT_EQ(dialog.RxSpinEdit14->value() * 60 + dialog.RxSpinEdit15->value(), 930);
    for (int k = 0; k < relays::KindCount; ++k)
        EXPECT_EQ(dialog.MinutesEdits[k]->value(), 20);
    EXPECT_FALSE(dialog.BitBtn3->isEnabled());
    EXPECT_FALSE(dialog.FiringPointEdits[BB]->isHidden());
    EXPECT_FALSE(dialog.FiringPointEdits[relays::FS]->isHidden());
    EXPECT_TRUE(dialog.FiringPointEdits[relays::FP]->isHidden());
    EXPECT_TRUE(dialog.FiringPointEdits[relays::AP]->isHidden());
    EXPECT_FALSE(dialog.DayButtons[0]->isHidden());
    EXPECT_TRUE(dialog.DayButtons[1]->isHidden());
    EXPECT_EQ(dialog.DayButtons[9]->objectName(), "ToolButton19");
    // DayButtons counts from 0 but day() from 1, so this is the second day. With a one-day
    // schedule it has not been given the default start of 8:30.
    EXPECT_EQ(dialog.SetupDays().day(2).FirstStart, 0);
}

TEST_F(SetupDialog, AChangeTypedAfterCalcDisablesCommitAndShowingADayDoesNot)
{
    TPreRegSetup dialog;
    calculate(dialog);
    // A second day is needed to have another button to click. The change itself disables Commit,
    // hence the second Calc.
    dialog.RxSpinEdit1->setValue(2);
    dialog.BitBtn2Click();
    ASSERT_TRUE(dialog.BitBtn3->isEnabled());
    dialog.DayButtons[1]->click();
    EXPECT_EQ(dialog.CurrentDay(), 2);
    EXPECT_TRUE(dialog.BitBtn3->isEnabled());
    dialog.DayButtons[0]->click();
    EXPECT_TRUE(dialog.BitBtn3->isEnabled());

    // Each change is tried on a freshly calculated schedule, so each must disable Commit by
    // itself. The changes pile up, and each value has to differ from the one already in its box,
    // since Qt signals a change only when the value really changes; the days, for instance, go
    // from 2 to 3.
    for (const std::function<void()>& change : std::initializer_list<std::function<void()>>{
             [&] { dialog.FiringPointEdits[BB]->setValue(9); }, [&] { dialog.MinutesEdits[BB]->setValue(25); },
             [&] { dialog.RxSpinEdit13->setValue(35); }, [&] { dialog.RxSpinEdit15->setValue(0); },
             [&] { dialog.RxSpinEdit1->setValue(3); }, [&] { dialog.DateEdit1->setDate(QDate(2006, 5, 5)); }}) {
        dialog.BitBtn2Click();
        ASSERT_TRUE(dialog.BitBtn3->isEnabled());
        change();
        EXPECT_FALSE(dialog.BitBtn3->isEnabled());
    }
    // A disabled Commit writes nothing, even when called.
    dialog.BitBtn3Click();
    EXPECT_EQ(rowCount(*module().Relays), 0);
}

TEST_F(SetupDialog, ChangingTheNumberOfDaysShowsDayOneAndSpreadsItsFiringPoints)
{
    TPreRegSetup dialog;
    dialog.FormActivate(bbOnly);
    dialog.FiringPointEdits[BB]->setValue(6);
    dialog.RxSpinEdit1->setValue(3);
    EXPECT_EQ(dialog.CurrentDay(), 1);
    EXPECT_TRUE(dialog.DayButtons[0]->isChecked());
    EXPECT_FALSE(dialog.DayButtons[2]->isHidden());
    EXPECT_TRUE(dialog.DayButtons[3]->isHidden());
    // Day 3 took its 6 points from day 1 when the number of days was raised.
    EXPECT_EQ(dialog.SetupDays().day(3).FiringPoints[BB], 6);
    // A change now goes to day 1, the day shown.
    dialog.FiringPointEdits[BB]->setValue(4);
    EXPECT_EQ(dialog.SetupDays().day(1).FiringPoints[BB], 4);
    EXPECT_EQ(dialog.SetupDays().day(3).FiringPoints[BB], 6);
}

TEST_F(SetupDialog, CommitOverBookingsAsksFirstAndLeavesRegistrationsAlone)
{
    // Both slots carry a TROVAnumber but only A1 has a registration. The question still says 2, so
    // bookings are counted from the slots and not from the registrations.
    addRow(*module().Relays, {{"Date", "2005-01-31"}, {"Kind", "BB"}, {"Relay", "1"}, {"Position", "1"},
                              {"TROVAnumber", "A1"}});
    addRow(*module().Relays, {{"Date", "2005-01-31"}, {"Kind", "BB"}, {"Relay", "1"}, {"Position", "2"},
                              {"TROVAnumber", "A2"}});
    addRow(*module().Registered, {{"TROVAnumber", "A1"}, {"LastName", "Smith"}});
    TPreRegSetup dialog;
    calculate(dialog);

    // Answering No must leave both slots in place and Commit enabled, since the second click below
    // follows without another Calc.
    script.expectMessage(ui::mtWarning, "2 slots are booked. Commit removes every booking. Continue?", ui::mrNo);
    dialog.BitBtn3Click();
    script.verify();
    EXPECT_EQ(rowCount(*module().Relays), 2);

    script.expectMessage(ui::mtWarning, "2 slots are booked. Commit removes every booking. Continue?", ui::mrYes);
    dialog.BitBtn3Click();
    script.verify();
    // Exactly the new schedule, 22 relays of 10 points: the two booked slots are replaced, not
    // added to.
    EXPECT_EQ(rowCount(*module().Relays), 220);
    EXPECT_FALSE(module().Relays->active());
    const QList<Row> registrations = rows(*module().Registered, {"TROVAnumber", "LastName"});
    ASSERT_EQ(registrations.size(), 1);
    EXPECT_EQ(registrations[0].at("LastName"), "Smith");
}

TEST_F(SetupDialog, ACommitThatFailsLeavesTheOldTableWhole)
{
    // An SB slot, which the BB schedule calculated below could not have written, so finding it
    // afterwards proves that the old row survived.
    addRow(*module().Relays, {{"Date", "2005-01-31"}, {"Kind", "SB"}, {"Relay", "3"}, {"Position", "4"},
                              {"TROVAnumber", "A1"}});
    TPreRegSetup dialog;
    calculate(dialog);
    const int timeout = db::busyTimeout();
    // Shortens the wait for the locked file so that the test does not stall. The setting is not
    // tied to this test's objects, so the old value is kept and put back below.
    db::setBusyTimeout(100);
    {
        // Holds the lock on the table's file while Commit runs. The block ends the peer before the
        // rows are read back.
        testsupport::FileLockPeer peer(module().Database2->resolve("Relays.db"));
        ASSERT_TRUE(peer.holding());
        script.expectMessage(ui::mtWarning, "1 slots are booked. Commit removes every booking. Continue?", ui::mrYes);
        // Matches only part of the message, so the rest of the error text may change.
        script.expectMessage(ui::mtError, "locked", ui::mrOk, testsupport::TextMatch::Contains);
        dialog.BitBtn3Click();
        script.verify();
    }
    db::setBusyTimeout(timeout);
    const QList<Row> left = rows(*module().Relays, slotFields);
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].at("TROVAnumber"), "A1");
    EXPECT_EQ(left[0].at("Kind"), "SB");
    EXPECT_FALSE(module().Relays->active());
}

// Registration > "Setup" from the main window, on a match of big bore and air pistol.
class SetupCommand : public RegistrationCommand {
protected:
    // The constructor runs before SetUp, so the choice of kinds is already in place when the
    // fixture is set up.
    SetupCommand() { choice.kinds = {"BBMatch", "APMatch"}; }
};

TEST_F(SetupCommand, ShowsTheDialogForTheKindsOfTheMatchOrSaysThereIsNoSlotTable)
{
    ASSERT_TRUE(form->HasBB && form->HasAP && !form->HasSB);
    // The callback runs while the dialog is up, and its return value becomes the modal result. The
    // cast holds only because the form expected here is the set-up dialog.
    script.expectModal("PreRegSetup", [](QDialog& shown) {
        auto& dialog = static_cast<TPreRegSetup&>(shown);
        EXPECT_FALSE(dialog.FiringPointEdits[relays::AP]->isHidden());
        EXPECT_TRUE(dialog.FiringPointEdits[SB]->isHidden());
        EXPECT_FALSE(DataModule1->Relays->active());
        return int(ui::mrOk);
    });
    form->Setup1Click();
    script.verify();
    EXPECT_EQ(script.forms(), (QStringList{"MatFormat", "PreRegSetup"})); // File > New's, then the set-up

    // Works on every platform only if the command has left the table closed, as Windows refuses to
    // delete a file that is open in the usual way.
    ASSERT_TRUE(QFile::remove(matchFile("Relays.db")));
    script.expectMessage(ui::mtInformation, "There is no pre-registration database to set up for this match.");
    form->Setup1Click();
}

} // namespace
