#pragma once
// A match folder made from the program's Template, and the data module connected to it.

#include "data/MatchSettings.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

class TDataModule1;

namespace testsupport {

// The build folder: the program folder of the tests, holding the generated "Template".
QString buildFolder();

// A temporary folder holding a copy of every file of the Template, with "MWriteup.db" made from the
// score-card template as opening a match does. It serves as match folder and registry folder at once.
// Points the program folder at the build folder.
class TemplateMatchFolder {
public:
    TemplateMatchFolder();
    QString path() const { return dir_.path(); }
    QString filePath(const QString& fileName) const;

private:
    QTemporaryDir dir_;
};

// Points the module's session and both databases at the folder (the match and its registry at once) and
// opens the databases, as a match folder made from the Template needs nothing else; the tables are left
// closed for the test to open. Opening a match as File > Open does is connectDataModule
// (support/work/MatchOpeningFixture.h).
void connectTemplateTables(TDataModule1& module, const QString& folder);

// The open match of a module without a main window whose converted scores are the totals: the settings
// of no match but 40 rounds (no level, no award numbers).
OpenMatch fortyRoundMatch();

// A data module connected to a fresh template match folder (connectTemplateTables); the module is
// DataModule1 while it lives.
// Without a main window the module refers to openMatch, as no match is open until the test sets what
// it needs (Rounds for the converted scores, LocalMatch for the notes).
struct ConnectedModule {
    ConnectedModule();
    ~ConnectedModule();
    TemplateMatchFolder folder;
    OpenMatch openMatch = OpenMatch::noMatch();
    std::unique_ptr<TDataModule1> module;
};

} // namespace testsupport
