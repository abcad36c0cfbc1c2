#include "registration/MatchBackup.h"

#include "data/FmxUtils.h"
#include "platform/db/OpenMark.h"
#include "platform/db/Paths.h"
#include "platform/db/Snapshot.h"
#include "platform/db/Types.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <filesystem>
#include <memory>
#include <system_error>

namespace {

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// SQLite's journals (also the super-journal of a commit over several files, "<file>-mj" and nine hex
// digits) and the open marks belong to a running program, never to a copy.
bool isWorkingFile(const QFileInfo& file)
{
    static const QRegularExpression superJournal(QStringLiteral("-mj[0-9A-F]{9}$"), QRegularExpression::CaseInsensitiveOption);
    return file.fileName().endsWith(QStringLiteral("-journal"), Qt::CaseInsensitive)
        || superJournal.match(file.fileName()).hasMatch() || file.suffix().toUpper() == QStringLiteral("LCK");
}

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
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

bool renamed(const QString& from, const QString& to, QString& failure)
{
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(from.toStdWString()), std::filesystem::path(to.toStdWString()), ec);
    if (ec)
        failure = QString::fromLocal8Bit(ec.message().c_str());
    return !ec;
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
    const QString top = QFileInfo(QDir::cleanPath(data.absolutePath())).fileName();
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
    options.holdSource = [](const QString& source) -> std::shared_ptr<void> { return std::make_shared<db::Snapshot>(source); };
    return archive::pack(BackupFileList(dataFolder, excludedFolders), archivePath, options);
}

RestoreResult RestoreArchive(const RestoreRequest& request)
{
    const QString target = QDir(request.targetFolder).absolutePath();
    RestoreResult result;
    QTemporaryDir staging(QDir(target).filePath(QStringLiteral(".restore-XXXXXX")));
    if (!staging.isValid())
        throw db::Error(QStringLiteral("Cannot create file %1").arg(shown(QDir(target).filePath(QStringLiteral(".restore")))));

    archive::UnpackOptions read;
    read.minFolders = 1;
    read.maxFolders = 2;
    read.partSize = request.partSize;
    read.progress = request.progress;
    read.askForPart = request.askForPart;
    archive::UnpackResult unpacked;
    try {
        unpacked = archive::unpack(request.archivePath, staging.path(), read);
    } catch (const archive::Error& error) {
        throw db::Error(QStringLiteral("Cannot read archive: %1").arg(error.message()));
    }
    if (unpacked.stopped) {
        result.stopped = true;
        return result;
    }

    // Where each file goes: an existing file under its own spelling, so that it is replaced, not doubled.
    QStringList destinations;
    bool replacing = false;
    for (const QString& entry : unpacked.entries) {
        destinations << db::resolvePath(target, entry);
        replacing = replacing || QFileInfo::exists(destinations.last());
    }
    if (replacing && !(request.confirmReplace && request.confirmReplace())) {
        result.declined = true;
        return result;
    }

    if (request.closeOwnTables)
        request.closeOwnTables();
    std::vector<std::unique_ptr<db::OpenMark>> marks;
    for (const QString& destination : destinations) {
        if (!QFileInfo(destination).isFile() || !db::Snapshot::isTableFile(destination))
            continue;
        db::OpenMark::Outcome outcome;
        auto mark = db::OpenMark::take(destination, db::OpenMark::Mode::Exclusive, &outcome);
        if (outcome == db::OpenMark::Outcome::Busy)
            throw db::Error(QStringLiteral("Cannot restore: %1 is open on another workstation.").arg(shown(destination)));
        if (mark)
            marks.push_back(std::move(mark));
    }

    // Every replaced file is kept in the staging folder until all new ones are in place, so a failure
    // puts the old ones back.
    struct Move {
        QString destination;
        QString replaced; // empty when nothing was there
    };
    std::vector<Move> done;
    const QString kept = QDir(staging.path()).filePath(QStringLiteral(".replaced"));
    QDir().mkpath(kept);
    auto undo = [&] {
        QString ignored;
        for (auto it = done.rbegin(); it != done.rend(); ++it) {
            QFile::remove(it->destination);
            if (!it->replaced.isEmpty())
                renamed(it->replaced, it->destination, ignored);
        }
    };
    for (int i = 0; i < destinations.size(); ++i) {
        const QString& destination = destinations.at(i);
        Move move{destination, {}};
        QString failure;
        bool ok = QDir().mkpath(QFileInfo(destination).absolutePath());
        if (ok && QFileInfo::exists(destination)) {
            move.replaced = QDir(kept).filePath(QString::number(i));
            ok = renamed(destination, move.replaced, failure);
            if (!ok)
                move.replaced.clear();
        }
        if (ok) {
            ok = renamed(QDir(staging.path()).filePath(unpacked.entries.at(i)), destination, failure);
            if (!ok && !move.replaced.isEmpty())
                renamed(move.replaced, destination, failure);
        }
        if (!ok) {
            undo();
            throw db::Error(QStringLiteral("Cannot create file %1").arg(shown(destination))
                            + (failure.isEmpty() ? QString() : QStringLiteral(": ") + failure));
        }
        done.push_back(move);
    }
    result.files = int(destinations.size());
    return result;
}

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
    fresh.setAutoRemove(false);
    return result;
}
