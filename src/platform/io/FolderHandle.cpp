/*
 * Holds a folder open and works on the entries in it by plain name, without following links found
 * there. FolderHandle::open starts from a path, below and makeBelow step down one part at a time,
 * and the other methods act on a single name in the held folder. On Windows the calls still go by
 * path, which stays true because the held handles keep the folders from being renamed; elsewhere
 * they go through the held descriptor. Failures come back as false, -1, an unopened folder or an
 * empty list, in many cases with a reason in the caller's text.
 */
#include "platform/io/FolderHandle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace io {

namespace {

// A name that stays in its own folder: not empty, not "." or "..", and with no separator. Both
// slashes are refused on every system, so "a\b" is no plain name even where a backslash could be
// part of one. The methods that act on a name ask this first.
bool plainName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(QLatin1Char('/'))
        && !name.contains(QLatin1Char('\\'));
}

// The reason is optional: callers may pass null. It is written only on a failure, so a text from
// before stays in place when a call succeeds.
void setFailure(QString* failure, const QString& text)
{
    if (failure)
        *failure = text;
}

// The folder as the system finds it now; empty, with the reason, when there is none.
QString canonicalFolder(const QString& path, QString* failure)
{
    // Resolves every link and ".." on the way, so links in the starting path are allowed; it is
    // only below that folder that they are refused. A file passes here too and is turned away when
    // it is opened as a folder.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty())
        setFailure(failure, QStringLiteral("it does not exist"));
    return canonical;
}

// The parts of a relative path, each a plain name; nothing when one is not.
std::optional<QStringList> plainParts(const QString& relative, QString* failure)
{
    // Empty parts are dropped: "a//b/" gives a and b, and an empty path gives an empty list, which
    // is a valid answer meaning the folder itself. "a/../b" gives nothing, because of its second
    // part.
    const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (!plainName(part)) {
            setFailure(failure, QStringLiteral("the name %1 is not plain").arg(part));
            return std::nullopt;
        }
    }
    return parts;
}

#ifdef Q_OS_WIN
std::wstring native(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

QString lastError()
{
    return qt_error_string(int(GetLastError()));
}
#else
// Gives a temporary: the constData() taken from it is valid only to the end of the full
// expression, which is why it is called inside each system call and its pointer never stored.
QByteArray encoded(const QString& name)
{
    return QFile::encodeName(name);
}

QString lastError()
{
    return qt_error_string(errno);
}
#endif

} // namespace

// Owns one open folder of the system and closes it when the last shared_ptr to it goes. The
// starting value stands for nothing held, so an unfilled one closes nothing.
struct FolderHandle::Held {
#ifdef Q_OS_WIN
    HANDLE handle = INVALID_HANDLE_VALUE;
    std::shared_ptr<Held> parent; // the chain above stays held: none of its folders can be renamed
    ~Held()
    {
        // The body runs before the parent member is let go, so a chain closes from the deepest
        // folder upwards.
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    }
#else
    int fd = -1;
    ~Held()
    {
        if (fd >= 0)
            ::close(fd);
    }
#endif
};

FolderHandle::~FolderHandle() = default;
// Moving empties the source's held_, so it counts as closed afterwards and its methods refuse to
// work.
FolderHandle::FolderHandle(FolderHandle&& other) noexcept = default;
FolderHandle& FolderHandle::operator=(FolderHandle&& other) noexcept = default;

bool FolderHandle::isOpen() const
{
    return bool(held_);
}

// Only joins text and asks the system nothing. QDir gives an absolute name back as it is, so a
// name from a caller has to pass plainName before it comes here.
QString FolderHandle::pathOf(const QString& name) const
{
    return QDir(path_).filePath(name);
}

#ifdef Q_OS_WIN
namespace {

// A folder opened without following a reparse point, and without letting others delete or rename it
// while it is held. Null when it is no folder or a reparse point (a junction, a link).
HANDLE openFolder(const QString& path, QString* failure)
{
    // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder at all. With
    // FILE_FLAG_OPEN_REPARSE_POINT a junction is opened as itself, so that the attributes below
    // show it. Leaving out FILE_SHARE_DELETE is what keeps the folder under its name while it is
    // held.
    const HANDLE handle = CreateFileW(native(path).c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        setFailure(failure, lastError());
        return INVALID_HANDLE_VALUE;
    }
    // Asked of the handle and not of the path, so the answer is about the very object that will be
    // held.
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(handle, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        || !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        CloseHandle(handle);
        setFailure(failure, QStringLiteral("it is a link or no folder"));
        return INVALID_HANDLE_VALUE;
    }
    return handle;
}

} // namespace

