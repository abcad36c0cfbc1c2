// The lists of the result views over small matches: which disciplines get a window, what the upper and
// lower lists hold in which order, and the row colours by event.
#include "results/ResultLists.h"
#include "platform/db/Query.h"
#include "results/AwardFixture.h"
#include "results/work/TieMarking.h"

namespace {

using awards::ResultView;
using namespace awardtest;

QStringList shooters(db::Query* list)
{
    QStringList out;
    if (!list)
        return {"<none>"};
    for (list->first(); !list->eof(); list->next())
        out << list->fieldByName("Shooter")->asString();
    return out;
}

// The windows a view makes: per discipline its upper and lower lists ("Kind: A B | C").
QStringList windows(const QList<awards::ResultLists>& lists)
{
    QStringList out;
    for (const awards::ResultLists& l : lists) {
        QString text = l.discipline->kind + ": " + shooters(l.upper).join(' ');
        // The bar appears only when the discipline has a lower list, even an empty one: "AP: J1 |
        // " is a State match with nobody out of state, and "BB: B1 B2" a match with a single list.
        if (l.lower)
            text += " | " + shooters(l.lower).join(' ');
        out << text;
    }
    return out;
}

class ResultLists : public AwardFixture {
protected:
    QStringList leaders(MatchLevel level, bool shootOffTable)
    {
        // Picking has to come first, because the Leaders view lists picked cards: opened without
        // it, the view has no window at all, as the State match test below shows for a Local
        // match.
        awards::PickLeaders(*dm, matchOf(level));
        return windows(awards::openResultLists(*dm, matchOf(level), ResultView::Leaders, shootOffTable));
    }
};

} // namespace

// P3 stands first in Big Bore with 30 against 38, because its class INT is listed ahead of AAA,
// and event P comes before R. The re-entry has the highest total, 40, and is left out.
TEST_F(ResultLists, LeadersListThePickedCardsByEventClassAndTotal)
{
    const std::vector<CardSpec> cards{{"P1", "BB", "P", "AAA", 38, "so=1 rank=1"}, {"P2", "BB", "P", "AAA", 38, "so=5 rank=2"},
                                      {"P3", "BB", "P", "INT", 30},                 {"R1", "BB", "R", "A", 20},
                                      {"Re", "BB", "P", "AAA", 40, "re"},           {"A1", "AP", "S", "B", 25},
                                      {"H1", "HS", "UHS", "C", 22}};
    // P1 and P2 tie on 38, and their marks disagree on purpose: P2 has the higher shoot-off score,
    // 5 against 1, while P1 has the better rank, 1 against 2. The same cards thus come out in
    // opposite orders in the two halves of the test.
    start({MatchLevel::Regional, false, 1, 1, 3}, cards);
    // Without "ShootOff.db" equal totals are listed by ShootOff.
    EXPECT_EQ(leaders(MatchLevel::Regional, false), QStringList({"AP: A1", "HS: H1", "BB: P3 P2 P1 R1"}));

    start({MatchLevel::Regional, true, 1, 1, 3}, cards);
    // With it, by SORank; report-rank mode picks the first three of each class.
    EXPECT_EQ(leaders(MatchLevel::Regional, true), QStringList({"AP: A1", "HS: H1", "BB: P3 P1 P2 R1"}));
}

TEST_F(ResultLists, AStateMatchSplitsEveryListAndShowsALowerListAlone)
{
    start({MatchLevel::State, false, 1, 1, 3},
          {{"F1", "FS", "UFS", "AAA", 30, "out"}, {"F2", "FS", "UFS", "AAA", 28, "out"}, {"B1", "BB", "P", "AAA", 38},
           {"B2", "BB", "P", "AAA", 36, "out"}});
    // "FS:  | F1 F2" has two spaces because its upper list is empty: both Fifth Scale cards are
    // out of state, and the window is made for the lower list alone.
    EXPECT_EQ(leaders(MatchLevel::State, false), QStringList({"FS:  | F1 F2", "BB: B1 | B2"}));
    // The same two Big Bore cards in a Local match: the "out" mark no longer splits them, so B2
    // joins B1 in one list.
    start({MatchLevel::Local, false, 1, 1, 3}, {{"B1", "BB", "P", "AAA", 38}, {"B2", "BB", "P", "AAA", 36, "out"}});
    const auto local = awards::openResultLists(*dm, matchOf(MatchLevel::Local), ResultView::Leaders, false);
    EXPECT_TRUE(local.isEmpty()); // nothing picked yet: no window
    EXPECT_EQ(leaders(MatchLevel::Local, false), QStringList({"BB: B1 B2"}));
}

