/*
 * Decides which rows of SOffTable still need a shoot-off and deletes the others. The whole table
 * is first read into memory, in table order. The rows are then marked keep or drop, first by event
 * and class scores, next by reverse animal count at the award cut-offs, last by equal counts. Only
 * then does a second walk, in step with the first, write Include or remove each row, inside one
 * transaction.
 */
#include "shootoff/work/TieRemoval.h"

#include "data/MatchData.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace shootoff {

namespace {

struct Row {
    QString kind, event, cls;
    bool inState = false;
    double total = 0;
    std::array<double, 4> counts{}; // Ram, Turkey, Pig, Chicken: the reverse animal count
    // Empty for an NS row and for a row categoryOf finds no category for.
    std::optional<CategorySlot> slot;
    // Drop wins over keep, and a row with neither mark is deleted too.
    bool keep = false, drop = false;
};

bool isNS(const QString& kind)
{
    // "N1" to "N4" match; "N5", "n1" and "N10" do not.
    return kind.size() == 2 && kind.at(0) == QLatin1Char('N') && kind.at(1) >= QLatin1Char('1')
           && kind.at(1) <= QLatin1Char('4');
}

int cellKey(const CategorySlot& s)
{
    // Needs cls of 0 or more: -1 would give the key of the last class of the event before.
    return (s.kind * EventSlots + s.event) * ClassSlots + s.cls;
}

// The award-eligible score cards of each class category, by their whole totals.
QHash<int, QList<int>> cardTotals(TDataModule1& module, const OpenMatch& match)
{
    QHash<int, QList<int>> out;
    forEachEligibleCard(module, [&](const EligibleCard& card) {
        const auto s = categoryOf(match, card.kind, card.event, card.cls, card.inState);
        if (s && s->cls >= 0)
            out[cellKey(*s)].append(cellTotal(card.total));
    });
    return out;
}

// Step at a cut-off below the class top: the rows at v that no run of equal counts within the award
// places holds are dropped.
void judgeCutoff(std::vector<Row*> atCut, int places)
{
    // Arrays compare element by element, so Ram decides before Turkey: 5, 4, 0, 0 ranks ahead of
    // 5, 3, 9, 9.
    std::stable_sort(atCut.begin(), atCut.end(), [](const Row* a, const Row* b) { return a->counts > b->counts; });
    for (size_t start = 0; start < atCut.size();) {
        size_t end = start + 1;
        while (end < atCut.size() && atCut[end]->counts == atCut[start]->counts)
            ++end;
        // A run's place is its start index plus 1. With places 2 and counts A, B, B, the lone A is
        // dropped and the B run, starting at place 2, is spared; with A, B, C, C the C run starts
        // at place 3 and is dropped. At places 0 or below every row goes.
        const bool held = end - start >= 2 && int(start) + 1 <= places;
        for (size_t i = start; i < end; ++i)
            if (!held)
                atCut[i]->drop = true;
        start = end;
    }
}

} // namespace

int RemoveAnimalCountTies(TDataModule1& module, const OpenMatch& match, const CategoryCells& cells)
{
    db::Table& t = *module.SOffTable;
    // A filter left on would hide rows from both walks, leaving them unjudged in the table.
    t.close();
    t.setFilter(QString());
    t.setFiltered(false);
    t.open();
    std::vector<Row> rows;
    auto text = [&](const char* f) { return t.fieldByName(QString::fromLatin1(f))->asString(); };
    auto number = [&](const char* f) { return t.fieldByName(QString::fromLatin1(f))->asFloat(); };
    for (t.first(); !t.eof(); t.next()) {
        Row r;
        r.kind = text("Kind");
        r.event = text("Event");
        r.cls = text("Class");
        r.inState = t.fieldByName(QStringLiteral("InState"))->asBoolean();
        r.total = number("Total");
        r.counts = {number("Ram"), number("Turkey"), number("Pig"), number("Chicken")};
        if (!isNS(r.kind))
            r.slot = categoryOf(match, r.kind, r.event, r.cls, r.inState);
        rows.push_back(r);
    }

    const bool local = match.level() == MatchLevel::Local;
    // Holds pointers into rows, so rows must not grow from here on.
    QHash<int, std::vector<Row*>> atCut;
    for (Row& r : rows) {
        if (isNS(r.kind)) {
            r.keep = true;
            continue;
        }
        // Without a category the row can still stay through the equal-counts pass below.
        if (!r.slot)
            continue;
        const CategorySlot& s = *r.slot;
        // Tested before the class check, so that a row without a class can stay for the event's
        // high score.
        if (r.total == cells.EventHighScores[s.kind][s.event])
            r.keep = true;
        if (s.cls < 0)
            continue;
        const quint16 top = cells.ClassTopScores[s.kind][s.event][s.cls];
        const quint16 cut = cells.AwardCutoffScores[s.kind][s.event][s.cls];
        if (!local && top != 0 && r.total == top)
            r.keep = true;
        // A cut-off equal to the class top is left out, so no row at the top score is ever
        // dropped.
        if (cut != 0 && cut < top && r.total == cut)
            atCut[cellKey(s)].push_back(&r);
    }
    if (!atCut.isEmpty()) {
        const QHash<int, QList<int>> totals = cardTotals(module, match);
        for (auto it = atCut.begin(); it != atCut.end(); ++it) {
            const Row& first = *it->front();
            const QList<int> cards = totals.value(it.key());
            // With AwardPlaces 3, a cut-off of 38 and eligible cards at 40, 38 and 38, one card is
            // above and two places remain.
            const int above = int(
                std::count_if(cards.begin(), cards.end(), [&](int total) { return total > first.total; }));
            judgeCutoff(*it, match.AwardPlaces - above);
        }
    }
    // Equal counts among the rows left: a tie the animal count cannot settle.
    const bool state = isState(match);
    QHash<QString, int> sameCounts;
    auto key = [&](const Row& r) {
        return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
            .arg(r.kind, r.event, r.cls)
            .arg(r.total)
            .arg(state ? int(r.inState) : 0)
            .arg(r.counts[0])
            .arg(r.counts[1])
            .arg(r.counts[2])
            .arg(r.counts[3]);
    };
    // Counting is finished before any lookup, otherwise the first row of a pair would see only
    // itself. Dropped rows are not counted and so cannot hold another row in.
    for (const Row& r : rows)
        if (!r.drop)
            ++sameCounts[key(r)];
    for (Row& r : rows)
        if (!r.drop && sameCounts.value(key(r)) >= 2)
            r.keep = true;

    db::Transaction transaction(module.Database2);
    db::Field* include = t.fieldByName(QStringLiteral("Include"));
    t.first();
    // Deleting the last row leaves the cursor on the one before it: the walk counts the rows it read.
    for (const Row& r : rows) {
        if (r.keep && !r.drop) {
            t.edit();
            include->setAsBoolean(true);
            t.post();
            t.next();
        } else {
            t.remove();
        }
    }
    transaction.commit();
    t.first();
    return t.recordCount();
}

} // namespace shootoff
