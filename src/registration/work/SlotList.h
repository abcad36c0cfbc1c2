#pragma once
// The printed slot list: the book as shown, one line per slot, grouped by relay with dashed lines, its
// columns lined up with tabs for the text-printing device (a tab stop every eight characters).

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace db {
class DataSet;
}

namespace slotlist {

constexpr int Columns = 9;
// One slot as the list prints it: Date, Kind, Relay, Pos, Time, TROVA #, Last Name, First Name, Notes,
// with the blanks that stand in for an empty value already filled in.
using SlotRow = std::array<QString, Columns>;

// The headers: the names of the book's Date, Kind, Relay and Time columns as the query gives them, and
// the fixed texts of the others.
QStringList headers(const db::DataSet& book);

// The rows of the book in its order, read once (the date as the short date text), with the cursor back on
// the row it stood on and the book's grid not following the walk.
std::vector<SlotRow> readRows(db::DataSet& book);

// The lines to print: the title, an empty line, the headers, then per row (after a dashed line where the
// relay number changes, counting from relay 1) the row and an empty line, and a final empty line.
QStringList listLines(const QString& title, const QStringList& headers, const std::vector<SlotRow>& rows);

// The stop of a column of this width: the smallest multiple of 8 greater than it.
int columnStop(int width);

} // namespace slotlist
