#pragma once
// The aggregate views: the Iron Man table rebuilt from the score cards, the lists of the aggregate
// windows (which disciplines, their SQL, columns and colouring, in window order), the colouring of the
// used scores, and the lists of Class Changes and Cast Bullets. No window here.

#include "results/ResultLists.h"
#include "results/work/Awards.h"

#include <QList>
#include <QString>

#include <functional>

class TDataModule1;
namespace db {
class Query;
}

namespace aggregates {

// Whose cards the Iron Man rebuild reads: "BOTH", "IN" or "OUT".
enum class IronManScope { Both, InState, OutOfState };
// "BOTH", "IN", "OUT" (any other text is an error: a caller's slip, never a silent "BOTH").
IronManScope ironManScope(const QString& scope);
// The scope of a residency's pass: in-state, out-of-state or all competitors.
IronManScope ironManScope(awards::Residency residency);
QString ironManCardsSql(IronManScope scope);

// Empties "IMAgg.DB" and refills it with one record per competitor number (blank numbers left out) that
// has a non-re-entry card of each of BB and SB "S", "R", "P" and "U": each pair's field holds its
// card's Total (two such cards: the later), BBUS and SBUS 0, AggScore the sum of the eight fields,
// Shooter and InState of the number's first card. All in one transaction: on a failure the previous
// table stays and the error reaches the caller. Ends with IMAqry open.
void buildIronManAggregates(TDataModule1& dm, IronManScope scope);

// How an aggregate grid colours its cells.
enum class AggColouring {
    White,       // every cell white
    Used3,       // the scores used in the 3 gun aggregate (UsedS3 ...) lime
    Used3USIS,   // as Used3, and APUSIS by UsedUSIS
    Used4,       // the scores used in the 4 gun aggregate (UsedS4 ...) lime
    APStanding,  // Standing lime, and the one of US and APUSIS that counts
};

// What one cell gets: the grid's own colours, a solid lime or a solid white brush (window text).
enum class CellPaint { Grid, Lime, White };
// The paint of a cell that is not selected, in the column of field, given the row's logical fields.
CellPaint aggregateCellPaint(AggColouring colouring, const QString& field,
                             const std::function<bool(const QString& flag)>& rowFlag);

struct AggregateColumn {
    QString field;
    QString title;      // empty: the field name
    int width = 0;      // pixels; 0: as wide as the contents
    bool visible = true;
    QString lowerTitle; // the lower grid's title when it differs
};

struct AggregateView {
    QString className;   // "TBBAggs"
    QString formName;    // the window's unit: "BBAggForm"
    QString caption;
    QString titleBar;
    QString kind;        // "BB"; empty for Iron Man
    QString validFlag;   // "Valid3Gun"
    QString orderField;  // "Gun3"
    QString upper, lower; // the module's queries
    bool lowerOwnSql = false; // the lower list keeps the module's own SQL
    QList<AggregateColumn> columns;
    AggColouring colouring = AggColouring::White;
    bool (*inMatch)(const OpenMatch&) = nullptr;
};

// Iron Man first, then Air Pistol, Field Pistol, Fifth Scale, Small Bore, Half Scale and Big Bore.
const QList<AggregateView>& aggregateViews();
// The statement of an aggregate list of AggScores (never of Iron Man).
QString aggregateSql(const AggregateView& view, awards::Residency residency);

struct AggregateLists {
    const AggregateView* view = nullptr;
    db::Query* upper = nullptr;
    db::Query* lower = nullptr; // only in a State match
};

// Show > Aggregate's lists: rebuilds the Iron Man table for everyone, gives each view of the match its
// SQL and opens it; gives back, in window order, those whose upper list holds a row, or in a State match
// either list.
QList<AggregateLists> openAggregateLists(TDataModule1& dm, const OpenMatch& match);

// Show > Class Changes and Show > Cast Bullets: the list reopened with its own SQL.
db::Query* openClassChanges(TDataModule1& dm);
db::Query* openCastBullets(TDataModule1& dm);
// The columns of both windows; Converted is shown (74 pixels) only when a match has more than 40 rounds.
QList<AggregateColumn> classChangeColumns(int rounds);

} // namespace aggregates
