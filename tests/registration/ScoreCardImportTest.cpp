// Score > Import Scorecard db: another match's five tables appended to the open match in one go.
#include "app/StandingsFixture.h"
#include "app/BBForm.h"
#include "data/TableLayouts.h"
#include "platform/db/TableFile.h"
#include "platform/ui/StatusPanels.h"
#include "support/HandZip.h"
#include "support/QStringPrint.h"

#include <QAction>
#include <QFile>
#include <sqlite3.h>

using namespace standingstest;
using testsupport::TextMatch;

namespace {

using Values = QList<QPair<QString, QVariant>>;

// Replaces a table file of folder by an empty one of layout (an older or foreign layout).
void replaceTable(const QString& folder, const db::TableLayout& layout)
{
    const QString path = QDir(folder).filePath(layout.fileName);
    QFile::remove(path);
    db::createTableFile(path, layout);
}

QStringList texts(db::Table& table, const char* field)
{
    QStringList out;
    const bool wasOpen = table.active();
    if (!wasOpen)
        table.open();
    for (table.first(); !table.eof(); table.next())
        out << table.fieldByName(field)->asString();
    if (!wasOpen)
        table.close();
    return out;
}

class ScoreCardImport : public StandingsFixture {
protected:
    // The other match: two Big Bore cards, one of them of the non-member N1, with its derived rows.
    void makeSource()
    {
        makeMatch(local(), {{"BB", "P", "A", "Lee: Ann (100)", 30, true, {{"Chicken", 10.0}, {"Ram", 5.0}}},
                            {"BB", "R", "B", "Roe: Rick (N1)", 22, true, {{"TROVAnumber", "N1"}}}});
        source = folder;
        withHighScores(source);
        writeRows(source, "AggScores.db", {{{"TROVAnumber", "N1"}, {"Shooter", "Roe: Rick (N1)"}, {"Kind", "BB"}}});
        writeRows(source, "HighScores.db", {{{"TROVAnumber", "100"}, {"Shooter", "Lee: Ann (100)"}, {"Kind", "BB"}}});
        writeRows(source, "IMAgg.db", {{{"TROVAnumber", "N1"}, {"Shooter", "Roe: Rick (N1)"}, {"AggScore", 55.0}}});
        writeRows(source, "NShooters.db", {{{"TROVAnumber", "N1"}, {"LastName", "Roe"}, {"FirstName", "Rick"}}});
    }
    // The high-score table, which a match makes with its first standings when it has high-score awards.
    void withHighScores(const QString& match)
    {
        QFile::copy(QDir(program.templateFolder()).filePath("HighScores.db"), QDir(match).filePath("HighScores.db"));
    }
    // The open match: one card of its own.
    void makeTarget(const QList<Values>& nonMembers = {})
    {
        makeMatch(local(), {{"BB", "P", "AA", "Own: Card (7)", 35, true, {{"TROVAnumber", "7"}}}});
        withHighScores(folder);
        writeRows(folder, "NShooters.db", nonMembers);
        openMatch();
    }
    // Answers the five open dialogs with the file of each table in from (an empty text cancels that one).
    void runImport(const QStringList& picks)
    {
        for (const QString& pick : picks)
            script.expectOpenFile(pick);
        form->ImportScorecarddb1->trigger();
    }
    QStringList fromSource() const
    {
        QStringList picks;
        for (const char* file : {"ScoreCard.db", "AggScores.db", "HighScores.db", "IMAgg.db", "NShooters.db"})
            picks << QDir(source).filePath(file);
        return picks;
    }
    int count(db::Table* table) { return int(texts(*table, "TROVAnumber").size()); }
    // The row counts of the five tables of the open match.
    QList<int> counts()
    {
        return {count(DataModule1->ScoreCards), count(DataModule1->Aggregates), count(DataModule1->HighScore),
                count(DataModule1->IMAgg), count(DataModule1->NShooters)};
    }
    QString source;
};

TEST_F(ScoreCardImport, AnotherMatchsTablesAreAppendedAndTheWindowsRebuilt)
{
    makeSource();
    makeTarget();
    ASSERT_EQ(form->StatusBar->panelText(1), "Local - Rounds: 40 - Entries: 1");
    runImport(fromSource());
    EXPECT_EQ(counts(), (QList<int>{3, 1, 1, 1, 1}));
    EXPECT_EQ(form->StatusBar->panelText(1), "Local - Rounds: 40 - Entries: 3");
    auto* bb = window<TBBMatch>();
    ASSERT_NE(bb, nullptr);
    EXPECT_EQ(column(bb->grid(0)), QStringList({"Own: Card (7)", "Lee: Ann (100)"}));
    EXPECT_EQ(column(bb->grid(bb->tabIndex("Revolver"))), QStringList({"Roe: Rick (N1)"}));
    EXPECT_EQ(texts(*DataModule1->IMAgg, "AggScore"), QStringList({"55"}));

    // Each dialog proposes its table; the first keeps the match-file filter, the later ones "AggScores.db".
    const QList<ui::FileDialogOptions> dialogs = script.openDialogs();
    ASSERT_EQ(dialogs.size(), 6); // File > Open, then the five
    EXPECT_EQ(dialogs[1].fileName, "ScoreCard.db");
    EXPECT_EQ(dialogs[1].filter, "Score Cards|ScoreCard.db|Competitor|Shooters.db");
    EXPECT_EQ(dialogs[5].fileName, "NShooters.db");
    EXPECT_EQ(dialogs[5].filter, "AggScores.db|AggScores.db");
    EXPECT_EQ(form->OpenDialog.filter, "Score Cards|ScoreCard.db|Competitor|Shooters.db");
}

TEST_F(ScoreCardImport, ImportedCardsCarryNoShootOffResult)
{
    makeMatch(local(), {{"BB", "P", "A", "Lee: Ann (100)", 30, true,
                         {{"SORank", 2}, {"ShootOff", 7.0}, {"UChamp", true}, {"UFirst", true}, {"USecond", true},
                          {"UThird", true}, {"Champion", true}}}});
    source = folder;
    makeTarget();
    runImport(fromSource());
    db::Table& cards = *DataModule1->ScoreCards;
    for (cards.first(); !cards.eof(); cards.next()) {
        if (cards.fieldByName("TROVAnumber")->asString() != "100")
            continue;
        EXPECT_EQ(cards.fieldByName("SORank")->asInteger(), 0);
        EXPECT_EQ(cards.fieldByName("ShootOff")->asFloat(), 0.0);
        for (const char* flag : {"UChamp", "UFirst", "USecond", "UThird"})
            EXPECT_FALSE(cards.fieldByName(flag)->asBoolean()) << flag;
        // What the other match decided outside the shoot-off stays.
        EXPECT_TRUE(cards.fieldByName("Champion")->asBoolean());
    }
}

TEST_F(ScoreCardImport, ANonMemberWhoseNumberIsTakenIsRenumberedEverywhere)
{
    makeSource();
    makeTarget({{{"TROVAnumber", "N1"}, {"LastName", "Doe"}, {"FirstName", "Jane"}},
                {{"TROVAnumber", "N4"}, {"LastName", "Poe"}, {"FirstName", "Ed"}}});
    runImport(fromSource());
    // The next free number after the highest of the match (N4).
    EXPECT_EQ(texts(*DataModule1->NShooters, "TROVAnumber"), QStringList({"N1", "N4", "N5"}));
    EXPECT_EQ(texts(*DataModule1->NShooters, "FirstName"), QStringList({"Jane", "Ed", "Rick"}));
    const QStringList cardNumbers = texts(*DataModule1->ScoreCards, "TROVAnumber");
    EXPECT_TRUE(cardNumbers.contains("N5"));
    EXPECT_FALSE(cardNumbers.contains("N1"));
    EXPECT_TRUE(texts(*DataModule1->ScoreCards, "Shooter").contains("Roe: Rick (N5)"));
    EXPECT_EQ(texts(*DataModule1->Aggregates, "TROVAnumber"), QStringList({"N5"}));
    EXPECT_EQ(texts(*DataModule1->Aggregates, "Shooter"), QStringList({"Roe: Rick (N5)"}));
    EXPECT_EQ(texts(*DataModule1->IMAgg, "Shooter"), QStringList({"Roe: Rick (N5)"}));
    // A member's number is never touched.
    EXPECT_EQ(texts(*DataModule1->HighScore, "TROVAnumber"), QStringList({"100"}));
}

TEST_F(ScoreCardImport, CardsAlreadyInTheMatchAreImportedAgainOnlyOnYes)
{
    makeSource();
    makeTarget();
    runImport(fromSource());
    ASSERT_EQ(counts(), (QList<int>{3, 1, 1, 1, 1}));

    const QString question = "2 of these score cards are already in this match. Import them again?";
    script.expectMessage(ui::mtConfirmation, question, ui::mrNo);
    runImport(fromSource());
    EXPECT_EQ(counts(), (QList<int>{3, 1, 1, 1, 1}));

    // Yes: the cards and their rows are doubled; the non-member, already here as he is, is not.
    script.expectMessage(ui::mtConfirmation, question, ui::mrYes);
    runImport(fromSource());
    EXPECT_EQ(counts(), (QList<int>{5, 2, 2, 2, 1}));
    EXPECT_EQ(form->StatusBar->panelText(1), "Local - Rounds: 40 - Entries: 5");
}

// The same match imported twice: its non-member keeps the number the first import gave him, and the
// question counts every card of the second import, his as well.
TEST_F(ScoreCardImport, TheSameMatchTwiceGivesANonMemberNoSecondNumber)
{
    makeSource();
    makeTarget({{{"TROVAnumber", "N1"}, {"LastName", "Doe"}, {"FirstName", "Jane"}}});
    runImport(fromSource());
    ASSERT_EQ(texts(*DataModule1->NShooters, "TROVAnumber"), QStringList({"N1", "N2"}));

    script.expectMessage(ui::mtConfirmation, "2 of these score cards are already in this match. Import them again?",
                         ui::mrYes);
    runImport(fromSource());
    EXPECT_EQ(texts(*DataModule1->NShooters, "TROVAnumber"), QStringList({"N1", "N2"}));
    EXPECT_EQ(texts(*DataModule1->NShooters, "FirstName"), QStringList({"Jane", "Rick"}));
    const QStringList numbers = texts(*DataModule1->ScoreCards, "TROVAnumber");
    EXPECT_EQ(numbers.count("N2"), 2);
    EXPECT_FALSE(numbers.contains("N3"));
    EXPECT_EQ(texts(*DataModule1->Aggregates, "Shooter"), QStringList({"Roe: Rick (N2)", "Roe: Rick (N2)"}));
}

// A source whose text does not fit (a table of a wider layout) or holds a NUL byte: the import names each
// change by table, row and field, and writes nothing on No.
TEST_F(ScoreCardImport, TextThatIsCutOrCleanedIsToldFirst)
{
    makeSource();
    db::TableLayout wide = layouts::byFileName("NShooters.db");
    for (db::ColumnDef& column : wide.columns)
        if (column.name == "LastName")
            column.size = 60;
    replaceTable(source, wide);
    const QString longName = QString(41, QLatin1Char('R'));
    writeRows(source, "NShooters.db",
              {{{"TROVAnumber", "N1"}, {"LastName", longName}, {"FirstName", QString("Ri") + QChar(0) + "ck"}}});
    makeTarget();
    const QList<int> before = counts();

    script.expectMessage(ui::mtConfirmation,
                         "The import changes what the file holds:\n"
                         "NShooters.db, row 1, field LastName: \"" + longName + "\" has 41 characters and is cut to "
                         "the field's 40 (\"" + longName.left(40) + "\").\n"
                         "NShooters.db, row 1, field FirstName: a control character (U+0000 NUL) is removed.\n\n"
                         "Import with these changes?",
                         ui::mrNo);
    runImport(fromSource());
    EXPECT_EQ(counts(), before);

    script.expectMessage(ui::mtConfirmation, "The import changes what the file holds:", ui::mrYes, TextMatch::Prefix);
    runImport(fromSource());
    EXPECT_EQ(texts(*DataModule1->NShooters, "LastName"), QStringList({longName.left(40)}));
    EXPECT_EQ(texts(*DataModule1->NShooters, "FirstName"), QStringList({"Rick"}));
}

// A lone Field Pistol "P" card of class C, which the event does not award: the import names it in its
// question before anything is written. No imports nothing; Yes imports it as it is, and it takes no place.
TEST_F(ScoreCardImport, AFieldPistolPCardOfClassCIsNamedBeforeItIsImported)
{
    makeMatch(local(), {{"FP", "P", "C", "Fox: Flo (55)", 12, true, {{"TROVAnumber", "55"}}}});
    source = folder;
    makeTarget();
    const QList<int> before = counts();
    const QString question = "These Field Pistol P cards are of class C, which the event does not award (its classes "
                             "are INT to B); they are imported as they are and take no place:\n"
                             "ScoreCard.db, row 1: Fox: Flo (55), FP P, class C\n\n"
                             "Import them as they are?";
    const QStringList picks{QDir(source).filePath("ScoreCard.db"), "", "", "", ""};
    script.expectMessage(ui::mtConfirmation, question, ui::mrNo);
    runImport(picks);
    script.verify();
    EXPECT_EQ(counts(), before);

    script.expectMessage(ui::mtConfirmation, question, ui::mrYes);
    runImport(picks);
    script.verify();
    EXPECT_EQ(texts(*DataModule1->ScoreCards, "Class"), QStringList({"AA", "C"}));
    form->ClearAwardFlags();
    form->PickFPWinners();
    db::Table& cards = *DataModule1->ScoreCards;
    if (!cards.active())
        cards.open();
    int placed = 0;
    for (cards.first(); !cards.eof(); cards.next())
        for (const char* flag : {"Picked", "Champion", "First", "Second", "Third"})
            placed += cards.fieldByName(flag)->asBoolean() ? 1 : 0;
    EXPECT_EQ(placed, 0);
}

TEST_F(ScoreCardImport, RefusedSourcesImportNothing)
{
    struct Case {
        const char* name;
        std::function<void(const QString& source)> spoil;
        const char* message; // the start of the error
        TextMatch match = TextMatch::Prefix;
    };
    const Case cases[] = {
        {"a value of the fourth table that does not convert",
         [](const QString& folder) {
             db::TableLayout layout = layouts::imAgg();
             layout.columns[2].type = db::FieldType::String; // BBstanding as text
             layout.columns[2].size = 10;
             replaceTable(folder, layout);
             writeRows(folder, "IMAgg.db", {{{"TROVAnumber", "N1"}, {"BBstanding", "12"}},
                                            {{"TROVAnumber", "100"}, {"BBstanding", "lots"}}});
         },
         "IMAgg.db, row 2: 'lots' is not a valid number for field 'BBstanding'."},
        {"a source wider than the match's table",
         [](const QString& folder) {
             db::TableLayout layout = layouts::aggScores();
             layout.columns << db::ColumnDef{"Extra", db::FieldType::String, 5};
             replaceTable(folder, layout);
             writeRows(folder, "AggScores.db", {{{"TROVAnumber", "N1"}, {"Shooter", "Roe: Rick (N1)"}}});
         },
         "AggScores.db in "},
        {"a row the match's table refuses after the first four tables are written",
         [](const QString& folder) {
             // A file of another program that holds a non-member without a last name.
             db::TableLayout layout = layouts::nShooters();
             layout.required.clear();
             layout.uniqueIndex.clear();
             replaceTable(folder, layout);
             writeRows(folder, "NShooters.db", {{{"TROVAnumber", "N1"}, {"LastName", "Roe"}, {"FirstName", "Rick"}},
                                                {{"TROVAnumber", "N7"}, {"FirstName", "Nameless"}}});
         },
         "NShooters.db, row 2: "},
        {"a logical that another program wrote as text",
         [](const QString& folder) {
             sqlite3* other = nullptr;
             ASSERT_EQ(sqlite3_open(QDir(folder).filePath("ScoreCard.db").toUtf8().constData(), &other), SQLITE_OK);
             ASSERT_EQ(sqlite3_exec(other, "UPDATE records SET InState = 'yes' WHERE rowid = 2", nullptr, nullptr, nullptr), SQLITE_OK);
             sqlite3_close(other);
         },
         "ScoreCard.db, row 2, field InState: 'yes' is not a valid logical value.", TextMatch::Contains},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeSource();
        c.spoil(source);
        makeTarget();
        const QList<int> before = counts();
        script.expectMessage(ui::mtError, c.message, ui::mrOk, c.match);
        runImport(fromSource());
        script.verify();
        EXPECT_EQ(counts(), before);
        EXPECT_EQ(form->StatusBar->panelText(1), "Local - Rounds: 40 - Entries: 1");
        EXPECT_EQ(column(window<TBBMatch>()->grid(0)), QStringList({"Own: Card (7)"}));
        form->FileCloseItemClick();
    }
}

namespace {

// Runs SQL on a table file past the engine, as another program (or a probe) would.
void runOn(const QString& file, const char* sql)
{
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &other), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(other, sql, nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(other);
}

// Schemas planted into a match's "ScoreCard.db", and what the refusal names of each.
const struct PlantedSchema {
    const char* label;
    const char* sql;
    const char* held;
} plantedSchemas[] = {
    {"a trigger deleting every other card",
     "CREATE TRIGGER wipe AFTER INSERT ON records BEGIN DELETE FROM records WHERE rowid <> new.rowid; END", "a trigger \"wipe\""},
    {"a trigger ignoring every post", "CREATE TRIGGER ignored BEFORE INSERT ON records BEGIN SELECT RAISE(IGNORE); END",
     "a trigger \"ignored\""},
    {"a trigger changing the posted counts",
     "CREATE TRIGGER bump AFTER INSERT ON records BEGIN UPDATE records SET Chicken = 10 WHERE rowid = new.rowid; END",
     "a trigger \"bump\""},
    {"a trigger running an endless query",
     "CREATE TRIGGER hang BEFORE INSERT ON records BEGIN SELECT count(*) FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL "
     "SELECT x + 1 FROM c) SELECT x FROM c); END",
     "a trigger \"hang\""},
    {"the table renamed and a view of its name in its place",
     "ALTER TABLE records RENAME TO kept; CREATE VIEW records AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 "
     "FROM c) SELECT kept.* FROM kept, c",
     "a view \"records\""},
    {"a virtual table", "CREATE VIRTUAL TABLE notes USING fts4(x)", "a virtual table \"notes\""},
    {"an index on an expression", "CREATE INDEX sums ON records (Chicken + Pig)", "an index on an expression \"sums\""},
    {"a generated column", "ALTER TABLE records ADD COLUMN Twice FLOAT GENERATED ALWAYS AS (Chicken * 2) VIRTUAL",
     "a generated column \"Twice\""},
};

// The files of a folder that differ between two of its states, by name: what a command wrote there.
QStringList changedFiles(const QMap<QString, QByteArray>& before, const QMap<QString, QByteArray>& after)
{
    QStringList changed;
    for (auto it = before.begin(); it != before.end(); ++it)
        if (after.value(it.key()) != it.value())
            changed << it.key();
    for (auto it = after.begin(); it != after.end(); ++it)
        if (!before.contains(it.key()))
            changed << it.key();
    return changed;
}

QString refusalOf(const QString& file, const char* held)
{
    return QStringLiteral("The table file %1 holds ").arg(QDir::toNativeSeparators(file)) + QString::fromUtf8(held);
}

} // namespace

// A table file whose schema holds anything but the program's table and its indexes is refused at open,
// naming the file and what it holds: through File > Open, nothing of the match opens and not a byte of
// the file changes; through Import Scorecard db, nothing is imported and the source stays as it was.
TEST_F(ScoreCardImport, APlantedSchemaIsRefusedAtOpenNamingTheFileAndWhatItHolds)
{
    for (const PlantedSchema& c : plantedSchemas) {
        SCOPED_TRACE(c.label);
        // File > Open of the match itself.
        makeSource();
        const QString planted = QDir(source).filePath("ScoreCard.db");
        runOn(planted, c.sql);
        const auto filesBefore = testsupport::treeHashes(source);
        script.expectOpenFile(planted);
        script.expectMessage(ui::mtError, refusalOf(planted, c.held), ui::mrOk, TextMatch::Contains);
        form->FileOpen1Execute();
        script.verify();
        EXPECT_FALSE(form->MatchIsOpen());
        // The open makes the match's scratch table before it opens the cards; the cards' file is untouched.
        QStringList changed = changedFiles(filesBefore, testsupport::treeHashes(source));
        changed.removeAll("MWriteup.db");
        changed.removeAll("MWriteup.val");
        EXPECT_EQ(changed, QStringList()) << "no card changed";
        const auto sourceBefore = testsupport::treeHashes(source);

        // Import Scorecard db from it into another match.
        makeTarget();
        const QList<int> before = counts();
        script.expectMessage(ui::mtError, refusalOf(planted, c.held), ui::mrOk, TextMatch::Contains);
        runImport(fromSource());
        script.verify();
        EXPECT_EQ(counts(), before);
        EXPECT_EQ(changedFiles(sourceBefore, testsupport::treeHashes(source)), QStringList()) << "nothing written into the source's folder";
        form->FileCloseItemClick();
    }
}

// The source is read from a copy of the import's own: a source in WAL mode, with cards still in its
// WAL file, or one with a journal beside it, is imported whole and its files stay byte for byte as they
// were; no open mark or journal is written into its folder.
TEST_F(ScoreCardImport, TheSourceIsReadWithoutWritingAnythingThere)
{
    const struct {
        const char* label;
        bool liveWal;
        bool journal;
        int cards; // the source's cards that come in
    } cases[] = {
        {"a source in WAL mode", false, false, 2},
        {"a source with cards in its WAL file", true, false, 3},
        {"a source with a journal beside it", false, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        makeSource();
        const QString file = QDir(source).filePath("ScoreCard.db");
        runOn(file, "PRAGMA journal_mode = WAL");
        sqlite3* writer = nullptr;
        if (c.liveWal) {
            ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &writer), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(writer, "PRAGMA wal_autocheckpoint = 0; INSERT INTO records SELECT * FROM records WHERE rowid = 1",
                                   nullptr, nullptr, nullptr),
                      SQLITE_OK);
            ASSERT_TRUE(QFileInfo(file + "-wal").size() > 0);
        }
        if (c.journal)
            testsupport::writeTestFile(file + "-journal", QByteArray(2048, '\x5a'));
        makeTarget();
        const auto sourceBefore = testsupport::treeHashes(source);
        runImport(fromSource());
        EXPECT_EQ(counts().first(), 1 + c.cards);
        EXPECT_EQ(changedFiles(sourceBefore, testsupport::treeHashes(source)), QStringList()) << "the source's files are unchanged, none is added";
        if (writer)
            sqlite3_close(writer);
        form->FileCloseItemClick();
    }
}

