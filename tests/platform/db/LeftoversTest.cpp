// What killed commands leave: a super-journal goes only when no commit can be running in its folder and
// no journal names it; a work folder goes only when no running command owns it.
#include "EngineFixture.h"

#include "platform/db/Leftovers.h"
#include "support/HandZip.h"
#include "support/QStringPrint.h"

#include <QFile>
#include <QFileInfo>

using namespace enginetest;

namespace {

class LeftoversTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        make(peopleLayout());
        make(everyTypeLayout());
        testsupport::writeTestFile(super, "a super-journal left by a kill");
    }
    const QString super = path("People.db-mj0123ABCD9");
};

TEST_F(LeftoversTest, ASuperJournalStaysWhileACommitMayNeedIt)
{
    QTemporaryDir other;
    // Another connection in the middle of writing one of the folder's tables.
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path("Every.db")).constData(), &writer, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_TRUE(db::removeStaleSuperJournals(dir.path()).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(super));
    sqlite3_exec(writer, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(writer);

    // A hot journal in another folder of the commit that names it: SQLite plays it back with it.
    const QByteArray hotHeader = QByteArray::fromHex("d9d505f920a163d7");
    const QString journal = QDir(other.path()).filePath("ScoreCard.db-journal");
    testsupport::writeTestFile(journal, hotHeader + "pages ... " + QFile::encodeName(super) + " ...");
    EXPECT_TRUE(db::removeStaleSuperJournals(dir.path(), {other.path()}).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(super));

    QFile::remove(journal);
    EXPECT_EQ(db::removeStaleSuperJournals(dir.path(), {other.path()}), QStringList{super});
    EXPECT_FALSE(QFileInfo::exists(super));
    EXPECT_TRUE(QFileInfo::exists(path("People.db")) && QFileInfo::exists(path("Every.db")));
}

// A journal whose header a finished or taken-back commit zeroed is played back by no one: the super-journal
// its bytes still name is stale, as it is when no journal is left at all.
TEST_F(LeftoversTest, AJournalWithAZeroedHeaderKeepsNoSuperJournal)
{
    struct Case {
        const char* what;
        QByteArray header;
        bool kept;
    };
    const Case cases[] = {
        {"zeroed header", QByteArray(28, '\0'), false},
        {"empty journal", QByteArray(), false},
        {"hot journal", QByteArray::fromHex("d9d505f920a163d7") + QByteArray(20, '\1'), true},
    };
    // The journals lie in another folder of the commit, so that opening the folder's own tables plays none back.
    QTemporaryDir other;
    for (const Case& c : cases) {
        testsupport::writeTestFile(super, "a super-journal left by a kill");
        const QString journal = QDir(other.path()).filePath("ScoreCard.db-journal");
        testsupport::writeTestFile(journal, c.header + (c.header.isEmpty() ? QByteArray() : "pages ... " + QFile::encodeName(super)));
        const QStringList removed = db::removeStaleSuperJournals(dir.path(), {other.path()});
        EXPECT_EQ(QFileInfo::exists(super), c.kept) << c.what;
        EXPECT_EQ(removed.isEmpty(), c.kept) << c.what;
        QFile::remove(journal);
    }
}

TEST_F(LeftoversTest, AWorkFolderStaysWhileItsCommandRuns)
{
    const auto ours = [](const QString& name) { return name.startsWith(".Work-"); };
    auto running = std::make_unique<db::WorkFolder>(dir.path(), ".Work-");
    const QString folder = running->path();
    testsupport::writeTestFile(QDir(folder).filePath("half.txt"), "half done");
    EXPECT_TRUE(db::removeAbandonedWorkFolders(dir.path(), ours).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath("half.txt")));

    running->keep();
    running.reset(); // the command is gone, its folder stayed
    int settled = 0;
    EXPECT_EQ(db::removeAbandonedWorkFolders(dir.path(), ours, [&](const QString& f) { settled += f == folder; }), QStringList{folder});
    EXPECT_EQ(settled, 1);
    EXPECT_EQ(QDir(dir.path()).entryList({".Work-*"}, QDir::AllEntries | QDir::Hidden), QStringList());
}

} // namespace
