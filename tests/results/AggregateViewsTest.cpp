// The Iron Man rebuild, the aggregate views' lists and their colouring, Class Changes and Cast Bullets'
// columns.
#include "results/AggregateViews.h"

#include "AwardFixture.h"
#include "platform/db/Transaction.h"
#include "support/FileLockPeer.h"
#include "support/QStringPrint.h"

#include <deque>

namespace {

using aggregates::AggColouring;
using aggregates::CellPaint;
using aggregates::IronManScope;
using awardtest::CardSpec;

// Keeps the spec texts alive for the fixture's CardSpec pointers.
struct Cards {
    // A deque, because push_back on it leaves the existing elements where they are. In a vector,
    // growth would move the strings, and the c_str pointers already stored in specs would dangle.
    std::deque<std::string> texts;
    std::vector<CardSpec> specs;
    // The returned pointer stays valid as long as this Cards object lives and texts is only
    // appended to. A CardSpec must therefore not be used after its Cards is gone.
    const char* keep(const std::string& s)
    {
        texts.push_back(s);
        return texts.back().c_str();
    }
    // The eight Iron Man cards of name, totals BB S R P U then SB S R P U, with marks on every card.
    void ironMan(const char* name, std::array<int, 8> totals, const std::string& marks = "",
                 const char* skipKind = nullptr, const char* skipEvent = nullptr)
    {
        // kinds, events and totals run in parallel: index i picks one pair and its total, so
        // totals[6] belongs to SB P. Changing the order here changes what every totals list in the
        // tests means.
        const char* kinds[] = {"BB", "BB", "BB", "BB", "SB", "SB", "SB", "SB"};
        const char* events[] = {"S", "R", "P", "U", "S", "R", "P", "U"};
        for (int i = 0; i < 8; ++i) {
            // Leaves out the one pair that matches both skipKind and skipEvent. Give both or
            // neither, since skipEvent is compared without a null check once skipKind is set.
            if (skipKind && std::string(kinds[i]) == skipKind && std::string(events[i]) == skipEvent)
                continue;
            add(name, kinds[i], events[i], totals[size_t(i)], marks);
        }
    }
    void add(const char* name, const char* kind, const char* event, int total, const std::string& marks = "")
    {
        // Only name and marks are copied into texts. kind and event are stored as the caller's
        // pointers, so pass string literals or text that outlives the specs.
        specs.push_back({keep(name), kind, event, "A", total, keep(marks)});
    }
};

// Fixture that fills a module with cards, rebuilds the Iron Man table from them and reads the
// result back as text, so that a test compares whole rows, order included.
class IronMan : public awardtest::AwardFixture {
protected:
    void build(const Cards& cards, IronManScope scope = IronManScope::Both)
    {
        match.reset(); // the old module goes before the new one is made
        start({}, cards.specs);
        aggregates::buildIronManAggregates(*dm, scope);
    }
    // The Iron Man rows as "number|Shooter|BB S R P U|SB S R P U|Agg|in/out", in IMAqry's order.
    QStringList rows()
    {
        QStringList out;
        db::Query& q = *dm->IMAqry;
        // The rebuild is expected to leave IMAqry open. Nothing here opens it, so calling rows()
        // before a rebuild fails at this check.
        EXPECT_TRUE(q.active());
        for (q.first(); !q.eof(); q.next()) {
            auto f = [&](const char* name) { return q.fieldByName(name)->asString(); };
            // BBUS and SBUS are joined as text, not added: two zeros show as "00". AggScore is the
            // total of the eight shown scores, as in 40+30+35+20 + 38+28+33+19 = 243.
            out << QStringList{f("TROVAnumber"),
                               f("Shooter"),
                               QStringList{f("BBstanding"), f("BBrevolver"), f("BBproduction"), f("BBunlimited")}.join(' '),
                               QStringList{f("SBstanding"), f("SBrevolver"), f("SBproduction"), f("SBunlimited")}.join(' '),
                               f("BBUS") + f("SBUS"),
                               f("AggScore"),
                               q.fieldByName("InState")->asBoolean() ? "in" : "out"}
                       .join('|');
        }
        return out;
    }
};

TEST_F(IronMan, QualifiesWithANonReEntryCardOfEachOfTheEightPairs)
{
    // Each case fills its own Cards through a function, because the specs point into the Cards
    // object that the loop below creates and keeps alive during the build.
    struct Case {
        const char* title;
        std::function<void(Cards&)> cards;
        QStringList expected;
    };
    const std::vector<Case> cases{
        {"all eight", [](Cards& c) { c.ironMan("Ann", {40, 30, 35, 20, 38, 28, 33, 19}); },
         {"Ann|Ann|40 30 35 20|38 28 33 19|00|243|in"}},
        {"one of the eight missing",
         [](Cards& c) { c.ironMan("Ann", {40, 30, 35, 20, 38, 28, 33, 19}, "", "SB", "R"); }, {}},
        {"the missing one only as a re-entry",
         [](Cards& c) {
             // The seven other pairs are complete, so the re-entry card added next is the only SB
             // U. It does not fill the gap, and the expected list is empty.
             c.ironMan("Ann", {40, 30, 35, 20, 38, 28, 33, 19}, "", "SB", "U");
             c.add("Ann", "SB", "U", 30, "re");
         },
         {}},
        {"a re-entry second BB P is ignored",
         [](Cards& c) {
             // The re-entry total of 39 is higher than the 35 already there, so counting it would
             // show as 247 instead of 243.
             c.ironMan("Ann", {40, 30, 35, 20, 38, 28, 33, 19});
             c.add("Ann", "BB", "P", 39, "re");
         },
         {"Ann|Ann|40 30 35 20|38 28 33 19|00|243|in"}},
        {"two non-re-entry BB P cards: the later shows and counts",
         [](Cards& c) {
             // The first BB P card has 35 and the one added after it 39, so the aggregate becomes
             // 243 - 35 + 39 = 247. The competitor still gets a single row.
             c.ironMan("Ann", {40, 30, 35, 20, 38, 28, 33, 19});
             c.add("Ann", "BB", "P", 39);
         },
         {"Ann|Ann|40 30 39 20|38 28 33 19|00|247|in"}},
        {"other events never count, however many cards",
         [](Cards& c) {
             // Twenty cards in all, five of each event in each kind, yet not one of the eight
             // pairs is among them.
             for (const char* kind : {"BB", "SB"})
                 for (int i = 0; i < 5; ++i) {
                     c.add("Ursula", kind, "US", 30);
                     c.add("Ursula", kind, "UAS", 30);
                 }
         },
         {}},
        {"events compared exactly",
         [](Cards& c) {
             // BB S is left out and replaced by a card with a lower-case "s". If case were
             // ignored, Ann would have all eight and get a row.
             c.ironMan("Ann", {40, 30, 35, 20, 38, 28, 33, 19}, "", "BB", "S");
             c.add("Ann", "BB", "s", 40);
         },
         {}},
        {"the highest aggregate first; cards of one number grouped whatever their order",
         [](Cards& c) {
             // Bob's SB U card goes in before Ann's cards and his other seven after them. A
             // rebuild that relied on a competitor's cards being adjacent would see two incomplete
             // Bobs.
             c.add("Bob", "SB", "U", 20);
             c.ironMan("Ann", {10, 10, 10, 10, 10, 10, 10, 10});
             c.ironMan("Bob", {20, 20, 20, 20, 20, 20, 20, 20}, "", "SB", "U");
         },
         {"Bob|Bob|20 20 20 20|20 20 20 20|00|160|in", "Ann|Ann|10 10 10 10|10 10 10 10|00|80|in"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Cards cards;
        c.cards(cards);
        build(cards);
        EXPECT_EQ(rows(), c.expected);
    }
}

TEST_F(IronMan, ABlankNumberIsNotACompetitor)
{
    Cards cards;
    // Ann gets the number X only so that the loop below can find her cards. Marks are split at
    // spaces, so a number made of spaces cannot be given as a mark and is written through the
    // table instead.
    cards.ironMan("Ann", {40, 30, 35, 20, 38, 28, 33, 19}, "id=X");
    cards.ironMan("Bob", {10, 10, 10, 10, 10, 10, 10, 10});
    start({}, cards.specs);
    db::Table& t = *dm->ScoreCards;
    for (t.first(); !t.eof(); t.next())
        if (t.fieldByName("TROVAnumber")->asString() == "X") {
            t.edit();
            t.fieldByName("TROVAnumber")->setAsString("   ");
            t.post();
        }
    // Called directly rather than through build(), which would start a new module from the specs
    // and lose the blanked numbers. Were the blank number accepted, Ann's 243 would stand above
    // Bob's 80.
    aggregates::buildIronManAggregates(*dm, IronManScope::Both);
    EXPECT_EQ(rows(), QStringList({"Bob|Bob|10 10 10 10|10 10 10 10|00|80|in"}));
}

TEST_F(IronMan, TheScopeChoosesTheCardsByResidency)
{
    Cards cards;
    cards.ironMan("Ann", {40, 30, 35, 20, 38, 28, 33, 19});
    cards.ironMan("Olly", {10, 10, 10, 10, 10, 10, 10, 10}, "out");
    // A competitor whose cards are split across residencies qualifies in neither half.
    cards.ironMan("Mixed", {20, 20, 20, 20, 20, 20, 20, 20}, "", "SB", "U");
    // Mixed now has seven cards in state and this one out of state. Both scopes together give 8 x
    // 20 = 160, while IN sees only seven of the pairs and OUT only one.
    cards.add("Mixed", "SB", "U", 20, "out");
    start({}, cards.specs);
    const QString ann = "Ann|Ann|40 30 35 20|38 28 33 19|00|243|in";
    const QString olly = "Olly|Olly|10 10 10 10|10 10 10 10|00|80|out";
    const QString mixed = "Mixed|Mixed|20 20 20 20|20 20 20 20|00|160|in";
    const std::vector<std::pair<const char*, QStringList>> cases{
        {"BOTH", {ann, mixed, olly}}, {"IN", {ann}}, {"OUT", {olly}}};
    for (const auto& [scope, expected] : cases) {
        SCOPED_TRACE(scope);
        // The same module is rebuilt for each scope, so each rebuild has to replace the rows of
        // the one before. Rows left over from BOTH would show up under IN and OUT.
        aggregates::buildIronManAggregates(*dm, aggregates::ironManScope(scope));
        EXPECT_EQ(rows(), expected);
        // Counts the table itself, since rows() reads through the query and could miss surplus
        // records.
        EXPECT_EQ(dm->IMAgg->recordCount(), expected.size());
    }
    EXPECT_THROW(aggregates::ironManScope("ALL"), db::Error);
}

TEST_F(IronMan, AFailedRebuildKeepsThePreviousTableAndReachesTheCaller)
{
    Cards cards;
    cards.ironMan("Ann", {40, 30, 35, 20, 38, 28, 33, 19});
    build(cards);
    ASSERT_EQ(rows().size(), 1);
    Cards bob; // a rebuild would add him
    bob.ironMan("Bob", {10, 10, 10, 10, 10, 10, 10, 10});
    // Bob's cards go into the open module without a rebuild, so the table still holds Ann alone
    // while the cards would now give two rows.
    for (const CardSpec& c : bob.specs)
        addCard(c);
    {
        // The peer holds the table's file only within this block, so the checks after it read the
        // table with the lock released.
        testsupport::FileLockPeer peer(dm->IMAgg->filePath());
        ASSERT_TRUE(peer.holding());
        EXPECT_THROW(aggregates::buildIronManAggregates(*dm, IronManScope::Both), db::Error);
    }
    // The failed rebuild must not leave its transaction open, or later work on this database would
    // run inside it.
    EXPECT_EQ(dm->Database2->activeTransaction(), nullptr);
    EXPECT_EQ(rows(), QStringList({"Ann|Ann|40 30 35 20|38 28 33 19|00|243|in"}));
}

// --- The lists of Show > Aggregate. ---------------------------------------------------------

class AggregateLists : public IronMan {
protected:
    // A missing query gives "-", while a query without rows gives an empty list. This lets
    // describe() tell a window without a lower list from one whose lower list is empty.
    static QStringList shooters(db::Query* q)
    {
        QStringList out;
        if (!q)
            return {"-"};
        for (q->first(); !q->eof(); q->next())
            out << q->fieldByName("Shooter")->asString();
        return out;
    }
    static QString describe(const QList<aggregates::AggregateLists>& lists)
    {
        QStringList out;
        for (const auto& l : lists)
            out << l.view->className + ": " + shooters(l.upper).join(',') + " / " + shooters(l.lower).join(',');
        return out.join("; ");
    }
};

TEST_F(AggregateLists, WindowsInOrderEachWithItsListsAndOnlyTheMatchsDisciplines)
{
    Cards cards;
    cards.ironMan("Ivan", {40, 30, 35, 20, 38, 28, 33, 19});
    cards.ironMan("Olly", {10, 10, 10, 10, 10, 10, 10, 10}, "out");
    // Ida's 45 in BB S makes 248 against Ivan's 243, so she must come first although her cards
    // were added last.
    cards.ironMan("Ida", {45, 30, 35, 20, 38, 28, 33, 19});
    start({}, cards.specs);
    addAggregates({
        {"Bo3", "BB", true, {{"Valid3gun", true}, {"Gun3", 90}}},
        {"Bo3high", "BB", true, {{"Valid3gun", true}, {"Gun3", 99}}},
        {"Bout3", "BB", false, {{"Valid3gun", true}, {"Gun3", 95}}},
        {"Sb4", "SB", false, {{"Valid4gun", true}, {"Gun4", 80}}},
        {"Ap3", "AP", true, {{"Valid3gun", true}, {"Gun3", 70}}},
        {"Hs", "HS", true, {{"ValidHS", true}, {"HsAgg", 50}}},
        {"Fs", "FS", true, {{"ValidUFS", true}, {"UFAgg", 40}}},
        {"Fp", "FP", true, {{"ValidFP", false}, {"FP2gun", 30}}},
        {"ApStand", "AP", true, {{"ValidStanding", true}, {"StAgg", 60}}},
    });
    // This local hides the fixture member of the same name, the one that build() resets. Only the
    // settings passed to openAggregateLists are changed here.
    OpenMatch match;
    // HasAP stays unset for the Local check, so the AP rows make no window until it is set below.
    // HasFP is set, but the only FP row has ValidFP false, so no window appears for it either.
    match.HasBB = match.HasSB = match.HasFP = true;

    // Local: every competitor in the upper list, no lower list; a list without rows makes no window.
    match.setLevel(MatchLevel::Local);
    // The Big Bore list mixes residencies and goes by Gun3: 99, 95, 90.
    EXPECT_EQ(describe(aggregates::openAggregateLists(*dm, match)),
              "TIMAgg: Ida,Ivan,Olly / -; TFSAgg: Fs / -; TSB4Agg: Sb4 / -; THSAgg: Hs / -; "
              "TBBAggs: Bo3high,Bout3,Bo3 / -");

    // State: in-state above, out-of-state below (highest first), a window when either list holds a row.
    match.setLevel(MatchLevel::State);
    match.HasAP = true;
    // Sb4 is out of state, so its window has an empty upper list and still appears. Bout3 moves to
    // the lower list for the same reason.
    EXPECT_EQ(describe(aggregates::openAggregateLists(*dm, match)),
              "TIMAgg: Ida,Ivan / Olly; TAPStandAgg: ApStand / ; TAPAggs: Ap3 / ; TFSAgg: Fs / ; "
              "TSB4Agg:  / Sb4; THSAgg: Hs / ; TBBAggs: Bo3high,Bo3 / Bout3");
    EXPECT_EQ(dm->QIMAgO->sql(), "select * from IMAgg where (InState = false) order by AggScore DESC;");
}

TEST_F(AggregateLists, NoAggregatesGiveNoLists)
{
    start({}, {{"Ann", "BB", "S", "A", 40}});
    OpenMatch match;
    match.HasBB = match.HasSB = match.HasFP = match.HasAP = true;
    for (MatchLevel level : {MatchLevel::Local, MatchLevel::State}) {
        match.setLevel(level);
        EXPECT_TRUE(aggregates::openAggregateLists(*dm, match).isEmpty());
    }
    // The Iron Man query is open even though it holds no rows and no window was made for it.
    EXPECT_TRUE(dm->IMAqry->active());
}

TEST(AggregateSql, KindFlagResidencyAndOrder)
{
    const aggregates::AggregateView& ap3 = aggregates::aggregateViews()[3];
    // The view is taken by position, so this stops the test with a clear message if the order of
    // the views changes, before the SQL of another view is compared.
    ASSERT_EQ(ap3.className, "TAPAggs");
    EXPECT_EQ(aggregates::aggregateSql(ap3, awards::Residency::InState),
              "select * from AggScores where (Kind = 'AP') and (Valid3Gun = TRUE) and (InState = true) order by Gun3 DESC;");
    // Residency::All drops the InState condition altogether instead of testing for both values.
    EXPECT_EQ(aggregates::aggregateSql(ap3, awards::Residency::All),
              "select * from AggScores where (Kind = 'AP') and (Valid3Gun = TRUE) order by Gun3 DESC;");
}

// --- Colouring of the used scores. -----------------------------------------------------------

TEST(AggregateColouring, UsedScoresAreLimeByTheFlagsOfTheirAggregate)
{
    // flagsSet names the flags that are true for the row; the callback in the loop answers false
    // for the others. Lime marks a used score, Grid leaves the cell to the grid's own colours, and
    // White forces a white background.
    struct Case {
        AggColouring colouring;
        const char* field;
        QStringList flagsSet;
        CellPaint expected;
    };
    const std::vector<Case> cases{
        {AggColouring::Used3, "Standing", {"UsedS3"}, CellPaint::Lime},
        {AggColouring::Used3, "Standing", {"UsedS4"}, CellPaint::Grid},
        {AggColouring::Used3, "Revolver", {"UsedR3"}, CellPaint::Lime},
        {AggColouring::Used3, "Production", {"UsedP3"}, CellPaint::Lime},
        {AggColouring::Used3, "Unlimited", {"UsedU3"}, CellPaint::Lime},
        {AggColouring::Used3, "US", {"UsedUS3"}, CellPaint::Lime},
        {AggColouring::Used3, "APUSIS", {"UsedUSIS"}, CellPaint::Grid}, // not in the Big Bore colourer
        {AggColouring::Used3, "Gun3", {"UsedS3", "UsedR3"}, CellPaint::Grid},
        {AggColouring::Used3USIS, "APUSIS", {"UsedUSIS"}, CellPaint::Lime},
        {AggColouring::Used3USIS, "APUSIS", {}, CellPaint::Grid},
        {AggColouring::Used3USIS, "Revolver", {"UsedR3"}, CellPaint::Lime},
        {AggColouring::Used4, "Production", {"UsedP4"}, CellPaint::Lime},
        {AggColouring::Used4, "Production", {"UsedP3"}, CellPaint::Grid},
        {AggColouring::Used4, "US", {"UsedUS4"}, CellPaint::Lime},
        {AggColouring::APStanding, "Standing", {}, CellPaint::Lime},
        {AggColouring::APStanding, "US", {}, CellPaint::Lime},
        {AggColouring::APStanding, "APUSIS", {}, CellPaint::Grid},
        {AggColouring::APStanding, "US", {"UsedUSIS"}, CellPaint::Grid},
        {AggColouring::APStanding, "APUSIS", {"UsedUSIS"}, CellPaint::Lime},
        {AggColouring::APStanding, "Shooter", {"UsedUSIS"}, CellPaint::White},
        {AggColouring::White, "Standing", {"UsedS3"}, CellPaint::White},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.flagsSet.join(',').toStdString());
        // The paint is decided from the colouring, the field name and a flag lookup alone, so no
        // grid or table is needed here.
        EXPECT_EQ(aggregates::aggregateCellPaint(c.colouring, c.field,
                                                 [&](const QString& flag) { return c.flagsSet.contains(flag); }),
                  c.expected);
    }
}

TEST(ClassChangeColumns, ConvertedOnlyAboveFortyRounds)
{
    // 40 and 41 are the two sides of the limit: the column is hidden at exactly 40 rounds and
    // shown from 41.
    for (const auto& [rounds, shown] : std::vector<std::pair<int, bool>>{{40, false}, {41, true}, {60, true}, {0, false}}) {
        const auto columns = aggregates::classChangeColumns(rounds);
        // Converted has to be the last column, because the two checks below read back() and would
        // otherwise test another one.
        ASSERT_EQ(columns.back().field, "Converted");
        EXPECT_EQ(columns.back().visible, shown) << rounds;
        // The width stays 74 whether the column is shown or hidden.
        EXPECT_EQ(columns.back().width, 74);
    }
}

} // namespace
