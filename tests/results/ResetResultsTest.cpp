// Score > Reset Match Results: the cards before and after, the files, a failure before the cards'
// commit, and the command on an open match (its question, menus, timer and reopened tables).
#include "results/work/ResetResults.h"
#include "app/Main.h"
#include "results/AwardFixture.h"
#include "support/FileLockPeer.h"
#include "support/QStringPrint.h"
#include "support/app/MainWindowFixture.h"

#include <QAction>
#include <QMenu>
#include <QDir>
#include <QTimer>

namespace {

using awardtest::CardSpec;

// The order matters: the expected strings below follow it field by field. After the name come
// ShootOff, GrandTotal and Total, then nine True/False marks from First to UThird, then
// MatReportRank, SORank and InState.
const QStringList resetFields{"Shooter", "ShootOff", "GrandTotal", "Total", "First",  "Second", "Third",   "Champion",
                              "Tied",    "UChamp",   "UFirst",     "USecond", "UThird", "MatReportRank", "SORank",
                              "InState"};

// Gives one string per card in the table's own order, the fields joined by a space. It leaves the
// table open and past its last card, so a caller that works on the file afterwards closes the
// table first.
QStringList cardRows(db::Table& t, const QStringList& fields)
{
    // Closing first lets the helper take a table that is open or already closed, and the reopening
    // means the rows are read afresh after a reset.
    t.close();
    t.open();
    QStringList out;
    for (t.first(); !t.eof(); t.next()) {
        QStringList values;
        for (const QString& f : fields)
            values << t.fieldByName(f)->asString();
        out << values.join(' ');
    }
    return out;
}

// The first two cards tie on 38 and carry placings, and the second is also out of state. The third
// has no marks at all, so it shows what a reset does to a card with nothing to clear.
const std::vector<CardSpec> placedCards = {
    {"Smith: John (12)", "BB", "P", "AAA", 38, "so=4 rank=1 C 1 u1 uc #2"},
    {"Brown: Ann (7)", "BB", "P", "AAA", 38, "so=2 rank=2 out 2 T u2 u3 #3"},
    {"Gray: Bo (4)", "BB", "S", "A", 20},
};

class ResetResults : public awardtest::AwardFixture {};

TEST_F(ResetResults, CardsLoseTheirPlacingsAndKeepTheirScores)
{
    const struct {
        const char* name;
        MatchLevel level;
        const char* brownInState; // the out-of-state card afterwards
    } cases[] = {{"Local: every card in state", MatchLevel::Local, "True"},
                 {"State: residency kept", MatchLevel::State, "False"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        match.reset();
        start({c.level, true}, placedCards);
        // 99 differs from both cards' Total of 38. The 38 expected afterwards therefore shows that
        // the reset sets GrandTotal back to Total; with equal numbers a field left alone would
        // pass as well.
        for (const char* name : {"Smith: John (12)", "Brown: Ann (7)"})
            setField(name, "GrandTotal", 99.0);
        // The last argument decides about residency. False, for the Local match, turns the
        // out-of-state card's InState to True; true, for the State match, leaves it False.
        resetresults::ResetScoreCards(*dm, c.level == MatchLevel::State);
        EXPECT_EQ(cardRows(*dm->ScoreCards, resetFields),
                  QStringList({"Smith: John (12) 0 38 38 False False False False False False False False False 0 0 True",
                               QString("Brown: Ann (7) 0 38 38 False False False False False False False False False 0 0 ") +
                                   c.brownInState,
                               "Gray: Bo (4) 0 20 20 False False False False False False False False False 0 0 True"}));
        EXPECT_EQ(dm->Database2->activeTransaction(), nullptr);
    }
}

TEST_F(ResetResults, TheShootOffFilesGoAndTheHighScoresAreEmptied)
{
    start({MatchLevel::Local, true}, placedCards, {{"Smith: John (12)", "BB", "P", 38, 1, true, {5}}});
    const QString folder = QFileInfo(dm->ScoreCards->filePath()).absolutePath();
    // An empty file is enough, because only its disappearance is checked.
    QFile val(QDir(folder).filePath("ShootOff.val"));
    ASSERT_TRUE(val.open(QIODevice::WriteOnly));
    val.close();
    // The row gives the reset something to remove: a record count of 0 afterwards would prove
    // nothing on a table that was empty before. Both this table and the cards are closed before
    // the files are reset.
    dm->HighScore->open();
    dm->HighScore->append();
    dm->HighScore->fieldByName("Shooter")->setAsString("Smith: John (12)");
    dm->HighScore->post();
    dm->HighScore->close();
    dm->ScoreCards->close();

    resetresults::ResetResultFiles(*dm, folder);
    EXPECT_FALSE(dm->SOffTable->exists());
    EXPECT_FALSE(QFile::exists(val.fileName()));
    // The high-score table must still open after the reset. It is emptied, while the shoot-off
    // table is gone altogether.
    dm->HighScore->open();
    EXPECT_EQ(dm->HighScore->recordCount(), 0);
    dm->HighScore->close();
    // Without "ShootOff.db" the files are reset without error.
    EXPECT_NO_THROW(resetresults::ResetResultFiles(*dm, folder));
}

TEST_F(ResetResults, AFailureBeforeTheCommitChangesNoCard)
{
    start({MatchLevel::Local, false}, placedCards);
    const QStringList before = cardRows(*dm->ScoreCards, resetFields);
    dm->ScoreCards->close();
    {
        // The peer holds the card file while the reset is tried, so the reset has to fail with
        // db::Error. The inner block ends the peer before the cards are read again below.
        testsupport::FileLockPeer peer(dm->ScoreCards->filePath());
        ASSERT_TRUE(peer.holding());
        EXPECT_THROW(resetresults::ResetScoreCards(*dm, false), db::Error);
    }
    EXPECT_EQ(cardRows(*dm->ScoreCards, resetFields), before);
    // A failed reset must not leave its transaction open, just as a successful one does not.
    EXPECT_EQ(dm->Database2->activeTransaction(), nullptr);
}

// The command on a match opened by the program.
class ResetCommand : public testsupport::MainWindowFixture {
protected:
    // Opens a new match and gives it one card whose four checked fields differ from their reset
    // values: "3 1 True False" has to become "0 0 False True". A field the command missed would
    // show in that one string.
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        newMatch();
        // Settles the dialogs scripted for making the match, before a test scripts its own
        // question.
        script.verify();
        db::Table& t = *DataModule1->ScoreCards;
        t.open();
        t.append();
        t.fieldByName("Shooter")->setAsString("Smith: John (12)");
        t.fieldByName("Kind")->setAsString("BB");
        t.fieldByName("Total")->setAsFloat(38);
        t.fieldByName("ShootOff")->setAsFloat(3);
        t.fieldByName("SORank")->setAsInteger(1);
        t.fieldByName("UChamp")->setAsBoolean(true);
        t.fieldByName("InState")->setAsBoolean(false);
        t.post();
    }
};

// The same question is answered twice on one match. No must leave the card as it was entered; only
// then are the two shoot-off files put in the folder, so that Yes has both cards and files to
// reset.
TEST_F(ResetCommand, NoChangesNothingAndYesResetsAndReopensTheMatch)
{
    // Kept from before the command, to show that the match reopened afterwards is the same one.
    const QString folder = form->MatchFolder;
    const QStringList fields{"ShootOff", "SORank", "UChamp", "InState"};
    script.expectMessage(ui::mtWarning, "All Shoot Off scores and other match ranking will be reset. Continue?", ui::mrNo);
    form->ResetMatchResults1Click();
    EXPECT_EQ(cardRows(*DataModule1->ScoreCards, fields), QStringList({"3 1 True False"}));
    for (const char* name : {"ShootOff.db", "ShootOff.val"}) {
        QFile f(QDir(folder).filePath(name));
        // Each file is closed as its QFile goes out of scope at the end of the pass, so the test
        // holds neither of them open when the command removes them.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    script.expectMessage(ui::mtWarning, "All Shoot Off scores and other match ranking will be reset. Continue?", ui::mrYes);
    form->ResetMatchResults1Click();
    script.verify();
    EXPECT_EQ(form->MatchFolder, folder);
    EXPECT_TRUE(DataModule1->ScoreCards->active());
    EXPECT_EQ(cardRows(*DataModule1->ScoreCards, fields), QStringList({"0 0 False True"}));
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath("ShootOff.db")));
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath("ShootOff.val")));
    EXPECT_TRUE(form->Timer1->isActive());
    // These are the menus of an open match: printing, saving scores and registration are on, while
    // opening, making, backing up and restoring matches stay off until this one is closed.
    for (QAction* on : {form->Floppy1->menuAction(), form->QuickPrint1->menuAction(), form->SaveASCIIScores1,
                        form->CurrentMatch1, form->Registration1->menuAction()})
        EXPECT_TRUE(on->isEnabled()) << on->objectName().toStdString();
    for (QAction* off : {form->FileOpen1, form->FileNew1, form->BackupMatches1, form->RestoreMatches1})
        EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
    EXPECT_TRUE(form->Standings1->isChecked());
    EXPECT_FALSE(form->Leaders1->isChecked());
}

} // namespace
