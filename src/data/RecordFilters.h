#pragma once
// The rules by which a record filter compares a field of a record with a value typed by the user.

#include <QString>
#include <QVariant>

// How a record filter compares a field with its value.
enum class FilterRule { Wildcard, ExactText, ExactNumber, MatchExact };

// Whether a record whose field holds fieldValue passes a filter of this rule and value. The value's "*"
// marks are removed and the comparison ignores case: for Wildcard a value with "*" at both ends accepts a
// field that contains the rest, "*" only at its start a field that ends with it, any other value a field
// that begins with it; ExactText accepts equal text; ExactNumber a field whose number, cut to a whole
// number, reads as the value; MatchExact a field equal to the whole value, its "*" kept. Both sides are
// upper-cased by one rule. An empty value, or one of more than 255 characters once its "*" are removed,
// accepts nothing; a blank field reads as empty text or 0.
bool filterAccepts(FilterRule rule, const QString& value, const QVariant& fieldValue);

// A record filter as it is installed on a table: it keeps the field and value it was made with, so a later
// command that narrows another table with other values leaves it unchanged.
struct RecordFilter {
    FilterRule rule = FilterRule::Wildcard;
    QString field;
    QString value;
    bool accepts(const QVariant& fieldValue) const { return filterAccepts(rule, value, fieldValue); }
};
