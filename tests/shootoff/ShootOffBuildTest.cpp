// The shoot-off table build over small matches: which tied cards get a row, which the award places
// prune, the stored order, the cards' flags afterwards; the rebuild question, a table in use on
// another workstation, a foreign file and an error halfway; and the menu command.
#include "shootoff/work/ShootOffBuild.h"
#include "app/Main.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/db/TableFile.h"
#include "results/AwardFixture.h"
#include "results/AwardWindowFixture.h"
#include "support/FileLockPeer.h"
#include "support/StoredRows.h"

#include <QDir>
#include <QFile>
#include <cstring>

namespace {

using namespace awardtest;

// Runs the shoot-off table build on a small match made afresh for each test, then reads the stored
// rows, the cards and the score cells back and compares them with literal expectations. The
// fixture's build() hands its own cell arrays and a question callback to BuildShootOffTable, so a
// test can see both what was written to the database and what was put into the cells. Listed cases
// run through checkBuilds(), while the tests after them first disturb the files, the cells or the
// locks and call build() themselves. The last test reaches the build through the main window's
// menu command, with the expected messages queued before each click.
struct BuildCase {
    const char* title;
    MatchLevel level;
    // Becomes the match's AwardPlaces; 0 is a valid input and is expected to prune as 1 does.
    int places;
    std::vector<CardSpec> cards;
    std::vector<std::string> rows; // in stored order, as rowText gives them
};

class Build : public AwardFixture {
protected:
    // The build fills these through the request, so a test can put stale values in them beforehand
    // and look at them afterwards.
    shootoff::EventCells high{};
    shootoff::ClassCells top{}, cut{};
    // Counts the calls of the rebuild question over a whole test; build() does not reset it, so
    // later expectations are running totals.
    int questions = 0;

    // The answer stands for the user's reply to the rebuild question and has no effect when the
    // build never asks.
    shootoff::BuildOutcome build(MatchLevel level, bool answer = true)
    {
        OpenMatch m = matchOf(level);
        shootoff::BuildRequest request{m, {high, top, cut}, QDir(testsupport::buildFolder()).filePath("Template"),
                                       [this, answer] {
                                           ++questions;
                                           return answer;
                                       },
                                       {}};
        return shootoff::BuildShootOffTable(*dm, request);
    }

    // A row: shooter, Kind, event, class, total, then " out", " r1=N", " ram=N" where they apply.
    std::vector<std::string> storedRows()
    {
        // Opens a table object of its own, so reading the rows leaves dm->SOffTable alone and the
        // checks that the build closed it stay meaningful.
        db::Table t(dm->Database2, "ShootOff.db");
        t.open();
        std::vector<std::string> out;
        // No sort is set here: the rows come in the order the table yields them, and that order is
        // part of what the cases compare.
        for (t.first(); !t.eof(); t.next()) {
            auto text = [&](const char* f) { return t.fieldByName(f)->asString(); };
            // Empty fields keep their separating blanks, so an N1 row without event and class
            // reads "Y N1   30" with three blanks. The five texts go into a single arg() call,
            // which means a percent sign in a name is not taken for a placeholder.
            QString row = QStringLiteral("%1 %2 %3 %4 %5")
                              .arg(text("Shooter"), text("Kind"), text("Event"), text("Class"), text("Total"));
            if (!t.fieldByName("InState")->asBoolean())
                row += " out";
            // Zero and a missing value look the same here: neither adds a suffix.
            if (const double r1 = t.fieldByName("R1")->asFloat())
                row += QStringLiteral(" r1=%1").arg(r1);
            if (const double ram = t.fieldByName("Ram")->asFloat())
                row += QStringLiteral(" ram=%1").arg(ram);
            out.push_back(row.toStdString());
        }
        return out;
    }

    // Plants a row that no build would produce from the cards, to tell a kept table from a
    // refilled one. InState, Event, Class and Total stay unset, so storedRows() gives "old BB
    // out" for the name "old".
    void addStoredRow(const char* shooter)
    {
        db::Table t(dm->Database2, "ShootOff.db");
        t.open();
        t.append();
        t.fieldByName("Shooter")->setAsString(shooter);
        t.fieldByName("Kind")->setAsString("BB");
        t.post();
    }

