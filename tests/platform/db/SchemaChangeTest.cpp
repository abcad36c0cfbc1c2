// What another program does to a table file's schema never acts through the engine: a definition of the
// table or an index the program never writes is refused at open by name; a trigger, view or constraint
// added while the file is open refuses the next write with the open's message, inside the write lock, and
// nothing of it runs; a write that changed no record is refused; a file with a second name on the disk is
// not opened.
#include "EngineFixture.h"
#include "platform/db/SchemaCheck.h"
#include "support/QStringPrint.h"
#include "support/StoredRows.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

using enginetest::EngineTest;
using enginetest::peopleLayout;

QByteArray hashOf(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// The people table's own statement as the program writes it, with text put in place of a part.
QString peopleTable(const QString& from, const QString& to)
{
    QString sql = QStringLiteral("CREATE TABLE records (\"TROVAnumber\" TEXT(20) NOT NULL, \"LastName\" TEXT(40) NOT NULL, "
                                 "\"FirstName\" TEXT(30) NOT NULL, \"Total\" FLOAT, PRIMARY KEY (\"TROVAnumber\"))");
    if (!from.isEmpty()) {
        EXPECT_TRUE(sql.contains(from)) << from.toStdString();
        sql.replace(from, to);
    }
    return sql;
}

class SchemaChange : public EngineTest {
protected:
    // A people file made by hand with the table statement given (the program's mark on it).
    void makeWith(const QString& tableSql, const QString& more = {})
    {
        QFile::remove(path("People.db"));
        testsupport::runOnFile(path("People.db"), QStringLiteral("PRAGMA application_id = %1; PRAGMA journal_mode = DELETE; %2; %3")
                                     .arg(0x56444231)
                                     .arg(tableSql, more));
    }
    QStringList numbers() { return testsupport::storedRows(path("People.db"), "select TROVAnumber from records order by rowid"); }
};

// The table or an index defined otherwise than the program writes it: refused at open with the file and
// what it holds named, the file left as it was. The program's own definition, and one of an older layout
// with fewer columns (which the upgrades read), open.
TEST_F(SchemaChange, ADefinitionThisProgramNeverWritesIsRefusedAtOpenByName)
{
    const struct {
        const char* label;
        QString table;
        const char* more;
        const char* held; // empty: opens
    } cases[] = {
        {"the program's own", peopleTable({}, {}), "", ""},
        {"an older layout without a column", peopleTable(", \"Total\" FLOAT", ""), "", ""},
        {"a unique constraint replacing the record it meets",
         peopleTable(", PRIMARY KEY", ", UNIQUE (\"LastName\") ON CONFLICT REPLACE, PRIMARY KEY"), "",
         "a definition of the table \"records\" with constraints of its own (\"UNIQUE (\"LastName\") ON CONFLICT REPLACE"},
        {"a key dropping the record it meets", peopleTable("(\"TROVAnumber\"))", "(\"TROVAnumber\") ON CONFLICT IGNORE)"), "",
         "a definition of the table \"records\" with constraints of its own (\"PRIMARY KEY (\"TROVAnumber\") ON CONFLICT IGNORE\")"},
        {"a required column dropping the record", peopleTable("\"LastName\" TEXT(40) NOT NULL", "\"LastName\" TEXT(40) NOT NULL ON CONFLICT IGNORE"),
         "", "constraints of its own (\"\"LastName\" TEXT(40) NOT NULL ON CONFLICT IGNORE"},
        {"a check", peopleTable("\"Total\" FLOAT", "\"Total\" FLOAT CHECK (Total < 100)"), "", "constraints of its own (\"\"Total\" FLOAT CHECK"},
        {"a default", peopleTable("\"Total\" FLOAT", "\"Total\" FLOAT DEFAULT 40"), "", "constraints of its own (\"\"Total\" FLOAT DEFAULT 40"},
        {"a text compared without case", peopleTable("\"FirstName\" TEXT(30) NOT NULL", "\"FirstName\" TEXT(30) NOT NULL COLLATE NOCASE"), "",
         "constraints of its own"},
        {"a second index", peopleTable({}, {}), "CREATE INDEX names ON records (LastName)", "an index \"names\" of its own"},
        {"a unique index of another name", peopleTable({}, {}), "CREATE UNIQUE INDEX names ON records (LastName, FirstName)",
         "an index \"names\" of its own"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        makeWith(c.table, QString::fromUtf8(c.more));
        testsupport::runOnFile(path("People.db"), "INSERT INTO records (TROVAnumber, LastName, FirstName) VALUES ('1', 'Ames', 'Al')");
        const QByteArray before = hashOf(path("People.db"));
        db::Table table(database.get(), "People.db");
        if (!*c.held) {
            EXPECT_NO_THROW(table.open());
            EXPECT_EQ(table.recordCount(), 1);
            table.close();
            continue;
        }
        try {
            table.open();
            ADD_FAILURE() << "opened";
        } catch (const db::ForeignFileError& error) {
            ADD_FAILURE() << "taken for a file of another program: " << error.what();
        } catch (const db::MissingColumnError& error) {
            ADD_FAILURE() << "taken for an older layout: " << error.what();
        } catch (const db::Error& error) {
            EXPECT_TRUE(error.message().startsWith("The table file " + QDir::toNativeSeparators(path("People.db")) + " holds "))
                << error.what();
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.held))) << error.what();
            EXPECT_TRUE(error.message().endsWith("which this program never makes; it is not opened.")) << error.what();
        }
        EXPECT_EQ(hashOf(path("People.db")), before) << "nothing written to the file";
    }
}

