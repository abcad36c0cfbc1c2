// Tie marking over small matches: ties at the top member total and within a class, per discipline and
// residency, with re-entries and the Half Scale alias; and the pruning of the shoot-off table to the
// ties that decide an award.
#include "results/work/TieMarking.h"
#include "app/Main.h"
#include "app/work/CardRules.h"
#include "platform/db/Transaction.h"
#include "results/AwardFixture.h"
#include "results/AwardWindowFixture.h"

#include <array>
#include <deque>

namespace {

using namespace awardtest;

// A tie case: the cards and which of them end Picked ("P") or not ("").
struct TieCase {
    const char* title;
    MatchLevel level;
    // A card reads as name, Kind, event, class, total and a string of flags. The flags carry
    // membership ("m"), re-entry ("re"), residency ("out") and, through "id=A", a card that
    // belongs to the competitor of card A.
    std::vector<CardSpec> cards;
    // The list may name only some of the cards; a card left out of it is not compared.
    std::vector<Expect> expected;
};

// Adds nothing to its base. TEST_F takes the suite name from the class, so the window tests get a
// suite of their own.
class WindowTies : public AwardWindow {};

class Ties : public AwardFixture {
protected:
    // Starts a fresh match for each case, so the cases can reuse the same card names. It then
    // marks the ties and compares the Picked flags.
    void checkTies(const std::vector<TieCase>& cases)
    {
        for (const TieCase& c : cases) {
            SCOPED_TRACE(c.title);
            // The last number is the count of award places. Tie marking is expected to give the
            // same marks whatever it is; only the pruning tests vary it.
            start({c.level, false, 1, 1, 3}, c.cards);
            // No callback for the names is handed over, so the marking has to cope with an empty
            // one, even in the case that holds N2 and N3 cards.
            awards::MarkTiedScores(*dm, matchOf(c.level), {});
            expectAwards(c.expected);
        }
    }
};

} // namespace

// The top of a group is the highest total shot by a member on a card that is no re-entry. Cards at
// exactly that total tie across classes; below it, only equal totals within one class count.
TEST_F(Ties, TopTiesAreCountedFromTheTopMemberTotal)
{
    // In the first case C's 40 is no member's total, so the top is 38 and A and B tie there
    // although their classes differ. In the second no member sets a top, so it stays 0: the two
    // cards at 0 tie, while the two at 30 stand in different classes and do not. In the last, S
    // has the top total of 38 but is a re-entry and stays unmarked.
    checkTies({
        {"two members tied at the top; a non-member above them is not", MatchLevel::Regional,
         {{"A", "BB", "P", "AAA", 38, "m"}, {"B", "BB", "P", "AA", 38, "nra"}, {"C", "BB", "P", "A", 40}},
         {{"A", "P"}, {"B", "P"}, {"C", ""}}},
        {"a group without members: its top is 0", MatchLevel::Regional,
         {{"A", "BB", "P", "AAA", 30}, {"B", "BB", "P", "AA", 30}, {"Z", "BB", "P", "A", 0}, {"Y", "BB", "P", "B", 0}},
         {{"A", ""}, {"B", ""}, {"Z", "P"}, {"Y", "P"}}},
        {"one card at the top: no top tie, class pairs still marked", MatchLevel::Regional,
         {{"A", "BB", "U", "AAA", 38, "m"}, {"B", "BB", "U", "AA", 36, "m"}, {"C", "BB", "U", "AA", 36, "m"}},
         {{"A", ""}, {"B", "P"}, {"C", "P"}}},
        {"three equal totals in a class; equal totals in other classes below the top are no tie", MatchLevel::Local,
         {{"T", "SB", "S", "INT", 39, "m"}, {"A", "SB", "S", "B", 30}, {"B", "SB", "S", "B", 30},
          {"C", "SB", "S", "B", 30}, {"D", "SB", "S", "A", 28}, {"E", "SB", "S", "AA", 28}},
         {{"T", ""}, {"A", "P"}, {"B", "P"}, {"C", "P"}, {"D", ""}, {"E", ""}}},
        {"a re-entry never counts for the top nor stands in the list", MatchLevel::Regional,
         {{"R", "FP", "PAS", "A", 40, "m re"}, {"A", "FP", "PAS", "A", 38, "m"}, {"B", "FP", "PAS", "AA", 38, "m"},
          {"S", "FP", "PAS", "A", 38, "m re"}},
         {{"R", ""}, {"A", "P"}, {"B", "P"}, {"S", ""}}},
    });
}

