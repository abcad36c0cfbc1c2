#include "platform/db/OpenMark.h"

#include "platform/db/Paths.h"
#include "platform/db/TableFile.h"
#include "platform/db/Types.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace db {

QString openMarkPath(const QString& tablePath)
{
    const QFileInfo table(tablePath);
    return resolvePath(table.absolutePath(), table.completeBaseName() + QStringLiteral(".lck"));
}

namespace {

std::atomic<bool>& unsharedFlag()
{
    static std::atomic<bool> flag{false};
    return flag;
}

bool locksUnshared() { return unsharedFlag().load(); }

const QString presencePrefix = QStringLiteral(".presence-");

// What the system answered to the last mark this thread could not lock.
thread_local QString lastLockFailure;

QString shownFolder(const QString& folder)
{
    return QDir::toNativeSeparators(QDir::cleanPath(folder));
}

QString unsharedMessage(const QString& folder)
{
    return QStringLiteral("The folder %1 cannot be shared by several workstations: another workstation is working "
                          "in it, and the locks that keep their changes apart do not reach from one to the other "
                          "(a folder mounted through sshfs or kept in step by a sync program). Nothing was "
                          "changed. Put the folder on a share whose locks reach every workstation, or work in it "
                          "from one workstation at a time.")
        .arg(shownFolder(folder));
}

#ifdef Q_OS_WIN
QString systemText(DWORD code)
{
    wchar_t* text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   code, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    const QString message = text ? QString::fromWCharArray(text).trimmed() : QStringLiteral("error %1").arg(code);
    LocalFree(text);
    return message;
}
#else
QString systemText(int code)
{
    return QString::fromLocal8Bit(::strerror(code));
}
#endif

// A presence record is locked on a byte far past its count: on Windows a locked range cannot be read by
// others, and the count must stay readable. flock has no ranges and locks the whole file.
constexpr quint32 presenceLockOffset = 0x40000000;

// One presence record of another process, opened for its lock and its count. Only plain files are
// opened, never through a link and never waiting on a pipe planted under a record's name.
class PresenceRecord {
public:
    enum class Opened { Yes, Gone, NotPlain, Failed };
    enum class Lock { Taken, Held, Failed };

    Opened open(const QString& path, QString& why)
    {
#ifdef Q_OS_WIN
        handle_ = CreateFileW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(path).utf16()), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (handle_ == INVALID_HANDLE_VALUE) {
            const DWORD code = GetLastError();
            if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND)
                return Opened::Gone;
            why = systemText(code);
            return Opened::Failed;
        }
        BY_HANDLE_FILE_INFORMATION info = {};
        if (GetFileType(handle_) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle_, &info) ||
            (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
            return Opened::NotPlain;
#else
        const QByteArray name = QFile::encodeName(path);
        fd_ = ::open(name.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd_ < 0 && errno == EACCES) // another account's record: its lock is taken as well through a read
            fd_ = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd_ < 0) {
            if (errno == ENOENT)
                return Opened::Gone;
            if (errno == ELOOP || errno == ENXIO)
                return Opened::NotPlain;
            why = systemText(errno);
            return Opened::Failed;
        }
        struct stat kind;
        if (::fstat(fd_, &kind) != 0 || !S_ISREG(kind.st_mode))
            return Opened::NotPlain;
#endif
        return Opened::Yes;
    }

    Lock lock(QString& why)
    {
        if (locksUnshared())
            return Lock::Taken;
#ifdef Q_OS_WIN
        OVERLAPPED overlapped = {};
        overlapped.Offset = presenceLockOffset;
        if (LockFileEx(handle_, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &overlapped))
            return Lock::Taken;
        const DWORD code = GetLastError();
        if (code == ERROR_LOCK_VIOLATION || code == ERROR_IO_PENDING)
            return Lock::Held;
        why = systemText(code);
        return Lock::Failed;
#else
        int rc = 0;
        while ((rc = ::flock(fd_, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
        }
        if (rc == 0)
            return Lock::Taken;
        if (errno == EWOULDBLOCK)
            return Lock::Held;
        why = systemText(errno);
        return Lock::Failed;
#endif
    }

    QByteArray count() const
    {
        QByteArray bytes(64, '\0');
#ifdef Q_OS_WIN
        OVERLAPPED overlapped = {};
        DWORD got = 0;
        if (!ReadFile(handle_, bytes.data(), DWORD(bytes.size()), &got, &overlapped))
            got = 0;
        bytes.truncate(int(got));
#else
        const ssize_t got = ::pread(fd_, bytes.data(), size_t(bytes.size()), 0);
        bytes.truncate(got < 0 ? 0 : qsizetype(got));
#endif
        return bytes;
    }

    PresenceRecord() = default;
#ifdef Q_OS_WIN
    PresenceRecord(PresenceRecord&& other) noexcept
    {
        std::swap(handle_, other.handle_);
    }
#else
    PresenceRecord(PresenceRecord&& other) noexcept
    {
        std::swap(fd_, other.fd_);
    }
#endif
    PresenceRecord(const PresenceRecord&) = delete;
    PresenceRecord& operator=(const PresenceRecord&) = delete;
    PresenceRecord& operator=(PresenceRecord&&) = delete;
    ~PresenceRecord()
    {
#ifdef Q_OS_WIN
        if (handle_ != INVALID_HANDLE_VALUE)
            CloseHandle(handle_);
#else
        if (fd_ >= 0)
            ::close(fd_);
#endif
    }

private:
#ifdef Q_OS_WIN
    HANDLE handle_ = INVALID_HANDLE_VALUE;
#else
    int fd_ = -1;
#endif
};

void removeFile(const QString& path)
{
#ifdef Q_OS_WIN
    DeleteFileW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(path).utf16()));
