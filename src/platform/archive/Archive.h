#pragma once
// Backup archives: zip files (deflate, UTF-8 names) that any unzip tool opens. An archive may be written
// in parts of at most a given size, "<name>", "<name>.2", "<name>.3" ..., which joined in that order are
// one zip file, so that each part fits one removable disk. Reading an archive checks it whole in a
// staging folder before anything is handed back. Every failure is an Error naming its reason.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <stdexcept>

namespace archive {

class Error : public std::runtime_error {
public:
    explicit Error(const QString& reason) : std::runtime_error(reason.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// The disk cannot take what is written: the message begins "The disk is full".
class DiskFullError : public Error {
public:
    using Error::Error;
};

// Where a running pack or unpack is: the file at hand (its name without folder) and the bytes done of all.
struct Progress {
    QString file;
    qint64 done = 0;
    qint64 total = 0;
    int percent() const { return total > 0 ? int(qMin<qint64>(100, done * 100 / total)) : 0; }
};
// Called after each file and each megabyte; answering false stops the work.
using ProgressFn = std::function<bool(const Progress&)>;

// The path of part number (1 is the archive's own path).
QString partPath(const QString& archivePath, int number);
// The parts of the archive that exist on disk, from the first up to the first one missing.
QStringList existingParts(const QString& archivePath);
// Whether path is the archive, one of its parts, or a part being written.
bool isArchiveFile(const QString& archivePath, const QString& path);

// Puts the file or folder from in the place of to in one step of the file system, replacing a file
// there; the paths may hold any characters, whatever the locale. False with the reason in failure.
bool renameOver(const QString& from, const QString& to, QString* failure = nullptr);
// Writes what the system holds of a file or folder (its names) to the disk; false when that fails.
bool syncToDisk(const QString& path);

struct PackItem {
    QString source;    // the file to read
    QString entryName; // its name in the archive, "/" between folders
};

struct PackOptions {
    qint64 partSize = 0; // 0: one file of any size
    ProgressFn progress;
    // Called before a source is read; what it returns is kept until the file has been read (a lock that
    // keeps the file steady while it is packed). Empty: files are read as they are.
    std::function<std::shared_ptr<void>(const QString& source)> holdSource;
};

struct PackResult {
    bool stopped = false;
    int files = 0;
};

// Writes the items into the archive. The parts are written under temporary names and put in place only
// when the whole archive is written: they then replace the archive of that name and every part of it. A
// failed or stopped pack leaves no part of its own and the earlier archive as it was. Items that are the
// archive itself or parts of it are left out. Throws Error.
PackResult pack(const QList<PackItem>& items, const QString& archivePath, const PackOptions& options = {});

struct UnpackOptions {
    // How many folders an entry's name may hold before its file name.
    int minFolders = 0;
    int maxFolders = 1000;
    // The size of every part but the last when the archive was written in parts (0 when not known; the
    // size of the first part is taken once a second part is seen).
    qint64 partSize = 0;
    ProgressFn progress;
    // Asked when the next part is not there (the disk holding it may be put in): true to look again.
    std::function<bool(int number, const QString& path)> askForPart;
    // Asked of each entry's checked name ("/" between folders) before its data is read: a reason
    // refuses the archive with it; an empty text lets the entry in.
    std::function<QString(const QString& name, bool isFolder)> refuseEntry;
};

struct UnpackResult {
    bool stopped = false;
    QStringList entries; // the file entries written below the staging folder, in archive order
};

// Reads the whole archive into stagingFolder (which must exist), refusing it when an entry is not a
// regular file, has an absolute name, a drive, "..", lies outside the allowed folder depth, names a file
// twice (names compared without regard to case) or a file where another entry has a folder, when
// refuseEntry refuses it, or when data is damaged, the archive is truncated or a part is missing. Throws Error; stopped or failed, what was
// written below stagingFolder is the caller's to remove. Before any entry is written, the sizes the
// archive declares are held against the free space of the staging folder's disk: DiskFullError when they
// do not fit, as when a write meets a full disk. No message names the staging folder: entries go by their
// names in the archive.
UnpackResult unpack(const QString& archivePath, const QString& stagingFolder, const UnpackOptions& options = {});

} // namespace archive
