#pragma once
// What the Standings Report and the news print, read into lists of their own: the standings (every card,
// or the picked cards in the news of a match of more than ten cards), the high lady, senior and junior
// winners and the aggregate lists. The news class places and every read run in one write transaction,
// committed before anything is shown. No window here.

#include "data/MatchSettings.h"
#include "platform/report/Records.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TDataModule1;

namespace matchreport {

enum class Composite { Standings, News };

struct ReportInput {
    Composite composite = Composite::Standings;
    MatchSettings match;        // the open match: its level, and HighScoreAwards (the high lists are read)
    bool shootOffTable = false; // "ShootOff.db" exists: equal totals go by SORank
};

// Whether the standings list the picked cards only: the news of more than ten cards outside an
// International match.
bool picksOnly(Composite composite, int cardCount, bool international);
// The statement of the standings list. In a State match a class lists its in-state cards and then its
// out-of-state ones, each part with its own champion and report ranks, as the award picking gives them.
QString standingsSql(bool pickedOnly, bool shootOffTable, bool stateMatch = false);

// One aggregate list and the form that prints it.
struct AggregateRows {
    int kind = 0; // the form's AggregateKind
    QString title;
    std::unique_ptr<report::MemoryRecords> rows;
};

struct Content {
    bool pickedOnly = false;
    std::unique_ptr<report::MemoryRecords> standings;
    // The winners of each award, null when there are none (or no high-score awards).
    std::unique_ptr<report::MemoryRecords> lady, senior, junior;
    std::vector<AggregateRows> aggregates; // only lists with rows, in the composite's order
    std::unique_ptr<report::MemoryRecords> ironMan; // the Iron Man aggregates, null when there are none
};

// Reads the content (the Iron Man table as the last rebuild left it); markPlaces (the news class places) runs first when the list is of picked cards.
// The flags stay on the cards.
Content readMatchReport(TDataModule1& module, const ReportInput& input, const std::function<void()>& markPlaces);

// The address block of the news: the lines of fileName in folder. Throws db::Error "Cannot open file
// <path>" when it cannot be read.
QStringList readTextLines(const QString& folder, const QString& fileName);

} // namespace matchreport
