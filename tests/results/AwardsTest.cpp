// Award picking over small matches: champions, class places, report ranks, the manual shoot-off flags,
// residency, re-entries and non-sanctioned cards, the clearing of the flags and the result command's
// one transaction.
#include "app/Main.h"
#include "platform/db/Transaction.h"
#include "results/AwardFixture.h"
#include "results/AwardWindowFixture.h"

namespace {

using namespace awardtest;

// These tests call the award functions on a connected data module without a window. start builds a
// fresh match with its cards and shoot-off rows, pick runs the leaders with the settings of that
// start, and expectAwards compares what the cards then hold. The tables of cases go through
// checkCases, which repeats these steps for each case, so no flags carry over from one case to the
// next.
class Awards : public AwardFixture {};
// Runs the pickers as members of the main window, so that level, disciplines and NS names come
// from the match the window has opened.
class WindowAwards : public AwardWindow {};

} // namespace

// Class-place mode: a Local match, or any match without "ShootOff.db". Every list here is one class.
TEST_F(Awards, ClassPlacesFollowTheMinimumsTheManualFlagsAndTheTitle)
{
    const Settings local{MatchLevel::Local, false, 1, 1, 3};
    // Second or third place is given when its minimum is not 0 and the class has at least that
    // many cards, and never fewer cards than the place's own number. With minimums 0 and 3, four
    // cards give A First and C third; B is left out and C is not moved up. A card holding the
    // title still counts as a row: with A as UChamp, C remains the third row and gets 3P, and
    // nobody gets First.
    const std::vector<Case> cases{
        {"SecondPlaceMin 1 with one card: First only", local, {{"A", "BB", "P", "AAA", 38}}, {{"A", "1P"}}},
        {"place k needs k cards: two cards get no third", local,
         {{"A", "BB", "P", "AAA", 38}, {"B", "BB", "P", "AAA", 37}}, {{"A", "1P"}, {"B", "2P"}}},
        {"SecondPlaceMin 3: a class of three gets a second, a class of two none", {MatchLevel::Local, false, 3, 0, 3},
         {{"A", "BB", "P", "AAA", 38}, {"B", "BB", "P", "AAA", 37}, {"C", "BB", "P", "AAA", 36},
          {"D", "BB", "P", "AA", 30}, {"E", "BB", "P", "AA", 29}},
         {{"A", "1P"}, {"B", "2P"}, {"C", ""}, {"D", "1P"}, {"E", ""}}},
        {"minimums 0 give no second or third", {MatchLevel::Local, false, 0, 0, 3},
         {{"A", "BB", "P", "AAA", 38}, {"B", "BB", "P", "AAA", 37}, {"C", "BB", "P", "AAA", 36}},
         {{"A", "1P"}, {"B", ""}, {"C", ""}}},
        {"SecondPlaceMin 0: the third place goes to the third row, the runner-up gets nothing",
         {MatchLevel::Local, false, 0, 3, 3},
         {{"A", "BB", "P", "AAA", 38}, {"B", "BB", "P", "AAA", 37}, {"C", "BB", "P", "AAA", 36},
          {"D", "BB", "P", "AAA", 35}},
         {{"A", "1P"}, {"B", ""}, {"C", "3P"}, {"D", ""}}},
        {"SecondPlaceMin 0 with the title in the class: still the third row", {MatchLevel::Local, false, 0, 1, 3},
         {{"A", "BB", "P", "AAA", 38, "uc"}, {"B", "BB", "P", "AAA", 37}, {"C", "BB", "P", "AAA", 36}},
         {{"A", ""}, {"B", ""}, {"C", "3P"}}},
        {"ThirdPlaceMin 4 with three cards: no third", {MatchLevel::Local, false, 1, 4, 3},
         {{"A", "BB", "P", "AAA", 38}, {"B", "BB", "P", "AAA", 37}, {"C", "BB", "P", "AAA", 36}},
         {{"A", "1P"}, {"B", "2P"}, {"C", ""}}},
        {"a UFirst never lifts a card above a higher total", local,
         {{"A", "BB", "P", "AAA", 38}, {"C", "BB", "P", "AAA", 36}, {"B", "BB", "P", "AAA", 36, "u1"}},
         {{"A", "1P"}, {"B", "2P"}, {"C", "3P"}}},
        {"UFirst on row 2 at the top total, no USecond", local,
         {{"A", "BB", "P", "AAA", 38, "so=5"}, {"B", "BB", "P", "AAA", 38, "u1"}},
         {{"B", "1P"}, {"A", "2P"}}},
        {"UFirst and USecond among equal totals, stored the other way round", local,
         {{"A", "BB", "P", "AAA", 38}, {"C", "BB", "P", "AAA", 36, "u2 so=9"}, {"B", "BB", "P", "AAA", 36, "u1"}},
         {{"A", "1P"}, {"B", "2P"}, {"C", "3P"}}},
        {"UChamp on row 2 of a class tied at the top: no first", local,
         {{"A", "BB", "P", "AAA", 38, "so=2"}, {"B", "BB", "P", "AAA", 38, "uc"}, {"C", "BB", "P", "AAA", 36}},
         {{"A", "2P"}, {"B", ""}, {"C", "3P"}}},
        {"a Local match orders by ShootOff even with ShootOff.db", {MatchLevel::Local, true, 1, 1, 3},
         {{"A", "BB", "P", "AAA", 38, "so=1 rank=1"}, {"B", "BB", "P", "AAA", 38, "so=3 rank=2"}},
         {{"B", "1P"}, {"A", "2P"}}},
        {"then the counts decide", local,
         {{"A", "BB", "P", "AAA", 38, "ram=8"}, {"B", "BB", "P", "AAA", 38, "ram=9"}},
         {{"B", "1P"}, {"A", "2P"}}},
    };
    checkCases(cases);
}

