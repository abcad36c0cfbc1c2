#include "registration/work/MatchBackup.h"

#include "data/FmxUtils.h"
#include "platform/db/Leftovers.h"
#include "platform/db/OpenMark.h"
#include "platform/db/Paths.h"
#include "platform/db/Snapshot.h"
#include "platform/db/Types.h"
#include "platform/io/FolderHandle.h"
#include "platform/io/SafeFile.h"
#include "registration/work/RestoreJournal.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <cerrno>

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
    return file.fileName().endsWith(QStringLiteral("-journal"), Qt::CaseInsensitive)
           || db::isSuperJournalName(file.fileName()) || file.suffix().toUpper() == QStringLiteral("LCK");
}

QFileInfoList filesToCopy(const QString& folder)
{
    QFileInfoList files;
    const QDir dir(folder);
    for (const QFileInfo& file :
         dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        if (!file.isSymLink() && file.isFile() && !isWorkingFile(file))
            files << file;
    }
    return files;
}

bool samePath(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

const QString matchCopyPrefix = QStringLiteral(".Match-");
// Written into the work folder of a floppy copy once every file is there: from then on the copy is
// finished, by the next copy when this one dies.
const QString wholeMark = QStringLiteral("whole");
// Written into the work folder as soon as it is made: which installation's copy it is. Only a folder
// with this installation's mark is finished or removed by itself.
const QString ownerMark = QStringLiteral("mark");

QByteArray ownerMarkText()
{
    return "Vendro floppy copy 1\ninstallation " + InstallationId().toUtf8() + '\n';
}

bool present(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// The target and a work folder in it, held by handles: every swap of a copy moves entries between these
// folders, so a "new" or "old" that turned into a link after the work folder was checked is refused by
// the system, never followed.
struct SwapPlaces {
    io::FolderHandle target;
    io::FolderHandle fresh;
    io::FolderHandle old;
};

SwapPlaces swapPlaces(const QString& work, const QString& target)
{
    SwapPlaces places;
    QString failure;
    places.target = io::FolderHandle::open(target, &failure);
    const io::FolderHandle folder = places.target.below(QFileInfo(work).fileName(), &failure);
    if (folder.isOpen()) {
        places.fresh = folder.below(QStringLiteral("new"), &failure);
        places.old = folder.makeBelow(QStringLiteral("old"), &failure);
    }
    if (!places.fresh.isOpen() || !places.old.isOpen())
        throw db::Error(
            QStringLiteral("Cannot move the files of %1: a folder in it is a link or no folder (%2); nothing was moved")
                .arg(shown(work), failure));
    return places;
}

void moveStep(const io::FolderHandle& from, const QString& name, const io::FolderHandle& to, const QString& toName)
{
    io::fileStep(to.pathOf(toName));
    QString failure;
    if (!io::moveEntry(from, name, to, toName, &failure))
        throw db::Error(QStringLiteral("Cannot create file %1: %2").arg(shown(to.pathOf(toName)), failure));
}

// Puts a whole floppy copy in place: each earlier entry of the target set aside into the work folder's
// "old", then the new one moved out of its "new". Each step is taken only when it has not been, so a
// swap that a crash cut short is finished the same way.
void swapIn(const QString& work, const QString& target)
{
    const SwapPlaces places = swapPlaces(work, target);
    QStringList names = places.fresh.entries();
    names.sort();
    for (const QString& name : names) {
        // The earlier entry under its own spelling, so that it is replaced, not doubled.
        const QString earlier = QFileInfo(db::resolvePath(target, name)).fileName();
        if (places.target.present(earlier))
            moveStep(places.target, earlier, places.old, earlier);
        moveStep(places.fresh, name, places.target, name);
    }
}

// Takes a swap back: the new entries into "new" again, the earlier ones out of "old". False when not
// every entry could be put back.
bool swapBack(const QString& work, const QString& target)
{
    std::optional<SwapPlaces> places;
    try {
        places.emplace(swapPlaces(work, target));
    } catch (const std::exception&) {
        return false;
    }
    bool whole = true;
    for (const QString& name : {QStringLiteral("Shooters.db"), QStringLiteral("Shooters.px"),
                                QStringLiteral("Shooters.val"), QStringLiteral("Match")}) {
        if (places->fresh.present(name) || !places->target.present(name))
            continue;
        try {
            moveStep(places->target, name, places->fresh, name);
        } catch (const std::exception&) {
            whole = false;
        }
    }
    QStringList names = places->old.entries();
    names.sort();
    for (const QString& name : names) {
        try {
            moveStep(places->old, name, places->target, name);
        } catch (const std::exception&) {
            whole = false;
        }
    }
    return whole;
}

// A mark file of a work folder as its bytes, or nothing when it is missing, is no plain file (a link, a
// pipe) or cannot be read.
std::optional<QByteArray> markText(const io::FolderHandle& work, const QString& name)
{
    QFile file;
    const int fd = work.openFile(name);
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return std::nullopt;
    return file.read(4096);
}

// Why a work folder found in a target is not one this program left there: empty when it is one, with no
// link anywhere in it (a "new" or "old" that is a link would move files of another folder into the
// target, or the target's files out to it), this installation's mark, and, when it says it is whole,
// that mark as the copy writes it. A folder with nothing in it is this program's to remove.
QString notOwnWorkFolder(const QString& work)
{
    const QFileInfo folder(work);
    if (folder.isSymLink() || !folder.isDir())
        return QStringLiteral("it is not a folder");
    QDirIterator it(work, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo entry = it.fileInfo();
        if (entry.isSymLink())
            return QStringLiteral("%1 in it is a link").arg(shown(entry.filePath()));
        if (!entry.isFile() && !entry.isDir())
            return QStringLiteral("%1 in it is not a plain file").arg(shown(entry.filePath()));
    }
    const io::FolderHandle held = io::FolderHandle::open(work);
    QStringList entries = held.entries();
    // A copy ended while it wrote a file of the folder left that write's temporary (and its owner mark),
    // which goes with the folder.
    entries.removeIf([](const QString& name) { return io::isWriteLeftoverName(name); });
    if (held.isOpen() && entries.isEmpty())
        return {};
    // A copy of an earlier version ended on Windows while it wrote its mark, whose file was named
    // "mark." and six letters until it was whole: the folder holds that file alone, its bytes the start
    // of this installation's mark.
    if (held.isOpen() && entries.size() == 1 && entries.first().startsWith(ownerMark + QLatin1Char('.'))) {
        const std::optional<QByteArray> partial = markText(held, entries.first());
        if (partial && ownerMarkText().startsWith(*partial))
            return {};
    }
    const std::optional<QByteArray> mark = markText(held, ownerMark);
    if (!mark)
        return QStringLiteral("it holds no mark of a copy of this program's");
    if (!mark->startsWith("Vendro floppy copy 1\ninstallation "))
        return QStringLiteral("its mark %1 is not this program's").arg(shown(QDir(work).filePath(ownerMark)));
    if (*mark != ownerMarkText())
        return QStringLiteral("it was left by a copy of another installation");
    if (held.present(wholeMark) && markText(held, wholeMark) != QByteArrayLiteral("whole\n"))
        return QStringLiteral("its mark %1 is not this program's").arg(shown(QDir(work).filePath(wholeMark)));
    return {};
}

QString whatABackupHolds()
{
    return QStringLiteral("A backup holds the folder %1: the competitor registry and one folder for each match.")
        .arg(QLatin1String(BackupTopFolder));
}

// What a restore lets in, beyond the archive's own checks: only what a backup writes.
QString refusedEntry(const QString& name, bool isFolder)
{
    const QStringList parts = name.split(QLatin1Char('/'));
    if (parts.first().compare(QLatin1String(BackupTopFolder), Qt::CaseInsensitive) != 0
        || (!isFolder && parts.size() < 2))
        return QStringLiteral("the entry \"%1\" lies outside the folder %2. %3")
            .arg(name, QLatin1String(BackupTopFolder), whatABackupHolds());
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
    const QFileInfo file(destination);
    if (file.isSymLink() || (file.exists() && !file.isFile())) {
        return file.isDir() && !file.isSymLink()
                   ? QStringLiteral("Cannot restore: %1 is a folder, and the archive holds a file of that name.")
                         .arg(shown(destination))
                   : QStringLiteral("Cannot restore: %1 is not a regular file.").arg(shown(destination));
    }
    // The folders between the data folder and the file: the match folder, when there is one.
    const QString dataFolder = QDir::cleanPath(QDir(target).filePath(QLatin1String(BackupTopFolder)));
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
    const db::Snapshot snapshot(source);
    CopyFileIntoFolder(source, folder);
}

} // namespace

QString BackupArchiveName(const QDate& date)
{
    return QStringLiteral("%1-%2-%3-TROVA matches.VKA").arg(date.month()).arg(date.day()).arg(date.year());
}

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
        for (const QString& other : excludedFolders)
            excluded = excluded || samePath(folder.absoluteFilePath(), other);
        if (excluded)
            continue;
        for (const QFileInfo& file : filesToCopy(folder.absoluteFilePath()))
            items.append({file.absoluteFilePath(),
                          top + QLatin1Char('/') + folder.fileName() + QLatin1Char('/') + file.fileName()});
    }
    return items;
}

