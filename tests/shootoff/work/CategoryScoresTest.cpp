// The category score tables over small matches: every cell of the three tables compared, so a cell
// left over from an earlier refresh or written for a category the match lacks shows, whether the cells
// come from the file or from the cards read already; and the scratch query and the score-card table
// put back as they were.
#include "shootoff/work/CategoryScores.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "results/AwardFixture.h"

#include <cstring>

namespace {

using namespace awardtest;

// A cell: 'E' EventHighScores (cls empty), 'T' ClassTopScores, 'C' AwardCutoffScores.
struct CellSpec {
    // Picks the array that expectTables writes to. Only 'E' and 'T' are tested for, so a mistyped
    // letter would be taken as 'C'.
    char table;
    const char* kind; // "NS" for N1 to N4
    // 1 for out-of-state cards of a State match, otherwise 0. It selects the kind slot together
    // with the kind, so the two residencies never share a cell.
    int half;
    // For "NS" this is the card's Kind, such as "N2": cards with Events X and Y then fall into the
    // same category.
    const char* event;
    // Looked up in classNames(). The NS cells give "INT" to reach class slot 0, whatever class the
    // cards carry.
    const char* cls;
    int value;
};

struct CellCase {
    const char* title;
    MatchLevel level;
    // How many places of a class win awards, which decides the cut cells: the cut is the total of
    // the card at this place, or 0 when the class has fewer cards.
    int places;
    std::vector<CardSpec> cards;
    std::vector<CellSpec> cells; // every other cell is 0
};

// The three tables sit in one plain struct so that a single memset can fill or clear them
// together. Keep the members plain arrays, as a member with a constructor or owned memory would
// break that.
struct Tables {
    shootoff::EventCells high;
    shootoff::ClassCells top;
    shootoff::ClassCells cut;
};

class Categories : public AwardFixture {
protected:
    // Has no initial values: a test that compares it calls fillWithLeftovers first, then a
    // refresh.
    Tables got;

    // Hands the refresh the arrays of got to write into, so the results are read from got
    // afterwards.
    shootoff::CategoryCells cells() { return {got.high, got.top, got.cut}; }

    // Two bytes of 0x07 make each quint16 cell 0x0707, or 1799, a value no case expects. A cell
    // the refresh fails to write therefore shows up, even where 0 is wanted.
    void fillWithLeftovers() { std::memset(&got, 0x07, sizeof got); }

    // Builds the complete expected tables from the few cells listed, then compares slot by slot.
    // It returns void because ASSERT_NE needs that, and a failed assertion leaves only this
    // function, so the caller carries on with its next step.
    static void expectTables(const Tables& actual, const std::vector<CellSpec>& specs)
    {
        Tables want;
        // Starting from zero is what makes an unlisted cell mean "must be 0" and not "don't care".
        std::memset(&want, 0, sizeof want);
        for (const CellSpec& s : specs) {
            const shootoff::CategoryKind& kind = shootoff::categoryKind(s.kind);
            const auto e = std::find_if(kind.events.begin(), kind.events.end(),
                                        [&](const shootoff::CategoryEvent& ev) { return ev.event == s.event; });
            // Stops on an event the kind doesn't have, before the end iterator is dereferenced for
            // its slot below.
            ASSERT_NE(e, kind.events.end()) << s.kind << " " << s.event;
            const int k = shootoff::kindSlot(kind, s.half);
            // indexOf gives -1 for the empty class of an 'E' cell, and max turns that into 0,
            // which the event table never uses. A misspelt class also ends up in slot 0 without an
            // error of its own.
            const int c = std::max<int>(0, int(shootoff::classNames().indexOf(s.cls)));
            quint16& cell = s.table == 'E'   ? want.high[k][e->slot]
                            : s.table == 'T' ? want.top[k][e->slot][c]
                                             : want.cut[k][e->slot][c];
            cell = quint16(s.value);
        }
        // Walks all the slots, not just the listed ones, so a value written to the wrong category
        // fails twice: once where it is missing and once where it landed.
        for (int k = 0; k < shootoff::KindSlots; ++k)
            for (int e = 0; e < shootoff::EventSlots; ++e) {
                EXPECT_EQ(actual.high[k][e], want.high[k][e]) << "EventHighScores[" << k << "][" << e << "]";
                for (int c = 0; c < shootoff::ClassSlots; ++c) {
                    EXPECT_EQ(actual.top[k][e][c], want.top[k][e][c])
                        << "ClassTopScores[" << k << "][" << e << "][" << c << "]";
                    EXPECT_EQ(actual.cut[k][e][c], want.cut[k][e][c])
                        << "AwardCutoffScores[" << k << "][" << e << "][" << c << "]";
                }
            }
    }

    // Runs each case by both routes: first the refresh that reads through the data module, then
    // the one given the cards. start comes first because both need the case's cards in place.
    void checkCells(const std::vector<CellCase>& cases)
    {
        for (const CellCase& c : cases) {
            SCOPED_TRACE(c.title);
            start({c.level, true, 1, 1, c.places}, c.cards);
            fillWithLeftovers();
            shootoff::RefreshCategoryScores(*dm, matchOf(c.level), cells());
            expectTables(got, c.cells);
            expectFromCardsRead(matchOf(c.level), c.cells);
        }
    }

