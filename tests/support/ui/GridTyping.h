#pragma once
// Typing into a grid as the user does: a mouse click (or a double click) on the cell's rectangle of the
// viewport, the keys sent one by one to whatever widget has the focus (the grid, then the cell's editor),
// and Return or Tab to end the entry. Nothing is set in code: what the keys do not reach is not typed.
// What the typing stored is read with support/StoredRows.h.
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QTest>

namespace testsupport {

enum class CellEntry {
    Return,      // click the cell, type, Return
    Tab,         // click the cell, type, Tab
    DoubleClick, // double-click the cell (its editor opens with the text selected), type, Return
    Pending,     // click the cell and type: the editor stays open with the text
};

// Shows the view's window and makes it the active one, so that clicks and keys reach it.
void bringUp(QWidget& widget);

// The widget the keyboard types into now.
QWidget* keyboardTarget(QWidget& fallback);

// Clicks the cell of row and column on the view's viewport (scrolled into sight first).
void clickCell(QAbstractItemView& view, int row, int column);

// Types each character of text into the focused widget, one key at a time.
void typeKeys(QWidget& fallback, const QString& text);

// Types text into a box as the user does: a click into it unless the keys already go there (a box that
// has the focus when its window opens takes the keys without being entered), what it held selected and
// typed over key by key, and Tab to leave it.
void typeIntoBox(QLineEdit& box, const QString& text);

// Presses one key on the focused widget.
void pressKey(QWidget& fallback, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

void typeIntoCell(QAbstractItemView& view, int row, int column, const QString& text, CellEntry how = CellEntry::Return);

// The column of the view whose title (or field name for a data grid) is name; -1 when absent.
int columnTitled(const QAbstractItemView& view, const QString& name);

} // namespace testsupport
