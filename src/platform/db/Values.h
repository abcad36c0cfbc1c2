#pragma once
// The values a record holds, as the engine compares and converts them: one rule for the cursor, the
// table file and everything that fills records from outside (imports, exchange formats).

#include "platform/db/Types.h"

#include <QVariant>

namespace db {

// Equality of two values of one column as the engine sees them (blank equals blank only).
bool sameValue(const QVariant& a, const QVariant& b);
// Equal and held in the same type: a value that may take the other's place without any change (3 and 3.0
// are the same value, not the same holding).
inline bool sameValueAndType(const QVariant& a, const QVariant& b)
{
    return a.metaType() == b.metaType() && sameValue(a, b);
}
// The value held as T itself, or nullptr. A record's values are nearly always of their column's own type;
// reading them so skips QVariant's general conversion, which every value of thousands of records would pay.
template <class T>
const T* held(const QVariant& value)
{
    return value.metaType() == QMetaType::fromType<T>() ? static_cast<const T*>(value.constData()) : nullptr;
}
// Order of two values of one column: a blank first, then by value; text without regard to case, then
// exactly (as queries sort it), so that 0 still means exactly equal.
int compareValues(const QVariant& a, const QVariant& b, FieldType type);
// A value brought to the type of a column (a number given for a text column becomes its text); an
// empty text becomes a blank. Throws db::Error when it cannot be converted.
QVariant convertValue(const QVariant& value, const ColumnDef& column);

} // namespace db