    // The shoot-off build fills the tables from the cards the tie marking read, not from the file: the
    // same cells.
    void expectFromCardsRead(const OpenMatch& m, const std::vector<CellSpec>& specs)
    {
        SCOPED_TRACE("from the cards read");
        // Without this second fill the right values from the first refresh would still be in got,
        // and a refresh that wrote nothing would pass.
        fillWithLeftovers();
        const awards::MatchCards cards(*dm);
        shootoff::RefreshCategoryScores(m, cells(), cards.cards());
        expectTables(got, specs);
    }
};

TEST_F(Categories, CellsOfSmallMatches)
{
    // Equal totals each use up a place: with 40, 38, 38, 35, 30 and three places the third card
    // has 38, so the cut is 38 and not 35. In the NS case the in-state 30 and 28 fill two places
    // and give a cut of 28, while the single out-of-state 27 gives a top but no cut. The
    // re-entry's 40 is left out of the event high too, which is 37.
    checkCells({
        {"AwardPlaces 3: top 40, cut 38",
         MatchLevel::Local,
         3,
         {{"A", "AP", "P", "A", 40},
          {"B", "AP", "P", "A", 38},
          {"C", "AP", "P", "A", 38},
          {"D", "AP", "P", "A", 35},
          {"E", "AP", "P", "A", 30}},
         {{'E', "AP", 0, "P", "", 40}, {'T', "AP", 0, "P", "A", 40}, {'C', "AP", 0, "P", "A", 38}}},
        {"AwardPlaces 1: the cut is the top",
         MatchLevel::Local,
         1,
         {{"A", "BB", "U", "B", 40}, {"B", "BB", "U", "B", 38}},
         {{'E', "BB", 0, "U", "", 40}, {'T', "BB", 0, "U", "B", 40}, {'C', "BB", 0, "U", "B", 40}}},
        {"AwardPlaces 0: no cut",
         MatchLevel::Local,
         0,
         {{"A", "BB", "U", "B", 40}, {"B", "BB", "U", "B", 38}},
         {{'E', "BB", 0, "U", "", 40}, {'T', "BB", 0, "U", "B", 40}}},
        {"two cards with AwardPlaces 3: no cut; exactly three: the third",
         MatchLevel::Local,
         3,
         {{"A", "SB", "S", "AA", 31},
          {"B", "SB", "S", "AA", 29},
          {"C", "SB", "S", "C", 20},
          {"D", "SB", "S", "C", 19},
          {"E", "SB", "S", "C", 18}},
         {{'E', "SB", 0, "S", "", 31},
          {'T', "SB", 0, "S", "AA", 31},
          {'T', "SB", 0, "S", "C", 20},
          {'C', "SB", 0, "S", "C", 18}}},
        {"UNC counts for the event high only",
         MatchLevel::Local,
         3,
         {{"A", "FP", "PAS", "UNC", 44}, {"B", "FP", "PAS", "AAA", 30}},
         {{'E', "FP", 0, "PAS", "", 44}, {'T', "FP", 0, "PAS", "AAA", 30}}},
        {"SB PSS and PA, BB UAS class A belong to no category; AP R has its own",
         MatchLevel::Local,
         1,
         {{"A", "AP", "R", "A", 40},
          {"B", "SB", "PSS", "A", 40},
          {"C", "SB", "PA", "A", 40},
          {"D", "BB", "UAS", "A", 40},
          {"E", "AP", "UAS", "C", 12}},
         {{'E', "BB", 0, "UAS", "", 40},
          {'E', "AP", 0, "UAS", "", 12},
          {'T', "AP", 0, "UAS", "C", 12},
          {'C', "AP", 0, "UAS", "C", 12},
          {'E', "AP", 0, "R", "", 40},
          {'T', "AP", 0, "R", "A", 40},
          {'C', "AP", 0, "R", "A", 40}}},
        {"a State match counts each residency apart",
         MatchLevel::State,
         1,
         {{"A", "HS", "UHS", "AA", 36}, {"B", "HS", "UHS", "AA", 39, "out"}, {"C", "HS", "UASHS", "INT", 20, "out"}},
         {{'E', "HS", 0, "UHS", "", 36},
          {'T', "HS", 0, "UHS", "AA", 36},
          {'C', "HS", 0, "UHS", "AA", 36},
          {'E', "HS", 1, "UHS", "", 39},
          {'T', "HS", 1, "UHS", "AA", 39},
          {'C', "HS", 1, "UHS", "AA", 39},
          {'E', "HS", 1, "UASHS", "", 20},
          {'T', "HS", 1, "UASHS", "INT", 20},
          {'C', "HS", 1, "UASHS", "INT", 20}}},
        {"outside a State match half 0 counts every card and half 1 is 0",
         MatchLevel::Regional,
         1,
         {{"A", "FS", "UFS", "B", 25}, {"B", "FS", "UFS", "B", 27, "out"}},
         {{'E', "FS", 0, "UFS", "", 27}, {'T', "FS", 0, "UFS", "B", 27}, {'C', "FS", 0, "UFS", "B", 27}}},
        {"a re-entry best in its class is not the top and pushes no cut",
         MatchLevel::Local,
         2,
         {{"R", "BB", "P", "A", 40, "re"}, {"A", "BB", "P", "A", 37}, {"B", "BB", "P", "A", 36}},
         {{'E', "BB", 0, "P", "", 37}, {'T', "BB", 0, "P", "A", 37}, {'C', "BB", 0, "P", "A", 36}}},
        {"NS: one category per Kind, slot of its digit, class slot 0",
         MatchLevel::State,
         2,
         {{"A", "N2", "X", "A", 30}, {"B", "N2", "Y", "B", 28}, {"C", "N2", "Y", "B", 27, "out"}},
         {{'E', "NS", 0, "N2", "", 30},
          {'T', "NS", 0, "N2", "INT", 30},
          {'C', "NS", 0, "N2", "INT", 28},
          {'E', "NS", 1, "N2", "", 27},
          {'T', "NS", 1, "N2", "INT", 27}}},
        {"an empty match: every cell 0", MatchLevel::State, 3, {}, {}},
    });
}

TEST_F(Categories, FractionsAndTheMatchesDisciplines)
{
    start({MatchLevel::Local, true, 1, 1, 1}, {});
    dm->ScoreCards->open();
    // Posts cards straight to the table with a double total, so that a fraction reaches the
    // refresh. Event and class stay the same, leaving Kind and Total as the only differences.
    auto add = [&](const char* kind, double total) {
        dm->ScoreCards->append();
        dm->ScoreCards->fieldByName("Kind")->setAsString(kind);
        dm->ScoreCards->fieldByName("Event")->setAsString("P");
        dm->ScoreCards->fieldByName("Class")->setAsString("A");
        dm->ScoreCards->fieldByName("Total")->setAsFloat(total);
        dm->ScoreCards->post();
    };
    // Both ways of dropping the half turn 38.5 into 38; rounding half up would give 39 in the
    // class cells. With one award place the cut equals the top.
    add("BB", 38.5); // the event high drops the fraction, the class cells round half to even
    add("FP", 30);
    OpenMatch m = matchOf(MatchLevel::Local);
    // The FP card with 30 stays in the file, yet no FP cell is expected: a discipline the match
    // doesn't hold is skipped even when it has cards.
    m.HasFP = false;
    fillWithLeftovers();
    shootoff::RefreshCategoryScores(*dm, m, cells());
    const std::vector<CellSpec> want{
        {'E', "BB", 0, "P", "", 38}, {'T', "BB", 0, "P", "A", 38}, {'C', "BB", 0, "P", "A", 38}};
    expectTables(got, want);
    expectFromCardsRead(m, want);
}

// Checks only the state of the query and the table, not the cells. The two passes pair an open
// query with an unfiltered table and a closed query with a filtered one, so both settings of each
// are covered.
TEST_F(Categories, SortQAndScoreCardsArePutBack)
{
    start({MatchLevel::State, true, 1, 1, 3}, {{"A", "BB", "P", "A", 40}, {"B", "SB", "P", "A", 30}});
    db::Query& q = *dm->SortQ;
    db::Table& t = *dm->ScoreCards;
    for (bool open : {true, false}) {
        SCOPED_TRACE(open ? "SortQ open" : "SortQ closed");
        // The first pass leaves the query open, so it is closed before its SQL and filter are set
        // again.
        q.close();
        q.setSql("select * from ScoreCard order by Total");
        q.setFilter("(Kind = 'SB')");
        q.setFiltered(true);
        if (open)
            q.open();
        t.close();
        t.setFilter("(Kind = 'BB')");
        // The filter text is set in both passes but is active only in the second, so a refresh
        // that restored the text and forgot the switch, or the reverse, would be caught.
        t.setFiltered(!open);
        t.open();
        shootoff::RefreshCategoryScores(*dm, matchOf(MatchLevel::State), cells());
        EXPECT_EQ(q.active(), open);
        EXPECT_EQ(q.sql().toStdString(), "select * from ScoreCard order by Total");
        EXPECT_EQ(q.filter().toStdString(), "(Kind = 'SB')");
        EXPECT_TRUE(q.filtered());
        // Being active isn't enough: the query must again hold its own filtered rows. Of the two
        // cards only B is SB, hence one record, and the cursor must stand on it.
        if (open) {
            EXPECT_EQ(q.recordCount(), 1);
            EXPECT_EQ(q.fieldByName("Shooter")->asString().toStdString(), "B");
        }
        EXPECT_TRUE(t.active());
        EXPECT_EQ(t.filter().toStdString(), "(Kind = 'BB')");
        EXPECT_EQ(t.filtered(), !open);
        // Unfiltered, the table shows both cards; with the BB filter on, only A. The count proves
        // that the filter takes effect and isn't merely stored.
        EXPECT_EQ(t.recordCount(), open ? 2 : 1);
    }
}

} // namespace
