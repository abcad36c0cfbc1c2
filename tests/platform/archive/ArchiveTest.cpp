// Backup archives: what is written is a zip that unzip accepts, parts join into one zip, a replaced archive
// keeps no old part, a stopped or failed pack leaves nothing, and reading refuses every unsafe or damaged
// archive with its reason, writing nothing outside its staging folder.
#include "platform/archive/Archive.h"
#include "platform/archive/ZipStream.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

archive::PackOptions inParts(qint64 partSize)
{
    archive::PackOptions options;
    options.partSize = partSize;
    return options;
}

void writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QByteArray randomBytes(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(29);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char(generator.bounded(256));
    return bytes;
}

// Every file below folder with a hash of its bytes: what a test compares before and after.
QMap<QString, QByteArray> treeHashes(const QString& folder)
{
    QMap<QString, QByteArray> hashes;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        hashes.insert(QDir(folder).relativeFilePath(path), QCryptographicHash::hash(readFile(path), QCryptographicHash::Sha1));
    }
    return hashes;
}

// unzip's answer for a zip file: its exit code and output.
std::pair<int, QString> runUnzip(const QStringList& arguments)
{
    QProcess unzip;
    unzip.start("unzip", arguments);
    if (!unzip.waitForFinished(30000))
        return {-1, "unzip did not run"};
    return {unzip.exitCode(), QString::fromUtf8(unzip.readAllStandardOutput() + unzip.readAllStandardError())};
}

// One entry of a hand-made zip: a file with its data, or a link to linkTarget.
struct HandEntry {
    const char* name;
    QByteArray data;
    const char* linkTarget = nullptr;
};

// A zip made by hand, entries stored uncompressed so that a test can find their bytes.
void writeHandZip(const QString& path, const QList<HandEntry>& entries)
{
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    zipstream::Writer zip([&out](const char* data, qint64 length) { return out.write(data, length) == length; }, true);
    ASSERT_TRUE(zip.open());
    for (const HandEntry& e : entries) {
        if (e.linkTarget) {
            ASSERT_TRUE(zip.beginLink(e.name, e.linkTarget));
        } else {
            ASSERT_TRUE(zip.beginFile(e.name, e.data.size(), 0));
            ASSERT_TRUE(zip.write(e.data.constData(), e.data.size()));
        }
    }
    ASSERT_TRUE(zip.close()) << zip.error().toStdString();
}

class ArchiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath("A");
        QDir(dir.path()).mkpath("out");
    }
    QString path(const QString& relative) const { return QDir(dir.path()).filePath(relative); }

    // A small data folder: two files at the top, one in a sub-folder, one with a name beyond ASCII.
    QList<archive::PackItem> dataFolder()
    {
        writeFile(path("Data/Shooters.db"), QByteArray(5000, 's'));
        writeFile(path("Data/Vendro.ini"), "[Club]\nName=Rimfire\n");
        writeFile(path("Data/5-3-2004/ScoreCard.DB"), randomBytes(70000));
        writeFile(path(QString::fromUtf8("Data/5-3-2004/Müller.txt")), "lady 1\n");
        QList<archive::PackItem> items;
        for (const char* name : {"Shooters.db", "Vendro.ini", "5-3-2004/ScoreCard.DB"})
            items.append({path(QString("Data/") + name), QString("Data/") + name});
        items.append({path(QString::fromUtf8("Data/5-3-2004/Müller.txt")), QString::fromUtf8("Data/5-3-2004/Müller.txt")});
        return items;
    }

    QTemporaryDir dir;
};

