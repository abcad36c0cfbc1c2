#pragma once
// Tie marking: the score cards whose totals tie where a tie decides something, at the top of an event
// and within a class, get Picked; and the pruning of the shoot-off table to the ties that decide an
// award. One routine serves every discipline; the discipline table holds what differs.

#include "results/work/Awards.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace db {
class Table;
}

namespace awards {

struct TieEvent {
    QString event;           // the event of the tie list
    QStringList groupEvents; // the events of the group the top member total and class pairs read
};

struct TieDiscipline {
    QString name;           // as in MarkBBTies: "BB", ..., "NS"
    QStringList kinds;      // "N1" to "N4" for NS
    QList<TieEvent> events; // empty: every card of a Kind is one group
    bool residency = false; // in-state and out-of-state groups in a State match
    bool (*inMatch)(const OpenMatch&) = nullptr;
};

// The tie markers in the order MarkTiedScores runs them: NS, AP, FP, SB, FS, HS, BB.
const QList<TieDiscipline>& tieDisciplines();
// A tie marker by its name; throws db::Error for another name.
const TieDiscipline& tieDiscipline(const QString& name);

// Marks the ties of one discipline (Picked, never cleared here) in one transaction; ScoreCards ends
// unfiltered on its first card.
void MarkTies(TDataModule1& module, const OpenMatch& match, const TieDiscipline& discipline);

// ClearAwardFlags, then every tie marker of the match, in one transaction: afterwards exactly the cards
// that take part in a tie carry Picked. applyNSNames runs first when the match holds NS cards.
void MarkTiedScores(TDataModule1& module, const OpenMatch& match, const std::function<void()>& applyNSNames);
// MarkTiedScores up to its write, inside the caller's transaction: the flags cleared, the NS names
// applied, and the cards read afterwards with the tie marks set in memory, for the caller to write.
MatchCards MarkTiedCards(TDataModule1& module, const OpenMatch& match, const std::function<void()>& applyNSNames);

// The rule over one group: group holds the group's cards (re-entries included), list the tie list's
// cards (its event, no re-entries). A top tie marks each tied row's own card; a class pair marks every
// card of its competitors in the group.
void MarkEventTies(const CardList& group, const CardList& list);

// Deletes the rows of the shoot-off table's view (filtered by the caller to one Kind and residency) of
// event whose whole-number Total is below the award cut of their class: the total in place AwardPlaces of
// match (1 when 0) among the class's score cards of that Kind, residency and event that are no re-entries,
// when the class holds more of them than AwardPlaces. The table keeps the caller's filter.
void PruneToAwardPlaces(TDataModule1& module, const OpenMatch& match, db::Table& shootOffTable, const QString& event);

} // namespace awards
