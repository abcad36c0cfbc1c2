// Update Match Data as a function over the data module: a competitor's number change, or data change,
// carried into the match's cards, aggregate rows, relay slots and registrations.
#include "app/ShooterUpdate.h"
#include "app/AddShooterForm.h"
#include "data/MatchData.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/db/Types.h"
#include "support/QStringPrint.h"
#include "support/StoredRows.h"
#include "support/data/MatchFolderFixture.h"
#include "support/ui/DialogScript.h"
#include "support/ui/GridTyping.h"

#include <QFile>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>

using namespace testsupport;

namespace {

// Two competitors: O'Neil (NRA, with a suffix) and Smith. O'Neil has two cards (one with its stored name
// cut short), an aggregate row, a numbered relay slot, a slot without a number under his name, a
// registration; a numbered namesake's slot is someone else's. Smith has a card, a row and a slot.
struct MatchFixture : ::testing::Test {
    ConnectedModule match;
    TDataModule1& dm = *match.module;

    ShooterValues oneil()
    {
        ShooterValues s;
        s.number = "A1";
        s.lastName = "O'Neil";
        s.firstName = "Pat";
        s.suffix = "Jr";
        s.address = "1 Range Rd";
        s.city = "Yakima";
        s.state = "WA";
        s.zip = "98901";
        s.country = "USA";
        s.homeState = "WA";
        s.telephone = "555-0101";
        s.nraMember = true;
        return s;
    }

    void SetUp() override
    {
        for (db::Table* t : {dm.ScoreCards, dm.Aggregates, dm.Relays, dm.Registered})
            t->open();
        addCard("A1", "BB", "P", "O'Neil, Jr: Pat (A1 NRA)");
        addCard("A1", "SB", "R", "O'Neil: P (A1"); // cut and edited by hand
        addCard("B2", "BB", "P", "Smith: Ann (B2)");
        addRow(dm.Aggregates, {{"TROVAnumber", "A1"}, {"Shooter", "O'Neil, Jr: Pat (A1 NRA)"}, {"Kind", "BB"}});
        addRow(dm.Aggregates, {{"TROVAnumber", "B2"}, {"Shooter", "Smith: Ann (B2)"}, {"Kind", "BB"}});
        addRow(dm.Relays, {{"TROVAnumber", "A1"}, {"LastName", "O'Neil"}, {"FirstName", "Pat"}, {"Suffix", "Jr"}, {"Relay", 1}});
        addRow(dm.Relays, {{"LastName", "O'Neil"}, {"FirstName", "Pat"}, {"Suffix", "Jr"}, {"Relay", 2}});
        addRow(dm.Relays, {{"TROVAnumber", "B7"}, {"LastName", "O'Neil"}, {"FirstName", "Pat"}, {"Suffix", "Jr"}, {"Relay", 3}});
        addRow(dm.Relays, {{"TROVAnumber", "B2"}, {"LastName", "Smith"}, {"FirstName", "Ann"}, {"Relay", 4}});
        addRow(dm.Registered, {{"TROVAnumber", "A1"}, {"LastName", "O'Neil"}, {"FirstName", "Pat"}, {"Suffix", "Jr"}});
        addRow(dm.Registered, {{"TROVAnumber", "B2"}, {"LastName", "Smith"}, {"FirstName", "Ann"}});
    }

    void addRow(db::Table* t, std::initializer_list<std::pair<const char*, QVariant>> values)
    {
        t->append();
        for (const auto& [name, value] : values)
            t->fieldByName(name)->setValue(value);
        t->post();
    }
    void addCard(const char* number, const char* kind, const char* event, const char* shooter)
    {
        addRow(dm.ScoreCards, {{"TROVAnumber", number}, {"Kind", kind}, {"Event", event}, {"Shooter", shooter},
                               {"State", "XX"}, {"TROVAmember", false}, {"NRAmember", true}, {"InState", false}});
    }

