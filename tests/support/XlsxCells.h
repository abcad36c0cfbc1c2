#pragma once
// The cells of a spreadsheet file read back on their own, without the library that wrote it: the zip
// opened with the archive library, the shared strings and the first sheet read as XML.

#include <QMap>

#include <compare>
#include <QString>

namespace testsupport {

struct XlsxCell {
    enum Kind { String, Number, Boolean, Error } kind = String;
    QString text; // a string's text, or a number's value as the file holds it ("40", "25.5")
};

// Where a cell stands, from 0: ordered row by row, left to right along a row.
struct CellAt {
    int row, column;
    auto operator<=>(const CellAt&) const = default;
};

// Cells of the first worksheet. An empty map, with a test failure, when the file is not a spreadsheet
// that can be read.
QMap<CellAt, XlsxCell> readXlsxCells(const QString& path);

// "A1" for column 0 and row 0.
QString cellName(CellAt at);

} // namespace testsupport
