#pragma once
// The rules behind the match commands that need no window: match folder names, the record filters that
// narrow a table to the records of one pattern, and the meaning of the keys of "match.ini" and the club
// settings file.

#include "data/DateText.h"
#include "data/MatchSettings.h"
#include "data/RecordFilters.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

// The name of the folder of a match held on the given date: day-month-year without leading zeros
// (5 March 2004 gives "5-3-2004").
QString matchFolderName(const QDate& date);

// File > New builds a match in the hidden work folder "." + its folder name + newMatchWorkInfix + six
// letters of the folder "Matches", then renames it.
inline const QString newMatchWorkInfix = QStringLiteral("-new-");

// Clears what commands killed part way left in a data folder: the work folders of File > New that no
// running command owns (on this workstation or another), and super-journals that no commit needs.
void RemoveDataFolderLeftovers(const QString& dataFolder);

// The rounds a match can have: 40, 60 or 80.
bool isMatchRounds(int rounds);
// A count of "Second", "Third" or "Awards": 0 to 32767, as the award settings hold it.
bool isPlaceCount(int count);

// A key of an ini section read as text (the default when missing) and written as text.
using IniRead = std::function<QString(const QString& section, const QString& key, const QString& defaultValue)>;
using IniWrite = std::function<void(const QString& section, const QString& key, const QString& value)>;

// Reads the settings with the defaults of a missing key; a date that is missing or reads as no date is
// today's. "Rounds" other than 40, 60 or 80, and "Second", "Third" or "Awards" that is no number from 0 to
// 32767, give their defaults and are listed in refusedValues.
MatchSettings readMatchSettings(const IniRead& read);
// The keys File > New writes, in their order; the level, the place counts and the date of a new match.
void writeNewMatchSettings(const MatchSettings& settings, const IniWrite& write);
// The keys a saved match writes, in their order; the level keys (but StateMatch) and "Awards" keep what
// File > New wrote.
void writeSavedMatchSettings(const MatchSettings& settings, const IniWrite& write);

// The club and match director of the club settings file, and the names of the non-sanctioned events.
struct ClubSettings : ClubDetails {
    QStringList NSNames = {QStringLiteral("Vintage Rifle"), QString(), QString(), QString()};
};

ClubSettings readClubSettings(const IniRead& read);
void writeClubSettings(const ClubSettings& settings, const IniWrite& write);
