// The table engine's cursor, fields, keys and errors.
#include "EngineFixture.h"

#include "platform/db/Paths.h"
#include "platform/db/Query.h"
#include "support/HandZip.h"

#include <QFile>
#include <QFileInfo>
#include <functional>

using namespace enginetest;

TEST_F(EngineTest, WritesReadBackAfterReopen)
{
    make(peopleLayout());
    {
        auto table = open("People.db");
        add(*table, "12", "Smith", "Ann", 150);
        add(*table, "7", "Jones", "Bob", 120);
        table->first();
        table->edit();
        table->fieldByName("Total")->setAsFloat(155);
        table->post();
        ASSERT_TRUE(table->findKey({"7"}));
        table->remove();
        EXPECT_EQ(table->recordCount(), 1);
    }
    auto table = open("people.DB");
    ASSERT_EQ(table->recordCount(), 1);
    EXPECT_EQ(table->fieldByName("LastName")->asString(), "Smith");
    EXPECT_EQ(table->fieldByName("Total")->asFloat(), 155.0);
    EXPECT_EQ(table->field(3)->fieldName(), "Total");
    EXPECT_EQ(table->fieldCount(), 4);
    EXPECT_EQ(table->findField("Nothing"), nullptr);
    EXPECT_THROW(table->fieldByName("Nothing"), db::Error);
}

TEST_F(EngineTest, NavigationSetsBofAndEof)
{
    make(peopleLayout());
    auto table = open("People.db");
    EXPECT_TRUE(table->eof());
    EXPECT_TRUE(table->bof());
    EXPECT_TRUE(table->isEmpty());
    add(*table, "1", "A", "a");
    add(*table, "2", "B", "b");
    table->first();
    EXPECT_TRUE(table->bof());
    EXPECT_FALSE(table->eof());
    table->next();
    EXPECT_FALSE(table->eof());
    EXPECT_EQ(table->fieldByName("LastName")->asString(), "B");
    table->next();
    EXPECT_TRUE(table->eof());
    EXPECT_EQ(table->fieldByName("LastName")->asString(), "B");
    table->prior();
    table->prior();
    EXPECT_TRUE(table->bof());
    EXPECT_EQ(table->fieldByName("LastName")->asString(), "A");
    table->last();
    EXPECT_TRUE(table->eof());
    EXPECT_EQ(table->recNo(), 2);
}

TEST_F(EngineTest, BlankRequiredFieldIsRefusedAndTheStateKept)
{
    make(peopleLayout());
    auto table = open("People.db");
    table->insert();
    table->fieldByName("TROVAnumber")->setAsString("5");
    table->fieldByName("FirstName")->setAsString("Ann");
    try {
        table->post();
        FAIL() << "post accepted a blank required field";
    } catch (const db::Error& error) {
        EXPECT_TRUE(error.message().contains("'LastName'")) << error.what();
    }
    EXPECT_EQ(table->state(), db::DataSetState::Insert);
    EXPECT_EQ(table->fieldByName("FirstName")->asString(), "Ann");
    table->fieldByName("LastName")->setAsString("Smith");
    table->post();
    EXPECT_EQ(table->state(), db::DataSetState::Browse);

    table->edit();
    table->fieldByName("FirstName")->setAsString(""); // an empty text is a blank
    EXPECT_THROW(table->post(), db::Error);
    EXPECT_EQ(table->state(), db::DataSetState::Edit);
    table->cancel();
    EXPECT_EQ(table->fieldByName("FirstName")->asString(), "Ann");
    EXPECT_EQ(raw("People.db", "SELECT FirstName FROM records"), QStringList{"Ann"});
}

TEST_F(EngineTest, SettingAFieldOutsideEditIsRefused)
{
    make(peopleLayout());
    auto table = open("People.db");
    add(*table, "1", "A", "a");
    EXPECT_THROW(table->fieldByName("LastName")->setAsString("X"), db::Error);
    EXPECT_EQ(table->fieldByName("LastName")->asString(), "A");
}

TEST_F(EngineTest, KeyedTableReadsInKeyOrderAndRefusesAKeyViolation)
{
    make(peopleLayout());
    auto table = open("People.db");
    add(*table, "30", "C", "c");
    add(*table, "10", "A", "a");
    add(*table, "20", "B", "b");
    EXPECT_EQ(column(*table, "TROVAnumber"), (QStringList{"10", "20", "30"}));
    table->append();
    table->fieldByName("TROVAnumber")->setAsString("20");
    table->fieldByName("LastName")->setAsString("Dup");
    table->fieldByName("FirstName")->setAsString("d");
    try {
        table->post();
        FAIL() << "a duplicate key was posted";
    } catch (const db::Error& error) {
        EXPECT_TRUE(error.message().contains("Key violation")) << error.what();
    }
    EXPECT_EQ(table->state(), db::DataSetState::Insert);
    table->cancel();
    EXPECT_EQ(table->recordCount(), 3);
    EXPECT_EQ(raw("People.db", "SELECT count(*) FROM records"), QStringList{"3"});
    // A changed key moves the record to its place.
    ASSERT_TRUE(table->findKey({"10"}));
    table->edit();
    table->fieldByName("TROVAnumber")->setAsString("40");
    table->post();
    EXPECT_EQ(table->fieldByName("TROVAnumber")->asString(), "40");
    EXPECT_EQ(column(*table, "TROVAnumber"), (QStringList{"20", "30", "40"}));
}