    // "field=value" of every record of a table, one text per record, in stored order.
    QStringList rows(db::Table* t, const QStringList& fields)
    {
        QStringList out;
        t->first();
        for (; !t->eof(); t->next()) {
            QStringList parts;
            for (const QString& f : fields) {
                const db::Field* field = t->fieldByName(f);
                if (field->dataType() == db::FieldType::Boolean)
                    parts << (field->asBoolean() ? "true" : "false");
                else
                    parts << field->asString();
            }
            out << parts.join('|');
        }
        return out;
    }
};

TEST_F(MatchFixture, ANewNumberReachesEveryRecordOfTheOldOneAndTheNamelessSlotsOfItsName)
{
    ShooterValues after = oneil();
    after.number = "A9";
    UpdateMatchData(dm, {}, oneil(), after);

    EXPECT_EQ(rows(dm.ScoreCards, {"TROVAnumber", "Shooter", "State"}),
              (QStringList{"A9|O'Neil, Jr: Pat (A9 NRA)|XX", "A9|O'Neil, Jr: Pat (A9 NRA)|XX", "B2|Smith: Ann (B2)|XX"}));
    EXPECT_EQ(rows(dm.Aggregates, {"TROVAnumber", "Shooter"}),
              (QStringList{"A9|O'Neil, Jr: Pat (A9 NRA)", "B2|Smith: Ann (B2)"}));
    // The slot without a number under his name gets it; the numbered namesake keeps his own.
    EXPECT_EQ(rows(dm.Relays, {"TROVAnumber", "Relay"}), (QStringList{"A9|1", "A9|2", "B7|3", "B2|4"}));
    EXPECT_EQ(rows(dm.Registered, {"TROVAnumber", "LastName"}), (QStringList{"A9|O'Neil", "B2|Smith"}));
}

TEST_F(MatchFixture, ChangedDataReachesTheCompetitorsRecordsAndNoOneElses)
{
    const struct {
        const char* homeState;
        bool stateMatch;
        bool trova, nra;
        const char* inState;
        const char* members; // TROVAmember|NRAmember
        const char* name;
    } cases[] = {
        {"wa ", true, true, true, "true", "true|false", "O'Neil, Jr: Patrick (A1 NRA)"},
        {"OR", true, true, false, "false", "true|false", "O'Neil, Jr: Patrick (A1)"},
        {"OR", false, false, true, "true", "false|true", "O'Neil, Jr: Patrick (A1 NRA)"},
        // Neither box ticked: the flags stay as the case before left them.
        {"WA", true, false, false, "true", "false|true", "O'Neil, Jr: Patrick (A1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.homeState) + " " + c.members);
        ShooterValues after = oneil();
        after.firstName = "Patrick";
        after.homeState = c.homeState;
        after.city = "Selah";
        after.lady = true;
        after.trovaMember = c.trova;
        after.nraMember = c.nra;
        MatchSettings residency;
        residency.StateMatch = c.stateMatch;
        residency.HomeState = "WA";
        ShooterValues before = oneil();
        UpdateMatchData(dm, residency, before, after);

        const QString fields = QString(c.name) + "|" + c.homeState + "|" + c.inState + "|true|false|" + c.members;
        EXPECT_EQ(rows(dm.ScoreCards, {"Shooter", "State", "InState", "Lady", "Junior", "TROVAmember", "NRAmember"}),
                  (QStringList{fields, fields, "Smith: Ann (B2)|XX|false|false|false|false|true"}));
        EXPECT_EQ(rows(dm.Aggregates, {"Shooter", "InState"}),
                  (QStringList{QString(c.name) + "|" + c.inState, "Smith: Ann (B2)|false"}));
        // Slots: by number, and the one without a number under the old name; the namesake's stays.
        EXPECT_EQ(rows(dm.Relays, {"TROVAnumber", "FirstName", "City", "HomeState", "Lady"}),
                  (QStringList{QString("A1|Patrick|Selah|%1|true").arg(c.homeState),
                               QString("|Patrick|Selah|%1|true").arg(c.homeState), "B7|Pat|||false", "B2|Ann|||false"}));
        EXPECT_EQ(rows(dm.Registered, {"TROVAnumber", "FirstName", "City"}), (QStringList{"A1|Patrick|Selah", "B2|Ann|"}));

        // Back to the first name for the next case (the nameless slot is found by name).
        UpdateMatchData(dm, residency, after, oneil());
    }
}

TEST_F(MatchFixture, AFailureInTheUpdateLeavesEveryMatchFileAsItWasAndTheFiltersBack)
{
    // Another registration already holds the new number: the registrations' key refuses the change after
    // cards, aggregate rows and relay slots have been written.
    addRow(dm.Registered, {{"TROVAnumber", "A9"}, {"LastName", "Else"}, {"FirstName", "Some"}});
    dm.ScoreCards->close();
    dm.ScoreCards->setFilter("Kind = 'BB'");
    dm.ScoreCards->setFiltered(true);
    dm.ScoreCards->open();
    dm.Aggregates->close();

    const QStringList cardsBefore = rows(dm.ScoreCards, {"TROVAnumber", "Shooter"});
    ShooterValues after = oneil();
    after.number = "A9";
    EXPECT_THROW(UpdateMatchData(dm, {}, oneil(), after), db::Error);

    EXPECT_TRUE(dm.ScoreCards->active());
    EXPECT_TRUE(dm.ScoreCards->filtered());
    EXPECT_EQ(dm.ScoreCards->filter(), "Kind = 'BB'");
    EXPECT_FALSE(dm.Aggregates->active());
    EXPECT_EQ(rows(dm.ScoreCards, {"TROVAnumber", "Shooter"}), cardsBefore);
    dm.ScoreCards->close();
    dm.ScoreCards->setFiltered(false);
    dm.ScoreCards->open();
    EXPECT_EQ(rows(dm.ScoreCards, {"TROVAnumber"}), (QStringList{"A1", "A1", "B2"}));
    dm.Aggregates->open();
    EXPECT_EQ(rows(dm.Aggregates, {"TROVAnumber"}), (QStringList{"A1", "B2"}));
    EXPECT_EQ(rows(dm.Relays, {"TROVAnumber"}), (QStringList{"A1", "", "B7", "B2"}));
    EXPECT_EQ(rows(dm.Registered, {"TROVAnumber"}), (QStringList{"A1", "A9", "B2"}));
}

// Another workstation's write to a file of the match, through a connection of its own.
void writeAsAnotherWorkstation(const QString& file, const char* sql)
{
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &other), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(other);
    sqlite3_close(other);
}

// The open tables are narrowed over the records they hold and given back from them: they must show what
// the files hold, under the filter they had, at their first record, and still hear of other workstations.
TEST_F(MatchFixture, TheOpenTablesComeBackAsTheFilesHoldThemUnderTheirOwnFilter)
{
    const struct {
        const char* filter;
        bool filtered;
    } cases[] = {{"", false}, {"Kind = 'BB'", true}, {"Kind = 'SB'", false}};
    const QStringList fields{"TROVAnumber", "Shooter", "Kind", "State", "InState"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        dm.ScoreCards->close();
        dm.ScoreCards->setFilter(c.filter);
        dm.ScoreCards->setFiltered(c.filtered);
        dm.ScoreCards->open();
        dm.ScoreCards->last();
        int told = 0;
        dm.ScoreCards->registerTableChanged([&] { ++told; });

        ShooterValues after = oneil();
        after.number = "A9";
        UpdateMatchData(dm, {}, oneil(), after);

        EXPECT_EQ(dm.ScoreCards->filter(), c.filter);
        EXPECT_EQ(dm.ScoreCards->filtered(), c.filtered);
        EXPECT_EQ(dm.ScoreCards->recNo(), 1);
        const QStringList given = rows(dm.ScoreCards, fields);
        EXPECT_TRUE(given.contains("A9|O'Neil, Jr: Pat (A9 NRA)|BB|XX|false")) << given.join(", ").toStdString();
        dm.ScoreCards->refresh();
        EXPECT_EQ(given, rows(dm.ScoreCards, fields));

        writeAsAnotherWorkstation(match.folder.filePath("ScoreCard.db"), "UPDATE records SET Total = coalesce(Total, 0) + 1");
        dm.Session1->checkRefresh();
        EXPECT_EQ(told, 1);
        dm.ScoreCards->unregisterTableChanged();
        UpdateMatchData(dm, {}, after, oneil());
    }
}

// A card another workstation gave the old number after the match's tables were read is the competitor's
// too: it gets the new number with the others, and the table given back shows it.
TEST_F(MatchFixture, CardsAnotherWorkstationNumberedSinceTheTablesWereReadAreChangedToo)
{
    writeAsAnotherWorkstation(match.folder.filePath("ScoreCard.db"),
                              "INSERT INTO records (TROVAnumber, Kind, Event, Shooter) VALUES ('A1', 'BB', 'R', 'O''Neil')");
    writeAsAnotherWorkstation(match.folder.filePath("AggScores.db"),
                              "INSERT INTO records (TROVAnumber, Shooter, Kind) VALUES ('A1', 'O''Neil', 'SB')");
    ShooterValues after = oneil();
    after.number = "A9";
    UpdateMatchData(dm, {}, oneil(), after);

    EXPECT_EQ(rows(dm.ScoreCards, {"TROVAnumber", "Event"}), (QStringList{"A9|P", "A9|R", "B2|P", "A9|R"}));
    EXPECT_EQ(rows(dm.Aggregates, {"TROVAnumber", "Kind"}), (QStringList{"A9|BB", "B2|BB", "A9|SB"}));
    db::Database other(dm.Session1, "Another look");
    other.setParams({"Path=" + match.folder.path()});
    db::Table cards(&other, "ScoreCard.db");
    cards.open();
    EXPECT_EQ(rows(&cards, {"TROVAnumber", "Shooter"}),
              (QStringList{"A9|O'Neil, Jr: Pat (A9 NRA)", "A9|O'Neil, Jr: Pat (A9 NRA)", "B2|Smith: Ann (B2)",
                           "A9|O'Neil, Jr: Pat (A9 NRA)"}));
}

// A new number that cards of the match carry already would merge two competitors: refused, naming the
// number and those cards, before anything is written.
TEST_F(MatchFixture, ANewNumberThatCardsCarryAlreadyIsRefusedNamingItsCards)
{
    const QStringList cardsBefore = rows(dm.ScoreCards, {"TROVAnumber", "Shooter"});
    ShooterValues after = oneil();
    after.number = "B2";
    try {
        UpdateMatchData(dm, {}, oneil(), after);
        ADD_FAILURE() << "two competitors merged";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), "The number B2 is on a score card of this match already:\nSmith: Ann (B2), BB P\n\n"
                               "Changing A1 to B2 would put two competitors under one number; nothing was changed.");
    }
    EXPECT_EQ(rows(dm.ScoreCards, {"TROVAnumber", "Shooter"}), cardsBefore);
    EXPECT_EQ(rows(dm.Aggregates, {"TROVAnumber"}), (QStringList{"A1", "B2"}));
    EXPECT_EQ(rows(dm.Relays, {"TROVAnumber"}), (QStringList{"A1", "", "B7", "B2"}));

    // Many cards: the first ten are named, and how many more there are.
    for (int i = 0; i < 11; ++i)
        addCard("B2", "SB", "R", "Smith: Ann (B2)");
    try {
        UpdateMatchData(dm, {}, oneil(), after);
        ADD_FAILURE() << "two competitors merged";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().startsWith("The number B2 is on 12 score cards of this match already:\n")) << e.what();
        EXPECT_TRUE(e.message().contains("Smith: Ann (B2), SB R\n... and 2 more\n\n")) << e.what();
    }
}

