/*
 * Keeps a member's aggregate record in step with the score cards. The add, update and remove calls
 * all end in syncRecord, which finds the record by Kind and number, rereads the best total for the
 * card's event column from ScoreCard, recomputes the aggregates and posts. The gun aggregate
 * functions are plain arithmetic on whole scores, where 0 counts as a missing score. The card
 * passed in carries no total, so the score-card file must already hold the change when one of
 * these calls is made.
 */
#include "app/work/AggScores.h"

#include "app/work/MatchFiles.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Types.h"

#include <cmath>

namespace {

// The whole-number part of a stored score.
int whole(const db::DataSet& record, const char* name)
{
    // Cut toward zero, not rounded: 37.5 gives 37. A NaN or infinite value becomes 0, because
    // converting it to int would be undefined.
    const double value = record.fieldByName(QLatin1String(name))->asFloat();
    return std::isfinite(value) ? int(std::trunc(value)) : 0;
}

void setFlag(db::DataSet& record, const char* name, bool value)
{
    record.fieldByName(QLatin1String(name))->setAsBoolean(value);
}

void setNumber(db::DataSet& record, const char* name, int value)
{
    record.fieldByName(QLatin1String(name))->setAsFloat(value);
}

// Where a gun aggregate goes in the record: its total, validity and used flags (nullptr: not kept).
struct GunFields {
    const char* total;
    const char* valid;
    const char *usedS, *usedR, *usedP, *usedU, *usedUS, *usedUSIS;
};
const GunFields gun3Fields{"Gun3", "Valid3gun", "UsedS3", "UsedR3", "UsedP3", "UsedU3", "UsedUS3", nullptr};
const GunFields apGun3Fields{"Gun3", "Valid3gun", "UsedS3", "UsedR3", "UsedP3", "UsedU3", "UsedUS3", "UsedUSIS"};
const GunFields gun4Fields{"Gun4", "Valid4gun", "UsedS4", "UsedR4", "UsedP4", "UsedU4", "UsedUS4", nullptr};

// Writes the total and flags even when the aggregate is not valid; finished() hands over zeros
// then, so what an earlier valid aggregate left is wiped.
void store(db::DataSet& record, const GunFields& f, const GunAggregate& g)
{
    setNumber(record, f.total, g.Total);
    setFlag(record, f.valid, g.Valid);
    setFlag(record, f.usedS, g.UsedS);
    setFlag(record, f.usedR, g.UsedR);
    setFlag(record, f.usedP, g.UsedP);
    setFlag(record, f.usedU, g.UsedU);
    setFlag(record, f.usedUS, g.UsedUS);
    if (f.usedUSIS)
        setFlag(record, f.usedUSIS, g.UsedUSIS);
}

// The gun events of a Big Bore, Small Bore or Air Pistol record.
struct GunScores {
    int S, R, P, U, US, USIS;
};
GunScores gunScores(const db::DataSet& record)
{
    return {whole(record, "Standing"),  whole(record, "Revolver"), whole(record, "Production"),
            whole(record, "Unlimited"), whole(record, "US"),       whole(record, "APUSIS")};
}

// The Air Pistol standing aggregate: Standing with Unlimited Standing, or outside an International match
// with the better of Unlimited Standing and "USIS". Left as it is when not valid.
void airPistolStanding(db::DataSet& record, const GunScores& s, bool international)
{
    bool valid;
    int sum = 0;
    if (international) {
        valid = s.S != 0 && s.US != 0;
        sum = s.S + s.US;
    } else {
        valid = s.S != 0 && (s.US != 0 || s.USIS != 0);
        // With S 30, US 28 and USIS 31 this gives 61, where an International match gives 58.
        sum = s.S + (s.USIS >= s.US ? s.USIS : s.US);
    }
    setFlag(record, "ValidStanding", valid);
    if (valid)
        setNumber(record, "StAgg", sum);
}

// The two-event aggregates, by Kind: the two scores, the sum and its validity.
struct PairRow {
    const char* kind;
    const char *first, *second, *sum, *valid;
};
const PairRow pairRows[] = {
    {"FP", "FPP", "FPAS", "FP2gun", "ValidFP"},
    {"HS", "UHS", "UHSAS", "HsAgg", "ValidHS"},
    {"FS", "UFS", "UFSAS", "UFAgg", "ValidUFS"},
};

// The aggregate column of each event, per Kind.
struct ColumnRow {
    const char* kinds; // the Kinds the row serves, separated by blanks
    const char* event;
    const char* column;
};
// Several events may share a column: a Small Bore P, PA or PSS card feeds Production, so the best
// of the three counts. UAS has no row and thus leaves the aggregates untouched.
const ColumnRow columnRows[] = {
    {"BB SB AP", "P", "Production"}, {"SB", "PA", "Production"},    {"SB", "PSS", "Production"},
    {"BB SB AP", "R", "Revolver"},   {"BB SB AP", "S", "Standing"}, {"BB SB AP", "U", "Unlimited"},
    {"BB SB AP", "US", "US"},        {"AP", "USIS", "APUSIS"},      {"FP", "P", "FPP"},
    {"FP", "PAS", "FPAS"},           {"HS", "UHS", "UHS"},          {"HS", "UASHS", "UHSAS"},
    {"HS", "UHSAS", "UHSAS"},        {"FS", "UFS", "UFS"},          {"FS", "UASFS", "UFSAS"},
};

// The highest score of the member's cards that feed column: member cards of the Kind that are not
// re-entries, read from the score-card file as it now stands (this command's own writes included).
int highestFeeding(db::Table& aggregates, const AggregateCard& card, const QString& column)
{
    db::Query cards(aggregates.database());
    cards.setSql(QStringLiteral("select * from ScoreCard where (TROVAnumber = %1) and (Kind = %2) and "
                                "(ReEntry = FALSE) and ((TROVAmember = TRUE) or (NRAmember = TRUE))")
                     .arg(db::quoted(card.number), db::quoted(card.kind)));
    cards.open();
    int highest = 0;
    // Matched by column here rather than by event in the query, because more than one event can
    // feed it. With no matching card the result stays 0.
    for (cards.first(); !cards.eof(); cards.next())
        if (aggregateColumn(card.kind, cards.fieldByName(QStringLiteral("Event"))->asString()) == column)
            highest = std::max(highest, whole(cards, "Total"));
    cards.close();
    return highest;
}

void unfilter(db::Table& aggregates)
{
    aggregates.close();
    aggregates.setFilter(QString());
    aggregates.setOnFilterRecord({});
    aggregates.setFiltered(false);
}

// Opens the aggregate table on the member's record of the card's Kind; whether there is one.
bool openMemberRecord(db::Table& aggregates, const AggregateCard& card)
{
    unfilter(aggregates);
    aggregates.setFilter(QStringLiteral("Kind = %1").arg(db::quoted(card.kind)));
    const RecordFilter byNumber{FilterRule::ExactText, QStringLiteral("TROVAnumber"), card.number};
    // The table keeps this callback after the function returns, so the filter is captured by
    // value.
    aggregates.setOnFilterRecord(
        [byNumber](db::DataSet& record) { return byNumber.accepts(record.fieldByName(byNumber.field)->value()); });
    aggregates.setFiltered(true);
    aggregates.open();
    return !aggregates.isEmpty();
}

enum class Missing { Make, Leave };

void syncRecord(db::Table& aggregates, const AggregateCard& card, bool international, Missing missing,
                bool writeResidency)
{
    const QString column = aggregateColumn(card.kind, card.event);
    // Runs on every way out, early returns and exceptions included. An exception from the clean-up
    // is swallowed: leaving a destructor with one would end the program.
    struct Closer {
        db::Table& table;
        ~Closer()
        {
            try {
                unfilter(table);
            } catch (...) {
            }
        }
    } closer{aggregates};
    if (column.isEmpty())
        return;
    if (openMemberRecord(aggregates, card)) {
        aggregates.first();
        aggregates.edit();
    } else {
        if (missing == Missing::Leave)
            return;
        // Appended where the member's record was looked for: the table is closed when this ends, and
        // reading every other aggregate row first would add nothing to the one written.
        aggregates.append();
        aggregates.fieldByName(QStringLiteral("Kind"))->setAsString(card.kind);
        aggregates.fieldByName(QStringLiteral("TROVAnumber"))->setAsString(card.number);
        aggregates.fieldByName(QStringLiteral("Shooter"))->setAsString(card.shooter);
    }
    if (writeResidency)
        aggregates.fieldByName(QStringLiteral("InState"))->setAsBoolean(card.inState);
    // Only this event's column is refreshed. It must be set before the recomputation, which reads
    // the scores back from the record, and the post comes last so that both are stored together.
    aggregates.fieldByName(column)->setAsFloat(highestFeeding(aggregates, card, column));
    RecomputeAggregateRecord(aggregates, card.kind, international);
    aggregates.post();
}

} // namespace

