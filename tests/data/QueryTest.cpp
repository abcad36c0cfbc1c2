// Queries over table files, and filter texts on tables and queries.
#include "platform/db/Query.h"
#include "data/QueryCases.h"
#include "data/TestLayouts.h"
#include "platform/db/EngineFixture.h"
#include "platform/db/Expr.h"

using namespace enginetest;
using namespace dbtest;

namespace {

// Runs SQL statements, filter texts, record filters and declared fields against real table files
// and compares the ids of the records that remain in view. Each test first writes its fixtures as
// files, then opens a Query or Table on the shared database object. SQL and declared fields are
// set before open(), and replacing the SQL of an open query throws, while filters may also change
// on an open table. The later tests go on to edit and post records, and check what the view and
// the file hold afterwards.
class QueryTest : public EngineTest {
protected:
    // Writes a fixture as a table file of the folder.
    void write(const Fixture& f)
    {
        db::TableLayout layout;
        layout.fileName = f.fileName;
        layout.columns = f.columns;
        // Creates the file with its columns first; the rows are then inserted through the acquired
        // file, between begin() and commit().
        db::createTableFile(path(f.fileName), layout);
        auto file = db::detail::TableFile::acquire(path(f.fileName));
        file->begin();
        for (const QVariantList& r : f.rows)
            file->insertRow(r);
        file->commit();
    }
    void writeAll()
    {
        for (const char* t : {"ScoreCard", "HighScores", "MWriteup", "AggScores", "IMAgg", "Shooters", "MailingList",
                              "Relays", "Registered", "ShootOff"})
            write(fixtureFor(t));
    }
    // The ids come in the order of the view, so comparing them checks the sort order as well as
    // the selection.
    static QStringList ids(db::DataSet& set, const QString& idColumn) { return column(set, idColumn); }
};

std::string joined(const QStringList& ids)
{
    return ids.join(QLatin1Char(',')).toStdString();
}

} // namespace

TEST_F(QueryTest, EveryStatementOfTheProgramRunsOverTheFiles)
{
    writeAll();
    db::Query query(database.get());
    for (const SqlCase& c : sqlCases()) {
        SCOPED_TRACE(c.sql);
        // The same query serves all statements, and setSql() throws on an open one, so it is
        // closed first. On the first round this closes a query that was never opened.
        query.close();
        query.setSql(QString::fromUtf8(c.sql));
        EXPECT_EQ(query.sql(), QString::fromUtf8(c.sql));
        try {
            query.open();
            // The table name is parsed out of the statement to find the fixture, which says which
            // column holds the ids.
            const Fixture f = fixtureFor(db::SelectStatement::parse(query.sql()).tableName());
            EXPECT_EQ(joined(ids(query, f.idColumn)), joined(c.expected));
        } catch (const db::Error& e) {
            // Caught inside the loop, so one failing statement is reported and the rest still run.
            ADD_FAILURE() << e.what();
        }
    }
}

