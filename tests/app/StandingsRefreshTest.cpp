// What a posted card and Reset Match Results bring up to date in the open windows: the card's own
// standings window and the high scores after a post, the other windows left as they stood and still
// right; after a reset, every open window showing the cleared results without the match closed.
#include "StandingsFixture.h"

#include "app/BBForm.h"
#include "app/NSForm.h"
#include "app/SBForm1.h"
#include "results/windows/HighScoreForm.h"

#include <QAction>
#include <QPointer>
#include <QTimer>

using namespace standingstest;

namespace {

class StandingsRefresh : public StandingsFixture {
protected:
    void SetUp() override
    {
        StandingsFixture::SetUp();
        MatchSettings s = local();
        s.HasSB = true;
        s.HighScoreAwards = true;
        makeMatch(s,
                  {{"BB", "P", "A", "Ann Lee", 38, true, {{"ShootOff", 4}, {"SORank", 1}, {"First", true}}},
                   {"BB", "P", "A", "Lia Lane", 35, true, {{"Lady", true}, {"ShootOff", 2}}},
                   {"SB", "P", "A", "Sam Bo", 30},
                   {"N1", "Vintage Rifle", "", "Pin Shooter", 12}});
        openMatch();
        ASSERT_NE(window<TBBMatch>(), nullptr);
        ASSERT_NE(window<TSBMatch1>(), nullptr);
        ASSERT_NE(window<TNSMatch>(), nullptr);
        ASSERT_NE(window<THighScores>(), nullptr);
    }
};

TEST_F(StandingsRefresh, APostedCardShowsInItsWindowAndTheHighScoresTheOtherWindowsStandAsTheyWere)
{
    const QPointer<TBBMatch> bigBore = window<TBBMatch>();
    const QPointer<TSBMatch1> smallBore = window<TSBMatch1>();
    const QPointer<TNSMatch> nonSanctioned = window<TNSMatch>();
    const QPointer<THighScores> highScores = window<THighScores>();
    // Another workstation's lady card, which the high scores made after the post take in.
    writeCards(folder, {{"SB", "P", "A", "Kim Kerr", 33, true, {{"Lady", true}}}});

    testsupport::TypedCard card;
    card.number = "4321";
    card.counts = {"10", "10", "10", "9"};
    typeCard(card);

    EXPECT_TRUE(bigBore.isNull()) << "the card's own window is made anew";
    ASSERT_NE(window<TBBMatch>(), nullptr);
    EXPECT_EQ(column(window<TBBMatch>()->grid(0)), QStringList({"Smith: Ada (4321)", "Ann Lee", "Lia Lane"}));
    // A Big Bore card changes no other list.
    ASSERT_EQ(window<TSBMatch1>(), smallBore.data());
    EXPECT_EQ(column(smallBore->grid(0)), QStringList({"Sam Bo"}));
    ASSERT_EQ(window<TNSMatch>(), nonSanctioned.data());
    EXPECT_EQ(column(nonSanctioned->grid(0)), QStringList({"Pin Shooter"}));
    // The high scores are made again from the cards, in the window where it stood.
    ASSERT_FALSE(highScores.isNull());
    EXPECT_EQ(window<THighScores>(), highScores.data());
    EXPECT_EQ(column(highScores->ExDBGrid1), QStringList({"Lia Lane", "Kim Kerr"}));
    EXPECT_EQ(DataModule1->ScoreCards->recordCount(), 6);
}

TEST_F(StandingsRefresh, ResetClearsTheResultsTheOpenWindowsShowWithoutClosingTheMatch)
{
    const QPointer<THighScores> highScores = window<THighScores>();
    ASSERT_EQ(column(window<TBBMatch>()->grid(0), "ShootOff"), QStringList({"4", "2"}));
    ASSERT_EQ(column(highScores->ExDBGrid1, "ShootOff"), QStringList({"2"}));

    script.expectMessage(ui::mtWarning, "All Shoot Off scores and other match ranking will be reset. Continue?",
                         ui::mrYes);
    form->ResetMatchResults1Click();
    script.verify();

    EXPECT_TRUE(form->MatchIsOpen());
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_TRUE(form->Standings1->isChecked());
    EXPECT_TRUE(DataModule1->ScoreCards->active());
    EXPECT_EQ(column(window<TBBMatch>()->grid(0)), QStringList({"Ann Lee", "Lia Lane"}));
    EXPECT_EQ(column(window<TBBMatch>()->grid(0), "ShootOff"), QStringList({"0", "0"}));
    EXPECT_EQ(column(window<TSBMatch1>()->grid(0)), QStringList({"Sam Bo"}));
    EXPECT_EQ(column(window<TNSMatch>()->grid(0)), QStringList({"Pin Shooter"}));
    // The window of the high scores stays open over the table made anew from the reset cards.
    ASSERT_FALSE(highScores.isNull());
    EXPECT_EQ(window<THighScores>(), highScores.data());
    EXPECT_EQ(column(highScores->ExDBGrid1, "ShootOff"), QStringList({"0"}));
}

} // namespace