// Which cards reach an award list at all.
TEST_F(Awards, ReEntriesOtherEventsAndClassesBeyondTheWalkGetNothing)
{
    // The re-entry has the highest total of its event, 40, so it would take A's title if
    // re-entries reached the list.
    start({MatchLevel::Regional, false, 1, 1, 3},
          {{"Re", "BB", "P", "AAA", 40, "re"},
           {"A", "BB", "P", "AAA", 38},
           {"Unc", "BB", "P", "UNC", 20},
           {"SC", "BB", "S", "C", 30},    // Standing walks five classes
           {"UA", "BB", "UAS", "A", 30},  // UAS walks three
           {"UAA", "BB", "UAS", "AA", 29},
           {"PSS", "SB", "PSS", "AAA", 39}, // not a Small Bore award event
           {"HS", "HS", "UHS", "C", 25},
           {"FS", "FS", "UASFS", "AA", 25},
           {"FP", "FP", "PAS", "B", 30},
           {"AP", "AP", "USIS", "B", 30}});
    pick(MatchLevel::Regional);
    // The champion's list spans the whole event, while places come only from the classes walked
    // for it. So SC, in class C of Standing, is champion without a First, and UA at 30 takes the
    // UAS title while UAA at 29 is first in its own class. The PSS card reaches neither list and
    // gets nothing, even with 39.
    expectAwards({{"Re", ""},
                  {"A", "C1P"},
                  {"Unc", ""},
                  {"SC", "CP"},
                  {"UA", "CP"},
                  {"UAA", "1P"},
                  {"PSS", ""},
                  {"HS", "C1P"},
                  {"FS", "C1P"},
                  {"FP", "C1P"},
                  {"AP", "C1P"}});
}

