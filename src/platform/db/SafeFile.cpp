/*
 * Writes a file so that its target is replaced only when everything has been written: open, then
 * any number of writes, then commit. A failed write or commit goes through fail, which cancels and
 * throws, and a SafeFile destroyed before its commit cancels too, so the old target stays. Error
 * texts pass through reasonFor, which puts a full disk ahead of the system's own words. One fault
 * hook, shared by the whole process, can make write and commit fail as if the disk were full.
 */
#include "platform/db/SafeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <cerrno>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace db {

namespace {

WriteFault& faultHook()
{
    static WriteFault fault;
    return fault;
}

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

bool isDiskFull(const QString& systemText)
{
    // Only the system's text is at hand here, so it is compared with the text Qt makes for each
    // code; a used-up quota counts as a full disk.
    for (int code : {ENOSPC, EDQUOT})
        if (systemText == qt_error_string(code))
            return true;
    return false;
}

// A write failed: when the volume has no room left, that is the reason whatever the system said.
bool volumeFull(const QString& path)
{
    const QStorageInfo volume(QFileInfo(path).absolutePath());
    // A negative count means the free space is unknown and proves nothing; 4095 bytes left count
    // as full, 4096 do not.
    return volume.isValid() && volume.bytesAvailable() >= 0 && volume.bytesAvailable() < 4096;
}

QString reasonFor(const QString& systemText, const QString& path)
{
    if (isDiskFull(systemText) || volumeFull(path))
        return diskFullText();
    if (systemText.isEmpty() || systemText == QLatin1String("Unknown error"))
        return QStringLiteral("The system refused the write");
    return systemText;
}

} // namespace

QString diskFullText() { return QStringLiteral("The disk is full"); }

QString fileFailureReason(const QFileDevice& file) { return reasonFor(file.errorString(), file.fileName()); }

QString writeFailureReason(const QString& path, const QString& systemText) { return reasonFor(systemText, path); }

void setWriteFault(WriteFault fault) { faultHook() = std::move(fault); }

bool writeFaultFor(const QString& path) { return faultHook() && faultHook()(path); }

SafeFile::SafeFile(const QString& path) : path_(path), file_(path) {}

SafeFile::~SafeFile()
{
    if (file_.isOpen())
        cancel();
}

void SafeFile::open()
{
    if (QFileInfo(path_).isDir())
        throw Error(QStringLiteral("Cannot create file %1: a folder of that name is there.").arg(shown(path_)));
    if (!file_.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("Cannot create file %1: %2.").arg(shown(path_), fileFailureReason(file_)));
}

void SafeFile::write(const char* data, qint64 size)
{
    if (writeFaultFor(path_))
        fail(diskFullText());
    if (file_.write(data, size) != size || file_.error() != QFileDevice::NoError)
        fail(fileFailureReason(file_));
}

void SafeFile::commit()
{
    if (writeFaultFor(path_))
        fail(diskFullText());
    // The flush hands Qt's buffer to the system first; without it the fsync below would miss those
    // bytes.
    if (file_.error() != QFileDevice::NoError || !file_.flush() || file_.error() != QFileDevice::NoError)
        fail(fileFailureReason(file_));
#ifdef Q_OS_UNIX
    // Some file systems report a full disk only when the data reaches it.
    if (file_.handle() >= 0 && ::fsync(file_.handle()) != 0) {
        // Saved at once, since later calls may overwrite errno.
        const int code = errno;
        // These codes say that the file cannot be synced at all, not that data was lost, so the
        // commit goes on.
        if (code != EINVAL && code != EROFS && code != ENOTSUP)
            fail(reasonFor(qt_error_string(code), path_));
    }
#endif
    if (!file_.commit())
        fail(fileFailureReason(file_));
}

void SafeFile::cancel()
{
    if (!file_.isOpen())
        return;
    // A commit after cancelWriting removes the temporary file and leaves the target as it was.
    file_.cancelWriting();
    file_.commit();
}

void SafeFile::fail(const QString& reason)
{
    // The reason is already text by now, so whatever cancel does to the file's error state cannot
    // change the message.
    cancel();
    throw Error(QStringLiteral("Cannot write file %1: %2.").arg(shown(path_), reason));
}

void writeFileSafely(const QString& path, const QByteArray& bytes)
{
    SafeFile file(path);
    file.open();
    file.write(bytes);
    file.commit();
}

} // namespace db