// The two kinds of tie mark differently: a class pair marks by competitor, a top tie marks the
// single card.
TEST_F(Ties, ReEntriesFollowTheirCompetitorOnlyInAClassPair)
{
    // "A again" has 20 points in class C and ties with nobody, yet is marked because its
    // competitor A is in the AAA pair at 36. "A first" has the same 20 points but stays unmarked,
    // since A ties at the top of 38 and not in a class pair.
    checkTies({
        {"a class pair marks the competitors' re-entry cards too", MatchLevel::Local,
         {{"T", "AP", "P", "INT", 40, "m"}, {"A", "AP", "P", "AAA", 36}, {"B", "AP", "P", "AAA", 36},
          {"A again", "AP", "P", "C", 20, "re id=A"}},
         {{"T", ""}, {"A", "P"}, {"B", "P"}, {"A again", "P"}}},
        {"a top tie marks the row's own card, not an earlier re-entry of its competitor", MatchLevel::Local,
         {{"A first", "AP", "P", "C", 20, "re m id=A"}, {"A", "AP", "P", "AAA", 38, "m"}, {"B", "AP", "P", "AA", 38, "m"}},
         {{"A first", ""}, {"A", "P"}, {"B", "P"}}},
    });
}

TEST_F(Ties, EachDisciplineMarksItsOwnEventsAndResidencies)
{
    checkTies({
        {"Air Pistol R is marked; Small Bore PSS and PA, which no award is picked for, are not",
         MatchLevel::Local,
         {{"A", "AP", "R", "AAA", 30},
          {"B", "AP", "R", "AAA", 30},
          {"C", "SB", "PSS", "A", 30},
          {"D", "SB", "PSS", "A", 30},
          {"E", "SB", "PA", "A", 30},
          {"F", "SB", "PA", "A", 30},
          {"G", "AP", "USIS", "B", 25},
          {"H", "AP", "USIS", "B", 25}},
         {{"A", "P"}, {"B", "P"}, {"C", ""}, {"D", ""}, {"E", ""}, {"F", ""}, {"G", "P"}, {"H", "P"}}},
        {"a UHSAS card counts for the UASHS top but never stands in its list",
         MatchLevel::Local,
         {{"X", "HS", "UHSAS", "AAA", 39, "m"},
          {"A", "HS", "UASHS", "AAA", 38, "m"},
          {"B", "HS", "UASHS", "AA", 38, "m"},
          {"Y", "HS", "UHSAS", "AA", 38}},
         {{"X", ""}, {"A", ""}, {"B", ""}, {"Y", ""}}},
        {"Half Scale UHS, Fifth Scale and Big Bore tie on their own",
         MatchLevel::Local,
         {{"A", "HS", "UHS", "A", 30, "m"},
          {"B", "HS", "UHS", "B", 30, "m"},
          {"C", "FS", "UASFS", "AA", 20, "m"},
          {"D", "FS", "UASFS", "AAA", 20, "m"},
          {"E", "BB", "UAS", "AA", 20, "m"},
          {"F", "BB", "US", "AA", 20, "m"}},
         {{"A", "P"}, {"B", "P"}, {"C", "P"}, {"D", "P"}, {"E", ""}, {"F", ""}}},
        {"a State match splits each group by residency",
         MatchLevel::State,
         {{"I", "BB", "S", "A", 35, "m"},
          {"O", "BB", "S", "A", 35, "m out"},
          {"J", "BB", "S", "AA", 30, "m"},
          {"K", "BB", "S", "AA", 30, "m"}},
         {{"I", ""}, {"O", ""}, {"J", "P"}, {"K", "P"}}},
        {"an NS Kind is one group across events, also in a State match",
         MatchLevel::State,
         {{"A", "N2", "Rifle", "A", 30, "m"},
          {"B", "N2", "Pistol", "C", 30, "m out"},
          {"C", "N3", "Rifle", "A", 30, "m"}},
         {{"A", "P"}, {"B", "P"}, {"C", ""}}},
    });
}

