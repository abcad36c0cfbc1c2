/*
 * Fills the per-category score tables from the score cards and holds the table of Kinds and events
 * that decides which cell a card belongs to. A card's Kind, event, class and residency go through
 * categoryOf to a CategorySlot, and CellFill writes the card's total there according to its place
 * among the cards met so far. The refresh calls share this path: some read the cards through
 * SortQ, another takes cards already in memory. Both must deliver them with the highest Total
 * first, since CellFill counts places and does not compare totals.
 */
#include "shootoff/work/CategoryScores.h"

#include "data/MatchData.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Types.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <vector>

namespace shootoff {

namespace {

// A slot is the event's position in the list and its index in the cell tables, so inserting an
// event in the middle would move the cells of those after it. AP "R", listed seventh, gets slot 6.
// Slots must stay below EventSlots.
QList<CategoryEvent> events(std::initializer_list<std::pair<const char*, int>> list)
{
    QList<CategoryEvent> out;
    int slot = 0;
    for (const auto& [event, classes] : list)
        out.append({QString::fromLatin1(event), slot++, classes});
    return out;
}

// Completes a sanctioned Kind's row. The build rule arrives with its first two strings empty, and
// they are derived here from the name: "AP" gives "APShootOffs" and "APShoO".
CategoryKind sanctioned(const char* name, int number, bool (*inMatch)(const OpenMatch&), QList<CategoryEvent> list,
                        BuildRule build)
{
    CategoryKind kind;
    kind.name = QString::fromLatin1(name);
    kind.number = number;
    kind.inMatch = inMatch;
    kind.events = std::move(list);
    build.query = kind.name + QStringLiteral("ShootOffs");
    build.outQuery = kind.name + QStringLiteral("ShoO");
    kind.build = std::move(build);
    return kind;
}

QList<CategoryKind> makeKinds()
{
    CategoryKind ns;
    ns.name = QStringLiteral("NS");
    ns.number = 0;
    ns.nonSanctioned = true;
    ns.inMatch = [](const OpenMatch& m) { return m.HasNSCards; };
    // The slots of N1 to N4 start at 1, so event slot 0 of this Kind stays 0 in the tables. Zero
    // classes marks that no class is looked up.
    for (int n = 1; n <= 4; ++n)
        ns.events.append({QStringLiteral("N%1").arg(n), n, 0});
    const auto ap = [](const OpenMatch& m) { return m.HasAP; };
    const auto fp = [](const OpenMatch& m) { return m.HasFP; };
    const auto sb = [](const OpenMatch& m) { return m.HasSB; };
    const auto bb = [](const OpenMatch& m) { return m.HasBB; };
    return {
        ns,
        // Air Pistol "R" takes the first free event slot, after the events the slots were first made for.
        sanctioned("AP", 1, ap, events({{"P", 6}, {"U", 6}, {"S", 6}, {"US", 6}, {"USIS", 6}, {"UAS", 6}, {"R", 6}}),
                   {{}, {}, 2, 3, 3, {"P", "R", "U", "S", "US", "USIS", "UAS"}}),
        sanctioned("FP", 2, fp, events({{"P", 6}, {"PAS", 6}}), {{}, {}, 1, 1, 3, {"P", "PAS"}}),
        sanctioned("SB", 3, sb, events({{"P", 6}, {"R", 6}, {"U", 6}, {"S", 6}, {"US", 6}, {"UAS", 6}}),
                   {{}, {}, 1, 1, 3, {"P", "R", "S", "U", "US", "UAS"}}),
        sanctioned("FS", 6, sb, events({{"UFS", 6}, {"UASFS", 3}}), {{}, {}, 2, 2, 2, {"UFS", "UASFS"}}),
        sanctioned("BB", 5, bb, events({{"P", 6}, {"R", 6}, {"U", 6}, {"S", 6}, {"US", 6}, {"UAS", 3}}),
                   {{}, {}, 1, 1, 3, {"P", "U", "R", "S", "US", "UAS"}}),
        sanctioned("HS", 4, bb, events({{"UHS", 6}, {"UASHS", 3}}), {{}, {}, 2, 2, 2, {"UHS", "UASHS"}}),
    };
}

// The class cells read the cards in this order: within each category it is the category's order.
const QString categoryOrder = QStringLiteral(
    "select * from scorecard order by TOTAL DESC, RAM DESC, TURKEY DESC, PIG DESC, CHICKEN DESC;");

struct CardFields {
    db::Field *kind, *event, *cls, *inState, *total, *reEntry;
    explicit CardFields(db::DataSet& d)
        : kind(d.fieldByName(QStringLiteral("Kind"))),
          event(d.fieldByName(QStringLiteral("Event"))),
          cls(d.fieldByName(QStringLiteral("Class"))),
          inState(d.fieldByName(QStringLiteral("InState"))),
          total(d.fieldByName(QStringLiteral("Total"))),
          reEntry(d.fieldByName(QStringLiteral("ReEntry")))
    {}
    // A re-entry gets no slot, so it neither sets a high nor uses up an award place.
    std::optional<CategorySlot> slot(const OpenMatch& match) const
    {
        if (reEntry->asBoolean())
            return std::nullopt;
        return categoryOf(match, kind->asString(), event->asString(), cls->asString(), inState->asBoolean());
    }
};

// The tables a refresh fills; a null one is left alone.
struct Targets {
    EventCells* high = nullptr;
    ClassCells* top = nullptr;
    ClassCells* cut = nullptr;
};

// Fills the targets from the cards met in the category order (Total descending): the event high from
// the first card of an event category (its fraction cut off), the class top from the first of a class
// category and the cut-off from the card in place AwardPlaces (all rounded). Every target starts at 0.
class CellFill {
public:
    // The arrays are contiguous, so each is cleared as one flat run from its first element. A null
    // target is skipped.
    CellFill(const OpenMatch& match, const Targets& targets) : match_(match), targets_(targets)
    {
        if (targets.high)
            std::fill(&(*targets.high)[0][0], &(*targets.high)[0][0] + KindSlots * EventSlots, quint16(0));
        for (ClassCells* cells : {targets.top, targets.cut})
            if (cells)
                std::fill(&(*cells)[0][0][0], &(*cells)[0][0][0] + KindSlots * EventSlots * ClassSlots, quint16(0));
    }

