#include "platform/io/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStorageInfo>
#include <cerrno>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace io {

namespace {

WriteFault& faultHook()
{
    static WriteFault fault;
    return fault;
}

FileStepHook& stepHook()
{
    static FileStepHook hook;
    return hook;
}

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

bool isDiskFull(const QString& systemText)
{
    // Windows' C run-time has no quota code: its disks say only ENOSPC.
#ifdef EDQUOT
    for (int code : {ENOSPC, EDQUOT})
#else
    for (int code : {ENOSPC})
#endif
        if (systemText == qt_error_string(code))
            return true;
    return false;
}

// A write failed: when the volume has no room left, that is the reason whatever the system said.
bool volumeFull(const QString& path)
{
    const QStorageInfo volume(QFileInfo(path).absolutePath());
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

void setFileStepHook(FileStepHook hook) { stepHook() = std::move(hook); }

void fileStep(const QString& path)
{
    if (stepHook())
        stepHook()(path);
}

SafeFile::SafeFile(const QString& path) : path_(path), file_(path) {}

SafeFile::~SafeFile()
{
    if (file_.isOpen())
        cancel();
}

void SafeFile::open()
{
    const QFileInfo target(path_);
    if (target.isDir() && !target.isSymLink())
        throw db::Error(QStringLiteral("Cannot create file %1: a folder of that name is there.").arg(shown(path_)));
    // A link is replaced by the new file, never written through: the file it points to may be anywhere
    // (another match, the registry, a file of the user's). The bytes go to a new name beside the link,
    // which then takes the link's place in one rename.
    besideLink_.clear();
    if (target.isSymLink()) {
        do
            besideLink_ = path_ + QStringLiteral(".new-%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        while (QFileInfo::exists(besideLink_) || QFileInfo(besideLink_).isSymLink());
        file_.setFileName(besideLink_);
    }
    if (!file_.open(QIODevice::WriteOnly))
        throw db::Error(QStringLiteral("Cannot create file %1: %2.").arg(shown(path_), fileFailureReason(file_)));
}

void SafeFile::write(const char* data, qint64 size)
{
    fileStep(path_);
    if (writeFaultFor(path_))
        fail(diskFullText());
    if (file_.write(data, size) != size || file_.error() != QFileDevice::NoError)
        fail(fileFailureReason(file_));
}

void SafeFile::commit()
{
    if (writeFaultFor(path_))
        fail(diskFullText());
    if (file_.error() != QFileDevice::NoError || !file_.flush() || file_.error() != QFileDevice::NoError)
        fail(fileFailureReason(file_));
#ifdef Q_OS_UNIX
    // Some file systems report a full disk only when the data reaches it.
    if (file_.handle() >= 0 && ::fsync(file_.handle()) != 0) {
        const int code = errno;
        if (code != EINVAL && code != EROFS && code != ENOTSUP)
            fail(reasonFor(qt_error_string(code), path_));
    }
#endif
    fileStep(path_);
    if (!file_.commit())
        fail(fileFailureReason(file_));
    if (!besideLink_.isEmpty()) {
        fileStep(path_);
        std::error_code error;
        std::filesystem::rename(std::filesystem::path(besideLink_.toStdU16String()), std::filesystem::path(path_.toStdU16String()), error);
        if (error) {
            QFile::remove(besideLink_);
            throw db::Error(QStringLiteral("Cannot write file %1: %2.").arg(shown(path_), QString::fromStdString(error.message())));
        }
    }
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
    cancel();
    throw db::Error(QStringLiteral("Cannot write file %1: %2.").arg(shown(path_), reason));
}

void writeFileSafely(const QString& path, const QByteArray& bytes)
{
    SafeFile file(path);
    file.open();
    file.write(bytes);
    file.commit();
}

} // namespace io
