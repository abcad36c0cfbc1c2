#pragma once
// Typing into a cell of an editable data grid as the user does: the cell's editor opened and filled,
// the value pending until something posts it.
#include "platform/ui/DataGrid.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace shootofftest {

inline void typeIntoCell(ui::DataGrid& grid, int row, const char* field, const QString& text)
{
    const QModelIndex index = grid.model()->index(row, grid.columnOf(field));
    grid.setCurrentIndex(index);
    grid.edit(index);
    auto* editor = qobject_cast<QLineEdit*>(grid.indexWidget(index));
    ASSERT_NE(editor, nullptr);
    editor->setText(text);
}

} // namespace shootofftest
