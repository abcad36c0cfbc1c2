#include "platform/db/OpenMark.h"

#include "platform/db/Paths.h"
#include "platform/db/TableFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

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
        int rc;
        do
            rc = ::flock(fd, (mode == Mode::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB);
        while (rc != 0 && errno == EINTR);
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
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        ::unlink(QFile::encodeName(path_).constData());
    ::close(fd);
#endif
}

} // namespace db