archive::PackResult BackupDataFolder(const QString& dataFolder, const QString& archivePath, qint64 partSize,
                                     const archive::ProgressFn& progress, const QStringList& excludedFolders)
{
    archive::PackOptions options;
    options.partSize = partSize;
    options.progress = progress;
    options.holdSource = [](const QString& source) -> std::shared_ptr<void> {
        return std::make_shared<db::Snapshot>(source);
    };
    return archive::pack(BackupFileList(dataFolder, excludedFolders), archivePath, options);
}

static RestoreResult restoreArchiveSteps(const RestoreRequest& request)
{
    const QString target = QDir::cleanPath(QDir(request.targetFolder).absolutePath());
    RestoreResult result;
    const QString dataFolder = db::resolvePath(target, QLatin1String(BackupTopFolder));
    const QFileInfo dataInfo(dataFolder);
    if (dataInfo.exists() && !dataInfo.isDir())
        throw db::Error(QStringLiteral("Cannot restore: %1 is not a folder.").arg(shown(dataFolder)));

    const RecoveryReport earlier = RecoverInterruptedRestores({dataFolder});
    for (const QString& message : earlier.messages) {
        if (request.tell)
            request.tell(message);
    }
    if (earlier.unfinished.contains(QDir::cleanPath(dataInfo.absoluteFilePath())))
        throw db::Error(
            QStringLiteral("Cannot restore: an earlier restore into %1 is not finished.").arg(shown(dataFolder)));

    // A data folder made for the restore goes again when nothing comes of it.
    const bool madeDataFolder = !dataInfo.exists();
    if (madeDataFolder && !QDir().mkpath(dataFolder))
        throw db::Error(QStringLiteral("Cannot create the folder %1").arg(shown(dataFolder)));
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
    std::optional<RestoreJournal> journal(std::in_place, dataFolder,
                                          QDir::cleanPath(QFileInfo(request.archivePath).absoluteFilePath()), target);
    archive::UnpackOptions read;
    // A file at the top is refused below, saying what a backup holds.
    read.minFolders = 0;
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
        move.fresh = entry;
        const QString refusal = inTheWay(target, move.destination);
        if (!refusal.isEmpty())
            throw db::Error(refusal);
        move.replaces = QFileInfo::exists(move.destination);
        replacing = replacing || move.replaces;
        moves.push_back(move);
    }
    if (replacing && !(request.confirmReplace && request.confirmReplace())) {
        result.declined = true;
        return result;
    }

    if (request.closeOwnTables)
        request.closeOwnTables();
    QStringList tables;
    const size_t files = moves.size();
    for (size_t i = 0; i < files; ++i) {
        const RestoreMove& move = moves.at(i);
        if (!move.replaces || !db::Snapshot::isTableFile(move.destination))
            continue;
        tables << move.destination;
        // A journal left by a writer that died belongs to the table being replaced, never to the new one.
        const QFileInfo table(move.destination);
        const QString stale = db::resolvePath(table.absolutePath(), table.fileName() + QStringLiteral("-journal"));
        if (QFileInfo(stale).isFile())
            moves.push_back({stale, {}, true});
    }
    QString busy;
    const auto marks = MarkTablesForRestore(tables, busy);
    if (!busy.isEmpty())
        throw db::Error(QStringLiteral("Cannot restore: %1 is open on another workstation.").arg(shown(busy)));

    journal->place(moves);
    made.keep = true;
    result.files = int(files);
    return result;
}

