/*
 * Builds the slot list's SQL and status line, finds, counts, colours and empties slots, and checks
 * the values entered for one. The functions keep no state between calls: they walk the data set
 * they are given, so its cursor is what they share. To free a slot, locateSlot() must reach the
 * row before clearSlot() empties it, and dropRegistrationIfUnbooked() comes last, since it keeps a
 * registration while a slot still carries the number.
 */
#include "registration/SlotBook.h"

#include "data/DateText.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"

#include <QRegularExpression>

namespace slotbook {

namespace {

struct SortDef {
    const char* order;
    const char* caption;
};

// Indexed by the value of Sort, so the entries must stay in the order of its enumerators. The
// numbers in the SQL are column positions in the result of "select *", so moving a column of
// relays changes what they sort by.
const SortDef& sortDef(Sort sort)
{
    static const SortDef defs[] = {
        {" order by 21 ASC, 20 ASC, 15 ASC, 19 ASC;", "Sorted by Date, Time, Kind, Position"},
        {" order by LastName ASC, FirstName ASC, 21 ASC, 18 ASC;", "Sorted by Name, Date, Relay"},
        {" order by 15 ASC, 21 ASC, 18 ASC, 19 ASC;", "Sorted by Kind, Date, Relay, Position"}};
    return defs[int(sort)];
}

QString text(const db::DataSet& row, const char* field)
{
    return row.fieldByName(QString::fromLatin1(field))->asString();
}

} // namespace

// wherePart is joined on unchanged, so it must bring its own leading space and keyword; when it is
// empty, every slot is listed.
QString bookSql(Sort sort, const QString& wherePart)
{
    return QStringLiteral("select * from relays") + wherePart + QLatin1String(sortDef(sort).order);
}

QString sortCaption(Sort sort)
{
    return QLatin1String(sortDef(sort).caption);
}

QString statusText(const QString& caption, int rows, bool filtered, int filled)
{
    return QStringLiteral("%1    Slots: %2%3   Filled: %4")
        .arg(caption)
        .arg(rows)
        .arg(filtered ? QStringLiteral("   (FILTER ON)") : QString())
        .arg(filled);
}

QColor statusColor(bool filtered)
{
    return filtered ? QColor(0x00, 0xFF, 0xFF) : QColor(0xFF, 0xFF, 0x00);
}

SlotKey keyOf(const db::DataSet& row)
{
    return {text(row, "Date"), text(row, "Kind"), row.fieldByName(QStringLiteral("Relay"))->asInteger(),
            row.fieldByName(QStringLiteral("Position"))->asInteger()};
}

// On true the cursor rests on the slot, ready for clearSlot(); on false it has run to the end.
bool locateSlot(db::Table& relays, const SlotKey& key)
{
    // Read again: another workstation may have removed or changed the slot since.
    if (relays.active())
        relays.refresh();
    else
        relays.open();
    for (relays.first(); !relays.eof(); relays.next())
        if (keyOf(relays) == key)
            return true;
    return false;
}

bool numberBooked(db::Table& relays, const QString& number)
{
    if (!relays.active())
        relays.open();
    for (relays.first(); !relays.eof(); relays.next())
        if (text(relays, "TROVAnumber") == number)
            return true;
    return false;
}

int countFilled(db::DataSet& book)
{
    if (!book.active())
        book.open();
    const db::Bookmark place = book.bookmark();
    int filled = 0;
    // A number made only of blanks counts as a free slot.
    for (book.first(); !book.eof(); book.next())
        if (!text(book, "TROVAnumber").trimmed().isEmpty())
            ++filled;
    // Back to the row the cursor was on, or to the first row when that one can no longer be
    // reached.
    if (place.isValid() && book.bookmarkValid(place))
        book.gotoBookmark(place);
    else
        book.first();
    return filled;
}

// The comparison is exact; "FS" and any unlisted kind get an invalid QColor, meaning no colour of
// their own.
QColor kindColor(const QString& kind)
{
    if (kind == QLatin1String("BB"))
        return QColor(0x00, 0xFF, 0x00);
    if (kind == QLatin1String("SB"))
        return QColor(0xFF, 0xFF, 0x00);
    if (kind == QLatin1String("FP"))
        return QColor(0x00, 0xFF, 0xFF);
    if (kind == QLatin1String("HS"))
        return QColor(0xFF, 0xC6, 0xF0);
    if (kind == QLatin1String("AP"))
        return QColor(0xC0, 0xC0, 0xC0);
    return {};
}

// Gives one entry per row in cursor order, so an entry's index is its row's; a closed book gives
// an empty list.
QList<RowPaint> paintRows(db::DataSet& book)
{
    QList<RowPaint> paint;
    if (!book.active())
        return paint;
    const db::Bookmark place = book.bookmark();
    const QColor firstBand(0xEF, 0xEF, 0xFF), secondBand(0xDF, 0xDF, 0xFF);
    // Starting on the second band makes the first row flip to the first one.
    QColor band = secondBand;
    QString lastDate;
    bool first = true;
    for (book.first(); !book.eof(); book.next()) {
        const QString date = text(book, "Date");
        // Without the flag, a blank date in the first row would equal the empty lastDate and miss
        // that flip.
        if (first || date != lastDate) {
            band = band == firstBand ? secondBand : firstBand;
            lastDate = date;
            first = false;
        }
        const int relay = book.fieldByName(QStringLiteral("Relay"))->asInteger();
        paint.append({band, relay % 2 != 0 ? QColor(0xB0, 0xF6, 0xB0) : QColor(Qt::white), kindColor(text(book, "Kind"))});
    }
    if (place.isValid() && book.bookmarkValid(place))
        book.gotoBookmark(place);
    return paint;
}

// Works on the current row. Date, Kind, Relay and Position are left alone, so the slot stays in
// the book under the same key.
void clearSlot(db::Table& relays)
{
    relays.edit();
    for (const char* field : {"TROVAnumber", "LastName", "FirstName", "Suffix", "Address", "City", "State", "Zip",
                              "Country", "HomeState", "Telephone", "Event", "Class", "Spare4"})
        relays.fieldByName(QString::fromLatin1(field))->clear();
    for (const char* field : {"Lady", "Junior", "Senior"})
        relays.fieldByName(QString::fromLatin1(field))->setAsBoolean(false);
    relays.post();
}

// True only when a registration was removed. The search moves the cursor of relays.
bool dropRegistrationIfUnbooked(db::Table& relays, db::Table& registered, const QString& number)
{
    if (number.isEmpty() || numberBooked(relays, number))
        return false;
    if (!registered.active())
        registered.open();
    if (!registered.findKey({number}))
        return false;
    registered.remove();
    return true;
}

QString slotRefusal(const QString& kind, int relay, int position, const QString& dateText, const QString& time,
                    const std::function<bool(const SlotKey&)>& taken)
{
    static const QStringList kinds = {"BB", "HS", "SB", "FP", "AP", "FS"};
    if (!kinds.contains(kind))
        return QStringLiteral("Kind must be BB, HS, SB, FP, AP or FS.");
    if (relay < 1 || position < 1)
        return QStringLiteral("Relay and position start at 1.");
    const QDate date = parseDateText(dateText);
    if (!date.isValid())
        return QStringLiteral("That is not a date.");
    static const QRegularExpression hhmm(QStringLiteral("^([01][0-9]|2[0-3]):[0-5][0-9]$"));
    if (!hhmm.match(time).hasMatch())
        return QStringLiteral("Time must be HH:MM.");
    // Asked last, so taken sees only values that passed, with the date in ISO form as SlotKey
    // comparisons need; an empty function skips the check.
    if (taken && taken({date.toString(Qt::ISODate), kind, relay, position}))
        return QStringLiteral("Another slot has this date, Kind, relay and position.");
    return {};
}

} // namespace slotbook
