// Two workstations on one folder: this test program plays the second one in a child process.
#include "EngineFixture.h"
#include "support/PeerProcess.h"

using namespace enginetest;

namespace {

const char* kPeerFolder = "VENDRO_PEER_FOLDER";

// Answers one command of the first workstation against the folder.
QString runPeerCommand(db::Database& database, sqlite3*& lock, const QStringList& words)
{
    const QString command = words.value(0);
    if (command == "hold") { // takes the file's write lock (or with "exclusive" every lock) and keeps it
        sqlite3_open(database.resolve("People.db").toUtf8().constData(), &lock);
        const bool exclusive = words.value(1) == "exclusive";
        if (sqlite3_exec(lock, exclusive ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            return "error lock";
        return "ok";
    }
    if (command == "release") {
        sqlite3_exec(lock, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(lock);
        lock = nullptr;
        return "ok";
    }
    db::Table table(&database, "people.db");
    table.open();
    if (command == "insert") {
        table.append();
        table.fieldByName("TROVAnumber")->setAsString(words.value(1));
        table.fieldByName("LastName")->setAsString(words.value(2));
        table.fieldByName("FirstName")->setAsString(words.value(3));
        table.post();
        return "ok";
    }
    if (!table.findKey({words.value(1)}))
        return "error no record " + words.value(1);
    if (command == "change") {
        table.edit();
        table.fieldByName(words.value(2))->setAsString(words.value(3));
        table.post();
        return "ok";
    }
    if (command == "delete") {
        table.remove();
        return "ok";
    }
    return "error unknown command " + command;
}

} // namespace

// Not a check: the second workstation that the tests start (this test program again, with the folder in its
// environment), answering one command a line; run on its own it skips.
TEST(Workstation, DISABLED_Peer)
{
    const QString folder = qEnvironmentVariable(kPeerFolder);
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the second workstation of a test";
    db::Session session("PeerSession");
    db::Database database(&session, "PeerDatabase");
    database.setParams({"Path=" + folder});
    sqlite3* lock = nullptr;
    testsupport::PeerProcess::serve([&](const QString& command) {
        try {
            return runPeerCommand(database, lock, command.split(' ', Qt::SkipEmptyParts));
        } catch (const db::Error& error) {
            return "error " + error.message();
        }
    });
}

class WorkstationsTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        make(peopleLayout());
        table = open("People.db");
        for (const char* n : {"1", "2", "3"})
            add(*table, n, QString("Last") + n, "First");
        table->registerTableChanged([this] { ++changes; });
        peer = std::make_unique<testsupport::PeerProcess>("Workstation.DISABLED_Peer", kPeerFolder, dir.path());
    }
    void TearDown() override
    {
        peer.reset();
        table.reset();
        db::setBusyTimeout(5000);
        EngineTest::TearDown();
    }
    int check()
    {
        session->checkRefresh();
        return changes;
    }
    QString current() const { return table->fieldByName("TROVAnumber")->asString(); }

    std::unique_ptr<db::Table> table;
    std::unique_ptr<testsupport::PeerProcess> peer;
    int changes = 0;
};

TEST_F(WorkstationsTest, CallbackFiresExactlyWhenTheOtherCommitted)
{
    EXPECT_EQ(check(), 0);
    add(*table, "4", "Own", "post"); // this workstation's own post
    db::Table second(database.get(), "PEOPLE.db");
    second.open();
    second.first();
    second.edit();
    second.fieldByName("FirstName")->setAsString("Changed here");
    second.post();
    EXPECT_EQ(check(), 0);

    ASSERT_EQ(peer->send("insert 5 Other Inserted"), "ok");
    EXPECT_EQ(check(), 1);
    EXPECT_EQ(check(), 1); // once per commit
    ASSERT_EQ(peer->send("change 1 LastName Renamed"), "ok");
    ASSERT_EQ(peer->send("delete 4"), "ok");
    EXPECT_EQ(check(), 2); // one check sees both commits

    // The refresh shows the other's records and keeps the cursor on its record.
    ASSERT_TRUE(table->findKey({"3"}));
    table->refresh();
    EXPECT_EQ(current(), "3");
    EXPECT_EQ(column(*table, "TROVAnumber"), (QStringList{"1", "2", "3", "5"}));
    EXPECT_EQ(column(*table, "LastName").first(), "Renamed");

    table->unregisterTableChanged();
    ASSERT_EQ(peer->send("insert 6 After Unregister"), "ok");
    EXPECT_EQ(check(), 2);
}

TEST_F(WorkstationsTest, CursorOnARecordTheOtherDeletedIsRepaired)
{
    // A record in the middle: the cursor goes on to the record that followed it.
    ASSERT_TRUE(table->findKey({"2"}));
    EXPECT_FALSE(table->currentRecordDeleted());
    ASSERT_EQ(peer->send("delete 2"), "ok");
    EXPECT_EQ(check(), 1);
    EXPECT_TRUE(table->currentRecordDeleted());
    EXPECT_TRUE(table->repairCursor());
    EXPECT_EQ(current(), "3");
    EXPECT_FALSE(table->currentRecordDeleted());
    EXPECT_FALSE(table->repairCursor()); // nothing to repair now

    // The last record: to the end, one step back, and that record read.
    ASSERT_EQ(peer->send("change 1 FirstName Fresh"), "ok");
    ASSERT_EQ(peer->send("delete 3"), "ok");
    table->last();
    EXPECT_TRUE(table->repairCursor());
    EXPECT_EQ(current(), "1");
    EXPECT_EQ(table->fieldByName("FirstName")->asString(), "Fresh");
    EXPECT_EQ(table->recordCount(), 1);

    // Every record gone.
    ASSERT_EQ(peer->send("delete 1"), "ok");
    EXPECT_TRUE(table->repairCursor());
    EXPECT_TRUE(table->isEmpty());
    EXPECT_TRUE(table->eof());
}

TEST_F(WorkstationsTest, PostOverTheOthersChangeIsRefused)
{
    ASSERT_TRUE(table->findKey({"2"}));
    ASSERT_EQ(peer->send("change 2 FirstName Theirs"), "ok");
    table->edit();
    table->fieldByName("LastName")->setAsString("Mine");
    try {
        table->post();
        FAIL() << "posted over the other workstation's change";
    } catch (const db::RecordChangedError& error) {
        EXPECT_TRUE(error.message().contains("changed by another user")) << error.what();
    }
    EXPECT_EQ(table->state(), db::DataSetState::Edit);
    EXPECT_EQ(raw("People.db", "SELECT LastName || ' ' || FirstName FROM records WHERE TROVAnumber = '2'"),
              QStringList{"Last2 Theirs"});
    table->cancel();
    table->refresh();
    table->edit();
    table->fieldByName("LastName")->setAsString("Mine");
    table->post(); // read afresh: accepted
    EXPECT_EQ(raw("People.db", "SELECT LastName || ' ' || FirstName FROM records WHERE TROVAnumber = '2'"),
              QStringList{"Mine Theirs"});

    // A record the other deleted.
    ASSERT_TRUE(table->findKey({"3"}));
    ASSERT_EQ(peer->send("delete 3"), "ok");
    table->edit();
    table->fieldByName("LastName")->setAsString("Gone");
    try {
        table->post();
        FAIL() << "posted a record the other workstation deleted";
    } catch (const db::RecordChangedError& error) {
        EXPECT_TRUE(error.message().contains("deleted by another user")) << error.what();
    }
    table->cancel();
    EXPECT_THROW(table->remove(), db::RecordChangedError);
    EXPECT_EQ(raw("People.db", "SELECT count(*) FROM records"), QStringList{"2"});
}

TEST_F(WorkstationsTest, TableLockedByTheOtherGivesAClearErrorNotAHang)
{
    db::setBusyTimeout(300);
    ASSERT_EQ(peer->send("hold"), "ok");
    table->append();
    table->fieldByName("TROVAnumber")->setAsString("9");
    table->fieldByName("LastName")->setAsString("Waiting");
    table->fieldByName("FirstName")->setAsString("W");
    QElapsedTimer timer;
    timer.start();
    try {
        table->post();
        FAIL() << "posted into a locked file";
    } catch (const db::BusyError& error) {
        EXPECT_TRUE(error.message().contains("locked by another user")) << error.what();
    }
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_EQ(table->state(), db::DataSetState::Insert);
    ASSERT_EQ(peer->send("release"), "ok");
    table->post();
    EXPECT_EQ(table->recordCount(), 4);
}

TEST_F(WorkstationsTest, ReadingAFileTheOtherHoldsExclusivelyGivesAClearError)
{
    db::setBusyTimeout(300); // the table's connection is open already
    ASSERT_EQ(peer->send("hold exclusive"), "ok");
    QElapsedTimer timer;
    timer.start();
    EXPECT_THROW(table->refresh(), db::BusyError);
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_TRUE(table->active());
    ASSERT_EQ(peer->send("release"), "ok");
    table->refresh();
    EXPECT_EQ(table->recordCount(), 3);
}
