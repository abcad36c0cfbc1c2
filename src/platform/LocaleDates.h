#pragma once
// Dates as this machine's language setting writes them, always with the year in full: the one rule every
// date shown on screen, printed on a report or written at the head of a text list follows, so that a
// printout never says "16.12.26" where the dialogs say "16.12.2026".

#include <QDate>
#include <QDateTime>
#include <QString>

namespace platform {

// A date format with a four-digit year: "M/d/yy" becomes "M/d/yyyy", "dd.MM.yy" "dd.MM.yyyy"; a format that
// writes the year in full, or not at all, stays as it is.
QString fourDigitYearFormat(QString format);

// The date in the locale's short form with a four-digit year: "12/16/2026" in US English, "16.12.2026" in
// German, "16 Dec 2026" without a language setting.
QString shortDate(const QDate& date);

// The date and time a report or list is headed with: the short date as above, a blank, and the locale's
// short time ("12/16/2026 4:05 PM", "16.12.2026 16:05").
QString shortDateTime(const QDateTime& when);

} // namespace platform
