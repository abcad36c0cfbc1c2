#include "app/MatchFiles.h"

#include <cmath>

namespace {

QString fieldText(const QVariant& value)
{
    return value.isValid() && !value.isNull() ? value.toString() : QString();
}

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
    const QString pattern = QString(value).remove(QLatin1Char('*')).toUpper();
    if (pattern.isEmpty())
        return false;

    switch (rule) {
    case FilterRule::Wildcard: {
        const QString text = fieldText(fieldValue).toUpper();
        const bool starred = value.contains(QLatin1Char('*'));
        if (starred && value.startsWith(QLatin1Char('*')) && value.endsWith(QLatin1Char('*')))
            return text.contains(pattern);
        if (starred && value.startsWith(QLatin1Char('*')))
            return text.endsWith(pattern);
        return text.startsWith(pattern);
    }
    case FilterRule::ExactText:
        return fieldText(fieldValue).toUpper() == pattern;
    case FilterRule::ExactNumber:
        return numberText(fieldValue) == pattern;
    }
    return false;
}

QString matchFolderName(const QDate& date)
{
    return QStringLiteral("%1-%2-%3").arg(date.day()).arg(date.month()).arg(date.year());
}

double roundsFactorFor(int rounds)
{
    if (rounds == 40)
        return 1.0;
    if (rounds == 60)
        return 2.0 / 3.0;
    return 0.5;
}
