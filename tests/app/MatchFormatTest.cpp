/*
 * Drives the match format dialog, the date form and the date text helpers directly, and compares
 * what they show or return with values written out here. The dialog tests give a fresh dialog four
 * names through FormActivate, then click its buttons or send it keys, and read the outcome from
 * the widgets themselves. The preset test runs once for each row of a table, so a new match type
 * is covered by adding a row. The dates are fixed ones chosen for their edge cases, except where
 * the dialog is expected to offer today.
 */
#include "app/MatchFormat.h"
#include "app/work/MatchFiles.h"
#include "platform/ui/BrDateForm.h"

#include "support/ui/DialogScript.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// One match type and what the dialog must show after its button is clicked. The place, event and
// awards flags tell whether a line is shown, and the strings are the exact texts of the edits.
struct PresetCase {
    int type;
    bool placeLines, eventNames, awardsLine;
    // An index into the choices for rounds, compared with roundsIndex(), not a number of rounds.
    int rounds;
    const char *awards, *second, *third;
    // Expected state of all four discipline boxes, and so of OK as well: with none checked OK must
    // be disabled.
    bool allKinds;
};

class MatchFormatPresets : public ::testing::TestWithParam<PresetCase> {};

TEST_P(MatchFormatPresets, ClickingAMatchTypeAppliesItsPresets)
{
    const PresetCase& c = GetParam();
    TMatFormat dialog;
    dialog.FormActivate({"Vintage Rifle", "Two", "", ""});
    // These two start opposite to what most rows expect, so a click that applied nothing would
    // fail: the Local, State and Regional presets must clear SBMatch, and every preset must check
    // AwardLSJ.
    dialog.SBMatch->setChecked(true);
    dialog.AwardLSJ->setChecked(false);

    // click() emits clicked as a user's press does; setChecked() would not, and a handler tied to
    // that signal would not run.
    dialog.MatchTypeButtons[c.type]->click();

    EXPECT_EQ(dialog.matchTypeIndex(), c.type);
    // The dialog is never shown here, so isVisible() would be false for every widget. isHidden()
    // tells only whether the line itself was hidden.
    EXPECT_EQ(!dialog.SecondLine->isHidden(), c.placeLines);
    EXPECT_EQ(!dialog.ThirdLine->isHidden(), c.placeLines);
    EXPECT_EQ(!dialog.EventNames->isHidden(), c.eventNames);
    EXPECT_EQ(!dialog.AwardsLine->isHidden(), c.awardsLine);
    EXPECT_FALSE(dialog.HomeState->isHidden());
    EXPECT_EQ(dialog.roundsIndex(), c.rounds);
    EXPECT_EQ(dialog.Awards->text(), c.awards);
    EXPECT_EQ(dialog.Second->text(), c.second);
    EXPECT_EQ(dialog.Third->text(), c.third);
    EXPECT_TRUE(dialog.AwardLSJ->isChecked());
    for (QCheckBox* box : {dialog.BBMatch, dialog.SBMatch, dialog.FPMatch, dialog.APMatch})
        EXPECT_EQ(box->isChecked(), c.allKinds) << box->objectName().toStdString();
    EXPECT_EQ(dialog.OKBtn->isEnabled(), c.allKinds);
}

INSTANTIATE_TEST_SUITE_P(Types, MatchFormatPresets,
                         ::testing::Values(PresetCase{TMatFormat::Local, true, true, false, 0, "1", "0", "0", false},
                                           PresetCase{TMatFormat::State, false, true, true, 1, "3", "2", "0", false},
                                           PresetCase{TMatFormat::Regional, false, true, true, 1, "3", "2", "0", false},
                                           PresetCase{TMatFormat::International, false, false, true, 2, "10", "2", "3", true}));

