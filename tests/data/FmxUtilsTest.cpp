/*
 * These tests check file copies, attribute queries and program launches against real files in
 * temporary folders. The copy tests prepare a source and a destination folder, make one call, then
 * compare the folder listing, the file bytes and the error text. A refused or failed copy has to
 * leave the destination as it was, so the listing matters as much as the contents. The free-space
 * probe and the document opener are hooks that outlive a single call, so a test that installs one
 * must have it cleared before its captured locals go away.
 */
#include "data/FmxUtils.h"
#include "platform/db/Types.h"
#include "platform/sys/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include <csignal>
#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

namespace {

// The i / 251 term keeps blocks from looking alike. With i * 7 alone the bytes would repeat every
// 256, and 16384 is a multiple of 256, so a swapped or repeated block would go unnoticed. With it,
// byte 0 is 0 while byte 16384 is 65.
QByteArray patterned(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xFF);
    return bytes;
}

// The ASSERT macros need a function returning void, and a failure leaves only this helper: the
// calling test goes on. The file is closed when f goes out of scope, so the bytes can be read back
// after the call.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// The marker text keeps a file that cannot be opened apart from an empty one, which gives an empty
// array.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll();
}

// Hidden files are listed so that a leftover temporary file with a dot name also breaks the
// comparison.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// The message of the error a call throws, or "" when it throws none.
template <typename F>
QString errorOf(F&& call)
{
    // Only db::Error is caught; another exception type passes through and fails the test.
    try {
        call();
    } catch (const db::Error& e) {
        return e.message();
    }
    return {};
}

class FmxCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        QDir(root.path()).mkpath("src");
        QDir(root.path()).mkpath("dst");
    }
    // The probe is set outside the fixture object, so it would otherwise carry over into later
    // tests and call a lambda whose captured locals are gone.
    void TearDown() override { fmx::setFreeSpaceProbe({}); }
    QString src(const QString& name = {}) const { return QDir(root.path()).filePath("src/" + name); }
    QString dst(const QString& name = {}) const { return QDir(root.path()).filePath("dst/" + name); }
    QTemporaryDir root;
};

// Sizes around the block size: an empty file, one block exactly (its second read brings nothing),
// and files that end inside a block.
class FmxCopySizes : public FmxCopy, public ::testing::WithParamInterface<qint64> {};

TEST_P(FmxCopySizes, IntoFolderKeepsTheNameAndEveryByte)
{
    const QByteArray bytes = patterned(GetParam());
    writeFile(src("ScoreCard.db"), bytes);

    CopyFileIntoFolder(src("ScoreCard.db"), dst());

    EXPECT_EQ(entries(dst()), QStringList{"ScoreCard.db"});
    EXPECT_EQ(readFile(dst("ScoreCard.db")), bytes);
}

TEST_P(FmxCopySizes, ToExactNameReplacesAnOlderFile)
{
    const QByteArray bytes = patterned(GetParam());
    writeFile(src("ScoreCard.db"), bytes);
    // The older file is longer than the largest size tested, 3 * 16384 + 17 = 49169 bytes, so any
    // tail left from its 50000 bytes would show in the comparison.
    writeFile(dst("MWriteup.db"), QByteArray(50000, 'x'));

    CopyFileTo(src("ScoreCard.db"), dst("MWriteup.db"));

    EXPECT_EQ(entries(dst()), QStringList{"MWriteup.db"});
    EXPECT_EQ(readFile(dst("MWriteup.db")), bytes);
}

// 16383 and 16385 sit one byte either side of a full block; the last size needs three full blocks
// and then 17 bytes.
INSTANTIATE_TEST_SUITE_P(Sizes, FmxCopySizes,
                         ::testing::Values(qint64(0), qint64(1), qint64(16383), qint64(16384), qint64(16385),
                                           qint64(3 * 16384 + 17)));

