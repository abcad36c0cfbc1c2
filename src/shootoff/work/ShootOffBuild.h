#pragma once
// The shoot-off table build: one row in "ShootOff.db" for every tied score card that can take an
// award, less the ties below the award places of their class.

#include "shootoff/work/CategoryScores.h"

#include <functional>

namespace shootoff {

enum class BuildOutcome {
    Cancelled, // the user kept the table
    Built,     // the table was made from the template
    Refilled,  // an existing table was emptied and filled again
    InUse,     // another workstation writes the table: nothing changed
};

struct BuildRequest {
    OpenMatch match;
    CategoryCells cells;
    QString templateFolder;             // the program's "Template"
    std::function<bool()> confirmClear; // asked when the table exists; false keeps it
    std::function<void()> applyNSNames; // run by the tie marking when the match holds NS cards
};

// Builds the table. The rows are written and the award flags cleared in one transaction: an error
// leaves the table and the cards as they were (a template copied first stays) and reaches the caller.
// SOffTable ends closed and unfiltered.
BuildOutcome BuildShootOffTable(TDataModule1& module, const BuildRequest& request);

// The SQL of a Kind's tie query: which = 0 in-state, 1 all cards, 2 out-of-state.
QString tieQueryText(const CategoryKind& kind, int which);

} // namespace shootoff