// Champions: the manual title, ties at the top, SORank and the shoot-off rounds.
TEST_F(Awards, ChampionsWithAndWithoutTheShootOffTable)
{
    const Settings regional{MatchLevel::Regional, false, 1, 1, 3};
    // AwardPlaces is 2, so a third card gets a report rank but is not picked.
    const Settings withTable{MatchLevel::Regional, true, 1, 1, 2};
    // With the table a tie at the top needs a card with SORank 1, and several such cards are
    // compared round by round. In the case of three, the first round is 5, 5 and 4, which drops C;
    // the second is 3 against 2, so A wins and C's 4 there is not looked at. The rounds settle
    // only the title, since the report ranks keep the list's order. Z's 9 does not count because
    // its card has 30, nor does A's 9, which belongs to event R.
    const std::vector<Case> cases{
        {"a Local match has no champion", {MatchLevel::Local, false, 1, 1, 3},
         {{"A", "BB", "P", "AAA", 38}}, {{"A", "1P"}}},
        {"without the table the ShootOff hits break a top tie; the champion also takes First", regional,
         {{"A", "BB", "P", "AAA", 38, "so=1"}, {"B", "BB", "P", "AAA", 38, "so=2"}},
         {{"B", "C1P"}, {"A", "2P"}}},
        {"a UChamp at the top total is champion though it sorts behind", regional,
         {{"A", "BB", "P", "AAA", 38, "so=9"}, {"B", "BB", "P", "AA", 38, "uc"}},
         {{"A", "1P"}, {"B", "CP"}}},
        {"a stale UChamp 38 under a 39: the 39 is champion and its class has a first", regional,
         {{"A", "BB", "P", "AAA", 38, "uc"}, {"B", "BB", "P", "AAA", 39}},
         {{"B", "C1P"}, {"A", "2P"}}},
        {"with the table: report ranks in SORank order, AwardPlaces picked, no places", withTable,
         {{"A", "BB", "P", "AAA", 38, "rank=2"}, {"B", "BB", "P", "AAA", 38, "rank=1"}, {"C", "BB", "P", "AAA", 30}},
         {{"B", "CP#1"}, {"A", "P#2"}, {"C", "#3"}}},
        {"AwardPlaces 0: ranks only", {MatchLevel::Regional, true, 1, 1, 0},
         {{"A", "BB", "P", "AAA", 38}, {"B", "BB", "P", "AAA", 30}}, {{"A", "CP#1"}, {"B", "#2"}}},
        {"tied at the top and none with SORank 1: no champion", withTable,
         {{"A", "BB", "P", "AAA", 38, "rank=2"}, {"B", "BB", "P", "AAA", 38, "rank=3"}},
         {{"A", "P#1"}, {"B", "P#2"}}},
        {"two rank-1 rows: R1 5 against 3", withTable,
         {{"A", "BB", "P", "AAA", 38, "rank=1"}, {"B", "BB", "P", "AAA", 38, "rank=1"}},
         {{"A", "P#1"}, {"B", "CP#2"}},
         {{"A", "BB", "P", 38, 1, true, {3}}, {"B", "BB", "P", 38, 1, true, {5}}}},
        {"R1 equal, R2 2 against 4", withTable,
         {{"A", "BB", "P", "AAA", 38, "rank=1"}, {"B", "BB", "P", "AAA", 38, "rank=1"}},
         {{"A", "P#1"}, {"B", "CP#2"}},
         {{"A", "BB", "P", 38, 1, true, {4, 2}}, {"B", "BB", "P", 38, 1, true, {4, 4}}}},
        {"each round only among the rows still tied", withTable,
         {{"A", "BB", "P", "AAA", 38, "rank=1"}, {"B", "BB", "P", "AAA", 38, "rank=1"},
          {"C", "BB", "P", "AAA", 38, "rank=1"}},
         {{"A", "CP#1"}, {"B", "P#2"}, {"C", "#3"}},
         {{"A", "BB", "P", 38, 1, true, {5, 3}}, {"B", "BB", "P", 38, 1, true, {5, 2}},
          {"C", "BB", "P", 38, 1, true, {4, 4}}}},
        {"a shoot-off row of a card outside the list is not compared", withTable,
         {{"A", "BB", "P", "AAA", 38, "rank=1"}, {"B", "BB", "P", "AAA", 38, "rank=1"}, {"Z", "BB", "P", "AAA", 30}},
         {{"A", "P#1"}, {"B", "CP#2"}, {"Z", "#3"}},
         {{"A", "BB", "P", 38, 1, true, {3}}, {"B", "BB", "P", 38, 1, true, {4}},
          {"Z", "BB", "P", 38, 1, true, {9}}, {"A", "BB", "R", 38, 1, true, {9}}}},
        {"R5 decides after four equal rounds", withTable,
         {{"A", "BB", "P", "AAA", 38, "rank=1"}, {"B", "BB", "P", "AAA", 38, "rank=1"}},
         {{"A", "P#1"}, {"B", "CP#2"}},
         {{"A", "BB", "P", 38, 1, true, {1, 1, 1, 1, 0}}, {"B", "BB", "P", 38, 1, true, {1, 1, 1, 1, 1}}}},
    };
    checkCases(cases);
}

