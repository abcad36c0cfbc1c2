// All or nothing for commands that write many records.
#include "EngineFixture.h"
#include "support/StoredRows.h"

#include <functional>
#include <optional>

using namespace enginetest;

TEST_F(EngineTest, FailedTransactionLeavesNoRecordOfIt)
{
    make(peopleLayout());
    auto table = open("People.db");
    add(*table, "1", "A", "a");
    try {
        db::Transaction transaction(database.get());
        add(*table, "2", "B", "b");
        table->first();
        table->edit();
        table->fieldByName("Total")->setAsFloat(99);
        table->post();
        add(*table, "1", "Dup", "d"); // key violation halfway
        transaction.commit();
        FAIL() << "the transaction committed";
    } catch (const db::Error&) {
    }
    EXPECT_EQ(raw("People.db", "SELECT TROVAnumber || ':' || ifnull(Total, '') FROM records"), QStringList{"1:0.0"});
    // The cursor read its rows again.
    EXPECT_EQ(table->state(), db::DataSetState::Browse);
    EXPECT_EQ(column(*table, "TROVAnumber"), QStringList{"1"});
    EXPECT_EQ(table->fieldByName("Total")->asFloat(), 0.0);
}

TEST_F(EngineTest, CommittedTransactionWritesEveryFile)
{
    make(peopleLayout());
    make(peopleLayout("Second.db"));
    auto first = open("People.db");
    auto second = open("Second.db");
    {
        db::Transaction transaction(database.get());
        {
            db::Transaction inner(database.get()); // joins the outer one
            add(*first, "1", "A", "a");
            inner.commit();
        }
        add(*second, "2", "B", "b");
        EXPECT_TRUE(transaction.active());
        transaction.commit();
    }
    EXPECT_EQ(raw("People.db", "SELECT count(*) FROM records"), QStringList{"1"});
    EXPECT_EQ(raw("Second.db", "SELECT count(*) FROM records"), QStringList{"1"});
}

TEST_F(EngineTest, InnerTransactionUndoneUndoesTheWhole)
{
    make(peopleLayout());
    auto table = open("People.db");
    db::Transaction outer(database.get());
    add(*table, "1", "A", "a");
    {
        db::Transaction inner(database.get());
        add(*table, "2", "B", "b");
    } // not committed
    EXPECT_FALSE(outer.active());
    EXPECT_THROW(outer.commit(), db::Error);
    EXPECT_EQ(raw("People.db", "SELECT count(*) FROM records"), QStringList{"0"});
    EXPECT_TRUE(table->isEmpty());
}

TEST_F(EngineTest, RolledBackTransactionOnAClosedTableEmptying)
{
    make(peopleLayout());
    add(*open("People.db"), "1", "A", "a");
    db::Table closed(database.get(), "People.db");
    {
        db::Transaction transaction(database.get());
        closed.emptyTable();
        transaction.rollback();
    }
    EXPECT_EQ(raw("People.db", "SELECT count(*) FROM records"), QStringList{"1"});
}

TEST_F(EngineTest, ACursorThatCannotBeReadAgainAfterARollbackIsClosedAndSaysWhy)
{
    // How the command ends its transaction; whether that end itself reports the failed re-read.
    struct Case {
        const char* ending;
        std::function<void(std::optional<db::Transaction>&)> end;
        bool reportsAtOnce;
    };
    const QList<Case> cases = {
        {"rolled back", [](std::optional<db::Transaction>& t) { t->rollback(); }, true},
        {"left uncommitted", [](std::optional<db::Transaction>& t) { t.reset(); }, false},
        {"undone by an inner transaction",
         [this](std::optional<db::Transaction>& t) {
             {
                 db::Transaction inner(database.get());
             }
             t.reset();
         },
         false},
    };
    make(peopleLayout());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ending);
        db::Table table(database.get(), "People.db");
        for (const auto& column : peopleLayout().columns)
            table.addField(column);
        table.addCalcField("Label", db::FieldType::String, 40);
        bool failing = false;
        table.setOnCalcFields([&](db::DataSet& set) {
            if (failing)
                throw db::Error("the label cannot be computed");
            set.fieldByName("Label")->setAsString(set.fieldByName("LastName")->asString());
        });
        table.open();
        table.emptyTable();
        add(table, "0", "Kept", "k");
        std::optional<db::Transaction> transaction(std::in_place, database.get());
        add(table, "1", "Undone", "u");
        failing = true;
        try {
            c.end(transaction);
            EXPECT_FALSE(c.reportsAtOnce) << "the failed re-read was not reported";
        } catch (const db::Error& e) {
            EXPECT_TRUE(c.reportsAtOnce) << e.what();
            EXPECT_TRUE(e.message().contains("People.db") && e.message().contains("the label cannot be computed"))
                << e.what();
        }
        // It shows no record that was undone, and every use says why it was closed.
        EXPECT_FALSE(table.active());
        EXPECT_EQ(raw("People.db", "SELECT TROVAnumber FROM records"), QStringList{"0"});
        try {
            table.first();
            ADD_FAILURE() << "a closed cursor moved";
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.message().contains("could not be read again") && e.message().contains("cannot be computed"))
                << e.what();
        }
        failing = false;
        table.open();
        EXPECT_EQ(column(table, "Label"), QStringList{"Kept"});
        table.close();
        try {
            table.first();
            ADD_FAILURE() << "a closed cursor moved";
        } catch (const db::Error& e) {
            EXPECT_FALSE(e.message().contains("could not be read again")) << e.what(); // opened again since
        }
    }
}