// A number is one competitor's whatever its case and the blanks at its ends, as the exact-text filter finds
// it; and an aggregate row of a number without a card is a competitor too. Each is refused, and no file
// of the match changes.
TEST_F(MatchFixture, ANumberThatDiffersOnlyInCaseOrBlanksOrIsOnAnAggregateRowAloneIsRefused)
{
    addCard("M18", "BB", "P", "Moss: Lou (M18)");
    addRow(dm.Aggregates, {{"TROVAnumber", "M19"}, {"Shooter", "Ng: Bo (M19)"}, {"Kind", "SB"}});
    const struct {
        const char* typed;
        const char* told;
    } cases[] = {
        {"m18", "The number m18 is on a score card of this match already:\nMoss: Lou (M18), BB P\n\n"},
        {" M18 ", "The number  M18  is on a score card of this match already:\nMoss: Lou (M18), BB P\n\n"},
        {"M19", "The number M19 is on an aggregate row of this match already:\nNg: Bo (M19), SB aggregate\n\n"},
        {"m19 ", "The number m19  is on an aggregate row of this match already:\n"},
    };
    const auto stored = [&](const char* file) {
        return testsupport::storedRows(dm.Database2->resolve(file), "select TROVAnumber, Shooter from records order by rowid");
    };
    const QStringList cardsBefore = stored("ScoreCard.DB");
    const QStringList rowsBefore = stored("AggScores.db");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ShooterValues after = oneil();
        after.number = QString::fromLatin1(c.typed);
        try {
            UpdateMatchData(dm, {}, oneil(), after);
            ADD_FAILURE() << "two competitors merged";
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.message().startsWith(QString::fromLatin1(c.told))) << e.what();
            EXPECT_TRUE(e.message().endsWith("would put two competitors under one number; nothing was changed.")) << e.what();
        }
        EXPECT_EQ(stored("ScoreCard.DB"), cardsBefore);
        EXPECT_EQ(stored("AggScores.db"), rowsBefore);
    }
    // The competitor's own number in another case is no one else's: his records take it.
    ShooterValues recased = oneil();
    recased.number = "a1";
    UpdateMatchData(dm, {}, oneil(), recased);
    EXPECT_EQ(rows(dm.Aggregates, {"TROVAnumber"}), (QStringList{"a1", "B2", "M19"}));
}