TEST_F(Awards, AShootOffStillTiedAfterTenRoundsSaysSoAndTakesTheFirstRow)
{
    // All ten rounds are equal, so the title falls to A as the first row. Unlike the champion
    // operation alone, the full pick goes on to rank and pick both cards.
    start({MatchLevel::International, true, 1, 1, 3},
          {{"A", "AP", "S", "A", 30, "rank=1"}, {"B", "AP", "S", "A", 30, "rank=1"}},
          {{"A", "AP", "S", 30, 1, true, {5, 5, 5, 5, 5, 5, 5, 5, 5, 5}},
           {"B", "AP", "S", 30, 1, true, {5, 5, 5, 5, 5, 5, 5, 5, 5, 5}}});
    // The pick tells it in its result; the handler shows it (AwardRuleMembersTest).
    EXPECT_EQ(pick(MatchLevel::International),
              QStringList{"Champion for: AP, S. This shootoff must have gone more than 10 rounds."});
    expectAwards({{"A", "CP#1"}, {"B", "P#2"}});
}

TEST_F(Awards, PickingNeverWritesUChamp)
{
    start({MatchLevel::Regional, false, 1, 1, 3}, {{"A", "BB", "P", "AAA", 38, "uc"}, {"B", "BB", "P", "AAA", 39}});
    pick(MatchLevel::Regional);
    // UChamp is input to the pick and not a result of it. B takes the title with 39, yet A's
    // outdated flag has to stay as it was entered.
    EXPECT_EQ(fieldOf("A", "UChamp"), "True");
    expectAwards({{"B", "C1P"}, {"A", "2P"}});
}

// A State match: every list split by residency, each with its own champion.
TEST_F(Awards, StateMatchesPickEachResidencyOnItsOwn)
{
    // Report ranks start again in each residency, so in the second case both X and A are #1. X is
    // the only out-of-state card and is champion without a comparison; in state A beats B by 4 to
    // 3, and X's 9 plays no part. In the third case I's 36 is the top of its own residency, so its
    // UChamp holds despite O's 39, and J gets second because the title uses up First.
    const std::vector<Case> cases{
        {"without the table: two champions per event, class places per residency", {MatchLevel::State, false, 1, 1, 3},
         {{"O1", "BB", "P", "AAA", 39, "out"}, {"I1", "BB", "P", "AAA", 36}, {"O2", "BB", "P", "AAA", 35, "out"},
          {"I2", "BB", "P", "AAA", 34}},
         {{"O1", "C1P"}, {"O2", "2P"}, {"I1", "C1P"}, {"I2", "2P"}}},
        {"an out-of-state rank-1 row never takes the in-state title", {MatchLevel::State, true, 1, 1, 3},
         {{"X", "BB", "P", "AAA", 38, "out rank=1"}, {"A", "BB", "P", "AAA", 38, "rank=1"},
          {"B", "BB", "P", "AAA", 38, "rank=1"}},
         {{"X", "CP#1"}, {"A", "CP#1"}, {"B", "P#2"}},
         {{"X", "BB", "P", 38, 1, false, {9}}, {"A", "BB", "P", 38, 1, true, {4}},
          {"B", "BB", "P", 38, 1, true, {3}}}},
        {"a stale UChamp counts against its own residency's top", {MatchLevel::State, false, 1, 1, 3},
         {{"O", "BB", "P", "AAA", 39, "out"}, {"I", "BB", "P", "AAA", 36, "uc"}, {"J", "BB", "P", "AAA", 35}},
         {{"O", "C1P"}, {"I", "CP"}, {"J", "2P"}}},
    };
    checkCases(cases);
}

