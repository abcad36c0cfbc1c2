// The data module as built: its components by name, on an empty match folder, and what its tables and
// views do with a score card's converted score, notes and required fields.
#include "data/MatchData.h"

#include "data/TableLayouts.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "support/QStringPrint.h"
#include "support/data/MatchFolderFixture.h"

#include <gtest/gtest.h>

namespace {

using Values = QList<QPair<QString, QVariant>>;

// Builds the module with no match folder behind it and checks the wiring done at construction:
// names, databases, data sources and lookups. Nothing is opened, so a failure here points at the
// construction and not at the files.
TEST(DataModule, IsBuiltClosedWithEveryComponentNamed)
{
    TDataModule1 module(nullptr);
    // Constructing the module is what fills the global; the test never assigns it.
    EXPECT_EQ(DataModule1, &module);
    EXPECT_EQ(module.objectName(), "DataModule1");
    EXPECT_EQ(module.Session1->name(), "TROVAsession");
    EXPECT_EQ(module.Database1->databaseName(), "TROVA Shooters");
    EXPECT_EQ(module.Database2->databaseName(), "TROVA Scores");
    // The parameter lists are compared in order, and the two databases hold the same three entries
    // in different orders.
    EXPECT_EQ(module.Database1->params(), (QStringList{"PATH=''", "ENABLE BCD=FALSE", "DEFAULT DRIVER=PARADOX"}));
    EXPECT_EQ(module.Database2->params(), (QStringList{"PATH=''", "DEFAULT DRIVER=PARADOX", "ENABLE BCD=FALSE"}));
    EXPECT_FALSE(module.Database1->connected());
    EXPECT_FALSE(module.Database2->connected());
    EXPECT_EQ(module.Database1->session(), module.Session1);
    EXPECT_EQ(module.Database2->session(), module.Session1);

    // Before any match the module reads a match of no rounds, no level and no award numbers.
    EXPECT_EQ(module.openMatch().Rounds, 0);
    EXPECT_FALSE(module.openMatch().LocalMatch);
    EXPECT_EQ(module.openMatch().SecondPlaceMin, 0);
    EXPECT_EQ(module.openMatch().ThirdPlaceMin, 0);
    EXPECT_EQ(module.openMatch().AwardPlaces, 0);

    EXPECT_EQ(module.tables().size(), 11);
    EXPECT_EQ(module.queries().size(), 124);
    // 124 queries and 11 tables make 135, so a new table or query that brings its own data source
    // moves two of these counts.
    EXPECT_EQ(module.dataSources().size(), 135);
    for (db::Table* t : module.tables())
        EXPECT_FALSE(t->active()) << t->objectName().toStdString();
    // Unlike the tables, which are split between the two databases, the queries must all sit on
    // Database2.
    for (db::Query* q : module.queries()) {
        EXPECT_FALSE(q->active()) << q->objectName().toStdString();
        EXPECT_EQ(q->database(), module.Database2);
    }

// The list macro expands this once per query name. Because #name is the member's own spelling, a
// member, its object name and the lookup by that name are held to agree. The ASSERT ends the test
// before a null member is dereferenced.
#define CHECK_QUERY(name)                                                                                   \
    ASSERT_NE(module.name, nullptr) << #name;                                                               \
    EXPECT_EQ(module.name->objectName(), #name);                                                            \
    EXPECT_EQ(module.query(#name), module.name);
    VENDRO_MODULE_QUERIES(CHECK_QUERY)
#undef CHECK_QUERY
#define CHECK_SOURCE(name)                                                                                  \
    ASSERT_NE(module.name, nullptr) << #name;                                                               \
    EXPECT_EQ(module.name->objectName(), #name);                                                            \
    EXPECT_NE(module.name->dataSet(), nullptr) << #name;
    VENDRO_MODULE_DATA_SOURCES(CHECK_SOURCE)
#undef CHECK_SOURCE

    const struct {
        // Each row ties a table member to its object name, its file, the database it must use and
        // the data source that must point back at it. Object and file names may differ: ScoreCards
        // reads ScoreCard.DB.
        db::Table* table;
        const char* name;
        const char* file;
        db::Database* database;
        db::DataSource* source;
    } tables[] = {
        {module.Shooters, "Shooters", "Shooters.db", module.Database1, module.ShooterSrc},
        {module.ScoreCards, "ScoreCards", "ScoreCard.DB", module.Database2, module.ScoreSrc},
        {module.NShooters, "NShooters", "NShooters.DB", module.Database2, module.NShootersSrc},
        {module.Aggregates, "Aggregates", "AggScores.db", module.Database2, module.AggSource},
        {module.IMAgg, "IMAgg", "IMAgg.DB", module.Database2, module.IMAggSrc},
        {module.MailLst, "MailLst", "mailinglist.db", module.Database1, module.MailLstSrc},
        {module.HighScore, "HighScore", "HighScores.DB", module.Database2, module.HiScSrc},
        {module.Relays, "Relays", "Relays.db", module.Database2, module.RelaySrc},
        {module.Registered, "Registered", "Registered.db", module.Database2, module.RegisteredSrc},
        {module.SOffTable, "SOffTable", "ShootOff.db", module.Database2, module.SOffTblSrc},
        {module.MWriteup, "MWriteup", "MWriteup.db", module.Database2, module.MWriteupSrc},
    };
    for (const auto& t : tables) {
        SCOPED_TRACE(t.name);
        ASSERT_NE(t.table, nullptr);
        EXPECT_EQ(t.table->objectName(), t.name);
        EXPECT_EQ(t.table->tableName(), t.file);
        EXPECT_EQ(t.table->database(), t.database);
        EXPECT_EQ(t.source->dataSet(), t.table);
        // The lookup must return the very same object as the member, not just one of the same
        // name.
        EXPECT_EQ(module.table(t.name), t.table);
    }
    EXPECT_EQ(module.NShooters->indexFieldNames(), "LastName;FirstName;TROVAnumber");

    // Lookups go without regard to case and answer nullptr for what the module does not have.
    EXPECT_EQ(module.query("bbpo"), module.BBPO);
    EXPECT_EQ(module.dataSource("fsshoosrc"), module.FSShoOsrc);
    EXPECT_EQ(module.query("NoSuchQuery"), nullptr);
    // BBP is a query, so the table lookup misses it while dataSet(), on the next line, finds it.
    EXPECT_EQ(module.table("BBP"), nullptr);
    EXPECT_EQ(module.dataSet("BBP"), module.BBP);
    // A persistent field is looked up by its data set's name followed by the field name:
    // ScoreCards and Total give ScoreCardsTotal, although the field itself is called just Total.
    EXPECT_EQ(module.persistentField("ScoreCardsTotal"), module.ScoreCardsTotal);
    ASSERT_NE(module.ScoreCardsTotal, nullptr);
    EXPECT_EQ(module.ScoreCardsTotal->dataSet(), module.ScoreCards);
    EXPECT_EQ(module.ScoreCardsTotal->fieldName(), "Total");
    ASSERT_NE(module.persistentField("RLeadNotes"), nullptr);
    EXPECT_TRUE(module.persistentField("RLeadNotes")->calculated());
    EXPECT_EQ(module.persistentField("NShootersLastName")->dataSet(), module.NShooters);
    EXPECT_EQ(module.persistentField("SOffTableR10")->index(), 17);
    // Having a table is not enough: MWriteup exists in the module, yet this name yields no
    // persistent field.
    EXPECT_EQ(module.persistentField("MWriteupTotal"), nullptr);
}

// The first module keeps the global while a second one lives and after it is gone. The inner scope
// makes the second destructor run before the last check, so a destructor that cleared the global
// regardless of its owner would fail here.
TEST(DataModule, SecondModuleLeavesTheGlobalAlone)
{
    TDataModule1 first(nullptr);
    {
        TDataModule1 second(nullptr);
        EXPECT_EQ(DataModule1, &first);
    }
    EXPECT_EQ(DataModule1, &first);
}

// Walks the score conversion through the round counts, then spot-checks the class rules, which are
// called with no match set.
TEST(DataModule, ScoringRulesReadTheRoundsFactor)
{
    // Declared before the module so that it is destroyed after it; the module is handed its
    // address.
    OpenMatch match = OpenMatch::noMatch();
    TDataModule1 module(nullptr);
    EXPECT_EQ(module.ConvertedScore(39), 19); // no match loaded: halves
    // Set once only. The changes to match.Rounds below take effect without another call, so the
    // module must read the caller's object at each conversion and not keep a copy.
    module.setOpenMatch(&match);
    EXPECT_EQ(module.ConvertedScore(39), 19); // a match of no rounds: the same
    match.Rounds = 40;
    EXPECT_EQ(module.ConvertedScore(39), 39);
    match.Rounds = 60;
    // At 60 rounds the score counts two thirds with the fraction dropped: 47 * 2 / 3 is 31.33,
    // giving 31.
    EXPECT_EQ(module.ConvertedScore(47), 31);
    match.Rounds = 80;
    // At 80 rounds it is halved and cut, not rounded: 75 / 2 is 37.5, giving 37.
    EXPECT_EQ(module.ConvertedScore(75), 37);
    module.setOpenMatch(nullptr);
    EXPECT_EQ(module.ConvertedScore(39), 19); // the reference dropped: no match again
    EXPECT_EQ(module.ClassToNumber("AA"), 2);
    // Class names are case-sensitive here, unlike the component lookups: "AA" gives 2 but "aa"
    // gives 6.
    EXPECT_EQ(module.ClassToNumber("aa"), 6);
    EXPECT_EQ(module.ClassForPR(10), "C");
    EXPECT_EQ(module.ClassForU(30), "AA");
    EXPECT_EQ(module.ClassForS(39), "INT");
    EXPECT_EQ(module.ClassForUS(15), "A");
    EXPECT_EQ(module.ClassForFPP(23), "AAA");
    EXPECT_EQ(module.ClassForUAS(0), "AA");
    // A negative score still yields a class, the same one as for 10 above.
    EXPECT_EQ(module.ClassForPR(-4), "C");
}

// Gives each test its own connected module, as the framework builds a new fixture object per test.
// Tests fill tables through post() and addCard(), and use storedValue() to see what reached the
// file as opposed to what the module's fields compute.
class MatchFolderTest : public ::testing::Test {
protected:
    // Must stay ahead of dm: members are initialised in declaration order and dm binds to the
    // module held here.
    testsupport::ConnectedModule match;
    TDataModule1& dm = *match.module;

    // Appends one record and leaves the table open on it, so callers can read its fields straight
    // away. Columns not listed stay blank. If the post throws, the record is not cancelled here.
    void post(db::Table* table, const Values& values)
    {
        if (!table->active())
            table->open();
        table->append();
        for (const auto& [name, value] : values)
            table->fieldByName(name)->setValue(value);
        table->post();
    }
    void addCard(const Values& values) { post(dm.ScoreCards, values); }

    // The raw columns of a table file, read by a cursor that declares nothing.
    QVariant storedValue(const QString& fileName, int row, const QString& column)
    {
        // With no declared fields, Converted is read as the plain file column and not as the
        // module's calculated field. The row counts from 0, and nothing checks that it exists.
        db::Table raw(dm.Database2, fileName);
        raw.open();
        raw.first();
        for (int i = 0; i < row; ++i)
            raw.next();
        const QVariant value = raw.fieldByName(column)->value();
        raw.close();
        return value;
    }
};

TEST_F(MatchFolderTest, EveryTableAndQueryOpensOnAnEmptyMatch)
{
    for (db::Table* table : dm.tables()) {
        SCOPED_TRACE(table->objectName().toStdString());
        // An ASSERT, since the checks that follow make sense only on an open table; the trace
        // names the one that failed.
        ASSERT_NO_THROW(table->open());
        EXPECT_TRUE(table->active());
        EXPECT_TRUE(table->isEmpty());
        table->close();
    }
    for (db::Query* query : dm.queries()) {
        SCOPED_TRACE(query->objectName().toStdString());
        ASSERT_NO_THROW(query->open());
        EXPECT_TRUE(query->active());
        EXPECT_TRUE(query->isEmpty());
        query->close();
    }
}

TEST_F(MatchFolderTest, DeclaredFieldsAreTheFileColumnsByNumber)
{
    dm.ScoreCards->open();
    const db::TableLayout card = layouts::scoreCard();
    // Equal counts are asserted first, so the loop can index the fields and the layout's columns
    // with the same i.
    ASSERT_EQ(dm.ScoreCards->fieldCount(), card.columns.size());
    for (int i = 0; i < card.columns.size(); ++i)
        EXPECT_EQ(dm.ScoreCards->field(i)->fieldName(), card.columns[i].name);
    // Numbers start at 0, so this is the thirteenth column. Code that copies records by number
    // depends on its place.
    EXPECT_TRUE(dm.ScoreCards->field(12)->calculated());
    EXPECT_EQ(dm.ScoreCards->field(12)->fieldName(), "Converted");
    dm.Relays->open();
    // Relays departs from the file's order: the file has Time at 19 and Date at 20, and the module
    // declares them the other way round.
    EXPECT_EQ(dm.Relays->field(19)->fieldName(), "Date");
    EXPECT_EQ(dm.Relays->field(20)->fieldName(), "Time");
    dm.Registered->open();
    EXPECT_EQ(dm.Registered->fieldCount(), 17);
    dm.MWriteup->open();
    EXPECT_EQ(dm.MWriteup->fieldCount(), 43);
    // SortQ declares no fields of its own, so its 43 come from the select * over the score-card
    // file.
    dm.SortQ->open();
    EXPECT_EQ(dm.SortQ->fieldCount(), 43);
    // Display widths belong to the declared fields, so this one is read without the test opening
    // Shooters.
    EXPECT_EQ(dm.Shooters->findField("TROVAnumber")->displayWidth(), 10);
    EXPECT_EQ(dm.Registered->findField("CheckNo")->displayWidth(), 15);
}

// Follows one card from entry through edit, reopening, five views and a copy to the high scores,
// checking at each stage whether Converted is computed or stored.
TEST_F(MatchFolderTest, StoredConvertedStaysBlankWhileEveryViewComputesIt)
{
    // Set before any card is added, because the conversion reads the round count; 60 rounds means
    // two thirds of the total.
    match.openMatch.Rounds = 60;
    // InState, Picked and ReEntry are set so that the card passes the filters of all the views
    // opened below. The second card leaves Picked and ReEntry blank and so shows up in BBP only.
    addCard({{"TROVAnumber", "1234"}, {"Kind", "BB"}, {"Event", "P"}, {"Shooter", "Doe: John (1234)"},
             {"Total", 47.0}, {"GrandTotal", 47.0}, {"InState", true}, {"Picked", true}, {"ReEntry", false}});
    // A value written into the calculated field by number, as a copy between layouts does, is dropped.
    dm.ScoreCards->append();
    for (const auto& [name, value] : Values{{"TROVAnumber", "77"}, {"Kind", "BB"}, {"Event", "P"},
                                            {"Total", 30.0}, {"InState", true}})
        dm.ScoreCards->fieldByName(name)->setValue(value);
    dm.ScoreCards->field(12)->setValue(99.0);
    dm.ScoreCards->post();
    // An edit recomputes it and leaves the stored column alone as well.
    dm.ScoreCards->first();
    dm.ScoreCards->edit();
    dm.ScoreCards->fieldByName("Total")->setAsFloat(46.0);
    // Already recomputed before the post: 46 * 2 / 3 is 30.67, cut to 30.
    EXPECT_EQ(dm.ScoreCards->fieldByName("Converted")->asFloat(), 30.0);
    dm.ScoreCards->post();

    // An invalid QVariant means the column is blank in the file, for the edited card and for the
    // one given 99 alike.
    EXPECT_FALSE(storedValue("ScoreCard.DB", 0, "Converted").isValid());
    EXPECT_FALSE(storedValue("ScoreCard.DB", 1, "Converted").isValid());
    EXPECT_EQ(storedValue("ScoreCard.DB", 0, "Total").toDouble(), 46.0);

    // Reopening forces the values to be worked out again from the stored totals: 46 gives 30, and
    // 30 gives 20.
    dm.ScoreCards->close();
    dm.ScoreCards->open();
    EXPECT_EQ(dm.ScoreCards->fieldByName("Converted")->asFloat(), 30.0);
    dm.ScoreCards->next();
    EXPECT_EQ(dm.ScoreCards->fieldByName("Converted")->asFloat(), 20.0);

    for (db::Query* view : {dm.BBP, dm.BBLeaders, dm.BBShootOffs, dm.RLead, dm.Stand}) {
        SCOPED_TRACE(view->objectName().toStdString());
        view->open();
        ASSERT_FALSE(view->isEmpty());
        // BBP holds both cards, but it sorts by GrandTotal descending, so the edited card with 47
        // comes before the one whose GrandTotal is blank.
        EXPECT_EQ(view->fieldByName("Converted")->asFloat(), 30.0);
        view->close();
    }

    // The high-score table takes the card by field number and keeps the computed score.
    dm.ScoreCards->first();
    dm.HighScore->open();
    dm.HighScore->append();
    // Works only while both tables keep the same columns in the same order. Here field 12 is an
    // ordinary stored column, so the computed 30 is written to the file.
    for (int i = 0; i < dm.ScoreCards->fieldCount(); ++i)
        dm.HighScore->field(i)->setValue(dm.ScoreCards->field(i)->value());
    dm.HighScore->post();
    EXPECT_EQ(storedValue("HighScores.DB", 0, "Converted").toDouble(), 30.0);
    dm.HighScore->close();
}

TEST_F(MatchFolderTest, BlankTotalConvertsToZero)
{
    match.openMatch.Rounds = 40;
    // No Total is given, and the kind N1 is what the NS1 view selects.
    addCard({{"TROVAnumber", "1"}, {"Kind", "N1"}, {"Event", "Vintage"}});
    EXPECT_EQ(dm.ScoreCards->fieldByName("Converted")->asFloat(), 0.0);
    // Checked apart from the value, since a blank field could also read as 0.0.
    EXPECT_FALSE(dm.ScoreCards->fieldByName("Converted")->isNull());
    dm.NS1->open();
    ASSERT_EQ(dm.NS1->recordCount(), 1);
    EXPECT_EQ(dm.NS1->fieldByName("Converted")->asFloat(), 0.0);
}

// For each table, leaves out one required field at a time, expects the post to fail, and then
// posts the complete record to show that nothing else was in the way.
TEST_F(MatchFolderTest, RequiredFieldsRefuseThePost)
{
    const struct {
        db::Table* table;
        QStringList required;
        Values complete;
    } cases[] = {
        {dm.Shooters, {"TROVAnumber", "LastName", "FirstName"},
         {{"TROVAnumber", "100"}, {"LastName", "Doe"}, {"FirstName", "Jane"}}},
        {dm.NShooters, {"TROVAnumber", "LastName", "FirstName"},
         {{"TROVAnumber", "N1"}, {"LastName", "Roe"}, {"FirstName", "Rick"}}},
        {dm.MailLst, {"TROVAnumber", "LastName", "FirstName"},
         {{"TROVAnumber", "200"}, {"LastName", "Poe"}, {"FirstName", "Ed"}}},
        {dm.Aggregates, {"TROVAnumber", "Shooter"}, {{"TROVAnumber", "100"}, {"Shooter", "Doe: Jane (100)"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table->objectName().toStdString());
        c.table->open();
        for (const QString& missing : c.required) {
            SCOPED_TRACE(missing.toStdString());
            EXPECT_TRUE(c.table->fieldByName(missing)->required());
            c.table->append();
            for (const auto& [name, value] : c.complete)
                if (name != missing)
                    c.table->fieldByName(name)->setValue(value);
            EXPECT_THROW(c.table->post(), db::Error);
            // A refused post keeps the record in Insert state, so it has to be cancelled before
            // the next append.
            EXPECT_EQ(c.table->state(), db::DataSetState::Insert);
            c.table->cancel();
        }
        // None of the refused records may have reached the table.
        EXPECT_TRUE(c.table->isEmpty());
        post(c.table, c.complete);
        EXPECT_EQ(c.table->recordCount(), 1);
        c.table->close();
    }
    // The other tables take a record with every column blank.
    for (db::Table* table : {dm.ScoreCards, dm.IMAgg, dm.Relays, dm.Registered, dm.SOffTable, dm.HighScore}) {
        SCOPED_TRACE(table->objectName().toStdString());
        table->open();
        table->append();
        // One blank record per table is as far as this goes: Registered would refuse a second
        // blank key as a key violation.
        EXPECT_NO_THROW(table->post());
        table->close();
    }
}

// Posts the records out of name order, to show that the walk and the search follow the index on
// last name, first name and number.
TEST_F(MatchFolderTest, NonMembersAreReadAndFoundByName)
{
    post(dm.NShooters, {{"TROVAnumber", "N2"}, {"LastName", "Smith"}, {"FirstName", "Bob"}});
    post(dm.NShooters, {{"TROVAnumber", "N1"}, {"LastName", "Adams"}, {"FirstName", "Zoe"}});
    post(dm.NShooters, {{"TROVAnumber", "N3"}, {"LastName", "Smith"}, {"FirstName", "Al"}});
    dm.NShooters->close();
    dm.NShooters->open();
    QStringList order;
    for (dm.NShooters->first(); !dm.NShooters->eof(); dm.NShooters->next())
        order << dm.NShooters->fieldByName("TROVAnumber")->asString();
    // Adams comes first, then Smith Al before Smith Bob, hence N1, N3, N2 and not the order of the
    // numbers or of entry.
    EXPECT_EQ(order, (QStringList{"N1", "N3", "N2"}));
    // Two of the three index columns are enough for a match; the number is left out.
    ASSERT_TRUE(dm.NShooters->findKey({"Smith", "Bob"}));
    EXPECT_EQ(dm.NShooters->fieldByName("TROVAnumber")->asString(), "N2");
    EXPECT_FALSE(dm.NShooters->findKey({"Smith", "Carl"}));
    // The name with its number is unique in every match folder.
    dm.NShooters->append();
    dm.NShooters->fieldByName("TROVAnumber")->setAsString("N3");
    dm.NShooters->fieldByName("LastName")->setAsString("Smith");
    dm.NShooters->fieldByName("FirstName")->setAsString("Al");
    EXPECT_THROW(dm.NShooters->post(), db::Error);
    dm.NShooters->cancel();
    // Field number i is still column i of the file.
    EXPECT_EQ(dm.NShooters->field(0)->fieldName(), "TROVAnumber");
}

} // namespace
