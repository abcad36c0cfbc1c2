#pragma once
// The rows of the Print menu's reports and of Find > Competitor, read into lists of their own so that a
// preview shows what was read whatever later commands do to the cards. No window here.

#include "results/ResultLists.h"
#include "results/work/Awards.h"

#include "platform/report/Records.h"

#include <QString>
#include <memory>
#include <vector>

enum class AggregateKind;

namespace printing {

// The Kinds of the per-Kind reports in their order, each with its report title prefix.
struct KindTitle {
    QString kind;
    QString prefix;
};
QList<KindTitle> printKinds(const OpenMatch& match);

// One report to preview: its title and its rows.
struct PrintList {
    QString title;
    std::unique_ptr<report::MemoryRecords> rows;
};
using PrintLists = std::vector<PrintList>;

// Print > Leaders: picks the leaders, reads the placed cards of each Kind (in-state, then out-of-state
// in a State match) and clears the award flags again, all in one transaction (on an error too the flags
// end cleared). Only lists with rows are given back.
PrintLists leadersLists(TDataModule1& module, const OpenMatch& match, bool shootOffTable);

// Print > Standings: clears the award flags, then every card of each Kind, placed or not, re-entries
// included, with the manual award flags off in the copy.
PrintLists standingsLists(TDataModule1& module, const OpenMatch& match, bool shootOffTable);

// The high-score lists of Print > Leaders (Lady, Senior, Junior: the rows of "HighScores.DB" that carry
// that award's mark) read through HiLady; afterwards HiLady, HiSenior and HiJunior hold the high-score
// view's lists again. The titles are Print > Leaders' unless given.
struct HighScoreTitles {
    QString lady = QStringLiteral("High Scores - Lady");
    QString senior = QStringLiteral("High Scores - Senior");
    QString junior = QStringLiteral("High Scores - Junior");
};
PrintLists highScoreLists(TDataModule1& module, const HighScoreTitles& titles = {});

// Print > Tied Scores: marks the ties (kept on the cards) and reads the tied cards without re-entries;
// equal totals in the shoot-off order while the shoot-off table exists (shootOffTable).
PrintLists tiedLists(TDataModule1& module, const OpenMatch& match, const std::function<void()>& applyNSNames,
                     bool shootOffTable);

// Print > Class Changes and Print > Cast Bullets: one list over all cards (no rows: empty list).
std::unique_ptr<report::MemoryRecords> classChangeRows(TDataModule1& module);
std::unique_ptr<report::MemoryRecords> castBulletRows(TDataModule1& module);

// Print > Aggregate, one pass: the aggregate rows of each form of the match (in-state, out-of-state or
// all), in the composite's order; only forms with rows. kind is the form's AggregateKind as an int.
struct AggregateList {
    int kind = 0;
    PrintList list;
};
std::vector<AggregateList> aggregateLists(TDataModule1& module, const OpenMatch& match,
                                          awards::Residency residency);

// The statement of an aggregate form's list (a form's AggregateKind) in Print > Aggregate, whether the
// match prints it, and its title without the residency.
QString aggregateSql(AggregateKind kind, awards::Residency residency);
bool aggregateInMatch(AggregateKind kind, const OpenMatch& match);
QString aggregateTitle(AggregateKind kind);

// Print > Aggregate's Iron Man member, one pass: rebuilds the Iron Man table for the pass's competitors
// ("IN", "OUT", or "BOTH" for all) and reads it, highest aggregate first; no rows when it is empty. The
// table ends closed.
PrintList ironManList(TDataModule1& module, awards::Residency residency);

// Find > Competitor. The text searched for: last + ": " + first, a box holding "*" counted as empty.
QString competitorFilter(QString last, QString first);
// Whether a stored display name is the competitor's: begins with last + ": " + first (case ignored),
// with a stored suffix after the last name skipped; an empty first name matches on the last name alone.
bool isCompetitor(const QString& stored, QString last, QString first);
struct FoundCards {
    std::unique_ptr<report::MemoryRecords> rows; // the cards in the score cards' order
    bool oneCompetitor = true;                   // every card holds the same stored name
};
FoundCards findCompetitor(TDataModule1& module, const QString& last, const QString& first);

} // namespace printing
