// The analysis over small shoot-off tables: the champion of each event, the numbers inside each tie of
// a class, by stages and then by counts; the residencies of a State match; the table shown afterwards
// through SortQ with the form's filter; the cards untouched.
#include "shootoff/work/ShootOffAnalysis.h"
#include "platform/db/Query.h"
#include "shootoff/ShootOffFixture.h"

namespace {

using namespace shootofftest;

// One small shoot-off table and the text expected for it. A result reads as name, number and, for
// a champion, C: "B 1 C" is row B, first in its tie and champion of its event, while "E 0" is a
// row that got no number.
struct AnalysisCase {
    const char* title;
    MatchLevel level;
    std::vector<RowSpec> rows;        // in stored order
    std::vector<std::string> ranks;   // per stored row, as rowResults gives them
    // These cards have no shoot-off row. A higher one takes the event's top away from the tied
    // rows: with T at 35, the rows at 30 are numbered but none of them becomes champion.
    std::vector<CardSpec> cards = {}; // cards beside those of the rows
};

class Analysis : public ShootOffFixture {
protected:
    // The level has to be the one the table was started with, as the match is built from it again
    // here. An empty filter stands for showing the whole table.
    void analyze(MatchLevel level, const QString& filter = {})
    {
        shootoff::AnalyzeShootOffs(*dm, matchOf(level), high, filter);
    }