// A restore's failure as the user reads it: a full disk in the words of the other full-disk refusals, and
// never the hidden staging folder the archive is unpacked into (its new files are named where they go).
static QString restoreFailureText(const QString& message, const QString& target)
{
    QString text = message;
#ifdef EDQUOT
    for (int code : {ENOSPC, EDQUOT})
#else
    for (int code : {ENOSPC}) // Windows' C run-time has no quota code
#endif
        text.replace(qt_error_string(code), io::diskFullText());
    const QString dataFolder = db::resolvePath(target, QLatin1String(BackupTopFolder));
    const QString separators = QStringLiteral("[/\\\\]");
    const QString staging = QRegularExpression::escape(shown(dataFolder)) + separators
                            + QStringLiteral("\\.restore(?:-[^/\\\\\\s:]*)?");
    text.replace(QRegularExpression(staging + separators + QStringLiteral("new(?=[/\\\\\\s:.]|$)")), shown(target));
    text.replace(QRegularExpression(staging + QStringLiteral("(?:") + separators + QStringLiteral("[^\\s:]*)?")),
                 shown(dataFolder));
    return text;
}

RestoreResult RestoreArchive(const RestoreRequest& request)
{
    // Nothing is replaced where another workstation works without this one's locks: the marks that keep
    // a restore from the tables in use would not reach it.
    const QString dataFolder = db::resolvePath(QDir::cleanPath(QDir(request.targetFolder).absolutePath()),
                                               QLatin1String(BackupTopFolder));
    if (QFileInfo(dataFolder).isDir()) {
        db::refuseUnsharedLocks(dataFolder);
        for (const QFileInfo& match : QDir(dataFolder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (!match.isSymLink())
                db::refuseUnsharedLocks(match.absoluteFilePath());
    }
    try {
        return restoreArchiveSteps(request);
    } catch (const db::Error& error) {
        const QString target = QDir::cleanPath(QDir(request.targetFolder).absolutePath());
        const QString text = restoreFailureText(QString::fromUtf8(error.what()), target);
        if (text == QString::fromUtf8(error.what()))
            throw;
        throw db::Error(text);
    }
}

QStringList FinishInterruptedMatchCopies(const QString& targetFolder)
{
    const QString target = QDir::cleanPath(QDir(targetFolder).absolutePath());
    // A folder of that name that is not the program's own is neither finished nor removed: it is named.
    QStringList leftAlone;
    QSet<QString> foreign;
    const QDir dir(target);
    for (const QString& name :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        if (!name.startsWith(matchCopyPrefix) || name.endsWith(QStringLiteral(".lck"), Qt::CaseInsensitive))
            continue;
        const QString why = notOwnWorkFolder(QDir::cleanPath(dir.absoluteFilePath(name)));
        if (why.isEmpty())
            continue;
        foreign.insert(name);
        leftAlone << QStringLiteral("%1 (%2)").arg(shown(dir.absoluteFilePath(name)), why);
    }
    db::removeAbandonedWorkFolders(
        target, [&foreign](const QString& name) { return name.startsWith(matchCopyPrefix) && !foreign.contains(name); },
        [&target, &leftAlone](const QString& work) {
            // A copy that was whole is finished; one that was not had not touched the target.
            if (!QFileInfo::exists(QDir(work).filePath(wholeMark)))
                return;
            try {
                swapIn(work, target);
            } catch (const std::exception& error) {
                // Left as it is for the next copy, and named.
                leftAlone << QStringLiteral("%1 (%2)").arg(shown(work), QString::fromUtf8(error.what()));
                throw;
            }
        });
    db::removeStaleSuperJournals(target);
    io::removeAbandonedWrites(target);
    return leftAlone;
}

MatchCopyResult CopyMatchFolder(const MatchCopyRequest& request)
{
    MatchCopyResult result;
    const QString target = QDir::cleanPath(QDir(request.targetFolder).absolutePath());
    result.leftAlone = FinishInterruptedMatchCopies(target);

    const QFileInfoList files = filesToCopy(request.matchFolder);
    if (files.isEmpty()) {
        result.noMatchFiles = true;
        return result;
    }
    if (present(db::resolvePath(target, QStringLiteral("Match")))
        && !(request.confirmReplace && request.confirmReplace())) {
        result.declined = true;
        return result;
    }
    QFileInfoList registry;
    for (const char* name : {"Shooters.db", "Shooters.px", "Shooters.val"})
        registry << QFileInfo(db::resolvePath(request.shootersFolder, QString::fromLatin1(name)));
    // The registry's own files would be swapped for copies of themselves while they are open.
    if (samePath(target, request.shootersFolder))
        throw db::Error(
            QStringLiteral("Cannot copy file %1 onto itself.").arg(shown(registry.first().absoluteFilePath())));
    qint64 size = 0;
    for (const QFileInfo& file : registry + files)
        size += file.size();
    const qint64 free = fmx::freeSpace(target);
    if (free >= 0 && free < size)
        throw db::Error(QStringLiteral("The destination disk is full. Cannot continue."));

    // Everything is copied into one hidden folder of the target first; only a whole copy takes the place
    // of the earlier one, and a failure before that leaves the target as it was.
    db::WorkFolder work(target, matchCopyPrefix);
    const QString fresh = QDir(work.path()).filePath(QStringLiteral("new"));
    const QString freshMatch = QDir(fresh).filePath(QStringLiteral("Match"));
    const auto toldAsTarget = [&](const std::exception& error) {
        const QString message = QString::fromUtf8(error.what());
        if (message.contains(io::diskFullText()))
            return db::Error(QStringLiteral("The destination disk is full. Cannot continue."));
        return db::Error(
            QString(message).replace(shown(fresh), shown(target)).replace(shown(work.path()), shown(target)));
    };
    try {
        io::writeFileSafely(QDir(work.path()).filePath(ownerMark), ownerMarkText());
        if (!QDir().mkpath(freshMatch))
            throw db::Error(QStringLiteral("Cannot create the folder %1")
                                .arg(shown(QDir(target).filePath(QStringLiteral("Match")))));
        for (const QFileInfo& file : registry) {
            copyThroughSnapshot(file.absoluteFilePath(), fresh);
            ++result.files;
        }
        for (const QFileInfo& file : files) {
            copyThroughSnapshot(file.absoluteFilePath(), freshMatch);
            ++result.files;
        }
        archive::syncToDisk(freshMatch);
        archive::syncToDisk(fresh);
        io::writeFileSafely(QDir(work.path()).filePath(wholeMark), "whole\n");
    } catch (const std::exception& error) {
        throw toldAsTarget(error);
    }
    try {
        swapIn(work.path(), target);
    } catch (const std::exception& error) {
        // Put back as it was; when even that fails, the whole copy stays for the next copy to finish.
        if (!swapBack(work.path(), target))
            work.keep();
        throw toldAsTarget(error);
    }
    archive::syncToDisk(target);
    return result;
}
