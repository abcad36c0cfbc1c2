// Backup archives: what is written is a zip that unzip accepts, parts join into one zip, a replaced archive
// keeps no old part, a stopped or failed pack leaves nothing, and reading refuses every unsafe or damaged
// archive with its reason, writing nothing outside its staging folder.
#include "platform/archive/Archive.h"
#include "support/FullDisk.h"
#include "support/HandZip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Options with just a part size set. The tests use 1440000 bytes, so 4 MiB (4194304 bytes) of
// incompressible data fills two parts and needs a third.
archive::PackOptions inParts(qint64 partSize)
{
    archive::PackOptions options;
    options.partSize = partSize;
    return options;
}

// The fixed seed gives the same bytes on every run and every call, and a longer result begins with
// a shorter one. Random bytes do not shrink when compressed, so the tests can foresee how many
// parts an archive will need.
QByteArray randomBytes(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(29);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char(generator.bounded(256));
    return bytes;
}

// GoogleTest makes a new object for each TEST_F, so every test starts with its own folder, which
// QTemporaryDir deletes at the end. Nothing in it carries over between tests.
class ArchiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // A and out are for archives. They must exist beforehand, as pack does not make a missing
        // target folder but throws, which the call with path("nowhere/backup.vka") checks.
        QDir(dir.path()).mkpath("A");
        QDir(dir.path()).mkpath("out");
    }
    QString path(const QString& relative) const { return QDir(dir.path()).filePath(relative); }

    // A small data folder: two files at the top, one in a sub-folder, one with a name beyond ASCII.
    QList<archive::PackItem> dataFolder()
    {
        // One file that compresses well and one of 70000 random bytes that does not: the total of
        // about 75 KB and the archive itself both exceed the 20 KB left on the small disk in the
        // last test.
        testsupport::writeTestFile(path("Data/Shooters.db"), QByteArray(5000, 's'));
        testsupport::writeTestFile(path("Data/Vendro.ini"), "[Club]\nName=Rimfire\n");
        testsupport::writeTestFile(path("Data/5-3-2004/ScoreCard.DB"), randomBytes(70000));
        testsupport::writeTestFile(path(QString::fromUtf8("Data/5-3-2004/Müller.txt")), "lady 1\n");
        // The order of this list is the order of the entries in the archive and of the file names
        // sent to progress; the first test checks both.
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
    // Returning true lets the pack go on. A call may carry no file name, so only those with one
    // are collected.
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

    // unzip -t reads each entry and checks its CRC, a judgement independent of archive::unpack;
    // -Z1 below lists just the names, one per line.
    auto [code, output] = testsupport::runUnzip({"-t", path("out/backup.vka")});
    EXPECT_EQ(code, 0) << output.toStdString();
    auto [listCode, listing] = testsupport::runUnzip({"-Z1", path("out/backup.vka")});
    EXPECT_EQ(listCode, 0);
    EXPECT_EQ(listing.split('\n', Qt::SkipEmptyParts),
              QStringList({"Data/Shooters.db", "Data/Vendro.ini", "Data/5-3-2004/ScoreCard.DB",
                           QString::fromUtf8("Data/5-3-2004/Müller.txt")}));

    QDir().mkpath(path("staging"));
    QStringList notices;
    QList<int> readPercents;
    archive::UnpackOptions read;
    // The entries lie one folder deep, as Data/Shooters.db, or two, as Data/5-3-2004/ScoreCard.DB,
    // so these bounds admit them both.
    read.minFolders = 1;
    read.maxFolders = 2;
    read.progress = [&](const archive::Progress& p) {
        readPercents << p.percent();
        if (!p.file.isEmpty())
            notices << p.file;
        return true;
    };
    const archive::UnpackResult unpacked = archive::unpack(path("out/backup.vka"), path("staging"), read);
    EXPECT_FALSE(unpacked.stopped);
    EXPECT_EQ(unpacked.entries.size(), 4);
    EXPECT_EQ(notices, files);
    // The restore's bar ends full, though the reader stops at the archive's directory.
    ASSERT_FALSE(readPercents.isEmpty());
    EXPECT_EQ(readPercents.last(), 100);
    EXPECT_TRUE(std::is_sorted(readPercents.begin(), readPercents.end()));
    // treeHashes of Data has keys relative to Data, while the staging folder holds Data itself, so
    // the prefix is added before comparing.
    QMap<QString, QByteArray> expected;
    const auto data = testsupport::treeHashes(path("Data"));
    for (auto it = data.begin(); it != data.end(); ++it)
        expected.insert("Data/" + it.key(), it.value());
    EXPECT_EQ(testsupport::treeHashes(path("staging")), expected);
}

