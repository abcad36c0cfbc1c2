/*
 * Packs files into a zip that may be split into numbered parts, and unpacks such an archive into a
 * staging folder. pack() sends each source through a zip writer into a PartSink, which collects
 * temporary files; finish() and then commit() put them in place, so a stop or failure before
 * commit() leaves an earlier archive as it was. unpack() first joins the parts when the first file
 * is not a whole zip, then checks each entry's name before writing it. Failures are thrown; a stop
 * asked for by the progress callback comes back in the result.
 */
#include "platform/archive/Archive.h"

#include "platform/archive/ZipStream.h"
#include "platform/io/FolderHandle.h"
#include "platform/io/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QLocale>
#include <QSet>
#include <QStorageInfo>
#include <QTemporaryFile>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace archive {

namespace {

constexpr qint64 megabyte = 1024 * 1024;
constexpr qint64 bufferSize = 64 * 1024;

#ifdef Q_OS_WIN
constexpr Qt::CaseSensitivity pathCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity pathCase = Qt::CaseSensitive;
#endif

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Only the stem of a temporary name: openFreshPartial adds the random digits, and isArchiveFile
// recognises the name with or without them, so the three must change together.
QString partialName(const QString& partPath)
{
    return partPath + QStringLiteral(".partial");
}

// A part being written goes under a fresh name beside the part ("<part>.partial-" and eight hex digits),
// made by this call alone: created exclusively, so a file or link planted under any name is never opened,
// written or followed. False (with the file's error) when no such name could be made.
bool openFreshPartial(QFile& file, const QString& partPath)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        file.setFileName(QStringLiteral("%1-%2").arg(partialName(partPath)).arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return true;
        // Another random name is tried only when this one is taken. exists() follows links and
        // answers false for a dangling one, hence the separate link test.
        if (!QFileInfo::exists(file.fileName()) && !QFileInfo(file.fileName()).isSymLink())
            return false; // not a name taken: the folder refuses the file
    }
    return false;
}

// Where the zip stream goes: one file, or parts of at most partSize bytes, all under temporary names until
// commit() puts them in place.
class PartSink {
public:
    PartSink(const QString& archivePath, qint64 partSize) : base_(archivePath), partSize_(partSize) {}
    // Whatever commit() has not put in place is deleted here, which is how an exception or a stop
    // in pack() cleans up. After a commit the list is empty and nothing is removed.
    ~PartSink() { discard(); }

    bool write(const char* data, qint64 length)
    {
        while (length > 0) {
            // The next part is opened only when more bytes arrive, so a stream that exactly fills
            // its last part leaves no empty one behind. With partSize_ 100, a write of 250 bytes
            // gives parts of 100, 100 and 50. A partSize_ of 0 means one file without limit.
            if (!file_ || (partSize_ > 0 && inPart_ == partSize_)) {
                if (!nextPart())
                    return false;
            }
            const qint64 room = partSize_ > 0 ? partSize_ - inPart_ : length;
            const qint64 chunk = qMin(room, length);
            if (io::writeFaultFor(file_->fileName()) || file_->write(data, chunk) != chunk) {
                failed();
                return false;
            }
            inPart_ += chunk;
            data += chunk;
            length -= chunk;
        }
        return true;
    }

    bool finish()
    {
        // A stream that wrote nothing still gets its one file, so the lines below have a file to
        // work on.
        if (!file_ && !nextPart())
            return false;
        if (io::writeFaultFor(file_->fileName()) || !file_->flush()) {
            failed();
            return false;
        }
        // Some file systems report a full disk only when the data reaches it.
        if (!syncToDisk(file_->fileName())) {
            error_ = QStringLiteral("Cannot write to archive %1: %2")
                         .arg(shown(partPath(base_, int(temporaries_.size()))), io::writeFailureReason(file_->fileName(), {}));
            return false;
        }
        file_->close();
        return true;
    }

