// The news class places on small groups: which member rows get the places at each level, what the
// forced and perfect cards get, how the groups are formed (pairs of events, Combine, residencies) and
// ordered (with and without "ShootOff.db"), and the group table each driver walks.
#include "results/work/NewsPlaces.h"
#include "data/MatchData.h"
#include "platform/db/Table.h"
#include "results/AwardFixture.h"

namespace {

using awardtest::CardSpec;
using awardtest::Expect;

// One scenario: the cards stored before the marking and the award string expected for each shooter
// after it. In that string a digit is the place and P means picked, so "1P" is a picked 1st and ""
// is no award. The two switches stand last with defaults, so most cases leave them out; a case
// that sets combine must spell out shootOffTable before it.
struct NewsCase {
    const char* title;
    MatchLevel level;
    std::vector<CardSpec> cards;
    std::vector<Expect> expected;
    bool shootOffTable = false;
    bool combine = false;
};

// Holds the one routine the table-driven tests share: store the cards, optionally disturb the
// table, mark, then check both the awards and the state the table is left in.
class NewsPlaces : public awardtest::AwardFixture {
protected:
    // leave, when given, leaves the score cards as another command might before the marking.
    void run(const NewsCase& c, const std::function<void(db::Table&)>& leave = {})
    {
        SCOPED_TRACE(c.title);
        // Several cases run inside one test, so the previous case's match is dropped before
        // start() sets up the next one.
        match.reset();
        start({c.level, c.shootOffTable}, c.cards);
        // An empty function tests false, so cases without a leave step go straight on. It has to
        // run after start(), when the cards are there to be filtered or edited.
        if (leave)
            leave(*dm->ScoreCards);
        // The marking takes its settings from this object, so level and shootOffTable repeat what
        // start() was given; the two must agree or the case would test a mixed setup.
        newsplaces::NewsMatch m;
        m.setLevel(c.level);
        // With 40 rounds a total of 40 is a perfect score, which the cases with a 40 rely on.
        m.Rounds = 40;
        m.Combine = c.combine;
        m.shootOffTable = c.shootOffTable;
        // All the drivers run whatever Kinds the case holds, which also shows that cards of a Kind
        // without a driver are left alone.
        newsplaces::markDrivers(*dm, m, newsplaces::newsDrivers());
        expectAwards(c.expected);
        // Whatever state the table was in before, it must end open, with no filter or filter text,
        // showing all the cards and standing at the start.
        EXPECT_FALSE(dm->ScoreCards->filtered());
        EXPECT_TRUE(dm->ScoreCards->filter().isEmpty());
        EXPECT_TRUE(dm->ScoreCards->active());
        EXPECT_EQ(dm->ScoreCards->recordCount(), int(c.cards.size()));
        EXPECT_TRUE(dm->ScoreCards->bof());
    }
};

TEST_F(NewsPlaces, PlacesGoDownTheMemberRowsByMatchLevel)
{
    // The level sets how many places there are: one for Local, two for State, three for Regional
    // and International. Non-members are passed over without using up a place: with 39 (member),
    // 38 (non-member) and 37 (member) in a State match, the 37 is 2nd.
    const std::vector<NewsCase> cases = {
        {"a non-member on top: the best member is 1st",
         MatchLevel::Local,
         {{"Non", "BB", "P", "AA", 39}, {"Mem1", "BB", "P", "AA", 38, "m"}, {"Mem2", "BB", "P", "AA", 37, "m"}},
         {{"Non", ""}, {"Mem1", "1P"}, {"Mem2", ""}}},
        {"member, non-member, member in a State match: 1st and 2nd",
         MatchLevel::State,
         {{"Mem1", "BB", "P", "AA", 39, "m"}, {"Non", "BB", "P", "AA", 38}, {"Mem2", "BB", "P", "AA", 37, "m"}},
         {{"Mem1", "1P"}, {"Non", ""}, {"Mem2", "2P"}}},
        {"member, non-member, member in a Regional match: 1st and 2nd",
         MatchLevel::Regional,
         {{"Mem1", "BB", "P", "AA", 39, "m"}, {"Non", "BB", "P", "AA", 38}, {"Mem2", "BB", "P", "AA", 37, "m"}},
         {{"Mem1", "1P"}, {"Non", ""}, {"Mem2", "2P"}}},
        {"an International match gives three places, no fourth",
         MatchLevel::International,
         {{"A", "AP", "S", "B", 30, "m"},
          {"B", "AP", "S", "B", 29, "m"},
          {"C", "AP", "S", "B", 28, "m"},
          {"D", "AP", "S", "B", 27, "m"}},
         {{"A", "1P"}, {"B", "2P"}, {"C", "3P"}, {"D", ""}}},
        {"a State match gives no 3rd",
         MatchLevel::State,
         {{"A", "FP", "PAS", "INT", 30, "m"}, {"B", "FP", "PAS", "INT", 29, "m"}, {"C", "FP", "PAS", "INT", 28, "m"}},
         {{"A", "1P"}, {"B", "2P"}, {"C", ""}}},
        {"a group of one gets its 1st only",
         MatchLevel::Regional,
         {{"Alone", "SB", "UAS", "INT", 20, "m"}},
         {{"Alone", "1P"}}},
        {"a group without a member: no places, its perfect card still picked",
         MatchLevel::Regional,
         {{"Top", "BB", "R", "C", 40}, {"Low", "BB", "R", "C", 12}},
         {{"Top", "P"}, {"Low", ""}}},
        {"a re-entry neither places nor counts as a row",
         MatchLevel::State,
         {{"Again", "BB", "U", "A", 40, "m re"}, {"Mem1", "BB", "U", "A", 35, "m"}, {"Mem2", "BB", "U", "A", 30, "m"}},
         {{"Again", ""}, {"Mem1", "1P"}, {"Mem2", "2P"}}},
    };
    for (const NewsCase& c : cases)
        run(c);
}

TEST_F(NewsPlaces, ForcedAndPerfectCardsArePickedAndStillPlace)
{
    // Being picked and being placed are separate. A forced or perfect card gets its P even when
    // the places have run out, as with the second 40 in a Local match, and a forced member on top
    // takes the 1st as usual.
    const std::vector<NewsCase> cases = {
        {"two perfect scores: 1st and 2nd",
         MatchLevel::State,
         {{"Perf1", "BB", "S", "AAA", 40, "m"},
          {"Perf2", "BB", "S", "AAA", 40, "m"},
          {"Next", "BB", "S", "AAA", 39, "m"}},
         {{"Perf1", "1P"}, {"Perf2", "2P"}, {"Next", ""}}},
        {"two perfect scores in a Local match: the second is picked without a place",
         MatchLevel::Local,
         {{"Perf1", "BB", "S", "AAA", 40, "m"}, {"Perf2", "BB", "S", "AAA", 40, "m"}},
         {{"Perf1", "1P"}, {"Perf2", "P"}}},
        {"a forced card last is picked; forced cards of non-members too",
         MatchLevel::Local,
         {{"Best", "HS", "UHS", "A", 38, "m"},
          {"Mid", "HS", "UHS", "A", 30, "fr"},
          {"Last", "HS", "UHS", "A", 10, "m fr"}},
         {{"Best", "1P"}, {"Mid", "P"}, {"Last", "P"}}},
        {"a forced first member still gets 1st",
         MatchLevel::Local,
         {{"Forced", "HS", "UHS", "A", 38, "m fr"}},
         {{"Forced", "1P"}}},
        {"flags already set stay, and a card picked before still places",
         MatchLevel::State,
         {{"Champ", "AP", "R", "B", 35, "m C P"},
          {"Picked", "AP", "R", "B", 30, "P"},
          {"Second", "AP", "R", "B", 20, "m"}},
         {{"Champ", "C1P"}, {"Picked", "P"}, {"Second", "2P"}}},
    };
    for (const NewsCase& c : cases)
        run(c);
}

TEST_F(NewsPlaces, GroupsJoinEventPairsAndOrderByTheShootOffTable)
{
    // Equal totals with tie-breakers that disagree: ByRank has the better rank (1 against 2) but
    // fewer hits (0 against 5), so the winner tells which key was used.
    const std::vector<CardSpec> tied = {{"ByRank", "BB", "UAS", "AA", 38, "m rank=1 so=0"},
                                        {"ByHits", "BB", "UAS", "AA", 38, "m rank=2 so=5"}};
    // The totals are chosen so that a wrong grouping changes a place. With Combine, P wins with 30
    // although PSS has 38 and PA 39; in the State residency case Out (31) and In (30) are both
    // 1st, while the Regional case ranks the same cards 1st and 2nd.
    const std::vector<NewsCase> cases = {
        {"with ShootOff.db equal totals go by SORank",
         MatchLevel::State,
         tied,
         {{"ByRank", "1P"}, {"ByHits", "2P"}},
         true},
        {"without it by the shoot-off hits", MatchLevel::State, tied, {{"ByHits", "1P"}, {"ByRank", "2P"}}, false},
        {"equal keys keep the stored order",
         MatchLevel::State,
         {{"Stored1", "AP", "UAS", "INT", 30, "m"}, {"Stored2", "AP", "UAS", "INT", 30, "m"}},
         {{"Stored1", "1P"}, {"Stored2", "2P"}}},
        {"Small Bore PSS and PA are one group without Combine",
         MatchLevel::State,
         {{"PSS", "SB", "PSS", "AAA", 38, "m"}, {"PA", "SB", "PA", "AAA", 39, "m"}, {"P", "SB", "P", "AAA", 39, "m"}},
         {{"PA", "1P"}, {"PSS", "2P"}, {"P", ""}}},
        {"with Combine only P is placed",
         MatchLevel::State,
         {{"PSS", "SB", "PSS", "AAA", 38, "m"}, {"PA", "SB", "PA", "AAA", 39, "m"}, {"P", "SB", "P", "AAA", 30, "m"}},
         {{"PA", ""}, {"PSS", ""}, {"P", "1P"}},
         false,
         true},
        {"Half Scale UHSAS and UASHS are one group",
         MatchLevel::State,
         {{"AS", "HS", "UHSAS", "AA", 30, "m"}, {"ASHS", "HS", "UASHS", "AA", 35, "m"}},
         {{"ASHS", "1P"}, {"AS", "2P"}}},
        {"a State match places its in-state and out-of-state cards apart; classes and Kinds apart",
         MatchLevel::State,
         {{"In", "FS", "UFS", "B", 30, "m"},
          {"Out", "FS", "UFS", "B", 31, "m out"},
          {"In2", "FS", "UFS", "B", 29, "m"},
          {"OtherClass", "FS", "UFS", "C", 20, "m"},
          {"OtherKind", "SB", "UFS", "B", 39, "m"}},
         {{"Out", "1P"}, {"In", "1P"}, {"In2", "2P"}, {"OtherClass", "1P"}, {"OtherKind", ""}}},
        {"other levels place every residency together",
         MatchLevel::Regional,
         {{"In", "FS", "UFS", "B", 30, "m"},
          {"Out", "FS", "UFS", "B", 31, "m out"},
          {"In2", "FS", "UFS", "B", 29, "m"}},
         {{"Out", "1P"}, {"In", "2P"}, {"In2", "3P"}}},
        {"classes a three-class event does not walk, and the NS Kinds, get nothing and keep what they had",
         MatchLevel::State,
         {{"ClassA", "BB", "UAS", "A", 30, "m"},
          {"Vintage", "N1", "Any", "A", 30, "m"},
          {"PickedBefore", "N1", "Any", "A", 20, "m P 1"},
          {"ReEntered", "BB", "P", "A", 40, "m re P"}},
         {{"ClassA", ""}, {"Vintage", ""}, {"PickedBefore", "1P"}, {"ReEntered", "P"}}},
    };
    for (const NewsCase& c : cases)
        run(c);
}

TEST_F(NewsPlaces, EveryStoredCardIsMarkedWhateverTheScoreCardsShow)
{
    // The cards a filter hides are marked as well, and an edit not posted counts for nothing.
    const NewsCase stored = {"",
                             MatchLevel::State,
                             {{"Best", "BB", "P", "AA", 39, "m"},
                              {"Next", "BB", "P", "AA", 38, "m"},
                              {"Third", "BB", "P", "AA", 37, "m"},
                              {"Other", "AP", "P", "AA", 20, "m"}},
                             {{"Best", "1P"}, {"Next", "2P"}, {"Third", ""}, {"Other", "1P"}}};
    // Each entry leaves the score cards in a different state before the marking; the expected
    // awards are the same for all of them.
    const struct {
        const char* title;
        std::function<void(db::Table&)> leave;
    } states[] = {
        {"closed", [](db::Table& t) { t.close(); }},
        {"open on every card", [](db::Table&) {}},
        {"filtered to the other Kind",
         [](db::Table& t) {
             // This hides the three BB cards, so Best and Next get their places only if the
             // marking looks past the filter.
             t.setFilter("Kind = 'AP'");
             t.setFiltered(true);
         }},
        {"with a filter text not in force", [](db::Table& t) { t.setFilter("Kind = 'AP'"); }},
        {"the best card being edited",
         [](db::Table& t) {
             // If the unposted total of 1 counted, Best would fall behind Third, and Next and
             // Third would take the two places.
             t.first();
             t.edit();
             t.fieldByName("Total")->setAsFloat(1);
         }},
    };
    for (const auto& s : states) {
        // A copy, because the shared case has no title and each state puts its own into the trace.
        NewsCase c = stored;
        c.title = s.title;
        run(c, s.leave);
    }
}

// Needs no match or cards: groupsOf() works from the driver's name and the Combine switch alone,
// hence a plain TEST.
TEST(NewsGroups, EachDriverWalksItsGroupsInTheTableOrder)
{
    // Events that form one group are joined with a plus sign, so "PSS+PA" is a single group of two
    // events.
    const struct {
        const char* driver;
        int groups;
        const char* firstEvent;
        const char* lastEvent;
    } drivers[] = {{"BB", 31, "P", "UAS"},    {"HS", 9, "UHS", "UHSAS+UASHS"}, {"SB", 31, "PSS+PA", "UAS"},
                   {"FS", 9, "UFS", "UASFS"}, {"FP", 10, "P", "PAS"},          {"AP", 36, "P", "UAS"}};
    for (const auto& d : drivers) {
        const QList<newsplaces::Group> groups = newsplaces::groupsOf(d.driver, false);
        EXPECT_EQ(groups.size(), d.groups) << d.driver;
        EXPECT_EQ(groups.first().events.join('+').toStdString(), d.firstEvent) << d.driver;
        EXPECT_EQ(groups.first().className, "INT") << d.driver;
        EXPECT_EQ(groups.last().events.join('+').toStdString(), d.lastEvent) << d.driver;
        for (const newsplaces::Group& g : groups)
            EXPECT_EQ(g.kind, d.driver);
    }
    // The six-class events first, class by class.
    const auto bb = newsplaces::groupsOf("BB", false);
    // Six classes from INT to C make P fill indexes 0 to 5, so U starts at 6 and S, after three
    // such events, at 18.
    EXPECT_EQ(bb[5].className, "C");
    EXPECT_EQ(bb[6].events, QStringList{"U"});
    EXPECT_EQ(bb[18].events, QStringList{"S"});
    EXPECT_EQ(bb[22].className, "B");
    // Combine puts P where the PSS and PA pair stood, so the count stays 31.
    const auto combined = newsplaces::groupsOf("SB", true);
    EXPECT_EQ(combined.size(), 31);
    EXPECT_EQ(combined.first().events, QStringList{"P"});
    EXPECT_EQ(newsplaces::newsDrivers(), QStringList({"BB", "HS", "SB", "FS", "FP", "AP"}));
    // A Kind without a driver is an error here, not an empty list.
    EXPECT_THROW(newsplaces::groupsOf("N1", false), db::Error);
}

} // namespace
