#include "platform/io/SafeFile.h"

#include "platform/archive/Archive.h"
#include "platform/db/OpenMark.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStorageInfo>
#include <cerrno>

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

// Windows gives the temporaries of its own a name as well, which no cleanup could tell from a user's file:
// there, every write names its temporary as this writer does.
bool& namedTemporaries()
{
#ifdef Q_OS_WIN
    static bool named = true;
#else
    static bool named = false;
#endif
    return named;
}

const QString temporarySuffix = QStringLiteral(".vendro-write");
const QString markSuffix = QStringLiteral(".lck");

bool isTemporaryName(const QString& fileName)
{
    static const QRegularExpression temporary(QStringLiteral("^\\..+\\.[0-9a-z]{6}\\.vendro-write$"));
    return temporary.match(fileName).hasMatch();
}

QString temporaryBeside(const QString& target)
{
    const QFileInfo info(target);
    const QString letters = QString::number(QRandomGenerator::global()->bounded(quint32(36 * 36 * 36) * 36 * 36 * 36),
                                            36)
                                .rightJustified(6, QLatin1Char('0'));
    return QDir(info.absolutePath())
        .filePath(QLatin1Char('.') + info.fileName() + QLatin1Char('.') + letters + temporarySuffix);
}

// The owner mark of a named temporary: "<temporary>.lck" beside it, as OpenMark names the mark of a file
// "<temporary>.file".
std::unique_ptr<db::OpenMark> takeOwnerMark(const QString& temporary, db::OpenMark::Outcome* outcome)
{
    return db::OpenMark::take(temporary + QStringLiteral(".file"), db::OpenMark::Mode::Exclusive, outcome);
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
    cancel();
}

QFileDevice& SafeFile::device()
{
    if (named_)
        return temporary_;
    return file_;
}

void SafeFile::open()
{
    const QFileInfo target(path_);
    if (target.isDir() && !target.isSymLink())
        throw db::Error(QStringLiteral("Cannot create file %1: a folder of that name is there.").arg(shown(path_)));
    // A link is replaced by the new file, never written through: the file it points to may be anywhere
    // (another match, the registry, a file of the user's). The bytes go to a temporary beside the link,
    // which then takes the link's place in one rename.
    named_ = namedTemporaries() || target.isSymLink();
    if (named_) {
        openTemporary();
        return;
    }
    if (!file_.open(QIODevice::WriteOnly))
        throw db::Error(QStringLiteral("Cannot create file %1: %2.").arg(shown(path_), fileFailureReason(file_)));
}

void SafeFile::openTemporary()
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString temporary = temporaryBeside(path_);
        if (QFileInfo::exists(temporary) || QFileInfo(temporary).isSymLink())
            continue;
        // The mark first: a cleanup that finds the temporary finds it owned. Where the folder's locks do
        // not work no cleanup can take the mark either, and the write goes on without it.
        db::OpenMark::Outcome outcome;
        std::unique_ptr<db::OpenMark> owner = takeOwnerMark(temporary, &outcome);
        if (outcome == db::OpenMark::Outcome::Busy || outcome == db::OpenMark::Outcome::Refused)
            continue;
        temporary_.setFileName(temporary);
        if (temporary_.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            owner_ = std::move(owner);
#ifdef Q_OS_UNIX
            // As the unnamed file would: the file that is replaced keeps who may read it.
            const QFileInfo replaced(path_);
            if (replaced.exists() && !replaced.isSymLink())
                temporary_.setPermissions(replaced.permissions());
#endif
            return;
        }
        const bool taken = QFileInfo::exists(temporary) || QFileInfo(temporary).isSymLink();
        const QString reason = fileFailureReason(temporary_);
        temporary_.setFileName(QString()); // not this write's: never removed as its own
        if (!taken)
            throw db::Error(QStringLiteral("Cannot create file %1: %2.").arg(shown(path_), reason));
    }
    throw db::Error(QStringLiteral("Cannot create file %1: no free name beside it.").arg(shown(path_)));
}