    // The new parts replace the archive of that name and every part of it. The parts all lie in the
    // archive's folder, held by its handle while they are put in place: a folder of another's swapped in
    // under its name meanwhile gets none of them.
    void commit()
    {
        // The last file is closed before it is renamed, as Windows may refuse to move a file that
        // is still open.
        file_.reset();
        QString failure;
        const io::FolderHandle folder = io::FolderHandle::open(QFileInfo(base_).absolutePath(), &failure);
        const auto nameOf = [](const QString& path) { return QFileInfo(path).fileName(); };
        // Temporary number i becomes part i + 1: the first takes the archive's own name, the
        // second ".2", and so on.
        for (int i = 0; i < temporaries_.size(); ++i) {
            if (!io::moveEntry(folder, nameOf(temporaries_.at(i)), folder, nameOf(partPath(base_, i + 1)), &failure))
                throw Error(QStringLiteral("Cannot write to archive %1: %2").arg(shown(partPath(base_, i + 1)), failure));
        }
        // Parts left from a longer earlier archive would otherwise be taken for parts of the new
        // one. If the old one had five and the new one has three, ".4" and ".5" go; the loop ends
        // at the first number that is absent.
        for (int number = int(temporaries_.size()) + 1; folder.present(nameOf(partPath(base_, number))); ++number)
            folder.remove(nameOf(partPath(base_, number)));
        temporaries_.clear();
    }

    void discard()
    {
        file_.reset();
        for (const QString& path : temporaries_)
            QFile::remove(path);
        temporaries_.clear();
    }

    QString error() const { return error_; }

private:
    // The part being written failed: the message names the part (not its temporary name) and the reason as
    // a user reads it ("The disk is full").
    void failed()
    {
        const QString reason = io::writeFaultFor(file_->fileName()) ? io::diskFullText() : io::fileFailureReason(*file_);
        error_ = QStringLiteral("Cannot write to archive %1: %2").arg(shown(partPath(base_, int(temporaries_.size()))), reason);
    }

    bool nextPart()
    {
        // The finished part is closed before file_ is replaced. Its name stays in temporaries_,
        // through which commit() or discard() finds it later.
        if (file_)
            file_->close();
        file_ = std::make_unique<QFile>();
        if (!openFreshPartial(*file_, partPath(base_, int(temporaries_.size()) + 1))) {
            error_ = QStringLiteral("Cannot write to archive %1: %2")
                         .arg(shown(partPath(base_, int(temporaries_.size()) + 1)), io::fileFailureReason(*file_));
            file_.reset();
            return false;
        }
        // The name is recorded only once the file exists, so the size of temporaries_ is the
        // number of the part now being written. The error messages rely on this: nextPart() names
        // size + 1 before this line, failed() names size after it.
        temporaries_ << file_->fileName();
        inPart_ = 0;
        return true;
    }

    QString base_;
    qint64 partSize_;
    QStringList temporaries_;
    std::unique_ptr<QFile> file_;
    qint64 inPart_ = 0;
    QString error_;
};

// Whether the file ends with a zip's end record: the stream is whole (no part missing, not cut short).
bool zipIsComplete(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    constexpr qint64 endRecord = 22;
    const qint64 size = file.size();
    // The end record is 22 bytes, followed by a comment of at most 65535, so it must begin within
    // the last 65557 bytes. A file shorter than 22 bytes makes the loop below start under zero and
    // counts as incomplete.
    const qint64 tail = qMin<qint64>(size, endRecord + 0xFFFF);
    file.seek(size - tail);
    const QByteArray bytes = file.read(tail);
    for (qint64 at = bytes.size() - endRecord; at >= 0; --at) {
        if (bytes.at(at) != 'P' || bytes.at(at + 1) != 'K' || bytes.at(at + 2) != 5 || bytes.at(at + 3) != 6)
            continue;
        // The comment length is stored low byte first: 0x2C 0x01 is 300. The signature can also
        // turn up by chance in data or in a comment, so a hit counts only if record and comment
        // end exactly at the end of the file. In a 100-byte file without comment the match is at
        // 78, as 78 + 22 + 0 = 100.
        const int commentLength = quint8(bytes.at(at + 20)) | (quint8(bytes.at(at + 21)) << 8);
        if (at + endRecord + commentLength == bytes.size())
            return true;
    }
    return false;
}

bool looksLikeZip(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot open %1: %2").arg(shown(path), file.errorString()));
    const QByteArray head = file.read(4);
    // The second signature is that of an archive without entries, which begins directly with its
    // end record.
    return head == QByteArray("PK\x03\x04", 4) || head == QByteArray("PK\x05\x06", 4);
}