TEST_F(QueryTest, EveryFilterOfTheProgramNarrowsATableOfItsFile)
{
    writeAll();
    for (const FilterCase& c : filterCases()) {
        SCOPED_TRACE(c.filter);
        const Fixture f = fixtureFor(c.table);
        db::Table table(database.get(), f.fileName);
        table.setFilter(QString::fromUtf8(c.filter));
        // The text alone has no effect; it narrows the table only while filtering is switched on.
        table.setFiltered(true);
        try {
            table.open();
            EXPECT_EQ(joined(ids(table, f.idColumn)), joined(c.expected));
        } catch (const db::Error& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

TEST_F(QueryTest, TextOrderedWithoutRegardToCaseIsDecidedByTheEngine)
{
    writeAll();
    db::Query query(database.get());
    // "Able" equals "able" but for case, and sorts before it: not greater
    query.setSql("select * from shooters where (LastName > 'able') order by FirstName DESC");
    query.open();
    // By plain character codes a name starting with a capital would sort before "able" and drop
    // out; here 14 and 2 stay, and only the equal name goes.
    EXPECT_EQ(ids(query, "TROVAnumber"), QStringList({"14", "2"}));
    query.close();
    query.setSql("select * from shooters where not (LastName >= 'ABLE')");
    query.open();
    // "Able" counts as not less than "ABLE", so the negated condition leaves no record.
    EXPECT_TRUE(query.isEmpty());
}

TEST_F(QueryTest, SqlIsReplaceableOnlyWhileClosed)
{
    writeAll();
    db::Query query(database.get());
    query.setSql("select * from Shooters order by LastName");
    query.open();
    EXPECT_EQ(ids(query, "TROVAnumber"), QStringList({"1", "2", "14"}));
    EXPECT_THROW(query.setSql("select * from Shooters"), db::Error);
    // The refused call must leave the old text in place.
    EXPECT_EQ(query.sql(), "select * from Shooters order by LastName");
    EXPECT_THROW(query.edit(), db::Error); // read-only
    query.close();
    query.setSql("select * from Shooters order by FirstName desc");
    query.open();
    EXPECT_EQ(ids(query, "TROVAnumber"), QStringList({"14", "2", "1"}));
}

TEST_F(QueryTest, FailuresAtOpenLeaveTheQueryClosed)
{
    writeAll();
    db::Query query(database.get());
    const QStringList bad = {
        "select * from Nothing",                                     // no such table file
        "select * from Shooters where (Nobody = 'x')",               // no such field
        "select * from Shooters order by 99",                        // no such column
        "select * from Shooters where LastName = 'x'; drop table t", // outside the grammar
        "",
    };
    for (const QString& sql : bad) {
        SCOPED_TRACE(sql.toStdString());
        // Setting the text must succeed even for an empty statement; the error belongs to open().
        // The query is not closed between rounds, so one left open by a failure would make the
        // next setSql() throw.
        query.setSql(sql);
        EXPECT_THROW(query.open(), db::Error);
        EXPECT_FALSE(query.active());
    }
}

TEST_F(QueryTest, DeclaredFieldsAreCheckedAtOpen)
{
    writeAll();
    db::Query query(database.get());
    query.setSql("select * from registered order by TROVAnumber");
    // Once fields are declared, only they exist in the result: the statement selects all columns,
    // yet "FirstName" is not found below.
    query.addField({"TROVAnumber", db::FieldType::String, 20});
    query.addField({"LastName", db::FieldType::String, 40});
    query.addCalcField("Label", db::FieldType::String, 60);
    // Fills the field from the record at hand and needs no edit(), which a query would refuse. The
    // first record has "Able" as its last name, so the label reads "Able!".
    query.setOnCalcFields(
        [](db::DataSet& set) { set.fieldByName("Label")->setAsString(set.fieldByName("LastName")->asString() + "!"); });
    query.open();
    EXPECT_EQ(query.fieldCount(), 3);
    EXPECT_EQ(query.fieldByName("Label")->asString(), "Able!");
    EXPECT_EQ(query.findField("FirstName"), nullptr);
    // a filter can name a calculated field
    query.setFilter("Label = 'O''Neil!'");
    query.setFiltered(true);
    // The doubled quote in the filter stands for one. The number is a text field, so "14" sorts
    // before "2".
    EXPECT_EQ(ids(query, "TROVAnumber"), QStringList({"14", "2"}));
    query.close();

    // Drops the three earlier declarations, so that "Spare9" is the only field declared for the
    // next open.
    query.clearFields();
    query.addField({"Spare9", db::FieldType::Integer, 0});
    try {
        query.open();
        FAIL() << "a declared field missing from the result was accepted";
    } catch (const db::Error& e) {
        // The message must name the field, because a db::Error alone could have another cause.
        EXPECT_TRUE(e.message().contains("Spare9")) << e.what();
    }
    EXPECT_FALSE(query.active());
}

TEST_F(QueryTest, FilterTextAndRecordFilterApplyTogetherOpenOrClosed)
{
    writeAll();
    db::Table cards(database.get(), "scorecard.db");
    // set while closed: applied at open
    cards.setFilter("(Kind = 'BB')");
    cards.setFiltered(true);
    cards.open();
    EXPECT_EQ(ids(cards, "TROVAnumber"), QStringList({"1", "2", "3", "4"}));
    // a record filter together with the text
    cards.setOnFilterRecord([](db::DataSet& set) { return set.fieldByName("Total")->asFloat() > 36; });
    // Both conditions must hold: card 3 passes the text but not the total.
    EXPECT_EQ(ids(cards, "TROVAnumber"), QStringList({"1", "2", "4"}));
    // changed while open
    cards.setFilter("(Kind = 'BB') and (InState = true)");
    // The record filter is still in force. Card 2 now goes because its InState is false, and the
    // new text takes effect without reopening.
    EXPECT_EQ(ids(cards, "TROVAnumber"), QStringList({"1", "4"}));
    // An empty function removes the record filter, so card 3, which the total had kept out, can
    // appear again.
    cards.setOnFilterRecord({});
    cards.setFilter("(InState = false)"); // blank InState counts as false: a card is never in no list
    EXPECT_EQ(ids(cards, "TROVAnumber"), QStringList({"2", "3", "6", "9"}));
    // switched off and on
    cards.setFiltered(false);
    EXPECT_EQ(cards.recordCount(), 12);
    // The text was kept while filtering was off, so the same four cards come back.
    cards.setFiltered(true);
    EXPECT_EQ(cards.recordCount(), 4);
    cards.close();
    cards.setFilter(QString());
    cards.setFiltered(false);
    cards.open();
    EXPECT_EQ(cards.recordCount(), 12);
}

TEST_F(QueryTest, PostedRecordThatStopsMatchingLeavesTheView)
{
    Fixture f = scoreCards();
    // three cards of one competitor whose name holds a quote
    const int shooter = f.column("Shooter");
    // Two cards are given the name before the file is written; a third has it in the fixture
    // already, which makes the three expected below.
    f.rows[0][shooter] = QStringLiteral("O'Neil: Pat (2)");
    f.rows[4][shooter] = QStringLiteral("O'Neil: Pat (2)");
    write(f);
    db::Table cards(database.get(), "ScoreCard.DB");
    // quoted() turns the name into a text literal, so that its apostrophe does not end the text
    // early.
    cards.setFilter("(Shooter = " + db::quoted("O'Neil: Pat (2)") + ")");
    cards.setFiltered(true);
    cards.open();
    ASSERT_EQ(cards.recordCount(), 3);
    // the renaming loop: edit the first card, change it, post, until the view is empty
    int rounds = 0;
    // Each post takes the record out of the view, so the loop returns to first() and never calls
    // next(): 3 records, then 2, 1 and 0. The limit of 10 ends the loop if a posted record stays
    // in view.
    while (!cards.isEmpty() && rounds < 10) {
        cards.first();
        cards.edit();
        cards.fieldByName("Shooter")->setAsString("O'Neil: Patrick (2)");
        cards.fieldByName("TROVAnumber")->setAsString("2");
        cards.post();
        ++rounds;
    }
    EXPECT_EQ(rounds, 3);
    EXPECT_TRUE(cards.isEmpty());
    cards.setFilter("(Shooter = " + db::quoted("O'Neil: Patrick (2)") + ")");
    // The renamed cards are found under the new name, and the 12 below shows that they left only
    // the view and not the file.
    EXPECT_EQ(cards.recordCount(), 3);
    cards.setFiltered(false);
    EXPECT_EQ(cards.recordCount(), 12);
}

TEST_F(QueryTest, DeclaredFieldsThatFitTheirColumnOpenAndOthersSayWhatDoesNotFit)
{
    writeAll();
    struct Case {
        const char* table;    // the fixture's table, as a query names it
        const char* declared; // the field as declared (TestLayouts.h notation)
        const char* misfit;   // "" when it fits; else what the message says of the column
        QVariant written;     // a value written through a table with this declaration ...
        QVariant stored;      // ... and what the record then holds; invalid when it is refused
    };
    // An empty misfit means the declaration opens; the value is then stored, perhaps changed, or
    // refused. "Notes:S5" cuts "abcdefgh" to "abcde", while "Relay:N" takes 7 but refuses 40000. A
    // misfit text means that neither the query nor the table may open.
    const QList<Case> cases = {
        {"Relays", "Relay:N", "", 7, 7}, // slot numbers fit either width
        {"Relays", "Relay:N", "", 40000, {}},
        {"Relays", "Position:N", "", -3, -3},
        {"Registered", "BQtickA:I", "", 300, 300},
        {"Registered", "BQtickA:I", "", 40000, {}}, // the file's own width holds too
        {"Relays", "Notes:S5", "", "abcdefgh", "abcde"},
        {"Relays", "Notes:S50", "", "x", "x"},
        {"Relays", "Notes:S60", "text(50)", {}, {}},
        {"Relays", "Relay:S10", "long integer", {}, {}},
        {"Relays", "Spare4:S30", "date", {}, {}},
        {"Relays", "Time:F", "text(10)", {}, {}},
        {"Registered", "Amount:F", "money", {}, {}},
        {"Registered", "Ccard:N", "logical", {}, {}},
        {"Relays", "Slot:N", "not found", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.declared + " " + c.written.toString().toStdString());
        const db::ColumnDef declared = columns(QString::fromLatin1(c.declared)).first();
        db::Query query(database.get());
        // Named so that the error message can be checked for saying which query failed.
        query.setObjectName("SlotBook");
        query.setSql(QStringLiteral("select * from %1").arg(QLatin1String(c.table)));
        query.addField(declared);
        db::Table table(database.get(), QStringLiteral("%1.db").arg(QLatin1String(c.table)));
        table.addField(declared);
        if (!*c.misfit) {
            try {
                query.open();
                EXPECT_EQ(query.fieldCount(), 1);
                table.open();
                table.first();
                table.edit();
                if (!c.stored.isValid()) {
                    // The refusal comes from setValue() itself, so nothing is posted. The table is
                    // still in edit when the round ends and destroys it.
                    EXPECT_THROW(table.field(0)->setValue(c.written), db::Error);
                    continue;
                }
                table.field(0)->setValue(c.written);
                table.post();
                // Reads the record again, so the comparison sees what was stored and not what was
                // typed. The files are written once for all cases, so later rounds meet the values
                // posted here.
                table.refresh();
                EXPECT_EQ(table.field(0)->value(), c.stored);
            } catch (const db::Error& e) {
                ADD_FAILURE() << e.what();
            }
            continue;
        }
        // A query cannot be upgraded: its message names it and what does not fit.
        try {
            query.open();
            ADD_FAILURE() << "the query opened";
        } catch (const db::MissingColumnError& e) {
            ADD_FAILURE() << "taken for an older layout: " << e.what();
        } catch (const db::Error& e) {
            const QString msg = e.message();
            EXPECT_TRUE(msg.contains("SlotBook") && msg.contains(declared.name) && msg.contains(c.misfit)
                        && !msg.contains("older layout"))
                << e.what();
            // "Slot" is no column of the table, so its message has no type to compare and need not
            // give the declared one.
            if (declared.name != "Slot") {
                EXPECT_TRUE(msg.contains(db::typeName(declared))) << e.what();
            }
        }
        EXPECT_FALSE(query.active());
        // The same declaration on a table is the older layout that drives an upgrade.
        EXPECT_THROW(table.open(), db::MissingColumnError);
        EXPECT_FALSE(table.active());
    }
}
