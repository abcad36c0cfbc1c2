/*
 * Packs the data folder into an archive, restores such an archive, and copies one match with the
 * competitor registry to another folder. Backup walks two levels, the data folder and its visible
 * subfolders, and keeps each source under a db::Snapshot while it is packed. Restore works in a
 * fixed order: settle earlier restores, unpack into the journal's fresh folder, work out every
 * destination, ask, close and mark the tables, and only then let the journal put the files in
 * place. The match copy is likewise built in a temporary folder and swapped in by renaming.
 * Failures leave as exceptions, while a stop or a refusal by the user comes back as a flag in the
 * result.
 */
#include "registration/MatchBackup.h"

#include "data/FmxUtils.h"
#include "platform/db/OpenMark.h"
#include "platform/db/Paths.h"
#include "platform/db/Snapshot.h"
#include "platform/db/Types.h"
#include "registration/RestoreJournal.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace {

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// SQLite's journals (also the super-journal of a commit over several files, "<file>-mj" and nine hex
// digits) and the open marks belong to a running program, never to a copy.
bool isWorkingFile(const QFileInfo& file)
{
    // Only the end of the name is anchored, so "Shooters.db-mj0A1B2C3D4" matches whatever table
    // name stands in front of it.
    static const QRegularExpression superJournal(QStringLiteral("-mj[0-9A-F]{9}$"), QRegularExpression::CaseInsensitiveOption);
    return file.fileName().endsWith(QStringLiteral("-journal"), Qt::CaseInsensitive)
        || superJournal.match(file.fileName()).hasMatch() || file.suffix().toUpper() == QStringLiteral("LCK");
}

// Symbolic links are skipped, so a copy never follows one out of the folder. A folder that does
// not exist gives an empty list, not an error.
QFileInfoList filesToCopy(const QString& folder)
{
    QFileInfoList files;
    const QDir dir(folder);
    for (const QFileInfo& file : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        if (!file.isSymLink() && file.isFile() && !isWorkingFile(file))
            files << file;
    }
    return files;
}

bool samePath(const QString& a, const QString& b)
{
    // canonicalFilePath() is empty for a path that does not exist. Without the test below, two
    // missing folders would count as the same one.
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

bool renamed(const QString& from, const QString& to, QString& failure)
{
    return archive::renameOver(from, to, &failure);
}

QString whatABackupHolds()
{
    return QStringLiteral("A backup holds the folder %1: the competitor registry and one folder for each match.")
        .arg(QLatin1String(BackupTopFolder));
}

// What a restore lets in, beyond the archive's own checks: only what a backup writes.
QString refusedEntry(const QString& name, bool isFolder)
{
    // A file entry needs at least the top folder and a name, two parts. A folder entry may be the
    // top folder alone.
    const QStringList parts = name.split(QLatin1Char('/'));
    if (parts.first().compare(QLatin1String(BackupTopFolder), Qt::CaseInsensitive) != 0 || (!isFolder && parts.size() < 2))
        return QStringLiteral("the entry \"%1\" lies outside the folder %2. %3")
            .arg(name, QLatin1String(BackupTopFolder), whatABackupHolds());
    // For a file the last part is its name and is left out of this test, since hidden files are
    // backed up too. With three parts, top/match/file, only the match folder at index 1 is looked
    // at; for a folder entry every part after the top is.
    for (qsizetype i = 1; i < parts.size() - (isFolder ? 0 : 1); ++i) {
        if (parts.at(i).startsWith(QLatin1Char('.')))
            return QStringLiteral("the entry \"%1\" lies in a hidden folder").arg(name);
    }
    if (!isFolder && isWorkingFile(QFileInfo(parts.last())))
        return QStringLiteral("the entry \"%1\" is a working file of the database engine").arg(name);
    return {};
}

// What stands where an entry goes, when it is not a plain file or a plain folder: the refusal.
QString inTheWay(const QString& target, const QString& destination)
{
    // exists() follows links and is false for a dangling one, so isSymLink() has to be asked
    // separately.
    const QFileInfo file(destination);
    if (file.isSymLink() || (file.exists() && !file.isFile())) {
        return file.isDir() && !file.isSymLink()
            ? QStringLiteral("Cannot restore: %1 is a folder, and the archive holds a file of that name.").arg(shown(destination))
            : QStringLiteral("Cannot restore: %1 is not a regular file.").arg(shown(destination));
    }
    // The folders between the data folder and the file: the match folder, when there is one.
    const QString dataFolder = QDir::cleanPath(QDir(target).filePath(QLatin1String(BackupTopFolder)));
    // The walk goes upwards and ends by length: for a file in a match folder it looks at that
    // folder, then reaches the data folder, which is no longer than itself, and stops. For a file
    // directly in the data folder the loop body does not run.
    for (QString up = file.absolutePath(); up.size() > dataFolder.size(); up = QFileInfo(up).absolutePath()) {
        const QFileInfo folder(up);
        if (folder.isSymLink() || (folder.exists() && !folder.isDir()))
            return QStringLiteral("Cannot restore: %1 is not a folder.").arg(shown(up));
    }
    return {};
}

// A copy of a file into a folder with its table, if it is one, held steady while its bytes are read.
void copyThroughSnapshot(const QString& source, const QString& folder)
{
    // The snapshot must be a named object: it lives until the function returns, whereas a
    // temporary would be gone before the copy starts.
    const db::Snapshot snapshot(source);
    CopyFileIntoFolder(source, folder);
}

} // namespace

