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
// letters of the folder "Matches": the new match in its folder "new", the file "whole" written once it is
// complete. It then takes the match folder's place by renames: an existing match folder is first moved
// into the work folder as "old", then "new" is renamed to the match folder, and the work folder goes with
// the old match in it. A start after a kill finishes or undoes that (see settleNewMatchWork).
inline const QString newMatchWorkInfix = QStringLiteral("-new-");
inline const QString newMatchBuilt = QStringLiteral("new");
inline const QString newMatchReplaced = QStringLiteral("old");
inline const QString newMatchWhole = QStringLiteral("whole");

// The match folder that File > New's work folder is for: its name cut out of the work folder's, in the
// same parent.
QString newMatchTarget(const QString& work);

// Copies into newFolder every file and folder of oldFolder that newFolder lacks, but the names in
// dropped (names or wildcards such as "*.pdf", matched without regard to case), links and the database engine's working
// files (journals, super-journals, open marks). A table is copied as its committed records read. Throws db::Error.
void carryOverMatchFiles(const QString& oldFolder, const QString& newFolder, const QStringList& dropped);

// Leaves the match folder of a File > New work folder that a killed command left whole: the new match
// when it was complete, else the old match it had set aside. A work folder whose match folder still lacks
// what it holds makes this throw, and is then kept for the next start. Called with the work folder's
// mark held.
void settleNewMatchWork(const QString& work);

// Removes a folder file by file, each removal a step of the program's file writer (see io::fileStep).
// Links are removed themselves. False when something is left.
bool removeFolderStepwise(const QString& folder);

// Clears what commands killed part way left in a data folder: the work folders of File > New that no
// running command owns (on this workstation or another), super-journals that no commit needs, and the
// temporaries of killed file writes (see io::removeAbandonedWrites).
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
// 32767, give their defaults and are listed in refusedValues; so is a logical key that reads neither
// "True" nor "False" (in any case), which is false.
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
