/*
 * Works out the event high, class top and award cut-off totals of a match into fixed arrays of
 * 16-bit cells. A static table of kinds says which array slot a card's Kind, event, class and
 * residency lead to, and categoryOf() does that mapping. One private pass over the cards, best
 * first, fills whichever arrays the caller asked for. It borrows the shared SortQ query and gives
 * back its text, filter and open state, so it must not run while someone is stepping through that
 * query.
 */
#include "shootoff/CategoryScores.h"

#include "data/MatchData.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Types.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace shootoff {

namespace {

// An event's slot is its place in the list: for AP, P is 0, U is 1 and S is 2. Putting an event in
// the middle moves the cells of those after it.
QList<CategoryEvent> events(std::initializer_list<std::pair<const char*, int>> list)
{
    QList<CategoryEvent> out;
    int slot = 0;
    for (const auto& [event, classes] : list)
        out.append({QString::fromLatin1(event), slot++, classes});
    return out;
}

// The rule's two query names are left empty in the table and made here from the name: AP gives
// "APShootOffs" and "APShoO".
CategoryKind sanctioned(const char* name, int number, bool (*inMatch)(const OpenMatch&),
                        QList<CategoryEvent> list, BuildRule build)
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
    // NS events take slots 1 to 4, not 0 to 3. Their class count is 0 because categoryOf() puts
    // every NS card in class slot 0 without asking its class.
    for (int n = 1; n <= 4; ++n)
        ns.events.append({QStringLiteral("N%1").arg(n), n, 0});
    const auto ap = [](const OpenMatch& m) { return m.HasAP; };
    const auto fp = [](const OpenMatch& m) { return m.HasFP; };
    const auto sb = [](const OpenMatch& m) { return m.HasSB; };
    const auto bb = [](const OpenMatch& m) { return m.HasBB; };
    // The number is given apart from the row's position: FS has 6 but stands before BB with 5. A
    // class count of 3, as for UASHS, admits only the first three class names: INT, AAA and AA.
    return {
        ns,
        sanctioned("AP", 1, ap, events({{"P", 6}, {"U", 6}, {"S", 6}, {"US", 6}, {"USIS", 6}, {"UAS", 6}}),
                   {{}, {}, 2, 3, 3, {"P", "U", "S", "US", "USIS", "UAS"}}),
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
const QString categoryOrder =
    QStringLiteral("select * from scorecard order by TOTAL DESC, RAM DESC, TURKEY DESC, PIG DESC, CHICKEN DESC;");

// Looks the fields up once for a whole pass, so it is made after the query is opened and used only
// while that pass lasts.
struct CardFields {
    db::Field *kind, *event, *cls, *inState, *total, *reEntry;
    explicit CardFields(db::DataSet& d)
        : kind(d.fieldByName(QStringLiteral("Kind"))), event(d.fieldByName(QStringLiteral("Event"))),
          cls(d.fieldByName(QStringLiteral("Class"))), inState(d.fieldByName(QStringLiteral("InState"))),
          total(d.fieldByName(QStringLiteral("Total"))), reEntry(d.fieldByName(QStringLiteral("ReEntry")))
    {
    }
    // Re-entries are turned away before any mapping, so they touch neither a high, a top nor the
    // count that leads to a cut-off.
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

// Reads every card of the match once through SortQ in the category order, its state noted and put
// back, and fills the targets: the event high from the first card of an event category (its fraction
// cut off), the class top from the first of a class category and the cut-off from the card in place
// AwardPlaces (all rounded).
void fill(TDataModule1& module, const OpenMatch& match, const Targets& targets)
{
    // Cleared before the early return below, so a category without cards reads 0 and not the score
    // of an earlier refresh.
    if (targets.high)
        std::fill(&(*targets.high)[0][0], &(*targets.high)[0][0] + KindSlots * EventSlots, quint16(0));
    for (ClassCells* cells : {targets.top, targets.cut})
        if (cells)
            std::fill(&(*cells)[0][0][0], &(*cells)[0][0][0] + KindSlots * EventSlots * ClassSlots, quint16(0));
    if (std::none_of(categoryKinds().begin(), categoryKinds().end(), [&](const CategoryKind& k) { return k.inMatch(match); }))
        return;
    db::Query& q = *module.SortQ;
    // The state is noted before close(), after which active() would no longer tell whether the
    // query has to be opened again.
    const bool wasOpen = q.active();
    const bool wasFiltered = q.filtered();
    const QString filter = q.filter();
    const QString sql = q.sql();
    q.close();
    q.setFilter(QString());
    q.setFiltered(false);
    q.setSql(categoryOrder);
    q.open();
    // Positions count from 1, so with 0 places no cut-off is stored and those cells stay 0.
    const int places = module.AwardPlaces;
    QHash<int, int> seen; // cards of each class category so far
    QSet<int> events;      // event categories that have their high
    const CardFields card(q);
    for (q.first(); !q.eof(); q.next()) {
        const auto s = card.slot(match);
        if (!s)
            continue;
        const double total = card.total->asFloat();
        // A set remembers which events are done, because a cell of 0 may be a real high. The key
        // is unique as long as an event slot stays below EventSlots.
        if (targets.high && !events.contains(s->kind * EventSlots + s->event)) {
            events.insert(s->kind * EventSlots + s->event);
            (*targets.high)[s->kind][s->event] = quint16(std::clamp(std::trunc(total), 0.0, 65535.0));
        }
        // Tested only after the event high: a card whose class has no slot here can still hold the
        // high of its event.
        if (s->cls < 0)
            continue;
        // With 3 places and totals 40, 39, 38, 38 the third card makes the cut-off 38. A class
        // category of two cards never reaches position 3 and keeps 0.
        const int position = ++seen[(s->kind * EventSlots + s->event) * ClassSlots + s->cls];
        if (targets.top && position == 1)
            (*targets.top)[s->kind][s->event][s->cls] = cellTotal(total);
        if (targets.cut && position == places)
            (*targets.cut)[s->kind][s->event][s->cls] = cellTotal(total);
    }
    q.close();
    q.setFiltered(wasFiltered);
    q.setFilter(filter);
    q.setSql(sql);
    if (wasOpen)
        q.open();
}

} // namespace

// A name's index is its class slot, INT 0 to C 5. The order matters as well, since a kind's class
// count takes names from the front.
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

const CategoryKind& categoryKind(const QString& name) { return awards::rowNamed(categoryKinds(), name, "category Kind"); }

const QStringList& buildOrder()
{
    static const QStringList order{QStringLiteral("AP"), QStringLiteral("FP"), QStringLiteral("FS"),
                                   QStringLiteral("SB"), QStringLiteral("HS"), QStringLiteral("BB")};
    return order;
}

// Half 0 is the whole match or its in-state cards, half 1 the out-of-state cards, as categoryOf()
// numbers them.
QList<int> halves(const OpenMatch& match) { return isState(match) ? QList<int>{0, 1} : QList<int>{0}; }

// An unknown Kind or event, or a Kind the match does not hold, gives no slot at all. A known event
// with an unsuitable class gives a slot with class -1: BB, UAS, class A has index 3 against a
// count of 3.
std::optional<CategorySlot> categoryOf(const OpenMatch& match, const QString& kind, const QString& event,
                                       const QString& className, bool inState)
{
    // The size test comes first and keeps at(1) in range. "N5" and "NS" itself are not taken for
    // non-sanctioned Kinds and end without a slot.
    const bool ns = kind.size() == 2 && kind.startsWith(QLatin1Char('N')) && kind.at(1) >= QLatin1Char('1') &&
                    kind.at(1) <= QLatin1Char('4');
    for (const CategoryKind& k : categoryKinds()) {
        if (k.nonSanctioned != ns || (!ns && k.name != kind))
            continue;
        if (!k.inMatch(match))
            return std::nullopt;
        // For a non-sanctioned card the Kind picks the event slot, and the card's own event is
        // ignored.
        const QString& key = ns ? kind : event;
        for (const CategoryEvent& e : k.events)
            if (e.event == key) {
                CategorySlot slot;
                slot.kind = kindSlot(k, isState(match) && !inState ? 1 : 0);
                slot.event = e.slot;
                const int cls = int(classNames().indexOf(className));
                slot.cls = ns ? 0 : cls >= 0 && cls < e.classes ? cls : -1;
                return slot;
            }
        return std::nullopt;
    }
    return std::nullopt;
}

// Uses a query of its own, so SortQ keeps its place. The cards come in no set order and are not
// checked against the match; visit runs while the query is open.
void forEachEligibleCard(TDataModule1& module, const std::function<void(const EligibleCard&)>& visit)
{
    db::Query cards(module.Database2);
    cards.setSql(QStringLiteral("select * from ScoreCard"));
    cards.open();
    const CardFields f(cards);
    for (cards.first(); !cards.eof(); cards.next())
        if (!f.reEntry->asBoolean())
            visit({f.kind->asString(), f.event->asString(), f.cls->asString(), f.inState->asBoolean(), f.total->asFloat()});
}

quint16 cellTotal(double total)
{
    // In the default rounding mode halves go to the even number: 38.5 gives 38 and 39.5 gives 40.
    // The clamp comes before the cast because converting a double outside the 16-bit range is
    // undefined.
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

// Fills all three arrays in one pass over the cards, where the three single refreshes would make a
// pass each.
void RefreshCategoryScores(TDataModule1& module, const OpenMatch& match, const CategoryCells& cells)
{
    fill(module, match, {&cells.EventHighScores, &cells.ClassTopScores, &cells.AwardCutoffScores});
}

} // namespace shootoff
