// The main window's rule operations of award picking, driven the way a picker drives them: SortQ open on
// an award list and ScoreCards filtered to its group. Each case also runs the window's own picker over
// the same match and must find the same cards marked.
#include "app/Main.h"
#include "results/AwardWindowFixture.h"

namespace {

using namespace awardtest;

// The tests open a small match in a main window, narrow ScoreCards to one group and call the
// window's champion, ranking or class-place operation on it. The champion and class-place
// operations read the list left open in SortQ, while RankAndPickClass is handed its select and
// order as text. The marks on the cards are compared with written expectations, and in the
// table-driven tests also with those of the window's picker, run afresh over the same match.
class AwardRuleMembers : public AwardWindow {
protected:
    void filterCards(const QString& filter)
    {
        db::Table& t = *dm->ScoreCards;
        t.close();
        t.setFilter(filter);
        t.setFiltered(true);
        t.open();
    }

    void openSortQ(const QString& sql)
    {
        dm->SortQ->close();
        dm->SortQ->setSql(sql);
        dm->SortQ->open();
    }

    // Only the tie-breaker between Total and the counts changes. The level plays no part, though a
    // Local match goes by the ShootOff hits even with "ShootOff.db", so a Local case walked with
    // this clause must be one without the table.
    static QString orderClause(bool shootOffTable)
    {
        return shootOffTable ? " order by Total DESC, SORank ASC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC"
                             : " order by Total DESC, ShootOff DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC";
    }
    static QString selectHead(const QString& kind)
    {
        return QStringLiteral("Select * from scorecard where (Kind = '%1') and (ReEntry = False) ").arg(kind);
    }
    // Has to state the same condition as selectHead: a card that is in the list but not in this
    // view is counted and never marked.
    static QString filterHead(const QString& kind)
    {
        return QStringLiteral("(Kind = '%1') and (ReEntry = False) ").arg(kind);
    }
    static QString eventPiece(const QString& event) { return QStringLiteral(" and (Event = '%1')  ").arg(event); }
    static QString classPiece(const QString& cls) { return QStringLiteral(" AND (Class = '%1') ").arg(cls); }

    // One event of a sanctioned Kind as its picker walks it: the champion of each pass that has cards
    // outside a Local match, then each class of each pass.
    void pickEventThroughMembers(const Settings& s, const QString& kind, const QString& event, const QStringList& classes)
    {
        const QString order = orderClause(s.shootOffTable);
        // A State match is walked once per residency, out of state first. At other levels the
        // single pass adds an empty string, so the same loops run once over the whole event.
        const QStringList passes = s.level == MatchLevel::State
                                       ? QStringList{" and (InState = false) ", " and (InState = true) "}
                                       : QStringList{QString()};
        // A residency without cards in the event drops out here, so neither a champion nor a class
        // is tried for it.
        QStringList withCards;
        for (const QString& pass : passes) {
            openSortQ(selectHead(kind) + pass + eventPiece(event) + order + ";");
            if (!dm->SortQ->isEmpty())
                withCards.append(pass);
        }
        if (s.level != MatchLevel::Local)
            for (const QString& pass : withCards) {
                // PickEventChampion reads the open SortQ but marks cards in the ScoreCards view,
                // so both are set anew for each pass and name the same residency and event.
                filterCards(filterHead(kind) + pass + eventPiece(event));
                openSortQ(selectHead(kind) + pass + eventPiece(event) + order + ";");
                form->PickEventChampion(kind, event);
            }
        for (const QString& cls : classes)
            for (const QString& pass : withCards) {
                // Only the view is prepared, because RankAndPickClass gets its list as text. The
                // view also tells whether the class has cards at all.
                filterCards(filterHead(kind) + pass + eventPiece(event) + classPiece(cls));
                if (!dm->ScoreCards->isEmpty())
                    form->RankAndPickClass(selectHead(kind) + pass + eventPiece(event) + classPiece(cls), order);
            }
    }

