#pragma once
// Rebuilding a table file of an older layout in the current one, from the template.

#include <QString>
#include <QStringList>

namespace db {
class DataSet;
class Session;
} // namespace db

// The files of one table and the name its old files are kept under after an upgrade.
struct UpgradeFiles {
    QString base;           // "ScoreCard": the files "ScoreCard.db", "ScoreCard.val"
    QString oldBase;        // "OldscFormat"
    QStringList extensions; // ".db" first, then the companions
};

extern const UpgradeFiles ShootersUpgrade;
extern const UpgradeFiles MailingListUpgrade;
extern const UpgradeFiles AggScoresUpgrade;
extern const UpgradeFiles ScoreCardUpgrade;

// The name the old files of an upgrade are kept under: oldBase itself, or oldBase followed by the first
// number from 2 on for which no file of any of the extensions exists in the folder, so that an earlier
// backup is never overwritten.
QString upgradeBackupName(const UpgradeFiles& files, const QString& folder);

// Rebuilds the table of files in folder: the template files are copied beside it under a temporary name,
// every old record is copied into the copy by field number (field i of the old file into field i of
// layout, whose calculated fields take nothing) in one transaction, and only then the old files are
// renamed to the backup name and the new ones take their place. When any step fails the table's files
// are as they were and no temporary file is left; the error is rethrown. Returns the backup name.
QString upgradeTableFile(const UpgradeFiles& files, const QString& folder, const QString& templateFolder,
                         const db::DataSet& layout, db::Session* session);