// Every event the score card offers, a tie at its top between two members of different classes: marked
// wherever the award pickers place the event; Small Bore "PSS" and "PA" (Combine off) take no award, so
// a tie there decides nothing and stays unmarked. One match holds every event, each its own group.
TEST_F(Ties, EveryEventTheScoreCardOffersHasItsTopTieMarked)
{
    const std::array<QString, 4> noNames;
    for (const bool combine : {true, false})
        for (const MatchLevel level : {MatchLevel::Local, MatchLevel::State}) {
            SCOPED_TRACE(QStringLiteral("Combine %1%2")
                             .arg(combine ? "on" : "off", level == MatchLevel::State ? ", a State match" : "")
                             .toStdString());
            // The specs keep bare char pointers, so the byte arrays must live until checkTies has
            // run. A deque does not move its elements when it grows at the end.
            std::deque<QByteArray> texts; // what the specs point at
            auto text = [&texts](const QString& t) { return texts.emplace_back(t.toLatin1()).constData(); };
            TieCase c{"every event", level, {}, {}};
            for (const char* kind : {"BB", "HS", "SB", "FS", "FP", "AP"})
                for (const QString& event : cards::kindRow(QString::fromLatin1(kind), combine, noNames).events) {
                    // At least two classes are needed for each event, because the pair at the top
                    // must come from different ones; otherwise a class pair could explain the
                    // marks.
                    const QStringList classes = cards::classesFor(QString::fromLatin1(kind), event);
                    const char* e = text(event);
                    // Kind and event together keep the card names unique within the one match: for
                    // BB and P the three cards are BBPA, BBPB and BBPC.
                    const QString id = QStringLiteral("%1%2").arg(kind, event);
                    const char *a = text(id + "A"), *b = text(id + "B"), *low = text(id + "C");
                    c.cards.push_back({a, kind, e, text(classes.at(0)), 30, "m"});
                    c.cards.push_back({b, kind, e, text(classes.at(1)), 30, "m"});
                    // The third card shares the class of the second but is ten points lower, so it
                    // ties neither at the top nor in its class and must stay unmarked.
                    c.cards.push_back({low, kind, e, text(classes.at(1)), 20, "m"});
                    const bool awarded = event != "PSS" && event != "PA";
                    c.expected.push_back({a, awarded ? "P" : ""});
                    c.expected.push_back({b, awarded ? "P" : ""});
                    c.expected.push_back({low, ""});
                }
            checkTies({c});
        }
}

