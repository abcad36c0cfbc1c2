#pragma once
// The work behind Backup Matches, Restore Matches and Save Match to Floppy, without a window: which files a
// backup holds and under which names, the restore that checks an archive whole before anything changes,
// and the copy of the open match and the registry to another folder.

#include "platform/archive/Archive.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

// The part size of an archive written to the folder that stands for drive A: one floppy disk.
inline constexpr qint64 FloppyPartSize = 1440000;

// The archive proposed on the given day: month, day and four-digit year without leading zeros, then
// "-TROVA matches.VKA" (4 July 2003 gives "7-4-2003-TROVA matches.VKA").
QString BackupArchiveName(const QDate& date);

// The folder every entry of a backup lies below, whatever the data folder is called on the disk.
inline constexpr const char* BackupTopFolder = "Matches";

// What a backup of the data folder packs, named below "Matches" ("Matches/14-5-2004/ScoreCard.DB"): the files directly in the data folder and in each of its
// sub-folders, one level. Left out: links, hidden folders, the folders in excludedFolders (the floppy
// folder), SQLite's "-journal" files and the open marks (".lck").
QList<archive::PackItem> BackupFileList(const QString& dataFolder, const QStringList& excludedFolders = {});

// Packs the data folder into the archive, each table read through a snapshot. Throws archive::Error.
archive::PackResult BackupDataFolder(const QString& dataFolder, const QString& archivePath, qint64 partSize,
                                     const archive::ProgressFn& progress, const QStringList& excludedFolders = {});

struct RestoreRequest {
    QString archivePath;
    QString targetFolder; // the folder holding the data folder "Matches": files go back where they were
    qint64 partSize = 0;  // known when the archive is read from the floppy folder
    archive::ProgressFn progress;
    std::function<bool(int number, const QString& path)> askForPart;
    // Asked once when a file the restore would write exists; false restores nothing.
    std::function<bool()> confirmReplace;
    // Closes this program's own tables before the open marks are taken.
    std::function<void()> closeOwnTables;
    // Told what became of an earlier restore into the same data folder that ended half way.
    std::function<void(const QString& message)> tell;
};

struct RestoreResult {
    bool stopped = false;  // stopped while reading the archive: nothing changed
    bool declined = false; // the replace question answered other than Yes: nothing changed
    int files = 0;         // the files put in place
};

// Finishes or undoes first what an earlier restore into the same data folder left half done (see
// RestoreJournal). Then reads the whole archive into a staging folder of the data folder and checks it:
// only files below "Matches", in it or one folder down, none in a hidden folder, none of the engine's
// working files, each going where no folder or other kind of file is. Only then, after the question and
// with every table it replaces kept from being opened elsewhere, moves the files into place through the
// journal. A failure changes nothing and throws db::Error: "Cannot read archive: %1" with the reason,
// "Cannot restore: %1 ..." naming what is in the way, or the file that could not be put in place.
RestoreResult RestoreArchive(const RestoreRequest& request);

struct MatchCopyRequest {
    QString shootersFolder; // "Shooters.db", ".px" and ".val" come from here
    QString matchFolder;    // its files go to the sub-folder "Match" of the target
    QString targetFolder;
    // Asked when "Match" exists in the target; false copies nothing.
    std::function<bool()> confirmReplace;
};

struct MatchCopyResult {
    bool declined = false;
    bool noMatchFiles = false; // the match folder held no file to copy
    int files = 0;
    // Work folders of the target that this program did not leave there, each with the reason; untouched.
    QStringList leftAlone;
};

// Copies the registry files into the target and the match's files (not its folders, open marks or
// "-journal" files; tables through a snapshot) into "Match" of it, whole or not at all: everything is
// copied into one hidden work folder of the target (".Match-XXXXXX"), and only when that copy is whole
// are the earlier "Shooters.*" and "Match" moved into it and the new ones moved out; the work folder then
// goes with the earlier files. A failure leaves the target as it was and throws db::Error
// (CopyFileIntoFolder's messages, "The destination disk is full. Cannot continue." when the files do not
// fit). Runs FinishInterruptedMatchCopies on the target first. A match folder without files copies
// nothing.
MatchCopyResult CopyMatchFolder(const MatchCopyRequest& request);

// What copies that died left in the target: a swap of a whole copy is finished, a copy that was not whole
// is removed (it had not touched the target), and so are stale super-journals; a copy running in another
// process or on another workstation is left alone. So is a folder of a work folder's name that is not the
// program's own (a link in it or on it, a "whole" mark not as the copy writes it): it is neither
// finished nor removed, and returned, each with the reason, for the user to be told.
QStringList FinishInterruptedMatchCopies(const QString& targetFolder);
