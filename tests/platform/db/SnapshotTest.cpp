// The open mark that keeps a restore away from a table in use, and the snapshot a backup reads a table
// through.
#include "EngineFixture.h"

#include "platform/db/OpenMark.h"
#include "platform/db/Snapshot.h"

#include <QFile>

using namespace enginetest;

namespace {

// Tests the side file that marks a table as open and the snapshot that holds a table's contents
// still. The mark tests take shared and exclusive marks, directly or through cursors, and check
// which holder keeps which other out. The snapshot test compares the file's bytes from before with
// those read after a refused post. Where a refusal is provoked, the busy timeout is lowered first
// and put back afterwards.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class OpenMarkTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        make(peopleLayout());
    }
    db::OpenMark::Outcome tryExclusive()
    {
        db::OpenMark::Outcome outcome;
        // The returned mark is dropped at once, so a successful probe holds nothing when the next
        // check runs.
        db::OpenMark::take(path("People.db"), db::OpenMark::Mode::Exclusive, &outcome);
        return outcome;
    }
};

TEST_F(OpenMarkTest, AnOpenTableHoldsItsMarkUntilItsLastCursorCloses)
{
    EXPECT_EQ(db::openMarkPath(path("People.db")), path("People.lck"));
    EXPECT_EQ(tryExclusive(), db::OpenMark::Outcome::Taken) << "nobody has the table open";

    auto first = open("People.db");
    // The name differs only in case and reaches the same file, so closing one cursor must still
    // leave the mark held.
    auto second = open("people.DB");
    EXPECT_TRUE(QFile::exists(path("People.lck")));
    EXPECT_EQ(tryExclusive(), db::OpenMark::Outcome::Busy);
    first->close();
    EXPECT_EQ(tryExclusive(), db::OpenMark::Outcome::Busy) << "the file is still open through the second cursor";
    second->close();
    EXPECT_FALSE(QFile::exists(path("People.lck"))) << "the last holder removes the side file";
    EXPECT_EQ(tryExclusive(), db::OpenMark::Outcome::Taken);
    EXPECT_FALSE(QFile::exists(path("People.lck")));
}

TEST_F(OpenMarkTest, MarksOfManyReadersShareAndARestoreKeepsEveryOpenAway)
{
    {
        // Both marks must live together for this check, and the block ends them before the
        // exclusive take below.
        auto a = db::OpenMark::take(path("People.db"), db::OpenMark::Mode::Shared);
        auto b = db::OpenMark::take(path("People.db"), db::OpenMark::Mode::Shared);
        EXPECT_TRUE(a && b);
    }
    auto restore = db::OpenMark::take(path("People.db"), db::OpenMark::Mode::Exclusive);
    ASSERT_TRUE(restore);
    const int timeout = db::busyTimeout();
    db::setBusyTimeout(100);
    db::Table table(database.get(), "People.db");
    try {
        table.open();
        // This records the failure without returning, so the timeout is still restored; FAIL would
        // leave the test early.
        ADD_FAILURE() << "a table being restored must not open";
    } catch (const db::Error& error) {
        EXPECT_NE(error.message().indexOf("being restored on another workstation"), -1) << error.what();
    }
    EXPECT_FALSE(table.active());
    db::setBusyTimeout(timeout);
    restore.reset();
    table.open();
    EXPECT_TRUE(table.active());
}

class SnapshotTest : public EngineTest {};

// While the snapshot lives no change is committed, so the bytes copied are those of one state of the
// table; a file that is no table is read as it is.
TEST_F(SnapshotTest, HoldsTheTableSteadyWhileItsBytesAreRead)
{
    make(peopleLayout());
    auto table = open("People.db");
    add(*table, "1", "Adams", "Ann");
    // Read after Adams is posted, so the baseline already holds that record.
    const QByteArray before = bytesOf(path("People.db"));

    const int timeout = db::busyTimeout();
    db::setBusyTimeout(100);
    {
        db::Snapshot snapshot(path("People.db"));
        EXPECT_TRUE(snapshot.isTable());
        table->append();
        table->fieldByName("TROVAnumber")->setAsString("2");
        table->fieldByName("LastName")->setAsString("Baker");
        table->fieldByName("FirstName")->setAsString("Bo");
        EXPECT_THROW(table->post(), db::BusyError);
        // The refused post leaves the new record pending; cancel drops it before the cursor is
        // used again.
        table->cancel();
        EXPECT_EQ(bytesOf(path("People.db")), before);
    }
    db::setBusyTimeout(timeout);
    // Key 2 again: it is accepted, and Baker listed once, only if the refused post stored nothing.
    add(*table, "2", "Baker", "Bo");
    EXPECT_EQ(column(*table, "LastName"), QStringList({"Adams", "Baker"}));

    QFile text(path("People.val"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("descriptor");
    // Closing flushes the buffered text to disk before the snapshot opens the file.
    text.close();
    db::Snapshot plain(path("People.val"));
    EXPECT_FALSE(plain.isTable());
    EXPECT_FALSE(db::Snapshot::isTableFile(path("People.val")));
    EXPECT_TRUE(db::Snapshot::isTableFile(path("People.db")));
}

} // namespace