void SafeFile::dropTemporary()
{
    temporary_.close();
    QFile::remove(temporary_.fileName());
    temporary_.setFileName(QString());
    owner_.reset();
}

void SafeFile::write(const char* data, qint64 size)
{
    fileStep(path_);
    if (writeFaultFor(path_))
        fail(diskFullText());
    QFileDevice& file = device();
    if (file.write(data, size) != size || file.error() != QFileDevice::NoError)
        fail(fileFailureReason(file));
}

void SafeFile::commit()
{
    if (writeFaultFor(path_))
        fail(diskFullText());
    QFileDevice& file = device();
    if (file.error() != QFileDevice::NoError || !file.flush() || file.error() != QFileDevice::NoError)
        fail(fileFailureReason(file));
#ifdef Q_OS_UNIX
    // Some file systems report a full disk only when the data reaches it.
    if (file.handle() >= 0 && ::fsync(file.handle()) != 0) {
        const int code = errno;
        if (code != EINVAL && code != EROFS && code != ENOTSUP)
            fail(reasonFor(qt_error_string(code), path_));
    }
#endif
    if (!named_) {
        fileStep(path_);
        if (!file_.commit())
            fail(fileFailureReason(file_));
        return;
    }
    // Closed before it is moved: Windows moves no file that is open.
    temporary_.close();
    if (temporary_.error() != QFileDevice::NoError)
        fail(fileFailureReason(temporary_));
#ifdef Q_OS_WIN
    // The bytes reach the disk before the name points at them, as the system's own safe write has it: a
    // power cut after the rename must not leave the file empty. A file system that cannot flush is let be.
    archive::syncToDisk(temporary_.fileName());
#endif
    fileStep(path_);
    QString failure;
    if (!archive::renameOver(temporary_.fileName(), path_, &failure))
        fail(reasonFor(failure, path_));
    temporary_.setFileName(QString());
    owner_.reset();
}

void SafeFile::cancel()
{
    if (named_) {
        if (!temporary_.fileName().isEmpty())
            dropTemporary();
        return;
    }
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

bool isWriteLeftoverName(const QString& fileName)
{
    return isTemporaryName(fileName)
           || (fileName.endsWith(markSuffix) && isTemporaryName(fileName.chopped(markSuffix.size())));
}

QStringList removeAbandonedWrites(const QString& folder)
{
    QStringList removed;
    if (folder.isEmpty())
        return removed;
    try {
        const QDir dir(folder);
        // Plain files only: never a link, a pipe or a folder of such a name.
        const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString& name : names) {
            const QString path = QDir::cleanPath(dir.absoluteFilePath(name));
            if (!isTemporaryName(name) || QFileInfo(path).isSymLink())
                continue;
            db::OpenMark::Outcome outcome;
            const std::unique_ptr<db::OpenMark> owner = takeOwnerMark(path, &outcome);
            if (!owner)
                continue; // a running write's, or its mark cannot be told
            if (QFile::remove(path))
                removed << path;
        }
        // Marks whose temporaries went with a write that died before it let them go.
        for (const QString& name : names) {
            if (!name.endsWith(markSuffix) || !isTemporaryName(name.chopped(markSuffix.size())))
                continue;
            const QString temporary = QDir::cleanPath(dir.absoluteFilePath(name.chopped(markSuffix.size())));
            if (QFileInfo::exists(temporary) || QFileInfo(temporary).isSymLink())
                continue;
            db::OpenMark::Outcome outcome;
            takeOwnerMark(temporary, &outcome); // taken and let go at once: the last holder removes the file
        }
    } catch (const std::exception&) {
    }
    return removed;
}

void setNamedTemporaries(bool named)
{
#ifdef Q_OS_WIN
    named = true;
#endif
    namedTemporaries() = named;
}

void writeFileSafely(const QString& path, const QByteArray& bytes)
{
    SafeFile file(path);
    file.open();
    file.write(bytes);
    file.commit();
}

} // namespace io