TEST_F(ArchiveTest, PartsOfAtMostTheSizeJoinIntoOneZipAndReadBack)
{
    const QByteArray big = randomBytes(4 * 1024 * 1024);
    testsupport::writeTestFile(path("Data/big.bin"), big);
    const archive::PackResult packed = archive::pack({{path("Data/big.bin"), "Data/big.bin"}}, path("A/backup.vka"), inParts(1440000));
    EXPECT_EQ(packed.files, 1);
    const QStringList parts = archive::existingParts(path("A/backup.vka"));
    ASSERT_EQ(parts.size(), 3);
    // The first part keeps the archive's plain name and the second adds .2, so part numbers count
    // from 1.
    EXPECT_EQ(parts.at(1), path("A/backup.vka.2"));
    QByteArray joined;
    for (const QString& part : parts) {
        EXPECT_LE(QFileInfo(part).size(), 1440000);
        joined += testsupport::readTestFile(part);
    }
    EXPECT_EQ(QFileInfo(parts.at(0)).size(), 1440000);
    EXPECT_EQ(QDir(path("A")).entryList(QDir::Files).size(), 3) << "no temporary part stays";
    // Plain concatenation in part order must give one valid zip, which unzip then tests without
    // knowing of parts.
    testsupport::writeTestFile(path("joined.zip"), joined);
    auto [code, output] = testsupport::runUnzip({"-t", path("joined.zip")});
    EXPECT_EQ(code, 0) << output.toStdString();

    // Read back with the part size known (from the floppy folder) and without it (parts copied elsewhere).
    for (qint64 partSize : {qint64(1440000), qint64(0)}) {
        // A new folder per round, so the second read cannot pass on files left by the first.
        QTemporaryDir staging;
        archive::UnpackOptions read;
        read.partSize = partSize;
        const archive::UnpackResult unpacked = archive::unpack(path("A/backup.vka"), staging.path(), read);
        EXPECT_EQ(unpacked.entries, QStringList({"Data/big.bin"}));
        EXPECT_TRUE(testsupport::readTestFile(QDir(staging.path()).filePath("Data/big.bin")) == big) << partSize;
    }
}

// 3 MiB is 3145728 bytes, which takes two full parts of 1440000 and a third; the small file then
// fits in one. If .2 and .3 stayed behind, they would look like parts of the new archive.
TEST_F(ArchiveTest, ArchiveWrittenOverALongerOneLeavesNoOldPart)
{
    testsupport::writeTestFile(path("Data/big.bin"), randomBytes(3 * 1024 * 1024));
    testsupport::writeTestFile(path("Data/small.txt"), "one line\n");
    archive::pack({{path("Data/big.bin"), "Data/big.bin"}}, path("A/backup.vka"), inParts(1440000));
    ASSERT_EQ(archive::existingParts(path("A/backup.vka")).size(), 3);
    archive::pack({{path("Data/small.txt"), "Data/small.txt"}}, path("A/backup.vka"), inParts(1440000));
    EXPECT_EQ(QDir(path("A")).entryList(QDir::Files), QStringList({"backup.vka"}));
    auto [code, output] = testsupport::runUnzip({"-Z1", path("A/backup.vka")});
    EXPECT_EQ(output.trimmed(), "Data/small.txt");
}