// Planted by another connection between two posts of an open file: the next post is refused with the
// message the open gives, before anything of it runs; nothing stored differs from what was posted, no post
// hangs, and the file stays closed: a later read or open says the same. The same post through a command's
// transaction, where the file is attached to another one's connection. A schema rebuilt as it was (a
// vacuum) is the program's still: the posts go on.
TEST_F(SchemaChange, ATriggerViewOrConstraintAddedWhileOpenRefusesTheNextWrite)
{
    const struct {
        const char* label;
        const char* sql;
        const char* held; // empty: the posts go on
    } cases[] = {
        {"a trigger deleting every other record",
         "CREATE TRIGGER wipe AFTER INSERT ON records BEGIN DELETE FROM records WHERE rowid <> new.rowid; END", "a trigger \"wipe\""},
        {"a trigger dropping every post", "CREATE TRIGGER ignored BEFORE INSERT ON records BEGIN SELECT RAISE(IGNORE); END",
         "a trigger \"ignored\""},
        {"a trigger changing what was posted",
         "CREATE TRIGGER bump AFTER INSERT ON records BEGIN UPDATE records SET Total = 40 WHERE rowid = new.rowid; END",
         "a trigger \"bump\""},
        {"an endless trigger",
         "CREATE TRIGGER hang BEFORE INSERT ON records BEGIN SELECT count(*) FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL "
         "SELECT x + 1 FROM c) SELECT x FROM c); END",
         "a trigger \"hang\""},
        {"a recursive trigger", "PRAGMA recursive_triggers = ON; CREATE TRIGGER again AFTER INSERT ON records BEGIN "
                                "INSERT INTO records VALUES (new.TROVAnumber || 'x', 'L', 'F', 0); END",
         "a trigger \"again\""},
        {"an endless view", "CREATE VIEW forever AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c",
         "a view \"forever\""},
        {"the table made again dropping what it meets",
         "CREATE TABLE copy (\"TROVAnumber\" TEXT(20) NOT NULL, \"LastName\" TEXT(40) NOT NULL, \"FirstName\" TEXT(30) NOT NULL, "
         "\"Total\" FLOAT, PRIMARY KEY (\"TROVAnumber\") ON CONFLICT IGNORE); INSERT INTO copy SELECT * FROM records; "
         "DROP TABLE records; ALTER TABLE copy RENAME TO records",
         "a definition of the table \"records\" with constraints of its own"},
        {"a vacuum", "VACUUM", ""},
        {"a trigger planted and taken away again", "CREATE TRIGGER gone AFTER INSERT ON records BEGIN SELECT 1; END; DROP TRIGGER gone", ""},
    };
    for (bool inTransaction : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE((QString::fromUtf8(c.label) + (inTransaction ? " (in a transaction)" : "")).toStdString());
            QFile::remove(path("People.db"));
            QFile::remove(path("Other.db"));
            make(peopleLayout());
            make(peopleLayout("Other.db"));
            {
                auto people = open("People.db");
                auto other = open("Other.db");
                add(*people, "1", "Ames", "Al", 10);
                testsupport::runOnFile(path("People.db"), QString::fromUtf8(c.sql));
                QElapsedTimer clock;
                clock.start();
                const QString refusal = QStringLiteral("The table file %1 holds ").arg(QDir::toNativeSeparators(path("People.db")));
                const auto post = [&] {
                    if (!inTransaction) {
                        add(*people, "2", "Baker", "Bo", 14);
                        return;
                    }
                    // The other file first: its connection runs the transaction, this file is attached to it.
                    db::Transaction transaction(database.get());
                    add(*other, "9", "Other", "Ola", 1);
                    add(*people, "2", "Baker", "Bo", 14);
                    transaction.commit();
                };
                if (!*c.held) {
                    EXPECT_NO_THROW(post());
                    EXPECT_EQ(numbers(), (QStringList{"1", "2"}));
                    continue;
                }
                try {
                    post();
                    ADD_FAILURE() << "posted";
                } catch (const db::Error& error) {
                    EXPECT_TRUE(error.message().startsWith(refusal)) << error.what();
                    EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.held))) << error.what();
                    EXPECT_TRUE(error.message().endsWith("which this program never makes; it is not opened. The change was not saved."))
                        << error.what();
                }
                EXPECT_LT(clock.elapsed(), 3000) << "no post hangs";
                people->cancel();
                EXPECT_EQ(numbers(), QStringList{"1"});
                EXPECT_EQ(testsupport::storedRows(path("People.db"), "select CAST(Total AS INTEGER) from records"), QStringList{"10"});
                EXPECT_EQ(testsupport::storedRows(path("Other.db"), "select count(*) from records"), QStringList{"0"})
                    << "nothing of the command's transaction stored";
                // The file stays closed: a second post and a read of it say the same.
                try {
                    add(*people, "3", "Cole", "Cy", 1);
                    ADD_FAILURE() << "posted";
                } catch (const db::Error& error) {
                    EXPECT_TRUE(error.message().startsWith(refusal)) << error.what();
                }
                people->cancel();
                try {
                    people->refresh();
                    ADD_FAILURE() << "read";
                } catch (const db::Error& error) {
                    EXPECT_TRUE(error.message().startsWith(refusal)) << error.what();
                }
            }
            EXPECT_THROW(open("People.db"), db::Error);
        }
    }
}

