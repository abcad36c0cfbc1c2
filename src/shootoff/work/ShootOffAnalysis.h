#pragma once
// "Analyze" of the shoot-off score form: the champion of every Kind and event and the numbers of every
// tie inside a class, written into the shoot-off table, and the analysed table shown through SortQ.

#include "shootoff/work/CategoryScores.h"

namespace db {
class DataSet;
}

namespace shootoff {

// The order in which the rows are ranked, and the order of the "Analysis" page.
QString rankingOrderSql();
QString displayOrderSql();

// Ranks the rows of SOffTable, in one transaction on "ShootOff.db" (nothing else is written):
// - every row: Rank 0, Champion false, Include true (a typed Rank is replaced);
// - for each Kind and event of the match's disciplines (in a State match once per residency), the best
//   row in the ranking order is champion with Rank 1, but only when it stands at the top of its event:
//   its Total is the event's high score of the award-eligible cards (eventHigh, refreshed by the caller;
//   for an event without a cell the cards are read);
// - inside each class (per residency in a State match) the rows sharing a whole Total and numbering two
//   or more get 1, 2, ... in the ranking order, equal rows in stored order.
// Afterwards SortQ holds the table in the display order, and it and SOffTable show the rows of filter
// (a filter text of the form; empty: every row, filtering off), both without a record filter.
void AnalyzeShootOffs(TDataModule1& module, const OpenMatch& match, const EventCells& eventHigh, const QString& filter);

// Makes text the filter of data set (empty: none), without a record filter, and opens it.
void applyShootOffFilter(db::DataSet& dataSet, const QString& text);

} // namespace shootoff
