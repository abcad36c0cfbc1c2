// The table engine's index search, declared fields and keys on the program's own table layouts.
#include "data/TableLayouts.h"
#include "platform/db/EngineFixture.h"

#include <sqlite3.h>

using namespace enginetest;

TEST_F(EngineTest, SearchByLeadingPartOfThreeColumnIndex)
{
    make(layouts::nShooters());
    auto table = open("nshooters.db");
    EXPECT_EQ(table->keyFields(), (QStringList{"LastName", "FirstName", "TROVAnumber"}));
    struct Person {
        const char* number;
        const char* last;
        const char* first;
    };
    for (const Person& p : {Person{"N3", "Smith", "John"}, Person{"N1", "Smith", "John"}, Person{"N2", "Adams", "Zoe"},
                            Person{"N4", "Smith", "Anna"}, Person{"N5", "Young", "Al"}}) {
        table->append();
        table->fieldByName("TROVAnumber")->setAsString(p.number);
        table->fieldByName("LastName")->setAsString(p.last);
        table->fieldByName("FirstName")->setAsString(p.first);
        table->post();
    }
    // Column order stays that of the file; records come in name order.
    EXPECT_EQ(table->field(0)->fieldName(), "TROVAnumber");
    EXPECT_EQ(column(*table, "TROVAnumber"), (QStringList{"N2", "N4", "N1", "N3", "N5"}));

    struct Search {
        QVariantList key;
        bool found;
        const char* at;
    };
    const QList<Search> searches{
        {{"Smith", "John"}, true, "N1"},
        {{"Smith"}, true, "N4"},
        {{"Smith", "John", "N3"}, true, "N3"},
        {{"Adams", "Zoe", "N2"}, true, "N2"},
        {{"Smith", "Joe"}, false, "N5"},
        {{"Zimmer"}, false, "N5"},
        {{"smith"}, false, "N5"},
    };
    for (const Search& s : searches) {
        table->last();
        EXPECT_EQ(table->findKey(s.key), s.found) << s.key.first().toString().toStdString();
        EXPECT_EQ(table->fieldByName("TROVAnumber")->asString(), s.at);
    }
    EXPECT_THROW(table->findKey({"a", "b", "c", "d"}), db::Error);

    // The unique index refuses a second record with the same name and number.
    table->append();
    table->fieldByName("TROVAnumber")->setAsString("N1");
    table->fieldByName("LastName")->setAsString("Smith");
    table->fieldByName("FirstName")->setAsString("John");
    EXPECT_THROW(table->post(), db::Error);
    table->cancel();

    // Another index order on request.
    table->setIndexFieldNames("TROVAnumber");
    EXPECT_EQ(column(*table, "TROVAnumber"), (QStringList{"N1", "N2", "N3", "N4", "N5"}));
    EXPECT_TRUE(table->findKey({"N4"}));
    EXPECT_EQ(table->fieldByName("FirstName")->asString(), "Anna");
    EXPECT_THROW(table->setIndexFieldNames("NoSuchField"), db::Error);
}

TEST_F(EngineTest, DeclaredFieldsComeInTheirOrderAndRequiredFromTheFile)
{
    make(layouts::relays());
    db::Table table(database.get(), "Relays.db");
    auto columns = layouts::relays().columns;
    std::swap(columns[19], columns[20]); // Date declared before Time
    table.addFields(columns);
    table.open();
    EXPECT_EQ(table.field(19)->fieldName(), "Date");
    EXPECT_EQ(table.field(20)->fieldName(), "Time");
    EXPECT_EQ(table.recordIndexOf("Date"), 20); // records stay in file order
    make(layouts::shooters());
    auto shooters = open("Shooters.db");
    EXPECT_TRUE(shooters->fieldByName("LastName")->required());
    EXPECT_FALSE(shooters->fieldByName("City")->required());
}