// Every connection the engine opens refuses what a trigger or a view would read or write, whenever SQLite
// compiles a statement: also when it compiles one again because the schema changed after the check.
TEST_F(SchemaChange, EveryConnectionRefusesWhatATriggerOrViewWouldDo)
{
    make(peopleLayout());
    testsupport::runOnFile(path("People.db"), "INSERT INTO records VALUES ('1', 'Ames', 'Al', 1);"
                             "CREATE TRIGGER wipe AFTER INSERT ON records BEGIN DELETE FROM records; END;"
                             "CREATE VIEW everyone AS SELECT * FROM records");
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(path("People.db").toUtf8().constData(), &handle), SQLITE_OK);
    const auto close = qScopeGuard([&] { sqlite3_close(handle); });
    db::hardenConnection(handle);
    EXPECT_EQ(sqlite3_exec(handle, "INSERT INTO records VALUES ('2', 'Baker', 'Bo', 2)", nullptr, nullptr, nullptr), SQLITE_AUTH);
    EXPECT_EQ(sqlite3_exec(handle, "SELECT * FROM everyone", nullptr, nullptr, nullptr), SQLITE_AUTH);
    // A statement made before the trigger was planted meets it when it runs again.
    sqlite3_stmt* insert = nullptr;
    ASSERT_EQ(sqlite3_exec(handle, "DROP TRIGGER wipe", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_prepare_v2(handle, "INSERT INTO records VALUES ('3', 'Cole', 'Cy', 3)", -1, &insert, nullptr), SQLITE_OK);
    testsupport::runOnFile(path("People.db"), "CREATE TRIGGER wipe AFTER INSERT ON records BEGIN DELETE FROM records; END");
    EXPECT_NE(sqlite3_step(insert), SQLITE_DONE);
    sqlite3_finalize(insert);
    EXPECT_EQ(testsupport::storedRows(path("People.db"), "select TROVAnumber from records"), QStringList{"1"});
}

