/*
 * Makes zip archives entry by entry, including ones with forbidden names, damaged bytes or a
 * missing part, for tests of how archives are refused. badArchives() pairs each such maker with a
 * phrase for what is wrong; most makers go through writeHandZip() and some then alter the finished
 * file. The remaining helpers write and read test files, take a folder's hashes for comparison and
 * run unzip for a second opinion.
 */
#include "support/HandZip.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ZipStream.h"
#include "support/HostTool.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace testsupport {

namespace {

// A file that cannot be opened gives the same empty result as an empty one; readTestFile() tells
// the two apart.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void replaceBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

// The damaging makers below rely on this length: they change the byte at offset 1000 of it and cut
// the file at 2000.
const QByteArray& content()
{
    static const QByteArray bytes(3000, 'x');
    return bytes;
}

} // namespace

// Entry names are handed to the zip writer as they come, with no check here, which lets a caller
// ask for "../escape" or "/abs".
bool writeHandZip(const QString& path, const QList<HandEntry>& entries)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly)) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
        return false;
    }
    // A short write counts as a failure, so a file that could not be stored whole does not pass as
    // a finished zip.
    zipstream::Writer zip([&out](const char* data, qint64 length) { return out.write(data, length) == length; }, true);
    // Once a step fails, ok short-circuits the later calls, so the error reported at the end
    // belongs to the first failure.
    bool ok = zip.open();
    for (const HandEntry& e : entries) {
        // A null linkTarget means a regular file; otherwise the entry is a link and its data is
        // not used.
        if (e.linkTarget)
            ok = ok && zip.beginLink(e.name, e.linkTarget);
        else
            ok = ok && zip.beginFile(e.name, e.data.size(), 0) && zip.write(e.data.constData(), e.data.size());
    }
    ok = ok && zip.close();
    if (!ok)
        ADD_FAILURE() << "hand-made zip: " << zip.error().toStdString();
    return ok;
}

// Nothing is written until a maker is called with the path for its archive.
QList<BadArchive> badArchives()
{
    return {
        {"escape", [](const QString& p) { writeHandZip(p, {{"../escape", content()}}); }, "climbs out"},
        {"absolute", [](const QString& p) { writeHandZip(p, {{"/abs", content()}}); }, "absolute path"},
        {"climbing", [](const QString& p) { writeHandZip(p, {{"Matches/ok.txt", content()}, {"a/../../b", content()}}); }, "climbs out"},
        {"drive", [](const QString& p) { writeHandZip(p, {{"C:/x.txt", content()}}); }, "names a drive"},
        {"symlink", [](const QString& p) { writeHandZip(p, {{"Matches/link", {}, "/etc/passwd"}}); }, "not a regular file"},
        {"deeper", [](const QString& p) { writeHandZip(p, {{"Matches/5-3-2004/sub/x.txt", content()}}); }, "outside the folders"},
        {"top level", [](const QString& p) { writeHandZip(p, {{"loose.txt", content()}}); }, "outside the folder"},
        {"flipped byte",
         [](const QString& p) {
             writeHandZip(p, {{"Matches/x.txt", content()}});
             QByteArray bytes = fileBytes(p);
             // The search finds the content only where it stands verbatim in the zip; the change
             // then hits file data and leaves the headers whole.
             bytes[bytes.indexOf(content()) + 1000] = 'y';
             replaceBytes(p, bytes);
         },
         "damaged"},
        {"truncated",
         [](const QString& p) {
             writeHandZip(p, {{"Matches/x.txt", content()}});
             // 2000 bytes is less than the 3000 of content, so the cut also takes away the zip's
             // directory, which stands at the end.
             replaceBytes(p, fileBytes(p).left(2000));
         },
         "truncated"},
        {"foreign", [](const QString& p) { replaceBytes(p, "[Club]\nName=not an archive\n"); }, "not a backup archive"},
        {"missing part",
         [](const QString& p) {
             QByteArray noise(2 * 1024 * 1024, Qt::Uninitialized);
             // The fixed seed gives the same noise on every run. Noise hardly compresses, so its
             // 2,097,152 bytes overflow one part of 1,440,000 and a second part must exist to be
             // deleted.
             QRandomGenerator generator(7);
             for (char& c : noise)
                 c = char(generator.bounded(256));
             const QString source = p + ".source";
             replaceBytes(source, noise);
             archive::PackOptions options;
             options.partSize = 1440000;
             archive::pack({{source, "Matches/big.bin"}}, p, options);
             QFile::remove(source);
             QFile::remove(archive::partPath(p, 2));
         },
         "part 2 of the archive"},
    };
}

// Keys are paths relative to folder, so trees in two different places compare equal when their
// files do. Empty folders leave no trace in the result.
QMap<QString, QByteArray> treeHashes(const QString& folder)
{
    QMap<QString, QByteArray> hashes;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // A running program's presence record counts its heartbeats: it changes by itself while a test runs.
        if (it.fileName().startsWith(QLatin1String(".presence-")))
            continue;
        hashes.insert(QDir(folder).relativeFilePath(path), QCryptographicHash::hash(fileBytes(path), QCryptographicHash::Sha1));
    }
    return hashes;
}

void writeTestFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
        return;
    }
    f.write(data);
}

// The marker keeps a missing file from passing for an empty one in a comparison.
QByteArray readTestFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Gives the exit code with standard output followed by standard error, or -1 when unzip did not
// finish.
std::pair<int, QString> runUnzip(const QStringList& arguments)
{
    // Names listed in UTF-8 whatever the test's locale (under the C locale unzip spells "ü" "#U00fc").
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LC_ALL", "C.UTF-8");
    const ToolRun unzip = runTool("unzip", arguments, environment);
    if (!unzip.finished)
        return {-1, "unzip did not run"};
    return {unzip.code, QString::fromUtf8(unzip.out + unzip.err)};
}

} // namespace testsupport