    void checkBuilds(const std::vector<BuildCase>& cases)
    {
        for (const BuildCase& c : cases) {
            SCOPED_TRACE(c.title);
            // Each case gets a new match, so no rows or flags carry over from the one before.
            start({c.level, true, 1, 1, c.places}, c.cards);
            // Refilled rather than Built, because the match made by start() already has a
            // shoot-off table; tests that want Built remove the file first.
            EXPECT_EQ(build(c.level), shootoff::BuildOutcome::Refilled);
            EXPECT_EQ(storedRows(), c.rows);
            // Cards given "m" or other award marks must come out with none, whether or not they
            // got a row.
            for (const auto& [name, awards] : awardsByName().asKeyValueRange())
                EXPECT_EQ(awards.toStdString(), "") << "card " << name.toStdString();
            EXPECT_FALSE(dm->SOffTable->active());
            EXPECT_FALSE(dm->SOffTable->filtered());
        }
    }
};

// A tie is one of totals alone: B and C at 38 both get rows although their rams are 5 and 6. With
// three places the third card of 40, 38, 38, 35, 35 sets the cut at 38, so the tied 35s get no
// row.
TEST_F(Build, RowsOfTheTiesThatDecideAnAward)
{
    // Two cases hang on which cards are counted. In 40, 39 re-entry, 38, 37, 37 the re-entry is
    // left out, so the third card is a 37 and both stay; counting it would put the cut at 38. In
    // the State case the two 36s from out of state survive two places only because they are not
    // ranked behind the in-state 40 and 38s.
    checkBuilds({
        {"no ties: an empty table", MatchLevel::Local, 3, {{"A", "BB", "P", "A", 40}, {"B", "BB", "P", "A", 38}}, {}},
        {"rows below the cut deleted; at the cut kept, stored lowest first and in reverse query order",
         MatchLevel::Local,
         3,
         {{"A", "BB", "P", "A", 40},
          {"B", "BB", "P", "A", 38, "ram=5"},
          {"C", "BB", "P", "A", 38, "ram=6"},
          {"D", "BB", "P", "A", 35},
          {"E", "BB", "P", "A", 35}},
         {"B BB P A 38 ram=5", "C BB P A 38 ram=6"}},
        {"a class of AwardPlaces cards or fewer is never pruned",
         MatchLevel::Local,
         3,
         {{"A", "SB", "U", "B", 39}, {"B", "SB", "U", "B", 30}, {"C", "SB", "U", "B", 30}},
         {"C SB U B 30", "B SB U B 30"}},
        {"AwardPlaces 1: the cut is the best card",
         MatchLevel::Local,
         1,
         {{"A", "FP", "P", "AA", 40, "m"},
          {"B", "FP", "P", "AA", 40, "m"},
          {"C", "FP", "P", "AA", 38},
          {"D", "FP", "P", "AA", 38}},
         {"B FP P AA 40", "A FP P AA 40"}},
        {"AwardPlaces 0: as 1",
         MatchLevel::Local,
         0,
         {{"A", "FP", "P", "AA", 40, "m"},
          {"B", "FP", "P", "AA", 40, "m"},
          {"C", "FP", "P", "AA", 38},
          {"D", "FP", "P", "AA", 38}},
         {"B FP P AA 40", "A FP P AA 40"}},
        {"AP R ties give rows, SB PSS and PA none",
         MatchLevel::Local,
         3,
         {{"A", "AP", "R", "A", 30, "m"},
          {"B", "AP", "R", "A", 30, "m"},
          {"C", "SB", "PSS", "A", 30, "m"},
          {"D", "SB", "PSS", "A", 30, "m"},
          {"E", "SB", "PA", "B", 20},
          {"F", "SB", "PA", "B", 20}},
         {"B AP R A 30", "A AP R A 30"}},
        {"AP R is pruned to the award places",
         MatchLevel::Local,
         1,
         {{"A", "AP", "R", "B", 30, "m"},
          {"B", "AP", "R", "B", 30, "m"},
          {"C", "AP", "R", "B", 28},
          {"D", "AP", "R", "B", 28}},
         {"B AP R B 30", "A AP R B 30"}},
        {"NS rows have no event, class or counts and are never pruned",
         MatchLevel::Local,
         1,
         {{"X", "N1", "P", "A", 30, "m ram=4"}, {"Y", "N1", "U", "B", 30, "m ram=3"}, {"Z", "N1", "U", "B", 10}},
         {"Y N1   30", "X N1   30"}},
        {"a tied competitor's re-entry is marked too but gets no row",
         MatchLevel::Local,
         3,
         {{"A", "BB", "P", "A", 38}, {"B", "BB", "P", "A", 38}, {"A", "BB", "P", "A", 30, "re"}},
         {"B BB P A 38", "A BB P A 38"}},
        {"the card's ShootOff comes back as R1",
         MatchLevel::Local,
         3,
         {{"A", "HS", "UHS", "C", 20, "so=7"}, {"B", "HS", "UHS", "C", 20, "so=5"}},
         {"B HS UHS C 20 r1=5", "A HS UHS C 20 r1=7"}},
        {"40, 39 re-entry, 38, 37, 37 with AwardPlaces 3: both 37s kept",
         MatchLevel::Local,
         3,
         {{"A", "BB", "S", "AA", 40},
          {"R", "BB", "S", "AA", 39, "re"},
          {"B", "BB", "S", "AA", 38},
          {"C", "BB", "S", "AA", 37, "ram=2"},
          {"D", "BB", "S", "AA", 37, "ram=1"}},
         {"D BB S AA 37 ram=1", "C BB S AA 37 ram=2"}},
        {"State match: each residency pruned against its own cards, in-state stored first",
         MatchLevel::State,
         2,
         {{"A", "BB", "P", "A", 40},
          {"B", "BB", "P", "A", 38, "ram=1"},
          {"C", "BB", "P", "A", 38, "ram=2"},
          {"D", "BB", "P", "A", 36, "out ram=1"},
          {"E", "BB", "P", "A", 36, "out ram=2"}},
         {"B BB P A 38 ram=1", "C BB P A 38 ram=2", "D BB P A 36 out ram=1", "E BB P A 36 out ram=2"}},
        {"Kinds stored BB, HS, SB, FS, FP, AP, then NS",
         MatchLevel::Local,
         3,
         {{"N", "N2", "", "", 9, "m"},
          {"M", "N2", "", "", 9, "m"},
          {"A", "AP", "P", "A", 9},
          {"B", "AP", "P", "A", 9},
          {"F", "FS", "UFS", "A", 9},
          {"G", "FS", "UFS", "A", 9},
          {"S", "SB", "P", "A", 9},
          {"T", "SB", "P", "A", 9},
          {"H", "HS", "UHS", "A", 9},
          {"I", "HS", "UHS", "A", 9},
          {"Q", "FP", "P", "A", 9},
          {"R", "FP", "P", "A", 9},
          {"K", "BB", "P", "A", 9},
          {"L", "BB", "P", "A", 9}},
         {"L BB P A 9", "K BB P A 9", "I HS UHS A 9", "H HS UHS A 9", "T SB P A 9", "S SB P A 9", "G FS UFS A 9",
          "F FS UFS A 9", "R FP P A 9", "Q FP P A 9", "B AP P A 9", "A AP P A 9", "M N2   9", "N N2   9"}},
    });
}

// Separates two groups of card fields: the award marks are cleared by the build, while the place,
// hits and manual flags of an earlier shoot-off must survive it.
TEST_F(Build, TheCardsKeepTheirShootOffResultsAndTheCellsAreFresh)
{
    start({MatchLevel::Local, true, 1, 1, 3},
          {{"A", "BB", "P", "A", 38, "rank=2 so=4 u1 uc P 1 #3"}, {"B", "BB", "P", "A", 38, "rank=1 u2 u3 C T"}});
    // Fills the cells with non-zero bytes, so one that the build failed to reset would show up
    // below.
    std::memset(cut, 9, sizeof cut);
    build(MatchLevel::Local);
    for (const auto& [name, awards] : awardsByName().asKeyValueRange())
        EXPECT_EQ(awards.toStdString(), "") << "card " << name.toStdString();
    EXPECT_EQ(fieldOf("A", "SORank"), "2");
    EXPECT_EQ(fieldOf("A", "ShootOff"), "4");
    EXPECT_EQ(fieldOf("A", "UFirst"), "True");
    EXPECT_EQ(fieldOf("A", "UChamp"), "True");
    EXPECT_EQ(fieldOf("B", "SORank"), "1");
    EXPECT_EQ(fieldOf("B", "USecond"), "True");
    EXPECT_EQ(fieldOf("B", "UThird"), "True");
    const int bb = shootoff::kindSlot(shootoff::categoryKind("BB"), 0);
    EXPECT_EQ(high[bb][0], 38);
    EXPECT_EQ(top[bb][0][3], 38);
    // Two cards do not fill three award places, so the class has no cut and the cell is 0 rather
    // than 38.
    EXPECT_EQ(cut[bb][0][3], 0);
    // A cell that no card of this match belongs to; it must be cleared as well.
    EXPECT_EQ(cut[0][0][0], 0);
}

TEST_F(Build, FirstBuildRebuildAndKeep)
{
    const std::vector<CardSpec> ties{{"A", "BB", "P", "A", 38}, {"B", "BB", "P", "A", 38}};
    const std::vector<std::string> rows{"B BB P A 38", "A BB P A 38"};
    start({MatchLevel::Local, true, 1, 1, 3}, ties);
    const QString db = dm->SOffTable->filePath();
    const QString val = QDir(match->folder.path()).filePath("ShootOff.val");

    // Both files have to go to reach the state before any build; the next call then creates them
    // without asking.
    ASSERT_TRUE(QFile::remove(db));
    ASSERT_TRUE(QFile::remove(val));
    EXPECT_EQ(build(MatchLevel::Local), shootoff::BuildOutcome::Built);
    EXPECT_EQ(questions, 0);
    EXPECT_TRUE(QFile::exists(val));
    EXPECT_EQ(storedRows(), rows);

    // The extra row and the line appended to the .val file are markers: the row shows whether the
    // table was emptied, the line whether the file was replaced by a new copy.
    addStoredRow("old");
    {
        QFile f(val);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("kept\n");
    }
    EXPECT_EQ(build(MatchLevel::Local, false), shootoff::BuildOutcome::Cancelled);
    EXPECT_EQ(questions, 1);
    std::vector<std::string> withOld = rows;
    withOld.push_back("old BB    out");
    EXPECT_EQ(storedRows(), withOld);

    // Agreeing removes the old row but keeps the appended line, so a refill empties the existing
    // table instead of copying the template again.
    EXPECT_EQ(build(MatchLevel::Local, true), shootoff::BuildOutcome::Refilled);
    EXPECT_EQ(questions, 2);
    EXPECT_EQ(storedRows(), rows);
    QFile f(val);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().endsWith("kept\n")); // the table's files stay
}