// Non-sanctioned Kinds: one list per Kind across events and classes, no champion, the NS name in Notes.
TEST_F(Awards, NonSanctionedCardsFormOneListPerKindAndTakeTheirName)
{
    // In the first case A is out of state and C is in class UNC, yet both stand in one list with
    // B: 35, 30 and 20 give the three places. In the second, ram=5 against ram=4 puts A ahead
    // despite B's 9 hits, so A is the one card picked, while SORank still makes B #1.
    const std::vector<Case> cases{
        {"class places across events and classes, no split in a State match", {MatchLevel::State, false, 1, 1, 3},
         {{"A", "N1", "Rifle", "AAA", 30, "out"}, {"B", "N1", "Pistol", "C", 35}, {"C", "N1", "Rifle", "UNC", 20},
          {"D", "N1", "Rifle", "AAA", 40, "re"}, {"E", "N2", "Lever", "A", 10}},
         {{"B", "1P"}, {"A", "2P"}, {"C", "3P"}, {"D", ""}, {"E", "1P"}}},
        {"with the table: ranks by SORank, places by the counts before the ShootOff hits",
         {MatchLevel::Regional, true, 1, 1, 1},
         {{"A", "N3", "X", "AAA", 38, "ram=5 rank=2"}, {"B", "N3", "Y", "AAA", 38, "ram=4 so=9 rank=1"}},
         {{"A", "P#2"}, {"B", "#1"}}},
    };
    checkCases(cases);
    // Reads the match of the last case, where A is an N3 card and so carries the third NS name.
    EXPECT_EQ(fieldOf("A", "Notes"), "Third");
    start({MatchLevel::Local, false, 1, 1, 3}, {{"A", "N2", "Lever", "A", 10}, {"R", "N2", "Lever", "A", 10, "re"}});
    pick(MatchLevel::Local);
    EXPECT_EQ(fieldOf("A", "Notes"), "Lever Action Pistols"); // cut to the field's 20 characters
    EXPECT_EQ(fieldOf("R", "Notes"), "");                     // a re-entry is left alone
}

TEST_F(Awards, ClearingReachesEveryCardWhateverTheFilterAndKeepsTheShootOffResults)
{
    // A carries award flags next to the manual title and a shoot-off rank, and B lies outside the
    // filter set below, so a clearing that walked only the view would miss it.
    start({MatchLevel::Regional, true, 1, 1, 3},
          {{"A", "BB", "P", "AAA", 38, "P C 1 2 3 T #4 uc rank=2"}, {"B", "SB", "P", "AAA", 30, "P #1 u1"}});
    dm->ScoreCards->close();
    dm->ScoreCards->setFilter("Kind = 'BB'");
    dm->ScoreCards->setFiltered(true);
    dm->ScoreCards->open();
    dm->ScoreCards->last();
    awards::ClearAwardFlags(*dm);
    expectAwards({{"A", ""}, {"B", ""}});
    // The manual flags and SORank are what the next pick works from; clearing them would lose
    // entries that no pick can restore.
    EXPECT_EQ(fieldOf("A", "UChamp"), "True");
    EXPECT_EQ(fieldOf("A", "SORank"), "2");
    EXPECT_EQ(fieldOf("B", "UFirst"), "True");
    EXPECT_TRUE(dm->ScoreCards->filtered());
    EXPECT_EQ(dm->ScoreCards->recNo(), 1);
    EXPECT_EQ(dm->ScoreCards->fieldByName("Shooter")->asString(), "A");
}

TEST_F(Awards, APickerLeavesTheScoreCardsUnfilteredOnTheirFirstCard)
{
    start({MatchLevel::Regional, false, 1, 1, 3}, {{"A", "SB", "P", "AAA", 30}, {"B", "BB", "P", "AAA", 38}});
    dm->ScoreCards->close();
    // The filter hides the very card the BB picker has to mark, so B's title shows that picking
    // does not depend on the view it finds.
    dm->ScoreCards->setFilter("Kind = 'SB'");
    dm->ScoreCards->setFiltered(true);
    dm->ScoreCards->open();
    awards::PickWinners(*dm, matchOf(MatchLevel::Regional), awards::discipline("BB"));
    // Differs from ClearAwardFlags, which puts the caller's filter back.
    EXPECT_FALSE(dm->ScoreCards->filtered());
    EXPECT_EQ(dm->ScoreCards->recordCount(), 2);
    EXPECT_EQ(dm->ScoreCards->recNo(), 1);
    expectAwards({{"A", ""}, {"B", "C1P"}}); // one discipline only
}