// A pack stopped at any point, or one that fails, leaves no part of its own and the earlier archive whole.
TEST_F(ArchiveTest, StoppedOrFailedPackLeavesTheEarlierArchiveAndNoPart)
{
    testsupport::writeTestFile(path("Data/big.bin"), randomBytes(3 * 1024 * 1024));
    testsupport::writeTestFile(path("Data/small.txt"), "one line\n");
    archive::pack({{path("Data/small.txt"), "Data/small.txt"}}, path("A/backup.vka"), inParts(1440000));
    const auto before = testsupport::treeHashes(path("A"));

    for (int stopAt : {1, 2, 3}) {
        int calls = 0;
        archive::PackOptions options = inParts(1440000);
        // Counts the calls and refuses at number stopAt: with 2 the first call returns true (1 <
        // 2) and the second false. The pack is thus broken off at three different points.
        options.progress = [&](const archive::Progress&) { return ++calls < stopAt; };
        const archive::PackResult result =
            archive::pack({{path("Data/big.bin"), "Data/big.bin"}, {path("Data/small.txt"), "Data/small.txt"}}, path("A/backup.vka"), options);
        EXPECT_TRUE(result.stopped) << stopAt;
        EXPECT_EQ(testsupport::treeHashes(path("A")), before) << stopAt;
    }

    try {
        // The first source exists and the second does not, so the list starts with valid input and
        // the error must name the missing file.
        archive::pack({{path("Data/small.txt"), "Data/small.txt"}, {path("Data/gone.txt"), "Data/gone.txt"}}, path("A/backup.vka"));
        ADD_FAILURE() << "a missing source must fail";
    } catch (const archive::Error& error) {
        EXPECT_NE(error.message().indexOf("gone.txt"), -1) << error.what();
    }
    EXPECT_EQ(testsupport::treeHashes(path("A")), before);
    EXPECT_THROW(archive::pack({{path("Data/small.txt"), "Data/small.txt"}}, path("nowhere/backup.vka")), archive::Error);
}

// The part being written goes under a fresh name made by the pack alone: a "<archive>.partial" planted in
// the folder as a link (to a file, or dangling) is never opened, so the file it points to stays as it was
// and none is made where a dangling one points.
TEST_F(ArchiveTest, APlantedPartialLinkIsNeverWrittenThrough)
{
    // 2 MiB is 2097152 bytes, so the pack makes two parts, the second of about 657 KB.
    testsupport::writeTestFile(path("Data/big.bin"), randomBytes(2 * 1024 * 1024));
    testsupport::writeTestFile(path("outside/victim.txt"), "a file of the user's");
    ASSERT_TRUE(QFile::link(path("outside/victim.txt"), path("A/backup.vka.partial")));
    ASSERT_TRUE(QFile::link(path("outside/victim.txt"), path("A/backup.vka.2.partial")));
    ASSERT_TRUE(QFile::link(path("outside/made-by-the-pack.txt"), path("A/backup.vka.3.partial")));
    const auto outsideBefore = testsupport::treeHashes(path("outside"));

    const archive::PackResult result = archive::pack({{path("Data/big.bin"), "Data/big.bin"}}, path("A/backup.vka"), inParts(1440000));
    EXPECT_EQ(result.files, 1);
    EXPECT_EQ(testsupport::treeHashes(path("outside")), outsideBefore);
    EXPECT_FALSE(QFileInfo::exists(path("outside/made-by-the-pack.txt")));
    EXPECT_EQ(archive::existingParts(path("A/backup.vka")).size(), 2);
    const archive::UnpackResult back = archive::unpack(path("A/backup.vka"), path("out"), {});
    EXPECT_EQ(back.entries, QStringList({"Data/big.bin"}));
    EXPECT_EQ(testsupport::readTestFile(path("out/Data/big.bin")), testsupport::readTestFile(path("Data/big.bin")));
}

