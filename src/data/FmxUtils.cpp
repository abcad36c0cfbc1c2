#include "data/FmxUtils.h"

#include "platform/db/Paths.h"
#include "platform/db/PlainFile.h"
#include "platform/db/Types.h"
#include "platform/io/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStorageInfo>

namespace fmx {

namespace {

FreeSpaceProbe& freeSpaceProbe()
{
    static FreeSpaceProbe probe;
    return probe;
}

DocumentOpener& documentOpener()
{
    static DocumentOpener opener;
    return opener;
}

qint64 freeSpaceOf(const QString& folder)
{
    if (freeSpaceProbe())
        return freeSpaceProbe()(folder);
    QStorageInfo storage(folder);
    if (!storage.isValid() || !storage.isReady())
        return -1;
    return storage.bytesAvailable();
}

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The file of that name in its folder, found without regard to case, so that a copy replaces
// "scorecard.DB" when it is asked to write "ScoreCard.db" instead of making a second file beside it.
QString existingSpelling(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists() || !info.dir().exists())
        return path;
    return db::resolvePath(info.absolutePath(), info.fileName());
}

// Whether writing b would overwrite a. A link at b is replaced, not written through, so it never is.
bool sameFile(const QString& a, const QString& b)
{
    if (QFileInfo(b).isSymLink())
        return false;
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    const QString canonicalB = QFileInfo(b).canonicalFilePath();
    return !canonicalA.isEmpty() && canonicalA == canonicalB;
}

// Copies source to exactly target (both absolute). Nothing is created before the source and the free
// space have been checked; the data goes to a temporary file in the target's folder that replaces the
// target only once every block has been read and written. A target that is a link is itself replaced.
void copyFile(const QString& sourceName, const QString& targetName)
{
    const QString source = existingSpelling(QDir::current().absoluteFilePath(sourceName));
    const QString target = existingSpelling(QDir::cleanPath(targetName));

    // Never waiting on a pipe or a device planted under a file's name.
    QFile in;
    if (!db::openPlainFile(in, source, db::Links::Followed))
        throw db::Error(QStringLiteral("Cannot open file %1").arg(shown(source)));
    const qint64 size = in.size();

    if (sameFile(source, target))
        throw db::Error(QStringLiteral("Cannot copy file %1 onto itself.").arg(shown(source)));

    const QString targetFolder = QFileInfo(target).absolutePath();
    if (QFileInfo(targetFolder).isDir()) {
        const qint64 free = freeSpaceOf(targetFolder);
        if (free >= 0 && free < size)
            throw db::Error(QStringLiteral("The destination disk is full. Cannot continue."));
    }

    if (QFileInfo(target).isDir() && !QFileInfo(target).isSymLink())
        throw db::Error(QStringLiteral("Cannot create file %1").arg(shown(target)));
    io::SafeFile out(target);
    try {
        out.open();
    } catch (const db::Error& error) {
        if (error.message().contains(io::diskFullText()))
            throw;
        throw db::Error(QStringLiteral("Cannot create file %1").arg(shown(target)));
    }
    QByteArray buffer(CopyBlockSize, Qt::Uninitialized);
    for (;;) {
        const qint64 got = in.read(buffer.data(), CopyBlockSize);
        if (got < 0) {
            out.cancel();
            throw db::Error(QStringLiteral("Cannot read file %1").arg(shown(source)));
        }
        if (got > 0)
            out.write(buffer.constData(), got);
        if (got < CopyBlockSize)
            break;
    }
    out.commit();
}

} // namespace

void setFreeSpaceProbe(FreeSpaceProbe probe)
{
    freeSpaceProbe() = std::move(probe);
}

void setDocumentOpener(DocumentOpener opener)
{
    documentOpener() = std::move(opener);
}

qint64 freeSpace(const QString& folder)
{
    return freeSpaceOf(folder);
}

} // namespace fmx

void CopyFileIntoFolder(const QString& source, const QString& destination)
{
    // A destination that does not exist counts as a folder, so the copy fails to create its file there
    // rather than writing one beside it under the folder's name.
    const QString folder = QDir::current().absoluteFilePath(destination);
    CopyFileTo(source, QDir(folder).filePath(QFileInfo(source).fileName()));
}

void CopyFileTo(const QString& source, const QString& destination)
{
    fmx::copyFile(source, QDir::current().absoluteFilePath(destination));
}

bool FileHasAttr(const QString& path, quint16 attributes)
{
    const QFileInfo info(path);
    quint16 have = 0xFFFF;
    if (info.exists()) {
        have = 0;
        if (!info.isWritable())
            have |= faReadOnly;
        if (info.isHidden())
            have |= faHidden;
        if (info.isDir())
            have |= faDirectory;
    }
    return (have & attributes) == attributes;
}

int LaunchFile(const QString& file, const QString& parameters, const QString& folder, int showCommand)
{
    Q_UNUSED(showCommand);
    // Result codes as a shell reports them: above 32 is success.
    constexpr int launched = 33;
    constexpr int fileNotFound = 2;
    constexpr int noAssociation = 31;

    // A program starts detached with its argument list, in the folder given; nothing a user typed is read
    // by a shell.
    const auto start = [&](const QString& program) {
        return QProcess::startDetached(program, QProcess::splitCommand(parameters), folder) ? launched
                                                                                             : fileNotFound;
    };
    const auto open = [&](const QString& pathOrAddress) {
        const fmx::DocumentOpener& opener = fmx::documentOpener();
        return opener && opener(pathOrAddress) ? launched : noAssociation;
    };
    const QFileInfo info(QDir(folder).absoluteFilePath(file));
    if (info.isFile() && info.isExecutable())
        return start(info.absoluteFilePath());
    if (info.exists())
        return open(info.absoluteFilePath());
    if (!QStandardPaths::findExecutable(file).isEmpty())
        return start(file);
    if (file.contains(QStringLiteral("://")) || file.startsWith(QStringLiteral("www."), Qt::CaseInsensitive))
        return open(file);
    return fileNotFound;
}
