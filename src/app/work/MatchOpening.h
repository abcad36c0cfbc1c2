#pragma once
// Opening a match and making a new one's folder: the work of File > Open and File > New over the data
// module, with every question to the user a callback of the caller, so that the tests and the benchmarks
// open a match as the program does, without a window.

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

class TDataModule1;
namespace db {
class DataSet;
}

// What opening a match asks of its caller, each in its turn; a missing one is skipped.
struct MatchOpeningSteps {
    // The match's folder is known to the engine (its private folder set, nothing open): read its settings.
    std::function<void()> readSettings;
    // The registry folder holds no "Shooters.db": the folder to look in next (the same one to be asked
    // again), or nothing to give the opening up. Missing: the opening is given up.
    std::function<std::optional<QString>(const QString& registryFolder)> locateRegistry;
    // True: a registry folder without "Shooters.db" is taken as it is, without locateRegistry: the match
    // opens with the registry's database pointed at that folder and the registry's tables closed. The
    // folders that the tests and benchmarks make of a match's files alone open so.
    bool withoutRegistry = false;
    // The registry folder is settled and its database pointed at it, before any table is opened.
    std::function<void(const QString& registryFolder)> registryFound;
    // The score cards are open and read: whether the match holds a card of a non-sanctioned Kind ("N*").
    std::function<void(bool hasNSCards)> scanned;
};

// Opens the match of folder in the data module: both databases (the registry's in registryFolder, the
// parent of folder when empty, updated to the folder located), what killed commits and file writes left
// beside the tables, the write-up table when missing, and every table of an older layout rebuilt in the
// current one before it is opened. False when the registry was not located: the module's tables are
// closed. Throws db::Error.
bool openMatchFiles(TDataModule1& dm, const QString& folder, QString& registryFolder,
                    const MatchOpeningSteps& steps = {});

// Whether the cards hold a non-sanctioned card (a Kind "N*"), walked from the first; left on the first.
bool holdsNSCards(db::DataSet& cards);
// The same of the match's score-card file as it is now, another workstation's cards included: read
// afresh, only the cards whose Kind begins with an N.
bool matchHoldsNSCards(TDataModule1& dm);

// Rebuilds a table of the match or the registry in folder from the template (see upgradeTableFile).
void upgradeShootersTable(TDataModule1& dm, const QString& folder);
void upgradeMailingListTable(TDataModule1& dm, const QString& folder);
void upgradeAggScoresTable(TDataModule1& dm, const QString& folder);
void upgradeScoreCardTable(TDataModule1& dm, const QString& folder);
// Makes the empty write-up table ("MWriteup") of the match in folder.
void createWriteupTable(const QString& folder);

// Makes the folder of a new match held on date in the folder matches: the template's tables, what finish
// writes into it, and what the old match folder of that name kept besides its tables. matchFolder is the
// new match's folder from the moment it is known, and empty again when confirmReplace (asked when a match
// is there already) declines; false then. Throws db::Error, the folder as it was.
bool createMatchFolder(const QString& matches, const QDate& date, QString& matchFolder,
                       const std::function<bool()>& confirmReplace,
                       const std::function<void(const QString& folder)>& finish = {});