#else
    ::unlink(QFile::encodeName(path).constData());
#endif
}

} // namespace

QString brokenLocksMessage(const QString& folder, const QString& detail)
{
    return QStringLiteral("The locks of the folder %1 do not work (%2): no workstation can tell there whether another "
                          "one has its tables open or is replacing them, so nothing is opened or replaced in it. "
                          "Nothing was changed. Put the folder on a share whose locks work, or on this computer's "
                          "own disk.")
        .arg(shownFolder(folder), detail);
}

// This process's presence record in one folder, kept while any shared mark of the folder is held.
class Presence {
public:
    explicit Presence(const QString& folder)
    {
        static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
        QString name = presencePrefix;
        for (int i = 0; i < 10; ++i)
            name += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof(letters) - 1))]);
        path_ = QDir(folder).filePath(name + QStringLiteral(".lck"));
#ifdef Q_OS_WIN
        handle_ = CreateFileW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(path_).utf16()),
                              GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (handle_ == INVALID_HANDLE_VALUE)
            return; // a folder this process cannot write: nobody is told of it, and nobody is harmed
        if (!locksUnshared()) {
            OVERLAPPED overlapped = {};
            overlapped.Offset = presenceLockOffset;
            LockFileEx(handle_, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &overlapped);
        }
#else
        fd_ = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd_ < 0)
            return; // a folder this process cannot write: nobody is told of it, and nobody is harmed
        if (!locksUnshared())
            ::flock(fd_, LOCK_EX | LOCK_NB);
#endif
        kept_ = true;
        beat();
        beating_ = std::thread([this] {
            std::unique_lock<std::mutex> lock(mutex_);
            while (!stop_.wait_for(lock, std::chrono::milliseconds(500), [this] { return stopping_; }))
                beat();
        });
    }
    ~Presence()
    {
        if (!kept_)
            return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        stop_.notify_all();
        beating_.join();
        removeFile(path_);
#ifdef Q_OS_WIN
        CloseHandle(handle_);
#else
        ::close(fd_);
#endif
    }
    Presence(const Presence&) = delete;
    Presence& operator=(const Presence&) = delete;

    QString fileName() const { return QFileInfo(path_).fileName(); }