    // What the window's own picker marks on the same cards, the flags cleared first.
    QHash<QString, QString> pickedByThePicker(void (TMainForm::*picker)())
    {
        // Without this the marks made through the members would still be there, and a picker that
        // marked nothing would compare equal.
        form->ClearAwardFlags();
        (form.get()->*picker)();
        return awardsByName();
    }
};

const QStringList bbClasses{"INT", "AAA", "AA", "A", "B", "C"};

} // namespace

TEST_F(AwardRuleMembers, AnEventWalkedThroughTheMembersMarksWhatItsPickerMarks)
{
    const Settings regional{MatchLevel::Regional, false, 1, 1, 3};
    const Settings withTable{MatchLevel::Regional, true, 1, 1, 2};
    // The codes read C for champion, 1 to 3 for the class place, P for picked and #n for the
    // report rank. In the first case A sorts ahead of B at 38 by its 9 hits, yet B has UChamp at
    // the top total and is champion. B takes no First in AA, and C gets 2P there. With two rank-1
    // rows the first round is 3 against 5, so B is champion while A keeps report rank 1.
    const std::vector<Case> cases{
        {"a UChamp at the top total is champion though it sorts behind; its class has no first", regional,
         {{"A", "BB", "P", "AAA", 38, "so=9"}, {"B", "BB", "P", "AA", 38, "uc"}, {"C", "BB", "P", "AA", 36}},
         {{"A", "1P"}, {"B", "CP"}, {"C", "2P"}}},
        {"a Local match: a UChamp under the event's top is no title in its own class", {MatchLevel::Local, false, 1, 1, 3},
         {{"A", "BB", "P", "AAA", 39}, {"B", "BB", "P", "AA", 38, "uc"}, {"C", "BB", "P", "AA", 37}},
         {{"A", "1P"}, {"B", "1P"}, {"C", "2P"}}},
        {"a UChamp under the top total counts as none", regional,
         {{"A", "BB", "P", "AAA", 38, "uc"}, {"B", "BB", "P", "AAA", 39}}, {{"B", "C1P"}, {"A", "2P"}}},
        {"class places with minimums: three cards get no third under ThirdPlaceMin 4, two no second under 3",
         {MatchLevel::Local, false, 3, 4, 3},
         {{"A", "BB", "P", "AAA", 38}, {"B", "BB", "P", "AAA", 37}, {"C", "BB", "P", "AAA", 36},
          {"D", "BB", "P", "AA", 30}, {"E", "BB", "P", "AA", 29}},
         {{"A", "1P"}, {"B", "2P"}, {"C", ""}, {"D", "1P"}, {"E", ""}}},
        {"with ShootOff.db: report ranks in SORank order and AwardPlaces picked", withTable,
         {{"A", "BB", "P", "AAA", 38, "rank=2"}, {"B", "BB", "P", "AAA", 38, "rank=1"}, {"C", "BB", "P", "AAA", 30}},
         {{"B", "CP#1"}, {"A", "P#2"}, {"C", "#3"}}},
        {"two rank-1 rows at the top: the shoot-off's first round decides", withTable,
         {{"A", "BB", "P", "AAA", 38, "rank=1"}, {"B", "BB", "P", "AAA", 38, "rank=1"}},
         {{"A", "P#1"}, {"B", "CP#2"}},
         {{"A", "BB", "P", 38, 1, true, {3}}, {"B", "BB", "P", 38, 1, true, {5}}}},
        {"a State match: a champion and class places in each residency", {MatchLevel::State, false, 1, 1, 3},
         {{"O", "BB", "P", "AAA", 39, "out"}, {"O2", "BB", "P", "AAA", 37, "out"}, {"I", "BB", "P", "AAA", 36},
          {"R", "BB", "P", "AAA", 40, "re"}},
         {{"O", "C1P"}, {"O2", "2P"}, {"I", "C1P"}, {"R", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        openMatchOf(c.settings, c.cards, c.shootOffs);
        pickEventThroughMembers(c.settings, "BB", "P", bbClasses);
        expectAwards(c.expected);
        // Read before the comparison run, which clears the flags on these same cards.
        const QHash<QString, QString> byMembers = awardsByName();
        EXPECT_EQ(pickedByThePicker(&TMainForm::PickBBWinners), byMembers);
    }
}

// SortQ open on a class list in the picker's class order, ScoreCards filtered to that class.
TEST_F(AwardRuleMembers, ClassPlacesFromTheOpenClassList)
{
    const Settings local{MatchLevel::Local, false, 1, 1, 3};
    // In the second case C sorts ahead of B at 36 by its 9 hits, but UFirst makes B second and
    // USecond leaves C third, both still behind A's 38. In the last case the UChamp card B uses up
    // First, so A gets second although it is the list's top row.
    const std::vector<Case> cases{
        {"first, second and third in order", local,
         {{"A", "BB", "P", "AAA", 38}, {"B", "BB", "P", "AAA", 37}, {"C", "BB", "P", "AAA", 36}},
         {{"A", "1P"}, {"B", "2P"}, {"C", "3P"}}},
        {"UFirst and USecond among equal totals come ahead, stored the other way round", local,
         {{"A", "BB", "P", "AAA", 38}, {"C", "BB", "P", "AAA", 36, "u2 so=9"}, {"B", "BB", "P", "AAA", 36, "u1"}},
         {{"A", "1P"}, {"B", "2P"}, {"C", "3P"}}},
        {"SecondPlaceMin 3 with two cards: First only", {MatchLevel::Local, false, 3, 0, 3},
         {{"A", "BB", "P", "AAA", 38}, {"B", "BB", "P", "AAA", 37}}, {{"A", "1P"}, {"B", ""}}},
        {"a UChamp at the top takes no place and the class no first", local,
         {{"A", "BB", "P", "AAA", 38, "so=2"}, {"B", "BB", "P", "AAA", 38, "uc"}, {"C", "BB", "P", "AAA", 36}},
         {{"A", "2P"}, {"B", ""}, {"C", "3P"}}},
    };
    const QString group = filterHead("BB") + eventPiece("P") + classPiece("AAA");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        openMatchOf(c.settings, c.cards, c.shootOffs);
        filterCards(group);
        openSortQ(selectHead("BB") + eventPiece("P") + classPiece("AAA") + orderClause(false) + ";");
        form->PickClassPlaces();
        expectAwards(c.expected);
        // The group view is handed back as it was found.
        EXPECT_TRUE(dm->ScoreCards->filtered());
        EXPECT_EQ(dm->ScoreCards->filter(), group);
        const QHash<QString, QString> byMember = awardsByName();
        EXPECT_EQ(pickedByThePicker(&TMainForm::PickBBWinners), byMember);
    }
}

// A non-sanctioned Kind is one class list, ranked by its own order once "ShootOff.db" exists.
TEST_F(AwardRuleMembers, ANonSanctionedKindRankedThroughTheMember)
{
    const QString nsOrder = " order by Total DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, Shootoff DESC";
    struct NsCase {
        const char* title;
        Settings settings;
        std::vector<Expect> expected;
    };
    const std::vector<CardSpec> cards{{"A", "N1", "X", "A", 30, "so=9 rank=1"},
                                      {"B", "N1", "Y", "B", 30, "ram=2 rank=2"},
                                      {"C", "N1", "X", "C", 20},
                                      {"D", "BB", "P", "A", 40}};
    // With AwardPlaces 1 only B is picked, ahead of A at 30 by ram=2, but the report ranks follow
    // SORank and give A #1 and B #2. The Local match has class places instead of ranks, and there
    // A comes before B, so the order handed in does not settle that tie.
    const std::vector<NsCase> cases{
        {"report ranks by SORank, places by the counts before the hits", {MatchLevel::Regional, true, 1, 1, 1},
         {{"A", "#1"}, {"B", "P#2"}, {"C", "#3"}, {"D", ""}}},
        {"a Local match gives class places over every event and class", {MatchLevel::Local, true, 1, 1, 3},
         {{"A", "1P"}, {"B", "2P"}, {"C", "3P"}, {"D", ""}}},
    };
    for (const NsCase& c : cases) {
        SCOPED_TRACE(c.title);
        openMatchOf(c.settings, cards, {});
        filterCards("(Kind = 'N1') and (ReEntry = False)");
        form->RankAndPickClass(selectHead("N1"), nsOrder);
        expectAwards(c.expected);
        const QHash<QString, QString> byMember = awardsByName();
        EXPECT_EQ(pickedByThePicker(&TMainForm::PickNSWinners), byMember);
    }
}

// Ten equal rounds leave both rank-1 rows tied, so the title falls to the first row, A.
// PickEventChampion sets no report ranks, hence CP without a number, and B gets nothing.
TEST_F(AwardRuleMembers, AShootOffStillTiedAfterEveryRoundSaysSoAndTakesTheFirstRow)
{
    openMatchOf({MatchLevel::International, true, 1, 1, 3},
                {{"A", "AP", "S", "A", 30, "rank=1"}, {"B", "AP", "S", "A", 30, "rank=1"}},
                {{"A", "AP", "S", 30, 1, true, {5, 5, 5, 5, 5, 5, 5, 5, 5, 5}},
                 {"B", "AP", "S", 30, 1, true, {5, 5, 5, 5, 5, 5, 5, 5, 5, 5}}});
    filterCards(filterHead("AP") + eventPiece("S"));
    openSortQ(selectHead("AP") + eventPiece("S") + orderClause(true) + ";");
    // Announced before the call, since the message is shown while the pick runs; verify then
    // checks that it came.
    script.expectMessage(ui::mtError, "Champion for: AP, S. This shootoff must have gone more than 10 rounds.");
    form->PickEventChampion("AP", "S");
    script.verify();
    expectAwards({{"A", "CP"}, {"B", ""}});
    EXPECT_TRUE(dm->SortQ->active());
    EXPECT_FALSE(dm->SortQ->filtered());
}

// A list row whose card is outside the group view still counts for the rule, but is never marked.
TEST_F(AwardRuleMembers, OnlyCardsOfTheGroupViewAreMarked)
{
    openMatchOf({MatchLevel::Regional, false, 1, 1, 3},
                {{"O", "BB", "P", "AAA", 39, "out"}, {"I", "BB", "P", "AAA", 36}, {"J", "BB", "P", "AAA", 35}}, {});
    filterCards(filterHead("BB") + " and (InState = true) " + eventPiece("P"));
    openSortQ(selectHead("BB") + eventPiece("P") + orderClause(false) + ";");
    form->PickEventChampion("BB", "P");
    expectAwards({{"O", ""}, {"I", ""}, {"J", ""}});

    openSortQ(selectHead("BB") + eventPiece("P") + classPiece("AAA") + orderClause(false) + ";");
    form->PickClassPlaces();
    expectAwards({{"O", ""}, {"I", "2P"}, {"J", "3P"}});
}

// Refused are a column the rules do not sort by, a wrong direction for Total or SORank, and a
// clause without its "order by". The match is opened once for the four orders, so a flag written
// before one of the errors would show.
TEST_F(AwardRuleMembers, AnOrderTheRulesCannotSortByWritesNothing)
{
    openMatchOf({MatchLevel::Regional, true, 1, 1, 3}, {{"A", "BB", "P", "AAA", 38}}, {});
    const QString where = selectHead("BB") + eventPiece("P") + classPiece("AAA");
    filterCards(filterHead("BB") + eventPiece("P") + classPiece("AAA"));
    for (const char* order : {" order by Shooter DESC", " order by Total ASC", " order by SORank DESC", "Total DESC"}) {
        SCOPED_TRACE(order);
        EXPECT_THROW(form->RankAndPickClass(where, order), db::Error);
        expectAwards({{"A", ""}});
    }
}
