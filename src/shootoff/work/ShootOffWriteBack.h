#pragma once
// The shoot-off results written back to the score cards: the place in the tie (SORank), the shoot-off
// score (ShootOff) and the manual award flags that the award pickers honour.

#include "results/work/Awards.h"

class TDataModule1;

namespace shootoff {

// Writes the analysed rows of SOffTable to the cards of ScoreCards, in one transaction: an error (a
// card another workstation changed since ScoreCards read it) leaves every card as it was and reaches
// the caller.
// - Every card first: UChamp, UFirst, USecond, UThird false and SORank 0.
// - A group is the rows and the cards sharing Kind, event, class and whole Total (in a State match one
//   group per residency, and only a residency with rows). Its cards in reverse-animal-count order take
//   the places 1, 2, ...; those who shot off take consecutive places from the place of the first of them,
//   in Rank order (equal ranks, and rows without one last, by reverse animal count). SORank is the place,
//   MatReportRank 0, and a card that shot off gets its row's stage sum as ShootOff.
// - Class place: 1 + the award-eligible cards of the class and residency with a higher whole Total + the
//   eligible cards ahead in the group. UFirst, USecond, UThird for places 1 to 3, never on a re-entry
//   or an unclassified card. A champion row's card: in a Local match UFirst, else UChamp; no other flag.
// - An NS row sets only ShootOff, on the card with its number, Kind and whole Total.
// Afterwards ScoreCards and SOffTable are open without a filter, SortQ and SOQry closed without one.
void WriteShootOffResults(TDataModule1& module, const OpenMatch& match);

} // namespace shootoff