TEST_F(ArchiveTest, PackedFolderIsAZipThatUnzipAcceptsAndReadsBackByteForByte)
{
    const QList<archive::PackItem> items = dataFolder();
    QList<int> percents;
    QStringList files;
    archive::PackOptions options;
    options.progress = [&](const archive::Progress& p) {
        percents << p.percent();
        if (!p.file.isEmpty())
            files << p.file;
        return true;
    };
    const archive::PackResult packed = archive::pack(items, path("out/backup.vka"), options);
    EXPECT_FALSE(packed.stopped);
    EXPECT_EQ(packed.files, 4);
    EXPECT_EQ(files, QStringList({"Shooters.db", "Vendro.ini", "ScoreCard.DB", QString::fromUtf8("Müller.txt")}));
    ASSERT_FALSE(percents.isEmpty());
    EXPECT_EQ(percents.last(), 100);
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_EQ(QDir(path("out")).entryList(QDir::Files), QStringList({"backup.vka"})) << "no temporary file stays";

    auto [code, output] = runUnzip({"-t", path("out/backup.vka")});
    EXPECT_EQ(code, 0) << output.toStdString();
    auto [listCode, listing] = runUnzip({"-Z1", path("out/backup.vka")});
    EXPECT_EQ(listCode, 0);
    EXPECT_EQ(listing.split('\n', Qt::SkipEmptyParts),
              QStringList({"Data/Shooters.db", "Data/Vendro.ini", "Data/5-3-2004/ScoreCard.DB",
                           QString::fromUtf8("Data/5-3-2004/Müller.txt")}));

    QDir().mkpath(path("staging"));
    QStringList notices;
    archive::UnpackOptions read;
    read.minFolders = 1;
    read.maxFolders = 2;
    read.progress = [&](const archive::Progress& p) {
        if (!p.file.isEmpty())
            notices << p.file;
        return true;
    };
    const archive::UnpackResult unpacked = archive::unpack(path("out/backup.vka"), path("staging"), read);
    EXPECT_FALSE(unpacked.stopped);
    EXPECT_EQ(unpacked.entries.size(), 4);
    EXPECT_EQ(notices, files);
    QMap<QString, QByteArray> expected;
    const auto data = treeHashes(path("Data"));
    for (auto it = data.begin(); it != data.end(); ++it)
        expected.insert("Data/" + it.key(), it.value());
    EXPECT_EQ(treeHashes(path("staging")), expected);
}

TEST_F(ArchiveTest, PartsOfAtMostTheSizeJoinIntoOneZipAndReadBack)
{
    const QByteArray big = randomBytes(4 * 1024 * 1024);
    writeFile(path("Data/big.bin"), big);
    const archive::PackResult packed = archive::pack({{path("Data/big.bin"), "Data/big.bin"}}, path("A/backup.vka"), inParts(1440000));
    EXPECT_EQ(packed.files, 1);
    const QStringList parts = archive::existingParts(path("A/backup.vka"));
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts.at(1), path("A/backup.vka.2"));
    QByteArray joined;
    for (const QString& part : parts) {
        EXPECT_LE(QFileInfo(part).size(), 1440000);
        joined += readFile(part);
    }
    EXPECT_EQ(QFileInfo(parts.at(0)).size(), 1440000);
    EXPECT_EQ(QDir(path("A")).entryList(QDir::Files).size(), 3) << "no temporary part stays";
    writeFile(path("joined.zip"), joined);
    auto [code, output] = runUnzip({"-t", path("joined.zip")});
    EXPECT_EQ(code, 0) << output.toStdString();

    // Read back with the part size known (from the floppy folder) and without it (parts copied elsewhere).
    for (qint64 partSize : {qint64(1440000), qint64(0)}) {
        QTemporaryDir staging;
        archive::UnpackOptions read;
        read.partSize = partSize;
        const archive::UnpackResult unpacked = archive::unpack(path("A/backup.vka"), staging.path(), read);
        EXPECT_EQ(unpacked.entries, QStringList({"Data/big.bin"}));
        EXPECT_TRUE(readFile(QDir(staging.path()).filePath("Data/big.bin")) == big) << partSize;
    }
}

TEST_F(ArchiveTest, ArchiveWrittenOverALongerOneLeavesNoOldPart)
{
    writeFile(path("Data/big.bin"), randomBytes(3 * 1024 * 1024));
    writeFile(path("Data/small.txt"), "one line\n");
    archive::pack({{path("Data/big.bin"), "Data/big.bin"}}, path("A/backup.vka"), inParts(1440000));
    ASSERT_EQ(archive::existingParts(path("A/backup.vka")).size(), 3);
    archive::pack({{path("Data/small.txt"), "Data/small.txt"}}, path("A/backup.vka"), inParts(1440000));
    EXPECT_EQ(QDir(path("A")).entryList(QDir::Files), QStringList({"backup.vka"}));
    auto [code, output] = runUnzip({"-Z1", path("A/backup.vka")});
    EXPECT_EQ(output.trimmed(), "Data/small.txt");
}