namespace {

// Standing and the counting of Revolver and Production shared by both 3-gun aggregates, with Unlimited
// Standing standing in first; the count of events so far and the scores after the stand-in.
struct ThreeGunStart {
    GunAggregate g;
    int count = 0;
    int R = 0, P = 0;
};

// Both 3-gun functions call this after ruling out a Standing score of 0, then try to add one more
// event while count is below 3. The total may still be partial here; finished() discards it if the
// third event does not come.
ThreeGunStart threeGunStart(int S, int R, int P, int U, int US, bool International)
{
    ThreeGunStart s;
    if (!International) {
        bool stood = true;
        // The first test that holds takes the score, so at most one event is replaced, and a
        // missing score is filled before a lower one is raised.
        if (R == 0 && US > 0)
            R = US;
        else if (P == 0 && US > 0)
            P = US;
        else if (R < US)
            R = US;
        else if (P < US)
            P = US;
        else
            stood = false;
        s.g.UsedUS = stood;
    }
    s.g.Total = S;
    s.g.UsedS = true;
    s.count = 1;
    // Revolver must beat one of the others outright, while Production and Unlimited may tie. With
    // 30 in all three, Revolver is passed over and the other two count; with Unlimited at 0,
    // Revolver and Production do.
    if (R > 0 && (P < R || U < R)) {
        s.g.Total += R;
        s.g.UsedR = true;
        ++s.count;
    }
    if (P > 0 && (R <= P || U <= P)) {
        s.g.Total += P;
        s.g.UsedP = true;
        ++s.count;
    }
    s.R = R;
    s.P = P;
    return s;
}

// An aggregate short of its events comes back all zero and false, not as a partial sum.
GunAggregate finished(GunAggregate g, int count, int needed)
{
    g.Valid = count == needed;
    return g.Valid ? g : GunAggregate{};
}

} // namespace

