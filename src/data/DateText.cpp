#include "data/DateText.h"

#include <QLocale>

namespace {

QString fourDigitYear(QString format)
{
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