// The search for a taken number reads only the records whose number can be the new one; a number stored
// with a control character or a blank beyond ASCII at an end, or with a letter whose upper case is ASCII, is
// still found, and a number that differs in a character (a '*' counts as one) is not.
TEST_F(MatchFixture, ATakenNumberIsFoundWhateverCharactersItIsStoredWith)
{
    const struct {
        const char* stored;
        const char* typed;
        bool taken;
    } cases[] = {
        {"M20\t", "m20", true},           {"\r\nM21", " M21", true}, {"*M22", "*m22", true},
        {"M2*3", "M23", false},           {"\u017F24", "S24", true}, // a long s, whose upper case is S
        {"\u00A0M25\u00A0", "M25", true}, // no-break spaces at its ends
        {"M2 6", "M26", false},           {"M27", "M27*", false},    {"M28", "M2", false},
        {"M_29", "m_29", true},           {"MX30", "M_30", false},   {"M%31", "m%31", true},
        {"M3\\2", "m3\\2", true},         {"M33", "M%", false},      {"ss34", "\u00DF34", true}, // sharp s, SS
        {"\x0BM35\x0C", "m35", true}, // a vertical tab and a form feed at its ends
    };
    int card = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString shooter = QStringLiteral("Card %1").arg(++card);
        addCard(c.stored, "BB", "P", shooter.toUtf8().constData());
        ShooterValues after = oneil();
        after.number = QString::fromUtf8(c.typed);
        try {
            UpdateMatchData(dm, {}, oneil(), after);
            EXPECT_FALSE(c.taken) << "two competitors merged";
            UpdateMatchData(dm, {}, after, oneil()); // back for the next case
        } catch (const db::Error& e) {
            EXPECT_TRUE(c.taken) << e.what();
            EXPECT_TRUE(e.message().startsWith(
                QStringLiteral("The number %1 is on a score card of this match already:\n%2, BB P\n\n")
                    .arg(after.number, shooter)))
                << e.what();
        }
    }
}

