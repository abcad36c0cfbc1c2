/*
 * Decides whether a record's field passes a filter, names match folders, gives the factor for a
 * round count and turns dates into text and back. The functions keep no state; the two date text
 * functions ask the default QLocale at each call. After ISO text, parseDateText tries the
 * four-digit-year format that shortDateText writes.
 */
#include "app/MatchFiles.h"

#include <QLocale>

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
    // Cuts toward zero: 12.9 gives "12", -12.9 gives "-12".
    return QString::number(static_cast<qint64>(std::trunc(number)));
}

} // namespace

bool filterAccepts(FilterRule rule, const QString& value, const QVariant& fieldValue)
{
    // Stars alone leave an empty pattern, which accepts no record.
    const QString pattern = QString(value).remove(QLatin1Char('*')).toUpper();
    if (pattern.isEmpty())
        return false;

    switch (rule) {
    case FilterRule::Wildcard: {
        const QString text = fieldText(fieldValue).toUpper();
        const bool starred = value.contains(QLatin1Char('*'));
        // "*AB*" finds AB anywhere, "*AB" at the end, "AB*" and plain "AB" at the start.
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
    // The factor is 40 / rounds: 1 for 40, 2/3 for 60, 1/2 for 80.
    if (rounds == 40)
        return 1.0;
    if (rounds == 60)
        return 2.0 / 3.0;
    return 0.5;
}

namespace {

QString fourDigitYear(QString format)
{
    // Without this check "yyyy" would grow to eight letters, as it holds "yy" twice.
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return format;
}

} // namespace

QString shortDateText(const QDate& date)
{
    return QLocale().toString(date, fourDigitYear(QLocale().dateFormat(QLocale::ShortFormat)));
}

QDate parseDateText(const QString& text)
{
    const QString trimmed = text.trimmed();
    QDate date = QDate::fromString(trimmed, Qt::ISODate);
    if (date.isValid())
        return date;
    const QString shortFormat = QLocale().dateFormat(QLocale::ShortFormat);
    date = QLocale().toDate(trimmed, fourDigitYear(shortFormat));
    if (date.isValid())
        return date;
    date = QLocale().toDate(trimmed, shortFormat);
    // A two-digit year means this century, never the 1900s.
    if (date.isValid() && !shortFormat.contains(QStringLiteral("yyyy")) && date.year() < 2000)
        date = date.addYears(100);
    return date;
}
