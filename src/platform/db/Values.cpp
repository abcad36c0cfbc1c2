/*
 * Compares, orders and converts the values of a record, held as QVariant, without keeping any
 * state between calls. A value from outside is meant for convertValue, which gives it back
 * untouched when it already fits the column and otherwise converts it or throws. sameValue knows
 * no column and goes by the types the two values are held in, while compareValues reads both as
 * the column type it is given. An invalid or null value counts as a blank on the general path of
 * all three.
 */
#include "platform/db/Values.h"

#include <QDate>
#include <cmath>

namespace db {

// The static_casts below rest on the test that both types are equal: constData() points at the
// bare value, so reading it as another type would be undefined.
bool sameValue(const QVariant& a, const QVariant& b)
{
    // A post compares every value of the record with what was read, and they are nearly always held in
    // the same type: those are compared as themselves, before QVariant's general comparison. The type is
    // asked for once: asking is a call into Qt, and an import of thousands of records asks for every value.
    const QMetaType type = a.metaType();
    if (type == b.metaType()) {
        switch (type.id()) {
        case QMetaType::QString: {
            // Two strings that share one buffer and length are equal without looking at a
            // character, as when a field was copied and never changed. Only otherwise is the text
            // compared.
            const auto* x = static_cast<const QString*>(a.constData());
            const auto* y = static_cast<const QString*>(b.constData());
            return (x->constData() == y->constData() && x->size() == y->size()) || *x == *y;
        }
        case QMetaType::Double: return *static_cast<const double*>(a.constData()) == *static_cast<const double*>(b.constData());
        case QMetaType::Int: return *static_cast<const int*>(a.constData()) == *static_cast<const int*>(b.constData());
        case QMetaType::Bool: return *static_cast<const bool*>(a.constData()) == *static_cast<const bool*>(b.constData());
        case QMetaType::UnknownType: return true; // two blanks
        default: break;
        }
    }
    // Reached when the types differ or have no case above. Blanks are settled before the general
    // comparison, so a blank never equals a converted 0, false or empty text; 3 and 3.0, on the
    // other hand, are equal here.
    const bool blankA = !a.isValid() || a.isNull();
    const bool blankB = !b.isValid() || b.isNull();
    if (blankA || blankB)
        return blankA == blankB;
    return a == b;
}

// Gives exactly -1, 0 or 1. A blank sorts before every value and two blanks are equal, whatever
// the type.
int compareValues(const QVariant& a, const QVariant& b, FieldType type)
{
    const bool blankA = !a.isValid() || a.isNull();
    const bool blankB = !b.isValid() || b.isNull();
    if (blankA || blankB)
        return blankA == blankB ? 0 : (blankA ? -1 : 1);
    switch (type) {
    case FieldType::String: {
        // Keys walk in the order queries sort text; 0 only for texts that are exactly equal.
        const QString x = a.toString(), y = b.toString();
        // The second, exact comparison only breaks ties: "abc" against "ABD" is settled as -1 by
        // the first, while "abc" against "ABC" is 0 there and then 1, because 'a' has the higher
        // code. Without it two different keys would pass for the same one.
        int c = x.compare(y, Qt::CaseInsensitive);
        if (c == 0)
            c = x.compare(y, Qt::CaseSensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case FieldType::Float:
    case FieldType::Currency: {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // false is 0 and true is 1, so false against true gives -1.
    case FieldType::Boolean: return int(a.toBool()) - int(b.toBool());
    case FieldType::Integer:
    case FieldType::SmallInt: {
        // Compared and not subtracted, so that values far apart cannot overflow into the wrong
        // sign.
        const qint64 x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case FieldType::Date: {
        const QDate x = a.toDate(), y = b.toDate();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    }
    return 0;
}

// Works in two passes over the column type: the first only recognises values that need no work,
// the second converts. What the first pass lets through must already obey every rule of the
// second.
QVariant convertValue(const QVariant& value, const ColumnDef& column)
{
    // A value already held as the column keeps it (every value a record is filled with from another
    // record, thousands of them in an import): it is given back as it is, with no conversion.
    switch (column.type) {
    case FieldType::String:
        // An empty or overlong text must not leave here: it goes on to the second pass, which
        // makes the one a blank and cuts the other.
        if (const QString* text = held<QString>(value); text && !text->isEmpty() && (column.size <= 0 || text->size() <= column.size))
            return value;
        break;
    case FieldType::Float:
    case FieldType::Currency:
        if (held<double>(value))
            return value;
        break;
    case FieldType::Boolean:
        if (held<bool>(value))
            return value;
        break;
    case FieldType::Integer:
        if (held<int>(value))
            return value;
        break;
    case FieldType::SmallInt:
        // SmallInt shares the int type with Integer, so the type alone does not prove that the
        // value fits; 40000 goes on and is refused below.
        if (const int* number = held<int>(value); number && *number >= -32768 && *number <= 32767)
            return value;
        break;
    case FieldType::Date: break;
    }
    // Before any conversion, since QVariant would turn a blank into 0, false or an empty text.
    if (!value.isValid() || value.isNull())
        return {};
    // Only builds the error; the callers throw it. All three texts go into one arg() call, so a
    // "%2" inside the value itself is not taken for a placeholder.
    auto invalid = [&](const char* what) {
        return Error(QStringLiteral("'%1' is not a valid %2 for field '%3'.")
                         .arg(value.toString(), QLatin1String(what), column.name));
    };
    switch (column.type) {
    case FieldType::String: {
        // Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 becomes "0.3"
        // and not "0.30000000000000004".
        QString text = value.typeId() == QMetaType::Double
                           ? QString::number(value.toDouble(), 'g', 15)
                           : value.toString();
        // Text that is too long is cut without an error, unlike a number out of range. The size
        // counts UTF-16 units, so a character outside the basic plane takes two.
        if (column.size > 0 && text.size() > column.size)
            text.truncate(column.size);
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case FieldType::Float:
    case FieldType::Currency: {
        if (value.typeId() == QMetaType::QString) {
            const QString text = value.toString().trimmed();
            if (text.isEmpty())
                return {};
            bool ok = false;
            const double number = text.toDouble(&ok);
            if (!ok)
                throw invalid("number");
            return number;
        }
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok)
            throw invalid("number");
        return number;
    }
    case FieldType::Boolean: {
        if (value.typeId() == QMetaType::QString) {
            // Case and outer spaces do not matter: " yes " becomes "YES" and so true. A word
            // outside the two lists is an error and not false.
            const QString text = value.toString().trimmed().toUpper();
            if (text.isEmpty())
                return {};
            if (text == QLatin1String("TRUE") || text == QLatin1String("T") || text == QLatin1String("YES")
                || text == QLatin1String("Y") || text == QLatin1String("1"))
                return true;
            if (text == QLatin1String("FALSE") || text == QLatin1String("F") || text == QLatin1String("NO")
                || text == QLatin1String("N") || text == QLatin1String("0"))
                return false;
            throw invalid("logical value");
        }
        return value.toBool();
    }
    case FieldType::Integer:
    case FieldType::SmallInt: {
        qint64 number = 0;
        bool ok = false;
        // A number is rounded while a text must be whole: 2.5 as a double gives 2 (halves go to
        // the even neighbour in the default rounding mode, so 3.5 gives 4), but the text "2.5" is
        // refused. NaN and infinity leave ok false.
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
            const double d = value.toDouble();
            ok = std::isfinite(d);
            number = ok ? qint64(std::nearbyint(d)) : 0;
        } else if (value.typeId() == QMetaType::QString) {
            const QString text = value.toString().trimmed();
            if (text.isEmpty())
                return {};
            number = text.toLongLong(&ok);
        } else {
            number = value.toLongLong(&ok);
        }
        if (!ok)
            throw invalid("integer");
        // Checked while the number is still 64 bits wide, so that the narrowing to int below
        // cannot change it.
        const qint64 low = column.type == FieldType::SmallInt ? -32768 : -2147483648LL;
        const qint64 high = column.type == FieldType::SmallInt ? 32767 : 2147483647LL;
        if (number < low || number > high)
            throw Error(QStringLiteral("%1 is not a valid value for field '%2'. The allowed range is %3 to %4.")
                            .arg(number).arg(column.name).arg(low).arg(high));
        return int(number);
    }
    case FieldType::Date: {
        QDate date;
        if (value.typeId() == QMetaType::QDate)
            date = value.toDate();
        else if (value.typeId() == QMetaType::QDateTime)
            date = value.toDateTime().date();
        else {
            // The ISO form is tried first, then month before day: "2024-03-05" and "3/5/2024" both
            // give 5 March 2024.
            const QString text = value.toString().trimmed();
            if (text.isEmpty())
                return {};
            date = QDate::fromString(text, Qt::ISODate);
            if (!date.isValid())
                date = QDate::fromString(text, QStringLiteral("M/d/yyyy"));
        }
        if (!date.isValid())
            throw invalid("date");
        return date;
    }
    }
    return {};
}

} // namespace db