// A write of the unpack that failed, named by what it writes (never by the staging folder, which the user
// does not know): a full disk reads "The disk is full".
[[noreturn]] void cannotUnpack(const QString& what, const QFileDevice& file)
{
    const QString reason = io::writeFaultFor(file.fileName()) ? io::diskFullText() : io::fileFailureReason(file);
    // The full disk is recognised by comparing texts, so both branches above must deliver the same
    // string for it. It gets an exception type of its own, so that a caller can tell it from other
    // failures.
    if (reason == io::diskFullText())
        throw DiskFullError(QStringLiteral("The disk is full: %1 cannot be unpacked.").arg(what));
    throw Error(QStringLiteral("Cannot unpack %1: %2").arg(what, reason));
}

// The parts of an archive are joined into one file before it is read.
void appendFile(QFile& to, const QString& path)
{
    QFile from(path);
    if (!from.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot open %1: %2").arg(shown(path), from.errorString()));
    const QString joining = QStringLiteral("the archive %1").arg(shown(QFileInfo(path).fileName()));
    QByteArray buffer;
    while (!(buffer = from.read(bufferSize)).isEmpty()) {
        if (io::writeFaultFor(to.fileName()) || to.write(buffer) != buffer.size())
            cannotUnpack(joining, to);
    }
    // read() returns an empty array at the end and on an error alike; only the error state tells a
    // broken read from a finished one.
    if (from.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("Cannot read %1: %2").arg(shown(path), from.errorString()));
    // joinParts() reads the joined file again through a second handle after each part, so bytes
    // still in this buffer would make a whole archive look cut short.
    if (!to.flush())
        cannotUnpack(joining, to);
}

// What the archive's files declare they hold, against what the disk of folder has free: a restore that
// cannot fit is refused before anything is written.
void checkRoomFor(const QString& source, const QString& folder)
{
    zipstream::Reader sizes(source);
    if (!sizes.open())
        return; // the reading itself says what is wrong
    qint64 needed = 0;
    QString name;
    zipstream::Reader::Type type;
    // Entries that declare no size add nothing, and a damaged archive ends the count early without
    // a message: the reading loop of unpack() meets the same damage and reports it.
    while (sizes.next(name, type) == 1)
        if (type == zipstream::Reader::Type::File && sizes.declaredSize() > 0)
            needed += sizes.declaredSize();
    const QStorageInfo disk(folder);
    // When the disk cannot be queried, free is -1 and the check is skipped instead of refusing the
    // restore.
    const qint64 free = disk.isValid() ? disk.bytesAvailable() : -1;
    if (free >= 0 && needed > free)
        throw DiskFullError(QStringLiteral("The disk is full: the files of the archive need %1, and the disk has %2 free.")
                                .arg(QLocale::system().formattedDataSize(needed), QLocale::system().formattedDataSize(free)));
}

// The whole zip stream of an archive written in parts, gathered part by part into joined.
void joinParts(const QString& archivePath, const UnpackOptions& options, QFile& joined)
{
    const qint64 firstSize = QFileInfo(archivePath).size();
    // Without a given part size the first file sets it, and a second part must then exist, or the
    // archive is simply cut short. With a given size, the first file must have exactly that size,
    // because this function is called only when the stream goes on after it.
    const qint64 partSize = options.partSize > 0 ? options.partSize : firstSize;
    if (firstSize != partSize || (options.partSize == 0 && !QFileInfo::exists(partPath(archivePath, 2))))
        throw Error(QStringLiteral("the archive %1 is truncated").arg(shown(archivePath)));
    appendFile(joined, archivePath);
    qint64 lastSize = firstSize;
    for (int number = 2; !zipIsComplete(joined.fileName()); ++number) {
        // Only the last part may differ from the part size. If the parts are 1000 and 400 bytes
        // and the stream is still not whole, the second was cut short, and asking for a third
        // would not help.
        if (lastSize != partSize)
            throw Error(QStringLiteral("the archive %1 is truncated").arg(shown(archivePath)));
        const QString path = partPath(archivePath, number);
        // The callback is asked at most once for each part, and even after a true answer the file
        // must be found by the test below.
        if (!QFileInfo::exists(path) && options.askForPart && options.askForPart(number, path)) {
            // looked for again once the disk is in
        }
        if (!QFileInfo::exists(path))
            throw Error(QStringLiteral("part %1 of the archive (%2) is missing").arg(number).arg(shown(path)));
        appendFile(joined, path);
        lastSize = QFileInfo(path).size();
    }
}

// The entry's name as a relative path below the staging folder, or a refusal naming what is wrong.
QString checkedEntryName(const QString& raw, bool isFolder, const UnpackOptions& options)
{
    QString name = raw;
    // Backslashes are turned first so that the tests below see a single separator: "a\..\b" is
    // refused just like "a/../b".
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (name.startsWith(QLatin1Char('/')))
        throw Error(QStringLiteral("the entry \"%1\" has an absolute path").arg(raw));
    if (drive.match(name).hasMatch())
        throw Error(QStringLiteral("the entry \"%1\" names a drive").arg(raw));
    QStringList parts;
    for (const QString& part : name.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".."))
            throw Error(QStringLiteral("the entry \"%1\" climbs out of its folder").arg(raw));
        if (part != QLatin1String("."))
            parts << part;
    }
    if (parts.isEmpty())
        throw Error(QStringLiteral("an entry has no name"));
    // Counts the folders in the name: "a/b/c.db" has two, and so has the folder entry "a/b/". The
    // minimum holds for files only, since a folder entry may be just the parent of deeper ones.
    const int folders = isFolder ? int(parts.size()) : int(parts.size()) - 1;
    if (folders > options.maxFolders || (!isFolder && folders < options.minFolders))
        throw Error(QStringLiteral("the entry \"%1\" lies outside the folders of a backup").arg(raw));
    return parts.join(QLatin1Char('/'));
}

} // namespace