TEST_F(FmxCopy, IntoAFolderThatDoesNotExistNamesTheFileItCouldNotCreate)
{
    writeFile(src("ScoreCard.db"), "abc");
    const QString missing = dst("NoSuchFolder");

    const QString message = errorOf([&] { CopyFileIntoFolder(src("ScoreCard.db"), missing); });

    EXPECT_EQ(message, "Cannot create file " + QDir::toNativeSeparators(QDir(missing).filePath("ScoreCard.db")));
    // The copy must not create the folder on its own.
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_TRUE(entries(dst()).isEmpty());
}

// The source has to be opened before the destination is touched, or an empty Relays.db could be
// left behind.
TEST_F(FmxCopy, AMissingSourceFailsBeforeAnythingIsCreated)
{
    const QString message = errorOf([&] { CopyFileIntoFolder(src("Relays.db"), dst()); });

    EXPECT_TRUE(message.startsWith("Cannot open file ")) << message.toStdString();
    EXPECT_TRUE(message.contains("Relays.db"));
    EXPECT_TRUE(entries(dst()).isEmpty());
}

TEST_F(FmxCopy, ACopyOntoItselfIsRefusedAndTheFileStaysWhole)
{
    const QByteArray bytes = patterned(20000);
    writeFile(src("ScoreCard.db"), bytes);

    // Into its own folder, and to its own name spelled in another case.
    EXPECT_FALSE(errorOf([&] { CopyFileIntoFolder(src("ScoreCard.db"), src()); }).isEmpty());
    // On a case-sensitive file system no entry is spelled SCORECARD.DB, so the refusal there
    // depends on matching names without regard to case.
    EXPECT_FALSE(errorOf([&] { CopyFileTo(src("ScoreCard.db"), src("SCORECARD.DB")); }).isEmpty());

    EXPECT_EQ(entries(src()), QStringList{"ScoreCard.db"});
    EXPECT_EQ(readFile(src("ScoreCard.db")), bytes);
}