// A pack stopped at any point, or one that fails, leaves no part of its own and the earlier archive whole.
TEST_F(ArchiveTest, StoppedOrFailedPackLeavesTheEarlierArchiveAndNoPart)
{
    writeFile(path("Data/big.bin"), randomBytes(3 * 1024 * 1024));
    writeFile(path("Data/small.txt"), "one line\n");
    archive::pack({{path("Data/small.txt"), "Data/small.txt"}}, path("A/backup.vka"), inParts(1440000));
    const auto before = treeHashes(path("A"));

    for (int stopAt : {1, 2, 3}) {
        int calls = 0;
        archive::PackOptions options = inParts(1440000);
        options.progress = [&](const archive::Progress&) { return ++calls < stopAt; };
        const archive::PackResult result =
            archive::pack({{path("Data/big.bin"), "Data/big.bin"}, {path("Data/small.txt"), "Data/small.txt"}}, path("A/backup.vka"), options);
        EXPECT_TRUE(result.stopped) << stopAt;
        EXPECT_EQ(treeHashes(path("A")), before) << stopAt;
    }

    try {
        archive::pack({{path("Data/small.txt"), "Data/small.txt"}, {path("Data/gone.txt"), "Data/gone.txt"}}, path("A/backup.vka"));
        ADD_FAILURE() << "a missing source must fail";
    } catch (const archive::Error& error) {
        EXPECT_NE(error.message().indexOf("gone.txt"), -1) << error.what();
    }
    EXPECT_EQ(treeHashes(path("A")), before);
    EXPECT_THROW(archive::pack({{path("Data/small.txt"), "Data/small.txt"}}, path("nowhere/backup.vka")), archive::Error);
}

TEST_F(ArchiveTest, TheArchiveAndItsPartsAreNeverPackedIntoItself)
{
    writeFile(path("Data/backup.vka"), "old archive");
    writeFile(path("Data/backup.vka.2"), "old part");
    writeFile(path("Data/backup.vka.partial"), "a crash's leftover");
    writeFile(path("Data/backup.vka.txt"), "a note that only starts with the name");
    QList<archive::PackItem> items;
    for (const char* name : {"backup.vka", "backup.vka.2", "backup.vka.partial", "backup.vka.txt"})
        items.append({path(QString("Data/") + name), name});
    EXPECT_EQ(archive::pack(items, path("Data/backup.vka")).files, 1);
    auto [code, output] = runUnzip({"-Z1", path("Data/backup.vka")});
    EXPECT_EQ(output.trimmed(), "backup.vka.txt");
}