// The target and the part names beside it are skipped although they are listed as items. The match
// is on whole names: backup.vka.2 is left out and backup.vka.txt is packed, so one of the four
// files remains.
TEST_F(ArchiveTest, TheArchiveAndItsPartsAreNeverPackedIntoItself)
{
    testsupport::writeTestFile(path("Data/backup.vka"), "old archive");
    testsupport::writeTestFile(path("Data/backup.vka.2"), "old part");
    testsupport::writeTestFile(path("Data/backup.vka.partial"), "a crash's leftover");
    testsupport::writeTestFile(path("Data/backup.vka.txt"), "a note that only starts with the name");
    QList<archive::PackItem> items;
    for (const char* name : {"backup.vka", "backup.vka.2", "backup.vka.partial", "backup.vka.txt"})
        items.append({path(QString("Data/") + name), name});
    EXPECT_EQ(archive::pack(items, path("Data/backup.vka")).files, 1);
    auto [code, output] = testsupport::runUnzip({"-Z1", path("Data/backup.vka")});
    // The entry has the name given in the item, without Data/, since the source path and the entry
    // name are separate.
    EXPECT_EQ(output.trimmed(), "backup.vka.txt");
}

// Each archive that must not be read: the reason names the fault, nothing is written beside the staging
// folder, and nothing of the entry escapes it.
TEST_F(ArchiveTest, UnsafeOrDamagedArchivesAreRefusedWithTheirReason)
{
    for (const testsupport::BadArchive& c : testsupport::badArchives()) {
        SCOPED_TRACE(c.label);
        QTemporaryDir area;
        const QString archivePath = QDir(area.path()).filePath("in/backup.vka");
        QDir().mkpath(QFileInfo(archivePath).absolutePath());
        c.make(archivePath);
        // staging sits one level down in target, so an entry that climbs out by one or two folders
        // lands in target or area, where the checks below look.
        const QString staging = QDir(area.path()).filePath("target/staging");
        QDir().mkpath(staging);
        const auto before = testsupport::treeHashes(area.path());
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
        auto after = testsupport::treeHashes(area.path());
        // What was written inside staging before the refusal is allowed and dropped from the
        // comparison. erase returns the next iterator, so it is advanced by hand only when the
        // entry is kept.
        for (auto it = after.begin(); it != after.end();) {
            if (it.key().startsWith("target/staging/"))
                it = after.erase(it);
            else
                ++it;
        }
        EXPECT_EQ(after, before) << "only the staging folder may change";
        // Lists folders and hidden names too, so even an empty folder made beside staging is seen.
        EXPECT_TRUE(QDir(QDir(area.path()).filePath("target")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                    == QStringList({"staging"}));
    }
}

// A part that is not there is asked for; put in place it is read, still missing it refuses the archive.
TEST_F(ArchiveTest, MissingPartIsAskedForOnce)
{
    // 2 MiB gives two parts; the second is moved away below and kept as disk2 for the callback to
    // copy in.
    const QByteArray big = randomBytes(2 * 1024 * 1024);
    testsupport::writeTestFile(path("Data/big.bin"), big);
    archive::pack({{path("Data/big.bin"), "Data/big.bin"}}, path("A/backup.vka"), inParts(1440000));
    ASSERT_TRUE(QFile::rename(path("A/backup.vka.2"), path("disk2")));

    // The order matters: the round that supplies the part deletes it at the end, so the second
    // round finds it missing again.
    for (bool insert : {true, false}) {
        SCOPED_TRACE(insert);
        QList<int> asked;
        QTemporaryDir staging;
        archive::UnpackOptions read;
        read.partSize = 1440000;
        // Returning true says that the part is now in place and reading may go on; false gives up,
        // and unpack throws. Expecting asked to be just {2} shows that it is called a single time.
        read.askForPart = [&](int number, const QString& partPath) {
            asked << number;
            EXPECT_EQ(partPath, path("A/backup.vka.2"));
            if (insert)
                QFile::copy(path("disk2"), partPath);
            return insert;
        };
        if (insert) {
            const archive::UnpackResult result = archive::unpack(path("A/backup.vka"), staging.path(), read);
            EXPECT_TRUE(testsupport::readTestFile(QDir(staging.path()).filePath("Data/big.bin")) == big);
            QFile::remove(path("A/backup.vka.2"));
        } else {
            EXPECT_THROW(archive::unpack(path("A/backup.vka"), staging.path(), read), archive::Error);
        }
        EXPECT_EQ(asked, QList<int>({2}));
    }
}

TEST_F(ArchiveTest, StoppedUnpackSaysSo)
{
    testsupport::writeTestFile(path("Data/a.txt"), "a");
    testsupport::writeTestFile(path("Data/b.txt"), "b");
    archive::pack({{path("Data/a.txt"), "Data/a.txt"}, {path("Data/b.txt"), "Data/b.txt"}}, path("backup.vka"));
    QTemporaryDir staging;
    archive::UnpackOptions read;
    // Returns false when b.txt is announced, after a.txt was unpacked; entries therefore holds
    // a.txt alone, and the stop is reported in the result, not thrown.
    read.progress = [](const archive::Progress& p) { return p.file != "b.txt"; };
    const archive::UnpackResult result = archive::unpack(path("backup.vka"), staging.path(), read);
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(result.entries, QStringList({"Data/a.txt"}));
}

} // namespace

