/*
 * Flags score cards whose totals tie, and trims shoot-off rows that can no longer win an award. A
 * static table of disciplines drives the marking: for each Kind, event and residency pass the
 * cards are split into a wide group and a narrower tie list, and one rule routine judges the pair.
 * Marks are set on cards held in memory and reach the database only through write(), so old flags
 * have to be cleared before the cards are read. The pruning works apart from this, on a table its
 * caller has already filtered.
 */
#include "results/work/TieMarking.h"

#include "data/MatchData.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/db/Types.h"

#include <QHash>
#include <QSet>
#include <cmath>

namespace awards {

namespace {

// Totals and class numbers compare as whole numbers, the fraction dropped.
long whole(double value)
{
    // Truncation means 38.9 and 38.0 both compare as 38 and count as a tie.
    return long(std::trunc(value));
}

// Each event gets a group of itself alone, so group and tie list then differ only by the
// re-entries.
QList<TieEvent> sameEvents(std::initializer_list<const char*> events)
{
    QList<TieEvent> out;
    for (const char* event : events)
        out.append({QString::fromLatin1(event), {QString::fromLatin1(event)}});
    return out;
}

TieDiscipline sanctioned(const char* kind, QList<TieEvent> events, bool (*inMatch)(const OpenMatch&))
{
    return sanctionedRow<TieDiscipline>(kind, std::move(events), inMatch);
}

// FS runs under HasSB and HS under HasBB, so each of those two flags admits two rows of the table.
QList<TieDiscipline> makeTieDisciplines()
{
    // NS keeps events empty and residency false, so each of N1 to N4 is one group over all its
    // events, in a State match too.
    TieDiscipline ns;
    ns.name = QStringLiteral("NS");
    ns.kinds = {QStringLiteral("N1"), QStringLiteral("N2"), QStringLiteral("N3"), QStringLiteral("N4")};
    ns.inMatch = [](const OpenMatch& m) { return m.HasNSCards; };
    // The Half Scale alias: a card entered as "UHSAS" stands in the UASHS group but never in its list.
    QList<TieEvent> halfScale = sameEvents({"UHS"});
    // With two UASHS cards at 38 and a member's UHSAS card at 40, the top is 40 and the pair is no
    // top tie; it can still tie within its class.
    halfScale.append({QStringLiteral("UASHS"), {QStringLiteral("UHSAS"), QStringLiteral("UASHS")}});
    return {
        ns,
        // Air Pistol "R" is scored and awarded as every other event: its ties are marked too.
        sanctioned("AP", sameEvents({"P", "R", "U", "S", "US", "USIS", "UAS"}),
                   [](const OpenMatch& m) { return m.HasAP; }),
        sanctioned("FP", sameEvents({"P", "PAS"}), [](const OpenMatch& m) { return m.HasFP; }),
        sanctioned("SB", sameEvents({"P", "U", "R", "S", "US", "UAS"}), [](const OpenMatch& m) { return m.HasSB; }),
        sanctioned("FS", sameEvents({"UFS", "UASFS"}), [](const OpenMatch& m) { return m.HasSB; }),
        sanctioned("HS", halfScale, [](const OpenMatch& m) { return m.HasBB; }),
        sanctioned("BB", sameEvents({"P", "U", "R", "S", "US", "UAS"}), [](const OpenMatch& m) { return m.HasBB; })};
}

// Only sets marks in memory and never takes one away, so several disciplines can run over the same
// cards before a single write.
void markTies(MatchCards& cards, const OpenMatch& match, const TieDiscipline& d)
{
    const bool residency = d.residency && match.level() == MatchLevel::State;
    // With two passes, an in-state 38 and an out-of-state 38 are never compared with each other.
    const QList<int> passes = residency ? QList<int>{1, 0} : QList<int>{-1}; // in, out; or all cards
    for (const QString& kind : d.kinds) {
        const CardList all = cards.ofKind(kind, true);
        // An empty list would skip the loop, so one blank event makes it run once. The tests below
        // ask d.events, not the blank name, whether to compare events.
        const QList<TieEvent> events = d.events.isEmpty() ? QList<TieEvent>{TieEvent{}} : d.events;
        for (const TieEvent& e : events)
            for (int pass : passes) {
                CardList group, list;
                for (Card* card : all) {
                    if (pass >= 0 && card->inState != (pass == 1))
                        continue;
                    if (!d.events.isEmpty() && !e.groupEvents.contains(card->event))
                        continue;
                    group.append(card);
                    // A re-entry stays in the group but not in the list: it can be marked along
                    // with its competitor but cannot make a tie.
                    if (!card->reEntry && (d.events.isEmpty() || card->event == e.event))
                        list.append(card);
                }
                if (list.size() > 1)
                    MarkEventTies(group, list);
            }
    }
}

} // namespace

const QList<TieDiscipline>& tieDisciplines()
{
    // Built on the first call and kept until the program ends, so references to its rows stay
    // valid.
    static const QList<TieDiscipline> table = makeTieDisciplines();
    return table;
}

const TieDiscipline& tieDiscipline(const QString& name)
{
    return rowNamed(tieDisciplines(), name, "tie marker");
}

// The top is the best member total, yet the ties at it are sought among all listed cards. If the
// best member has 38 and a non-member 40, two listed cards at 38 are marked and the 40 is passed
// over.
void MarkEventTies(const CardList& group, const CardList& list)
{
    double top = 0;
    bool found = false;
    for (const Card* card : group)
        if (card->member && !card->reEntry && (!found || card->total > top)) {
            top = card->total;
            found = true;
        }
    CardList atTop;
    for (Card* card : list)
        if (whole(card->total) == whole(top))
            atTop.append(card);
    if (atTop.size() >= 2)
        for (Card* card : atTop)
            card->awards.picked = true;

    // Cards of one event, class and total tie within their class: every card of those competitors in
    // the group is marked, their re-entries too.
    QHash<QString, QStringList> byScore;
    // Two cards of event P, class 3 and total 38 share the key "P|3|38". The event is part of the
    // key because an NS list spans several events.
    for (const Card* card : list)
        byScore[QStringLiteral("%1|%2|%3").arg(card->event).arg(whole(card->classNumber)).arg(whole(card->total))]
            .append(card->trovaNumber);
    QSet<QString> tiedCompetitors;
    for (const QStringList& numbers : std::as_const(byScore))
        if (numbers.size() >= 2)
            for (const QString& number : numbers)
                tiedCompetitors.insert(number);
    if (tiedCompetitors.isEmpty())
        return;
    // Total and class are not asked here: a tied competitor's re-entry at 35 is marked beside the
    // tied 38.
    for (Card* card : group)
        if (tiedCompetitors.contains(card->trovaNumber))
            card->awards.picked = true;
}

// Neither clears earlier marks nor asks inMatch, so marks from a previous run stay beside the new
// ones.
void MarkTies(TDataModule1& module, const OpenMatch& match, const TieDiscipline& discipline)
{
    MatchCards cards(module);
    markTies(cards, match, discipline);
    cards.write();
}

MatchCards MarkTiedCards(TDataModule1& module, const OpenMatch& match, const std::function<void()>& applyNSNames)
{
    // The cards are read after the clearing and the naming, so that they hold neither old flags
    // nor old names when they are written back.
    ClearAwardFlags(module);
    if (match.HasNSCards && applyNSNames)
        applyNSNames();
    MatchCards cards(module);
    for (const TieDiscipline& d : tieDisciplines())
        if (d.inMatch(match))
            markTies(cards, match, d);
    return cards;
}

void MarkTiedScores(TDataModule1& module, const OpenMatch& match, const std::function<void()>& applyNSNames)
{
    // Opened before the flags are cleared, so the clearing and the new marks are committed
    // together.
    db::Transaction transaction(module.Database2);
    MatchCards cards = MarkTiedCards(module, match, applyNSNames);
    cards.write();
    transaction.commit();
}

void PruneToAwardPlaces(TDataModule1& module, const OpenMatch& match, db::Table& shootOffTable, const QString& event)
{
    if (shootOffTable.isEmpty())
        return;
    // The same filter text runs on ScoreCard below, so it may name only columns that both tables
    // have.
    const QString base = shootOffTable.filtered() ? shootOffTable.filter() : QString();
    // The class's score cards that can win an award, best first.
    db::Query cards(module.Database2);
    cards.setSql(QStringLiteral("select * from ScoreCard where (Event = %1) and (ReEntry = false) order by Event ASC, "
                                "ClassNumber ASC, Total DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC")
                     .arg(db::quoted(event)));
    if (!base.trimmed().isEmpty()) {
        cards.setFilter(base);
        cards.setFiltered(true);
    }
    cards.open();
    static const QStringList classes{QStringLiteral("INT"), QStringLiteral("AAA"), QStringLiteral("AA"),
                                     QStringLiteral("A"),   QStringLiteral("B"),   QStringLiteral("C")};
    QHash<QString, QList<long>> totals;
    db::Field* cls = cards.fieldByName(QStringLiteral("Class"));
    db::Field* total = cards.fieldByName(QStringLiteral("Total"));
    for (cards.first(); !cards.eof(); cards.next())
        if (classes.contains(cls->asString()))
            totals[cls->asString()].append(whole(total->asFloat()));
    // With 3 places and totals 40, 39, 38, 38, 37 the cut is 38: both 38s stay and the 37 goes. A
    // class with no more cards than places gets no cut, which also keeps the index in range.
    const int places = std::max<int>(1, match.AwardPlaces);
    QHash<QString, long> cut;
    for (auto it = totals.cbegin(); it != totals.cend(); ++it)
        if (it->size() > match.AwardPlaces)
            cut.insert(it.key(), it->at(places - 1));
    if (cut.isEmpty())
        return;

    db::Field* rowEvent = shootOffTable.fieldByName(QStringLiteral("Event"));
    db::Field* rowClass = shootOffTable.fieldByName(QStringLiteral("Class"));
    db::Field* rowTotal = shootOffTable.fieldByName(QStringLiteral("Total"));
    db::Transaction transaction(module.Database2);
    shootOffTable.first();
    // The loop counts on remove() leaving the cursor on the following row; a next() after it would
    // skip that row.
    while (!shootOffTable.eof()) {
        const auto at = cut.constFind(rowClass->asString());
        if (rowEvent->asString() == event && at != cut.constEnd() && whole(rowTotal->asFloat()) < *at)
            shootOffTable.remove();
        else
            shootOffTable.next();
    }
    transaction.commit();
    shootOffTable.first();
}

} // namespace awards