// Each archive that must not be read: the reason names the fault, nothing is written beside the staging
// folder, and nothing of the entry escapes it.
TEST_F(ArchiveTest, UnsafeOrDamagedArchivesAreRefusedWithTheirReason)
{
    const QByteArray content(3000, 'x');
    struct Case {
        const char* label;
        std::function<void(const QString& archivePath)> make;
        const char* reason;
    };
    const QList<Case> cases = {
        {"escape", [&](const QString& p) { writeHandZip(p, {{"../escape", content}}); }, "climbs out"},
        {"absolute", [&](const QString& p) { writeHandZip(p, {{"/abs", content}}); }, "absolute path"},
        {"climbing", [&](const QString& p) { writeHandZip(p, {{"Data/ok.txt", content}, {"a/../../b", content}}); }, "climbs out"},
        {"drive", [&](const QString& p) { writeHandZip(p, {{"C:/x.txt", content}}); }, "names a drive"},
        {"symlink", [&](const QString& p) { writeHandZip(p, {{"Data/link", {}, "/etc/passwd"}}); }, "not a regular file"},
        {"deeper", [&](const QString& p) { writeHandZip(p, {{"Data/5-3-2004/sub/x.txt", content}}); }, "outside the folders"},
        {"top level", [&](const QString& p) { writeHandZip(p, {{"loose.txt", content}}); }, "outside the folders"},
        {"flipped byte",
         [&](const QString& p) {
             writeHandZip(p, {{"Data/x.txt", content}});
             QByteArray bytes = readFile(p);
             bytes[bytes.indexOf(content) + 1000] = 'y';
             writeFile(p, bytes);
         },
         "damaged"},
        {"truncated",
         [&](const QString& p) {
             writeHandZip(p, {{"Data/x.txt", content}});
             writeFile(p, readFile(p).left(2000));
         },
         "truncated"},
        {"foreign", [&](const QString& p) { writeFile(p, "[Club]\nName=not an archive\n"); }, "not a backup archive"},
        {"missing part",
         [&](const QString& p) {
             writeFile(path("Data/big.bin"), randomBytes(2 * 1024 * 1024));
             archive::pack({{path("Data/big.bin"), "Data/big.bin"}}, p, inParts(1440000));
             QFile::remove(archive::partPath(p, 2));
         },
         "part 2 of the archive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QTemporaryDir area;
        const QString archivePath = QDir(area.path()).filePath("in/backup.vka");
        QDir().mkpath(QFileInfo(archivePath).absolutePath());
        c.make(archivePath);
        const QString staging = QDir(area.path()).filePath("target/staging");
        QDir().mkpath(staging);
        const auto before = treeHashes(area.path());
        archive::UnpackOptions read;
        read.minFolders = 1;
        read.maxFolders = 2;
        read.partSize = 1440000;
        try {
            archive::unpack(archivePath, staging, read);
            ADD_FAILURE() << "was read";
        } catch (const archive::Error& error) {
            EXPECT_NE(error.message().indexOf(c.reason), -1) << error.what();
        }
        auto after = treeHashes(area.path());
        for (auto it = after.begin(); it != after.end();) {
            if (it.key().startsWith("target/staging/"))
                it = after.erase(it);
            else
                ++it;
        }
        EXPECT_EQ(after, before) << "only the staging folder may change";
        EXPECT_TRUE(QDir(QDir(area.path()).filePath("target")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                    == QStringList({"staging"}));
    }
}

// A part that is not there is asked for; put in place it is read, still missing it refuses the archive.
TEST_F(ArchiveTest, MissingPartIsAskedForOnce)
{
    const QByteArray big = randomBytes(2 * 1024 * 1024);
    writeFile(path("Data/big.bin"), big);
    archive::pack({{path("Data/big.bin"), "Data/big.bin"}}, path("A/backup.vka"), inParts(1440000));
    ASSERT_TRUE(QFile::rename(path("A/backup.vka.2"), path("disk2")));

    for (bool insert : {true, false}) {
        SCOPED_TRACE(insert);
        QList<int> asked;
        QTemporaryDir staging;
        archive::UnpackOptions read;
        read.partSize = 1440000;
        read.askForPart = [&](int number, const QString& partPath) {
            asked << number;
            EXPECT_EQ(partPath, path("A/backup.vka.2"));
            if (insert)
                QFile::copy(path("disk2"), partPath);
            return insert;
        };
        if (insert) {
            const archive::UnpackResult result = archive::unpack(path("A/backup.vka"), staging.path(), read);
            EXPECT_TRUE(readFile(QDir(staging.path()).filePath("Data/big.bin")) == big);
            QFile::remove(path("A/backup.vka.2"));
        } else {
            EXPECT_THROW(archive::unpack(path("A/backup.vka"), staging.path(), read), archive::Error);
        }
        EXPECT_EQ(asked, QList<int>({2}));
    }
}

TEST_F(ArchiveTest, StoppedUnpackSaysSo)
{
    writeFile(path("Data/a.txt"), "a");
    writeFile(path("Data/b.txt"), "b");
    archive::pack({{path("Data/a.txt"), "Data/a.txt"}, {path("Data/b.txt"), "Data/b.txt"}}, path("backup.vka"));
    QTemporaryDir staging;
    archive::UnpackOptions read;
    read.progress = [](const archive::Progress& p) { return p.file != "b.txt"; };
    const archive::UnpackResult result = archive::unpack(path("backup.vka"), staging.path(), read);
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(result.entries, QStringList({"Data/a.txt"}));
}

} // namespace
