#pragma once
// A restore puts many files in place; its journal makes that one step, even when the program dies half
// way. The archive is read into a hidden staging folder of the data folder (".restore-XXXXXX"); once
// every new file is on the disk, the journal lists each move and only then are the files moved, each one
// replaced kept in the staging folder until all are in place. A process that dies while reading leaves
// nothing but the staging folder; one that dies while moving leaves a journal that the next start (or
// the next restore) finishes. A failure part way puts every file back as it was.
//
// The staging folders are recorded in the program's settings, so that a restore into any folder is
// found again; the data folders given to RecoverInterruptedRestores are searched as well.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace db {
class OpenMark;
}

struct RestoreMove {
    QString destination;   // the file's place below the target
    QString fresh;         // the new file, below the journal's freshFolder(); empty: the destination only goes
    bool replaces = false; // a file is at the destination now
};

class RestoreJournal {
public:
    // Makes and records the staging folder in dataFolder, marked as this process's own while it lives.
    // Throws db::Error.
    RestoreJournal(const QString& dataFolder, const QString& archivePath, const QString& targetFolder);
    // Removes the staging folder, unless a failed placing could not put every file back: then the
    // journal stays for the next start to finish the undoing.
    ~RestoreJournal();
    RestoreJournal(const RestoreJournal&) = delete;
    RestoreJournal& operator=(const RestoreJournal&) = delete;

    // Where the archive is read into.
    QString freshFolder() const;
    // Writes the journal and moves every file into place, creating the folders missing. A failure puts
    // every file back as it was and throws db::Error with the reason.
    void place(const std::vector<RestoreMove>& moves);

private:
    bool keep_ = false;
    QString folder_;
    QString archive_;
    QString target_;
    std::unique_ptr<db::OpenMark> alive_;
};

struct RecoveryReport {
    QStringList messages;   // what the user is told, one message each
    QStringList unfinished; // the data folders that still hold a restore not finished (running elsewhere, or failed)
};

// Finishes each restore that died while moving its files, undoes one that died while undoing, and
// removes what a restore that died while reading left; restores running in another process are left
// alone. A journal acts only when its staging folder lies in "<folder>/Matches" (no link on the way),
// its target is <folder>, and every file it moves, sets aside or brings in and every folder it makes
// lies, with links resolved, inside "<folder>/Matches": any other is left as it is and named in a
// message that says it may be deleted. Every move goes through the held data folder and staging folder,
// each folder on the way opened without following a link: one that became a link after these checks
// stops the restore there, named, with nothing done outside.
//
// Only a restore this installation began (its InstallationId in the journal) is finished by itself. Of
// any other, finishOther is asked the question naming it (true finishes it, with the same checks); without
// finishOther, or answered false, it is left as it is. A staging folder without a journal goes only
// when this installation recorded it.
RecoveryReport RecoverInterruptedRestores(const QStringList& dataFolders,
                                          const std::function<bool(const QString& question)>& finishOther = {});

// Where the restores under way and the installation's id are kept between runs: the values of the key
// restoreSettingsKey ("Restore") of the user's settings, handed in at start by the program's main (and the
// tests'), which know the registry. Until then they are kept in the process alone.
inline constexpr const char* restoreSettingsKey = "Restore";
struct RestoreSettings {
    std::function<QString(const QString& name)> read;                    // empty when missing
    std::function<void(const QString& name, const QString& text)> write; // kept at once
};
void setRestoreSettings(RestoreSettings settings);

// The id of this installation, made on first use and kept in the settings beside the pending restores:
// the restore journals and the floppy copy's work folders it begins carry it.
QString InstallationId();
// For tests: a child process that plays this same installation takes its id.
void AdoptInstallationId(const QString& id);

// Takes the open mark of each of the table files, each exclusively: while they are held no other
// process can open them. When one is open elsewhere nothing is held and its path is in busy. A mark that
// is a link or no plain file throws db::Error naming it.
std::vector<std::unique_ptr<db::OpenMark>> MarkTablesForRestore(const QStringList& tableFiles, QString& busy);

// For tests: called at each named step of a restore ("staged", "read", "journal written",
// "aside N", "moved N", "placed", "done", and "undone N" while a failure is undone; N counts
// the moves from 1), where a test may end the process
// or throw.
void setRestoreStepHook(std::function<void(const QString& step)> hook);
void restoreStep(const QString& step);