// --- The editor ------------------------------------------------------------------------------------------

struct Editor : MatchFixture {
    std::unique_ptr<TAddShooter> dialog = std::make_unique<TAddShooter>();

    void SetUp() override
    {
        MatchFixture::SetUp();
        dm.Shooters->open();
        addShooter(oneil());
        ShooterValues smith;
        smith.number = "B2";
        smith.lastName = "Smith";
        smith.firstName = "Ann";
        smith.trovaMember = true;
        addShooter(smith);
    }
    void addShooter(const ShooterValues& s)
    {
        addRow(dm.Shooters, {{"TROVAnumber", s.number}, {"LastName", s.lastName}, {"FirstName", s.firstName},
                             {"Suffix", s.suffix}, {"HomeState", s.homeState}, {"NRAmbr", s.nraMember},
                             {"TROVAmbr", s.trovaMember}});
    }
    // Opens the editor on the registry record of number, as Edit does.
    void editRecord(const char* number, bool withPanel = true)
    {
        ASSERT_TRUE(dm.Shooters->findKey({number}));
        dm.Shooters->edit();
        dialog->Panel3->setVisible(withPanel);
        dialog->FormActivate();
    }
    // The number box entered, typed into and left.
    void typeNumber(const QString& text)
    {
        dialog->DBEdit1Enter();
        dialog->DBEdit1->setText(text);
        dialog->DBEdit1Exit();
    }
    QStringList registry() { return rows(dm.Shooters, {"TROVAnumber", "FirstName"}); }
    // A box clicked, its text selected and typed over, key by key (the dialog brought up first).
    void retype(QLineEdit* box, const QString& text)
    {
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        testsupport::typeKeys(*dialog, text);
    }
    // "Update Match Data" clicked, no message expected.
    void clickUpdate()
    {
        DialogScript none;
        QTest::mouseClick(dialog->Button1, Qt::LeftButton);
    }
};

