#include "data/DateText.h"

#include "platform/LocaleDates.h"

#include <QRegularExpression>

#include <QLocale>

namespace {

QString fourDigitYear(QString format)
{
    return platform::fourDigitYearFormat(std::move(format));
}

} // namespace

QString shortDateText(const QDate& date)
{
    return platform::shortDate(date);
}

QStringList shortDateForms(const QDate& date)
{
    const QLocale locale;
    const QString own = locale.dateFormat(QLocale::ShortFormat);
    QString twoDigit = fourDigitYear(own);
    twoDigit.replace(QStringLiteral("yyyy"), QStringLiteral("yy"));
    // The year goes with the separator that joins it to the day or month.
    QString noYear = own;
    noYear.remove(QRegularExpression(QStringLiteral("[\\s.,/-]*y+[\\s.,/-]*$|^y+[\\s.,/-]*|y+[\\s.,/-]*(?=[dM])")));
    QStringList forms;
    for (const QString& format : {fourDigitYear(own), own, twoDigit, noYear.trimmed()}) {
        const QString text = locale.toString(date, format);
        if (!format.isEmpty() && !forms.contains(text))
            forms << text;
    }
    return forms;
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