private:
    void beat()
    {
        // A record that cannot be kept fresh reads as left by a dead process: it is removed.
        const QByteArray count = QByteArray::number(++count_).leftJustified(20, ' ');
#ifdef Q_OS_WIN
        OVERLAPPED overlapped = {};
        DWORD written = 0;
        WriteFile(handle_, count.constData(), DWORD(count.size()), &written, &overlapped);
#else
        if (::pwrite(fd_, count.constData(), size_t(count.size()), 0) < 0) {
        }
#endif
    }

    QString path_;
#ifdef Q_OS_WIN
    HANDLE handle_ = INVALID_HANDLE_VALUE;
#else
    int fd_ = -1;
#endif
    bool kept_ = false;
    qint64 count_ = 0;
    std::mutex mutex_;
    std::condition_variable stop_;
    bool stopping_ = false;
    std::thread beating_;
};

namespace {

std::mutex presencesMutex;

QHash<QString, std::weak_ptr<Presence>>& presences()
{
    static QHash<QString, std::weak_ptr<Presence>> held;
    return held;
}

QString folderKey(const QString& folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) : canonical;
}

std::shared_ptr<Presence> presenceIn(const QString& folder)
{
    const std::lock_guard<std::mutex> lock(presencesMutex);
    std::weak_ptr<Presence>& slot = presences()[folderKey(folder)];
    std::shared_ptr<Presence> presence = slot.lock();
    if (!presence) {
        presence = std::make_shared<Presence>(folder);
        slot = presence;
    }
    return presence;
}

// The file name of this process's own record in the folder, when it keeps one.
QString ownPresence(const QString& folder)
{
    const std::lock_guard<std::mutex> lock(presencesMutex);
    const std::shared_ptr<Presence> presence = presences().value(folderKey(folder)).lock();
    return presence ? presence->fileName() : QString();
}

} // namespace

void setLocksUnshared(bool unshared) { unsharedFlag() = unshared; }

QString unsharedLocksRefusal(const QString& folder)
{
    const QDir dir(folder);
    const QString own = ownPresence(folder);
    // Only plain files: a pipe or a device of a record's name is none the program made.
    const QStringList names = dir.entryList({presencePrefix + QStringLiteral("*.lck")}, QDir::Files | QDir::Hidden,
                                            QDir::Name);
    // The records whose lock was free, each held while their counts are watched: a process that died,
    // or one whose locks do not reach this one.
    struct Unheld {
        QString path;
        PresenceRecord record;
        QByteArray first;
    };
    std::vector<Unheld> unheld;
    for (const QString& name : names) {
        if (name == own)
            continue;
        const QString path = dir.filePath(name);
        PresenceRecord record;
        QString why;
        switch (record.open(path, why)) {
        case PresenceRecord::Opened::Gone:
        case PresenceRecord::Opened::NotPlain:
            continue;
        case PresenceRecord::Opened::Failed:
            return unsharedMessage(folder); // its lock cannot be tried: nothing says it is shared
        case PresenceRecord::Opened::Yes:
            break;
        }
        switch (record.lock(why)) {
        case PresenceRecord::Lock::Held:
            continue; // a workstation whose locks reach this one
        case PresenceRecord::Lock::Failed:
            return brokenLocksMessage(folder, why);
        case PresenceRecord::Lock::Taken:
            break;
        }
        const QByteArray first = record.count();
        unheld.push_back({path, std::move(record), first});
    }
    if (unheld.empty())
        return {};
    // One wait for all of them: a live record moves every half second.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 2000) {
        QThread::msleep(100);
        for (const Unheld& record : unheld)
            if (record.record.count() != record.first)
                return unsharedMessage(folder);
    }
    for (const Unheld& stale : unheld)
        removeFile(stale.path);
    return {};
}

void refuseUnsharedLocks(const QString& folder)
{
    const QString refusal = unsharedLocksRefusal(folder);
    if (!refusal.isEmpty())
        throw Error(refusal);
}