    // Whether any Kind of the match has cells: else there is nothing to read.
    bool walked() const
    {
        return std::any_of(categoryKinds().begin(), categoryKinds().end(),
                           [&](const CategoryKind& k) { return k.inMatch(match_); });
    }

    // Relies on the caller's descending totals: a card's place is simply how many cards of its
    // category came before it, itself included.
    void add(const std::optional<CategorySlot>& s, double total)
    {
        if (!s)
            return;
        // This comes before the class test, so a card whose class has no cells can still set the
        // event high. The high drops the fraction while the class cells round: a first total of
        // 97.5 gives a high of 97 and a class top of 98.
        if (targets_.high && !events_.contains(s->kind * EventSlots + s->event)) {
            events_.insert(s->kind * EventSlots + s->event);
            (*targets_.high)[s->kind][s->event] = quint16(std::clamp(std::trunc(total), 0.0, 65535.0));
        }
        if (s->cls < 0)
            return;
        // The key is unique because event stays below EventSlots and cls below ClassSlots. Kind
        // slot 2, event 1, class 3 gives (2 * 9 + 1) * 7 + 3 = 136.
        const int position = ++seen_[(s->kind * EventSlots + s->event) * ClassSlots + s->cls];
        if (targets_.top && position == 1)
            (*targets_.top)[s->kind][s->event][s->cls] = cellTotal(total);
        // With AwardPlaces 3 and totals 98, 97, 97, 95 the cut-off is 97. A category with fewer
        // cards than places keeps 0.
        if (targets_.cut && position == match_.AwardPlaces)
            (*targets_.cut)[s->kind][s->event][s->cls] = cellTotal(total);
    }

private:
    const OpenMatch& match_;
    Targets targets_;
    QHash<int, int> seen_; // cards of each class category so far
    QSet<int> events_;     // event categories that have their high
};

// Reads every card of the match once through SortQ in the category order, its state noted and put
// back, and fills the targets.
void fill(TDataModule1& module, const OpenMatch& match, const Targets& targets)
{
    CellFill cells(match, targets);
    // The constructor has already cleared the targets, so a match with none of the Kinds still
    // ends with zeroed tables.
    if (!cells.walked())
        return;
    db::Query& q = *module.SortQ;
    // SortQ is shared with other code, such as the analysis, which leaves its display order in it.
    // What is noted here is put back after the loop; the record position is not.
    const bool wasOpen = q.active();
    const bool wasFiltered = q.filtered();
    const QString filter = q.filter();
    const QString sql = q.sql();
    q.close();
    // A filter left by another user of the query would hide cards and shift the places counted.
    q.setFilter(QString());
    q.setFiltered(false);
    q.setSql(categoryOrder);
    q.open();
    const CardFields card(q);
    for (q.first(); !q.eof(); q.next())
        cells.add(card.slot(match), card.total->asFloat());
    q.close();
    q.setFiltered(wasFiltered);
    q.setFilter(filter);
    q.setSql(sql);
    if (wasOpen)
        q.open();
}

} // namespace

// The index of a name is its ClassSlot, and an event's class count takes names from the front, so
// reordering them would change both.
const QStringList& classNames()
{
    static const QStringList names{QStringLiteral("INT"), QStringLiteral("AAA"), QStringLiteral("AA"),
                                   QStringLiteral("A"),   QStringLiteral("B"),   QStringLiteral("C")};
    return names;
}

const QList<CategoryKind>& categoryKinds()
{
    static const QList<CategoryKind> table = makeKinds();
    return table;
}

const CategoryKind& categoryKind(const QString& name)
{
    return awards::rowNamed(categoryKinds(), name, "category Kind");
}

const QStringList& buildOrder()
{
    static const QStringList order{QStringLiteral("AP"), QStringLiteral("FP"), QStringLiteral("FS"),
                                   QStringLiteral("SB"), QStringLiteral("HS"), QStringLiteral("BB")};
    return order;
}

QList<int> halves(const OpenMatch& match)
{
    return isState(match) ? QList<int>{0, 1} : QList<int>{0};
}

std::optional<CategorySlot> categoryOf(const OpenMatch& match, const QString& kind, const QString& event,
                                       const QString& className, bool inState)
{
    // Matches exactly N1 to N4. The row name "NS" itself is not a card Kind and finds no category.
    const bool ns = kind.size() == 2 && kind.startsWith(QLatin1Char('N')) && kind.at(1) >= QLatin1Char('1')
                    && kind.at(1) <= QLatin1Char('4');
    for (const CategoryKind& k : categoryKinds()) {
        if (k.nonSanctioned != ns || (!ns && k.name != kind))
            continue;
        if (!k.inMatch(match))
            return std::nullopt;
        // Non-sanctioned cards are told apart by their Kind, so their event text is ignored.
        const QString& key = ns ? kind : event;
        for (const CategoryEvent& e : k.events)
            if (e.event == key) {
                CategorySlot slot;
                // In a State match an out-of-state SB card gets kind slot 2 * 3 + 1 = 7; in other
                // matches residency is ignored and it gets 6.
                slot.kind = kindSlot(k, isState(match) && !inState ? 1 : 0);
                slot.event = e.slot;
                const int cls = int(classNames().indexOf(className));
                // BB "UAS" has 3 classes, so INT, AAA and AA give 0 to 2, while A, at index 3,
                // gives -1. An empty or unknown class is -1 too, and the card still has its event
                // slot.
                slot.cls = ns ? 0 : cls >= 0 && cls < e.classes ? cls : -1;
                return slot;
            }
        return std::nullopt;
    }
    return std::nullopt;
}

// The query sets no order, so a visitor must not depend on one; the analysis takes a maximum.
// Using its own query leaves SortQ as it is.
void forEachEligibleCard(TDataModule1& module, const std::function<void(const EligibleCard&)>& visit)
{
    db::Query cards(module.Database2);
    cards.setSql(QStringLiteral("select * from ScoreCard"));
    cards.open();
    const CardFields f(cards);
    for (cards.first(); !cards.eof(); cards.next())
        if (!f.reEntry->asBoolean())
            visit({f.kind->asString(), f.event->asString(), f.cls->asString(), f.inState->asBoolean(),
                   f.total->asFloat()});
}

quint16 cellTotal(double total)
{
    // The clamp comes before the cast because converting an out-of-range double to quint16 is
    // undefined: 70000 becomes 65535 and -1 becomes 0.
    return quint16(std::clamp(std::nearbyint(total), 0.0, 65535.0));
}

void CalcEventHighScores(TDataModule1& module, const OpenMatch& match, EventCells& cells)
{
    fill(module, match, {&cells, nullptr, nullptr});
}

void CalcClassTopScores(TDataModule1& module, const OpenMatch& match, ClassCells& cells)
{
    fill(module, match, {nullptr, &cells, nullptr});
}

void CalcAwardCutoffScores(TDataModule1& module, const OpenMatch& match, ClassCells& cells)
{
    fill(module, match, {nullptr, nullptr, &cells});
}

void RefreshCategoryScores(TDataModule1& module, const OpenMatch& match, const CategoryCells& cells)
{
    fill(module, match, {&cells.EventHighScores, &cells.ClassTopScores, &cells.AwardCutoffScores});
}

void RefreshCategoryScores(const OpenMatch& match, const CategoryCells& cells, const std::deque<awards::Card>& cards)
{
    CellFill fill(match, {&cells.EventHighScores, &cells.ClassTopScores, &cells.AwardCutoffScores});
    if (!fill.walked())
        return;
    // Sorting pointers leaves the caller's deque in its own order and avoids copying cards.
    std::vector<const awards::Card*> order;
    order.reserve(cards.size());
    // Re-entries must be dropped here, since this path calls categoryOf directly and not
    // CardFields::slot, which rejects them for the query path.
    for (const awards::Card& card : cards)
        if (!card.reEntry)
            order.push_back(&card);
    std::stable_sort(order.begin(), order.end(),
                     [](const awards::Card* a, const awards::Card* b) { return a->total > b->total; });
    for (const awards::Card* card : order)
        fill.add(categoryOf(match, card->kind, card->event, card->className, card->inState), card->total);
}

} // namespace shootoff
