#include "platform/db/OpenMark.h"

#include "platform/db/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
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
    const HANDLE handle = CreateFileW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(path).utf16()),
                                      GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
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
    const QByteArray name = QFile::encodeName(path);
    int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        int rc;
        do
            rc = ::flock(fd, (mode == Mode::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB);
        while (rc != 0 && errno == EINTR);
        if (rc == 0) {
            mark.reset(new OpenMark(path, fd));
            result = Outcome::Taken;
        } else {
            result = errno == EWOULDBLOCK ? Outcome::Busy : Outcome::Unavailable;
            ::close(fd);
        }
    }
#endif
    if (outcome)
        *outcome = result;
    return mark;
}

OpenMark::~OpenMark()
{
#ifdef Q_OS_WIN
    CloseHandle(reinterpret_cast<HANDLE>(handle_));
#else
    ::close(int(handle_));
#endif
}

} // namespace db