TEST_F(EngineTest, LockForWriteHoldsOtherWritersOffUntilTheCommit)
{
    make(peopleLayout());
    auto table = open("People.db");
    EXPECT_THROW(table->lockForWrite(), db::Error); // outside a transaction
    // Another workstation's connection cannot start writing while the lock is held, before any write.
    auto otherWriterBlocked = [&] {
        sqlite3* other = nullptr;
        sqlite3_open(database->resolve("People.db").toUtf8().constData(), &other);
        const int rc = sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        return rc == SQLITE_BUSY;
    };
    {
        db::Transaction transaction(database.get());
        table->lockForWrite();
        EXPECT_TRUE(otherWriterBlocked());
        add(*table, "1", "A", "a");
        transaction.commit();
    }
    EXPECT_FALSE(otherWriterBlocked());
    // A closed table locks its file too.
    table->close();
    {
        db::Transaction transaction(database.get());
        table->lockForWrite();
        EXPECT_TRUE(otherWriterBlocked());
    }
    EXPECT_FALSE(otherWriterBlocked());
    EXPECT_EQ(raw("People.db", "SELECT count(*) FROM records"), QStringList{"1"});
}

TEST_F(EngineTest, BeforePostSetsFieldsOrRefusesThePost)
{
    make(peopleLayout());
    auto table = open("People.db");
    table->setBeforePost([](db::DataSet& record) {
        if (record.fieldByName("LastName")->asString() == "Refused")
            throw db::Error("refused");
        record.fieldByName("Total")->setAsFloat(record.fieldByName("Total")->asFloat() + 1);
    });
    add(*table, "1", "A", "a");
    table->edit();
    table->fieldByName("LastName")->setAsString("Refused");
    EXPECT_THROW(table->post(), db::Error);
    EXPECT_EQ(table->state(), db::DataSetState::Edit);
    table->cancel();
    table->setBeforePost({});
    table->edit();
    table->fieldByName("FirstName")->setAsString("b");
    table->post();
    EXPECT_EQ(raw("People.db", "SELECT TROVAnumber || ':' || LastName || ':' || Total FROM records"),
              QStringList{"1:A:1.0"});
}

// Three files written by one transaction: the first one's connection commits them all.
class SeveralFiles : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        for (const char* name : {"People.db", "Second.db", "Third.db"}) {
            make(peopleLayout(name));
            tables.push_back(open(name));
            add(*tables.back(), "1", "Kept", "k");
        }
    }
    void TearDown() override
    {
        db::setBusyTimeout(busy);
        tables.clear();
        EngineTest::TearDown();
    }
    QStringList counts() const
    {
        QStringList out;
        for (const char* name : {"People.db", "Second.db", "Third.db"})
            out << raw(name, "SELECT count(*) FROM records");
        return out;
    }
    std::vector<std::unique_ptr<db::Table>> tables;
    const int busy = db::busyTimeout();
};