TEST(MatchFormat, StartsLocalWithNothingCheckedAndOkOnlyWhileADisciplineIs)
{
    TMatFormat dialog;
    EXPECT_EQ(dialog.windowTitle(), "Match Format");
    EXPECT_EQ(dialog.matchTypeIndex(), TMatFormat::Local);
    EXPECT_EQ(dialog.roundsIndex(), 0);
    EXPECT_TRUE(dialog.HomeState->text().isEmpty());
    EXPECT_FALSE(dialog.OKBtn->isEnabled());

    dialog.FormActivate({"Vintage Rifle", "B", "C", "D"});
    EXPECT_EQ(dialog.nsNames(), (QStringList{"Vintage Rifle", "B", "C", "D"}));
    // Read back through parseDateText, so the check does not depend on how the locale writes a
    // date.
    EXPECT_EQ(parseDateText(dialog.MatchDate->text()), QDate::currentDate());

    // OK follows the whole set of boxes, not the last click: with FP and AP both on, clearing FP
    // leaves OK enabled, and only clearing AP as well disables it.
    dialog.FPMatch->click();
    EXPECT_TRUE(dialog.OKBtn->isEnabled());
    dialog.APMatch->click();
    dialog.FPMatch->click();
    EXPECT_TRUE(dialog.OKBtn->isEnabled());
    dialog.APMatch->click();
    EXPECT_FALSE(dialog.OKBtn->isEnabled());
}

// Enter typed anywhere in the dialog presses OK while it is offered, and never opens the calendar.
TEST(MatchFormat, EnterPressesOkWhenOfferedAndNeverTheCalendar)
{
    testsupport::DialogScript script; // the calendar, were it opened, would be an unexpected form
    for (const bool offered : {true, false}) {
        for (const char* focus : {"MatchDate", "BrowseButton", "CancelBtn", "BBMatch", "HomeState"}) {
            SCOPED_TRACE(std::string(focus) + (offered ? ", OK offered" : ", OK not offered"));
            TMatFormat dialog;
            dialog.FormActivate({"", "", "", ""});
            if (offered)
                dialog.BBMatch->click();
            // The dialog must be visible before the keys are sent, since its being hidden
            // afterwards is the sign that it closed.
            dialog.show();
            ASSERT_EQ(dialog.OKBtn->isEnabled(), offered);
            QWidget* target = dialog.findChild<QWidget*>(focus);
            ASSERT_NE(target, nullptr);
            target->setFocus();
            // With OK offered the first key closes the dialog and the loop ends. With OK not
            // offered both keys reach the same open dialog, and neither may close it.
            for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
                QKeyEvent press(QEvent::KeyPress, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
                QApplication::sendEvent(target, &press);
                if (!dialog.isVisible())
                    break;
            }
            EXPECT_EQ(dialog.isVisible(), !offered);
            // 0 is also the value of QDialog::Rejected, so the visibility check above is what
            // tells a dialog still open from a cancelled one.
            EXPECT_EQ(dialog.result(), offered ? int(QDialog::Accepted) : 0);
        }
    }
    EXPECT_TRUE(script.forms().isEmpty());
}

// 2024 is a leap year, so 31 January steps to 29 February. The next step gives 29 March, not 31:
// the shortened day is kept and the first one is not remembered.
TEST(BrDateForm, MonthStepsKeepTheDayOrTakeTheMonthsLast)
{
    TBrDateForm form;
    EXPECT_EQ(form.windowTitle(), "Select a Date");
    form.SetDate(QDate(2024, 1, 31));
    form.NextMonthClick();
    EXPECT_EQ(form.GetDate(), QDate(2024, 2, 29));
    form.NextMonthClick();
    EXPECT_EQ(form.GetDate(), QDate(2024, 3, 29));
    form.SetDate(QDate(2024, 3, 31));
    form.PrevMonthClick();
    EXPECT_EQ(form.GetDate(), QDate(2024, 2, 29));
    EXPECT_EQ(form.Title->text(), QLocale().toString(QDate(2024, 2, 1), "MMMM, yyyy"));
}

TEST(DateText, IsoThenTheShortDateOfTheLocale)
{
    const QDate day(2004, 3, 5);
    // 5 March is a date whose day and month can be swapped without becoming invalid, so a parser
    // that mixed them up would return 3 May and fail.
    EXPECT_EQ(parseDateText("2004-03-05"), day);
    EXPECT_EQ(parseDateText(shortDateText(day)), day);
    EXPECT_EQ(parseDateText(QLocale().toString(day, QLocale::ShortFormat)), day);
    EXPECT_FALSE(parseDateText("not a date").isValid());
    EXPECT_FALSE(parseDateText("").isValid());
    // Well formed but not in the calendar: it must come back invalid, not rolled over to 1 March.
    EXPECT_FALSE(parseDateText("2004-02-30").isValid());
}

} // namespace
