#pragma once
// Dates as the program shows them and reads them back from what was typed or stored as text.

#include <QDate>
#include <QString>
#include <QStringList>

// The locale's short date, always with a four-digit year.
QString shortDateText(const QDate& date);

// The forms of the locale's short date, longest first and each once: with a four-digit year, as the
// locale writes it, with a two-digit year, and without the year.
QStringList shortDateForms(const QDate& date);

// A date typed or stored as text: ISO (yyyy-MM-dd) first, then the locale's short date (with a two- or
// four-digit year). An invalid date when the text reads as neither.
QDate parseDateText(const QString& text);
