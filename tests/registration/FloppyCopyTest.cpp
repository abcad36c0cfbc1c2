// Save Match to Floppy whole or not at all: ended at every write and rename of its copy, then settled
// by the next copy, the destination is wholly the earlier copy or wholly the new one; a failure leaves it
// as it was; a copy replaces links in the destination; and what killed commands leave (work folders,
// super-journals) goes at the next start, open or copy, while a folder a running command owns stays.
#include "app/Main.h"
#include "app/work/MatchFiles.h"
#include "data/FmxUtils.h"
#include "data/MatchData.h"
#include "platform/db/Leftovers.h"
#include "platform/db/Types.h"
#include "registration/work/MatchBackup.h"
#include "registration/work/RestoreJournal.h"
#include "support/CrashPoints.h"
#include "support/FullDisk.h"
#include "support/HandZip.h"
#include "support/Links.h"
#include "support/QStringPrint.h"
#include "support/SwapRace.h"
#include "support/app/MainWindowFixture.h"
#include "support/data/ProgramFolderFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <memory>
#include <optional>

using testsupport::readTestFile;
using testsupport::writeTestFile;

namespace {

const char* kChild = "FloppyCopyChild.DISABLED_Run";

// Every entry below folder, hidden ones and folders too, with the hash of each file: a work folder or a
// mark left behind shows as well as a file of the wrong copy.
testsupport::FolderTables entriesBelow(const QString& folder)
{
    testsupport::FolderTables entries;
    const auto hashes = testsupport::treeHashes(folder);
    for (auto it = hashes.begin(); it != hashes.end(); ++it)
        entries.insert(it.key(), {QString::fromLatin1(it.value().toHex())});
    QDirIterator it(folder, QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        entries.insert(QDir(folder).relativeFilePath(it.next()), {"<folder>"});
    return entries;
}

void copyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    const QDir source(from);
    for (const QFileInfo& entry : source.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString target = QDir(to).filePath(entry.fileName());
        if (entry.isDir())
            copyTree(entry.absoluteFilePath(), target);
        else
            QFile::copy(entry.absoluteFilePath(), target);
    }
}

// The mark a copy of this installation writes into its work folder.
QByteArray ownMark()
{
    return "Vendro floppy copy 1\ninstallation " + InstallationId().toUtf8() + "\n";
}

MatchCopyRequest copyOf(const QString& work)
{
    MatchCopyRequest request;
    request.shootersFolder = QDir(work).filePath("registry");
    request.matchFolder = QDir(work).filePath("match");
    request.targetFolder = QDir(work).filePath("disk");
    request.confirmReplace = [] { return true; };
    return request;
}

} // namespace

// The child: the copy of the parent's work folder, ended by the crash points where the parent says.
TEST(FloppyCopyChild, DISABLED_Run)
{
    const QString work = testsupport::crashFolder();
    if (work.isEmpty())
        GTEST_SKIP() << "runs only as the child of a test";
    testsupport::runCrashCommand([&] { CopyMatchFolder(copyOf(work)); });
}

namespace {

// The registry and a match as the program makes them, and a floppy folder holding an earlier copy of
// another registry and match: every file of the earlier copy differs from the new one, one of them is
// not in the new one, and the earlier registry file is spelled in other letters.
class FloppyCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(program.isValid());
        ASSERT_TRUE(prepared.isValid());
        for (const char* name : {"Shooters.db", "Shooters.px", "Shooters.val"})
            ASSERT_TRUE(copyInto(name, "registry"));
        for (const char* name : {"ScoreCard.db", "ScoreCard.val", "AggScores.db", "AggScores.val", "NShooters.db", "NShooters.px"})
            ASSERT_TRUE(copyInto(name, "match"));
        writeTestFile(path("match/match.ini"), "[Format]\nBB=True\n");
        writeTestFile(path("disk/SHOOTERS.DB"), "an earlier registry");
        writeTestFile(path("disk/Shooters.px"), "its index");
        writeTestFile(path("disk/Shooters.val"), "its checks");
        writeTestFile(path("disk/Match/ScoreCard.db"), "an earlier match");
        writeTestFile(path("disk/Match/only-in-the-earlier.txt"), "notes");
        writeTestFile(path("disk/other.txt"), "a file of the user's on the disk");
    }
    bool copyInto(const char* name, const char* folder)
    {
        QDir().mkpath(path(folder));
        return QFile::copy(QDir(program.templateFolder()).filePath(name), path(QString(folder) + "/" + name));
    }
    QString path(const QString& relative) const { return QDir(prepared.path()).filePath(relative); }
    QString disk() const { return path("disk"); }

    ProgramFolderFixture program;
    QTemporaryDir prepared;
};