TEST_F(EngineTest, UnkeyedTableReadsInStoredOrder)
{
    auto layout = peopleLayout();
    layout.primaryKey.clear();
    make(layout);
    auto table = open("People.db");
    for (const char* n : {"30", "10", "20", "10"})
        add(*table, n, "X", "x");
    EXPECT_EQ(column(*table, "TROVAnumber"), (QStringList{"30", "10", "20", "10"}));
    table->close();
    table->open();
    EXPECT_EQ(column(*table, "TROVAnumber"), (QStringList{"30", "10", "20", "10"}));
    EXPECT_THROW(table->findKey({"10"}), db::Error);
}

TEST_F(EngineTest, TextIsCutToItsWidthAndKeepsWhatWasTyped)
{
    make(everyTypeLayout());
    auto table = open("Every.db");
    table->append();
    table->fieldByName("Name")->setAsString("Lancelot");
    table->post();
    EXPECT_EQ(table->fieldByName("Name")->asString(), "Lance");
    table->append();
    table->fieldByName("Name")->setAsString("007");
    table->post();
    table->close();
    table->open();
    EXPECT_EQ(column(*table, "Name"), (QStringList{"Lance", "007"}));
    EXPECT_EQ(raw("Every.db", "SELECT typeof(Name) || ':' || Name FROM records"), (QStringList{"text:Lance", "text:007"}));
}

TEST_F(EngineTest, BlanksReadAsZeroFalseOrEmpty)
{
    make(everyTypeLayout());
    auto table = open("Every.db");
    table->append();
    table->fieldByName("Name")->setAsString("x");
    table->post();
    table->refresh();
    for (const char* name : {"Score", "Flag", "Count", "Small", "Day", "Paid"}) {
        db::Field* f = table->fieldByName(name);
        EXPECT_TRUE(f->isNull()) << name;
        EXPECT_EQ(f->asFloat(), 0.0) << name;
        EXPECT_EQ(f->asInteger(), 0) << name;
        EXPECT_FALSE(f->asBoolean()) << name;
        EXPECT_EQ(f->asString(), "") << name;
        EXPECT_FALSE(f->value().isValid()) << name;
    }
    EXPECT_FALSE(table->fieldByName("Day")->asDate().isValid());
}

TEST_F(EngineTest, TypedValuesRoundTripAndDatesSortAsDates)
{
    make(everyTypeLayout());
    auto table = open("Every.db");
    table->append();
    table->fieldByName("Score")->setAsString("12.5");
    table->fieldByName("Flag")->setAsBoolean(true);
    table->fieldByName("Count")->setAsInteger(-40000);
    table->fieldByName("Small")->setAsInteger(123);
    table->fieldByName("Day")->setAsDate(QDate(2024, 3, 5));
    table->fieldByName("Paid")->setAsFloat(42.25);
    table->post();
    table->append();
    table->fieldByName("Day")->setAsDate(QDate(2023, 12, 31));
    table->post();
    table->close();
    table->open();
    EXPECT_EQ(table->fieldByName("Score")->asFloat(), 12.5);
    EXPECT_TRUE(table->fieldByName("Flag")->asBoolean());
    EXPECT_EQ(table->fieldByName("Flag")->asString(), "True");
    EXPECT_EQ(table->fieldByName("Count")->asInteger(), -40000);
    EXPECT_EQ(table->fieldByName("Small")->asInteger(), 123);
    EXPECT_EQ(table->fieldByName("Day")->asDate(), QDate(2024, 3, 5));
    EXPECT_EQ(table->fieldByName("Paid")->asFloat(), 42.25);
    EXPECT_EQ(raw("Every.db", "SELECT Day FROM records ORDER BY Day"), (QStringList{"2023-12-31", "2024-03-05"}));

    table->edit();
    EXPECT_THROW(table->fieldByName("Small")->setAsInteger(40000), db::Error);
    EXPECT_THROW(table->fieldByName("Score")->setAsString("abc"), db::Error);
    EXPECT_THROW(table->fieldByName("Day")->setAsString("31.31.2020"), db::Error);
    table->cancel();
}

TEST_F(EngineTest, BookmarkOfADeletedRecordFails)
{
    make(peopleLayout());
    auto table = open("People.db");
    add(*table, "1", "A", "a");
    add(*table, "2", "B", "b");
    add(*table, "3", "C", "c");
    ASSERT_TRUE(table->findKey({"2"}));
    const db::Bookmark second = table->bookmark();
    table->first();
    const db::Bookmark first = table->bookmark();
    table->gotoBookmark(second);
    EXPECT_EQ(table->fieldByName("LastName")->asString(), "B");
    table->remove();
    EXPECT_EQ(table->fieldByName("LastName")->asString(), "C");
    EXPECT_FALSE(table->bookmarkValid(second));
    EXPECT_THROW(table->gotoBookmark(second), db::Error);
    EXPECT_EQ(table->fieldByName("LastName")->asString(), "C");
    table->gotoBookmark(first);
    EXPECT_EQ(table->fieldByName("LastName")->asString(), "A");
}

TEST_F(EngineTest, DeletingFromTheFirstRecordToEofEmptiesTheTable)
{
    make(peopleLayout());
    auto table = open("People.db");
    for (int i = 0; i < 5; ++i)
        add(*table, QString::number(i), "X", "x");
    table->first();
    while (!table->eof())
        table->remove();
    EXPECT_TRUE(table->isEmpty());
    EXPECT_THROW(table->remove(), db::Error);
}