// Replaces an existing target on both systems. Source and target must lie on the same volume, as
// neither call copies data across. failure may be null and is written only when the move fails.
bool renameOver(const QString& from, const QString& to, QString* failure)
{
#ifdef Q_OS_WIN
    const bool ok = MoveFileExW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(from).utf16()),
                                reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(to).utf16()), MOVEFILE_REPLACE_EXISTING);
    const int code = ok ? 0 : int(GetLastError());
#else
    const bool ok = ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
    const int code = ok ? 0 : errno;
#endif
    if (!ok && failure)
        *failure = qt_error_string(code);
    return ok;
}

bool syncToDisk(const QString& path)
{
#ifdef Q_OS_WIN
    if (QFileInfo(path).isDir())
        return true; // a folder's names reach the disk with the folder on this system
    // FlushFileBuffers needs write access, and the sharing flags are there because
    // PartSink::finish() calls this while its own handle is still open.
    const HANDLE handle = CreateFileW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(path).utf16()), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    const bool ok = FlushFileBuffers(handle);
    CloseHandle(handle);
    return ok;
#else
    // Read access is enough for fsync, and a folder can be opened this way too. A call interrupted
    // by a signal is repeated.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int rc;
    do
        rc = ::fsync(fd);
    while (rc != 0 && errno == EINTR);
    ::close(fd);
    return rc == 0;
#endif
}

QString partPath(const QString& archivePath, int number)
{
    return number <= 1 ? archivePath : QStringLiteral("%1.%2").arg(archivePath).arg(number);
}

// Stops at the first gap: with parts 1, 2 and 4 present it lists 1 and 2. The list is empty when
// the archive itself is absent.
QStringList existingParts(const QString& archivePath)
{
    QStringList parts;
    for (int number = 1; QFileInfo::exists(partPath(archivePath, number)); ++number)
        parts << partPath(archivePath, number);
    return parts;
}

bool isArchiveFile(const QString& archivePath, const QString& path)
{
    const QString base = QDir::cleanPath(QFileInfo(archivePath).absoluteFilePath());
    const QString candidate = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (!candidate.startsWith(base, pathCase))
        return false;
    // For "a.zip" this accepts "a.zip", "a.zip.2", "a.zip.partial" and "a.zip.2.partial-0a1b2c3d",
    // but not "a.zip.bak".
    static const QRegularExpression rest(QStringLiteral("^(\\.\\d+)?(\\.partial(-[0-9a-f]{8})?)?$"), QRegularExpression::CaseInsensitiveOption);
    return rest.match(candidate.mid(base.size())).hasMatch();
}

