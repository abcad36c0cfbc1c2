// The gun aggregates as plain functions, and the member records of "AggScores.db" kept from the cards.
#include "app/work/AggScores.h"
#include "data/MatchData.h"
#include "platform/db/Table.h"
#include "support/QStringPrint.h"
#include "support/data/MatchFolderFixture.h"

#include <gtest/gtest.h>

namespace {

// One table row: the scores handed to an aggregate function and the result expected back. A score
// of 0 stands for an event not shot. An invalid row expects total 0 and no used letters, so a
// refused aggregate must not leave a partial sum. The three-gun and four-gun functions take no
// USIS argument, so their rows keep 0 there.
struct GunCase {
    const char* name;
    int S, R, P, U, US, USIS;
    bool international;
    int total;
    bool valid;
    const char* used; // the used flags, as letters: S R P U X (Unlimited Standing) I (USIS)
};

QString usedLetters(const GunAggregate& g)
{
    QString s;
    if (g.UsedS)
        s += 'S';
    if (g.UsedR)
        s += 'R';
    if (g.UsedP)
        s += 'P';
    if (g.UsedU)
        s += 'U';
    if (g.UsedUS)
        s += 'X';
    if (g.UsedUSIS)
        s += 'I';
    return s;
}

// The checks are non-fatal and carry the row's name, so one bad row is identified and the
// remaining rows still run.
void expectGun(const GunCase& c, const GunAggregate& g)
{
    EXPECT_EQ(g.Total, c.total) << c.name;
    EXPECT_EQ(g.Valid, c.valid) << c.name;
    EXPECT_EQ(usedLetters(g).toStdString(), std::string(c.used)) << c.name;
}

TEST(GunAggregates, ThreeGun)
{
    // Standing is required, and the best two of R, P and U join it. Outside an International match
    // US may take the place of a missing or lower R: 30 + 28 + 25 = 83, with both R and X flagged,
    // because the R place is filled by US. With R, P and U tied at 20 the Revolver is dropped,
    // giving 30 + 20 + 20 = 70.
    const GunCase cases[] = {
        {"US stands in for a missing R", 30, 0, 25, 20, 28, 0, false, 83, true, "SRPX"},
        {"International: no stand-in", 30, 0, 25, 20, 28, 0, true, 75, true, "SPU"},
        {"only S and R: not valid", 30, 30, 0, 0, 0, 0, false, 0, false, ""},
        {"no Standing: nothing", 0, 40, 40, 40, 40, 0, false, 0, false, ""},
        {"equal scores drop Revolver first", 30, 20, 20, 20, 0, 0, false, 70, true, "SPU"},
        {"US raises a lower R", 30, 10, 25, 20, 28, 0, false, 83, true, "SRPX"},
        {"best two of R, P, U", 30, 35, 25, 38, 0, 0, true, 103, true, "SRU"},
    };
    for (const GunCase& c : cases)
        expectGun(c, ThreeGunAggregate(c.S, c.R, c.P, c.U, c.US, c.international));
}

TEST(GunAggregates, AirPistolThreeGun)
{
    const GunCase cases[] = {
        {"R and P count, USIS unused", 30, 35, 30, 20, 0, 25, false, 95, true, "SRP"},
        {"USIS counts instead of U", 30, 35, 0, 20, 0, 25, false, 90, true, "SRI"},
        {"USIS counts in an International match too", 30, 35, 0, 20, 0, 25, true, 90, true, "SRI"},
        {"U better than USIS", 30, 35, 0, 30, 0, 25, false, 95, true, "SRU"},
        {"no third score", 30, 35, 0, 0, 0, 0, false, 0, false, ""},
    };
    for (const GunCase& c : cases)
        expectGun(c, APThreeGunAggregate(c.S, c.R, c.P, c.U, c.US, c.USIS, c.international));
}

TEST(GunAggregates, FourGun)
{
    // Here US takes the place of the weakest of the other three, not of R alone: 30 + 30 + 25 + 24
    // = 109 drops the P of 20. Unlike the three-gun result, the replaced gun loses its own letter,
    // so a missing R reads "SPUX" and not "SRPX". An International match allows no replacement, so
    // all four scores must be there.
    const GunCase cases[] = {
        {"US replaces a missing R", 30, 0, 25, 20, 28, 0, false, 103, true, "SPUX"},
        {"International: R missing, not valid", 30, 0, 25, 20, 28, 0, true, 0, false, ""},
        {"all four", 30, 20, 25, 20, 0, 0, true, 95, true, "SRPU"},
        {"US replaces the lower P", 30, 30, 20, 25, 24, 0, false, 109, true, "SRUX"},
        {"no Standing", 0, 40, 40, 40, 40, 0, false, 0, false, ""},
    };
    for (const GunCase& c : cases)
        expectGun(c, FourGunAggregate(c.S, c.R, c.P, c.U, c.US, c.international));
}

TEST(GunAggregates, EventColumns)
{
    struct Case {
        const char *kind, *event, *column;
    };
    // An empty column means the event feeds no aggregate of that Kind. The same event can go to
    // different columns by Kind (P is Production for BB but FPP for FP), and two events can share
    // one column, as UASHS and UHSAS do.
    const Case cases[] = {
        {"BB", "P", "Production"}, {"SB", "PA", "Production"}, {"SB", "PSS", "Production"}, {"BB", "PA", ""},
        {"BB", "UAS", ""},         {"AP", "USIS", "APUSIS"},   {"BB", "USIS", ""},          {"FP", "P", "FPP"},
        {"FP", "PAS", "FPAS"},     {"HS", "UASHS", "UHSAS"},   {"HS", "UHSAS", "UHSAS"},    {"FS", "UASFS", "UFSAS"},
        {"N1", "P", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(aggregateColumn(c.kind, c.event).toStdString(), std::string(c.column)) << c.kind << " " << c.event;
}

// A member's cards in a match folder, and the member's aggregate records.
class AggregateRecords : public ::testing::Test {
protected:
    db::Table& cards() { return *match.module->ScoreCards; }
    db::Table& aggs() { return *match.module->Aggregates; }

    // Enters a card the way the tests need it: the row is stored first, then the aggregates are
    // told. The order matters because the AggregateCard carries no score, so the total can only be
    // found once the card is posted. The card table stays open afterwards, and deleteCard relies
    // on that.
    void addCard(const char* kind, const char* event, int total, bool reEntry = false, const char* number = "1234",
                 bool member = true)
    {
        if (!cards().active())
            cards().open();
        cards().append();
        cards().fieldByName("TROVAnumber")->setAsString(number);
        cards().fieldByName("Kind")->setAsString(kind);
        cards().fieldByName("Event")->setAsString(event);
        cards().fieldByName("Total")->setAsFloat(total);
        cards().fieldByName("ReEntry")->setAsBoolean(reEntry);
        cards().fieldByName("TROVAmember")->setAsBoolean(member);
        cards().post();
        AddCardToAggregates(aggs(), card(kind, event, number), international);
    }

    // The shooter name is the same for whichever number is given, so tests tell members apart by
    // number. Residency is read from inState at the time of the call; change the flag before
    // building the card.
    AggregateCard card(const char* kind, const char* event, const char* number = "1234") const
    {
        return {number, kind, event, "Smith: Ada (1234)", inState};
    }

    // Removes the first card of the Kind and event that is not a re-entry, then has the aggregates
    // worked out without it. The search ignores the member number while the removal is reported
    // for "1234", so use it only where that member owns the first match. With no match the test is
    // marked failed but carries on.
    void deleteCard(const char* kind, const char* event)
    {
        for (cards().first(); !cards().eof(); cards().next()) {
            if (cards().fieldByName("Kind")->asString() == kind && cards().fieldByName("Event")->asString() == event
                && !cards().fieldByName("ReEntry")->asBoolean()) {
                cards().remove();
                RemoveCardFromAggregates(aggs(), card(kind, event), international);
                // Leave at once: the removal has changed the table under the loop's cursor.
                return;
            }
        }
        ADD_FAILURE() << "no card " << kind << " " << event;
    }

    // The record of a Kind, read afresh; fails when there is none.
    struct Values {
        // Column values by field name. The lookups use at(), so a misspelt column throws instead
        // of reading as 0 or false.
        std::map<QString, QVariant> v;
        double num(const char* name) const { return v.at(name).toDouble(); }
        bool flag(const char* name) const { return v.at(name).toBool(); }
        QString text(const char* name) const { return v.at(name).toString(); }
    };
    // Copies the row out before closing the table, so the result stays usable and does not follow
    // later changes; call it again after each card. A second row for the same member and Kind is
    // reported as a failure.
    std::optional<Values> record(const char* kind, const char* number = "1234")
    {
        aggs().open();
        std::optional<Values> found;
        for (aggs().first(); !aggs().eof(); aggs().next()) {
            if (aggs().fieldByName("Kind")->asString() != kind
                || aggs().fieldByName("TROVAnumber")->asString() != number)
                continue;
            EXPECT_FALSE(found) << "two records of " << kind;
            Values values;
            for (int i = 0; i < aggs().fieldCount(); ++i)
                values.v[aggs().field(i)->fieldName()] = aggs().field(i)->value();
            found = values;
        }
        aggs().close();
        return found;
    }

    testsupport::ConnectedModule match;
    // Passed along with each card that is added or removed, so set it before the first addCard.
    // GoogleTest builds a new fixture for each test, so both flags start from these values.
    bool international = false;
    bool inState = true;
};

TEST_F(AggregateRecords, BigBoreCardsBuildTheGunAggregates)
{
    addCard("BB", "S", 30);
    addCard("BB", "P", 25);
    addCard("BB", "U", 20);
    addCard("BB", "US", 28);
    auto r = record("BB");
    // Stops the test here, since the lines below dereference the record.
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text("Shooter"), "Smith: Ada (1234)");
    EXPECT_EQ(r->num("Standing"), 30);
    EXPECT_EQ(r->num("Gun3"), 83);
    EXPECT_TRUE(r->flag("Valid3gun"));
    // UsedR3 is set although no R card exists, because US fills that place; the four-gun flags
    // below show US but not R. The sums are 30 + 28 + 25 = 83 and 30 + 28 + 25 + 20 = 103.
    EXPECT_TRUE(r->flag("UsedUS3") && r->flag("UsedR3") && r->flag("UsedP3") && !r->flag("UsedU3"));
    EXPECT_EQ(r->num("Gun4"), 103);
    EXPECT_TRUE(r->flag("Valid4gun") && r->flag("UsedUS4") && !r->flag("UsedR4"));
    EXPECT_EQ(r->num("StAgg"), 58);
    EXPECT_TRUE(r->flag("ValidStanding"));

    // Backing out the only Standing card leaves no gun aggregate; the standing sum is then US alone.
    deleteCard("BB", "S");
    r = record("BB");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->num("Standing"), 0);
    EXPECT_FALSE(r->flag("Valid3gun") || r->flag("Valid4gun") || r->flag("ValidStanding"));
    EXPECT_EQ(r->num("Gun3"), 0);
    EXPECT_EQ(r->num("Gun4"), 0);
    EXPECT_EQ(r->num("StAgg"), 28);
    EXPECT_FALSE(r->flag("UsedS3") || r->flag("UsedUS4"));
}

TEST_F(AggregateRecords, SharedColumnHoldsTheBestRemainingCard)
{
    addCard("SB", "PA", 30);
    addCard("SB", "PSS", 28);
    EXPECT_EQ(record("SB")->num("Production"), 30);
    // A lower card of the other event does not lower it; a re-entry never feeds it.
    addCard("SB", "PA", 39, true);
    EXPECT_EQ(record("SB")->num("Production"), 30);
    deleteCard("SB", "PA");
    // The fallback is the PSS card's 28, not the 39 of the PA re-entry that is still in the table.
    EXPECT_EQ(record("SB")->num("Production"), 28);
    deleteCard("SB", "PSS");
    EXPECT_EQ(record("SB")->num("Production"), 0);

    addCard("HS", "UHSAS", 20);
    addCard("HS", "UASHS", 25);
    addCard("HS", "UHS", 30);
    auto hs = record("HS");
    EXPECT_EQ(hs->num("UHSAS"), 25);
    // The shared column gives its best card to the sum: 25 + 30 = 55, then 20 + 30 = 50 once the
    // 25 is gone. The aggregate stays valid because a card still feeds the column.
    EXPECT_EQ(hs->num("HsAgg"), 55);
    deleteCard("HS", "UASHS");
    hs = record("HS");
    EXPECT_EQ(hs->num("UHSAS"), 20);
    EXPECT_EQ(hs->num("HsAgg"), 50);
    EXPECT_TRUE(hs->flag("ValidHS"));
}

TEST_F(AggregateRecords, EditedCardRewritesItsColumn)
{
    addCard("BB", "S", 30);
    // Only one card has been added, so the first row is the one to edit.
    cards().first();
    cards().edit();
    cards().fieldByName("Total")->setAsFloat(33);
    cards().post();
    UpdateAggregatesFromCard(aggs(), card("BB", "S"), international);
    EXPECT_EQ(record("BB")->num("Standing"), 33);
    // A member without a record of the Kind gets none from an edit.
    UpdateAggregatesFromCard(aggs(), card("FP", "P"), international);
    EXPECT_FALSE(record("FP"));
}

TEST_F(AggregateRecords, TwoEventAggregatesNeedBothScores)
{
    addCard("FP", "P", 30);
    auto fp = record("FP");
    EXPECT_EQ(fp->num("FPP"), 30);
    EXPECT_FALSE(fp->flag("ValidFP"));
    addCard("FP", "PAS", 25);
    fp = record("FP");
    EXPECT_TRUE(fp->flag("ValidFP"));
    EXPECT_EQ(fp->num("FP2gun"), 55);
    // Invalid again: the sum is left as it was, the lists skip the record.
    deleteCard("FP", "PAS");
    fp = record("FP");
    EXPECT_FALSE(fp->flag("ValidFP"));
    EXPECT_EQ(fp->num("FPAS"), 0);
}

TEST_F(AggregateRecords, EventWithoutColumnMakesNoRecord)
{
    addCard("BB", "UAS", 35);
    EXPECT_FALSE(record("BB"));
    addCard("N1", "Vintage Rifle", 35);
    EXPECT_FALSE(record("N1"));
}

TEST_F(AggregateRecords, AirPistolStandingFollowsTheMatchLevel)
{
    struct Case {
        bool international;
        bool valid;
        int stAgg;
    };
    for (const Case c : {Case{false, true, 58}, Case{true, false, 0}}) {
        international = c.international;
        // Each case gets its own member number, so the cards of the first case cannot feed the
        // record of the second.
        const char* number = c.international ? "2" : "1";
        addCard("AP", "S", 30, false, number);
        addCard("AP", "USIS", 28, false, number);
        auto ap = record("AP", number);
        // USIS pairs with Standing only outside an International match: 30 + 28 = 58. In the
        // International case Standing has no partner, and the sum stays 0.
        EXPECT_EQ(ap->flag("ValidStanding"), c.valid) << c.international;
        EXPECT_EQ(ap->num("StAgg"), c.stAgg) << c.international;
    }
}

TEST_F(AggregateRecords, AirPistolCardsKeepTheFourGunAggregate)
{
    international = true;
    addCard("AP", "S", 30);
    addCard("AP", "R", 20);
    addCard("AP", "P", 25);
    addCard("AP", "U", 20);
    addCard("AP", "US", 25);
    addCard("AP", "USIS", 28);
    auto ap = record("AP");
    // All four guns count as shot, 30 + 20 + 25 + 20 = 95; the US of 25 may not replace a 20 in an
    // International match. The standing sum takes that US, 30 + 25 = 55, and passes over the
    // higher USIS of 28.
    EXPECT_EQ(ap->num("Gun4"), 95);
    EXPECT_TRUE(ap->flag("Valid4gun"));
    EXPECT_EQ(ap->num("StAgg"), 55);
    // Deleted in an International match: the standing sum never takes USIS, and the 4-gun sum follows.
    deleteCard("AP", "P");
    ap = record("AP");
    EXPECT_EQ(ap->num("StAgg"), 55);
    EXPECT_TRUE(ap->flag("ValidStanding"));
    EXPECT_FALSE(ap->flag("Valid4gun"));
    EXPECT_EQ(ap->num("Gun4"), 0);
    EXPECT_EQ(ap->num("Gun3"), 78); // S, R, and USIS for the better of U and USIS
    EXPECT_TRUE(ap->flag("UsedUSIS"));
}

TEST_F(AggregateRecords, ResidencyRewrittenNameKept)
{
    addCard("BB", "S", 30);
    inState = false;
    // Built after inState changes, so this card carries the new residency as well as the new name.
    // The card row is entered by hand because addCard would pass the fixed name.
    AggregateCard later = card("BB", "P");
    later.shooter = "Smith: Ada Renamed (1234)";
    cards().append();
    cards().fieldByName("TROVAnumber")->setAsString("1234");
    cards().fieldByName("Kind")->setAsString("BB");
    cards().fieldByName("Event")->setAsString("P");
    cards().fieldByName("Total")->setAsFloat(20);
    cards().fieldByName("TROVAmember")->setAsBoolean(true);
    cards().post();
    AddCardToAggregates(aggs(), later, international);
    auto r = record("BB");
    EXPECT_FALSE(r->flag("InState"));
    EXPECT_EQ(r->text("Shooter"), "Smith: Ada (1234)");
    EXPECT_EQ(r->num("Production"), 20);
    // Another member's cards never feed this record.
    addCard("BB", "P", 38, false, "999");
    EXPECT_EQ(record("BB")->num("Production"), 20);
    EXPECT_EQ(record("BB", "999")->num("Production"), 38);
    EXPECT_FALSE(aggs().active());
    EXPECT_FALSE(aggs().filtered());
}

} // namespace
