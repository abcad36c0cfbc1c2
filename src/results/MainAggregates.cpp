// Show > Aggregate, Class Changes and Cast Bullets, and the Iron Man rebuild of the main window.
#include "app/Main.h"
#include "data/MatchData.h"
#include "results/AggregateViews.h"

void TMainForm::BuildIronManAggregates(const QString& scope)
{
    aggregates::buildIronManAggregates(*DataModule1, aggregates::ironManScope(scope));
}
