/*
 * Turns slot and registration fields into the text a window shows, and tests rows against that
 * text. addShownDate() supplies the calculated field that shownText() prefers for "Date";
 * nameMatches() builds on shownText(), and can serve as the test anyRow() applies to each row.
 */
#include "registration/work/FilterTexts.h"

#include "data/DateText.h"
#include "platform/db/DataSet.h"
#include "platform/db/Types.h"

namespace regfilters {

QString shownText(const db::DataSet& row, const QString& field)
{
    const db::Field* f = nullptr;
    if (field == QLatin1String("Date"))
        f = row.findField(QStringLiteral("ShownDate"));
    // A data set without the calculated field falls back to its own "Date".
    if (f == nullptr)
        f = row.findField(field);
    // A missing field and a null one both read as empty text.
    if (f == nullptr || f->isNull())
        return {};
    return f->dataType() == db::FieldType::Date ? shortDateText(f->asDate()) : f->asString();
}

void addShownDate(db::DataSet& book)
{
    const QString shown = QStringLiteral("ShownDate");
    book.addCalcField(shown, db::FieldType::String, 30);
    book.setOnCalcFields([shown](db::DataSet& row) {
        const QString stored = row.fieldByName(QStringLiteral("Date"))->asString();
        const QDate date = parseDateText(stored);
        row.fieldByName(shown)->setAsString(date.isValid() ? shortDateText(date) : stored);
    });
}

bool anyRow(db::DataSet& rows, const std::function<bool(db::DataSet&)>& test)
{
    if (!rows.active())
        rows.open();
    const db::Bookmark place = rows.bookmark();
    bool found = false;
    for (rows.first(); !rows.eof() && !found; rows.next())
        found = test(rows);
    if (place.isValid() && rows.bookmarkValid(place))
        rows.gotoBookmark(place);
    return found;
}

// An empty last name matches no row, even one whose last name is blank.
bool nameMatches(const db::DataSet& row, const QString& last, const QString& first)
{
    return !last.isEmpty() && shownText(row, QStringLiteral("LastName")) == last
           && (first.isEmpty() || shownText(row, QStringLiteral("FirstName")) == first);
}

// Must accept the same rows as nameMatches(), so change both together; quoted() turns each name
// into a literal for the filter.
QString nameFilter(const QString& last, const QString& first)
{
    QString text = QStringLiteral("LastName = ") + db::quoted(last);
    if (!first.isEmpty())
        text += QStringLiteral(" AND FirstName = ") + db::quoted(first);
    return text;
}

} // namespace regfilters
