#include "platform/db/PlainFile.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace db {

bool openPlainFile(QFile& file, const QString& path, Links links)
{
    file.close();
#ifdef Q_OS_WIN
    // A device name ("COM1", "NUL") or a pipe is no disk file; a reparse point is not followed when asked.
    const DWORD flags = FILE_ATTRIBUTE_NORMAL | (links == Links::Refused ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    HANDLE handle = CreateFileW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(path).utf16()), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, flags,
                                nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info = {};
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
        CloseHandle(handle);
        return false;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        return false;
    }
#else
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_NONBLOCK | O_CLOEXEC | (links == Links::Refused ? O_NOFOLLOW : 0));
    if (fd < 0)
        return false;
    struct stat kind;
    if (::fstat(fd, &kind) != 0 || !S_ISREG(kind.st_mode)) {
        ::close(fd);
        return false;
    }
    // A regular file never waits; reads go on as on any file.
    const int status = ::fcntl(fd, F_GETFL);
    if (status >= 0)
        ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
#endif
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
#ifdef Q_OS_WIN
        ::_close(fd);
#else
        ::close(fd);
#endif
        return false;
    }
    return true;
}

void removeJournalSquatter(const QString& tablePath)
{
#ifdef Q_OS_WIN
    // A folder holds no pipe or device under a file's name there (their names live in the device space).
    Q_UNUSED(tablePath);
#else
    const QByteArray journal = QFile::encodeName(tablePath + QStringLiteral("-journal"));
    struct stat entry, target;
    if (::lstat(journal.constData(), &entry) != 0 || S_ISREG(entry.st_mode) || S_ISDIR(entry.st_mode))
        return;
    if (S_ISLNK(entry.st_mode) &&
        (::stat(journal.constData(), &target) != 0 || S_ISREG(target.st_mode) || S_ISDIR(target.st_mode)))
        return;
    ::unlink(journal.constData());
#endif
}

std::optional<QByteArray> readPlainFile(const QString& path, qint64 maxBytes)
{
    QFile file;
    if (!openPlainFile(file, path))
        return std::nullopt;
    return maxBytes < 0 ? file.readAll() : file.read(maxBytes);
}

} // namespace db
