// High lady, senior and junior: the high-score table built from the cards and the winners marked.
#include "results/work/HighScores.h"
#include "data/MatchData.h"
#include "data/TableLayouts.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/TableFile.h"
#include "support/data/MatchFolderFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {

struct Card {
    QString number;
    QString kind;
    QString event;
    QString shooter;
    double total;
    QStringList flags;                         // Lady, Senior, Junior, ReEntry
    QList<QPair<QString, QVariant>> more = {}; // ShootOff, Ram, SORank ...
};

class HighScores : public ::testing::Test {
protected:
    void SetUp() override
    {
        dm = fixture.module.get();
        fixture.openMatch.Rounds = 40; // a 40-round match
    }

    void addCards(const QList<Card>& cards)
    {
        db::Table* t = dm->ScoreCards;
        t->open();
        for (const Card& c : cards) {
            t->append();
            t->fieldByName("TROVAnumber")->setAsString(c.number);
            t->fieldByName("Kind")->setAsString(c.kind);
            t->fieldByName("Event")->setAsString(c.event);
            t->fieldByName("Class")->setAsString("A");
            t->fieldByName("Shooter")->setAsString(c.shooter);
            t->fieldByName("Total")->setAsFloat(c.total);
            t->fieldByName("Notes")->setAsString("a note");
            for (const QString& flag : c.flags)
                t->fieldByName(flag)->setAsBoolean(true);
            for (const auto& [field, value] : c.more)
                t->fieldByName(field)->setValue(value);
            t->post();
        }
    }
    void build() { highscores::buildHighScoresTable(*dm, fixture.folder.path(), templateFolder()); }
    static QString templateFolder() { return QDir(testsupport::buildFolder()).filePath("Template"); }

    // "number kind event": the award flags its row carries ("" when none), over the whole table.
    QMap<QString, QString> marks()
    {
        QMap<QString, QString> out;
        db::Table* h = dm->HighScore;
        h->close();
        h->setFilter(QString());
        h->setFiltered(false);
        h->open();
        for (h->first(); !h->eof(); h->next()) {
            QStringList won;
            for (const char* flag : {"PickedLady", "PickedSenior", "PickedJunior"})
                if (h->fieldByName(flag)->asBoolean())
                    won << QString::fromLatin1(flag).mid(6);
            const bool any = h->fieldByName("Picked")->asBoolean();
            EXPECT_EQ(any, !won.isEmpty()) << "Picked is any award";
            const QString reEntry = h->fieldByName("ReEntry")->asBoolean() ? " R" : "";
            out[h->fieldByName("TROVAnumber")->asString() + " " + h->fieldByName("Kind")->asString() + " "
                + h->fieldByName("Event")->asString() + reEntry] = won.join(',');
        }
        return out;
    }

    testsupport::ConnectedModule fixture;
    TDataModule1* dm = nullptr;
};

TEST_F(HighScores, BuildCopiesEveryLadySeniorAndJuniorCardUnmarked)
{
    addCards({{"1", "BB", "P", "Lady One", 38, {"Lady"}, {{"Ram", 10}, {"Picked", true}}},
              {"2", "BB", "P", "Man", 40, {}},
              {"007", "SB", "U", "Junior", 30.4, {"Junior"}},
              {"4", "FP", "P", "Senior", 20, {"Senior", "ReEntry"}}});
    QFile::remove(fixture.folder.filePath("HighScores.db"));
    QFile::remove(fixture.folder.filePath("HighScores.val"));
    dm->ScoreCards->close();
    dm->ScoreCards->setFilter("Kind = 'BB'");
    dm->ScoreCards->setFiltered(true);
    dm->ScoreCards->open();
    dm->ScoreCards->last();

    build();
    EXPECT_TRUE(QFileInfo::exists(fixture.folder.filePath("HighScores.db"))) << "made from the template";
    db::Table* h = dm->HighScore;
    ASSERT_TRUE(h->active());
    ASSERT_EQ(h->recordCount(), 3);
    h->first();
    EXPECT_EQ(h->fieldByName("Shooter")->asString(), "Lady One");
    EXPECT_EQ(h->fieldByName("Ram")->asFloat(), 10.0);
    EXPECT_EQ(h->fieldByName("Notes")->asString(), "");
    EXPECT_EQ(h->fieldByName("Converted")->asFloat(), 38.0) << "the card's computed score is stored";
    h->next();
    EXPECT_EQ(h->fieldByName("TROVAnumber")->asString(), "007");
    EXPECT_EQ(h->fieldByName("Total")->asFloat(), 30.4);
    for (const auto& [row, won] : marks().toStdMap())
        EXPECT_EQ(won, "") << row.toStdString();
    // The score cards keep their filter switch and stand on their first card.
    EXPECT_TRUE(dm->ScoreCards->filtered());
    EXPECT_EQ(dm->ScoreCards->recordCount(), 2);
    EXPECT_EQ(dm->ScoreCards->recNo(), 1);

    // A rebuild starts from the cards again.
    addCards({{"5", "AP", "P", "Lady Two", 20, {"Lady"}}});
    build();
    EXPECT_EQ(dm->HighScore->recordCount(), 4);
}