TEST_F(ScoreCardImport, TheOpenMatchsOwnFolderIsRefused)
{
    makeSource();
    makeTarget();
    script.expectOpenFile(QDir(folder).filePath("ScoreCard.db"));
    script.expectMessage(ui::mtWarning, "These are the open match's own tables.");
    form->ImportScorecarddb1->trigger();
    EXPECT_EQ(counts(), (QList<int>{1, 0, 0, 0, 0}));
}

TEST_F(ScoreCardImport, AnOlderLayoutFillsTheFieldsItHas)
{
    // A score-card file of an older layout: only its first ten fields.
    makeSource();
    db::TableLayout older = layouts::scoreCard();
    older.columns = older.columns.mid(0, 10);
    replaceTable(source, older);
    writeRows(source, "ScoreCard.db", {{{"TROVAnumber", "200"}, {"Kind", "BB"}, {"Event", "P"},
                                        {"Shooter", "Old: Layout (200)"}, {"Class", "A"}}});
    makeTarget();
    runImport(fromSource());
    db::Table& cards = *DataModule1->ScoreCards;
    ASSERT_TRUE(texts(cards, "TROVAnumber").contains("200"));
    for (cards.first(); !cards.eof(); cards.next())
        if (cards.fieldByName("TROVAnumber")->asString() == "200") {
            EXPECT_EQ(cards.fieldByName("Shooter")->asString(), "Old: Layout (200)");
            EXPECT_TRUE(cards.fieldByName("Total")->isNull());
            EXPECT_FALSE(cards.fieldByName("InState")->asBoolean());
        }
    EXPECT_EQ(count(DataModule1->ScoreCards), 2);
}

TEST_F(ScoreCardImport, ACancelledFirstDialogStillOffersTheOtherFour)
{
    makeSource();
    makeTarget();
    QStringList picks = fromSource();
    picks[0].clear();
    // Any file picked in the folder stands for the table's own file there.
    picks[1] = QDir(source).filePath("match.ini");
    runImport(picks);
    EXPECT_EQ(counts(), (QList<int>{1, 1, 1, 1, 1}));
    EXPECT_EQ(script.openDialogs().size(), 6);
}

} // namespace
