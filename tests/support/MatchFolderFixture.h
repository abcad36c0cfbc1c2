#pragma once
// A match folder made from the program's Template, and the data module connected to it.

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

// Opens the match of matchFolder in the module as File > Open does (openMatchFiles), its registry in
// registryFolder (the match folder when empty), its tables then closed; a registry folder without
// "Shooters.db" is taken as it is (MatchOpeningSteps::withoutRegistry).
void connectDataModule(TDataModule1& module, const QString& matchFolder, const QString& registryFolder = {});

// A data module connected to a fresh template match folder; the module is DataModule1 while it lives.
struct ConnectedModule {
    ConnectedModule();
    ~ConnectedModule();
    TemplateMatchFolder folder;
    std::unique_ptr<TDataModule1> module;
};

} // namespace testsupport
