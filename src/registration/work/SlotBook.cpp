#include "registration/work/SlotBook.h"

#include "data/DateText.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/db/Types.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <optional>

namespace slotbook {

namespace {

struct SortDef {
    const char* order;
    const char* caption;
};

const SortDef& sortDef(Sort sort)
{
    static const SortDef defs[] = {
        {" order by 21 ASC, 20 ASC, 15 ASC, 19 ASC;", "Sorted by Date, Time, Kind, Position"},
        {" order by LastName ASC, FirstName ASC, 21 ASC, 18 ASC;", "Sorted by Name, Date, Relay"},
        {" order by 15 ASC, 21 ASC, 18 ASC, 19 ASC;", "Sorted by Kind, Date, Relay, Position"}};
    return defs[int(sort)];
}

QString text(const db::DataSet& row, const QString& field)
{
    return row.fieldByName(field)->asString();
}

// The four fields of a slot's key, looked up once for a walk over every record.
struct KeyFields {
    explicit KeyFields(const db::DataSet& rows)
        : date(rows.fieldByName(QStringLiteral("Date"))),
          kind(rows.fieldByName(QStringLiteral("Kind"))),
          relay(rows.fieldByName(QStringLiteral("Relay"))),
          position(rows.fieldByName(QStringLiteral("Position")))
    {}
    // keyOf(row) == key, the numbers compared first: they tell most slots apart without a text.
    bool hold(const SlotKey& key) const
    {
        return relay->asInteger() == key.relay && position->asInteger() == key.position && kind->asString() == key.kind
               && date->asString() == key.date;
    }
    const db::Field* date;
    const db::Field* kind;
    const db::Field* relay;
    const db::Field* position;
};

bool walkToSlot(db::Table& relays, const SlotKey& key)
{
    const KeyFields fields(relays);
    for (relays.first(); !relays.eof(); relays.next())
        if (fields.hold(key))
            return true;
    return false;
}

// The file's records as they are now, selected by the engine with the where part: only the records that
// match are read, not the whole slot table.
struct FileSelection {
    FileSelection(const db::Table& relays, const QString& where) : query(relays.database())
    {
        query.setSql(
            QStringLiteral("select * from %1 where %2").arg(QFileInfo(relays.tableName()).completeBaseName(), where));
        query.open();
    }
    db::Query query;
};

// The one record of the file that holds the key now; none when no record or more than one holds it.
std::optional<db::Bookmark> onlySlotInFile(const db::Table& relays, const SlotKey& key)
{
    FileSelection slot(relays, QStringLiteral("Date = %1 and Kind = %2 and Relay = %3 and Position = %4")
                                   .arg(db::quoted(key.date), db::quoted(key.kind))
                                   .arg(key.relay)
                                   .arg(key.position));
    if (slot.query.recordCount() != 1)
        return std::nullopt;
    return slot.query.bookmark();
}

} // namespace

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

Rgb statusColor(bool filtered)
{
    return filtered ? Rgb{0x00, 0xFF, 0xFF} : Rgb{0xFF, 0xFF, 0x00};
}

SlotKey keyOf(const db::DataSet& row)
{
    return {text(row, QStringLiteral("Date")), text(row, QStringLiteral("Kind")),
            row.fieldByName(QStringLiteral("Relay"))->asInteger(),
            row.fieldByName(QStringLiteral("Position"))->asInteger()};
}

bool locateSlot(db::Table& relays, const SlotKey& key)
{
    if (!relays.active()) {
        relays.open();
        return walkToSlot(relays, key);
    }
    // Another workstation may have removed or changed the slot since the table was read. The file is asked
    // which record holds the slot now, and when the table has that record only it is read again. Otherwise
    // (no record holds the slot, more than one does, or the table has not read it yet) the whole table is
    // read again and walked.
    relays.first(); // a record in edit is posted (or its unchanged edit dropped) before the file is asked
    if (const std::optional<db::Bookmark> slot = onlySlotInFile(relays, key); slot && relays.bookmarkValid(*slot)) {
        relays.gotoBookmark(*slot);
        if (relays.readCurrentRecord() && KeyFields(relays).hold(key))
            return true;
    }
    relays.refresh();
    return walkToSlot(relays, key);
}

bool numberBooked(db::Table& relays, const QString& number)
{
    if (!relays.active())
        relays.open();
    // The file as it is now, not the table as it was read: a slot another workstation booked since counts.
    relays.first(); // a record in edit is posted (or its unchanged edit dropped) before the file is asked
    return !FileSelection(relays, QStringLiteral("TROVAnumber = %1").arg(db::quoted(number))).query.isEmpty();
}

int countFilled(db::DataSet& book)
{
    if (!book.active())
        book.open();
    const db::Bookmark place = book.bookmark();
    // Read row by row without moving the cursor: a grid on the book is not told of every row passed.
    const db::Field* number = book.fieldByName(QStringLiteral("TROVAnumber"));
    int filled = 0;
    for (int row = 0, rows = book.recordCount(); row < rows; ++row)
        if (!number->textAt(row).trimmed().isEmpty())
            ++filled;
    if (place.isValid() && book.bookmarkValid(place))
        book.gotoBookmark(place);
    else
        book.first();
    return filled;
}

Rgb kindColor(const QString& kind)
{
    if (kind == QLatin1String("BB"))
        return Rgb{0x00, 0xFF, 0x00};
    if (kind == QLatin1String("SB"))
        return Rgb{0xFF, 0xFF, 0x00};
    if (kind == QLatin1String("FP"))
        return Rgb{0x00, 0xFF, 0xFF};
    if (kind == QLatin1String("HS"))
        return Rgb{0xFF, 0xC6, 0xF0};
    if (kind == QLatin1String("AP"))
        return Rgb{0xC0, 0xC0, 0xC0};
    return {};
}

QList<RowPaint> paintRows(db::DataSet& book)
{
    QList<RowPaint> paint;
    if (!book.active())
        return paint;
    const db::Bookmark place = book.bookmark();
    const Rgb firstBand{0xEF, 0xEF, 0xFF}, secondBand{0xDF, 0xDF, 0xFF};
    Rgb band = secondBand;
    QString lastDate;
    bool first = true;
    const KeyFields fields(book);
    for (book.first(); !book.eof(); book.next()) {
        const QString date = fields.date->asString();
        if (first || date != lastDate) {
            band = band == firstBand ? secondBand : firstBand;
            lastDate = date;
            first = false;
        }
        const int relay = fields.relay->asInteger();
        paint.append(
            {band, relay % 2 != 0 ? Rgb{0xB0, 0xF6, 0xB0} : Rgb{0xFF, 0xFF, 0xFF}, kindColor(fields.kind->asString())});
    }
    if (place.isValid() && book.bookmarkValid(place))
        book.gotoBookmark(place);
    return paint;
}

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

void lockForWriteInTransaction(db::Table& table)
{
    const db::Transaction* transaction = table.database()->activeTransaction();
    if (transaction && transaction->active())
        table.lockForWrite();
}

bool dropRegistrationIfUnbooked(db::Table& relays, db::Table& registered, const QString& number)
{
    if (number.isEmpty() || numberBooked(relays, number))
        return false;
    if (!registered.active())
        registered.open();
    // The registration the file holds now, kept so until the commit: one another workstation made since
    // this one read the table is deleted too, none is deleted that is gone already.
    lockForWriteInTransaction(registered);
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
    if (taken && taken({date.toString(Qt::ISODate), kind, relay, position}))
        return QStringLiteral("Another slot has this date, Kind, relay and position.");
    return {};
}

} // namespace slotbook
