#pragma once
// What a process that was killed leaves behind, and how it is cleared without harming a live command.
//
// A command that builds files before they take their places (a new match, the copy of a match to another
// folder) builds them in a hidden work folder. While the command runs it holds the owner mark of that
// folder: an open mark (see OpenMark) on "<folder name>.lck" beside it, taken before the folder is made and
// let go after it is gone. A cleanup, by any process or workstation, takes that mark exclusively before
// it touches a folder: it never gets it while the command lives, and always once the command has died.
//
// The file writer's named temporaries are owned the same way, and cleared by io::removeAbandonedWrites
// (platform/io/SafeFile.h).
//
// A commit over several table files writes a super-journal ("<file>-mj" and nine hex digits) before the
// journals of the files name it; a kill before they do leaves it for good. It is removed only while this
// process holds the write lock of every table file of its folder (so no commit is running there) and no
// hot journal names it (a hot journal that names one is rolled back by it, and without it would be taken
// for committed; a journal whose header is zeroed is played back by no one and keeps nothing).

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace db {

class OpenMark;

class WorkFolder {
public:
    // Makes the folder "<prefix>XXXXXX" in parent (prefix begins with "."), owned by this object.
    // Throws db::Error.
    WorkFolder(const QString& parent, const QString& prefix);
    // Removes the folder with everything in it, unless it was kept, then lets the mark go.
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    QString path() const { return path_; }
    // The folder has been moved away (or must stay): it is not removed.
    void keep() { keep_ = true; }

private:
    QString path_;
    bool keep_ = false;
    std::unique_ptr<OpenMark> owner_;
};

// Whether a running command, in this process or another, owns the work folder.
bool workFolderOwned(const QString& folder);

// Clears the work folders of parent whose names ours accepts and that no running command owns, and the
// marks left beside folders long gone. settle, when given, is called on each such folder first (while
// its mark is held), to finish or undo what its command left half done; a settle that throws leaves that
// folder for the next time. Never throws. Returns the folders removed.
QStringList removeAbandonedWorkFolders(const QString& parent, const std::function<bool(const QString& name)>& ours,
                                       const std::function<void(const QString& folder)>& settle = {});

// Removes the super-journals of folder that no commit needs, as above; journalFolders are searched for
// journals that name one, besides folder itself (the other folders a commit of folder may span). Never
// throws. Returns the files removed.
QStringList removeStaleSuperJournals(const QString& folder, const QStringList& journalFolders = {});

// Whether the file name is that of a super-journal.
bool isSuperJournalName(const QString& fileName);

} // namespace db
