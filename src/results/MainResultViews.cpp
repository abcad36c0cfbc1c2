// The frame every result view runs in: the match reopened without its standings, the view's windows,
// its menus.
#include "app/Main.h"
#include "platform/ui/BusyCursor.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

void TMainForm::SetResultViewMenuState(QAction* viewItem)
{
    for (QMenu* menu : {Show1, Print1, QuickPrint1, MatchReports1})
        menu->setEnabled(true);
    for (QMenu* menu : {Score1, Find1})
        menu->setEnabled(false);
    ToolButton6->setEnabled(true);
    MatchRecap1->setEnabled(true);
    for (QAction* item : {FileOpen1, FileNew1, emailReport1, TROVANews1})
        item->setEnabled(false);
    for (QAction* item : {Standings1, Leaders1, Aggregate1, ShootOffs5, ClassChanges1, CastBullets1})
        item->setChecked(item == viewItem);
}

void TMainForm::RunResultView(QObject* Sender, QAction* viewItem, const std::function<void()>& mark,
                              const std::function<bool()>& work, ResultViewSteps steps)
{
    ui::BusyCursor busy;
    mark();
    FileCloseItemClick(Sender);
    try {
        if (!OpenMatchDatabase(MatchFolder)) {
            SetNoMatchMenuState();
            return;
        }
    } catch (...) {
        SetNoMatchMenuState();
        throw;
    }
    ShowMatchStatus();
    if (steps.menusBeforeWork)
        SetResultViewMenuState(viewItem);
    bool made = false;
    try {
        made = work();
    } catch (...) {
        if (!steps.menusBeforeWork)
            SetResultViewMenuState(viewItem);
        throw;
    }
    if (made || !steps.arrangeOnlyWhenMade)
        ArrangeMatchWindows();
    if (!steps.menusBeforeWork)
        SetResultViewMenuState(viewItem);
}
