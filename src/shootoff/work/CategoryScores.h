#pragma once
// The category score tables: per Kind, event, residency half and class, the best total, the class
// top and the total in the last award place. One table of categories drives the fillers, the shoot-off
// table build, the removal of ties the reverse animal count settles and the analysis.

#include "results/work/Awards.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <deque>
#include <functional>
#include <optional>

class TDataModule1;

namespace shootoff {

inline constexpr int KindSlots = 14;
inline constexpr int EventSlots = 9;
inline constexpr int ClassSlots = 7;
using EventCells = quint16[KindSlots][EventSlots];
using ClassCells = quint16[KindSlots][EventSlots][ClassSlots];

// The three tables as the main window holds them.
struct CategoryCells {
    EventCells& EventHighScores;
    ClassCells& ClassTopScores;
    ClassCells& AwardCutoffScores;
};

// The classes in ClassSlot order.
const QStringList& classNames();

struct CategoryEvent {
    QString event;   // for NS the Kind itself ("N1" ... "N4")
    int slot = 0;    // EventSlot
    int classes = 0; // the first classes of INT ... C walked; 0: the category has no class (NS)
};

// What the build does with a Kind's tie queries: the query ending for in-state, all and out-of-state
// cards (1 to 3), and the events pruned to the award places, in order.
struct BuildRule {
    QString query, outQuery;
    int inStateEnding = 0, allEnding = 0, outEnding = 0;
    QStringList pruneList;
};

struct CategoryKind {
    QString name;               // "NS", "AP", ...
    int number = 0;             // kind number: KindSlot = 2 * number + half
    bool nonSanctioned = false; // events are the Kinds N1 to N4, no event or class term
    bool (*inMatch)(const OpenMatch&) = nullptr;
    QList<CategoryEvent> events;
    BuildRule build; // sanctioned Kinds only
};

// The Kinds in the order the fillers walk them: NS, AP, FP, SB, FS, BB, HS.
const QList<CategoryKind>& categoryKinds();
// A Kind's row by its name ("NS" for N1 to N4); throws db::Error for another name.
const CategoryKind& categoryKind(const QString& name);
// The sanctioned Kinds in the order the build adds their rows: AP, FP, FS, SB, HS, BB.
const QStringList& buildOrder();

inline int kindSlot(const CategoryKind& kind, int half)
{
    return 2 * kind.number + half;
}
// The residency halves walked: 0 (in-state in a State match, all cards otherwise), and 1 (out-of-state)
// only in a State match.
QList<int> halves(const OpenMatch& match);
inline bool isState(const OpenMatch& match)
{
    return match.level() == MatchLevel::State;
}

// Where a card's cells are: its KindSlot and EventSlot, and its ClassSlot when it belongs to a class
// category (-1 for a class outside the event's classes, "UNC" among them). None for a card of a Kind
// that the match does not walk or of an event without a category (SB "PSS" and "PA").
struct CategorySlot {
    int kind = 0, event = 0, cls = -1;
};
std::optional<CategorySlot> categoryOf(const OpenMatch& match, const QString& kind, const QString& event,
                                       const QString& className, bool inState);

// The fillers. Each sets its whole table to 0, then fills the cells of the categories of the match's
// Kinds from the score cards that can take an award (re-entries left out). Each reads the cards once
// through SortQ in the category order (a read per category would read the whole file for each of some
// 300 categories), whose open state, filter and SQL are put back; ScoreCards is not touched.
void CalcEventHighScores(TDataModule1& module, const OpenMatch& match, EventCells& cells);
void CalcClassTopScores(TDataModule1& module, const OpenMatch& match, ClassCells& cells);
void CalcAwardCutoffScores(TDataModule1& module, const OpenMatch& match, ClassCells& cells);
// The three from one read of the cards.
void RefreshCategoryScores(TDataModule1& module, const OpenMatch& match, const CategoryCells& cells);
// The three from cards read already (the tie marking's, re-entries among them), without a read of the
// file: a cell takes a total by its place among the totals of its category alone, so the cards need
// only the order of their totals, not the whole category order.
void RefreshCategoryScores(const OpenMatch& match, const CategoryCells& cells, const std::deque<awards::Card>& cards);

// Reads every award-eligible score card (re-entries left out) through a query of its own, and gives
// each card's Kind, event, class, residency and Total to visit.
struct EligibleCard {
    QString kind, event, cls;
    bool inState = false;
    double total = 0;
};
void forEachEligibleCard(TDataModule1& module, const std::function<void(const EligibleCard&)>& visit);

// A total as a cell holds it: rounded, a half to the even neighbour.
quint16 cellTotal(double total);

} // namespace shootoff