QString BackupArchiveName(const QDate& date)
{
    // Month and day are not padded, so 5 March 2024 gives "3-5-2024-TROVA matches.VKA".
    return QStringLiteral("%1-%2-%3-TROVA matches.VKA").arg(date.month()).arg(date.day()).arg(date.year());
}

// Nothing deeper than one subfolder is collected, so the longest entry is top/match/file.
// RestoreArchive's limit of two folders relies on this.
QList<archive::PackItem> BackupFileList(const QString& dataFolder, const QStringList& excludedFolders)
{
    const QDir data(dataFolder);
    const QString top = QLatin1String(BackupTopFolder);
    QList<archive::PackItem> items;
    for (const QFileInfo& file : filesToCopy(data.absolutePath()))
        items.append({file.absoluteFilePath(), top + QLatin1Char('/') + file.fileName()});
    // Without QDir::Hidden, hidden folders stay out.
    for (const QFileInfo& folder : data.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (folder.isSymLink())
            continue;
        bool excluded = false;
        // Folders are compared by canonical path, so an excluded folder is recognised even when it
        // is given by another spelling or through a link.
        for (const QString& other : excludedFolders)
            excluded = excluded || samePath(folder.absoluteFilePath(), other);
        if (excluded)
            continue;
        for (const QFileInfo& file : filesToCopy(folder.absoluteFilePath()))
            items.append({file.absoluteFilePath(), top + QLatin1Char('/') + folder.fileName() + QLatin1Char('/') + file.fileName()});
    }
    return items;
}

archive::PackResult BackupDataFolder(const QString& dataFolder, const QString& archivePath, qint64 partSize,
                                     const archive::ProgressFn& progress, const QStringList& excludedFolders)
{
    archive::PackOptions options;
    options.partSize = partSize;
    options.progress = progress;
    // The shared_ptr<void> still carries the Snapshot's own destructor, so dropping the last
    // pointer ends the hold on that source.
    options.holdSource = [](const QString& source) -> std::shared_ptr<void> { return std::make_shared<db::Snapshot>(source); };
    return archive::pack(BackupFileList(dataFolder, excludedFolders), archivePath, options);
}