PackResult pack(const QList<PackItem>& items, const QString& archivePath, const PackOptions& options)
{
    const QString target = QFileInfo(archivePath).absoluteFilePath();
    if (!QFileInfo(QFileInfo(target).absolutePath()).isDir())
        throw Error(QStringLiteral("Cannot write to archive %1: its folder does not exist").arg(shown(target)));

    QList<PackItem> packed;
    Progress progress;
    for (const PackItem& item : items) {
        // An archive written into a folder that is being packed would otherwise take in its own
        // earlier parts. They are left out of the total too, so that progress can reach it.
        if (isArchiveFile(target, item.source))
            continue;
        packed << item;
        progress.total += QFileInfo(item.source).size();
    }

    // The sink must be declared before the writer, whose callback refers to it: locals are
    // destroyed in reverse order, so the sink outlives the writer.
    PartSink sink(target, options.partSize);
    zipstream::Writer zip([&sink](const char* data, qint64 length) { return sink.write(data, length); });
    auto check = [&](bool ok) {
        // The sink's message comes first because it names the part and the reason; the writer's
        // own error is used when the sink has none.
        if (!ok)
            throw Error(sink.error().isEmpty() ? QStringLiteral("Cannot write to archive %1: %2").arg(shown(target), zip.error())
                                               : sink.error());
    };
    check(zip.open());

    auto report = [&] { return !options.progress || options.progress(progress); };
    PackResult result;
    QByteArray buffer(bufferSize, Qt::Uninitialized);
    for (const PackItem& item : packed) {
        // Declared before the file, so whatever the callback handed out is released only after the
        // source is closed at the end of this round.
        const std::shared_ptr<void> held = options.holdSource ? options.holdSource(item.source) : nullptr;
        QFile in(item.source);
        if (!in.open(QIODevice::ReadOnly))
            throw Error(QStringLiteral("Cannot read %1: %2").arg(shown(item.source), in.errorString()));
        progress.file = QFileInfo(item.source).fileName();
        if (!report()) {
            result.stopped = true;
            break;
        }
        check(zip.beginFile(item.entryName, in.size(), QFileInfo(item.source).lastModified().toSecsSinceEpoch()));
        qint64 sinceReport = 0;
        for (;;) {
            const qint64 got = in.read(buffer.data(), bufferSize);
            if (got < 0)
                throw Error(QStringLiteral("Cannot read %1: %2").arg(shown(item.source), in.errorString()));
            if (got == 0)
                break;
            check(zip.write(buffer.constData(), got));
            progress.done += got;
            sinceReport += got;
            // Full reads of 64 KB bring a report every 16 rounds. The callback can stop the work
            // here, in the middle of a large file.
            if (sinceReport >= megabyte) {
                sinceReport = 0;
                if (!report()) {
                    result.stopped = true;
                    break;
                }
            }
        }
        if (result.stopped)
            break;
        ++result.files;
    }
    if (result.stopped)
        return result; // the sink removes what was written
    // The order matters: close() still sends the end of the zip through the sink, finish() brings
    // the last part to the disk, and only then does commit() replace the old archive. The answer
    // to the last report is ignored, as the archive is already in place.
    check(zip.close());
    if (!sink.finish())
        throw Error(sink.error());
    sink.commit();
    progress.file.clear();
    report();
    return result;
}