TEST_F(Ties, ExactlyTheTiedCardsStayPickedAndNamesApplyFirst)
{
    // Old starts out Picked but is alone in AAA with 20 points, below the top of 30, so the run
    // has to clear its flag. N is the only N1 card and ties with nobody, but it gives the match an
    // NS Kind.
    start({MatchLevel::Regional, false, 1, 1, 3},
          {{"Old", "BB", "P", "AAA", 20, "P C 1 #2"}, {"A", "BB", "P", "A", 30, "m"}, {"B", "BB", "P", "A", 30, "m"},
           {"N", "N1", "x", "A", 10, "m"}});
    int applied = 0;
    OpenMatch m = matchOf(MatchLevel::Regional);
    awards::MarkTiedScores(*dm, m, [&] {
        ++applied;
        EXPECT_EQ(dm->Database2->activeTransaction() != nullptr, true); // inside the command's transaction
    });
    EXPECT_EQ(applied, 1);
    expectAwards({{"Old", ""}, {"A", "P"}, {"B", "P"}, {"N", ""}});
    // The marking must hand the card table back unfiltered and on its first record.
    EXPECT_FALSE(dm->ScoreCards->filtered());
    EXPECT_EQ(dm->ScoreCards->recNo(), 1);

    m.HasNSCards = false; // no NS cards: the names are not applied
    awards::MarkTiedScores(*dm, m, [&] { ++applied; });
    EXPECT_EQ(applied, 1);

    // One discipline's marker adds its marks and clears nothing.
    awards::MarkTies(*dm, m, awards::tieDiscipline("FP"));
    // The match has no FP card, so the BB marks of the earlier run have to survive untouched.
    expectAwards({{"A", "P"}, {"B", "P"}});
}

// An exception from the callback must reach the caller and undo the whole run.
TEST_F(Ties, AFailureLeavesTheFlagsAsTheyWere)
{
    // A completed run would reverse all three flags: Old is in no tie and would lose its mark,
    // while A and B tie at 30 in N1 and would gain one. A partial write therefore shows up
    // whichever step made it.
    start({MatchLevel::Regional, false, 1, 1, 3}, {{"Old", "BB", "P", "AAA", 20, "P"}, {"A", "N1", "x", "A", 30, "m"},
                                              {"B", "N1", "y", "A", 30, "m"}});
    EXPECT_THROW(awards::MarkTiedScores(*dm, matchOf(MatchLevel::Regional), [] { throw db::Error("disk gone"); }), db::Error);
    expectAwards({{"Old", "P"}, {"A", ""}, {"B", ""}});
    // The failed run must also close its transaction, not just restore the flags.
    EXPECT_EQ(dm->Database2->activeTransaction(), nullptr);
}

// Pruning the shoot-off table below the award cut of each class.
namespace {

// A shoot-off row: competitor, Kind, event, class, total, in state.
struct PruneRow {
    const char* trova;
    const char* kind;
    const char* event;
    const char* cls;
    int total;
    // Rows are in state unless they say otherwise. A row for a card flagged "out" must pass false,
    // as nothing here derives it from the card.
    bool inState = true;
};

struct PruneCase {
    const char* title;
    // Passed to start as the match's award places, from which the pruning takes its cut.
    int awardPlaces;
    // The cut is worked out from these cards and not from the rows, so a competitor can take an
    // award place without having a row in the table.
    std::vector<CardSpec> cards;
    std::vector<PruneRow> rows;
    std::vector<const char*> kept; // the rows left, by competitor, in the table's order
};

class Prune : public AwardFixture {
protected:
    // Fills the shoot-off table, prunes it through the given filter, and returns the competitors
    // left in the whole table, in table order. The expected lists hold only the case's own rows,
    // so start has to leave the table empty.
    QStringList prune(const PruneCase& c, const QString& filter, const QString& event)
    {
        start({MatchLevel::State, true, 1, 1, c.awardPlaces}, c.cards);
        db::Table& t = *dm->SOffTable;
        t.open();
        for (const PruneRow& r : c.rows) {
            t.append();
            t.fieldByName("TROVAnumber")->setAsString(r.trova);
            t.fieldByName("Kind")->setAsString(r.kind);
            t.fieldByName("Event")->setAsString(r.event);
            t.fieldByName("Class")->setAsString(r.cls);
            t.fieldByName("Total")->setAsFloat(r.total);
            t.fieldByName("InState")->setAsBoolean(r.inState);
            t.post();
        }
        // The rows are entered without a filter; the table is then closed and reopened so that the
        // pruning sees only the filtered view.
        t.close();
        t.setFilter(filter);
        t.setFiltered(true);
        t.open();
        awards::PruneToAwardPlaces(*dm, matchOf(MatchLevel::State), t, event);
        // The caller's filter must still be set and active after the pruning.
        EXPECT_EQ(t.filter(), filter);
        EXPECT_TRUE(t.filtered());
        t.close();
        // The filter is dropped before reading back, so a row wrongly deleted outside the view
        // would be noticed as well.
        t.setFiltered(false);
        t.open();
        QStringList kept;
        for (t.first(); !t.eof(); t.next())
            kept << t.fieldByName("TROVAnumber")->asString();
        t.close();
        return kept;
    }
};

// Turns the expected names into the type prune returns, so that the comparison covers their order
// too.
QStringList names(const std::vector<const char*>& list)
{
    QStringList out;
    for (const char* n : list)
        out << n;
    return out;
}

} // namespace

