// The frame every result view runs in: the match reopened without its standings, the view's windows,
// its menus; Show > Leaders, Show > Tied Scores and Find > SR, JR and Lady Competitors.
#include "app/Main.h"
#include "data/MatchData.h"
#include "platform/db/Paths.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Dialogs.h"
#include "results/ResultLists.h"
#include "results/UndecidedChampions.h"
#include "results/windows/HighScoreForm.h"
#include "results/windows/ResultWindows.h"
#include "results/work/Awards.h"
#include "results/work/HighScores.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QToolButton>

// Score and Find go off while a view is up, and nothing in this method turns them on again, so
// whatever leaves the view has to restore them.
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
    // At most one of the six ends checked. The Find commands pass null, which equals no item, so
    // all of them end unchecked.
    for (QAction* item : {Standings1, Leaders1, Aggregate1, ShootOffs5, ClassChanges1, CastBullets1})
        item->setChecked(item == viewItem);
}

// Runs a view in a fixed order: mark on the match still open, close, reopen from MatchFolder, then
// work on the reopened match. Marks therefore have to reach the match's files for work to see
// them, and the close has to leave MatchFolder set.
void TMainForm::RunResultView(QObject* Sender, QAction* viewItem, const std::function<void()>& mark,
                              const std::function<bool()>& work, ResultViewSteps steps)
{
    ui::BusyCursor busy;
    mark();
    FileCloseItemClick(Sender);
    // The old match is already closed here, so a refused open and a thrown one both end with the
    // menus of no match; only the thrown one goes on to the caller.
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
    // The view's menus are set once whichever order steps asks for: before work, after it, or in
    // the catch when work throws first. Without the catch, a failed view would leave the reopened
    // match without its view menus.
    try {
        made = work();
    } catch (...) {
        if (!steps.menusBeforeWork)
            SetResultViewMenuState(viewItem);
        throw;
    }
    // A false from work skips the arranging only when steps asks for that; otherwise the windows
    // are arranged whatever work made.
    if (made || !steps.arrangeOnlyWhenMade)
        ArrangeMatchWindows();
    if (!steps.menusBeforeWork)
        SetResultViewMenuState(viewItem);
}

// --- The result views ------------------------------------------------------------------------------------

namespace {

using awards::ResultView;

// The windows of a view's disciplines, in window order, each over its opened lists; false when none
// holds a row. The non-sanctioned window comes first.
bool showResultWindows(TMainForm& form, ResultView view, bool shootOffTable)
{
    const OpenMatch match = form.AwardSettings();
    bool made = false;
    if (awards::openNonSanctionedList(*DataModule1, match, view)) {
        // Only Leaders has a non-sanctioned window of its own; the tied scores and the Find views
        // share the other one.
        if (view == ResultView::Leaders)
            form.AddMdiChild(new TNSLeaders(form));
        else
            form.AddMdiChild(new TNSsoffs(form));
        made = true;
    }
    for (const awards::ResultLists& lists : awards::openResultLists(*DataModule1, match, view, shootOffTable)) {
        const awards::ResultDiscipline& d = *lists.discipline;
        // The Find views reuse the leaders windows, so their title is what tells them apart on
        // screen.
        TResultWindow* window = view == ResultView::TiedScores ? newShootoffsWindow(d.kind, form)
                                                               : newLeadersWindow(d.kind, form);
        if (view == ResultView::TiedScores) {
            window->setWindowTitle(d.tiesCaption);
            window->setTitle(d.tiesCaption);
        } else if (view != ResultView::Leaders) {
            // Leaders keeps the title its window was made with.
            window->setTitle(d.name + QStringLiteral(" - ") + awards::findTitle(view));
        }
        form.AddMdiChild(window);
        made = true;
    }
    return made;
}

// The award flags are cleared before the reopen, so a Find window does not show the marks of an
// earlier view. The null says that no Show item stands for a Find.
void findCompetitors(TMainForm& form, QObject* Sender, ResultView find)
{
    form.RunResultView(
        Sender, nullptr, [&form] { form.ClearAwardFlags(); },
        [&form, find] { return showResultWindows(form, find, false); });
}

} // namespace

void TMainForm::Leaders1Click(QObject* Sender)
{
    // The picking and the notice of undecided champions come while the old match is still open;
    // the windows are then built from the reopened cards.
    RunResultView(
        Sender, Leaders1,
        [this] { awards::showUndecidedChampions(awards::PickLeaders(*DataModule1, AwardSettings())); },
        [this] {
            TDataModule1* dm = DataModule1;
            const bool shootOffTable = dm->SOffTable->exists();
            if (HighScoreAwards) {
                // The lists read the high-score table, so they are closed before it is rebuilt and
                // the awards are picked from the new rows.
                for (db::Query* list : {dm->HiLady, dm->HiSenior, dm->HiJunior})
                    list->close();
                RebuildHighScoresTable();
                PickHighLadySeniorJunior();
                if (dm->HighScore->active() && dm->HighScore->recordCount() > 0) {
                    // Each award's winners by the award's own mark.
                    for (const highscores::AwardList& award : highscores::awardLists()) {
                        db::Query& list = *dm->query(QString::fromLatin1(award.query));
                        list.close();
                        // The picking leaves a list narrowed to the last event it looked at; left
                        // on, that filter would hide the winners of the other events.
                        list.setFilter(QString());
                        list.setFiltered(false);
                        list.setSql(highscores::winnersSql(award, QStringLiteral(" order by TOTAL DESC, Shootoff DESC, "
                                                                                 "RAM DESC, TURKEY DESC, PIG DESC, "
                                                                                 "CHICKEN DESC;")));
                        list.open();
                    }
                    AddMdiChild(new THighScores(*this));
                }
            }
            showResultWindows(*this, ResultView::Leaders, shootOffTable);
            // True whatever showResultWindows found, so a High Scores window standing alone is
            // arranged too.
            return true;
        });
}

void TMainForm::ShootOffs5Click(QObject* Sender)
{
    RunResultView(
        Sender, ShootOffs5, [this] { ClearAwardFlags(); },
        [this] {
            // Unlike the leaders, ties are marked after the reopen; the mark step before it only
            // clears the old flags.
            MarkTiedScores();
            if (showResultWindows(*this, ResultView::TiedScores, false))
                return true;
            // Both steps are on for this view, so its menus are already set when this box opens,
            // and the false below leaves the windows unarranged.
            ui::MessageDlg(QStringLiteral("There are no tied scores at present."), ui::mtInformation, ui::mbOK);
            return false;
        },
        {true, true});
}

void TMainForm::SRCompetitors1Click(QObject* Sender)
{
    findCompetitors(*this, Sender, ResultView::FindSenior);
}

void TMainForm::JRCompetitors1Click(QObject* Sender)
{
    findCompetitors(*this, Sender, ResultView::FindJunior);
}

void TMainForm::LadyCompetitors1Click(QObject* Sender)
{
    findCompetitors(*this, Sender, ResultView::FindLady);
}
