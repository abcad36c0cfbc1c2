/*
 * Tests one field of a record against a filter value. The value loses its stars and is
 * upper-cased, then the rule decides whether the field is read as text or as the digits of a whole
 * number.
 */
#include "data/RecordFilters.h"

#include <cmath>

namespace {

constexpr int MaxFilterValue = 255;

QString fieldText(const QVariant& value)
{
    return value.isValid() && !value.isNull() ? value.toString() : QString();
}

// The result is compared as text: 12.9 gives "12", which matches a typed "12" but not "012".
QString numberText(const QVariant& value)
{
    bool ok = false;
    const double number = value.isValid() && !value.isNull() ? value.toDouble(&ok) : 0.0;
    if (!ok || !std::isfinite(number))
        return QStringLiteral("0");
    return QString::number(static_cast<qint64>(std::trunc(number)));
}

} // namespace

bool filterAccepts(FilterRule rule, const QString& value, const QVariant& fieldValue)
{
    // This check comes before the rule is looked at, so "**" accepts nothing even under
    // MatchExact.
    const QString pattern = QString(value).remove(QLatin1Char('*')).toUpper();
    if (pattern.isEmpty() || pattern.size() > MaxFilterValue)
        return false;

    switch (rule) {
    case FilterRule::Wildcard: {
        const QString text = fieldText(fieldValue).toUpper();
        const bool starred = value.contains(QLatin1Char('*'));
        if (starred && value.startsWith(QLatin1Char('*')) && value.endsWith(QLatin1Char('*')))
            return text.contains(pattern);
        if (starred && value.startsWith(QLatin1Char('*')))
            return text.endsWith(pattern);
        // "AB*" and "A*B" both end here, as the prefix "AB".
        return text.startsWith(pattern);
    }
    case FilterRule::ExactText:
        return fieldText(fieldValue).toUpper() == pattern;
    case FilterRule::ExactNumber:
        return numberText(fieldValue) == pattern;
    case FilterRule::MatchExact:
        return fieldText(fieldValue).toUpper() == value.toUpper();
    }
    return false;
}