TEST_F(Prune, RowsBelowTheCutOfTheirClassGo)
{
    // Competitor a holds the first place with 40 but has no row. The third best card has 38, so b
    // and c stay and the rows with 35 go.
    const std::vector<CardSpec> fiveCards{{"a", "BB", "P", "AAA", 40}, {"b", "BB", "P", "AAA", 38}, {"c", "BB", "P", "AAA", 38},
                                          {"d", "BB", "P", "AAA", 35}, {"e", "BB", "P", "AAA", 35}};
    const std::vector<PruneRow> fiveRows{{"d", "BB", "P", "AAA", 35}, {"b", "BB", "P", "AAA", 38}, {"e", "BB", "P", "AAA", 35},
                                         {"c", "BB", "P", "AAA", 38}};
    // In the second case the places go to 40, 38 and 37, since the re-entry's 39 is passed over;
    // counting it would cut at 38 and remove c and d. In the last case only b goes: d is in
    // another event, g and h are outside the filter, and e and f are each the best of their own
    // class.
    const std::vector<PruneCase> cases{
        {"40, 38, 38, 35, 35 with three places: the cut is 38, in whatever order the rows stand", 3, fiveCards, fiveRows,
         {"b", "c"}},
        {"a re-entry is no award place: 40, 39 re-entry, 38, 37, 37 cuts at 37", 3,
         {{"a", "BB", "P", "AAA", 40}, {"r", "BB", "P", "AAA", 39, "re"}, {"b", "BB", "P", "AAA", 38},
          {"c", "BB", "P", "AAA", 37}, {"d", "BB", "P", "AAA", 37}, {"e", "BB", "P", "AAA", 30}},
         {{"c", "BB", "P", "AAA", 37}, {"d", "BB", "P", "AAA", 37}, {"e", "BB", "P", "AAA", 30}},
         {"c", "d"}},
        {"a class of at most AwardPlaces cards keeps every row", 5, fiveCards, fiveRows, {"d", "b", "e", "c"}},
        {"AwardPlaces 1 keeps the best total only", 1,
         {{"a", "BB", "P", "AAA", 38}, {"b", "BB", "P", "AAA", 38}, {"c", "BB", "P", "AAA", 35}},
         {{"c", "BB", "P", "AAA", 35}, {"a", "BB", "P", "AAA", 38}, {"b", "BB", "P", "AAA", 38}},
         {"a", "b"}},
        {"AwardPlaces 0 does the same from one card on", 0,
         {{"a", "BB", "P", "AAA", 38}, {"c", "BB", "P", "AAA", 35}},
         {{"c", "BB", "P", "AAA", 35}, {"a", "BB", "P", "AAA", 38}},
         {"a"}},
        {"other events, classes, Kinds and residencies are left alone", 1,
         {{"a", "BB", "P", "AAA", 38}, {"b", "BB", "P", "AAA", 30}, {"c", "BB", "R", "AAA", 38}, {"d", "BB", "R", "AAA", 30},
          {"e", "BB", "P", "A", 38}, {"f", "BB", "P", "UNC", 30}, {"g", "SB", "P", "AAA", 30}, {"h", "BB", "P", "AAA", 20, "out"}},
         {{"b", "BB", "P", "AAA", 30}, {"d", "BB", "R", "AAA", 30}, {"f", "BB", "P", "UNC", 30}, {"g", "SB", "P", "AAA", 30},
          {"h", "BB", "P", "AAA", 20, false}, {"e", "BB", "P", "A", 38}},
         {"d", "f", "g", "h", "e"}},
    };
    for (const PruneCase& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(prune(c, "(Kind = 'BB') and (InState = True)", "P"), names(c.kept));
    }
}

