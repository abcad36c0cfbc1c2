// Show > Aggregate, Class Changes and Cast Bullets, and the Iron Man rebuild of the main window.
#include "app/Main.h"
#include "data/MatchData.h"
#include "platform/ui/Dialogs.h"
#include "results/AggregateViews.h"
#include "results/windows/AggregateWindows.h"

#include <QAction>

// The text is turned into a scope before any table is touched, so an unknown scope raises its
// error with the old aggregates still in place.
void TMainForm::BuildIronManAggregates(const QString& scope)
{
    aggregates::buildIronManAggregates(*DataModule1, aggregates::ironManScope(scope));
}

void TMainForm::Aggregate1Click(QObject* Sender)
{
    RunResultView(
        Sender, Aggregate1, [this] { ClearAwardFlags(); },
        [this] {
            // Rebuilds the Iron Man table and opens the queries before any window is made; an
            // error here therefore leaves no aggregate window added.
            const QList<aggregates::AggregateLists> lists =
                aggregates::openAggregateLists(*DataModule1, AwardSettings());
            for (const aggregates::AggregateLists& l : lists)
                AddMdiChild(newAggregateWindow(*l.view, *this));
            if (lists.isEmpty())
                ui::MessageDlg(QStringLiteral("There are no Aggregate scores yet."), ui::mtInformation, ui::mbOK);
            // True only if at least one window was added; with no lists the message above has been
            // shown instead.
            return !lists.isEmpty();
        },
        {false, true});
}

// Both lists open their window even when empty, without a word.
void TMainForm::ClassChanges1Click(QObject* Sender)
{
    RunResultView(
        Sender, ClassChanges1, [this] { ClearAwardFlags(); },
        [this] {
            // The list is reopened first, so the window is constructed over a query that already
            // runs its own SQL.
            aggregates::openClassChanges(*DataModule1);
            AddMdiChild(new TClassChanges(*this));
            return true;
        });
}

void TMainForm::CastBullets1Click(QObject* Sender)
{
    RunResultView(
        Sender, CastBullets1, [this] { ClearAwardFlags(); },
        [this] {
            // Same order as for the class changes: query first, then its window.
            aggregates::openCastBullets(*DataModule1);
            AddMdiChild(new TCastB(*this));
            return true;
        });
}
