// The whole road of a shoot-off without a window: the table built from the tied cards, stages typed,
// the ties the animal count settles removed, analysed, written back; the award pickers then place
// every competitor as the shoot-off decided.
#include "ShootOffFixture.h"
#include "platform/db/Table.h"
#include "results/work/TieMarking.h"
#include "shootoff/work/ShootOffAnalysis.h"
#include "shootoff/work/ShootOffBuild.h"
#include "shootoff/work/ShootOffWriteBack.h"
#include "shootoff/work/TieRemoval.h"

#include <QDir>

namespace {

using namespace shootofftest;

// Big Bore "P": A = B 40 at the event top (B shoots better); C 38 Ram 10 ahead of D = E 38 Ram 9 at the
// top of class A (E shoots better); F 36 alone above G 34 Ram 10 and H 34 Ram 9 in class B.
const std::vector<CardSpec> cards{{"A", "BB", "P", "AA", 40, "m"}, {"B", "BB", "P", "AA", 40, "m"},
                                  {"C", "BB", "P", "A", 38, "ram=10"}, {"D", "BB", "P", "A", 38, "ram=9"},
                                  {"E", "BB", "P", "A", 38, "ram=9"}, {"F", "BB", "P", "B", 36},
                                  {"G", "BB", "P", "B", 34, "ram=10"}, {"H", "BB", "P", "B", 34, "ram=9"}};
const std::map<std::string, double> stages{{"A", 3}, {"B", 5}, {"C", 1}, {"D", 2}, {"E", 4}, {"G", 1}, {"H", 2}};

struct RoadCase {
    const char* title;
    MatchLevel level;
    std::vector<std::string> rowsLeft; // after the removal, in stored order
    std::vector<awardtest::Expect> awards;
    std::map<std::string, std::string> results; // by card, as cardResults gives them
};

class Road : public ShootOffFixture {
protected:
    void typeStages()
    {
        db::Table& t = *dm->SOffTable;
        t.open();
        for (t.first(); !t.eof(); t.next()) {
            t.edit();
            t.fieldByName("R1")->setAsFloat(stages.at(t.fieldByName("Shooter")->asString().toStdString()));
            t.post();
        }
    }

    std::vector<std::string> rowNames()
    {
        std::vector<std::string> out;
        db::Table& t = *dm->SOffTable;
        for (t.first(); !t.eof(); t.next())
            out.push_back(t.fieldByName("Shooter")->asString().toStdString());
        return out;
    }
};

TEST_F(Road, ThePickersPlaceEveryoneAsTheShootOffDecided)
{
    const std::vector<RoadCase> cases{
        {"Regional: the class-top tie shoots off whole; the pickers rank by the shoot-off place", MatchLevel::Regional,
         {"E", "D", "C", "B", "A"},
         {{"A", "P#2"}, {"B", "CP#1"}, {"C", "P#3"}, {"D", "P#2"}, {"E", "P#1"}, {"F", "P#1"}, {"G", "P#2"}, {"H", "P#3"}},
         {{"A", "2 3 2"}, {"B", "1 5 c"}, {"C", "3 1 3"}, {"D", "2 2 2"}, {"E", "1 4 1"}, {"F", "0 0 -"}, {"G", "0 0 -"}}},
        {"Local: C keeps first by the animal count, E and D take second and third", MatchLevel::Local,
         {"E", "D", "B", "A"},
         {{"A", "2P"}, {"B", "1P"}, {"C", "1P"}, {"D", "3P"}, {"E", "2P"}, {"F", "1P"}, {"G", "2P"}, {"H", "3P"}},
         {{"A", "2 3 2"}, {"B", "1 5 1"}, {"C", "1 0 1"}, {"D", "3 2 3"}, {"E", "2 4 2"}, {"G", "0 0 -"}}},
    };
    for (const RoadCase& c : cases) {
        SCOPED_TRACE(c.title);
        start({c.level, true, 1, 1, 3}, cards);
        const OpenMatch m = matchOf(c.level);
        shootoff::BuildRequest request{m, {high, top, cut}, QDir(testsupport::buildFolder()).filePath("Template"),
                                       [] { return true; }, {}};
        ASSERT_EQ(shootoff::BuildShootOffTable(*dm, request), shootoff::BuildOutcome::Refilled);
        typeStages();
        shootoff::RefreshCategoryScores(*dm, m, {high, top, cut});
        shootoff::RemoveAnimalCountTies(*dm, m, {high, top, cut});
        EXPECT_EQ(rowNames(), c.rowsLeft);
        shootoff::AnalyzeShootOffs(*dm, m, high, {});
        shootoff::WriteShootOffResults(*dm, m);
        const auto got = cardResults();
        for (const auto& [card, expected] : c.results)
            EXPECT_EQ(got.at(card), expected) << "card " << card;
        pick(c.level);
        expectAwards(c.awards);
    }
}

// A State match's Air Pistol "R": two in-state members with the same total and the same counts in every
// bank at the top, an out-of-state card below them. The tie is marked, stands in the shoot-off table
// through the removal of ties the counts settle, and the shoot-off gives the event its champion.
TEST_F(Road, AnIdenticalAirPistolRevolverTieAtTheTopGetsItsChampion)
{
    start({MatchLevel::State, true, 1, 1, 3},
          {{"A", "AP", "R", "AAA", 34, "m"}, {"B", "AP", "R", "AA", 34, "m"}, {"C", "AP", "R", "A", 30, "m out"}});
    const OpenMatch m = matchOf(MatchLevel::State);
    awards::MarkTiedScores(*dm, m, {});
    expectAwards({{"A", "P"}, {"B", "P"}, {"C", ""}});
    shootoff::BuildRequest request{
        m, {high, top, cut}, QDir(testsupport::buildFolder()).filePath("Template"), [] { return true; }, {}};
    ASSERT_EQ(shootoff::BuildShootOffTable(*dm, request), shootoff::BuildOutcome::Refilled);
    dm->SOffTable->open();
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"B", "A"}));
    dm->SOffTable->close();
    typeStages();
    shootoff::RefreshCategoryScores(*dm, m, {high, top, cut});
    shootoff::RemoveAnimalCountTies(*dm, m, {high, top, cut});
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"B", "A"}));
    shootoff::AnalyzeShootOffs(*dm, m, high, {});
    shootoff::WriteShootOffResults(*dm, m);
    pick(MatchLevel::State);
    // B won the shoot-off: the in-state champion; A places first in its own class.
    expectAwards({{"A", "P#1"}, {"B", "CP#1"}, {"C", "CP#1"}});
}

} // namespace