// The residency in the filter also selects the cards that set the cut, and a filter that matches
// no row must leave the table as it is.
TEST_F(Prune, AnEmptyViewOrAnOutOfStateFilterReadsItsOwnCards)
{
    // The out-of-state pass cuts at the out-of-state cards: the in-state 40 does not count.
    const PruneCase outOfState{"", 1,
                               {{"i", "FP", "PAS", "B", 40}, {"a", "FP", "PAS", "B", 30, "out"}, {"b", "FP", "PAS", "B", 25, "out"}},
                               {{"b", "FP", "PAS", "B", 25, false}, {"a", "FP", "PAS", "B", 30, false}},
                               {"a"}};
    // With one place the cut is the best out-of-state total, 30, so b with 25 goes. Counting the
    // in-state 40 would have removed a as well.
    EXPECT_EQ(prune(outOfState, "(Kind = 'FP') and (InState = False)", "PAS"), names(outOfState.kept));
    const PruneCase none{"", 1, {{"a", "FP", "P", "B", 30}}, {{"a", "FP", "P", "B", 30}}, {"a"}};
    // The only row is an FP one, so the AP filter shows nothing to prune and the row must still be
    // there afterwards.
    EXPECT_EQ(prune(none, "(Kind = 'AP')", "P"), names(none.kept));
}

// The main window's markers read its match level; its pruning reads its award places.
TEST_F(WindowTies, TheMainWindowsMarkersUseTheOpenMatch)
{
    const std::vector<CardSpec> cards{{"I", "BB", "S", "A", 35, "m"},
                                      {"O", "BB", "S", "A", 35, "m out"},
                                      {"F", "FP", "P", "A", 30, "m"},
                                      {"G", "FP", "P", "A", 30, "m"},
                                      {"H", "FP", "P", "A", 20, "m"}};
    openMatchOf({MatchLevel::State, true, 1, 1, 1}, cards);
    form->MarkBBTies();
    expectAwards({{"I", ""}, {"O", ""}, {"F", ""}});
    openMatchOf({MatchLevel::Local, true, 1, 1, 1}, cards);
    form->MarkBBTies();
    form->MarkFPTies();
    expectAwards({{"I", "P"}, {"O", "P"}, {"F", "P"}, {"G", "P"}, {"H", ""}});

    db::Table& t = *dm->SOffTable;
    t.open();
    // H comes first and is the one to go: with one award place the cut in class A is F's 30, and H
    // has 20.
    for (const char* trova : {"H", "F"}) {
        t.append();
        t.fieldByName("TROVAnumber")->setAsString(trova);
        t.fieldByName("Kind")->setAsString("FP");
        t.fieldByName("Event")->setAsString("P");
        t.fieldByName("Class")->setAsString("A");
        t.fieldByName("Total")->setAsFloat(trova == QString("H") ? 20 : 30);
        t.post();
    }
    form->PruneToAwardPlaces(t, "P");
    // An assertion and not an expectation, because the next line reads a field and needs the one
    // remaining row.
    ASSERT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.fieldByName("TROVAnumber")->asString(), "F");
}