FolderHandle FolderHandle::open(const QString& path, QString* failure)
{
    FolderHandle folder;
    const QString canonical = canonicalFolder(path, failure);
    // When there is no canonical path the reason is already written, so openFolder is not called
    // and cannot replace it.
    const HANDLE handle = canonical.isEmpty() ? INVALID_HANDLE_VALUE : openFolder(canonical, failure);
    if (handle == INVALID_HANDLE_VALUE)
        return folder;
    folder.held_ = std::make_shared<Held>();
    folder.held_->handle = handle;
    // The paths below name the folder as it was opened: no link of the way to it can change under the
    // held handle.
    folder.path_ = QDir::cleanPath(canonical);
    return folder;
}

// Opens each part while everything above it is held, so the path built so far cannot come to mean
// another folder in between. For "a/b" the result holds b, whose parent is a, whose parent is this
// folder. On a failure the local chain goes out of scope and closes what was opened on the way.
FolderHandle FolderHandle::below(const QString& relative, QString* failure) const
{
    FolderHandle folder;
    if (!held_)
        return folder;
    const std::optional<QStringList> parts = plainParts(relative, failure);
    if (!parts)
        return folder;
    // With no parts the loop does nothing and the result shares this folder's handle.
    std::shared_ptr<Held> at = held_;
    QString path = path_;
    for (const QString& part : *parts) {
        path = QDir(path).filePath(part);
        const HANDLE handle = openFolder(path, failure);
        if (handle == INVALID_HANDLE_VALUE)
            return folder;
        auto next = std::make_shared<Held>();
        next->handle = handle;
        // Without the parent the folders between would be closed once the walk is over, and the
        // path kept in the result would no longer be pinned.
        next->parent = at;
        at = next;
    }
    folder.held_ = at;
    folder.path_ = path;
    return folder;
}

// Missing also stands for an unopened folder, a name that is not plain and attributes that could
// not be read.
FolderHandle::Kind FolderHandle::kindOf(const QString& name) const
{
    if (!held_ || !plainName(name))
        return Kind::Missing;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(native(pathOf(name)).c_str(), GetFileExInfoStandard, &data))
        return Kind::Missing;
    // Tested before the folder bit, because a junction carries both and must not be taken for a
    // folder that can be entered.
    if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return Kind::Other;
    return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? Kind::Folder : Kind::File;
}

// An unopened folder or a failed search gives an empty list, the same as a folder without entries.
// The names come in the order the system gives them.
QStringList FolderHandle::entries() const
{
    QStringList names;
    if (!held_)
        return names;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(native(pathOf(QStringLiteral("*"))).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        const QString name = QString::fromWCharArray(found.cFileName);
        if (name != QLatin1String(".") && name != QLatin1String(".."))
            names << name;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

bool FolderHandle::makeFolder(const QString& name, QString* failure) const
{
    if (!held_ || !plainName(name))
        return false;
    // A folder that is there already counts as made; a file or a link under that name does not.
    if (CreateDirectoryW(native(pathOf(name)).c_str(), nullptr) || kindOf(name) == Kind::Folder)
        return true;
    setFailure(failure, lastError());
    return false;
}

// Success means that the name is gone, so one that was missing from the start is a success. An
// empty folder is removed here as well.
bool FolderHandle::remove(const QString& name, QString* failure) const
{
    if (!held_ || !plainName(name))
        return false;
    const Kind kind = kindOf(name);
    if (kind == Kind::Missing)
        return true;
    // A reparse point that stands for a folder goes with RemoveDirectoryW, which never follows it.
    const DWORD attributes = GetFileAttributesW(native(pathOf(name)).c_str());
    const bool ok = (attributes & FILE_ATTRIBUTE_DIRECTORY) ? RemoveDirectoryW(native(pathOf(name)).c_str())
                                                            : DeleteFileW(native(pathOf(name)).c_str());
    if (!ok)
        setFailure(failure, lastError());
    return ok;
}

// Takes only an empty folder; unlike remove, it reports a missing name as a failure.
bool FolderHandle::removeFolder(const QString& name, QString* failure) const
{
    if (!held_ || !plainName(name))
        return false;
    const bool ok = RemoveDirectoryW(native(pathOf(name)).c_str());
    if (!ok)
        setFailure(failure, lastError());
    return ok;
}

// Gives a descriptor the caller must close, or -1. The kind is checked on the open handle, so a
// link, a folder or a device is turned away however the name changes meanwhile.
int FolderHandle::openFile(const QString& name) const
{
    if (!held_ || !plainName(name))
        return -1;
    const HANDLE handle = CreateFileW(native(pathOf(name)).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return -1;
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info)
        || (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY))) {
        CloseHandle(handle);
        return -1;
    }
    // The descriptor takes the handle over: closing it closes both. Binary mode keeps line ends
    // from being translated.
    return _open_osfhandle(intptr_t(handle), _O_RDONLY | _O_BINARY);
}