TEST_F(SeveralFiles, ALockMetAtCommitUndoesEveryFileAndSaysNothingWasChanged)
{
    db::setBusyTimeout(100);
    db::Transaction transaction(database.get());
    for (auto& table : tables)
        add(*table, "2", "New", "n");
    // Another reader of the last file keeps it from being written.
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path("Third.db").toUtf8().constData(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM records;", nullptr, nullptr, nullptr), SQLITE_OK);
    try {
        transaction.commit();
        ADD_FAILURE() << "committed past a reader";
    } catch (const db::BusyError& e) {
        EXPECT_TRUE(e.message().contains("nothing was changed")) << e.what();
        EXPECT_TRUE(e.message().contains("Third.db")) << e.what();
    }
    sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(reader);
    EXPECT_EQ(counts(), QStringList({"1", "1", "1"}));
    for (auto& table : tables)
        EXPECT_EQ(column(*table, "TROVAnumber"), QStringList{"1"});
    // The files are free again: the next command writes them.
    db::Transaction next(database.get());
    for (auto& table : tables)
        add(*table, "3", "Later", "l");
    next.commit();
    EXPECT_EQ(counts(), QStringList({"2", "2", "2"}));
}

TEST_F(SeveralFiles, OwnCommitsAreNotAnotherWorkstationsButTheirsAfterwardsAre)
{
    QStringList fired;
    for (auto& table : tables) {
        db::Table* t = table.get();
        t->registerTableChanged([&fired, t] { fired << t->displayName(); });
    }
    for (int round = 0; round < 2; ++round) {
        db::Transaction transaction(database.get());
        for (auto& table : tables) {
            add(*table, QString::number(10 + round), "Own", "o");
            // What the transaction wrote reads back before the commit, through every file.
            EXPECT_TRUE(table->findKey({QString::number(10 + round)}));
        }
        transaction.commit();
        session->checkRefresh();
    }
    EXPECT_EQ(fired, QStringList());
    EXPECT_EQ(counts(), QStringList({"3", "3", "3"}));
    // Rows edited after the commit are still known current: no other workstation wrote.
    tables[2]->first();
    tables[2]->edit();
    tables[2]->fieldByName("Total")->setAsFloat(5);
    tables[2]->post();
    // Another connection's write to a file that was attached: seen, and a stale edit of it refused.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path("Second.db").toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "UPDATE records SET LastName = 'Theirs' WHERE TROVAnumber = '1'", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    session->checkRefresh();
    EXPECT_EQ(fired, QStringList{"Second.db"});
    db::Table& second = *tables[1];
    ASSERT_TRUE(second.findKey({"1"}));
    if (second.fieldByName("LastName")->asString() == "Kept") { // not read again by the callback
        second.edit();
        second.fieldByName("Total")->setAsFloat(7);
        EXPECT_THROW(second.post(), db::RecordChangedError);
        second.cancel();
    }
}

// Inside a transaction the file's version is read once, after its write lock is taken, and kept to its end:
// a change another workstation committed before a later transaction began is still seen there, and a post
// over it refused.
TEST_F(EngineTest, APostInALaterTransactionOverAnotherWorkstationsChangeIsRefused)
{
    make(peopleLayout());
    auto table = open("People.db");
    add(*table, "1", "A", "a");
    add(*table, "2", "B", "b");
    auto editTotal = [&](const QString& number, double total) {
        ASSERT_TRUE(table->findKey({number}));
        table->edit();
        table->fieldByName("Total")->setAsFloat(total);
    };
    {
        db::Transaction transaction(database.get());
        editTotal("1", 1);
        table->post();
        editTotal("2", 2);
        table->post();
        transaction.commit();
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path("People.db").toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "UPDATE records SET LastName = 'Theirs' WHERE TROVAnumber = '2'", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    // The records as read before the other workstation wrote, reached by walking them (a key looked up
    // would read the file again).
    auto editAsReadBefore = [&](const QString& number, double total) {
        table->first();
        while (!table->eof() && table->fieldByName("TROVAnumber")->asString() != number)
            table->next();
        ASSERT_FALSE(table->eof());
        table->edit();
        table->fieldByName("Total")->setAsFloat(total);
    };
    {
        db::Transaction transaction(database.get());
        editAsReadBefore("1", 10); // the other left it as it was
        table->post();
        editAsReadBefore("2", 20);
        EXPECT_THROW(table->post(), db::RecordChangedError);
        table->cancel();
    }
    EXPECT_EQ(raw("People.db", "SELECT LastName || ':' || Total FROM records ORDER BY TROVAnumber"),
              QStringList({"A:1.0", "Theirs:2.0"}));
}

// A key looked up after another workstation wrote the file answers for the file as it is now: a record it
// added is found, one it deleted is not (the cursor stays where it was), one it changed shows its values and
// takes an edit; inside a transaction after lockForWrite the answer holds until the commit.
TEST_F(EngineTest, AKeyIsLookedUpInTheFileAsItIsNow)
{
    make(peopleLayout());
    auto table = open("People.db");
    add(*table, "1", "A", "a");
    add(*table, "2", "B", "b");
    table->first();
    auto otherWorkstation = [&](const char* sql) {
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path("People.db").toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
    };
    otherWorkstation("INSERT INTO records (TROVAnumber, LastName, FirstName) VALUES ('3', 'C', 'c')");
    ASSERT_TRUE(table->findKey({"3"}));
    EXPECT_EQ(table->fieldByName("LastName")->asString(), "C");
    otherWorkstation("DELETE FROM records WHERE TROVAnumber = '1'");
    EXPECT_FALSE(table->findKey({"1"}));
    EXPECT_EQ(table->fieldByName("TROVAnumber")->asString(), "3");
    otherWorkstation("UPDATE records SET LastName = 'Theirs' WHERE TROVAnumber = '2'");
    ASSERT_TRUE(table->findKey({"2"}));
    EXPECT_EQ(table->fieldByName("LastName")->asString(), "Theirs");
    {
        db::Transaction transaction(database.get());
        table->lockForWrite();
        ASSERT_TRUE(table->findKey({"2"}));
        table->edit();
        table->fieldByName("Total")->setAsFloat(5);
        table->post();
        transaction.commit();
    }
    EXPECT_EQ(raw("People.db", "SELECT TROVAnumber || ':' || LastName || ':' || coalesce(Total, '') FROM records ORDER BY 1"),
              QStringList({"2:Theirs:5.0", "3:C:"}));
}

// One transaction over two databases, each on a folder of its own (a registry and a match): their files
// commit as one, and a failure in either undoes both.
TEST_F(EngineTest, ATransactionOverTwoFoldersCommitsOrUndoesBothAsOne)
{
    QTemporaryDir otherDir;
    db::Database other(session.get(), "OtherDatabase");
    other.setParams({"Path=" + otherDir.path()});
    make(peopleLayout());
    db::createTableFile(QDir(otherDir.path()).filePath("Second.db"), peopleLayout("Second.db"));
    auto here = open("People.db");
    db::Table there(&other, "Second.db");
    there.open();
    const auto otherRaw = [&] {
        return testsupport::storedRows(QDir(otherDir.path()).filePath("Second.db"), "SELECT TROVAnumber FROM records");
    };
    try {
        db::Transaction transaction({database.get(), &other});
        add(*here, "1", "A", "a");
        add(there, "1", "A", "a");
        add(there, "1", "Dup", "d"); // the second folder's file refuses the key halfway
        ADD_FAILURE() << "a duplicate key was posted";
    } catch (const db::Error&) {
    }
    EXPECT_TRUE(raw("People.db", "SELECT TROVAnumber FROM records").isEmpty());
    EXPECT_TRUE(otherRaw().isEmpty());
    EXPECT_EQ(other.activeTransaction(), nullptr);
    {
        db::Transaction transaction({database.get(), &other});
        {
            db::Transaction inner(&other); // joins the one over both
            add(there, "2", "B", "b");
            inner.commit();
        }
        add(*here, "2", "B", "b");
        transaction.commit();
    }
    EXPECT_EQ(raw("People.db", "SELECT TROVAnumber FROM records"), QStringList{"2"});
    EXPECT_EQ(otherRaw(), QStringList{"2"});
    EXPECT_EQ(database->activeTransaction(), nullptr);
    EXPECT_EQ(other.activeTransaction(), nullptr);
}

// SQLite attaches at most ten files to the connection that runs a transaction: a twelfth file is refused
// with a message that says so, and what the command wrote before is undone.
TEST_F(EngineTest, ATwelfthFileInOneTransactionIsRefusedAndNothingIsChanged)
{
    sqlite3* probe = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &probe), SQLITE_OK);
    EXPECT_EQ(db::Transaction::maxFiles, 1 + sqlite3_limit(probe, SQLITE_LIMIT_ATTACHED, -1));
    sqlite3_close(probe);

    std::vector<std::unique_ptr<db::Table>> tables;
    for (int i = 1; i <= db::Transaction::maxFiles + 1; ++i) {
        const QString name = QStringLiteral("File%1.db").arg(i);
        make(peopleLayout(name));
        tables.push_back(open(name));
    }
    try {
        db::Transaction transaction(database.get());
        for (auto& table : tables)
            add(*table, "1", "A", "a");
        transaction.commit();
        ADD_FAILURE() << "twelve files were written in one transaction";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), "This command would write more than 11 table files at once, more than one transaction "
                               "can hold (File12.db would be the next); nothing was changed.");
    }
    for (int i = 1; i <= db::Transaction::maxFiles + 1; ++i)
        EXPECT_TRUE(raw(QStringLiteral("File%1.db").arg(i), "SELECT * FROM records").isEmpty()) << i;
    for (auto& table : tables)
        EXPECT_TRUE(table->isEmpty());
    // Eleven are fine.
    db::Transaction transaction(database.get());
    for (int i = 0; i < db::Transaction::maxFiles; ++i)
        add(*tables[size_t(i)], "2", "B", "b");
    transaction.commit();
    EXPECT_EQ(raw("File11.db", "SELECT TROVAnumber FROM records"), QStringList{"2"});
}