TEST_F(Build, AForeignFileUnderTheNameIsReplaced)
{
    start({MatchLevel::Local, true, 1, 1, 3}, {{"A", "BB", "P", "A", 38}, {"B", "BB", "P", "A", 38}});
    const QString db = dm->SOffTable->filePath();
    ASSERT_TRUE(QFile::remove(db));
    {
        // The inner block closes the file, so its text is on disk before the build looks at it.
        QFile f(db);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("a letter, not a table\n");
    }
    // Built, not Refilled: a file that is no table counts as no table at all, even though its name
    // is taken.
    EXPECT_EQ(build(MatchLevel::Local), shootoff::BuildOutcome::Built);
    EXPECT_EQ(storedRows(), (std::vector<std::string>{"B BB P A 38", "A BB P A 38"}));
}

// The two locks stop the build at different points. A locked shoot-off table gives the InUse
// outcome; a locked card table raises db::Error after rows were already deleted, and that deletion
// must be undone.
TEST_F(Build, ATableInUseOrAnErrorHalfwayChangesNothing)
{
    for (const char* locked : {"ShootOff.db", "ScoreCard.DB"}) {
        SCOPED_TRACE(locked);
        // A carries the picked mark "P", which a successful build would clear; finding it
        // afterwards proves the cards were left as they were.
        start({MatchLevel::Local, true, 1, 1, 3}, {{"A", "BB", "P", "A", 38, "P"}, {"B", "BB", "P", "A", 38}});
        addStoredRow("old");
        const int timeout = db::busyTimeout();
        // Shortens the wait for the peer's lock; the earlier value is put back after the block
        // because the setting outlives this test's match.
        db::setBusyTimeout(100);
        {
            // The lock lasts as long as this block, so the checks below it read tables that are
            // free again.
            testsupport::FileLockPeer peer(dm->Database2->resolve(locked));
            ASSERT_TRUE(peer.holding());
            std::memset(high, 9, sizeof high);
            if (QString(locked) == "ShootOff.db") {
                EXPECT_EQ(build(MatchLevel::Local), shootoff::BuildOutcome::InUse);
            } else { // the score cards are written after the table was emptied, the cells refreshed all the same
                EXPECT_THROW(build(MatchLevel::Local), db::Error);
                // The cells are not part of what is undone: the stale bytes have given way to 38
                // here and to 0 in an unused cell, although the build threw.
                EXPECT_EQ(high[shootoff::kindSlot(shootoff::categoryKind("BB"), 0)][0], 38);
                EXPECT_EQ(high[0][0], 0);
            }
        }
        db::setBusyTimeout(timeout);
        // The planted row alone is there: neither the emptying nor any new row for A and B has
        // lasted.
        EXPECT_EQ(storedRows(), (std::vector<std::string>{"old BB    out"}));
        EXPECT_EQ(awardsByName().value("A").toStdString(), "P");
        EXPECT_FALSE(dm->SOffTable->active());
    }
}