TEST_F(Editor, TheNumberBoxDecidesWhetherTheNumberOrTheOtherDataMayChange)
{
    const struct {
        bool panel;
        const char* typed;
        bool numberChanged;
        bool numberReadOnly;
        bool dataReadOnly;
    } cases[] = {
        {true, "a9", true, false, true},   // a new number: stored in capitals, the rest waits
        {true, "A1", false, true, false},  // passed through unchanged: the number is left alone
        {false, "a9", false, true, false}, // no match update offered (Add): never a number change
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        editRecord("A1", c.panel);
        typeNumber(c.typed);
        EXPECT_EQ(dialog->DBEdit1->text(), QString(c.typed).toUpper());
        EXPECT_EQ(dialog->numberChanged(), c.numberChanged);
        EXPECT_EQ(dialog->DBEdit1->isReadOnly(), c.numberReadOnly);
        EXPECT_EQ(dialog->DBEdit2->isReadOnly(), c.dataReadOnly);
        EXPECT_EQ(dialog->DBEdit8->isReadOnly(), c.dataReadOnly);
        EXPECT_EQ(dialog->DBCheckBox1->isEnabled(), !c.dataReadOnly);
        EXPECT_TRUE(dialog->DBCheckBox4->isEnabled());
        EXPECT_TRUE(dialog->DBCheckBox5->isEnabled());
        dialog->BitBtn2Click();
    }
}

TEST_F(Editor, UpdateMatchDataIsOfferedOnlyWithAMatchOpen)
{
    editRecord("A1");
    EXPECT_TRUE(dialog->Button1->isEnabled());
    dialog->BitBtn2Click();
    dm.ScoreCards->close();
    editRecord("A1");
    EXPECT_FALSE(dialog->Button1->isEnabled());
    dialog->BitBtn2Click();
}

