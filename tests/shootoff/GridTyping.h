#pragma once
// Typing into a cell of the shoot-off grid as the director does: the cell clicked and the text typed on
// the keyboard, the value pending in the cell's editor until something posts it.
#include "platform/ui/DataGrid.h"
#include "support/ui/GridTyping.h"

namespace shootofftest {

inline void typeIntoCell(ui::DataGrid& grid, int row, const char* field, const QString& text)
{
    testsupport::typeIntoCell(grid, row, grid.columnOf(field), text, testsupport::CellEntry::Pending);
}

} // namespace shootofftest