class BuildCommand : public AwardWindow {};

// Messages must be queued in the order the command shows them, since each click runs through to
// its end before verify() is called.
TEST_F(BuildCommand, ScoreMenuBuildsAsksAndReports)
{
    MatchSettings s = settingsOf({MatchLevel::Local, true, 1, 1, 3});
    s.HasBB = true;
    openMatchOf(s, true, {{"A", "BB", "P", "A", 38}, {"B", "BB", "P", "A", 38}});
    ASSERT_TRUE(QFile::remove(dm->SOffTable->filePath()));
    ASSERT_TRUE(QFile::remove(QDir(form->MatchFolder).filePath("ShootOff.val")));

    script.expectMessage(ui::mtInformation, "Shoot off table has been built.");
    form->BuildSOffTableALL1Click(form->BuildSOffTableALL1);
    script.verify();
    // The command fills the form's own score cells, not only the table.
    EXPECT_EQ(form->EventHighScores[10][0], 38);

    // Neither reply is followed by another message: a declined rebuild and a completed refill both
    // end silently, and only a first build reports.
    script.expectMessage(ui::mtWarning, "You already have a table. Clear it?", ui::mrNo);
    form->BuildSOffTableALL1Click();
    script.expectMessage(ui::mtWarning, "You already have a table. Clear it?", ui::mrOk);
    form->BuildSOffTableALL1Click();
    script.verify();

    const int timeout = db::busyTimeout();
    db::setBusyTimeout(100);
    {
        testsupport::FileLockPeer peer(dm->Database2->resolve("ShootOff.db"));
        ASSERT_TRUE(peer.holding());
        // The question comes before the lock is noticed, so the user agrees first and only then
        // learns that the table is in use.
        script.expectMessage(ui::mtWarning, "You already have a table. Clear it?", ui::mrOk);
        script.expectMessage(ui::mtError, "The shoot-off table is in use on another workstation.");
        form->BuildSOffTableALL1Click();
        script.verify();
    }
    db::setBusyTimeout(timeout);
}

} // namespace