TEST_F(Editor, ARefusedOkShowsTheEnginesMessageAndKeepsWhatWasTyped)
{
    dm.Shooters->append();
    dialog->Panel3->hide();
    dialog->FormActivate();
    dialog->DBEdit1->setText("c3");
    dialog->DBEdit3->setText("Lee");
    DialogScript script;
    script.expectMessage(ui::mtError, "Field 'LastName' must have a value", ui::mrOk, TextMatch::Prefix);
    dialog->BitBtn1Click();
    script.verify();
    EXPECT_NE(dialog->result(), int(ui::mrOk));
    EXPECT_EQ(dialog->DBEdit3->text(), "Lee");
    dialog->DBEdit2->setText("Wong");
    dialog->BitBtn1Click();
    EXPECT_EQ(dialog->result(), int(ui::mrOk));
    EXPECT_EQ(registry(), (QStringList{"A1|Pat", "B2|Ann", "C3|Lee"}));
}

TEST_F(Editor, ANumberInUseIsRefusedAndNothingIsWritten)
{
    editRecord("A1");
    typeNumber("b2");
    DialogScript script;
    script.expectMessage(ui::mtError, "", ui::mrOk, TextMatch::Prefix);
    dialog->Button1Click();
    script.verify();
    EXPECT_NE(dialog->result(), int(ui::mrOk));
    dialog->BitBtn2Click();
    EXPECT_EQ(registry(), (QStringList{"A1|Pat", "B2|Ann"}));
    EXPECT_EQ(rows(dm.ScoreCards, {"TROVAnumber"}), (QStringList{"A1", "A1", "B2"}));
}

TEST_F(Editor, UpdateMatchDataPostsTheRecordChangesTheMatchAndCloses)
{
    editRecord("A1");
    typeNumber("a9");
    {
        DialogScript none;
        dialog->Button1Click();
    }
    EXPECT_EQ(dialog->result(), int(ui::mrOk));
    EXPECT_EQ(registry(), (QStringList{"A9|Pat", "B2|Ann"}));
    EXPECT_EQ(rows(dm.ScoreCards, {"TROVAnumber", "Shooter"}),
              (QStringList{"A9|O'Neil, Jr: Pat (A9 NRA)", "A9|O'Neil, Jr: Pat (A9 NRA)", "B2|Smith: Ann (B2)"}));

    // The other way: data, with the residency of a State match.
    dialog->Match.StateMatch = true;
    dialog->Match.HomeState = "WA";
    editRecord("A9");
    dialog->DBEdit1Enter();
    dialog->DBEdit1Exit();
    dialog->DBEdit8->setText("wa");
    dialog->DBCheckBox5->setChecked(false);
    dialog->Button1Click();
    EXPECT_EQ(dialog->result(), int(ui::mrOk));
    // Neither membership box ticked: the card keeps its flags; its name loses the NRA mark.
    EXPECT_EQ(rows(dm.ScoreCards, {"Shooter", "State", "InState", "NRAmember"}).first(),
              "O'Neil, Jr: Pat (A9)|wa|true|true");
    ASSERT_TRUE(dm.Shooters->findKey({"A9"}));
    EXPECT_FALSE(dm.Shooters->fieldByName("NRAmbr")->asBoolean());
}

// Each card keeps the membership it was entered with when the editor's boxes leave it open, whichever of
// the two it is.
TEST_F(Editor, UpdateMatchDataWithNeitherBoxTickedLeavesTheCardsFlags)
{
    dm.ScoreCards->first();
    dm.ScoreCards->next(); // O'Neil's second card: entered as an association member
    dm.ScoreCards->edit();
    dm.ScoreCards->fieldByName("TROVAmember")->setAsBoolean(true);
    dm.ScoreCards->fieldByName("NRAmember")->setAsBoolean(false);
    dm.ScoreCards->post();
    editRecord("A1");
    testsupport::bringUp(*dialog);
    ASSERT_TRUE(dialog->DBCheckBox5->isChecked());
    QTest::mouseClick(dialog->DBCheckBox5, Qt::LeftButton); // "NRA mbr" unticked: neither box ticked
    ASSERT_FALSE(dialog->DBCheckBox4->isChecked());
    ASSERT_FALSE(dialog->DBCheckBox5->isChecked());
    retype(dialog->DBEdit9, "555-0199");
    clickUpdate();
    EXPECT_EQ(dialog->result(), int(ui::mrOk));
    EXPECT_EQ(testsupport::storedRows(dm.Database2->resolve("ScoreCard.DB"),
                                      "select TROVAnumber || '|' || Shooter || '|' || TROVAmember || '|' || NRAmember "
                                      "from records order by rowid"),
              (QStringList{"A1|O'Neil, Jr: Pat (A1)|0|1", "A1|O'Neil, Jr: Pat (A1)|1|0", "B2|Smith: Ann (B2)|0|1"}));
    EXPECT_EQ(testsupport::storedRows(dm.Database1->resolve("Shooters.db"),
                                      "select Telephone || '|' || TROVAmbr || '|' || NRAmbr from records where TROVAnumber = 'A1'"),
              QStringList{"555-0199|0|0"});
}

