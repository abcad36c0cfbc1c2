#pragma once
// The records of closed data sets, kept for the next read of a table file.
#include "platform/db/TableFile.h"

#include <vector>

namespace db::detail {

// Gives the records of a data set that closes to the next read, which fills them again in place: a
// record's values are one block of some hundred bytes per row, and the C library, asked for thousands of
// them again at every open after thousands were freed, searches its fragmented free lists for each one
// (a walk over 50,000 cards took three times as long as over 5,000 cards ten times). rows ends empty.
void recycleRecords(std::vector<Record>& rows);

// width blanks for a record about to be filled (an insert), in the block of a record kept when there is
// one: an import appends thousands, and each would otherwise be a block asked for anew.
QVariantList spareValues(int width);

} // namespace db::detail
