#include "data/DateText.h"

#include "platform/LocaleDates.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>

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

namespace {

// The short date forms of a locale's short format, made once per format (its formats) and once per date
// (the texts): labels ask for them again for every date they show, and the dates of a match are few.
struct ShortForms {
    QString locale; // its name: the texts of a format differ from language to language
    QString own;
    QStringList formats; // longest first
    QHash<QDate, QStringList> texts;
};

ShortForms& shortForms(const QLocale& locale)
{
    thread_local ShortForms made;
    const QString own = locale.dateFormat(QLocale::ShortFormat);
    if (made.formats.isEmpty() || made.own != own || made.locale != locale.name()) {
        QString twoDigit = fourDigitYear(own);
        twoDigit.replace(QStringLiteral("yyyy"), QStringLiteral("yy"));
        // The year goes with the separator that joins it to the day or month.
        const QRegularExpression year(QStringLiteral("[\\s.,/-]*y+[\\s.,/-]*$|^y+[\\s.,/-]*|y+[\\s.,/-]*(?=[dM])"));
        QString noYear = own;
        noYear.remove(year);
        made.locale = locale.name();
        made.own = own;
        made.formats = {fourDigitYear(own), own, twoDigit, noYear.trimmed()};
        made.formats.removeAll(QString());
        made.texts.clear();
    }
    return made;
}

} // namespace

QStringList shortDateForms(const QDate& date)
{
    const QLocale locale;
    ShortForms& made = shortForms(locale);
    if (const auto at = made.texts.constFind(date); at != made.texts.constEnd())
        return *at;
    QStringList forms;
    for (const QString& format : made.formats) {
        const QString text = locale.toString(date, format);
        if (!forms.contains(text))
            forms << text;
    }
    if (made.texts.size() >= 4096) // a year of dates many times over: never more than that is kept
        made.texts.clear();
    made.texts.insert(date, forms);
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
