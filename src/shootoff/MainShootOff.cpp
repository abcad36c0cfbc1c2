// The shoot-off commands of the main window.
#include "app/Main.h"

#include "data/MatchData.h"
#include "platform/db/Table.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Dialogs.h"
#include "results/work/TieMarking.h"
#include "shootoff/SOffScores.h"
#include "shootoff/work/CategoryScores.h"
#include "shootoff/work/ShootOffBuild.h"
#include "shootoff/work/ShootOffWriteBack.h"

static_assert(KindSlotCount == shootoff::KindSlots && EventSlotCount == shootoff::EventSlots &&
              ClassSlotCount == shootoff::ClassSlots);

void TMainForm::CalcEventHighScores() { shootoff::CalcEventHighScores(*DataModule1, AwardSettings(), EventHighScores); }
void TMainForm::CalcClassTopScores() { shootoff::CalcClassTopScores(*DataModule1, AwardSettings(), ClassTopScores); }
void TMainForm::CalcAwardCutoffScores()
{
    shootoff::CalcAwardCutoffScores(*DataModule1, AwardSettings(), AwardCutoffScores);
}

// Score > "Build S Off Table".
void TMainForm::BuildSOffTableALL1Click(QObject* Sender)
{
    BuildSOffTableInClass1Click(Sender);
}

void TMainForm::BuildSOffTableInClass1Click(QObject*)
{
    if (!MatchIsOpen()) // the Score menu serves an open match only
        return;
    shootoff::BuildRequest request{AwardSettings(),
                                   {EventHighScores, ClassTopScores, AwardCutoffScores},
                                   ui::templateFolder(),
                                   [] {
                                       return ui::MessageDlg(QStringLiteral("You already have a table. Clear it?"),
                                                             ui::mtWarning, ui::mbNo | ui::mbOK) == ui::mrOk;
                                   },
                                   [this] { ApplyNSEventNames(); }};
    shootoff::BuildOutcome outcome;
    {
        ui::BusyCursor busy;
        outcome = shootoff::BuildShootOffTable(*DataModule1, request);
    }
    if (outcome == shootoff::BuildOutcome::InUse)
        ui::MessageDlg(QStringLiteral("The shoot-off table is in use on another workstation."), ui::mtError, ui::mbOK);
    if (outcome != shootoff::BuildOutcome::Built && outcome != shootoff::BuildOutcome::Refilled)
        return;
    // The standings now break ties by SORank, as the match opened anew would.
    RefreshStandingsWindows();
    if (outcome == shootoff::BuildOutcome::Built)
        ui::MessageDlg(QStringLiteral("Shoot off table has been built."), ui::mtInformation, ui::mbOK);
}

// Score > "Enter Shootoff Score": the shoot-off table in its form, on fresh category cells (the
// removal of ties and the analysis read them); after "Update" the results go to the score cards and
// every standings window is rebuilt.
void TMainForm::EnterShootoff1Click(QObject*)
{
    if (!MatchIsOpen()) // the Score menu serves an open match only
        return;
    if (!DataModule1->SOffTable->exists()) {
        ui::MessageDlg(QStringLiteral("You need to build the shoot off table first."), ui::mtWarning, ui::mbOK);
        return;
    }
    const shootoff::CategoryCells cells{EventHighScores, ClassTopScores, AwardCutoffScores};
    {
        ui::BusyCursor busy;
        shootoff::RefreshCategoryScores(*DataModule1, AwardSettings(), cells);
        // The cards as they stand now: one another workstation changes while the form is open is not
        // overwritten by the write-back.
        if (DataModule1->ScoreCards->active())
            DataModule1->ScoreCards->refresh();
    }
    QString failure;
    {
        // The form is made for this use and freed after it, whatever happens while it is shown.
        struct FormUse {
            ~FormUse()
            {
                DataModule1->SOffTable->close();
                delete SOffScoreForm;
                SOffScoreForm = nullptr;
            }
        } use;
        if (!SOffScoreForm)
            SOffScoreForm = new TSOffScoreForm(AwardSettings(), cells, this);
        DataModule1->SOffTable->open();
        if (SOffScoreForm->Execute() != ui::mrOk)
            return;
        ui::BusyCursor busy;
        try {
            shootoff::WriteShootOffResults(*DataModule1, AwardSettings());
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what()); // shown once the form is gone
        }
        if (failure.isEmpty()) {
            RefreshStandingsWindows(); // in the shoot-off's order: ties by SORank
            RefreshHighScoresWindow(true);
        }
    }
    if (!failure.isEmpty())
        ui::MessageDlg(failure, ui::mtError, ui::mbOK);
}