std::unique_ptr<OpenMark> OpenMark::take(const QString& tablePath, Mode mode, Outcome* outcome)
{
    const QString path = openMarkPath(tablePath);
    Outcome result = Outcome::Unavailable;
    std::unique_ptr<OpenMark> mark;
#ifdef Q_OS_WIN
    // As on the other systems: a last holder removes the side file as it goes (see the destructor), so a
    // mark locked on a file whose name has just gone is taken again on the new one, and a shared mark
    // waits a little for a holder that is removing it or holds it exclusively.
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    const auto openMark = [&name](DWORD access, DWORD disposition) {
        return CreateFileW(name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           disposition, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    };
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        HANDLE handle = openMark(GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
        DWORD failure = handle == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
        if (handle == INVALID_HANDLE_VALUE && failure == ERROR_ACCESS_DENIED) {
            // A folder this process may only read, where the mark is taken through a read; or a folder,
            // a link or a file being removed under the mark's name.
            handle = openMark(GENERIC_READ, OPEN_EXISTING);
            if (handle == INVALID_HANDLE_VALUE) {
                const DWORD attributes = GetFileAttributesW(name.c_str());
                const DWORD attributesFailure = attributes == INVALID_FILE_ATTRIBUTES ? GetLastError() : ERROR_SUCCESS;
                if (attributes != INVALID_FILE_ATTRIBUTES &&
                    (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
                    result = Outcome::Refused;
                    break;
                }
                // A file whose last holder is removing it answers "access denied" until its last handle
                // is closed, a moment later.
                if ((attributes != INVALID_FILE_ATTRIBUTES || attributesFailure == ERROR_ACCESS_DENIED) &&
                    waited.elapsed() < busyTimeout()) {
                    QThread::msleep(10);
                    continue;
                }
            }
        }
        if (handle == INVALID_HANDLE_VALUE) {
            // A folder this process cannot write, or one that is gone: no table is written from here.
            const bool unwritable = failure == ERROR_ACCESS_DENIED || failure == ERROR_WRITE_PROTECT ||
                failure == ERROR_DISK_FULL || failure == ERROR_HANDLE_DISK_FULL || failure == ERROR_PATH_NOT_FOUND ||
                failure == ERROR_FILE_NOT_FOUND;
            if (!unwritable) {
                lastLockFailure = systemText(failure);
                result = Outcome::Unlocked;
            }
            break;
        }
        BY_HANDLE_FILE_INFORMATION info = {};
        if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info) ||
            (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY))) {
            CloseHandle(handle);
            result = Outcome::Refused;
            break;
        }
        if (!locksUnshared()) {
            OVERLAPPED overlapped = {};
            const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (mode == Mode::Exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
            if (!LockFileEx(handle, flags, 0, 1, 0, &overlapped)) {
                const DWORD code = GetLastError();
                CloseHandle(handle);
                // Only a lock another holds is Busy; any other answer means the share's locks do not work.
                const bool held = code == ERROR_LOCK_VIOLATION || code == ERROR_IO_PENDING;
                if (held && mode == Mode::Shared && waited.elapsed() < busyTimeout()) {
                    QThread::msleep(10);
                    continue;
                }
                if (held) {
                    result = Outcome::Busy;
                } else {
                    lastLockFailure = systemText(code);
                    result = Outcome::Unlocked;
                }
                break;
            }
        }
        // The name must still hold the file locked: its last holder may have removed it meanwhile.
        HANDLE now = openMark(FILE_READ_ATTRIBUTES, OPEN_EXISTING);
        BY_HANDLE_FILE_INFORMATION nowInfo = {};
        const bool same = now != INVALID_HANDLE_VALUE && GetFileInformationByHandle(now, &nowInfo) &&
            nowInfo.dwVolumeSerialNumber == info.dwVolumeSerialNumber && nowInfo.nFileIndexHigh == info.nFileIndexHigh &&
            nowInfo.nFileIndexLow == info.nFileIndexLow;
        if (now != INVALID_HANDLE_VALUE)
            CloseHandle(now);
        if (same) {
            mark.reset(new OpenMark(path, reinterpret_cast<qintptr>(handle)));
            result = Outcome::Taken;
            break;
        }
        CloseHandle(handle);
        if (waited.elapsed() >= busyTimeout())
            break;
    }
#else
    // A last holder removes the side file as it goes (see the destructor): a mark taken on a file that
    // has just been removed is taken again on the new one, and a shared mark waits a little for a holder
    // that is removing it.
    const QByteArray name = QFile::encodeName(path);
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // Never through a link, never blocking on a pipe planted under the mark's name.
        int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
        int failure = errno;
        if (fd < 0 && failure != ELOOP) {
            fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
            if (fd < 0 && errno != ENOENT)
                failure = errno;
        }
        if (fd < 0) {
            // A folder this process cannot write (or one that is gone), where no table is written from
            // here; a link or a socket under the mark's name; or a share that failed otherwise.
            if (failure == ELOOP || failure == ENXIO) {
                result = Outcome::Refused;
            } else if (failure != EACCES && failure != EPERM && failure != EROFS && failure != ENOSPC &&
                       failure != EDQUOT && failure != ENOENT && failure != ENOTDIR) {
                lastLockFailure = systemText(failure);
                result = Outcome::Unlocked;
            }
            break;
        }
        struct stat kind;
        if (::fstat(fd, &kind) != 0 || !S_ISREG(kind.st_mode)) {
            ::close(fd);
            result = Outcome::Refused;
            break;
        }
        int rc = 0;
        while (!locksUnshared() && (rc = ::flock(fd, (mode == Mode::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB)) != 0 && errno == EINTR) {
        }
        if (rc != 0) {
            const int lockFailure = errno;
            ::close(fd);
            if (lockFailure == EWOULDBLOCK && mode == Mode::Shared && waited.elapsed() < busyTimeout()) {
                QThread::msleep(10);
                continue;
            }
            // Only a lock another holds is Busy; any other answer (ENOLCK of a share without locks,
            // EINVAL or EOPNOTSUPP of a file system that has none) says nothing of who holds the table.
            if (lockFailure == EWOULDBLOCK) {
                result = Outcome::Busy;
            } else {
                lastLockFailure = systemText(lockFailure);
                result = Outcome::Unlocked;
            }
            break;
        }
        struct stat held, onDisk;
        if (::fstat(fd, &held) == 0 && ::stat(name.constData(), &onDisk) == 0 && held.st_ino == onDisk.st_ino
            && held.st_dev == onDisk.st_dev) {
            mark.reset(new OpenMark(path, fd));
            result = Outcome::Taken;
            break;
        }
        ::close(fd);
    }
#endif
    if (mark && mode == Mode::Shared)
        mark->presence_ = presenceIn(QFileInfo(path).absolutePath());
    if (outcome)
        *outcome = result;
    return mark;
}

