#pragma once
// What the filters of the slot book and of the registered list share: a field as the window shows it
// (dates as the short date text), the walk that checks a filter would show a row, and the name filter.

#include <QString>

#include <functional>

namespace db {
class DataSet;
}

namespace regfilters {

// The text of a field as shown: a date field as the short date text; "Date" of the slot book as its
// shown date.
QString shownText(const db::DataSet& row, const QString& field);
// Gives a slot query the calculated field "ShownDate": the short date text of its ISO "Date" (the stored
// text when it is no date), which shownText() reads for "Date".
void addShownDate(db::DataSet& book);
// Whether some row shown passes test; the cursor goes back where it was.
bool anyRow(db::DataSet& rows, const std::function<bool(db::DataSet&)>& test);
// The name filter compares exactly (its filter text does), and an empty first name takes any.
bool nameMatches(const db::DataSet& row, const QString& last, const QString& first);
QString nameFilter(const QString& last, const QString& first);

} // namespace regfilters
