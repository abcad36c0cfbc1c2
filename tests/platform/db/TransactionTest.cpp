// All or nothing for commands that write many records.
#include "EngineFixture.h"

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
