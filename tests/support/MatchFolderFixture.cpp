/*
 * Builds a temporary match folder from the build's Template and opens it in a data module.
 * ConnectedModule ties the steps together: the folder is filled while its members are made,
 * setOpenMatch then runs before connectDataModule opens the files, and the destructor closes
 * everything again. A step of the copying that fails throws, so a test never starts on half a
 * folder.
 */
#include "support/MatchFolderFixture.h"

#include "app/work/MatchOpening.h"
#include "data/MatchData.h"
#include "platform/db/Session.h"
#include "support/ProgramFolderFixture.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

namespace testsupport {

QString buildFolder() { return QStringLiteral(VENDRO_BUILD_DIR); }

TemplateMatchFolder::TemplateMatchFolder()
{
    if (!dir_.isValid())
        throw std::runtime_error("cannot make a temporary folder");
    pointProgramFolderAt(buildFolder());
    const QDir templ(QDir(buildFolder()).filePath(QStringLiteral("Template")));
    const QStringList files = templ.entryList(QDir::Files);
    // Checked before the copying because MWriteup is made from the score card below.
    if (!files.contains(QStringLiteral("ScoreCard.db"), Qt::CaseInsensitive))
        throw std::runtime_error("the build folder has no Template: " + templ.path().toStdString());
    for (const QString& name : files) {
        if (name.startsWith(QLatin1Char('.')))
            continue;
        if (!QFile::copy(templ.filePath(name), filePath(name)))
            throw std::runtime_error("cannot copy " + name.toStdString());
    }
    // QFile::copy never overwrites, so a Template that already held MWriteup.db would end in the
    // throw here.
    for (const char* ext : {".db", ".val"}) {
        const QString from = templ.filePath(QStringLiteral("ScoreCard") + QLatin1String(ext));
        if (!QFile::copy(from, filePath(QStringLiteral("MWriteup") + QLatin1String(ext))))
            throw std::runtime_error("cannot make MWriteup");
    }
    // QFile::copy carries the permissions over: copies of a read-only Template would be read-only
    // too, and the tests could not write to their tables.
    for (const QString& name : QDir(path()).entryList(QDir::Files))
        QFile(filePath(name)).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

QString TemplateMatchFolder::filePath(const QString& fileName) const { return QDir(path()).filePath(fileName); }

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

OpenMatch fortyRoundMatch()
{
    OpenMatch match = OpenMatch::noMatch();
    match.Rounds = 40;
    return match;
}

ConnectedModule::ConnectedModule() : module(std::make_unique<TDataModule1>(nullptr))
{
    module->setOpenMatch(&openMatch);
    connectDataModule(*module, folder.path());
}

ConnectedModule::~ConnectedModule()
{
    // The tables are closed before the databases they belong to. The members then go in reverse
    // order, the module before the folder, so the files are let go before the temporary folder is
    // removed.
    module->closeDataSets();
    module->Database2->close();
    module->Database1->close();
}

} // namespace testsupport
