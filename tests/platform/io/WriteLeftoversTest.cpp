// What a killed file write leaves where the file being written has a name (Windows, or here when the
// writer is told to name it): the next cleanup of the folder removes it, the earlier file stays whole,
// a running write's temporary stays, and no file of the user's is taken for one.
#include "platform/io/SafeFile.h"
#include "support/CrashPoints.h"
#include "support/HandZip.h"
#include "support/Links.h"
#include "support/PeerProcess.h"
#include "support/QStringPrint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

const char* kChild = "WriteLeftoversChild.DISABLED_Run";
const char* kPeer = "WriteLeftoversPeer.DISABLED_Peer";
const QByteArray kOld = "the notes as they were\n";

QByteArray newNotes()
{
    return QByteArray("the notes as they are now\n").repeated(3000);
}

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Files of the user's whose names come close to a write's temporary or its mark: none is ever removed.
const QStringList& usersLookAlikes()
{
    static const QStringList names = {
        "notes.txt.AbCdEf",                       // the name the system gives a temporary of its own
        ".notes.txt.K3X9Q2.vendro-write",         // capitals
        ".notes.txt.k3x9q.vendro-write",          // five letters
        "notes.txt.k3x9q2.vendro-write",          // no leading dot
        ".notes.txt.k3x9q2.vendro-write.txt",     // a name after it
        ".notes.txt.k3x9q2.vendro-write.lck.bak", // a mark's name with more after it
        "notes.lck",                              // a mark of the user's own
        ".k3x9q2.vendro-write",                   // no name of a file before the letters
    };
    return names;
}

class NamedTemporaries : public ::testing::Test {
protected:
    void SetUp() override
    {
        io::setNamedTemporaries(true);
        notes = QDir(dir.path()).filePath("notes.txt");
        testsupport::writeTestFile(notes, kOld);
    }
    void TearDown() override { io::setNamedTemporaries(false); }

    QStringList leftovers() const
    {
        QStringList found = entriesOf(dir.path());
        found.removeIf([](const QString& name) { return !io::isWriteLeftoverName(name); });
        return found;
    }

    QTemporaryDir dir;
    QString notes;
};

// A write ended at every step it takes (each block, the move into place): after the next cleanup the
// folder holds the earlier notes or the new ones, and nothing else that it did not hold before.
TEST(WriteLeftovers, AWriteKilledAtAnyStepLeavesTheOldFileOrTheNewOneAndNothingElse)
{
    const auto prepare = [](const QString& work) {
        for (const QString& name : entriesOf(work)) {
            const QString path = QDir(work).filePath(name);
            if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
                QDir(path).removeRecursively();
            else
                QFile::remove(path);
        }
        testsupport::writeTestFile(QDir(work).filePath("notes.txt"), kOld);
        for (const QString& name : usersLookAlikes())
            testsupport::writeTestFile(QDir(work).filePath(name), "a file of the user's");
    };
    const auto read = [](const QString& work) {
        io::removeAbandonedWrites(work);
        testsupport::FolderTables state;
        state.insert("<FILES>", entriesOf(work));
        state.insert("<NOTES>", {QString::number(qHash(testsupport::readTestFile(QDir(work).filePath("notes.txt"))))});
        for (const QString& name : usersLookAlikes())
            state.insert(name, {QString::fromUtf8(testsupport::readTestFile(QDir(work).filePath(name)))});
        return state;
    };
    const testsupport::CrashSweep sweep = testsupport::sweepCrashPoints(kChild, prepare, read,
                                                                        testsupport::namedTemporariesInChild());
    EXPECT_GE(sweep.events, 3) << "the write made almost no step";
    EXPECT_TRUE(sweep.problems.isEmpty()) << sweep.problems.join('\n').toStdString();
}

TEST_F(NamedTemporaries, ATemporaryOfThisProcessStaysWhileItsWriteRuns)
{
    {
        io::SafeFile file(notes);
        file.open();
        file.write(newNotes());
        const QStringList running = leftovers();
        ASSERT_FALSE(running.isEmpty()) << "the write names no temporary";
        EXPECT_TRUE(io::removeAbandonedWrites(dir.path()).isEmpty());
        EXPECT_EQ(leftovers(), running);
        file.commit();
    }
    EXPECT_EQ(testsupport::readTestFile(notes), newNotes());
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
}

