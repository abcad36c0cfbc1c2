#include "support/work/MatchOpeningFixture.h"

#include "app/work/MatchOpening.h"
#include "data/MatchData.h"

namespace testsupport {

void connectDataModule(TDataModule1& module, const QString& matchFolder, const QString& registryFolder)
{
    // Opened as File > Open opens a match (its leftovers cleared, older tables upgraded), without a window
    // to ask where the registry is; the tables are then left closed for the test to open.
    QString registry = registryFolder.isEmpty() ? matchFolder : registryFolder;
    MatchOpeningSteps steps;
    steps.withoutRegistry = true;
    openMatchFiles(module, matchFolder, registry, steps);
    module.closeDataSets();
}

} // namespace testsupport
