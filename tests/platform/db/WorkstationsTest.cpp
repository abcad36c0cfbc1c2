// Two workstations on one folder: this test program plays the second one in a child process.
#include "EngineFixture.h"
#include "platform/db/OpenMark.h"
#include "support/PeerProcess.h"

#include <QElapsedTimer>
#include <QFile>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

using namespace enginetest;

namespace {

const char* kPeerFolder = "VENDRO_PEER_FOLDER";

// Answers one command of the first workstation against the folder.
QString runPeerCommand(db::Database& database, sqlite3*& lock, std::unique_ptr<db::OpenMark>& mark,
                       const QStringList& words)
{
    const QString command = words.value(0);
    if (command == "mark") { // holds the open mark of a table, "shared" or "exclusive"
        db::OpenMark::Outcome outcome = db::OpenMark::Outcome::Unavailable;
        mark = db::OpenMark::take(database.resolve(words.value(1)),
                                  words.value(2) == "exclusive" ? db::OpenMark::Mode::Exclusive
                                                                : db::OpenMark::Mode::Shared,
                                  &outcome);
        return mark ? "ok" : "error mark " + QString::number(int(outcome));
    }
    if (command == "unmark") {
        mark.reset();
        return "ok";
    }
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
    std::unique_ptr<db::OpenMark> mark;
    testsupport::PeerProcess::serve([&](const QString& command) {
        try {
            return runPeerCommand(database, lock, mark, command.split(' ', Qt::SkipEmptyParts));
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

// Whether this process can lock the side file of a mark through the operating system's own call, as the
// mark's branch for this system does; a lock granted is let go at once.
bool systemLockFree(const QString& markPath, bool exclusive)
{
#ifdef Q_OS_WIN
    const HANDLE handle = CreateFileW(QDir::toNativeSeparators(markPath).toStdWString().c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(handle, INVALID_HANDLE_VALUE) << "the side file cannot be opened";
    OVERLAPPED at = {};
    const bool free =
        LockFileEx(handle, LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0), 0, 1, 0, &at);
    if (!free) {
        EXPECT_EQ(GetLastError(), DWORD(ERROR_LOCK_VIOLATION)) << "LockFileEx failed otherwise than on a held lock";
    }
    CloseHandle(handle);
#else
    const int fd = ::open(QFile::encodeName(markPath).constData(), O_RDONLY | O_CLOEXEC);
    EXPECT_GE(fd, 0) << "the side file cannot be opened";
    const bool free = ::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0;
    if (!free) {
        EXPECT_EQ(errno, EWOULDBLOCK) << "flock failed otherwise than on a held lock";
    }
    ::close(fd);
#endif
    return free;
}

// The marks of two workstations keep each other apart through the system's own file locks (LockFileEx on
// Windows, flock elsewhere): what the other holds is seen by that call, a mark is refused or shared as its
// mode says, the last holder removes the side file, and a holder that is killed leaves a mark the next
// one takes.
TEST_F(WorkstationsTest, TheOtherWorkstationsMarkIsTheSystemsOwnLock)
{
    db::setBusyTimeout(300);
    const QString tablePath = database->resolve("People.db");
    const QString markPath = db::openMarkPath(tablePath);
    table.reset(); // this workstation's own shared mark of the table goes

    ASSERT_EQ(peer->send("mark People.db exclusive"), "ok");
    EXPECT_FALSE(systemLockFree(markPath, false));
    db::OpenMark::Outcome outcome = db::OpenMark::Outcome::Taken;
    EXPECT_FALSE(db::OpenMark::take(tablePath, db::OpenMark::Mode::Shared, &outcome));
    EXPECT_EQ(outcome, db::OpenMark::Outcome::Busy);
    ASSERT_EQ(peer->send("unmark"), "ok");
    EXPECT_FALSE(QFile::exists(markPath)) << "the last holder left the side file";

    ASSERT_EQ(peer->send("mark People.db shared"), "ok");
    EXPECT_TRUE(systemLockFree(markPath, false));
    EXPECT_FALSE(systemLockFree(markPath, true));
    {
        const auto shared = db::OpenMark::take(tablePath, db::OpenMark::Mode::Shared, &outcome);
        EXPECT_TRUE(shared) << int(outcome);
        EXPECT_FALSE(db::OpenMark::take(tablePath, db::OpenMark::Mode::Exclusive, &outcome));
        EXPECT_EQ(outcome, db::OpenMark::Outcome::Busy);
    }
    EXPECT_TRUE(QFile::exists(markPath)) << "a holder that was not the last removed the side file";

    peer->kill(); // switched off while it holds the mark
    const auto taken = db::OpenMark::take(tablePath, db::OpenMark::Mode::Exclusive, &outcome);
    EXPECT_TRUE(taken) << "the killed holder's mark was not taken over: " << int(outcome);
}
