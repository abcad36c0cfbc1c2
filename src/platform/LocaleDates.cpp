/*
 * Formats dates through Qt's default locale, widening a two-digit year in its short pattern before
 * use.
 */
#include "platform/LocaleDates.h"

#include <QLocale>

namespace platform {

QString fourDigitYearFormat(QString format)
{
    // Without this test a "yyyy" would become "yyyyyyyy", since it holds "yy" twice.
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

QString shortDate(const QDate& date)
{
    const QLocale locale;
    return locale.toString(date, fourDigitYearFormat(locale.dateFormat(QLocale::ShortFormat)));
}

QString shortDateTime(const QDateTime& when)
{
    return shortDate(when.date()) + QLatin1Char(' ') + QLocale().toString(when.time(), QLocale::ShortFormat);
}

} // namespace platform