// The result command: clear, pick, read and (Print > Leaders) clear again, as one transaction.
TEST_F(Awards, AResultCommandReadsItsFlagsInsideOneTransaction)
{
    // Old starts with marks of an earlier pick. They have to be gone after a completed command and
    // back again after a failed one.
    const std::vector<CardSpec> cards{{"A", "BB", "P", "AAA", 38}, {"B", "BB", "P", "AAA", 30}, {"Old", "SB", "P", "A", 20, "P 2"}};
    struct Run {
        const char* title;
        awards::AfterReading after;
        bool failInRead;
        std::vector<Expect> after_;
    };
    const std::vector<Run> runs{
        {"Show > Leaders keeps its flags", awards::AfterReading::KeepFlags, false,
         {{"A", "C1P"}, {"B", "2P"}, {"Old", ""}}},
        {"Print > Leaders clears them again", awards::AfterReading::ClearAfterReading, false,
         {{"A", ""}, {"B", ""}, {"Old", ""}}},
        {"an error rolls every write back", awards::AfterReading::ClearAfterReading, true,
         {{"A", ""}, {"B", ""}, {"Old", "2P"}}},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.title);
        start({MatchLevel::Regional, false, 1, 1, 3}, cards);
        OpenMatch m = matchOf(MatchLevel::Regional);
        // Without SB in the match Old is cleared but not picked again; otherwise it would lead its
        // event and turn up among the leaders.
        m.HasSB = false;
        QStringList read;
        auto readLeaders = [&] {
            // Queries the database that holds the command's transaction, so it sees flags that are
            // not yet committed.
            db::Query leaders(dm->Database2);
            leaders.setSql("select * from scorecard where (Picked = true) order by Total DESC");
            leaders.open();
            for (leaders.first(); !leaders.eof(); leaders.next())
                read << leaders.fieldByName("Shooter")->asString();
            // Thrown after the rows are read, so the failing run has also collected A and B, and
            // its clearing and picking are already written and must be undone.
            if (run.failInRead)
                throw db::Error("the disk went away");
        };
        try {
            awards::RunResultCommand(*dm, [&] { awards::PickLeaders(*dm, m); }, readLeaders, run.after);
            // Reached only when the command returns normally, so an error that the command kept to
            // itself would fail here.
            EXPECT_FALSE(run.failInRead);
        } catch (const db::Error& e) {
            EXPECT_TRUE(run.failInRead) << e.what();
        }
        EXPECT_EQ(read, QStringList({"A", "B"}));
        // Holds on both ways out: the transaction has ended whether the command finished or threw.
        EXPECT_EQ(dm->Database2->activeTransaction(), nullptr);
        expectAwards(run.after_);
    }
}

// The main window's pickers read its match level, disciplines and NS names.
TEST_F(WindowAwards, TheMainWindowsPickersUseTheOpenMatch)
{
    openMatchOf(settingsOf({MatchLevel::State, false, 1, 1, 3}), false,
                {{"O", "BB", "P", "AAA", 39, "out"},
                 {"I", "BB", "P", "AAA", 36},
                 {"N", "N4", "Any", "A", 10},
                 {"F", "FP", "P", "B", 20}},
                {}, {"a", "b", "c", "Fourth Event"});
    form->PickBBWinners();
    form->PickNSWinners();
    expectAwards({{"O", "C1P"}, {"I", "C1P"}, {"N", "1P"}, {"F", ""}});
    EXPECT_EQ(fieldOf("N", "Notes"), "Fourth Event");
    form->ClearAwardFlags();
    form->PickFPWinners();
    expectAwards({{"O", ""}, {"I", ""}, {"N", ""}, {"F", "C1P"}});
}

TEST_F(Awards, TheLeadersPickOnlyTheDisciplinesOfTheMatch)
{
    start({MatchLevel::Regional, false, 1, 1, 3},
          {{"B", "BB", "P", "AAA", 39}, {"H", "HS", "UHS", "AAA", 30}, {"S", "SB", "P", "AAA", 39},
           {"F", "FS", "UFS", "AAA", 30}, {"P", "FP", "P", "AAA", 30}, {"A", "AP", "P", "AAA", 30},
           {"N", "N1", "X", "AAA", 30}});
    OpenMatch m = matchOf(MatchLevel::Regional);
    m.HasSB = m.HasAP = m.HasNSCards = false;
    // Picks with every discipline that matchOf switches on, so S, A and N may hold marks. They end
    // up empty only if the leaders clear the whole match and then pass over the three groups
    // switched off above.
    pick(MatchLevel::Local); // a previous pick that the leaders clear first
    awards::PickLeaders(*dm, m);
    expectAwards({{"B", "C1P"}, {"H", "C1P"}, {"S", ""}, {"F", ""}, {"P", "C1P"}, {"A", ""}, {"N", ""}});
}