QString OpenMark::refusal(Outcome outcome, const QString& tablePath)
{
    if (outcome == Outcome::Refused)
        return refusedMessage(tablePath);
    if (outcome == Outcome::Unlocked)
        return brokenLocksMessage(QFileInfo(openMarkPath(tablePath)).absolutePath(), lastLockFailure);
    return {};
}

QString OpenMark::refusedMessage(const QString& tablePath)
{
    return QStringLiteral("The open mark %1 of the table file %2 is a link or not a plain file; the table is not opened.")
        .arg(QDir::toNativeSeparators(openMarkPath(tablePath)), QDir::toNativeSeparators(tablePath));
}

OpenMark::~OpenMark()
{
#ifdef Q_OS_WIN
    // The last holder removes the side file, so marks do not pile up beside tables long gone. Locks are
    // the handle's own: its shared lock goes, and an exclusive one taken at once says no one else holds it.
    const HANDLE handle = reinterpret_cast<HANDLE>(handle_);
    if (!locksUnshared()) {
        OVERLAPPED overlapped = {};
        UnlockFileEx(handle, 0, 1, 0, &overlapped);
        overlapped = {};
        if (LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &overlapped))
            removeFile(path_);
    }
    CloseHandle(handle);
#else
    // The last holder removes the side file, so marks do not pile up beside tables long gone.
    const int fd = int(handle_);
    if (!locksUnshared() && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        ::unlink(QFile::encodeName(path_).constData());
    ::close(fd);
#endif
}

} // namespace db