// The registry record and the match are written in one transaction: a match write that fails leaves the
// registry file as it was too.
TEST_F(Editor, AFailedMatchUpdateLeavesTheRegistryAsItWasAndStaysOpen)
{
    addRow(dm.Registered, {{"TROVAnumber", "A9"}, {"LastName", "Else"}, {"FirstName", "Some"}});
    editRecord("A1");
    typeNumber("A9");
    DialogScript script;
    script.expectMessage(ui::mtError, "", ui::mrOk, TextMatch::Prefix);
    dialog->Button1Click();
    script.verify();
    EXPECT_NE(dialog->result(), int(ui::mrOk));
    EXPECT_EQ(dialog->DBEdit1->text(), "A9");
    EXPECT_EQ(testsupport::storedRows(dm.Database1->resolve("Shooters.db"), "select TROVAnumber from records order by rowid"),
              (QStringList{"A1", "B2"}));
    EXPECT_EQ(registry(), (QStringList{"A1|Pat", "B2|Ann"}));
    EXPECT_EQ(rows(dm.ScoreCards, {"TROVAnumber"}), (QStringList{"A1", "A1", "B2"}));
    dialog->BitBtn2Click();
}

// The number typed is one the registry does not hold but imported cards carry: the editor says so, and
// neither the registry nor the match is changed.
TEST_F(Editor, ANumberOnCardsOfTheMatchIsRefusedByTheEditorAndNothingIsWritten)
{
    addCard("C5", "BB", "S", "Lee: Kim (C5)");
    editRecord("A1");
    testsupport::bringUp(*dialog);
    retype(dialog->DBEdit1, "c5");
    DialogScript script;
    script.expectMessage(ui::mtError,
                         "The number C5 is on a score card of this match already:\nLee: Kim (C5), BB S\n\n"
                         "Changing A1 to C5 would put two competitors under one number; nothing was changed.");
    QTest::mouseClick(dialog->Button1, Qt::LeftButton);
    script.verify();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->DBEdit1->text(), "C5");
    const auto stored = [&](const char* file, const char* sql) {
        return testsupport::storedRows((QString(file) == "Shooters.db" ? dm.Database1 : dm.Database2)->resolve(file), sql);
    };
    EXPECT_EQ(stored("Shooters.db", "select TROVAnumber from records order by rowid"), (QStringList{"A1", "B2"}));
    EXPECT_EQ(stored("ScoreCard.DB", "select TROVAnumber from records order by rowid"),
              (QStringList{"A1", "A1", "B2", "C5"}));
    EXPECT_EQ(stored("AggScores.db", "select TROVAnumber from records order by rowid"), (QStringList{"A1", "B2"}));
    // The record is as stored: a free number typed next goes through, from A1.
    retype(dialog->DBEdit1, "a7");
    clickUpdate();
    EXPECT_EQ(dialog->result(), int(ui::mrOk));
    EXPECT_EQ(stored("Shooters.db", "select TROVAnumber from records order by rowid"), (QStringList{"A7", "B2"}));
    EXPECT_EQ(stored("ScoreCard.DB", "select TROVAnumber from records order by rowid"),
              (QStringList{"A7", "A7", "B2", "C5"}));
}

} // namespace