// A write that changed no record (or more than the one written) is refused by the file's name, and nothing
// of it is kept: an insert, an update and a delete.
TEST_F(SchemaChange, AWriteThatChangedNotTheOneRecordItWroteIsRefused)
{
    make(peopleLayout());
    auto people = open("People.db");
    add(*people, "1", "Ames", "Al", 10);
    add(*people, "2", "Baker", "Bo", 14);
    for (qint64 taken : {0, 2}) {
        SCOPED_TRACE(taken);
        db::detail::setRowsChangedSeam([taken](const QString& fileName, qint64 counted) { return fileName == "People.db" ? taken : counted; });
        const auto unset = qScopeGuard([] { db::detail::setRowsChangedSeam({}); });
        const QString message = QStringLiteral("in table file %1: the file changed %2 records where one was written. The change was "
                                               "not saved.")
                                    .arg(QDir::toNativeSeparators(path("People.db")))
                                    .arg(taken);
        const struct {
            const char* done;
            std::function<void()> write;
        } writes[] = {
            {"stored", [&] { add(*people, "3", "Cole", "Cy", 1); }},
            {"changed",
             [&] {
                 people->first();
                 people->edit();
                 people->fieldByName("Total")->setAsFloat(40);
                 people->post();
             }},
            {"deleted",
             [&] {
                 people->first();
                 people->remove();
             }},
        };
        for (const auto& w : writes) {
            try {
                w.write();
                ADD_FAILURE() << w.done;
            } catch (const db::Error& error) {
                EXPECT_EQ(error.message(), QStringLiteral("The record was not %1 ").arg(w.done) + message);
            }
            if (people->state() != db::DataSetState::Browse)
                people->cancel();
            EXPECT_EQ(testsupport::storedRows(path("People.db"), "select TROVAnumber || ' ' || CAST(Total AS INTEGER) from records"),
                      (QStringList{"1 10", "2 14"}));
        }
    }
}

// A table file that has a second name on the disk (a hard link made to it, or from it to a file elsewhere)
// is not opened: every write would change the other file as well.
TEST_F(SchemaChange, ATableFileWithASecondNameIsNotOpened)
{
    make(peopleLayout());
    QTemporaryDir elsewhere;
    const QString second = QDir(elsewhere.path()).filePath("private.db");
#ifdef Q_OS_WIN
    ASSERT_TRUE(CreateHardLinkW(QDir::toNativeSeparators(second).toStdWString().c_str(),
                                QDir::toNativeSeparators(path("People.db")).toStdWString().c_str(), nullptr));
#else
    ASSERT_EQ(::link(QFile::encodeName(path("People.db")).constData(), QFile::encodeName(second).constData()), 0);
#endif
    try {
        open("People.db");
        ADD_FAILURE() << "opened";
    } catch (const db::Error& error) {
        EXPECT_EQ(error.message(), QStringLiteral("The table file %1 has 2 names on the disk (a hard link to it elsewhere): a write to "
                                                  "it would change a file outside its folder; it is not opened.")
                                       .arg(QDir::toNativeSeparators(path("People.db"))));
    }
    ASSERT_TRUE(QFile::remove(second));
    EXPECT_NO_THROW(open("People.db"));
}

} // namespace
