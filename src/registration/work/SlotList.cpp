/*
 * Turns the records of the slot book into text lines whose columns meet at tab stops. readRows
 * copies the records into rows, putting blanks where a value is empty, and listLines measures all
 * rows together with the headers before it writes a line, because a column's stop depends on its
 * widest text. The column table fixes the order that headers, row cells and widths share by index.
 */
#include "registration/work/SlotList.h"

#include "platform/db/DataSet.h"
#include "registration/work/FilterTexts.h"

#include <QSignalBlocker>

namespace slotlist {

namespace {

// The book's field of each column and the blanks an empty value prints as.
struct Column {
    const char* field;
    const char* header; // nullptr: the field's own name
    int blanks;
};
const Column columns[Columns] = {
    {"Date", nullptr, 5},         {"Kind", nullptr, 2},           {"Relay", nullptr, 2},
    {"Position", "Pos", 2},       {"Time", nullptr, 5},           {"TROVAnumber", "TROVA #", 5},
    {"LastName", "Last Name", 9}, {"FirstName", "First Name", 9}, {"Notes", "Notes", 0},
};
constexpr int RelayColumn = 2;
const QString separator(69, QChar('-'));

// Counts in whole stops of 8: with stop 16, a text of 3 characters needs 2 - 0 = 2 tabs and one of
// 9 needs 2 - 1 = 1.
int tabsAfter(const QString& value, int stop)
{
    return stop / 8 - int(value.size()) / 8;
}

} // namespace

// A width of 8 gives 16, not 8, so that even the widest text of a column has a tab after it.
int columnStop(int width)
{
    return (width / 8 + 1) * 8;
}

QStringList headers(const db::DataSet& book)
{
    QStringList out;
    for (const Column& c : columns) {
        if (c.header != nullptr)
            out << QString::fromLatin1(c.header);
        else
            out << book.fieldByName(QString::fromLatin1(c.field))->fieldName();
    }
    return out;
}

std::vector<SlotRow> readRows(db::DataSet& book)
{
    std::vector<SlotRow> rows;
    if (!book.active())
        return rows;
    const int place = book.recNo();
    {
        // The blocker ends with this block; the notice sent below would be blocked as well if it
        // stood inside.
        const QSignalBlocker quiet(book);
        for (book.first(); !book.eof(); book.next()) {
            SlotRow row;
            for (int i = 0; i < Columns; ++i) {
                const QString value = regfilters::shownText(book, QString::fromLatin1(columns[i].field));
                row[size_t(i)] = value.isEmpty() ? QString(columns[i].blanks, QChar(' ')) : value;
            }
            rows.push_back(row);
        }
        if (place > 0)
            book.setRecNo(place);
    }
    // One notice once the walk is over, so the grid shows the row it is back on.
    emit book.currentChanged();
    return rows;
}

QStringList listLines(const QString& title, const QStringList& heads, const std::vector<SlotRow>& rows)
{
    // The list in memory: a row, or a dashed line (no row), each row followed by an empty line.
    std::vector<const SlotRow*> entries;
    int widths[Columns];
    for (int i = 0; i < Columns; ++i)
        widths[i] = int(heads.value(i).size());
    // A list that opens with relay 1 gets no dashed line on top, one that opens with relay 2 does.
    // A blank relay draws no line and leaves the number compared with as it was.
    int lastRelay = 1;
    for (const SlotRow& row : rows) {
        for (int i = 0; i < Columns; ++i)
            widths[i] = std::max(widths[i], int(row[size_t(i)].size()));
        const QString relay = row[RelayColumn].trimmed();
        if (!relay.isEmpty() && relay.toInt() != lastRelay) {
            lastRelay = relay.toInt();
            entries.push_back(nullptr);
        }
        entries.push_back(&row);
    }
    int stops[Columns];
    for (int i = 0; i < Columns; ++i)
        stops[i] = columnStop(widths[i]);

    QStringList lines{title, QString()};
    QString header;
    for (int i = 0; i < Columns; ++i)
        header += heads.value(i) + QString(tabsAfter(heads.value(i), stops[i]), QChar('\t'));
    lines << header;
    for (const SlotRow* row : entries) {
        if (row == nullptr) {
            lines << separator;
            continue;
        }
        QString line;
        for (int i = 0; i < Columns; ++i) {
            const QString& value = (*row)[size_t(i)];
            const int tabs = tabsAfter(value, stops[i]) - (value.isEmpty() ? 1 : 0);
            line += value + QString(std::max(0, tabs), QChar('\t'));
        }
        lines << line << QString();
    }
    lines << QString();
    return lines;
}

} // namespace slotlist
