/*
 * Takes a score card through posting, changing, reclassifying and deleting in the match database,
 * and keeps the aggregate records in step with it. A new card goes through postNewScoreCard, which
 * works under a transaction on each database and reports refusals and duplicates as a PostResult,
 * while database failures leave as exceptions. A grid edit is checked, recomputed and posted by
 * postCardChange; updateEditedCards then walks the table to refresh aggregates and classification.
 * The functions that take a card work on the current record of the dataset, so the caller must
 * have positioned it first.
 */
#include "app/work/ScoreCardPosting.h"

#include "app/work/AggScores.h"
#include "data/MatchData.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

#include <cmath>

namespace cards {

namespace {

bool editing(const db::DataSet& dataSet)
{
    return dataSet.state() == db::DataSetState::Edit || dataSet.state() == db::DataSetState::Insert;
}

QString text(const db::DataSet& card, const char* name)
{
    return card.fieldByName(QLatin1String(name))->asString();
}
bool flag(const db::DataSet& card, const char* name)
{
    return card.fieldByName(QLatin1String(name))->asBoolean();
}

// The aggregates' view of the current card.
AggregateCard aggregateCardOf(const db::DataSet& card)
{
    // The values go in by position and four of them are strings, so a swapped pair would still
    // compile. postNewScoreCard fills the same type in the same order.
    return {text(card, "TROVAnumber"), text(card, "Kind"), text(card, "Event"), text(card, "Shooter"),
            flag(card, "InState")};
}

// Whether the current card reaches the aggregates: a member's card that is not a re-entry.
bool keepsAggregates(const db::DataSet& card)
{
    return (flag(card, "TROVAmember") || flag(card, "NRAmember")) && !flag(card, "ReEntry")
           && !text(card, "TROVAnumber").isEmpty();
}

void reclassify(db::DataSet& card, double roundsFactor)
{
    // The record must be in edit before classifyCard changes it in place. No transaction is opened
    // here; updateEditedCards supplies the one that covers its whole walk.
    card.edit();
    classifyCard(card, roundsFactor);
    card.post();
}

using Reclassify = void (*)(db::DataSet&, double);
struct ReclassifyRow {
    const char* kind;
    Reclassify run;
};
// The Kind is compared exactly. One without a row, such as "N1", leaves the card's classification
// as it is.
const ReclassifyRow reclassifyRows[] = {
    {"BB", ReclassifyBBCard}, {"HS", ReclassifyHSCard}, {"SB", ReclassifySBCard},
    {"FS", ReclassifyFSCard}, {"FP", ReclassifyFPCard}, {"AP", ReclassifyAPCard},
};

// These serve both as field names and as words in the warning to the user. Their order must match
// the counts array in postNewScoreCard, which is paired with them by index.
const char* const bankNames[] = {"Chicken", "Pig", "Turkey", "Ram"};

} // namespace

QString duplicateMessage(const QString& number, const QString& kindText, const QString& event)
{
    // The kind text is put in as given, so the caller decides how it reads: "123", "HS" and
    // "Production" give "123 already has a HS Production score."
    return number + QStringLiteral(" already has a ") + kindText + QStringLiteral(" ") + event
           + QStringLiteral(" score. If this is a re-entry be sure to select that option. New scorecard not entered.");
}

namespace {

// The stored cards of the number, Kind and event.
int countCards(db::Database* matchDatabase, const QString& number, const QString& kind, const QString& event)
{
    db::Query found(matchDatabase);
    // Re-entries count too, since the query does not look at ReEntry. The three values are filled
    // in by one arg call, so a "%2" inside a value is not taken for a placeholder.
    found.setSql(QStringLiteral("select * from ScoreCard where (TROVAnumber = %1) and (Kind = %2) and (Event = %3)")
                     .arg(db::quoted(number), db::quoted(kind), db::quoted(event)));
    found.open();
    const int count = found.recordCount();
    found.close();
    return count;
}

// What is known of a card whose commit the disk failed: where the file reads again, whether the card is
// there (one more card of its number, Kind and event than before it was posted).
QString uncertainCardMessage(db::Database* matchDatabase, const PostResult& card, int before,
                             const db::UncertainCommitError& failure)
{
    const QString which = QStringLiteral("%1 %2 %3").arg(card.number, card.kind, card.event);
    // Stays -1 when the file cannot be read, which matches neither test below. With one card
    // before the post, 2 now means stored, 1 means not stored, and -1 leads to the last message.
    int after = -1;
    // A second failure while reading is swallowed, so that the user still hears of the first one
    // and which card it concerned.
    try {
        after = countCards(matchDatabase, card.number, card.kind, card.event);
    } catch (const db::Error&) {
    }
    if (after == before + 1)
        return QStringLiteral("The disk failed while the card %1 was being stored (%2). The card was stored: it is "
                              "there as the file reads now. Open the match again to see it in every window.")
            .arg(which, failure.detail());
    if (after == before)
        return QStringLiteral("The disk failed while the card %1 was being stored (%2). The card was not stored: it "
                              "is not there as the file reads now. Enter it again once the disk works.")
            .arg(which, failure.detail());
    return QStringLiteral("The disk failed while the card %1 was being stored (%2), and the match cannot be read "
                          "now. Open the match again to see whether the card is there before entering it again.")
        .arg(which, failure.detail());
}

} // namespace

bool FindDuplicateScoreCard(db::Database* matchDatabase, const QString& number, const QString& kind,
                            const QString& event)
{
    return countCards(matchDatabase, number, kind, event) > 0;
}

PostResult postNewScoreCard(TDataModule1& dm, CardEntry entry, const OpenMatch& openMatch)
{
    PostResult result;
    // Checked before any transaction or lock is taken, so a refusal has nothing to undo; the
    // outcome is already Refused by default.
    result.message = entryProblem(entry, openMatch.Rounds);
    if (!result.message.isEmpty())
        return result;
    QString kind = entry.kindText, event = entry.event;
    if (!entry.sanctioned()) {
        const NSChoice ns = nsChoice(openMatch.NSNames, entry.eventIndex);
        if (ns.kind.isEmpty()) {
            result.message = QStringLiteral("Choose the event fired.");
            return result;
        }
        kind = ns.kind;
        event = ns.event;
    }

    db::Table& cards = *dm.ScoreCards;
    db::Table& members = *dm.Shooters;
    db::Table& people = *dm.NShooters;
    if (!cards.active())
        cards.open();
    // Both transactions are open before the first lock or post, so an exception from any step up
    // to the commits leaves both uncommitted.
    db::Transaction registry(dm.Database1);
    db::Transaction match(dm.Database2);

    // The number shown while typing was only provisional: the one given is read under the locks, so two
    // workstations never give the same one and a deleted card's number is never given again.
    if (people.active() && people.state() == db::DataSetState::Insert) {
        people.lockForWrite();
        cards.lockForWrite();
        const QString number = NonMemberNumber(highestNonMemberNumber(dm.Database2));
        people.fieldByName(QStringLiteral("TROVAnumber"))->setAsString(number);
        // A pending NShooters record gets its number in either case, but a member's card keeps the
        // member's own number.
        if (!entry.member())
            entry.number = number;
    }
    if (members.active() && editing(members))
        members.post();
    // Comes after the numbering, because the record must carry its final number when it is stored.
    if (people.active() && editing(people))
        people.post();

    // Filled in before the duplicate check, so that a duplicate result and the message for an
    // uncertain commit can both name the card.
    result.number = entry.number;
    result.kind = kind;
    result.event = event;
    // For a new non-member the lock was already asked for above; for other cards this is the first
    // time. The count and the append must both happen under it, or another workstation could store
    // the same card between them.
    cards.lockForWrite();
    // Counted for re-entries as well, although they skip the duplicate test, because
    // uncertainCardMessage compares against this number.
    const int before = countCards(dm.Database2, entry.number, kind, event);
    if (!entry.reEntry && before > 0) {
        registry.commit();
        match.commit();
        result.outcome = PostOutcome::Duplicate;
        return result;
    }

    const bool sanctioned = entry.sanctioned();
    const bool unclassified = sanctioned && entry.className == QLatin1String("UNC");
    // A non-sanctioned card is stored as in-state whatever the competitor's home state;
    // applyCardChange keeps the same rule.
    const bool inState = !sanctioned || cardInState(openMatch.StateMatch, openMatch.HomeState, entry.homeState);
    const QString shooter = ShooterDisplayName(entry.lastName, entry.firstName, entry.suffix, entry.number,
                                               entry.nraMember);
    auto set = [&cards](const char* name, const QVariant& value) {
        cards.fieldByName(QLatin1String(name))->setValue(value);
    };
    cards.append();
    set("TROVAmember", entry.trovaMember);
    set("NRAmember", entry.nraMember);
    set("TROVAnumber", entry.number);
    set("Kind", kind);
    set("Event", event);
    set("Class", sanctioned ? entry.className : QString());
    set("Unclassified", unclassified);
    // ClassNumber is not set for an unclassified or non-sanctioned card.
    if (sanctioned && !unclassified)
        set("ClassNumber", int(scoring::classToNumber(entry.className)));
    set("InState", inState);
    set("Shooter", shooter);
    set("Pistol", entry.firearm + QStringLiteral(": ") + entry.caliber);
    const int counts[] = {countValue(entry.chicken), countValue(entry.pig), countValue(entry.turkey),
                          countValue(entry.ram)};
    // Summed from the same values that are stored: counts of 8, 7, 9 and 6 give 30 for both Total
    // and GrandTotal.
    int total = 0;
    for (int i = 0; i < 4; ++i) {
        set(bankNames[i], counts[i]);
        total += counts[i];
    }
    set("ShootOff", shootOffValue(entry.shootOff));
    set("Total", total);
    set("GrandTotal", total);
    set("CastBullets", entry.castBullets);
    set("ReEntry", entry.reEntry);
    set("DNF", entry.dnf);
    set("State", entry.homeState);
    set("Lady", entry.lady);
    set("Junior", entry.junior);
    set("Senior", entry.senior);
    // Runs once the other fields are filled and before the post, so the card is stored once,
    // already classified.
    classifyCard(cards, openMatch.roundsFactor());
    cards.post();

    // Still inside the match transaction, so the card and its aggregates are committed together.
    if (entry.member() && !entry.reEntry && !entry.number.isEmpty() && sanctioned)
        AddCardToAggregates(*dm.Aggregates, {entry.number, kind, event, shooter, inState},
                            openMatch.InternationalMatch);

    // The registry first: a competitor's record kept without the card is harmless (the card is posted
    // again), a card whose new competitor the registry lost is not.
    registry.commit();
    // The registry is already committed here. Only an uncertain commit is reworded, by counting
    // the cards again; other errors pass through unchanged.
    try {
        match.commit();
    } catch (const db::UncertainCommitError& failure) {
        throw db::Error(uncertainCardMessage(dm.Database2, result, before, failure));
    }
    result.outcome = PostOutcome::Posted;
    return result;
}

GridProblem cardChangeProblem(const db::DataSet& card, const OpenMatch& openMatch)
{
    const int targets = targetsPerBank(openMatch.Rounds);
    for (const char* bank : bankNames) {
        const db::Field* field = card.fieldByName(QLatin1String(bank));
        const double value = field->asFloat();
        // Infinity and NaN are ruled out first, then fractions, then the range. With 10 targets,
        // 10 passes while 10.5, -1 and 11 are refused. applyCardChange relies on this when it
        // converts the counts to int.
        if (!std::isfinite(value) || value != std::trunc(value) || value < 0 || value > targets)
            return {QStringLiteral(" Warning "), QStringLiteral("The %1 count %2 must be a whole number from 0 to %3.")
                                                     .arg(QLatin1String(bank), field->asString())
                                                     .arg(targets)};
    }
    // Normalised just as applyCardChange does before storing, so " aa " is judged as "AA". An
    // empty class passes.
    const QString cls = text(card, "Class").trimmed().toUpper();
    // A class the score-card dialog does not offer for the event is as bad as one that is no class: Field
    // Pistol "P" class C would be placed nowhere.
    if (!cls.isEmpty()
        && (scoring::classToNumber(cls) == 6
            || scoring::classTakesNoPlace(text(card, "Kind"), text(card, "Event"), cls)))
        return {QStringLiteral(" Warning "), QStringLiteral("Competitor's Classification is bad!")};
    return {};
}

void applyCardChange(db::DataSet& card, const OpenMatch& openMatch)
{
    // The banks are the source of both totals, so whatever was typed into Total or GrandTotal is
    // overwritten.
    int total = 0;
    for (const char* bank : bankNames)
        total += int(card.fieldByName(QLatin1String(bank))->asFloat());
    card.fieldByName(QStringLiteral("Total"))->setAsFloat(total);
    card.fieldByName(QStringLiteral("GrandTotal"))->setAsFloat(total);
    const bool nonSanctioned = text(card, "Kind").startsWith(QLatin1Char('N'));
    card.fieldByName(QStringLiteral("InState"))
        ->setAsBoolean(nonSanctioned || cardInState(openMatch.StateMatch, openMatch.HomeState, text(card, "State")));
    const QString cls = text(card, "Class").trimmed().toUpper();
    card.fieldByName(QStringLiteral("Class"))->setAsString(cls);
    // An emptied class leaves ClassNumber as it was and skips the class-change rule. Otherwise
    // Class and ClassNumber are both set before ApplyClassChange gets the record.
    if (!cls.isEmpty()) {
        card.fieldByName(QStringLiteral("ClassNumber"))->setAsInteger(scoring::classToNumber(cls));
        ApplyClassChange(card);
    }
}

GridProblem postCardChange(db::DataSet& card, const OpenMatch& openMatch)
{
    if (!editing(card))
        return {};
    const GridProblem problem = cardChangeProblem(card, openMatch);
    if (!problem.isEmpty())
        return problem;
    // Reached only when every check has passed, so a refused change leaves the record exactly as
    // the user typed it.
    applyCardChange(card, openMatch);
    card.post();
    return {};
}

void updateEditedCards(TDataModule1& dm, const OpenMatch& openMatch)
{
    db::Table& cards = *dm.ScoreCards;
    db::Transaction match(dm.Database2);
    // The walk moves the table's own cursor and leaves it at the end, so the caller cannot count
    // on its former current card. The commit follows the last card, so a failure midway commits
    // none of the changes.
    for (cards.first(); !cards.eof(); cards.next()) {
        if (keepsAggregates(cards))
            UpdateAggregatesFromCard(*dm.Aggregates, aggregateCardOf(cards), openMatch.InternationalMatch);
        const QString kind = text(cards, "Kind");
        for (const ReclassifyRow& row : reclassifyRows)
            if (kind == QLatin1String(row.kind))
                row.run(cards, openMatch.roundsFactor());
    }
    match.commit();
}

void deleteScoreCard(TDataModule1& dm, const OpenMatch& openMatch)
{
    db::Table& cards = *dm.ScoreCards;
    // The card's values and the aggregate test are both taken before the removal, because
    // afterwards the current record is no longer this card.
    const AggregateCard card = aggregateCardOf(cards);
    const bool backOut = keepsAggregates(cards);
    db::Transaction match(dm.Database2);
    cards.remove();
    if (backOut)
        RemoveCardFromAggregates(*dm.Aggregates, card, openMatch.InternationalMatch);
    match.commit();
}

// This function and the five after it do the same work. Classification goes by the record itself,
// so none of them checks that the card's Kind fits the function called.
void ReclassifyBBCard(db::DataSet& card, double roundsFactor)
{
    reclassify(card, roundsFactor);
}
void ReclassifyHSCard(db::DataSet& card, double roundsFactor)
{
    reclassify(card, roundsFactor);
}
void ReclassifySBCard(db::DataSet& card, double roundsFactor)
{
    reclassify(card, roundsFactor);
}
void ReclassifyFSCard(db::DataSet& card, double roundsFactor)
{
    reclassify(card, roundsFactor);
}
void ReclassifyFPCard(db::DataSet& card, double roundsFactor)
{
    reclassify(card, roundsFactor);
}
void ReclassifyAPCard(db::DataSet& card, double roundsFactor)
{
    reclassify(card, roundsFactor);
}

} // namespace cards
