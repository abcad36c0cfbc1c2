/*
 * Rebuilds a table's files from a template and keeps the old files under a backup name. The work
 * has two phases: copyRecords fills a complete new set under the base name plus "-upgrade", and
 * only then does a series of renames swap the two sets. No file of the table is renamed before the
 * new set is finished, so a failure while copying needs only the temporary files removed, while a
 * failure during the swap also needs the renames undone.
 */
#include "app/work/TableUpgrade.h"

#include "data/FmxUtils.h"
#include "platform/db/Paths.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>

const UpgradeFiles ShootersUpgrade{"Shooters", "OldshFormat", {".db", ".px", ".val"}};
const UpgradeFiles MailingListUpgrade{"MailingList", "OldMailFormat", {".db", ".px", ".val"}};
const UpgradeFiles AggScoresUpgrade{"AggScores", "OldaFormat", {".db", ".val"}};
const UpgradeFiles ScoreCardUpgrade{"ScoreCard", "OldscFormat", {".db", ".val"}};

namespace {

bool existsInFolder(const QString& folder, const QString& name)
{
    return QFileInfo::exists(db::resolvePath(folder, name));
}

// Missing files are skipped, so one call serves both to clear leftovers before a build and to
// remove whatever part of a set exists after a failure.
void removeFiles(const QString& folder, const QString& base, const QStringList& extensions)
{
    for (const QString& ext : extensions) {
        const QString path = db::resolvePath(folder, base + ext);
        if (QFileInfo::exists(path))
            QFile::remove(path);
    }
}

// Copies every record of the old file into the new one, by field number, in one transaction.
void copyRecords(const UpgradeFiles& files, const QString& folder, const QString& newName, const db::DataSet& layout,
                 db::Session* session)
{
    db::Database database(session, QStringLiteral("upgrade of ") + files.base);
    database.setParams({QStringLiteral("Path=") + folder});
    database.open();

    // Both tables are opened through the first extension, so the list must not be empty and must
    // begin with the table file itself.
    db::Table oldTable(&database, files.base + files.extensions.first());
    oldTable.open();

    db::Table newTable(&database, newName);
    // Calculated fields are declared too, because the loop below pairs fields by number: leaving
    // one out would shift every field after it.
    for (int i = 0; i < layout.fieldCount(); ++i) {
        const db::Field* f = layout.field(i);
        if (f->calculated())
            newTable.addCalcField(f->fieldName(), f->dataType(), f->size());
        else
            newTable.addField(db::ColumnDef{f->fieldName(), f->dataType(), f->size()}, f->required());
    }
    newTable.open();

    db::Transaction transaction(&database);
    for (oldTable.first(); !oldTable.eof(); oldTable.next()) {
        newTable.append();
        // With 10 old fields and 12 new ones, fields 0 to 9 are copied and the last two are not
        // set here.
        const int count = qMin(oldTable.fieldCount(), newTable.fieldCount());
        for (int i = 0; i < count; ++i) {
            const db::Field* from = oldTable.field(i);
            db::Field* to = newTable.field(i);
            if (to->calculated() || from->isNull())
                continue;
            // A column whose type has changed goes through text, since the old value does not have
            // the type the new field holds.
            if (from->dataType() == to->dataType())
                to->setValue(from->value());
            else
                to->setAsString(from->asString());
        }
        newTable.post();
    }
    transaction.commit();
    newTable.close();
    oldTable.close();
    database.close();
}

} // namespace

QString upgradeBackupName(const UpgradeFiles& files, const QString& folder)
{
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? files.oldBase : files.oldBase + QString::number(n);
        bool taken = false;
        // One file is enough to rule a name out: if only "OldscFormat.val" exists, the next try is
        // "OldscFormat2", so the files of one backup always share a base name.
        for (const QString& ext : files.extensions)
            taken = taken || existsInFolder(folder, name + ext);
        if (!taken)
            return name;
    }
}

QString upgradeTableFile(const UpgradeFiles& files, const QString& folder, const QString& templateFolder,
                         const db::DataSet& layout, db::Session* session)
{
    const QString newBase = files.base + QStringLiteral("-upgrade");
    removeFiles(folder, newBase, files.extensions);
    try {
        for (const QString& ext : files.extensions)
            CopyFileTo(db::resolvePath(templateFolder, files.base + ext), QDir(folder).filePath(newBase + ext));
        copyRecords(files, folder, newBase + files.extensions.first(), layout, session);
    } catch (...) {
        removeFiles(folder, newBase, files.extensions);
        throw;
    }

    // The swap: the old files to the backup name, then the new ones to the table's name. A rename that
    // fails undoes the renames before it.
    const QString backup = upgradeBackupName(files, folder);
    QList<QPair<QString, QString>> done;
    const auto undo = [&] {
        // Undone last to first, because QFile::rename does not overwrite: a new "ScoreCard.db"
        // must leave that name before the old one can return to it.
        for (auto it = done.crbegin(); it != done.crend(); ++it)
            QFile::rename(it->second, it->first);
    };
    const auto move = [&](const QString& from, const QString& to) {
        if (!QFile::rename(from, to)) {
            undo();
            // This has to follow undo(), which gives new files already moved into place their
            // temporary names back, so that they are removed here as well.
            removeFiles(folder, newBase, files.extensions);
            throw db::Error(QStringLiteral("Cannot rename file %1 to %2")
                                .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to)));
        }
        done.append({from, to});
    };
    for (const QString& ext : files.extensions) {
        const QString current = db::resolvePath(folder, files.base + ext);
        // An old table may lack a companion file, and that one is simply not backed up.
        if (QFileInfo::exists(current))
            move(current, QDir(folder).filePath(backup + ext));
    }
    for (const QString& ext : files.extensions)
        move(db::resolvePath(folder, newBase + ext), QDir(folder).filePath(files.base + ext));
    return backup;
}