// A walk that deletes some records and steps over the others reads each record once: deleting the last
// one leaves the one before it current and the cursor at the end.
TEST_F(EngineTest, AWalkThatDeletesReadsEachRecordOnce)
{
    make(peopleLayout());
    auto table = open("People.db");
    for (const char* number : {"1", "2", "3", "4"})
        add(*table, number, "X", "x");
    const std::pair<QStringList, QStringList> walks[] = {
        {{"4"}, {"1", "2", "3", "4"}}, // the last deleted
        {{"1", "3"}, {"1", "2", "3"}}, // the first and, again, the last
    };
    for (const auto& [deleted, expected] : walks) {
        SCOPED_TRACE(deleted.join(',').toStdString());
        QStringList read;
        for (table->first(); !table->eof();) {
            const QString number = table->fieldByName("TROVAnumber")->asString();
            read << number;
            if (deleted.contains(number))
                table->remove();
            else
                table->next();
        }
        EXPECT_EQ(read, expected);
    }
    EXPECT_EQ(column(*table, "TROVAnumber"), (QStringList{"2"}));
    // The record before the deleted last one is current, and the cursor stays at the end.
    add(*table, "5", "Y", "y");
    table->last();
    table->remove();
    EXPECT_TRUE(table->eof());
    EXPECT_EQ(table->fieldByName("TROVAnumber")->asString(), "2");
    table->next();
    EXPECT_TRUE(table->eof());
}

TEST_F(EngineTest, EmptyTableKeepsTheFile)
{
    make(peopleLayout());
    auto table = open("People.db");
    add(*table, "1", "A", "a");
    add(*table, "2", "B", "b");
    table->emptyTable();
    EXPECT_TRUE(table->isEmpty());
    EXPECT_TRUE(table->exists());
    table->close();
    add(*open("People.db"), "3", "C", "c");
    table->emptyTable(); // closed: empties the file
    table->open();
    EXPECT_TRUE(table->isEmpty());
}

TEST_F(EngineTest, MissingDeclaredColumnFailsOpenWithItsOwnError)
{
    auto older = peopleLayout();
    older.columns.removeLast(); // no Total
    make(older);
    db::Table table(database.get(), "People.db");
    table.addFields(peopleLayout().columns, peopleLayout().required);
    try {
        table.open();
        FAIL() << "opened a file without a declared column";
    } catch (const db::MissingColumnError& error) {
        EXPECT_TRUE(error.message().contains("Total")) << error.what();
    }
    EXPECT_FALSE(table.active());
    // Without declared fields the file opens with the columns it has.
    db::Table plain(database.get(), "People.db");
    plain.open();
    EXPECT_EQ(plain.fieldCount(), 3);
}