TEST_F(FloppyCopy, EndedAtEveryWriteAndRenameTheNextCopyFindsTheDiskWhollyBeforeOrAfter)
{
    const testsupport::CrashSweep sweep = testsupport::sweepCrashPoints(
        kChild,
        [&](const QString& work) {
            QDir(work).removeRecursively();
            copyTree(prepared.path(), work);
        },
        [](const QString& work) {
            // What the next copy does first.
            const QString target = QDir(work).filePath("disk");
            FinishInterruptedMatchCopies(target);
            return entriesBelow(target);
        });
    EXPECT_GT(sweep.events, 20) << "the copy wrote almost nothing";
    EXPECT_TRUE(sweep.problems.isEmpty()) << sweep.problems.join('\n').toStdString();
    std::cout << "Save Match to Floppy: ended at each of " << sweep.events << " points, " << sweep.problems.size()
              << " left the disk neither before nor after" << std::endl;
}

TEST_F(FloppyCopy, AWholeCopyReplacesTheEarlierOneAndLeavesNothingHidden)
{
    const MatchCopyResult result = CopyMatchFolder(copyOf(prepared.path()));
    EXPECT_EQ(result.files, 3 + 7);
    EXPECT_EQ(QDir(disk()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              QStringList({"Match", "Shooters.db", "Shooters.px", "Shooters.val", "other.txt"}));
    EXPECT_EQ(QDir(QDir(disk()).filePath("Match")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              QDir(path("match")).entryList(QDir::Files, QDir::Name));
    EXPECT_EQ(readTestFile(QDir(disk()).filePath("Shooters.db")), readTestFile(path("registry/Shooters.db")));
    EXPECT_EQ(readTestFile(QDir(disk()).filePath("other.txt")), "a file of the user's on the disk");
}

// A failure reported to the user leaves the disk as it was: no room for the copy as a whole, or a disk
// that fills during the copy.
TEST_F(FloppyCopy, AFailedCopyLeavesTheDiskAsItWas)
{
    const auto before = entriesBelow(disk());
    const struct {
        const char* label;
        std::function<void()> fault;
        QString message;
    } cases[] = {
        {"too little room", [] { fmx::setFreeSpaceProbe([](const QString&) { return qint64(1000); }); },
         "The destination disk is full. Cannot continue."},
        {"full during the copy", [] {}, "The destination disk is full. Cannot continue."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::optional<testsupport::FailingWrites> full;
        if (QString(c.label) == "full during the copy")
            full.emplace("ScoreCard.db");
        c.fault();
        try {
            CopyMatchFolder(copyOf(prepared.path()));
            ADD_FAILURE() << "copied";
        } catch (const db::Error& error) {
            EXPECT_TRUE(error.message().startsWith(c.message)) << error.what();
            EXPECT_FALSE(error.message().contains(".Match-")) << "the hidden folder is not shown: " << error.what();
        }
        EXPECT_EQ(entriesBelow(disk()), before);
        fmx::setFreeSpaceProbe({});
    }
}

// Links on the disk are replaced with the rest of the earlier copy; the files they point to stay.
TEST_F(FloppyCopy, LinksOnTheDiskAreReplacedNotWrittenThrough)
{
    QTemporaryDir outside;
    writeTestFile(QDir(outside.path()).filePath("victim.db"), "the user's own file");
    writeTestFile(QDir(outside.path()).filePath("folder/ScoreCard.db"), "another match");
    QFile::remove(QDir(disk()).filePath("SHOOTERS.DB"));
    ASSERT_TRUE(QFile::link(QDir(outside.path()).filePath("victim.db"), QDir(disk()).filePath("Shooters.db")));
    QDir(QDir(disk()).filePath("Match")).removeRecursively();
    ASSERT_TRUE(QFile::link(QDir(outside.path()).filePath("folder"), QDir(disk()).filePath("Match")));
    const auto outsideBefore = testsupport::treeHashes(outside.path());

    CopyMatchFolder(copyOf(prepared.path()));

    EXPECT_EQ(testsupport::treeHashes(outside.path()), outsideBefore);
    EXPECT_FALSE(QFileInfo(QDir(disk()).filePath("Shooters.db")).isSymLink());
    EXPECT_FALSE(QFileInfo(QDir(disk()).filePath("Match")).isSymLink());
    EXPECT_EQ(readTestFile(QDir(disk()).filePath("Match/match.ini")), "[Format]\nBB=True\n");
}

// A work folder planted in the target, or one holding a link, is not the program's own: it is neither
// finished (its swap would move files of the folder a link points to into the target, or the target's
// files out to it) nor removed, and the copy names it.
TEST_F(FloppyCopy, AWorkFolderThatIsNotTheProgramsOwnIsLeftAloneAndNamed)
{
    QTemporaryDir outside;
    const QString out = outside.path();
    writeTestFile(QDir(out).filePath("Shooters.db"), "a file of the user's, outside the disk");
    writeTestFile(QDir(out).filePath("Match/notes.txt"), "another folder of the user's");
    const QString work = QDir(disk()).filePath(".Match-planted");
    const struct {
        const char* label;
        std::function<void()> make;
        QString named; // what the message says of it
    } cases[] = {
        {"new a link",
         [&] {
             QDir().mkpath(work);
             writeTestFile(QDir(work).filePath("whole"), "whole\n");
             EXPECT_TRUE(QFile::link(out, QDir(work).filePath("new")));
         },
         QDir::toNativeSeparators(QDir(work).filePath("new")) + " in it is a link"},
        {"old a link",
         [&] {
             writeTestFile(QDir(work).filePath("new/Other.txt"), "planted");
             writeTestFile(QDir(work).filePath("whole"), "whole\n");
             EXPECT_TRUE(QFile::link(out, QDir(work).filePath("old")));
         },
         QDir::toNativeSeparators(QDir(work).filePath("old")) + " in it is a link"},
        {"an entry of new a link",
         [&] {
             writeTestFile(QDir(work).filePath("whole"), "whole\n");
             QDir().mkpath(QDir(work).filePath("new"));
             EXPECT_TRUE(QFile::link(QDir(out).filePath("Shooters.db"), QDir(work).filePath("new/Shooters.db")));
         },
         QDir::toNativeSeparators(QDir(work).filePath("new/Shooters.db")) + " in it is a link"},
        {"the folder itself a link", [&] { EXPECT_TRUE(QFile::link(out, work)); }, "it is not a folder"},
        {"a whole mark the copy never writes",
         [&] {
             writeTestFile(QDir(work).filePath("mark"), ownMark());
             writeTestFile(QDir(work).filePath("new/Shooters.db"), "planted registry");
             writeTestFile(QDir(work).filePath("whole"), "done");
         },
         "its mark " + QDir::toNativeSeparators(QDir(work).filePath("whole")) + " is not this program's"},
        {"one plain file and no mark", [&] { writeTestFile(QDir(work).filePath("notes.txt"), "a file of someone's"); },
         "it holds no mark of a copy of this program's"},
        {"a whole copy without a mark",
         [&] {
             writeTestFile(QDir(work).filePath("new/Shooters.db"), "planted registry");
             writeTestFile(QDir(work).filePath("whole"), "whole\n");
         },
         "it holds no mark of a copy of this program's"},
        {"the mark of another installation",
         [&] {
             writeTestFile(QDir(work).filePath("mark"), "Vendro floppy copy 1\ninstallation 0f0f0f0f-another-one\n");
             writeTestFile(QDir(work).filePath("new/Shooters.db"), "planted registry");
             writeTestFile(QDir(work).filePath("whole"), "whole\n");
         },
         "it was left by a copy of another installation"},
        {"a file named as the mark being written, of other bytes",
         [&] { writeTestFile(QDir(work).filePath("mark.Ab12Cd"), "someone's notes"); },
         "it holds no mark of a copy of this program's"},
        {"the mark being written beside another file",
         [&] {
             writeTestFile(QDir(work).filePath("mark.Ab12Cd"), ownMark().left(10));
             writeTestFile(QDir(work).filePath("notes.txt"), "a file of someone's");
         },
         "it holds no mark of a copy of this program's"},
        {"a write's temporary of the mark beside another file",
         [&] {
             writeTestFile(QDir(work).filePath(".mark.k3x9q2.vendro-write"), ownMark().left(10));
             writeTestFile(QDir(work).filePath("notes.txt"), "a file of someone's");
         },
         "it holds no mark of a copy of this program's"},
        {"a mark the copy never writes",
         [&] {
             writeTestFile(QDir(work).filePath("mark"), "mine");
             writeTestFile(QDir(work).filePath("new/Shooters.db"), "planted registry");
         },
         "its mark " + QDir::toNativeSeparators(QDir(work).filePath("mark")) + " is not this program's"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        if (testsupport::plantsALink(c.label) && !testsupport::linksAreMade())
            continue;
        c.make();
        const auto outsideBefore = testsupport::treeHashes(out);
        const auto workBefore = QFileInfo(work).isSymLink() ? decltype(outsideBefore)() : testsupport::treeHashes(work);
        const MatchCopyResult result = CopyMatchFolder(copyOf(prepared.path()));
        EXPECT_EQ(testsupport::treeHashes(out), outsideBefore) << "nothing outside changed";
        EXPECT_EQ(readTestFile(QDir(out).filePath("Shooters.db")), "a file of the user's, outside the disk");
        ASSERT_EQ(result.leftAlone.size(), 1);
        EXPECT_TRUE(result.leftAlone.first().startsWith(QDir::toNativeSeparators(work))) << result.leftAlone.first().toStdString();
        EXPECT_TRUE(result.leftAlone.first().contains(c.named)) << result.leftAlone.first().toStdString();
        EXPECT_TRUE(QFileInfo(work).isSymLink() || testsupport::treeHashes(work) == workBefore) << "left as it is";
        EXPECT_TRUE(QFileInfo(work).exists() || QFileInfo(work).isSymLink());
        EXPECT_EQ(readTestFile(QDir(disk()).filePath("Shooters.db")), readTestFile(path("registry/Shooters.db")))
            << "the copy itself is made";
        EXPECT_EQ(result.files, 3 + 7);
        if (QFileInfo(work).isSymLink())
            QFile::remove(work);
        else
            QDir(work).removeRecursively();
    }
}

// A copy ended while it wrote its mark leaves that write's temporary alone in its work folder (with the
// temporary's owner mark, or, from an earlier version on Windows, as "mark." and six letters): the next
// copy removes the folder as its own.
TEST_F(FloppyCopy, ACopyEndedWhileWritingItsMarkIsCleanedUpByTheNext)
{
    const QString work = QDir(disk()).filePath(".Match-ended");
    const std::vector<QStringList> leftovers = {
        {"mark.Ab12Cd"},
        {".mark.k3x9q2.vendro-write"},
        {".mark.k3x9q2.vendro-write", ".mark.k3x9q2.vendro-write.lck"},
    };
    for (const QStringList& left : leftovers) {
        for (const QByteArray& written : {QByteArray(), ownMark().left(10), ownMark()}) {
            SCOPED_TRACE(QStringLiteral("%1, %2 bytes").arg(left.join(' ')).arg(written.size()).toStdString());
            writeTestFile(QDir(work).filePath(left.first()), written);
            for (const QString& mark : left.mid(1))
                writeTestFile(QDir(work).filePath(mark), QByteArray());
            const MatchCopyResult result = CopyMatchFolder(copyOf(prepared.path()));
            EXPECT_TRUE(result.leftAlone.isEmpty()) << result.leftAlone.join('\n').toStdString();
            EXPECT_FALSE(QFileInfo::exists(work));
            EXPECT_EQ(readTestFile(QDir(disk()).filePath("Shooters.db")), readTestFile(path("registry/Shooters.db")));
        }
    }
}

// A work folder with this installation's mark and a whole copy (what anyone who can write on the disk
// could plant, the id copied from an earlier one), whose "new" trades places without pause with a link
// to a folder elsewhere. Whichever the moment, no file of that folder is moved, and the copy itself is
// made; the work folder is finished inside the disk or named.

TEST_F(FloppyCopy, AWorkFolderWhoseNewALinkKeepsSwappingWithNeverActsOutside)
{
    QTemporaryDir outside;
    const QString out = QDir(outside.path()).filePath("private");
    writeTestFile(QDir(out).filePath("Shooters.db"), "the director's own file");
    writeTestFile(QDir(out).filePath("Match/notes.txt"), "another folder of the director's");
    const auto outsideBefore = testsupport::treeHashes(outside.path());
    const QString work = QDir(disk()).filePath(".Match-race");
    const QString fresh = QDir(work).filePath("new");
    const QString link = path("swap-link"); // beside the disk, on the same file system
    const auto putBack = [&] {
        for (const QString& entry : {fresh, link}) {
            if (QFileInfo(entry).isSymLink())
                QFile::remove(entry);
            else if (QFileInfo(entry).isDir())
                QDir(entry).removeRecursively();
        }
        QDir(work).removeRecursively();
        writeTestFile(QDir(work).filePath("mark"), ownMark());
        writeTestFile(QDir(fresh).filePath("Shooters.db"), "planted registry");
        writeTestFile(QDir(work).filePath("whole"), "whole\n");
        ASSERT_TRUE(QFile::link(out, link));
    };
    int named = 0, finished = 0;
    testsupport::SwapRace race(fresh, link);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        race.pause();
        putBack();
        race.resume();
        const MatchCopyResult result = CopyMatchFolder(copyOf(prepared.path()));
        race.pause();
        ASSERT_EQ(testsupport::treeHashes(outside.path()), outsideBefore) << "a file outside was touched";
        EXPECT_EQ(readTestFile(QDir(disk()).filePath("Shooters.db")), readTestFile(path("registry/Shooters.db")))
            << "the copy itself is made";
        if (result.leftAlone.isEmpty()) {
            // Its swap was made (its removal may have met the race: that is left to the next copy).
            ++finished;
            EXPECT_NE(readTestFile(QDir(fresh).filePath("Shooters.db")), "planted registry") << "neither named nor finished";
            EXPECT_NE(readTestFile(QDir(link).filePath("Shooters.db")), "planted registry") << "neither named nor finished";
        } else {
            ++named;
            ASSERT_EQ(result.leftAlone.size(), 1);
            EXPECT_TRUE(result.leftAlone.first().startsWith(QDir::toNativeSeparators(work))) << result.leftAlone.first().toStdString();
        }
    }
    std::cout << "[ race     ] " << race.swaps() << " swaps; finished inside the disk " << finished << ", named and left " << named
              << std::endl;
}

// A copy running elsewhere (its work folder owned) is left alone by the cleanup of the next copy; once
// it has ended, what it left goes.
TEST_F(FloppyCopy, TheCleanupLeavesAFolderOfARunningCopyAlone)
{
    auto running = std::make_unique<db::WorkFolder>(disk(), ".Match-");
    writeTestFile(QDir(running->path()).filePath("mark"), ownMark());
    writeTestFile(QDir(running->path()).filePath("new/Shooters.db"), "being copied");
    writeTestFile(QDir(running->path()).filePath("whole"), "whole\n");
    CopyMatchFolder(copyOf(prepared.path()));
    EXPECT_EQ(readTestFile(QDir(running->path()).filePath("new/Shooters.db")), "being copied");
    EXPECT_EQ(readTestFile(QDir(disk()).filePath("Shooters.db")), readTestFile(path("registry/Shooters.db")));
    running->keep();
    const QString left = running->path();
    running.reset(); // as a copy that died: its folder stays, its mark goes with the process
    FinishInterruptedMatchCopies(disk());
    EXPECT_FALSE(QFileInfo::exists(left));
    EXPECT_EQ(readTestFile(QDir(disk()).filePath("Shooters.db")), "being copied") << "a whole copy's swap is finished";
    EXPECT_EQ(QDir(disk()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              QStringList({"Match", "Shooters.db", "Shooters.px", "Shooters.val", "other.txt"}));
}

// The program: File > New's work folders and super-journals that killed commands left go at the next
// start (the data folder) and open (the match folder), but a File > New running on another workstation
// keeps its folder.
class Leftovers : public testsupport::MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        data = program.matchesFolder();
    }
    QString path(const QString& relative) const { return QDir(data).filePath(relative); }

    QString data;
};

TEST_F(Leftovers, TheNextStartAndOpenClearWhatKillsLeftAndSpareWhatIsInUse)
{
    // Left by a File > New that was killed: its work folder (with the mark it held) and the mark of one
    // whose folder had gone.
    writeTestFile(path(".5-3-2004-new-AbC123/ScoreCard.db"), "half a new match");
    writeTestFile(path(".5-3-2004-new-AbC123.lck"), "");
    writeTestFile(path(".7-3-2004-new-XyZ789.lck"), "");
    // A File > New in progress (here in this process; another workstation holds its mark the same way).
    auto running = std::make_unique<db::WorkFolder>(data, ".6-3-2004-new-");
    writeTestFile(QDir(running->path()).filePath("ScoreCard.db"), "being made");
    // Super-journals of commits killed before their journals named them; one that a journal names stays.
    writeTestFile(path("Shooters.db-mj1A2B3C4D5"), "a super-journal");
    writeTestFile(path("MailingList.db-mj0F0F0F0F9"), "a super-journal named by a journal");
    // A hot journal: it begins with the journal's magic number, as one SQLite would play back.
    writeTestFile(path("1-1-2003/ScoreCard.db-journal"), QByteArray::fromHex("d9d505f920a163d7") + "... MailingList.db-mj0F0F0F0F9 ...");
    const QString keep = path("1-1-2003/ScoreCard.db-journal");

    startProgram();
    EXPECT_FALSE(QFileInfo::exists(path(".5-3-2004-new-AbC123")));
    EXPECT_FALSE(QFileInfo::exists(path(".5-3-2004-new-AbC123.lck")));
    EXPECT_FALSE(QFileInfo::exists(path(".7-3-2004-new-XyZ789.lck")));
    EXPECT_EQ(readTestFile(QDir(running->path()).filePath("ScoreCard.db")), "being made");
    EXPECT_FALSE(QFileInfo::exists(path("Shooters.db-mj1A2B3C4D5")));
    EXPECT_TRUE(QFileInfo::exists(path("MailingList.db-mj0F0F0F0F9")));
    QFile::remove(keep);
    running.reset();

    // File > New in the window of that start, then a super-journal left in the match folder: gone when
    // the match is opened again.
    testsupport::MatchChoice choice;
    choice.date = "2004-06-12";
    newMatch(choice);
    ASSERT_TRUE(MainForm->MatchIsOpen());
    const QString match = MainForm->MatchFolder;
    // The open match's presence record in the registry's folder is the only hidden file there.
    QStringList hidden = QDir(data).entryList({".*"}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    hidden.removeIf([](const QString& name) { return name.startsWith(".presence-"); });
    EXPECT_EQ(hidden, QStringList()) << "File > New leaves no work folder or mark";
    MainForm->FileCloseItemClick();
    writeTestFile(QDir(match).filePath("ScoreCard.db-mj89ABCDEF0"), "a super-journal");
    ASSERT_TRUE(MainForm->OpenMatchDatabase(match));
    EXPECT_FALSE(QFileInfo::exists(QDir(match).filePath("ScoreCard.db-mj89ABCDEF0")));
    startProgram();
    EXPECT_FALSE(QFileInfo::exists(path("MailingList.db-mj0F0F0F0F9"))) << "once no journal names it";
}

} // namespace