// A full disk reads "The disk is full", in a backup and in the unpack of a restore, and no message names
// a part's temporary name or the staging folder. An injected failure runs everywhere; a small tmpfs shows
// what the system answers, where one can be mounted.
TEST_F(ArchiveTest, AFullDiskReadsTheDiskIsFullInPackAndUnpack)
{
    const QList<archive::PackItem> items = dataFolder();
    const QString archivePath = path("out/backup.vka");
    {
        // The writes fail only while this object lives; the braces end it so that the pack after
        // the block can succeed.
        testsupport::FailingWrites failing;
        try {
            archive::pack(items, archivePath);
            ADD_FAILURE() << "packed onto a full disk";
        } catch (const archive::Error& error) {
            EXPECT_EQ(error.message(), "Cannot write to archive " + QDir::toNativeSeparators(archivePath) + ": The disk is full");
        }
    }
    EXPECT_EQ(QDir(path("out")).entryList(QDir::Files | QDir::Hidden), QStringList());
    archive::pack(items, archivePath);
    QDir().mkpath(path("staging"));
    {
        testsupport::FailingWrites failing;
        try {
            archive::unpack(archivePath, path("staging"));
            ADD_FAILURE() << "unpacked onto a full disk";
        } catch (const archive::DiskFullError& error) {
            // Data/Shooters.db is named because it is the first entry, so its write is the first
            // to fail.
            EXPECT_EQ(error.message(), "The disk is full: " + QDir::toNativeSeparators("Data/Shooters.db") +
                                           " cannot be unpacked.");
        }
    }

    testsupport::SmallDisk disk(256 * 1024);
    // Skipping ends the test here, but the checks with injected failures above have already run.
    if (!disk.isMounted())
        GTEST_SKIP() << "a tmpfs cannot be mounted here";
    // The archive's files (some 75 KB) do not fit into the 20 KB left: refused before anything is written.
    disk.fill(20 * 1024);
    const QString staging = QDir(disk.folder()).filePath("staging");
    QDir().mkpath(staging);
    try {
        archive::unpack(archivePath, staging);
        ADD_FAILURE() << "unpacked onto a full disk";
    } catch (const archive::DiskFullError& error) {
        // Refused on the total size before any entry is begun, so the message speaks of the files
        // of the archive and not of a single one, as it did above.
        EXPECT_TRUE(error.message().startsWith("The disk is full: the files of the archive need ")) << error.what();
        EXPECT_FALSE(error.message().contains(staging)) << error.what();
    }
    EXPECT_EQ(QDir(staging).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    // A backup onto the full disk: the system's answer reads the same, and nothing of the archive stays.
    const QString onDisk = QDir(disk.folder()).filePath("backup.vka");
    try {
        // The archive does not fit either: 70000 of its bytes are random and stay about that size
        // when compressed, against 20 KB free.
        archive::pack(items, onDisk);
        ADD_FAILURE() << "packed onto a full disk";
    } catch (const archive::Error& error) {
        EXPECT_EQ(error.message(), "Cannot write to archive " + QDir::toNativeSeparators(onDisk) + ": The disk is full");
    }
    // filler.bin, which takes up the disk's space, is all that remains; a leftover temporary part
    // would show here, hidden or not.
    EXPECT_EQ(QDir(disk.folder()).entryList(QDir::Files | QDir::Hidden), QStringList{"filler.bin"});
}