// Until place() is called the existing files of the data folder are not replaced by this restore.
// Every check, question and refusal therefore has to stay ahead of that call.
RestoreResult RestoreArchive(const RestoreRequest& request)
{
    const QString target = QDir::cleanPath(QDir(request.targetFolder).absolutePath());
    RestoreResult result;
    const QString dataFolder = db::resolvePath(target, QLatin1String(BackupTopFolder));
    const QFileInfo dataInfo(dataFolder);
    if (dataInfo.exists() && !dataInfo.isDir())
        throw db::Error(QStringLiteral("Cannot restore: %1 is not a folder.").arg(shown(dataFolder)));

    // Leftovers of an interrupted restore are dealt with before a new journal is made for the same
    // folder. If that folder is still unfinished afterwards, the new restore is refused.
    const RecoveryReport earlier = RecoverInterruptedRestores({dataFolder});
    for (const QString& message : earlier.messages) {
        if (request.tell)
            request.tell(message);
    }
    if (earlier.unfinished.contains(QDir::cleanPath(dataInfo.absoluteFilePath())))
        throw db::Error(QStringLiteral("Cannot restore: an earlier restore into %1 is not finished.").arg(shown(dataFolder)));

    // A data folder made for the restore goes again when nothing comes of it.
    const bool madeDataFolder = !dataInfo.exists();
    if (madeDataFolder && !QDir().mkpath(dataFolder))
        throw db::Error(QStringLiteral("Cannot create the folder %1").arg(shown(dataFolder)));
    // rmdir() removes only an empty folder, so nothing that was put there can be lost. This object
    // is declared before the journal and so is destroyed after it, once the staging folder is
    // gone. An empty path means the folder was there already.
    struct MadeFolder {
        QString path;
        bool keep = false;
        ~MadeFolder()
        {
            if (!path.isEmpty() && !keep)
                QDir().rmdir(path);
        }
    } made{madeDataFolder ? dataFolder : QString()};

    // The journal's staging folder goes with it, on every way out.
    std::optional<RestoreJournal> journal(std::in_place, dataFolder, QDir::cleanPath(QFileInfo(request.archivePath).absoluteFilePath()), target);
    archive::UnpackOptions read;
    // A file at the top is refused below, saying what a backup holds.
    read.minFolders = 0;
    // Two folders are the top folder and one match folder, the deepest entry BackupFileList makes.
    read.maxFolders = 2;
    read.partSize = request.partSize;
    read.progress = request.progress;
    read.askForPart = request.askForPart;
    read.refuseEntry = refusedEntry;
    archive::UnpackResult unpacked;
    try {
        unpacked = archive::unpack(request.archivePath, journal->freshFolder(), read);
    } catch (const archive::DiskFullError& error) {
        throw db::Error(QStringLiteral("Cannot restore: %1 Nothing was changed.").arg(error.message()));
    } catch (const archive::Error& error) {
        throw db::Error(QStringLiteral("Cannot read archive: %1").arg(error.message()));
    }
    // A stopped unpacking may have no entries either, so only one that ran to its end is judged
    // empty.
    if (!unpacked.stopped && unpacked.entries.isEmpty())
        throw db::Error(QStringLiteral("Cannot read archive: it holds no files. %1").arg(whatABackupHolds()));
    if (unpacked.stopped) {
        result.stopped = true;
        return result;
    }
    restoreStep(QStringLiteral("read"));

    // Where each file goes: an existing file under its own spelling, so that it is replaced, not doubled.
    std::vector<RestoreMove> moves;
    bool replacing = false;
    for (const QString& entry : unpacked.entries) {
        RestoreMove move;
        move.destination = db::resolvePath(target, entry);
        // The entry's own name finds the unpacked file, while the destination may be spelled
        // differently on disk.
        move.fresh = entry;
        const QString refusal = inTheWay(target, move.destination);
        if (!refusal.isEmpty())
            throw db::Error(refusal);
        move.replaces = QFileInfo::exists(move.destination);
        replacing = replacing || move.replaces;
        moves.push_back(move);
    }
    // Without a confirmReplace callback the answer counts as no. The question comes before
    // closeOwnTables, so a refusal leaves the program's tables open.
    if (replacing && !(request.confirmReplace && request.confirmReplace())) {
        result.declined = true;
        return result;
    }

    if (request.closeOwnTables)
        request.closeOwnTables();
    QStringList tables;
    // The count is taken before stale journals are appended. The loop thus visits only archive
    // entries, and result.files does not include the journals.
    const size_t files = moves.size();
    for (size_t i = 0; i < files; ++i) {
        const RestoreMove& move = moves.at(i);
        if (!move.replaces || !db::Snapshot::isTableFile(move.destination))
            continue;
        tables << move.destination;
        // A journal left by a writer that died belongs to the table being replaced, never to the new one.
        const QFileInfo table(move.destination);
        const QString stale = db::resolvePath(table.absolutePath(), table.fileName() + QStringLiteral("-journal"));
        // A move without a fresh name takes the old file away and puts nothing in its place. For
        // "Relays.db" it names "Relays.db-journal". The push_back may reallocate the vector, so
        // the reference "move" must not be used after it.
        if (QFileInfo(stale).isFile())
            moves.push_back({stale, {}, true});
    }
    QString busy;
    // The marks have to stay in a named variable so that they last through place(). Only tables
    // that already exist are marked.
    const auto marks = MarkTablesForRestore(tables, busy);
    if (!busy.isEmpty())
        throw db::Error(QStringLiteral("Cannot restore: %1 is open on another workstation.").arg(shown(busy)));

    journal->place(moves);
    // Set after place() has returned: if it throws, a folder made for this restore is still
    // removed when empty.
    made.keep = true;
    result.files = int(files);
    return result;
}