GunAggregate ThreeGunAggregate(int S, int R, int P, int U, int US, bool International)
{
    if (S == 0)
        return {};
    ThreeGunStart s = threeGunStart(S, R, P, U, US, International);
    if (s.count < 3 && U > 0 && (s.P <= U || s.R <= U)) {
        s.g.Total += U;
        s.g.UsedU = true;
        ++s.count;
    }
    return finished(s.g, s.count, 3);
}

GunAggregate APThreeGunAggregate(int S, int R, int P, int U, int US, int USIS, bool International)
{
    if (S == 0)
        return {};
    ThreeGunStart s = threeGunStart(S, R, P, U, US, International);
    if (s.count < 3) {
        // USIS takes Unlimited's place only when higher; on a tie Unlimited is tried. S 30, R 20,
        // P 25, U 22, USIS 27 in an International match: P gives 55 and USIS 82.
        if (USIS > 0 && (U == 0 || U < USIS) && (s.P <= USIS || s.R <= USIS)) {
            s.g.Total += USIS;
            s.g.UsedUSIS = true;
            ++s.count;
        } else if (U > 0 && (s.P <= U || s.R <= U)) {
            s.g.Total += U;
            s.g.UsedU = true;
            ++s.count;
        }
    }
    return finished(s.g, s.count, 3);
}