TEST_F(EngineTest, ForeignFileIsNotTakenForAnOlderLayout)
{
    // Another program's file, a damaged file, and an SQLite file not made by this program.
    QFile text(path("Old.db"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write(QByteArray("\x00\x01Paradox-like header that is no SQLite file", 44).repeated(100));
    text.close();
    sqlite3* handle = nullptr;
    sqlite3_open(path("Other.db").toUtf8().constData(), &handle);
    sqlite3_exec(handle, "CREATE TABLE records (TROVAnumber TEXT, LastName TEXT)", nullptr, nullptr, nullptr);
    sqlite3_close(handle);
    for (const char* name : {"Old.db", "Other.db"}) {
        db::Table table(database.get(), name);
        table.addFields(peopleLayout().columns);
        try {
            table.open();
            FAIL() << name << " opened";
        } catch (const db::MissingColumnError&) {
            FAIL() << name << " taken for an older layout";
        } catch (const db::ForeignFileError& error) {
            EXPECT_TRUE(error.message().contains(name)) << error.what();
        }
    }
}

TEST_F(EngineTest, MissingFileFailsOpen)
{
    db::Table table(database.get(), "Nothing.db");
    EXPECT_FALSE(table.exists());
    EXPECT_THROW(table.open(), db::Error);
    EXPECT_FALSE(table.active());
}

// A table file that is a link would take every write to the file it points to: it is refused by name,
// and the file it points to is not opened.
TEST_F(EngineTest, ATableFileThatIsALinkIsRefusedWithItsName)
{
    QTemporaryDir elsewhere;
    db::createTableFile(QDir(elsewhere.path()).filePath("People.db"), peopleLayout());
    ASSERT_TRUE(QFile::link(QDir(elsewhere.path()).filePath("People.db"), path("People.db")));
    try {
        open("People.db");
        ADD_FAILURE() << "opened through a link";
    } catch (const db::Error& error) {
        EXPECT_EQ(error.message(), "The table file " + QDir::toNativeSeparators(path("People.db")) + " is a link to another file; it is not opened.");
    }
}

// The open mark beside a table is made and locked at every open; one planted as a link (dangling, or to a
// file elsewhere) or as something that is no file is neither followed nor made: the table is refused
// with the mark's name, and nothing appears or changes where a link points.
TEST_F(EngineTest, AnOpenMarkThatIsALinkIsRefusedWithItsName)
{
    make(peopleLayout());
    QTemporaryDir elsewhere;
    const QString victim = QDir(elsewhere.path()).filePath("victim.txt");
    const QString notThere = QDir(elsewhere.path()).filePath("made-by-the-open.txt");
    testsupport::writeTestFile(victim, "a file of the user's");
    const struct {
        const char* label;
        std::function<void()> plant;
    } cases[] = {
        {"a dangling link", [&] { ASSERT_TRUE(QFile::link(notThere, path("People.lck"))); }},
        {"a link to a file", [&] { ASSERT_TRUE(QFile::link(victim, path("People.lck"))); }},
        {"a folder", [&] { ASSERT_TRUE(QDir().mkpath(path("People.lck"))); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        c.plant();
        try {
            open("People.db");
            ADD_FAILURE() << "opened with a planted mark";
        } catch (const db::Error& error) {
            EXPECT_EQ(error.message(), "The open mark " + QDir::toNativeSeparators(path("People.lck")) + " of the table file "
                                           + QDir::toNativeSeparators(path("People.db")) + " is a link or not a plain file; the table is not opened.");
        }
        EXPECT_FALSE(QFileInfo::exists(notThere));
        EXPECT_EQ(testsupport::readTestFile(victim), "a file of the user's");
        EXPECT_TRUE(QFileInfo(path("People.lck")).isSymLink() || QFileInfo(path("People.lck")).isDir()) << "left as it is";
        if (QFileInfo(path("People.lck")).isSymLink())
            QFile::remove(path("People.lck"));
        else
            QDir(path("People.lck")).removeRecursively();
    }
    open("People.db"); // with the plant gone the table opens again
}

TEST_F(EngineTest, FileNamesMatchWithoutRegardToCase)
{
    db::TableLayout layout = peopleLayout("ShootOff.db");
    make(layout);
    db::Table table(database.get(), "shootoff.db");
    EXPECT_TRUE(table.exists());
    EXPECT_EQ(database->resolve("SHOOTOFF.DB"), path("ShootOff.db"));
    EXPECT_EQ(database->resolve("shootoff.val"), path("shootoff.val")); // not there yet: joined as given
    table.open();
    add(table, "1", "A", "a");
    auto again = open("SHOOTOFF.db");
    EXPECT_EQ(again->recordCount(), 1);
    QDir(dir.path()).mkpath("Template");
    QFile(path("Template/ScoreCard.DB")).open(QIODevice::WriteOnly);
    EXPECT_EQ(db::resolvePath(dir.path(), "template/scorecard.db"), path("Template/ScoreCard.DB"));
    EXPECT_THROW(db::resolvePath(dir.path(), "../x.db"), db::Error);
    EXPECT_THROW(db::resolvePath(dir.path(), "/etc/passwd"), db::Error);
}

TEST_F(EngineTest, CalculatedFieldsAreComputedOnReadAndNeverWritten)
{
    db::TableLayout layout = peopleLayout();
    layout.columns.append({"Converted", db::FieldType::Float, 0});
    make(layout);
    db::Table table(database.get(), "People.db");
    for (const auto& column : peopleLayout().columns)
        table.addField(column);
    db::Field* converted = table.addCalcField("Converted", db::FieldType::Float);
    int calls = 0;
    table.setOnCalcFields([&](db::DataSet& set) {
        ++calls;
        set.fieldByName("Converted")->setAsFloat(set.fieldByName("Total")->asFloat() / 2);
        EXPECT_THROW(set.fieldByName("Total")->setAsFloat(1), db::Error);
    });
    table.open();
    add(table, "1", "A", "a", 80);
    EXPECT_EQ(converted->asFloat(), 40.0);
    table.edit();
    table.fieldByName("Total")->setAsFloat(60);
    EXPECT_EQ(converted->asFloat(), 30.0); // recomputed while editing
    converted->setAsFloat(999);             // accepted and discarded
    table.post();
    EXPECT_EQ(converted->asFloat(), 30.0);
    EXPECT_EQ(raw("People.db", "SELECT Converted FROM records"), QStringList{"<null>"});
    table.close();
    calls = 0;
    table.open();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(converted->asFloat(), 30.0);
    EXPECT_TRUE(converted->calculated());
    EXPECT_EQ(table.recordIndexOf("Converted"), 5); // after the file's five columns
}

TEST_F(EngineTest, RecordFilterAndPostedRecordLeavingTheView)
{
    make(peopleLayout());
    auto table = open("People.db");
    add(*table, "1", "A", "a", 10);
    add(*table, "2", "B", "b", 20);
    add(*table, "3", "C", "c", 30);
    table->setOnFilterRecord([](db::DataSet& set) { return set.fieldByName("Total")->asFloat() >= 20; });
    table->setFiltered(true);
    EXPECT_EQ(column(*table, "TROVAnumber"), (QStringList{"2", "3"}));
    table->first();
    table->edit();
    table->fieldByName("Total")->setAsFloat(5);
    table->post();
    EXPECT_EQ(table->recordCount(), 1);
    EXPECT_EQ(table->fieldByName("TROVAnumber")->asString(), "3");
    add(*table, "4", "D", "d", 1); // posted, but outside the filter
    EXPECT_EQ(column(*table, "TROVAnumber"), (QStringList{"3"}));
    table->setFiltered(false);
    EXPECT_EQ(table->recordCount(), 4);
}

TEST_F(EngineTest, FilterTextsAreReadByTheEngine)
{
    make(peopleLayout());
    auto table = open("People.db");
    add(*table, "1", "A", "a", 10);
    add(*table, "2", "B", "b", 20);
    table->setFilter("LastName = 'B'");
    EXPECT_EQ(table->filter(), "LastName = 'B'");
    table->setFiltered(true);
    EXPECT_EQ(column(*table, "TROVAnumber"), QStringList{"2"});
    // a text outside the grammar is refused and leaves the filter as it was
    EXPECT_THROW(table->setFilter("LastName = 'B' or 1 = 1; --"), db::Error);
    EXPECT_EQ(table->filter(), "LastName = 'B'");
    EXPECT_EQ(column(*table, "TROVAnumber"), QStringList{"2"});
}

TEST_F(EngineTest, DatabaseParametersAndFolder)
{
    db::Database other(session.get(), "Other");
    EXPECT_THROW(other.open(), db::Error);
    other.setParams({"PATH=" + dir.path() + "/missing"});
    EXPECT_THROW(other.open(), db::Error);
    other.setParams({"Path=" + dir.path()});
    EXPECT_EQ(other.folder(), dir.path());
    other.open();
    EXPECT_TRUE(other.connected());
    EXPECT_THROW(other.setParams({"Path=/tmp"}), db::Error);
    make(peopleLayout());
    db::Table table(&other, "People.db");
    table.open();
    other.close();
    EXPECT_FALSE(table.active());
    EXPECT_FALSE(other.connected());
}

TEST_F(EngineTest, AFileDeletedOrReplacedUnderAnOpenCursorIsNeverReadAgain)
{
    const QDir folder(dir.path());
    folder.mkpath("Template");
    const QString fresh = path("Template/People.db");
    db::createTableFile(fresh, peopleLayout());
    {
        auto file = db::detail::TableFile::acquire(fresh);
        file->begin();
        file->insertRow({"99", "New", "n", 1});
        file->commit();
    }
    // What a command does to the file while the cursor is open.
    struct Case {
        const char* doing;
        std::function<void()> change;
        bool replaced; // a file is there again afterwards
    };
    const QList<Case> cases = {
        {"deleted", [&] { QFile::remove(path("People.db")); }, false},
        {"deleted and copied from the template",
         [&] { QFile::remove(path("People.db")); QFile::copy(fresh, path("People.db")); }, true},
        {"renamed away and copied from the template",
         [&] { QFile::rename(path("People.db"), path("OldFormat.db")); QFile::copy(fresh, path("People.db")); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doing);
        QFile::remove(path("People.db"));
        QFile::remove(path("OldFormat.db"));
        make(peopleLayout());
        auto watching = open("People.db"); // a window's cursor that stays open
        add(*watching, "1", "Old", "o");
        c.change();

        // The next open (a table, a query, an emptying) sees the file on disk now.
        db::Table next(database.get(), "People.db");
        db::Query query(database.get());
        query.setSql("select * from People");
        if (c.replaced) {
            next.open();
            EXPECT_EQ(column(next, "TROVAnumber"), QStringList{"99"});
            query.open();
            EXPECT_EQ(column(query, "TROVAnumber"), QStringList{"99"});
        } else {
            EXPECT_THROW(next.open(), db::Error);
            EXPECT_THROW(query.open(), db::Error);
        }

        // A write through the old cursor says the file has gone, not that it is read-only.
        watching->first();
        watching->edit();
        watching->fieldByName("Total")->setAsFloat(5);
        try {
            watching->post();
            ADD_FAILURE() << "the change was posted to a file that has gone";
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.message().contains("deleted or replaced") && !e.message().contains("read-only")) << e.what();
        }
        watching->cancel();
        EXPECT_THROW(watching->readCurrentRecord(), db::Error);

        // Its refresh reads the new file, or fails when there is none.
        if (c.replaced) {
            watching->refresh();
            EXPECT_EQ(column(*watching, "TROVAnumber"), QStringList{"99"});
            add(*watching, "2", "Two", "t");
            EXPECT_EQ(raw("People.db", "SELECT TROVAnumber FROM records ORDER BY 1"), (QStringList{"2", "99"}));
            db::Table emptying(database.get(), "People.db");
            emptying.emptyTable();
            EXPECT_EQ(raw("People.db", "SELECT count(*) FROM records"), QStringList{"0"});
        } else {
            EXPECT_THROW(watching->refresh(), db::Error);
            EXPECT_FALSE(QFileInfo::exists(path("People.db")));
        }
    }
}

// An open table takes the assigned values without reading the file again only when nothing else wrote to
// the file since it read its records: what it shows is always what the file holds, calculated fields and
// order included, and a rolled-back assignment shows the records as they were.
namespace {

// People.db's fields and the calculated field Half, half the Total (hook gives it), the table opened.
void openWithHalves(db::Table& table, db::DataSet::CalcHook hook)
{
    for (const auto& column : peopleLayout().columns)
        table.addField(column);
    table.addCalcField("Half", db::FieldType::Float);
    table.setOnCalcFields(std::move(hook));
    table.open();
}

// Each record as "LastName:Total/Half", the cursor left on the first.
QStringList halvesShown(db::Table& table)
{
    QStringList out;
    for (table.first(); !table.eof(); table.next())
        out << table.fieldByName("LastName")->asString() + ":" + table.fieldByName("Total")->asString() + "/"
                   + table.fieldByName("Half")->asString();
    table.first();
    return out;
}

} // namespace

TEST_F(EngineTest, AssignAllOnAnOpenTableShowsWhatTheFileHolds)
{
    make(peopleLayout());
    db::Table table(database.get(), "People.db");
    openWithHalves(
        table, [](db::DataSet& set) { set.fieldByName("Half")->setAsFloat(set.fieldByName("Total")->asFloat() / 2); });
    for (int i = 1; i <= 3; ++i)
        add(table, QString::number(i), QString(QChar('A' + i)), "a", 10 * i);
    auto shown = [&] { return halvesShown(table); };
    table.last();
    table.assignAll({{"Total", 8}});
    EXPECT_EQ(table.recNo(), 1);
    EXPECT_EQ(shown(), QStringList({"B:8/4", "C:8/4", "D:8/4"}));

    // Another cursor's write since: the table reads the file and shows that write as well.
    {
        auto other = open("People.db");
        other->first();
        other->edit();
        other->fieldByName("LastName")->setAsString("Z");
        other->post();
    }
    table.assignAll({{"Total", 6}});
    EXPECT_EQ(shown(), QStringList({"Z:6/3", "C:6/3", "D:6/3"}));

    {
        db::Transaction transaction(database.get());
        table.assignAll({{"Total", 2}});
        EXPECT_EQ(shown(), QStringList({"Z:2/1", "C:2/1", "D:2/1"}));
    } // rolled back
    EXPECT_EQ(shown(), QStringList({"Z:6/3", "C:6/3", "D:6/3"}));
}

// The records take the values in place, yet a calculated field that fails on one of them leaves every
// record as it was, those before it too.
TEST_F(EngineTest, AssignAllWhoseCalculatedFieldFailsLeavesTheRecordsAsTheyWere)
{
    make(peopleLayout());
    db::Table table(database.get(), "People.db");
    openWithHalves(table, [](db::DataSet& set) {
        if (set.fieldByName("LastName")->asString() == "C" && set.fieldByName("Total")->asFloat() == 8)
            throw db::Error("no half of 8 for C");
        set.fieldByName("Half")->setAsFloat(set.fieldByName("Total")->asFloat() / 2);
    });
    for (int i = 1; i <= 3; ++i)
        add(table, QString::number(i), QString(QChar('A' + i)), "a", 10 * i);
    EXPECT_THROW(table.assignAll({{"Total", 8}}), db::Error);
    EXPECT_EQ(halvesShown(table), QStringList({"B:10/5", "C:20/10", "D:30/15"}));
    table.assignAll({{"Total", 4}});
    EXPECT_EQ(halvesShown(table), QStringList({"B:4/2", "C:4/2", "D:4/2"}));
}

TEST_F(EngineTest, AssignAllSetsEveryRecordWhateverTheFilter)
{
    make(peopleLayout());
    auto table = open("People.db");
    for (int i = 1; i <= 3; ++i)
        add(*table, QString::number(i), QString(QChar('A' + i)), "a", 10 * i);
    table->close();
    table->setFilter("Total > 15");
    table->setFiltered(true);
    table->open();
    table->last();
    table->assignAll({{"Total", 0}, {"FirstName", "x"}});
    EXPECT_EQ(raw("People.db", "SELECT Total || FirstName FROM records ORDER BY rowid"),
              QStringList({"0.0x", "0.0x", "0.0x"}));
    EXPECT_TRUE(table->isEmpty()); // re-read through its filter, which no record passes now
    table->setFiltered(false);
    EXPECT_EQ(table->recNo(), 1);

    db::Table closed(database.get(), "People.db"); // a closed cursor writes the file
    closed.assignAll({{"Total", 5}});
    EXPECT_EQ(raw("People.db", "SELECT DISTINCT Total FROM records"), QStringList{"5.0"});
    {
        db::Transaction transaction(database.get());
        closed.assignAll({{"Total", 7}});
    }
    EXPECT_EQ(raw("People.db", "SELECT DISTINCT Total FROM records"), QStringList{"5.0"}); // rolled back
    EXPECT_THROW(closed.assignAll({{"NoSuchField", 1}}), db::Error);
}

// Values every record holds already are not written again: another workstation sees no change to the
// file (clearing marks that are clear rewrites no page), and a value some records lack reaches only those.
TEST_F(EngineTest, AssignAllWritesOnlyTheRecordsThatHoldOtherValues)
{
    make(peopleLayout());
    auto table = open("People.db");
    for (int i = 1; i <= 3; ++i)
        add(*table, QString::number(i), QString(QChar('A' + i)), "a", i == 2 ? 5 : 0);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path("People.db").toUtf8().constData(), &other, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    const auto version = [&] {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(other, "PRAGMA data_version", -1, &stmt, nullptr);
        sqlite3_step(stmt);
        const qint64 v = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
        return v;
    };
    const qint64 before = version();
    table->assignAll({{"FirstName", "a"}});
    EXPECT_EQ(version(), before) << "nothing written";
    table->assignAll({{"Total", 0}, {"FirstName", "a"}});
    EXPECT_NE(version(), before);
    EXPECT_EQ(raw("People.db", "SELECT Total || FirstName FROM records ORDER BY rowid"),
              QStringList({"0.0a", "0.0a", "0.0a"}));
    table->first();
    EXPECT_EQ(table->fieldByName("Total")->asFloat(), 0.0);
    sqlite3_close(other);
}

TEST_F(EngineTest, ARecordFilledFieldByFieldComputesItsCalculatedFieldsWhenTheyAreRead)
{
    make(peopleLayout());
    db::Table table(database.get(), "People.db");
    for (const auto& column : peopleLayout().columns)
        table.addField(column);
    db::Field* half = table.addCalcField("Half", db::FieldType::Float);
    int calls = 0;
    table.setOnCalcFields([&](db::DataSet& set) {
        ++calls;
        set.fieldByName("Half")->setAsFloat(set.fieldByName("Total")->asFloat() / 2);
    });
    table.open();
    table.append();
    calls = 0;
    table.fieldByName("TROVAnumber")->setAsString("1");
    table.fieldByName("LastName")->setAsString("A");
    table.fieldByName("FirstName")->setAsString("a");
    table.fieldByName("Total")->setAsFloat(80);
    EXPECT_EQ(calls, 0); // four field sets, nothing read yet
    EXPECT_EQ(half->asFloat(), 40.0);
    EXPECT_EQ(half->asString(), "40");
    EXPECT_EQ(table.currentRecord().value(table.recordIndexOf("Half")).toDouble(), 40.0);
    EXPECT_EQ(calls, 1);
    table.fieldByName("Total")->setAsFloat(60);
    EXPECT_EQ(half->asFloat(), 30.0);
    // A calculated field set by hand keeps its value until another field changes.
    table.fieldByName("Total")->setAsFloat(70);
    half->setAsFloat(999);
    EXPECT_EQ(half->asFloat(), 999.0);
    table.fieldByName("Total")->setAsFloat(50);
    EXPECT_EQ(half->asFloat(), 25.0);
    table.post();
    EXPECT_EQ(half->asFloat(), 25.0);
    table.edit();
    table.fieldByName("Total")->setAsFloat(10);
    EXPECT_EQ(half->valueAt(0).toDouble(), 5.0); // a grid reading the row being typed sees it too
    table.cancel();
    EXPECT_EQ(half->asFloat(), 25.0); // the cancelled change is gone with its calculation

    // A post hook reading a calculated field sees the record as typed.
    double seen = 0;
    table.setBeforePost([&](db::DataSet& set) { seen = set.fieldByName("Half")->asFloat(); });
    table.edit();
    table.fieldByName("Total")->setAsFloat(12);
    table.post();
    EXPECT_EQ(seen, 6.0);
}

TEST_F(EngineTest, BookmarksFindTheirRecordsAfterInsertsDeletesAndReorders)
{
    make(peopleLayout());
    auto table = open("People.db");
    for (int i = 0; i < 200; i += 2)
        add(*table, QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("L%1").arg(199 - i), "a");
    std::vector<std::pair<db::Bookmark, QString>> marks;
    for (const char* number : {"000", "050", "100", "198"}) {
        ASSERT_TRUE(table->findKey({number}));
        marks.push_back({table->bookmark(), QString::fromLatin1(number)});
    }
    auto expectMarks = [&] {
        for (const auto& [mark, number] : marks) {
            ASSERT_TRUE(table->bookmarkValid(mark)) << number.toStdString();
            table->gotoBookmark(mark);
            EXPECT_EQ(table->fieldByName("TROVAnumber")->asString(), number);
        }
    };
    expectMarks();
    for (int i = 1; i < 200; i += 10) // records placed between the bookmarked ones
        add(*table, QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')), "M", "a");
    expectMarks();
    ASSERT_TRUE(table->findKey({"052"}));
    table->remove();
    expectMarks();
    table->setIndexFieldNames("LastName");
    expectMarks();
    table->refresh();
    expectMarks();
    table->gotoBookmark(marks[1].first);
    table->remove();
    EXPECT_FALSE(table->bookmarkValid(marks[1].first));
    EXPECT_THROW(table->gotoBookmark(marks[1].first), db::Error);
}

TEST_F(EngineTest, ATableOpenedFilteredShowsEveryRecordTheFilterLetsThroughAsItChanges)
{
    make(peopleLayout());
    {
        auto table = open("People.db");
        const char* names[] = {"B", "A", "B", "C", "A", "B"};
        for (int i = 0; i < 6; ++i)
            add(*table, QString::number(i + 1), names[i], "a", 10 * (i + 1));
    }
    db::Table table(database.get(), "People.db");
    table.setFilter("LastName = 'B'");
    table.setFiltered(true);
    table.open();
    EXPECT_EQ(column(table, "TROVAnumber"), (QStringList{"1", "3", "6"}));
    add(table, "0", "B", "z");
    add(table, "9", "B", "z");
    add(table, "7", "C", "z"); // posted, but outside the filter
    EXPECT_EQ(column(table, "TROVAnumber"), (QStringList{"0", "1", "3", "6", "9"}));
    table.setFilter("(LastName = 'C') or (Total > 45)");
    EXPECT_EQ(column(table, "TROVAnumber"), (QStringList{"4", "5", "6", "7"}));
    table.setOnFilterRecord([](db::DataSet& set) { return set.fieldByName("TROVAnumber")->asString() != "5"; });
    EXPECT_EQ(column(table, "TROVAnumber"), (QStringList{"4", "6", "7"}));
    table.setOnFilterRecord({});
    table.setFiltered(false);
    EXPECT_EQ(table.recordCount(), 9);

    // Values set on every record let through records that the first filter kept out.
    table.close();
    table.setFilter("FirstName = 'b'");
    table.setFiltered(true);
    table.open();
    EXPECT_TRUE(table.isEmpty());
    table.assignAll({{"FirstName", "b"}});
    EXPECT_EQ(table.recordCount(), 9);

    // Another workstation's record that passes shows on refresh.
    {
        db::Session otherSession("Other");
        db::Database other(&otherSession, "OtherDatabase");
        other.setParams({"Path=" + dir.path()});
        db::Table theirs(&other, "People.db");
        theirs.open();
        add(theirs, "8", "D", "b");
    }
    table.refresh();
    EXPECT_EQ(table.recordCount(), 10);

    // A filter on a calculated field is applied to the records as read.
    db::Table calc(database.get(), "People.db");
    for (const auto& c : peopleLayout().columns)
        calc.addField(c);
    calc.addCalcField("Half", db::FieldType::Float);
    calc.setOnCalcFields([](db::DataSet& set) { set.fieldByName("Half")->setAsFloat(set.fieldByName("Total")->asFloat() / 2); });
    calc.setFilter("Half >= 25");
    calc.setFiltered(true);
    calc.open();
    EXPECT_EQ(column(calc, "TROVAnumber"), (QStringList{"5", "6"}));
}

// A table file changed by another program may hold values its columns' types cannot hold as they stand:
// reading them would change them without a word ('True' would read as false, '38,5' as 38), so the open
// is refused, naming the file, the row and the field. An empty text reads as a blank.
TEST_F(EngineTest, AValueAnotherProgramWroteThatTheColumnCannotHoldIsRefusedByName)
{
    const struct {
        const char* column;
        const char* stored; // SQL literal
        const char* shown;  // the value in the message; nullptr: read as it is
        const char* type;
    } cases[] = {
        {"Score", "'38,5'", "38,5", "number"},
        {"Score", "'True'", "True", "number"},
        {"Flag", "'True'", "True", "logical value"},
        {"Flag", "'yes'", "yes", "logical value"},
        {"Flag", "2", "2", "logical value"},
        {"Count", "38.5", "38.5", "long integer"},
        {"Count", "'12a'", "12a", "long integer"},
        {"Small", "70000", "70000", "short integer"},
        {"Day", "'31/12/2003'", "31/12/2003", "date"},
        {"Paid", "x'41'", "A", "money"},
        {"Score", "''", nullptr, nullptr},
        {"Score", "38", nullptr, nullptr},
        {"Name", "12", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " = " + c.stored);
        QFile::remove(path("Every.db"));
        make(everyTypeLayout());
        // Two good rows, then the one another program changed.
        {
            auto table = open("Every.db");
            for (const char* name : {"a", "b", "c"}) {
                table->append();
                table->fieldByName("Name")->setAsString(name);
                table->fieldByName("Score")->setAsFloat(1);
                table->post();
            }
        }
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(path("Every.db").toUtf8().constData(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, QString("UPDATE records SET %1 = %2 WHERE Name = 'c'").arg(c.column, c.stored).toUtf8().constData(),
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(other);
        db::Table table(database.get(), "Every.db");
        if (!c.shown) {
            table.open();
            table.last();
            EXPECT_EQ(table.fieldByName("Score")->asFloat(), QString(c.stored) == "38" ? 38.0 : (QString(c.stored) == "''" ? 0.0 : 1.0));
            continue;
        }
        try {
            table.open();
            ADD_FAILURE() << "read without a word: " << table.fieldByName(c.column)->asString().toStdString();
        } catch (const db::Error& e) {
            EXPECT_EQ(e.message(), QString("Table file %1, row 3, field %2: '%3' is not a valid %4. The file was changed "
                                           "by another program; correct the value there.")
                                       .arg(QDir::toNativeSeparators(path("Every.db")), c.column, QString::fromUtf8(c.shown), c.type));
        }
    }
}

// A folder where a table file should be is named as such, not as a missing file.
TEST_F(EngineTest, AFolderWhereATableFileShouldBeSaysSo)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath("People.db"));
    db::Table table(database.get(), "People.db");
    try {
        table.open();
        ADD_FAILURE() << "a folder was opened";
    } catch (const db::Error& error) {
        EXPECT_EQ(error.message(), QDir::toNativeSeparators(path("People.db")) + " is a folder, not a table file: the table cannot be opened.");
    }
    EXPECT_FALSE(table.active());
}

// A record appended starts blank, also when its block is one a closed table's record gave back: nothing
// of the records read before reaches the new one, nor the file.
TEST_F(EngineTest, AnAppendedRecordStartsBlankAfterOtherTablesClosed)
{
    make(peopleLayout());
    make(peopleLayout("Others.db"));
    {
        auto filled = open("People.db");
        for (int i = 0; i < 20; ++i)
            add(*filled, QString::number(100 + i), "Smith", "Ann", 150);
    }
    auto filled = open("People.db"); // read, then closed: its records are kept for the next reads
    filled->close();
    auto table = open("Others.db");
    for (const char* number : {"1", "2"}) {
        table->append();
        for (const char* field : {"TROVAnumber", "LastName", "FirstName", "Total"})
            EXPECT_TRUE(table->fieldByName(field)->isNull()) << field;
        table->fieldByName("TROVAnumber")->setAsString(number);
        table->fieldByName("LastName")->setAsString("Jones");
        table->fieldByName("FirstName")->setAsString("Bob");
        table->post();
    }
    table->close();
    table->open();
    ASSERT_EQ(table->recordCount(), 2);
    for (table->first(); !table->eof(); table->next())
        EXPECT_TRUE(table->fieldByName("Total")->isNull());
}

// A query over a file that an open table holds shows what the file holds now, in stored order: the
// table's records stand in for a read only while they are the file's, all of them.
TEST_F(EngineTest, AQueryOverAFileAnOpenTableHoldsShowsWhatTheFileHoldsNow)
{
    const auto writePastTheEngine = [this](const char* sql) { // as another workstation commits
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(path("People.db").toUtf8().constData(), &other), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(other);
        sqlite3_close(other);
    };
    struct Case {
        const char* doing;
        std::function<void(db::Table& held)> change;
        QStringList shown; // TROVAnumber:Total of the query's records, in order
    };
    const QList<Case> cases = {
        {"nothing changed", [](db::Table&) {}, {"3:9", "1:7"}},
        {"the table posted a change",
         [](db::Table& held) {
             ASSERT_TRUE(held.findKey({"2"}));
             held.edit();
             held.fieldByName("Total")->setAsFloat(8);
             held.post();
         },
         {"3:9", "1:7", "2:8"}},
        {"another cursor of this process posted",
         [this](db::Table&) {
             auto other = open("People.db");
             add(*other, "0", "Zed", "z", 6);
         },
         {"3:9", "1:7", "0:6"}},
        {"another workstation committed",
         [&](db::Table&) { writePastTheEngine("UPDATE records SET Total = 1 WHERE TROVAnumber = '3'"); },
         {"1:7"}},
        {"the table read only the records its filter lets through",
         [](db::Table& held) {
             held.close();
             held.setFilter("Total < 5");
             held.setFiltered(true);
             held.open();
         },
         {"3:9", "1:7"}},
        {"a record of the table being edited",
         [](db::Table& held) {
             ASSERT_TRUE(held.findKey({"2"}));
             held.edit();
             held.fieldByName("Total")->setAsFloat(50);
         },
         {"3:9", "1:7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doing);
        QFile::remove(path("People.db"));
        make(peopleLayout());
        auto held = open("People.db"); // a window's cursor: the records in key order
        add(*held, "3", "Three", "c", 9);
        add(*held, "1", "One", "a", 7);
        add(*held, "2", "Two", "b", 2);
        c.change(*held);

        db::Query query(database.get());
        query.setSql("select * from People where (Total > 5)");
        query.open();
        QStringList shown;
        for (query.first(); !query.eof(); query.next())
            shown << query.fieldByName("TROVAnumber")->asString() + ":" + query.fieldByName("Total")->asString();
        EXPECT_EQ(shown, c.shown);
        query.close();
        held->cancel();
    }
}
