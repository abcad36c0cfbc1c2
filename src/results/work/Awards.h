#pragma once
// Award picking: the champion of each Kind and event, the class places and the match-report ranks,
// written as flags on the score cards of the open match. One routine serves every discipline; what
// differs between them (events, classes walked, residency passes, sort keys, order of calls) is a row
// of the discipline table below. Nothing here needs a window.

#include "data/MatchSettings.h"
#include "platform/db/Types.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <deque>
#include <functional>
#include <vector>

class TDataModule1;
namespace db {
class Field;
}

namespace awards {

// The keys a list is ordered by; every key but SORank runs from the highest value down.
enum class SortKey { Total, ManualPlace, SORank, ShootOff, Ram, Turkey, Pig, Chicken };
using SortOrder = QVector<SortKey>;

struct EventRule {
    QString event;
    int classes = 0; // the first classes of INT, AAA, AA, A, B, C walked
};

// One picker.
struct Discipline {
    QString name; // as in PickBBWinners: "BB", "HS", ..., "NS"
    // The Kinds picked, each on its own: one for a sanctioned discipline, N1 to N4 for "NS".
    QStringList kinds;
    // The events with their class lists; empty: every card of a Kind is one class list, whatever its
    // event and class.
    QList<EventRule> events;
    bool champions = false;   // an event champion outside a Local match
    bool residency = false;   // in-state and out-of-state lists in a State match
    bool writesNotes = false; // the Kind's NS name goes into Notes
    // The order that picks the report-rank places (those run only while "ShootOff.db" exists).
    SortOrder placeOrder;
    // Whether the discipline belongs to the match.
    bool (*inMatch)(const OpenMatch&) = nullptr;
};

// The row of a discipline table by its name; throws db::Error naming what for another name.
template <typename Row>
const Row& rowNamed(const QList<Row>& table, const QString& name, const char* what)
{
    for (const Row& row : table)
        if (row.name == name)
            return row;
    throw db::Error(QStringLiteral("There is no %1 for %2.").arg(QLatin1String(what), name));
}

// A sanctioned discipline's row: its one Kind, its events, split by residency in a State match.
template <typename Row, typename Events>
Row sanctionedRow(const char* kind, Events events, bool (*inMatch)(const OpenMatch&))
{
    Row row;
    row.name = QString::fromLatin1(kind);
    row.kinds = QStringList{row.name};
    row.events = std::move(events);
    row.residency = true;
    row.inMatch = inMatch;
    return row;
}

// The pickers in the order the leader commands run them: NS, AP, FP, SB, FS, HS, BB.
const QList<Discipline>& disciplines();
// The picker of a discipline by its name ("BB", "NS", ...); throws db::Error for another name.
const Discipline& discipline(const QString& name);

// The cards' award fields: Picked, Champion, First, Second, Third and Tied false and MatReportRank 0
// on every card, whatever the filter of ScoreCards, which is left on its first record.
void ClearAwardFlags(TDataModule1& module);

// Picks the champions and class awards of one discipline. ScoreCards ends open, unfiltered and on its
// first card; the cards' writes are one transaction. Returns what the user is to be told when it is done
// (see PickContext::undecided); the caller shows each text as an error box.
QStringList PickWinners(TDataModule1& module, const OpenMatch& match, const Discipline& discipline);

// ClearAwardFlags, then the picker of every discipline of the match in the leaders' order. Returns the
// texts to tell, as PickWinners.
QStringList PickLeaders(TDataModule1& module, const OpenMatch& match);

// A result command's writes: one transaction on the score cards in which mark() sets the flags and
// read() reads what the command shows or prints; with ClearAfterReading the flags are cleared again
// before the end. An error rolls back every write (the flags as they were) and leaves the command.
enum class AfterReading { KeepFlags, ClearAfterReading };
void RunResultCommand(TDataModule1& module, const std::function<void()>& mark, const std::function<void()>& read,
                      AfterReading after);

// ---- The rule operations, over lists in memory --------------------------------------------------

// A score card as the pickers read it, and the award fields they write.
struct Card {
    qint64 rowid = 0;
    int stored = 0; // place in the table's stored order: equal keys keep it
    QString trovaNumber, kind, event, className;
    double classNumber = 0;
    bool member = false; // TROVAmember or NRAmember
    double total = 0, shootOff = 0, ram = 0, turkey = 0, pig = 0, chicken = 0;
    int soRank = 0;
    bool reEntry = false, inState = false;
    bool uChamp = false, uFirst = false, uSecond = false, uThird = false;

