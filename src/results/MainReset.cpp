// Score > Reset Match Results: the cards reset, the shoot-off and high-score tables emptied, and the
// match opened again as File > Open leaves it.
#include "app/Main.h"
#include "data/MatchData.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Dialogs.h"
#include "results/ResetResults.h"

void TMainForm::ResetMatchResults1Click(QObject*)
{
    if (ui::MessageDlg(QStringLiteral("All Shoot Off scores and other match ranking will be reset. Continue?"),
                       ui::mtWarning, ui::mbYesNo) != ui::mrYes)
        return;
    ui::BusyCursor busy;
    // The folder of the match as it was opened: the close below leaves nothing else to go by.
    const QString folder = MatchFolder;
    TDataModule1* dm = DataModule1;
    FileCloseItemClick(nullptr);

    // The award flags, every card and the result tables in one transaction; the shoot-off files only
    // once it is committed. A failure is shown and the match is opened again.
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
}