int FolderHandle::createFile(const QString& name) const
{
    if (!held_ || !plainName(name))
        return -1;
    // CREATE_NEW fails when the name exists, so an existing file is never opened or emptied here.
    // Until the descriptor is closed others may read the file but not write or delete it.
    const HANDLE handle = CreateFileW(native(pathOf(name)).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return -1;
    return _open_osfhandle(intptr_t(handle), _O_RDWR | _O_BINARY);
}

bool FolderHandle::sync() const
{
    return isOpen(); // a folder's names reach the disk with the folder on this system
}

bool moveEntry(const FolderHandle& from, const QString& name, const FolderHandle& to, const QString& toName, QString* failure)
{
    if (!from.isOpen() || !to.isOpen() || !plainName(name) || !plainName(toName))
        return false;
    // Both folders are held without the right to delete them: the two paths stand for them until the
    // move is made. A reparse point at name is moved as itself.
    const bool ok = MoveFileExW(native(from.pathOf(name)).c_str(), native(to.pathOf(toName)).c_str(), MOVEFILE_REPLACE_EXISTING);
    if (!ok)
        setFailure(failure, lastError());
    return ok;
}

#else

FolderHandle FolderHandle::open(const QString& path, QString* failure)
{
    FolderHandle folder;
    const QString canonical = canonicalFolder(path, failure);
    if (canonical.isEmpty())
        return folder;
    // O_DIRECTORY refuses a file, and O_NOFOLLOW refuses a link that took the last part's place
    // after the path was resolved. The descriptor stays with the folder itself, even when that is
    // renamed later.
    const int fd = ::open(encoded(canonical).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        setFailure(failure, lastError());
        return folder;
    }
    folder.held_ = std::make_shared<Held>();
    folder.held_->fd = fd;
    folder.path_ = QDir::cleanPath(path);
    return folder;
}

// Each part is opened relative to the descriptor of the one before, never by the whole path, so
// renaming a folder above cannot lead the walk elsewhere. A link at any part makes openat fail.
FolderHandle FolderHandle::below(const QString& relative, QString* failure) const
{
    FolderHandle folder;
    if (!held_)
        return folder;
    const std::optional<QStringList> parts = plainParts(relative, failure);
    if (!parts)
        return folder;
    int at = held_->fd;
    QString path = path_;
    std::shared_ptr<Held> held;
    for (const QString& part : *parts) {
        const int fd = ::openat(at, encoded(part).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            // Read before the return, since closing the folder held so far could change errno.
            setFailure(failure, lastError());
            return folder;
        }
        // Replacing held closes the folder before, which is no longer needed once its child is
        // open. Only the last one stays open, where Windows keeps the whole chain.
        held = std::make_shared<Held>();
        held->fd = fd;
        at = fd;
        path = QDir(path).filePath(part);
    }
    // No parts, as in below(QString()): the descriptor is duplicated, so that the result owns one
    // of its own and closing it leaves this folder's open.
    if (!held) {
        const int fd = ::fcntl(at, F_DUPFD_CLOEXEC, 0);
        if (fd < 0)
            return folder;
        held = std::make_shared<Held>();
        held->fd = fd;
    }
    folder.held_ = held;
    folder.path_ = path;
    return folder;
}

FolderHandle::Kind FolderHandle::kindOf(const QString& name) const
{
    if (!held_ || !plainName(name))
        return Kind::Missing;
    struct stat info;
    // Looks at the entry itself: a link gives Other, whatever it points to, as do pipes and
    // devices.
    if (::fstatat(held_->fd, encoded(name).constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return Kind::Missing;
    if (S_ISREG(info.st_mode))
        return Kind::File;
    return S_ISDIR(info.st_mode) ? Kind::Folder : Kind::Other;
}

QStringList FolderHandle::entries() const
{
    QStringList names;
    if (!held_)
        return names;
    // The folder is opened anew and not duplicated: a duplicate shares its read position, so a
    // second listing would start where the first one ended.
    const int fd = ::openat(held_->fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return names;
    // From here the stream owns the descriptor and closedir closes it; only when fdopendir fails
    // is it still ours to close.
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name != QLatin1String(".") && name != QLatin1String(".."))
            names << name;
    }
    ::closedir(dir);
    return names;
}

bool FolderHandle::makeFolder(const QString& name, QString* failure) const
{
    if (!held_ || !plainName(name))
        return false;
    // The umask takes its bits from 0777. An existing folder counts as made, but a link to one
    // does not, since kindOf does not follow it.
    if (::mkdirat(held_->fd, encoded(name).constData(), 0777) == 0 || kindOf(name) == Kind::Folder)
        return true;
    setFailure(failure, lastError());
    return false;
}

bool FolderHandle::remove(const QString& name, QString* failure) const
{
    if (!held_ || !plainName(name))
        return false;
    // Without AT_REMOVEDIR this is for files and links, and a link goes without its target. A name
    // already gone counts as removed.
    if (::unlinkat(held_->fd, encoded(name).constData(), 0) == 0 || errno == ENOENT)
        return true;
    setFailure(failure, lastError());
    return false;
}

bool FolderHandle::removeFolder(const QString& name, QString* failure) const
{
    if (!held_ || !plainName(name))
        return false;
    // Removes an empty folder only. A missing name is a failure here, unlike in remove.
    if (::unlinkat(held_->fd, encoded(name).constData(), AT_REMOVEDIR) == 0)
        return true;
    setFailure(failure, lastError());
    return false;
}

int FolderHandle::openFile(const QString& name) const
{
    if (!held_ || !plainName(name))
        return -1;
    // Not blocking: a pipe planted under the name must not hold the program.
    const int fd = ::openat(held_->fd, encoded(name).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    // Asked of the open descriptor, so the file checked is the file returned. Once it is known to
    // be a regular one, the blocking mode is put back for the caller, who must close it.
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

int FolderHandle::createFile(const QString& name) const
{
    if (!held_ || !plainName(name))
        return -1;
    // O_EXCL makes the call fail when anything has the name, a dangling link included, so the
    // descriptor is always for a new file. The umask applies to 0666.
    return ::openat(held_->fd, encoded(name).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

// Flushes the folder's own entries, so that names created, moved or removed in it last through a
// power cut; the contents of the files need their own flush. A call broken off by a signal is
// repeated.
bool FolderHandle::sync() const
{
    if (!held_)
        return false;
    int rc;
    do
        rc = ::fsync(held_->fd);
    while (rc != 0 && errno == EINTR);
    return rc == 0;
}

bool moveEntry(const FolderHandle& from, const QString& name, const FolderHandle& to, const QString& toName, QString* failure)
{
    if (!from.isOpen() || !to.isOpen() || !plainName(name) || !plainName(toName)) {
        setFailure(failure, QStringLiteral("the name is not plain"));
        return false;
    }
    // An existing file at toName is replaced in one step, so others see either the old or the new
    // one. Both folders must be on the same file system.
    if (::renameat(from.held_->fd, encoded(name).constData(), to.held_->fd, encoded(toName).constData()) == 0)
        return true;
    setFailure(failure, lastError());
    return false;
}

#endif

// For "a/b" it makes a, steps into it, then makes b there. Folders already made stay when a later
// part fails. A part such as ".." is refused by makeFolder.
FolderHandle FolderHandle::makeBelow(const QString& relative, QString* failure) const
{
    // The empty path gives a second hold on this same folder, which the loop can replace step by
    // step while this one stays as it is.
    FolderHandle at = below(QString(), failure);
    for (const QString& part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (!at.makeFolder(part, failure))
            return {};
        at = at.below(part, failure);
        if (!at.isOpen())
            return {};
    }
    return at;
}

// Deletes depth first and goes on after a failure, so as much as possible is removed; true means
// that nothing is left. Each level keeps its folder open while it works on the entries inside.
bool FolderHandle::removeTree(const QString& name, QString* failure) const
{
    if (!held_ || !plainName(name))
        return false;
    const Kind kind = kindOf(name);
    if (kind == Kind::Missing)
        return true;
    if (kind != Kind::Folder)
        return remove(name, failure);
    bool whole = true;
    {
        FolderHandle inside = below(name, failure);
        if (!inside.isOpen())
            return remove(name, failure); // no folder any more: a link put in its place goes itself
        // The call stands before "&& whole": the other way round, the first failure would skip
        // every entry after it. The names are listed in full before the first is deleted.
        for (const QString& entry : inside.entries())
            whole = inside.removeTree(entry, failure) && whole;
    } // let go before the folder is removed (on Windows a held folder cannot be)
    if (removeFolder(name, failure))
        return whole;
    // A link that took the folder's place meanwhile goes itself.
    return kindOf(name) == Kind::Other && remove(name, failure) && whole;
}

// Works on the text alone. With the folder "/data/x", the path "/data/x/a/b" gives a and b, while
// "/data/xy/a" gives nothing, thanks to the slash added to the base. The folder itself also gives
// an empty list, so callers cannot tell it from a refused path.
QStringList partsBelow(const QString& folder, const QString& path)
{
    const QString base = QDir::cleanPath(folder);
    if (!path.startsWith(base + QLatin1Char('/')))
        return {};
    // Empty parts are kept here, unlike in plainParts, so a doubled or trailing slash makes the
    // whole path refused.
    const QStringList parts = path.mid(base.size() + 1).split(QLatin1Char('/'));
    for (const QString& part : parts) {
        if (!plainName(part))
            return {};
    }
    return parts;
}

} // namespace io