    // Starts a fresh table for each case, so the same row names can be used again. A mismatch is
    // reported under the case's title and the loop goes on with the next case.
    void checkAnalyses(const std::vector<AnalysisCase>& cases)
    {
        for (const AnalysisCase& c : cases) {
            SCOPED_TRACE(c.title);
            startTable(c.level, c.rows, c.cards);
            analyze(c.level);
            // The whole list is compared, so a missing row, an extra one or a changed stored order
            // fails as well as a wrong number.
            EXPECT_EQ(rowResults(), c.ranks);
        }
    }
};

// In the first case R1 puts A and B (5) before C (4), and the second stage puts B (4) before A
// (3), which gives B 1, A 2, C 3. B is champion too, because the only other card, L, has 30
// against their 40.
TEST_F(Analysis, ChampionsAndTheNumbersOfEachTie)
{
    // The counts are looked at after the stages are found equal: with 4 each, Ram 6 puts B first,
    // and among the two with Ram 5, Turkey 2 puts D before A with 1. In the State case the
    // residents and the rows marked out form separate ties, so B at 40 and Q at 39 are both
    // champions. Where nothing differs, as with X and Y, stored order decides, so a change in the
    // order of reading would show here.
    checkAnalyses({
        {"three tied at the event top: the stages decide",
         MatchLevel::Regional,
         {{"A", "BB", "P", "A", 40, {5, 3}}, {"B", "BB", "P", "A", 40, {5, 4}}, {"C", "BB", "P", "A", 40, {4, 2}}},
         {"A 2", "B 1 C", "C 3"},
         {{"L", "BB", "P", "A", 30}}},
        {"R1 decides whatever the later stages hold",
         MatchLevel::Local,
         {{"A", "SB", "U", "B", 30, {8, 10, 10}}, {"B", "SB", "U", "B", 30, {9, 0, 0}}},
         {"A 2", "B 1"},
         {{"T", "SB", "U", "AA", 35}}},
        {"R10 decides after nine equal stages",
         MatchLevel::Local,
         {{"A", "SB", "U", "B", 30, {5, 5, 5, 5, 5, 5, 5, 5, 5, 2}},
          {"B", "SB", "U", "B", 30, {5, 5, 5, 5, 5, 5, 5, 5, 5, 3}}},
         {"A 2", "B 1"},
         {{"T", "SB", "U", "AA", 35}}},
        {"equal stages: Ram, then Turkey decide; AP S walks no class C",
         MatchLevel::Local,
         {{"A", "AP", "S", "B", 20, {4}, "ram=5 turkey=1"},
          {"B", "AP", "S", "B", 20, {4}, "ram=6"},
          {"D", "AP", "S", "B", 20, {4}, "ram=5 turkey=2"},
          {"E", "AP", "S", "C", 20},
          {"F", "AP", "S", "C", 20}},
         {"A 3", "B 1", "D 2", "E 0", "F 0"},
         {{"T", "AP", "S", "AA", 35}}},
        {"pairs at two totals and a lone row; below an untied better card no champion",
         MatchLevel::Regional,
         {{"A", "FP", "P", "AA", 30, {1}},
          {"B", "FP", "P", "AA", 30, {2}},
          {"C", "FP", "P", "AA", 33},
          {"D", "FP", "P", "AA", 35, {3}},
          {"E", "FP", "P", "AA", 35, {4}}},
         {"A 2", "B 1", "C 0", "D 2", "E 1"},
         {{"T", "FP", "P", "AA", 40}}},
        {"equal totals in different classes stay lone; the event's best is champion alone at its total",
         MatchLevel::Regional,
         {{"A", "BB", "S", "AA", 38, {2}}, {"B", "BB", "S", "B", 38, {3}}},
         {"A 0", "B 1 C"}},
        {"State match: a champion per residency, each residency numbered on its own",
         MatchLevel::State,
         {{"A", "BB", "U", "A", 40, {3}},
          {"B", "BB", "U", "A", 40, {4}},
          {"P", "BB", "U", "A", 39, {1}, "out"},
          {"Q", "BB", "U", "A", 39, {2}, "out"},
          {"E", "BB", "U", "C", 30, {1}},
          {"F", "BB", "U", "C", 30, {2}},
          {"G", "BB", "U", "C", 30, {3}, "out"},
          {"H", "BB", "U", "C", 30, {4}, "out"}},
         {"A 2", "B 1 C", "P 2", "Q 1 C", "E 2", "F 1", "G 2", "H 1"}},
        {"not a State match: one champion whatever the residency",
         MatchLevel::Regional,
         {{"A", "BB", "U", "A", 40, {3}}, {"B", "BB", "U", "A", 40, {4}, "out"}},
         {"A 2", "B 1 C"}},
        {"two rows of one Shooter text: both numbered",
         MatchLevel::Local,
         {{"Smith", "BB", "R", "AA", 36, {2}, "id=S1"}, {"Smith", "BB", "R", "AA", 36, {3}, "id=S2"}},
         {"Smith 2", "Smith 1"},
         {{"T", "BB", "R", "AAA", 40}}},
        {"rows equal in everything: numbered in stored order",
         MatchLevel::Local,
         {{"X", "BB", "R", "AA", 36, {2}}, {"Y", "BB", "R", "AA", 36, {2}}},
         {"X 1", "Y 2"},
         {{"T", "BB", "R", "AAA", 40}}},
        {"a UHSAS/UASHS pass numbered once each; only UASHS can be champion",
         MatchLevel::Regional,
         {{"H1", "HS", "UHSAS", "AA", 30, {3}},
          {"H2", "HS", "UHSAS", "AA", 30, {2}},
          {"U1", "HS", "UASHS", "AA", 30, {4}},
          {"U2", "HS", "UASHS", "AA", 30, {1}}},
         {"H1 2", "H2 3", "U1 1 C", "U2 4"}},
        {"a UHSAS row best of its event is no champion",
         MatchLevel::Regional,
         {{"H1", "HS", "UHSAS", "AA", 30, {5}}, {"H2", "HS", "UHSAS", "AA", 30, {2}}},
         {"H1 1", "H2 2"}},
        {"a typed Rank and a Champion flag are replaced",
         MatchLevel::Local,
         {{"A", "FS", "UFS", "B", 25, {1}, "rank=7 champ"},
          {"B", "FS", "UFS", "B", 22, {}, "rank=1"},
          {"C", "FS", "UFS", "B", 22, {}, "rank=1"}},
         {"A 0", "B 1", "C 2"},
         {{"T", "FS", "UFS", "A", 30}}},
        {"UNC: no number, but champion of its event; AP R champion from the cards",
         MatchLevel::Regional,
         {{"U", "AP", "P", "UNC", 40, {5}},
          {"V", "AP", "P", "UNC", 40, {3}},
          {"R1", "AP", "R", "B", 33, {2}},
          {"R2", "AP", "R", "B", 33, {1}}},
         {"U 1 C", "V 0", "R1 1 C", "R2 2"}},
        {"a re-entry above the tie holds no event top",
         MatchLevel::Regional,
         {{"A", "AP", "R", "B", 33, {1}}, {"B", "AP", "R", "B", 33, {2}}},
         {"A 2", "B 1 C"},
         {{"X", "AP", "R", "A", 38, "re"}}},
        {"NS rows and a discipline left out of the match's events keep nothing",
         MatchLevel::Regional,
         {{"N", "N1", "", "", 20, {5}, "rank=3 champ"},
          {"M", "N1", "", "", 20, {4}},
          {"S", "SB", "PSS", "A", 30, {5}},
          {"T", "SB", "PSS", "A", 30, {4}}},
         {"N 0", "M 0", "S 0", "T 0"}},
    });
}

TEST_F(Analysis, ADisciplineOffInTheMatchIsNotWalked)
{
    startTable(MatchLevel::Regional, {{"A", "BB", "P", "A", 40, {3}}, {"B", "BB", "P", "A", 40, {4}}});
    OpenMatch m = matchOf(MatchLevel::Regional);
    // Switched off after the table is started: the tied rows and their cards are there, and the
    // match handed to the analysis is the one thing that says BB is not shot. With BB on, 4
    // against 3 would number B first.
    m.HasBB = false;
    // Called directly, because analyze() would build its own match with BB still on.
    shootoff::AnalyzeShootOffs(*dm, m, high, {});
    EXPECT_EQ(rowResults(), (std::vector<std::string>{"A 0", "B 0"}));
}

// SortQ shows the table in the display order with the form's filter; the cards keep their flags.
TEST_F(Analysis, TheAnalysedTableIsShownWithTheFormsFilter)
{
    // Stored with the lower total first and class AA after A, so that stored order and display
    // order give different lists. S and T bring flags on their cards, which the last two checks
    // look for.
    startTable(MatchLevel::Regional, {{"A", "BB", "P", "A", 38, {3}},
                                      {"B", "BB", "P", "A", 38, {4}},
                                      {"C", "BB", "P", "AA", 40, {1}},
                                      {"D", "BB", "P", "AA", 40, {2}},
                                      {"S", "SB", "P", "A", 30, {1}, "card=u1"},
                                      {"T", "SB", "P", "A", 30, {2}, "card=uc"}});
    // Stands for a handler left from an earlier use of SortQ. It refuses every record, so the
    // lists below would be empty if it still applied after the analysis.
    dm->SortQ->setOnFilterRecord([](db::DataSet&) { return false; });
    // Walks the data set from its first record under whatever order and filter it has now, and
    // leaves it at its end.
    auto shown = [](db::DataSet& d) {
        std::vector<std::string> out;
        for (d.first(); !d.eof(); d.next())
            out.push_back(QStringLiteral("%1 %2")
                              .arg(d.fieldByName("Shooter")->asString(), d.fieldByName("Rank")->asString())
                              .toStdString());
        return out;
    };
    // The filter lets the four BB rows through and holds back S and T, which are SB.
    analyze(MatchLevel::Regional, "(Kind = 'BB') AND (Event = 'P')");
    EXPECT_EQ(dm->SortQ->sql(), shootoff::displayOrderSql());
    // The tie at 40 is shown before the one at 38, and in each the winner comes first: D (2)
    // before C (1), B (4) before A (3).
    EXPECT_EQ(shown(*dm->SortQ), (std::vector<std::string>{"D 1", "C 2", "B 1", "A 2"}));
    // The table takes the same filter but keeps stored order, so the same numbers appear in
    // another sequence.
    EXPECT_EQ(shown(*dm->SOffTable), (std::vector<std::string>{"A 2", "B 1", "C 2", "D 1"}));
    EXPECT_TRUE(dm->SOffTable->filtered());

    // The second run has no filter and has to clear the one the first run set, on the query and on
    // the table.
    analyze(MatchLevel::Regional);
    EXPECT_FALSE(dm->SortQ->filtered());
    EXPECT_FALSE(dm->SOffTable->filtered());
    // The SB tie now follows the BB rows, T with 2 before S with 1.
    EXPECT_EQ(shown(*dm->SortQ), (std::vector<std::string>{"D 1", "C 2", "B 1", "A 2", "T 1", "S 2"}));
    // The text is place, shoot-off score and flag. The table now numbers S second, yet its card
    // still has place 0 and the flag it started with: numbering the table does not write to the
    // cards.
    EXPECT_EQ(cardResults()["S"], "0 0 1");
    EXPECT_EQ(cardResults()["T"], "0 0 c");
}

// The State level is used, where the rows are also split by residency, so that those passes meet
// an empty table too.
TEST_F(Analysis, AnEmptyTableIsNoError)
{
    startTable(MatchLevel::State, {});
    analyze(MatchLevel::State);
    EXPECT_TRUE(rowResults().empty());
    // The query has to be open even with nothing to show.
    EXPECT_TRUE(dm->SortQ->active());
    EXPECT_EQ(dm->SortQ->recordCount(), 0);
}

} // namespace
