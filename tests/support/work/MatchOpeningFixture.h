#pragma once
// A match opened in a data module as File > Open opens it (openMatchFiles), for the tests above the data
// module; a template match folder is support/data/MatchFolderFixture.h.

#include "support/data/MatchFolderFixture.h"

#include <QString>

class TDataModule1;

namespace testsupport {

// Opens the match of matchFolder in the module as File > Open does (openMatchFiles), its registry in
// registryFolder (the match folder when empty), its tables then closed; a registry folder without
// "Shooters.db" is taken as it is (MatchOpeningSteps::withoutRegistry).
void connectDataModule(TDataModule1& module, const QString& matchFolder, const QString& registryFolder = {});

} // namespace testsupport
