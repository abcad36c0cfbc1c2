// The write-back of the analysed shoot-off table to the score cards, over small matches: the places
// in each tie, the shoot-off scores, the manual flags and the champion rule at each match level; a
// settled group, NS rows; another workstation's change refused with nothing written.
#include "shootoff/work/ShootOffWriteBack.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "shootoff/ShootOffFixture.h"
#include "shootoff/work/ShootOffAnalysis.h"
#include "support/FileLockPeer.h"

namespace {

using namespace shootofftest;

// One small match and the cards expected after its shoot-off results are written back.
struct WriteBackCase {
    const char* title;
    MatchLevel level;
    std::vector<RowSpec> rows;
    // The text is place, shoot-off score and flag: "2 8 2" is second place, stages 5 + 3 = 8 and
    // the flag for second. The letter c marks the champion and a dash no flag. A card left out of
    // this map is not checked.
    std::map<std::string, std::string> cards; // by TROVAnumber, as cardResults gives them
    // Cards that have no shoot-off row but can still matter, for example by holding a better score
    // in the class.
    std::vector<CardSpec> extra = {};
    // With false the analysis is skipped, as it would replace the typed ranks the case is about.
    bool analyze = true; // false: the ranks as typed
};

// Runs the two steps in their working order: the analysis numbers the rows, then the write-back
// carries the result to the cards.
class WriteBack : public ShootOffFixture {
protected:
    // After the cards, checks the state in which the data sets are left, which has to be the same
    // for every case.
    void checkWriteBacks(const std::vector<WriteBackCase>& cases)
    {
        for (const WriteBackCase& c : cases) {
            SCOPED_TRACE(c.title);
            startTable(c.level, c.rows, c.extra);
            if (c.analyze)
                shootoff::AnalyzeShootOffs(*dm, matchOf(c.level), high, {});
            shootoff::WriteShootOffResults(*dm, matchOf(c.level));
            const auto got = cardResults();
            // A card that is not found is compared as "no card", so the case fails with a readable
            // message instead of an exception from at().
            for (const auto& [card, expected] : c.cards)
                EXPECT_EQ(got.count(card) ? got.at(card) : "no card", expected) << "card " << card;
            // The cards and the shoot-off table must be left open and unfiltered, so that whoever
            // uses them next sees all records; the two queries must be left closed.
            EXPECT_TRUE(dm->ScoreCards->active());
            EXPECT_FALSE(dm->ScoreCards->filtered());
            EXPECT_TRUE(dm->SOffTable->active());
            EXPECT_FALSE(dm->SOffTable->filtered());
            EXPECT_FALSE(dm->SortQ->active());
            EXPECT_FALSE(dm->SOQry->active());
            EXPECT_FALSE(dm->SOQry->filtered());
        }
    }
};

// The stage sums are A 8, B 9 and C 6. A and B are level after the first stage and the second
// decides, so the places run B, A, C. Shared by the cases of the three match levels and by the
// refused write.
const std::vector<RowSpec> threeWay{
    {"A", "BB", "P", "A", 40, {5, 3}}, {"B", "BB", "P", "A", 40, {5, 4}}, {"C", "BB", "P", "A", 40, {4, 2}}};

// With the same three rows the winner's flag is 1 at Local and c at Regional and State, while
// second and third keep 2 and 3. Stage scores are rounded one by one: 9.6 counts 10 and 0.4 counts
// 0, so X has 10.
TEST_F(WriteBack, PlacesScoresAndFlagsByGroup)
{
    // Place and flag can differ, since the place counts within the tie and the flag within the
    // class: with T alone at 40, Q wins the tie of the 38s as place 1 but gets flag 2. For the N2
    // rows the level changes the order: at State, Ram 4 puts Q first with a score of 1, and at
    // Local the scores 5, 4, 1 put Q last.
    checkWriteBacks({
        {"three-way at the event top, Local: the champion takes UFirst; a card of no group keeps its report rank",
         MatchLevel::Local,
         threeWay,
         {{"B", "1 9 1"}, {"A", "2 8 2"}, {"C", "3 6 3"}, {"L", "0 0 - #2"}},
         {{"L", "BB", "P", "A", 30, "u2 rank=4 #2"}}},
        {"three-way at the event top, Regional: the champion takes UChamp only",
         MatchLevel::Regional,
         threeWay,
         {{"B", "1 9 c"}, {"A", "2 8 2"}, {"C", "3 6 3"}, {"L", "0 0 -"}},
         {{"L", "BB", "P", "A", 30, "uc"}}},
        {"three-way at the event top, State",
         MatchLevel::State,
         threeWay,
         {{"B", "1 9 c"}, {"A", "2 8 2"}, {"C", "3 6 3"}}},
        {"lone rows: 9.6 counts 10, a blank 0",
         MatchLevel::Regional,
         {{"X", "SB", "U", "AA", 40, {9.6, 0, 0.4}}, {"Y", "SB", "U", "A", 40, {9, 4}}},
         {{"X", "1 10 c"}, {"Y", "1 13 1"}}},
        {"below the event top: the card the animal count settled keeps place 1",
         MatchLevel::Regional,
         {{"B", "BB", "S", "A", 38, {4}, "ram=9 nocard"}, {"C", "BB", "S", "A", 38, {3}, "ram=9 nocard"}},
         {{"A", "1 0 1"}, {"B", "2 4 2"}, {"C", "3 3 3"}, {"T", "0 0 -"}},
         {{"T", "BB", "S", "AA", 40},
          {"A", "BB", "S", "A", 38, "ram=10"},
          {"B", "BB", "S", "A", 38, "ram=9"},
          {"C", "BB", "S", "A", 38, "ram=9"}}},
        {"Local, 40 alone in the class: the shoot-off winner of two 38s takes second",
         MatchLevel::Local,
         {{"P", "AP", "U", "B", 38, {2}}, {"Q", "AP", "U", "B", 38, {5}}},
         {{"Q", "1 5 2"}, {"P", "2 2 3"}, {"T", "0 0 -"}},
         {{"T", "AP", "U", "B", 40}}},
        {"Local: a re-entry ahead by the animal count takes a place but no flag",
         MatchLevel::Local,
         {{"P", "FP", "P", "A", 38, {2}, "ram=9"}, {"Q", "FP", "P", "A", 38, {5}, "ram=9"}},
         {{"X", "1 0 -"}, {"Q", "2 5 1"}, {"P", "3 2 2"}},
         {{"X", "FP", "P", "A", 38, "re ram=10"}}},
        {"typed ranks: the Rank order, rows without one last by the animal count",
         MatchLevel::Local,
         {{"P", "SB", "S", "B", 30, {}, "rank=2"},
          {"Q", "SB", "S", "B", 30, {}, "rank=1"},
          {"R", "SB", "S", "B", 30, {}, "ram=3"},
          {"S", "SB", "S", "B", 30, {}, "ram=4"}},
         {{"Q", "1 0 1"}, {"P", "2 0 2"}, {"S", "3 0 3"}, {"R", "4 0 -"}},
         {{"T", "SB", "S", "A", 40}},
         false},
        {"State: a group's residencies placed apart, against their own cards above",
         MatchLevel::State,
         {{"P", "HS", "UHS", "C", 30, {2}},
          {"Q", "HS", "UHS", "C", 30, {3}},
          {"R", "HS", "UHS", "C", 30, {4}, "out"},
          {"S", "HS", "UHS", "C", 30, {1}, "out"}},
         {{"Q", "1 3 2"}, {"P", "2 2 3"}, {"R", "1 4 1"}, {"S", "2 1 2"}, {"Z", "0 0 -"}},
         {{"T", "HS", "UHS", "C", 35}, {"W", "HS", "UHS", "A", 36, "out"}, {"Z", "HS", "UHS", "B", 30, "out"}}},
        {"a settled group keeps no stale place; NS rows: the shoot-off score and their places, no flag",
         MatchLevel::Regional,
         {{"N", "N1", "", "", 20, {3, 4}, "card=u1"}, {"M", "N1", "", "", 20, {2}}},
         {{"N", "1 7 -"}, {"M", "2 2 -"}, {"G", "0 6 -"}},
         {{"G", "BB", "P", "A", 38, "rank=2 so=6 u2 uc"}}},
        {"NS outside a Local match: the rams first, then the shoot-off score; a card outside the tie has no place",
         MatchLevel::State,
         {{"P", "N2", "", "", 25, {5}, "ram=3"},
          {"Q", "N2", "", "", 25, {1}, "ram=4 out"},
          {"R", "N2", "", "", 25, {4}, "ram=3"}},
         {{"Q", "1 1 -"}, {"P", "2 5 -"}, {"R", "3 4 -"}, {"L", "0 0 -"}},
         {{"L", "N2", "", "", 24}}},
        {"NS in a Local match: the shoot-off score first, as its class places go",
         MatchLevel::Local,
         {{"P", "N2", "", "", 25, {5}, "ram=3"},
          {"Q", "N2", "", "", 25, {1}, "ram=4"},
          {"R", "N2", "", "", 25, {4}, "ram=3"}},
         {{"P", "1 5 -"}, {"R", "2 4 -"}, {"Q", "3 1 -"}}},
    });
}

// The write must be all or nothing: if one card was changed by someone else, no card of the tie
// may be written.
TEST_F(WriteBack, AnotherWorkstationsChangeLeavesEveryCardAsItWas)
{
    // L carries an old flag and rank of its own, so clearing such leftovers before the refusal
    // would show up too.
    startTable(MatchLevel::Local, threeWay, {{"L", "BB", "P", "A", 30, "u2 rank=4"}});
    shootoff::AnalyzeShootOffs(*dm, matchOf(MatchLevel::Local), high, {});
    // Reopened ahead of the other process's update, so the table is opened on card C as it was
    // before that change.
    dm->ScoreCards->close();
    dm->ScoreCards->open();
    const auto before = cardResults();
    // Another process changes C, one of the three cards to be written. Without that change there
    // is nothing to refuse, hence ASSERT.
    ASSERT_TRUE(testsupport::FileLockPeer::execute(dm->Database2->resolve("ScoreCard.DB"),
                                                   "UPDATE records SET Pistol = 'Other' WHERE TROVAnumber = 'C'"));
    EXPECT_THROW(shootoff::WriteShootOffResults(*dm, matchOf(MatchLevel::Local)), db::Error);
    // All cards are compared, as A or B could have been written before the conflict on C was met.
    EXPECT_EQ(cardResults(), before);
    // The other workstation's value must survive; the refused write may not put the old one back.
    EXPECT_EQ(fieldOf("C", "Pistol"), "Other");
}

} // namespace
