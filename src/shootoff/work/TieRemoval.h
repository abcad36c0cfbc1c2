#pragma once
// The removal of the shoot-off rows whose tie the reverse animal count settles: of the tied cards of
// the shoot-off table, only those still to shoot off for a title or an award stay.

#include "shootoff/work/CategoryScores.h"

namespace shootoff {

// Judges every row of SOffTable by its values and the category cells (refreshed before the form was
// shown), deletes the rows that need no shoot-off and marks the others Include, in one transaction:
// an error leaves the table as it was. A row stays when
// - it is an NS row (the build gives them no counts to judge by);
// - its Total is the high score of its event, or outside a Local match the top score of its class;
// - at a class's award cut-off v below the class top: of the rows at v in reverse animal count order, it
//   is in a run of two or more equal counts that reaches a place up to AwardPlaces less the class's
//   award-eligible cards above v (rows at v outside such runs go, whatever else holds);
// - another row of its Kind, event, class and Total (in a State match also residency) has the same four
//   counts, wherever it is stored.
// SOffTable ends open, unfiltered, on its first row. Returns the number of rows left.
int RemoveAnimalCountTies(TDataModule1& module, const OpenMatch& match, const CategoryCells& cells);

} // namespace shootoff
