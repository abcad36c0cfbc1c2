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

[[maybe_unused]] bool locksUnshared() { return unsharedFlag().load(); }

const QString presencePrefix = QStringLiteral(".presence-");

} // namespace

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
#ifndef Q_OS_WIN
        fd_ = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd_ < 0)
            return; // a folder this process cannot write: nobody is told of it, and nobody is harmed
        if (!locksUnshared())
            ::flock(fd_, LOCK_EX | LOCK_NB);
        beat();
        beating_ = std::thread([this] {
            std::unique_lock<std::mutex> lock(mutex_);
            while (!stop_.wait_for(lock, std::chrono::milliseconds(500), [this] { return stopping_; }))
                beat();
        });
#endif
    }
    ~Presence()
    {
#ifndef Q_OS_WIN
        if (fd_ < 0)
            return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        stop_.notify_all();
        beating_.join();
        ::unlink(QFile::encodeName(path_).constData());
        ::close(fd_);
#endif
    }
    Presence(const Presence&) = delete;
    Presence& operator=(const Presence&) = delete;

    QString fileName() const { return QFileInfo(path_).fileName(); }

private:
    void beat()
    {
#ifndef Q_OS_WIN
        const QByteArray count = QByteArray::number(++count_).leftJustified(20, ' ');
        if (::pwrite(fd_, count.constData(), size_t(count.size()), 0) < 0) {
            // A record that cannot be kept fresh reads as left by a dead process: it is removed.
        }
#endif
    }

    QString path_;
    int fd_ = -1;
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
[[maybe_unused]] QString ownPresence(const QString& folder)
{
    const std::lock_guard<std::mutex> lock(presencesMutex);
    const std::shared_ptr<Presence> presence = presences().value(folderKey(folder)).lock();
    return presence ? presence->fileName() : QString();
}

[[maybe_unused]] QByteArray readCount(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(64) : QByteArray();
}

} // namespace

void setLocksUnshared(bool unshared) { unsharedFlag() = unshared; }

QString unsharedLocksRefusal(const QString& folder)
{
#ifdef Q_OS_WIN
    Q_UNUSED(folder);
    return {};
#else
    const QDir dir(folder);
    const QString own = ownPresence(folder);
    const QStringList records =
        dir.entryList({presencePrefix + QStringLiteral("*.lck")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : records) {
        if (name == own)
            continue;
        const QString path = dir.filePath(name);
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            continue;
        int rc = 0;
        while (!locksUnshared() && (rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
        }
        if (rc != 0) {
            ::close(fd); // held: a workstation whose locks reach this one
            continue;
        }
        // Its lock was free: a process that died, or one whose locks do not reach this one.
        const QByteArray first = readCount(path);
        bool moving = false;
        QElapsedTimer waited;
        waited.start();
        while (!moving && waited.elapsed() < 2000) {
            QThread::msleep(100);
            moving = readCount(path) != first;
        }
        if (!moving)
            ::unlink(QFile::encodeName(path).constData());
        ::close(fd);
        if (moving)
            return QStringLiteral("The folder %1 cannot be shared by several workstations: another workstation is working "
                                  "in it, and the locks that keep their changes apart do not reach from one to the other "
                                  "(a folder mounted through sshfs or kept in step by a sync program). Nothing was "
                                  "changed. Put the folder on a share whose locks reach every workstation, or work in it "
                                  "from one workstation at a time.")
                .arg(QDir::toNativeSeparators(QDir::cleanPath(folder)));
    }
    return {};
#endif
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
    HANDLE handle = CreateFileW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(path).utf16()),
                                GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    BY_HANDLE_FILE_INFORMATION info = {};
    if (handle != INVALID_HANDLE_VALUE && (!GetFileInformationByHandle(handle, &info)
                                           || (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)))) {
        CloseHandle(handle);
        handle = INVALID_HANDLE_VALUE;
        result = Outcome::Refused;
    }
    if (handle != INVALID_HANDLE_VALUE) {
        OVERLAPPED overlapped = {};
        const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (mode == Mode::Exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
        if (LockFileEx(handle, flags, 0, 1, 0, &overlapped)) {
            mark.reset(new OpenMark(path, reinterpret_cast<qintptr>(handle)));
            result = Outcome::Taken;
        } else {
            CloseHandle(handle);
            result = Outcome::Busy;
        }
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
        if (fd < 0 && errno != ELOOP)
            fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) {
            if (errno == ELOOP)
                result = Outcome::Refused;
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
            const bool busy = errno == EWOULDBLOCK;
            ::close(fd);
            if (busy && mode == Mode::Shared && waited.elapsed() < busyTimeout()) {
                QThread::msleep(10);
                continue;
            }
            result = busy ? Outcome::Busy : Outcome::Unavailable;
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

QString OpenMark::refusedMessage(const QString& tablePath)
{
    return QStringLiteral("The open mark %1 of the table file %2 is a link or not a plain file; the table is not opened.")
        .arg(QDir::toNativeSeparators(openMarkPath(tablePath)), QDir::toNativeSeparators(tablePath));
}

OpenMark::~OpenMark()
{
#ifdef Q_OS_WIN
    CloseHandle(reinterpret_cast<HANDLE>(handle_));
#else
    // The last holder removes the side file, so marks do not pile up beside tables long gone.
    const int fd = int(handle_);
    if (!locksUnshared() && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        ::unlink(QFile::encodeName(path_).constData());
    ::close(fd);
#endif
}

} // namespace db