// Total comes before class here: in HS the class A pair with 35 is listed ahead of the AAA pair
// with 30. Cards of one tie stay in the order they were entered, Z before W.
TEST_F(ResultLists, TiedListsOrderByTotalAndHalfScaleOutOfStateToo)
{
    start({MatchLevel::State, false, 1, 1, 3},
          {{"X", "HS", "UHS", "AAA", 30, "out"}, {"Y", "HS", "UHS", "AAA", 30, "out"}, {"Z", "HS", "UHS", "A", 35, "out"},
           {"W", "HS", "UHS", "A", 35, "out"}, {"F1", "FS", "UFS", "A", 20}, {"F2", "FS", "UFS", "A", 20},
           {"S1", "SB", "P", "B", 20}, {"S2", "SB", "P", "B", 20}, {"S3", "SB", "P", "AA", 25}, {"S4", "SB", "P", "AA", 25}});
    // The view reads the marks this call makes, so it has to run before the lists are opened. F1
    // and F2 tie on 20 too, yet their discipline gets no window.
    awards::MarkTiedScores(*dm, matchOf(MatchLevel::State), {});
    const auto lists = awards::openResultLists(*dm, matchOf(MatchLevel::State), ResultView::TiedScores, false);
    // Fifth Scale has no tied window.
    EXPECT_EQ(windows(lists), QStringList({"SB: S3 S4 S1 S2 | ", "HS:  | Z W X Y"}));
    // Stops the test before lists[1] is read from a shorter list.
    ASSERT_EQ(lists.size(), 2);
    EXPECT_EQ(lists[1].discipline->tiesCaption, "HS - ALL TIES");

    // Equal totals in different classes are no tie: 30 in AAA and 30 in AA leave nothing to show,
    // so no window is made.
    start({MatchLevel::Regional, false, 1, 1, 3}, {{"A", "BB", "P", "AAA", 30}, {"B", "BB", "P", "AA", 30}});
    awards::MarkTiedScores(*dm, matchOf(MatchLevel::Regional), {});
    EXPECT_TRUE(awards::openResultLists(*dm, matchOf(MatchLevel::Regional), ResultView::TiedScores, false).isEmpty());
}

// Nothing is marked beforehand, since these views choose by the competitor's own group. Among the
// seniors, S2 with 32 comes before S1 with 30; the re-entry with 33 and the N1 card are left out,
// as is the Fifth Scale lady L1.
TEST_F(ResultLists, FindListsTheGroupsCompetitorsWithoutFifthScaleOrNS)
{
    start({MatchLevel::State, false, 1, 1, 3},
          {{"S1", "AP", "P", "A", 30, "sr out"}, {"S2", "AP", "P", "AA", 32, "sr out"}, {"J1", "AP", "P", "A", 31, "jr"},
           {"L1", "FS", "UFS", "A", 20, "lady"}, {"L2", "SB", "U", "A", 20, "lady"}, {"SR", "AP", "P", "A", 33, "sr re out"},
           {"N", "N1", "x", "A", 20, "sr"}});
    const OpenMatch m = matchOf(MatchLevel::State);
    EXPECT_EQ(windows(awards::openResultLists(*dm, m, ResultView::FindSenior, false)), QStringList({"AP:  | S2 S1"}));
    EXPECT_EQ(windows(awards::openResultLists(*dm, m, ResultView::FindJunior, false)), QStringList({"AP: J1 | "}));
    EXPECT_EQ(windows(awards::openResultLists(*dm, m, ResultView::FindLady, false)), QStringList({"SB: L2 | "}));
    EXPECT_EQ(awards::findTitle(ResultView::FindLady), "Lady Competitors");
}

TEST_F(ResultLists, TheNonSanctionedListsOpenOnlyWithNSCardsAndRows)
{
    start({MatchLevel::State, false, 1, 1, 3}, {{"A", "N1", "x", "A", 30}, {"B", "N2", "y", "A", 20}, {"C", "N2", "y", "A", 20}});
    OpenMatch m = matchOf(MatchLevel::State);
    awards::PickLeaders(*dm, m);
    EXPECT_EQ(shooters(awards::openNonSanctionedList(*dm, m, ResultView::Leaders)).size(), 3);
    // Only B and C tie, on 20 in N2; A is alone in N1. The Find view below gets no such list, even
    // though the cards are there.
    awards::MarkTiedScores(*dm, m, {});
    EXPECT_EQ(shooters(awards::openNonSanctionedList(*dm, m, ResultView::TiedScores)), QStringList({"B", "C"}));
    EXPECT_EQ(awards::openNonSanctionedList(*dm, m, ResultView::FindSenior), nullptr);
    // The cards are still in the table. The flag alone closes the list, so it has to be kept up to
    // date when such cards arrive.
    m.HasNSCards = false;
    EXPECT_EQ(awards::openNonSanctionedList(*dm, m, ResultView::Leaders), nullptr);
}

// The same event can be coloured by one view and plain in another: "P" is yellow among the leaders
// and white in the half scale view. An event without a rule, such as "USIS", falls back to white.
TEST(ResultColours, EachColourerPaintsItsEventsAndWhiteForTheRest)
{
    using awards::Colourer;
    // A default QColor is invalid and stands here for "no font colour of its own", which differs
    // from black or white set by a rule.
    const QColor none;
    const struct {
        Colourer colourer;
        const char* event;
        QColor background, font;
    } cases[] = {
        {Colourer::Leaders, "P", QColor(255, 255, 0), none},     {Colourer::Leaders, "U", QColor(0, 128, 128), Qt::white},
        {Colourer::Leaders, "UAS", QColor(0, 128, 0), Qt::white}, {Colourer::Leaders, "US", QColor(0, 255, 0), none},
        {Colourer::Leaders, "USIS", Qt::white, none},             {Colourer::HalfScale, "USHS", QColor(0, 255, 0), Qt::black},
        {Colourer::HalfScale, "P", Qt::white, none},              {Colourer::HalfScaleTies, "UASHS", QColor(0, 0, 128), Qt::white},
        {Colourer::FifthScale, "UASFS", QColor(0, 128, 0), Qt::white}, {Colourer::FieldPistol, "PAS", QColor(0, 128, 0), Qt::white},
        {Colourer::White, "P", Qt::white, none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        const awards::RowColours colours = awards::eventColours(c.colourer, c.event);
        EXPECT_EQ(colours.background, c.background);
        EXPECT_EQ(colours.font, c.font);
    }
}