// Another workstation writing into the same folder: its temporary stays while it writes; once it is
// switched off in the middle, the next cleanup removes what it left.
TEST_F(NamedTemporaries, AnotherWorkstationsRunningWriteIsLeftAloneUntilItDies)
{
    for (const bool finished : {true, false}) {
        SCOPED_TRACE(finished ? "the write finishes" : "the workstation is switched off");
        testsupport::PeerProcess peer(kPeer, "WRITE_LEFTOVERS_TARGET", notes);
        ASSERT_TRUE(peer.started());
        ASSERT_EQ(peer.send("open"), "open");
        const QStringList running = leftovers();
        ASSERT_FALSE(running.isEmpty()) << peer.output().toStdString();
        EXPECT_TRUE(io::removeAbandonedWrites(dir.path()).isEmpty());
        EXPECT_EQ(leftovers(), running);
        if (finished) {
            EXPECT_EQ(peer.send("commit"), "commit");
            EXPECT_EQ(peer.finish(), 0);
            EXPECT_EQ(testsupport::readTestFile(notes), newNotes());
            testsupport::writeTestFile(notes, kOld);
        } else {
            peer.kill();
            peer.finish();
            EXPECT_FALSE(io::removeAbandonedWrites(dir.path()).isEmpty());
            EXPECT_EQ(testsupport::readTestFile(notes), kOld);
        }
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
    }
}

TEST_F(NamedTemporaries, OnlyTheWritersOwnLeftoversAreRemoved)
{
    struct Case {
        const char* what;
        QString name;
        enum { File, Folder, Link } kind;
        bool removed;
    };
    const QString temporary = ".notes.txt.k3x9q2.vendro-write";
    std::vector<Case> cases = {
        {"a killed write's temporary", temporary, Case::File, true},
        {"the mark of a temporary already gone", ".notes.txt.q0w9e8.vendro-write.lck", Case::File, true},
        {"a folder of a temporary's name", temporary, Case::Folder, false},
        {"a link of a temporary's name (a link)", temporary, Case::Link, false},
    };
    for (const QString& name : usersLookAlikes())
        cases.push_back({"a file of the user's", name, Case::File, false});
    QTemporaryDir outside;
    const QString pointedAt = QDir(outside.path()).filePath("private.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1: %2").arg(c.what, c.name).toStdString());
        if (c.kind == Case::Link && !testsupport::linksAreMade())
            continue;
        const QString path = QDir(dir.path()).filePath(c.name);
        if (c.kind == Case::File) {
            testsupport::writeTestFile(path, "planted");
        } else if (c.kind == Case::Folder) {
            ASSERT_TRUE(QDir().mkpath(QDir(path).filePath("inside")));
        } else {
            testsupport::writeTestFile(pointedAt, "the user's own file");
            ASSERT_TRUE(QFile::link(pointedAt, path));
        }
        const QStringList removed = io::removeAbandonedWrites(dir.path());
        EXPECT_EQ(!QFileInfo::exists(path) && !QFileInfo(path).isSymLink(), c.removed);
        if (c.kind == Case::File && c.name.endsWith(".vendro-write")) {
            EXPECT_EQ(removed, c.removed ? QStringList{QDir::cleanPath(path)} : QStringList{});
        }
        if (c.kind == Case::Link) {
            EXPECT_EQ(testsupport::readTestFile(pointedAt), "the user's own file");
        }
        if (c.kind == Case::Folder) {
            EXPECT_TRUE(QFileInfo(QDir(path).filePath("inside")).isDir());
        }
        EXPECT_EQ(testsupport::readTestFile(notes), kOld);
        if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
            QDir(path).removeRecursively();
        else
            QFile::remove(path);
    }
}

// The child of the sweep: the notes written whole, in three blocks.
TEST(WriteLeftoversChild, DISABLED_Run)
{
    const QString notes = QDir(testsupport::crashFolder()).filePath("notes.txt");
    testsupport::runCrashCommand([&] {
        io::SafeFile file(notes);
        file.open();
        const QByteArray bytes = newNotes();
        const qsizetype third = bytes.size() / 3;
        file.write(bytes.left(third));
        file.write(bytes.mid(third, third));
        file.write(bytes.mid(2 * third));
        file.commit();
    });
}

// The other workstation: "open" opens the write of the target and writes its bytes, "commit" puts it in
// place.
TEST(WriteLeftoversPeer, DISABLED_Peer)
{
    io::setNamedTemporaries(true);
    std::unique_ptr<io::SafeFile> file;
    testsupport::PeerProcess::serve([&file](const QString& command) -> QString {
        try {
            if (command == "open") {
                file = std::make_unique<io::SafeFile>(qEnvironmentVariable("WRITE_LEFTOVERS_TARGET"));
                file->open();
                file->write(newNotes());
            } else if (command == "commit") {
                file->commit();
            }
        } catch (const std::exception& error) {
            return QString::fromUtf8(error.what());
        }
        return command;
    });
}

} // namespace
