// Score > Reset Match Results: the cards reset, the shoot-off and high-score tables emptied, and the
// standings shown as the cards are now.
#include "app/Main.h"
#include "data/MatchData.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Dialogs.h"
#include "results/work/ResetResults.h"

#include <QAction>

void TMainForm::ResetMatchResults1Click(QObject*)
{
    if (ui::MessageDlg(QStringLiteral("All Shoot Off scores and other match ranking will be reset. Continue?"),
                       ui::mtWarning, ui::mbYesNo) != ui::mrYes)
        return;
    ui::BusyCursor busy;
    TDataModule1* dm = DataModule1;
    if (!Standings1->isChecked()) {
        // A result view shows lists of its own making: the match is opened again with its standings.
        const QString folder = MatchFolder;
        FileCloseItemClick(nullptr);
        try {
            dm->Database2->setParams({QStringLiteral("Path=") + folder});
            resetresults::ResetMatchResults(*dm, folder, StateMatch);
        } catch (const std::exception& error) {
            ui::ShowException(error);
        }
        dm->ScoreCards->close();
        dm->Database2->close();
        if (!OpenMatchDatabase(folder))
            return;
        ShowOpenedMatch();
        return;
    }

    // The award flags, every card and the result tables in one transaction; the shoot-off files only
    // once it is committed. The match stays open: a failure is shown and the cards are read again as the
    // file holds them.
    try {
        resetresults::ResetMatchResults(*dm, MatchFolder, StateMatch);
        dm->ScoreCards->first();
    } catch (const std::exception& error) {
        ui::ShowException(error);
        dm->ScoreCards->close();
        dm->ScoreCards->open();
    }
    // Without the shoot-off table the lists are ordered by ShootOff again; the high scores are made
    // from the cards as they are now.
    RefreshStandingsWindows();
    RefreshHighScoresWindow(true);
    ShowMatchStatus();
    // The menus and the refresh between workstations of a match opened with File > Open, as the reopen
    // that Reset made before left them (a match made with File > New runs without them until then).
    SetMatchOpenMenuState();
    StartLiveRefresh();
}