// The rebuild empties and fills the file that is there, in one transaction: a workstation that has it open
// reads the old rows until the commit and the new ones after, never a file deleted under it. Only a file
// of an older layout is taken from the template again.
TEST_F(HighScores, TheRebuildFillsTheFileInPlaceAndReplacesOnlyAnOlderLayout)
{
    addCards({{"1", "BB", "P", "Lady One", 38, {"Lady"}}});
    build();
    const QString file = fixture.folder.filePath("HighScores.db");
    const auto rowsThrough = [](sqlite3* reader) {
        QStringList shooters;
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(reader, "select Shooter from records order by rowid", -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            shooters << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        return shooters;
    };
    sqlite3* reader = nullptr; // another workstation's connection, open across the rebuild
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(file).constData(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    EXPECT_EQ(rowsThrough(reader), QStringList{"Lady One"});
    struct stat before = {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &before), 0);

    addCards({{"2", "SB", "P", "Lady Two", 30, {"Lady"}}});
    build();
    EXPECT_EQ(rowsThrough(reader), (QStringList{"Lady One", "Lady Two"}));
    struct stat after = {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file was made anew";
    sqlite3_close(reader);

    // An older layout: a file without the award marks.
    dm->HighScore->close();
    ASSERT_TRUE(QFile::remove(file));
    db::TableLayout older = layouts::highScores();
    older.columns = older.columns.mid(0, older.columns.size() - 3);
    older.required.clear();
    db::createTableFile(file, older);
    build();
    EXPECT_EQ(dm->HighScore->recordCount(), 2);
    EXPECT_NE(dm->HighScore->findField("PickedLady"), nullptr);
}

// A file that is no table stops the build; the repair deletes it and builds again from the template,
// without a word. When the second build fails too (no template to take the file from), that failure is
// the caller's.
TEST_F(HighScores, TheRepairMakesADamagedFileAnewOnceAndGivesUpAfter)
{
    addCards({{"1", "BB", "P", "Lady One", 38, {"Lady"}}, {"2", "BB", "P", "Man", 40, {}}});
    const QString file = fixture.folder.filePath("HighScores.db");
    const auto damage = [&] {
        dm->HighScore->close();
        QFile damaged(file);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write("not a table at all");
    };
    damage();
    EXPECT_ANY_THROW(build()) << "the build alone does not repair";

    damage();
    highscores::rebuildHighScoresTable(*dm, fixture.folder.path(), templateFolder());
    ASSERT_TRUE(dm->HighScore->active());
    EXPECT_EQ(dm->HighScore->recordCount(), 1);
    EXPECT_EQ(marks().keys(), QStringList{"1 BB P"});

    damage();
    const QTemporaryDir noTemplate;
    EXPECT_ANY_THROW(highscores::rebuildHighScoresTable(*dm, fixture.folder.path(), noTemplate.path()));
    EXPECT_FALSE(QFileInfo::exists(file)) << "the damaged file was deleted before the second build";
}

TEST_F(HighScores, PickMarksEachAwardOfEveryPair)
{
    addCards({
        // BB P: two ladies share the top total; a lady senior tops the seniors.
        {"1", "BB", "P", "Ann", 38, {"Lady"}},
        {"2", "BB", "P", "Bea", 38, {"Lady", "Senior"}},
        {"3", "BB", "P", "Cal", 30, {"Senior"}},
        // Two seniors tied on the total: the shoot-off hits, then the rams decide.
        {"4", "BB", "U", "Dan", 35, {"Senior"}, {{"ShootOff", 2}, {"Ram", 9}}},
        {"5", "BB", "U", "Eve", 35, {"Senior", "Lady"}, {{"ShootOff", 2}, {"Ram", 10}}},
        // A lady junior is no High Lady but may be High Junior.
        {"6", "SB", "P", "Fay", 40, {"Lady", "Junior"}},
        {"7", "SB", "P", "Gil", 39, {"Junior"}},
        {"8", "SB", "P", "Hal", 30, {"Lady"}},
        // A re-entry never sets the top total nor wins.
        {"9", "AP", "P", "Ivy", 45, {"Lady"}},
        {"9", "AP", "P", "Ivy", 50, {"Lady", "ReEntry"}},
        {"10", "AP", "P", "Jo", 47, {"Lady", "ReEntry"}},
        {"11", "AP", "P", "Kim", 44, {"Lady"}},
        // Events without high-score awards.
        {"12", "FS", "UFS", "Lou", 40, {"Lady", "Senior", "Junior"}},
        {"13", "N1", "Vintage", "Mo", 40, {"Lady", "Senior", "Junior"}},
        {"14", "SB", "PSS", "Ned", 40, {"Lady", "Senior", "Junior"}},
        {"15", "SB", "PA", "Ola", 40, {"Lady", "Senior", "Junior"}},
        // A name with an apostrophe.
        {"16", "HS", "UASHS", "Pat O'Neil", 22, {"Senior"}},
    });
    build();
    highscores::pickHighLadySeniorJunior(*dm);
    const QMap<QString, QString> expected = {
        {"1 BB P", "Lady"},        {"2 BB P", "Lady,Senior"}, {"3 BB P", ""},    {"4 BB U", ""},
        {"5 BB U", "Lady,Senior"}, {"6 SB P", "Junior"},      {"7 SB P", ""},    {"8 SB P", "Lady"},
        {"9 AP P", "Lady"},        {"9 AP P R", ""},          {"10 AP P R", ""}, {"11 AP P", ""},
        {"12 FS UFS", ""},         {"13 N1 Vintage", ""},     {"14 SB PSS", ""}, {"15 SB PA", ""},
        {"16 HS UASHS", "Senior"},
    };
    const QMap<QString, QString> got = marks();
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(got.value(it.key(), "<no row>"), it.value()) << it.key().toStdString();
    EXPECT_EQ(dm->HiLady->sql(), "select * from highscores where (Lady = TRUE) and (ReEntry = False) order by Kind, "
                                 "Event ASC, Total DESC, ShootOff DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, "
                                 "SORank ASC;");
}

TEST_F(HighScores, SeniorTiesGoByTheListOrderDownToTheShootOffRank)
{
    struct Case {
        const char* name;
        QList<QPair<QString, QVariant>> first;
        QList<QPair<QString, QVariant>> second;
        const char* winner;
    };
    const Case cases[] = {
        {"shoot-off hits", {{"ShootOff", 1}}, {{"ShootOff", 4}}, "2"},
        {"turkeys", {{"Turkey", 9}}, {{"Turkey", 8}}, "1"},
        {"chickens", {{"Chicken", 3}}, {{"Chicken", 7}}, "2"},
        {"shoot-off rank", {{"SORank", 2}}, {{"SORank", 1}}, "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dm->ScoreCards->open();
        dm->ScoreCards->emptyTable();
        addCards(
            {{"1", "FP", "PAS", "One", 30, {"Senior"}, c.first}, {"2", "FP", "PAS", "Two", 30, {"Senior"}, c.second}});
        build();
        highscores::pickHighLadySeniorJunior(*dm);
        const QMap<QString, QString> got = marks();
        EXPECT_EQ(got.value(QString("%1 FP PAS").arg(c.winner)), "Senior");
        EXPECT_EQ(got.value(QString("%1 FP PAS").arg(c.winner == QString("1") ? "2" : "1")), "");
    }
}

TEST_F(HighScores, EveryPairIsLookedAt)
{
    QList<Card> cards;
    int n = 1;
    for (const highscores::AwardPair& pair : highscores::awardPairs())
        cards.append({QString::number(n++), pair.kind, pair.event, "Lady", 10, {"Lady"}});
    addCards(cards);
    build();
    highscores::pickHighLadySeniorJunior(*dm);
    EXPECT_EQ(highscores::awardPairs().size(), 23);
    for (const auto& [row, won] : marks().toStdMap())
        EXPECT_EQ(won, "Lady") << row.toStdString();
}

// The picking narrows the table and the lists pair by pair; a list read afterwards (the High Scores
// window, the printed high scores) must see every row, whichever pairs had cards.
TEST_F(HighScores, PickLeavesTheTableAndTheListsUnfiltered)
{
    const struct {
        const char* title;
        QList<Card> cards;
        int rows, ladies, seniors, juniors;
    } cases[] = {
        {"a lady only, in the first pair", {{"1", "BB", "P", "Ann", 38, {"Lady"}}}, 1, 1, 0, 0},
        {"every group, the last pair empty",
         {{"1", "BB", "P", "Ann", 38, {"Lady"}},
          {"2", "SB", "U", "Sam", 30, {"Senior"}},
          {"3", "FP", "P", "Jo", 20, {"Junior"}}},
         3,
         1,
         1,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        dm->ScoreCards->open();
        dm->ScoreCards->emptyTable();
        addCards(c.cards);
        build();
        highscores::pickHighLadySeniorJunior(*dm);
        db::Table* h = dm->HighScore;
        EXPECT_TRUE(h->active());
        EXPECT_FALSE(h->filtered());
        EXPECT_EQ(h->recordCount(), c.rows);
        const struct {
            db::Query* list;
            int rows;
        } lists[] = {{dm->HiLady, c.ladies}, {dm->HiSenior, c.seniors}, {dm->HiJunior, c.juniors}};
        for (const auto& l : lists) {
            EXPECT_FALSE(l.list->filtered()) << l.list->objectName().toStdString();
            EXPECT_EQ(l.list->recordCount(), l.rows) << l.list->objectName().toStdString();
        }
    }
}

} // namespace