// The registry files are copied first and directly into the target, then the match is built aside
// and swapped in. An existing "Match" folder needs a yes before anything is copied.
MatchCopyResult CopyMatchFolder(const MatchCopyRequest& request)
{
    MatchCopyResult result;
    const QDir target(request.targetFolder);
    const QString matchCopy = target.filePath(QStringLiteral("Match"));
    if (QFileInfo::exists(matchCopy) && !(request.confirmReplace && request.confirmReplace())) {
        result.declined = true;
        return result;
    }

    for (const char* name : {"Shooters.db", "Shooters.px", "Shooters.val"}) {
        copyThroughSnapshot(db::resolvePath(request.shootersFolder, QString::fromLatin1(name)), target.absolutePath());
        ++result.files;
    }

    const QFileInfoList files = filesToCopy(request.matchFolder);
    if (files.isEmpty()) {
        // The registry copies stay in this case, so files is 3, and an earlier "Match" folder is
        // left as it was.
        result.noMatchFiles = true;
        return result;
    }
    // The new copy is made beside the old one and takes its place only when it is whole.
    QTemporaryDir fresh(target.filePath(QStringLiteral(".Match-XXXXXX")));
    if (!fresh.isValid())
        throw db::Error(QStringLiteral("Cannot create file %1").arg(shown(matchCopy)));
    for (const QFileInfo& file : files) {
        copyThroughSnapshot(file.absoluteFilePath(), fresh.path());
        ++result.files;
    }
    QString failure;
    if (QFileInfo::exists(matchCopy)) {
        // The old copy is parked here and deleted with this object at the end of the block. If the
        // second rename fails, it has to be moved back before that happens.
        QTemporaryDir old(target.filePath(QStringLiteral(".Match-old-XXXXXX")));
        const QString oldPlace = QDir(old.path()).filePath(QStringLiteral("Match"));
        if (!old.isValid() || !renamed(matchCopy, oldPlace, failure))
            throw db::Error(QStringLiteral("Cannot create file %1: %2").arg(shown(matchCopy), failure));
        if (!renamed(fresh.path(), matchCopy, failure)) {
            renamed(oldPlace, matchCopy, failure);
            throw db::Error(QStringLiteral("Cannot create file %1: %2").arg(shown(matchCopy), failure));
        }
    } else if (!renamed(fresh.path(), matchCopy, failure)) {
        throw db::Error(QStringLiteral("Cannot create file %1: %2").arg(shown(matchCopy), failure));
    }
    // The folder now lives on under the name "Match", so the temporary object must give up its
    // claim. On the error exits removal stays on and clears the unfinished copy away.
    fresh.setAutoRemove(false);
    return result;
}
