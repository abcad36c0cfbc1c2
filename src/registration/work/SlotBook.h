#pragma once
// The work of the pre-registration slot book that needs no window: its SQL and status text, the walks
// that find a slot and count the filled ones, the colours of its rows, and the writes that clear a slot
// and drop a registration no slot holds any more.

#include <QList>
#include <QString>

#include <functional>

namespace db {
class DataSet;
class Table;
} // namespace db

namespace slotbook {

// A colour of the book as red, green and blue, 0 to 255; the default one is no colour (the grid keeps
// its own). The window makes its QColor of it (qColorOf, registration/SlotColors.h).
struct Rgb {
    int red = -1, green = -1, blue = -1;
    bool valid() const { return red >= 0; }
    bool operator==(const Rgb&) const = default;
};

enum class Sort { Date, Name, Kind };

// "select * from relays", the where part (a single blank when none) and the sort's order.
QString bookSql(Sort sort, const QString& wherePart);
QString sortCaption(Sort sort);
// The caption, the number of rows shown, "(FILTER ON)" while filtered, and the filled count.
QString statusText(const QString& caption, int rows, bool filtered, int filled);
Rgb statusColor(bool filtered); // aqua while filtered, yellow otherwise

// What identifies a slot: its day, Kind, relay and position.
struct SlotKey {
    QString date;
    QString kind;
    int relay = 0;
    int position = 0;
    bool operator==(const SlotKey& other) const = default;
};
SlotKey keyOf(const db::DataSet& row); // the current row of the book or the slot table
// Moves the slot table (opened when closed) to the slot; false, and the table at its end, when none has it.
bool locateSlot(db::Table& relays, const SlotKey& key);
// Whether some slot of the table holds the number.
bool numberBooked(db::Table& relays, const QString& number);

// The rows of the book whose number is not empty; the cursor goes back where it was.
int countFilled(db::DataSet& book);

// The colours of one row of the book, from the rows shown: day bands (EF EF FF for the first day shown,
// then DF DF FF and back at each change of day), relay stripes (B0 F6 B0 odd, white even) and the Kind's
// colour (invalid for a Kind without one, which keeps the grid's).
struct RowPaint {
    Rgb date;
    Rgb relay;
    Rgb kind;
};
QList<RowPaint> paintRows(db::DataSet& book);
Rgb kindColor(const QString& kind);

// Empties the competitor of the slot under the table's cursor and posts it; Kind, Date, Time, Relay,
// Position and Notes stay.
void clearSlot(db::Table& relays);
// Inside the database's transaction, takes the table's write lock, so that what it is read as now holds
// until the commit; outside one, nothing.
void lockForWriteInTransaction(db::Table& table);
// Deletes the number's registration when no slot holds the number any more. Returns whether it did.
bool dropRegistrationIfUnbooked(db::Table& relays, db::Table& registered, const QString& number);

// What the slot editor refuses before a slot is posted (empty when the slot is fine): a Kind that is not a
// sanctioned one, a relay or position below 1, a date text that is no date, a time that is not HH:MM, and a
// key that another slot has (taken() answers for the key with the ISO date).
QString slotRefusal(const QString& kind, int relay, int position, const QString& dateText, const QString& time,
                    const std::function<bool(const SlotKey&)>& taken);

} // namespace slotbook