TEST_F(EngineTest, KeyedTablesWalkTextAsQueriesSortItAndFindItExactly)
{
    make(layouts::nShooters());
    auto table = open("NShooters.db");
    int number = 0;
    for (const char* last : {"Zed", "de Vries", "Baker", "adams", "Adams", "ADAMS"}) {
        table->append();
        table->fieldByName("TROVAnumber")->setAsString(QStringLiteral("N%1").arg(++number));
        table->fieldByName("LastName")->setAsString(last);
        table->fieldByName("FirstName")->setAsString("Al");
        table->post();
    }
    // Without regard to case, then exactly; the cursor stays on a posted record wherever it went.
    const QStringList order{"ADAMS", "Adams", "adams", "Baker", "de Vries", "Zed"};
    EXPECT_EQ(column(*table, "LastName"), order);
    table->close();
    table->open();
    EXPECT_EQ(column(*table, "LastName"), order);

    struct Search {
        QVariantList key;
        bool found;
        const char* at; // where the cursor is after the search (it starts on the last record)
    };
    const QList<Search> searches{
        {{"adams"}, true, "adams"}, {{"Adams"}, true, "Adams"},   {{"ADAMS", "Al"}, true, "ADAMS"},
        {{"baker"}, false, "Zed"},  {{"De Vries"}, false, "Zed"}, {{"de Vries", "Al", "N2"}, true, "de Vries"},
        {{"Zed"}, true, "Zed"},     {{"aDaMs"}, false, "Zed"},
    };
    for (const Search& s : searches) {
        SCOPED_TRACE(s.key.first().toString().toStdString());
        table->last();
        EXPECT_EQ(table->findKey(s.key), s.found);
        EXPECT_EQ(table->fieldByName("LastName")->asString(), s.at);
    }
    // A changed name moves the record to its place in that order.
    ASSERT_TRUE(table->findKey({"Zed"}));
    table->edit();
    table->fieldByName("LastName")->setAsString("bond");
    table->post();
    EXPECT_EQ(table->fieldByName("LastName")->asString(), "bond");
    EXPECT_EQ(column(*table, "LastName"), (QStringList{"ADAMS", "Adams", "adams", "Baker", "bond", "de Vries"}));
}

TEST_F(EngineTest, ABlankKeyIsRefusedLikeADuplicate)
{
    // A one-column key that may be left blank, and a two-column one.
    make(layouts::registered());
    db::TableLayout pair;
    pair.fileName = "Pair.db";
    pair.columns = {{"LastName", db::FieldType::String, 20},
                    {"FirstName", db::FieldType::String, 20},
                    {"Total", db::FieldType::Float, 0}};
    pair.primaryKey = {"LastName", "FirstName"};
    make(pair);
    struct Case {
        const char* file;
        QList<QStringList> keys; // posted in turn; "" is a blank
        int refused;             // the post that is refused as a key violation; -1 when none
    };
    const QList<Case> cases = {
        {"Registered.db", {{""}}, -1},
        {"Registered.db", {{""}, {""}}, 1},
        {"Registered.db", {{"7"}, {""}, {"8"}, {""}}, 3},
        {"Pair.db", {{"Smith", ""}, {"Jones", ""}}, -1},
        {"Pair.db", {{"Smith", ""}, {"Smith", "Ann"}, {"Smith", ""}}, 2},
        {"Pair.db", {{"", ""}, {"", "Ann"}, {"", ""}}, 2},
        {"Pair.db", {{"Smith", "Ann"}, {"Smith", "Ann"}}, 1}, // the file's own constraint
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " case " + std::to_string(&c - cases.data()));
        auto table = open(c.file);
        table->emptyTable();
        const QStringList names = QString(c.file) == "Pair.db" ? QStringList{"LastName", "FirstName"}
                                                               : QStringList{"TROVAnumber"};
        for (int i = 0; i < c.keys.size(); ++i) {
            table->append();
            for (int k = 0; k < names.size(); ++k)
                table->fieldByName(names[k])->setAsString(c.keys[i][k]);
            try {
                table->post();
                EXPECT_NE(i, c.refused) << "post " << i << " was accepted";
            } catch (const db::Error& e) {
                EXPECT_EQ(i, c.refused) << e.what();
                EXPECT_TRUE(e.message().contains("Key violation")) << e.what();
                EXPECT_EQ(table->state(), db::DataSetState::Insert);
                table->cancel();
            }
        }
        EXPECT_EQ(table->recordCount(), c.keys.size() - (c.refused >= 0 ? 1 : 0));
    }

    // An edit that blanks a key another record has blank is refused; records kept from before that
    // share a blank key can still be edited otherwise.
    auto registered = open("Registered.db");
    registered->emptyTable();
    for (const char* number : {"", "5"}) {
        registered->append();
        registered->fieldByName("TROVAnumber")->setAsString(number);
        registered->post();
    }
    ASSERT_TRUE(registered->findKey({"5"}));
    registered->edit();
    registered->fieldByName("TROVAnumber")->clear();
    EXPECT_THROW(registered->post(), db::Error);
    registered->cancel();
    registered->close();
    sqlite3* handle = nullptr;
    sqlite3_open(path("Registered.db").toUtf8().constData(), &handle);
    sqlite3_exec(handle, "INSERT INTO records (LastName) VALUES ('Old')", nullptr, nullptr, nullptr);
    sqlite3_close(handle);
    registered->open();
    registered->first();
    registered->edit();
    registered->fieldByName("City")->setAsString("Reno");
    registered->post();
    EXPECT_EQ(raw("Registered.db", "SELECT count(*) FROM records WHERE City = 'Reno'"), QStringList{"1"});
}