UnpackResult unpack(const QString& archivePath, const QString& stagingFolder, const UnpackOptions& options)
{
    const QString path = QFileInfo(archivePath).absoluteFilePath();
    if (!QFileInfo(path).isFile())
        throw Error(QStringLiteral("the archive %1 does not exist").arg(shown(path)));
    if (!looksLikeZip(path))
        throw Error(QStringLiteral("%1 is not a backup archive").arg(shown(path)));

    QString source = path;
    // The joined copy lies in the staging folder, which must therefore exist, and is deleted when
    // this function ends. The reader is declared later, so it is gone by then.
    QTemporaryFile joined(QDir(stagingFolder).filePath(QStringLiteral("joined-XXXXXX")));
    if (!zipIsComplete(path)) {
        if (!joined.open())
            cannotUnpack(QStringLiteral("the archive %1").arg(shown(QFileInfo(path).fileName())), joined);
        joinParts(path, options, joined);
        joined.close();
        source = joined.fileName();
    }

    zipstream::Reader zip(source);
    if (!zip.open())
        throw Error(QStringLiteral("%1 is not a backup archive (%2)").arg(shown(path), zip.error()));
    // Comes after the joining, when the joined copy has already taken its space and no longer
    // counts as free.
    checkRoomFor(source, stagingFolder);

    Progress progress;
    progress.total = QFileInfo(source).size();
    auto report = [&] {
        // Progress counts bytes of the archive read, not bytes unpacked, to match a total that is
        // the archive's size.
        progress.done = zip.position();
        return !options.progress || options.progress(progress);
    };
    UnpackResult result;
    QByteArray buffer(bufferSize, Qt::Uninitialized);
    const QDir staging(stagingFolder);
    // Names of files and of folders met so far, lower-cased: the same name twice is one file twice.
    QHash<QString, QString> files;
    QSet<QString> folders;
    // Records each folder on the way to an entry: the file "Data/b/c.db" adds "data" and "data/b".
    // A later file "DATA" is then refused, and so is an entry below a name already met as a file,
    // whichever comes first.
    const auto noteFolders = [&](const QString& name, const QString& raw, bool lastIsFolder) {
        const QStringList parts = name.split(QLatin1Char('/'));
        for (qsizetype n = 1; n <= parts.size() - (lastIsFolder ? 0 : 1); ++n) {
            const QString folder = parts.mid(0, n).join(QLatin1Char('/')).toLower();
            if (files.contains(folder))
                throw Error(QStringLiteral("the entry \"%1\" is both a file and a folder").arg(files.value(folder)));
            folders.insert(folder);
        }
        if (!lastIsFolder && folders.contains(name.toLower()))
            throw Error(QStringLiteral("the entry \"%1\" is both a file and a folder").arg(raw));
    };
    for (;;) {
        QString raw;
        zipstream::Reader::Type type;
        const int rc = zip.next(raw, type);
        if (rc == 0)
            break;
        if (rc < 0)
            throw Error(QStringLiteral("the archive is damaged (%1)").arg(zip.error()));
        if (type == zipstream::Reader::Type::Other)
            throw Error(QStringLiteral("the entry \"%1\" is not a regular file").arg(raw));
        const bool folder = type == zipstream::Reader::Type::Folder;
        const QString name = checkedEntryName(raw, folder, options);
        // The callback sees the cleaned name, before anything is created for the entry; an empty
        // answer lets it pass.
        if (options.refuseEntry) {
            const QString reason = options.refuseEntry(name, folder);
            if (!reason.isEmpty())
                throw Error(reason);
        }
        noteFolders(name, raw, folder);
        // Folder entries create nothing on disk. Folders are made below for the files in them, so
        // an empty one does not appear in the staging folder.
        if (folder)
            continue;
        if (files.contains(name.toLower())) {
            const QString earlier = files.value(name.toLower());
            throw Error(earlier == raw ? QStringLiteral("the archive holds \"%1\" twice").arg(raw)
                                       : QStringLiteral("the archive holds \"%1\" and \"%2\", one file under two spellings").arg(earlier, raw));
        }
        files.insert(name.toLower(), raw);

        const QString target = staging.filePath(name);
        if (!QDir().mkpath(QFileInfo(target).absolutePath()))
            throw Error(QStringLiteral("Cannot create the folder of %1").arg(shown(name)));
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            cannotUnpack(shown(name), out);
        progress.file = QFileInfo(name).fileName();
        if (!report()) {
            result.stopped = true;
            return result;
        }
        qint64 sinceReport = 0;
        for (;;) {
            const qint64 got = zip.read(buffer.data(), bufferSize);
            if (got < 0)
                throw Error(QStringLiteral("the entry \"%1\" is damaged (%2)").arg(raw, zip.error()));
            if (got == 0)
                break;
            if (io::writeFaultFor(target) || out.write(buffer.constData(), got) != got)
                cannotUnpack(shown(name), out);
            sinceReport += got;
            if (sinceReport >= megabyte) {
                sinceReport = 0;
                if (!report()) {
                    // The half-written file stays in the staging folder but is not in entries,
                    // which lists only files written to their end.
                    result.stopped = true;
                    return result;
                }
            }
        }
        // Buffered bytes may fail to be written only now, so an entry counts as unpacked after
        // this check and not before.
        if (!out.flush())
            cannotUnpack(shown(name), out);
        out.close();
        result.entries << name;
    }
    // The reader stops at the archive's directory, short of its end: the last report says all of it.
    progress.file.clear();
    progress.done = progress.total;
    if (options.progress)
        options.progress(progress);
    return result;
}

} // namespace archive