GunAggregate FourGunAggregate(int S, int R, int P, int U, int US, bool International)
{
    GunAggregate g;
    if (S == 0)
        return g;
    g.Total = S;
    g.UsedS = true;
    int count = 1;
    bool replacedR = false, replacedP = false;
    if (!International) {
        if (R == 0 && US > 0)
            replacedR = true;
        else if (P == 0 && US > 0)
            replacedP = true;
        else if (US > R)
            replacedR = true;
        else if (US > P)
            replacedP = true;
        // The tests below skip the replaced event, so count cannot pass 4. S 30, R 0, P 26, U 28,
        // US 27 gives 111; an International match finds only three events and so no aggregate.
        if (replacedR || replacedP) {
            g.Total += US;
            g.UsedUS = true;
            ++count;
        }
    }
    if (R > 0 && !replacedR) {
        g.Total += R;
        g.UsedR = true;
        ++count;
    }
    if (P > 0 && !replacedP) {
        g.Total += P;
        g.UsedP = true;
        ++count;
    }
    if (U > 0) {
        g.Total += U;
        g.UsedU = true;
        ++count;
    }
    return finished(g, count, 4);
}

void RecomputeGunAggregates(db::DataSet& record, bool International)
{
    const GunScores s = gunScores(record);
    store(record, gun3Fields, ThreeGunAggregate(s.S, s.R, s.P, s.U, s.US, International));
    store(record, gun4Fields, FourGunAggregate(s.S, s.R, s.P, s.U, s.US, International));
    // Written whether or not it is valid: S 30 with US 0 stores 30 beside a false ValidStanding.
    // airPistolStanding keeps the old sum instead.
    setNumber(record, "StAgg", s.S + s.US);
    setFlag(record, "ValidStanding", s.S != 0 && s.US != 0);
}

void RecomputeAggregateRecord(db::DataSet& record, const QString& kind, bool International)
{
    if (kind == QLatin1String("BB") || kind == QLatin1String("SB")) {
        RecomputeGunAggregates(record, International);
        return;
    }
    if (kind == QLatin1String("AP")) {
        const GunScores s = gunScores(record);
        store(record, apGun3Fields, APThreeGunAggregate(s.S, s.R, s.P, s.U, s.US, s.USIS, International));
        store(record, gun4Fields, FourGunAggregate(s.S, s.R, s.P, s.U, s.US, International));
        airPistolStanding(record, s, International);
        return;
    }
    // A Kind without a row, such as NS, passes through with the record unchanged.
    for (const PairRow& row : pairRows) {
        if (kind != QLatin1String(row.kind))
            continue;
        const int first = whole(record, row.first), second = whole(record, row.second);
        const bool valid = first != 0 && second != 0;
        setFlag(record, row.valid, valid);
        // FPP 30 and FPAS 28 give 58; if one later drops to 0 the flag turns false but 58 stays,
        // so readers must check the flag first.
        if (valid)
            setNumber(record, row.sum, first + second);
    }
}

QString aggregateColumn(const QString& kind, const QString& event)
{
    if (kind.size() != 2)
        return {};
    for (const ColumnRow& row : columnRows)
        if (event == QLatin1String(row.event) && QString::fromLatin1(row.kinds).split(QLatin1Char(' ')).contains(kind))
            return QString::fromLatin1(row.column);
    return {};
}

void AddCardToAggregates(db::Table& aggregates, const AggregateCard& card, bool International)
{
    syncRecord(aggregates, card, International, Missing::Make, true);
}

void UpdateAggregatesFromCard(db::Table& aggregates, const AggregateCard& card, bool International)
{
    syncRecord(aggregates, card, International, Missing::Leave, false);
}

// Same work as an update, because the column is reread rather than reduced: with cards of 31 and
// 28, deleting the 31 leaves 28.
void RemoveCardFromAggregates(db::Table& aggregates, const AggregateCard& card, bool International)
{
    syncRecord(aggregates, card, International, Missing::Leave, false);
}
