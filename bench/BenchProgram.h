#pragma once
// The program folder of a benchmark of the program's windows, made before anything is timed: the registry
// and the program folder set to a temporary folder of its own, the Template written from the layouts,
// Matches with the registry, and the match folder "Matches/1-6-2024" holding the template's tables and the
// write-up table but no high-score table (opening the match builds it). The benchmark then writes its
// match.ini and its cards.
#include "data/TableLayouts.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/sys/Registry.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace benchprogram {

struct Folder {
    QTemporaryDir dir;
    QString templateFolder;
    QString matchFolder;

    Folder()
    {
        ui::setRegistryFolder(QDir(dir.path()).filePath("registry"));
        ui::setProgramFolder(dir.path());
        templateFolder = QDir(dir.path()).filePath("Template");
        layouts::writeTemplate(templateFolder);
        const QString matches = QDir(dir.path()).filePath("Matches");
        layouts::supplyRegistry(templateFolder, matches);
        matchFolder = QDir(matches).filePath("1-6-2024");
        copyTemplate(matchFolder);
        QFile::copy(QDir(templateFolder).filePath("ScoreCard.db"), QDir(matchFolder).filePath("MWriteup.db"));
        QFile::copy(QDir(templateFolder).filePath("ScoreCard.val"), QDir(matchFolder).filePath("MWriteup.val"));
        QFile::remove(QDir(matchFolder).filePath("HighScores.db"));
    }

    // The template's tables copied into folder, made when it is missing.
    void copyTemplate(const QString& folder) const
    {
        QDir().mkpath(folder);
        for (const QString& name : layouts::templateFileNames())
            QFile::copy(QDir(templateFolder).filePath(name), QDir(folder).filePath(name));
    }
};

} // namespace benchprogram