    struct Awards {
        bool picked = false, champion = false, first = false, second = false, third = false;
        int matReportRank = 0;
        QString notes;
        bool operator==(const Awards&) const = default;
    };
    Awards awards;

    int wholeTotal() const;
};
using CardList = QVector<Card*>;

// Every card of ScoreCards, read once (the table opened unfiltered), and written back where a rule
// changed its award fields.
class MatchCards {
public:
    explicit MatchCards(TDataModule1& module);
    // The cards of a Kind in stored order, without re-entries unless asked.
    CardList ofKind(const QString& kind, bool withReEntries = false);
    // The card of a record of the score-card file by its row id; nullptr when there is none.
    Card* find(qint64 rowid);
    // Posts every changed card in one transaction; ScoreCards ends unfiltered on its first card.
    void write();
    // Every card read, in the order read.
    const std::deque<Card>& cards() const { return cards_; }

private:
    TDataModule1& module_;
    std::deque<Card> cards_; // stays in place: the lists point into it
    std::vector<Card::Awards> stored_;
    QHash<qint64, int> byRowid_;
    db::Field *picked_ = nullptr, *champion_ = nullptr, *first_ = nullptr, *second_ = nullptr, *third_ = nullptr,
              *rank_ = nullptr, *notes_ = nullptr;
};

// Orders cards by keys, then by stored order.
void sortCards(CardList& cards, const SortOrder& order);
// The keys of an order clause such as " order by Total DESC, SORank ASC, Ram DESC"; throws db::Error for
// a field or direction the keys cannot sort by (every key but SORank runs from the highest value down).
SortOrder sortOrderOf(const QString& orderClause);
// Moves a shoot-off's places (UFirst, then USecond, then UThird) ahead among equal totals and keeps the
// list's order otherwise: a class list in class-place order, whatever it was sorted by after Total.
void raiseManualPlaces(CardList& cards);

// A shoot-off row of "ShootOff.db".
struct ShootOffRow {
    QString trovaNumber, kind, event;
    double total = 0, rank = 0;
    bool inState = false;
    std::array<double, 10> rounds{}; // R1 to R10
};

// What a rule operation knows of the match beside its list.
struct PickContext {
    MatchSettings match;            // its level and award numbers
    bool shootOffTable = false;     // "ShootOff.db" exists
    QVector<ShootOffRow> shootOffs; // its rows, when it exists
    // An event champion that the ten shoot-off rounds left undecided is the first row; each such event adds
    // "Champion for: <Kind>, <Event>. This shootoff must have gone more than 10 rounds.", in the order met,
    // for the caller to show once the pick is done (the pick itself asks nothing).
    mutable QStringList undecided;
};
// The context of the open match: its settings and "ShootOff.db" read now.
PickContext pickContext(TDataModule1& module, const MatchSettings& match);

// The event list's champion (list in the event order). A UChamp card below the list's top total counts
// as no UChamp. In a State match the shoot-off rows compared are those of the list's residency.
// Returns the champion, or nullptr.
Card* PickEventChampion(const CardList& list, const QString& kind, const QString& event, bool residencyPass,
                        bool inState, const PickContext& context);

// A class list's places (class-place mode: a Local match or no "ShootOff.db") or report ranks and
// Picked places (otherwise). eventTop: the whole-number top total of the class's event list, below
// which a UChamp counts as absent.
void RankAndPickClass(CardList list, int eventTop, const SortOrder& placeOrder, const PickContext& context);

// First, second and third place of a class list in class-place order.
void PickClassPlaces(const CardList& list, int eventTop, const PickContext& context);

} // namespace awards