// A copy into a folder holding links, and the settings files written over links: each link is replaced
// by the new file, and the file it pointed to keeps its bytes.
TEST_F(FmxCopy, ACopyIntoAFolderHoldingLinksReplacesTheLinksNotTheirTargets)
{
    QTemporaryDir outside;
    const QString victim = QDir(outside.path()).filePath("victim.db");
    writeFile(victim, "the user's own file");
    writeFile(src("Shooters.db"), patterned(20000));
    writeFile(src("ScoreCard.db"), patterned(300));
    // The lambdas capture by reference and run later, in table order, inside the loop. Each row
    // needs its own link name, because QFile::link does not overwrite an existing entry. In the
    // third row the link leads back to the source, so writing through it would destroy the bytes
    // being copied.
    const struct {
        const char* label;
        QString link;
        QString pointsTo;
        std::function<void()> write;
        QByteArray expected;
    } cases[] = {
        {"copy into a folder", dst("Shooters.db"), victim, [&] { CopyFileIntoFolder(src("Shooters.db"), dst()); }, patterned(20000)},
        {"copy to a name", dst("MWriteup.db"), victim, [&] { CopyFileTo(src("ScoreCard.db"), dst("MWriteup.db")); }, patterned(300)},
        {"link to the source itself", dst("ScoreCard.db"), src("ScoreCard.db"), [&] { CopyFileIntoFolder(src("ScoreCard.db"), dst()); }, patterned(300)},
        {"dangling link", dst("Relays.db"), QDir(outside.path()).filePath("gone.db"), [&] { CopyFileTo(src("ScoreCard.db"), dst("Relays.db")); }, patterned(300)},
        {"match.ini", dst("match.ini"), victim, [&] {
             ui::IniFile ini(dst("match.ini"));
             ini.WriteString("Format", "BB", "True");
         }, "[Format]\nBB=True\n"},
        {"Vendro.ini", dst("Vendro.ini"), victim, [&] {
             ui::IniFile ini(dst("Vendro.ini"));
             ini.WriteString("Club", "Name", "Rimfire");
         }, "[Club]\nName=Rimfire\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // For the dangling link this holds the "<missing>" marker, so the later comparison also
        // shows that no file was created at the link's target.
        const QByteArray pointedBefore = readFile(c.pointsTo);
        ASSERT_TRUE(QFile::link(c.pointsTo, c.link));
        c.write();
        // The line-ending replacement cannot alter the patterned bytes: neighbours there differ by
        // 7 or 8 modulo 256, so a carriage return is never followed by a line feed.
        EXPECT_FALSE(QFileInfo(c.link).isSymLink()) << "the link itself is replaced";
        // A settings file keeps what it read at the link and adds the new key.
        EXPECT_TRUE(readFile(c.link).replace("\r\n", "\n").endsWith(c.expected)) << readFile(c.link).toStdString();
        EXPECT_EQ(readFile(c.pointsTo), pointedBefore);
        EXPECT_EQ(readFile(victim), "the user's own file");
    }
    EXPECT_EQ(entries(dst()), QStringList({"MWriteup.db", "Relays.db", "ScoreCard.db", "Shooters.db", "Vendro.ini", "match.ini"}))
        << "no temporary file stays";
    EXPECT_EQ(entries(outside.path()), QStringList{"victim.db"});
}

// The source is found although it is asked for in another case, and the existing destination entry
// takes the new bytes but keeps its own spelling, so no second file appears beside it.
TEST_F(FmxCopy, FileNamesMatchWithoutRegardToCase)
{
    writeFile(src("ScoreCard.db"), "new");
    writeFile(dst("scorecard.DB"), "old");

    CopyFileIntoFolder(src("SCORECARD.db"), dst());

    EXPECT_EQ(entries(dst()), QStringList{"scorecard.DB"});
    EXPECT_EQ(readFile(dst("scorecard.DB")), "new");
}

// One row: the file's size in bytes, the free bytes the probe reports, and whether the copy should
// go through.
struct FreeSpaceCase {
    qint64 size;
    qint64 free;
    bool copied;
};

class FmxFreeSpace : public FmxCopy, public ::testing::WithParamInterface<FreeSpaceCase> {};

TEST_P(FmxFreeSpace, TheDestinationMustHoldTheWholeFile)
{
    const FreeSpaceCase c = GetParam();
    writeFile(src("AggScores.db"), patterned(c.size));
    // The 4 bytes of the old file do not count as available space. With 16384 bytes to copy and
    // 16383 free, the copy is refused, although the two together would be enough.
    writeFile(dst("AggScores.db"), "kept");
    QString probed;
    fmx::setFreeSpaceProbe([&](const QString& folder) {
        probed = folder;
        return c.free;
    });

    const QString message = errorOf([&] { CopyFileIntoFolder(src("AggScores.db"), dst()); });

    // Canonical paths are compared because the probe may receive the folder in another spelling,
    // such as without the trailing slash of dst(). If the probe were never called, probed would
    // stay empty and this would fail.
    EXPECT_EQ(QFileInfo(probed).canonicalFilePath(), QFileInfo(dst()).canonicalFilePath());
    if (c.copied) {
        EXPECT_EQ(message, "");
        EXPECT_EQ(readFile(dst("AggScores.db")), patterned(c.size));
    } else {
        EXPECT_EQ(message, "The destination disk is full. Cannot continue.");
        EXPECT_EQ(readFile(dst("AggScores.db")), "kept");
    }
    EXPECT_EQ(entries(dst()), QStringList{"AggScores.db"});
}

// The limit is inclusive: 16384 bytes fit into exactly 16384 free, and an empty file fits into
// none.
INSTANTIATE_TEST_SUITE_P(Cases, FmxFreeSpace,
                         ::testing::Values(FreeSpaceCase{16384, 16383, false}, FreeSpaceCase{16384, 16384, true},
                                           FreeSpaceCase{16384, 1 << 30, true}, FreeSpaceCase{0, 0, true},
                                           FreeSpaceCase{1, 0, false}));

// A write that the file system refuses halfway (here: a file-size limit below the copy's size) fails the
// copy, leaves the earlier file of that name whole and leaves no partial or temporary file behind.
TEST_F(FmxCopy, AWriteThatFailsLeavesNoPartialFileAndTheOldFileWhole)
{
    writeFile(src("ScoreCard.db"), patterned(5 * 16384));
    writeFile(dst("ScoreCard.db"), "the old match");

#ifndef Q_OS_UNIX
    GTEST_SKIP() << "a file-size limit is POSIX's";
#else
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process. Ignored, it lets the write return an error that the
    // copy can report.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    // The limit is 32868 bytes against a source of 81920, so two blocks fit and the third is cut
    // after 100 bytes. Only the soft limit is lowered, which lets the process raise it again
    // afterwards.
    limited.rlim_cur = 2 * 16384 + 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const QString message = errorOf([&] { CopyFileIntoFolder(src("ScoreCard.db"), dst()); });
    // The limit covers the whole process, so it is lifted before the checks and before other tests
    // write files.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_TRUE(message.startsWith("Cannot write file ")) << message.toStdString();
    EXPECT_EQ(entries(dst()), QStringList{"ScoreCard.db"});
    EXPECT_EQ(readFile(dst("ScoreCard.db")), "the old match");
#endif
}

TEST(FmxFileHasAttr, FoldersFilesAndMissingPaths)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString file = QDir(root.path()).filePath("a.db");
    writeFile(file, "x");
    const QString missing = QDir(root.path()).filePath("none");

    struct Case {
        QString path;
        quint16 bits;
        bool expected;
    };
    // All requested bits must be set: a plain folder fails when hidden is asked for too. Zero bits
    // hold for an existing file. A missing path answers true whatever is asked here, so true alone
    // does not prove that a folder exists.
    const Case cases[] = {
        {root.path(), faDirectory, true},
        {file, faDirectory, false},
        {file, 0, true},
        {missing, faDirectory, true},
        {missing, faDirectory | faReadOnly | faHidden, true},
        {root.path(), faDirectory | faHidden, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileHasAttr(c.path, c.bits), c.expected) << c.path.toStdString() << " bits " << c.bits;
}

// Results above 32 mean started and those up to 32 mean failure, as with ShellExecute on Windows.
// The programs chosen do nothing with their arguments, so only the start is checked.
TEST(FmxLaunchFile, StartsProgramsWithArgumentListsAndReportsWhatIsMissing)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
#ifdef Q_OS_WIN
    EXPECT_GT(LaunchFile("cmd.exe", "/c rem --one \"two words\"", root.path(), swShowNormal), 32);
#else
    EXPECT_GT(LaunchFile("true", "--one \"two words\"", root.path(), swShowNormal), 32);
#endif
    EXPECT_LE(LaunchFile("no-such-program-anywhere", "", root.path(), swShowNormal), 32);
}

// A document opens through the opener the program set at start; without one it has no viewer.
TEST(FmxLaunchFile, OpensDocumentsThroughTheOpenerTheProgramSets)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QFile document(root.filePath("Notes.txt"));
    ASSERT_TRUE(document.open(QIODevice::WriteOnly));
    document.close();

    QStringList opened;
    // The lambda records what it receives and reports success, so no real viewer starts during the
    // test.
    fmx::setDocumentOpener([&](const QString& pathOrAddress) {
        opened << pathOrAddress;
        return true;
    });
    EXPECT_GT(LaunchFile("Notes.txt", "", root.path(), swShowNormal), 32);
    EXPECT_GT(LaunchFile("www.example.org", "", root.path(), swShowNormal), 32);
    // A file name is resolved against the working folder and arrives as an absolute path, while a
    // web address arrives unchanged.
    EXPECT_EQ(opened, QStringList({QFileInfo(root.filePath("Notes.txt")).absoluteFilePath(), "www.example.org"}));

    // This test has no fixture to clean up, so it removes the opener itself, before the list the
    // lambda refers to is destroyed.
    fmx::setDocumentOpener({});
    EXPECT_EQ(LaunchFile("Notes.txt", "", root.path(), swShowNormal), 31);
}

} // namespace
