#pragma once
// The lists of the result views (Show > Leaders, Show > Tied Scores, Find > SR, JR and Lady
// Competitors): the SQL each discipline's upper (in-state or all cards) and lower (out-of-state) list
// gets, which disciplines get a window, and the row colours of their grids by event. No window here.

#include "results/work/Awards.h"

#include <QColor>
#include <QList>
#include <QString>

namespace db {
class Query;
}

namespace awards {

enum class ResultView { Leaders, TiedScores, FindSenior, FindJunior, FindLady };
enum class Residency { All, InState, OutOfState };

// The row colours of a result grid, chosen by the row's event.
enum class Colourer { Leaders, HalfScale, FifthScale, FieldPistol, HalfScaleTies, White };

struct ResultDiscipline {
    QString kind; // "AP"
    QString name; // "Air Pistol": the Find title bars
    QString leaders, leadersOut; // the module's queries of the leaders (and Find) lists
    QString ties, tiesOut;       // of the tied lists; empty: no tied window
    QString tiesCaption;         // "AP - ALL TIES"
    bool inFind = false;
    bool (*inMatch)(const OpenMatch&) = nullptr;
};

// The result disciplines in the order their windows are made: AP, FP, FS, SB, HS, BB.
const QList<ResultDiscipline>& resultDisciplines();

QString leadersSql(const QString& kind, Residency residency, bool shootOffTable);
QString tiedSql(const QString& kind, Residency residency);
QString findSql(const QString& kind, ResultView find, Residency residency);
// "SR Competitors", "JR Competitors" or "Lady Competitors".
QString findTitle(ResultView find);

// One discipline's opened lists; lower only in a State match.
struct ResultLists {
    const ResultDiscipline* discipline = nullptr;
    db::Query* upper = nullptr;
    db::Query* lower = nullptr;
};

// Puts the view's SQL into the lists of every discipline of the match that the view shows and opens
// them; gives back those that hold a row, in window order. For Leaders, shootOffTable chooses the
// tie-break on the total (SORank while "ShootOff.db" exists).
QList<ResultLists> openResultLists(TDataModule1& module, const OpenMatch& match, ResultView view,
                                   bool shootOffTable);
// The non-sanctioned leaders: equal totals in the shoot-off's places while "ShootOff.db" exists, then by
// the four counts and the shoot-off hits, as the award picking and the standings windows order them.
QString nsLeadersSql(bool shootOffTable);
// The non-sanctioned list of Leaders (NSLeaders, with nsLeadersSql) or Tied Scores (NSShOffs, with its
// own SQL), reopened when the match holds NS cards; nullptr when it is not shown or holds no row.
db::Query* openNonSanctionedList(TDataModule1& module, const OpenMatch& match, ResultView view);

// The colours of a row whose Event is event. An event without a rule paints white with window text
// (an invalid font colour); the White colourer paints every row white.
struct RowColours {
    QColor background;
    QColor font; // invalid: the window text colour
};
RowColours eventColours(Colourer colourer, const QString& event);

} // namespace awards
