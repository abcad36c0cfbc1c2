#pragma once
// Folders held by the system's handle, not by their names. A command that moves, makes or removes files
// in a folder that others may write in (a shared data folder, a floppy) checks a path, then acts on it;
// between the two, anyone who can write there may put a link in place of a folder on the way, and a move
// by name would follow it wherever it leads. Through a handle every step stays in the folder that was
// opened: each folder on the way is opened without following a link, so a name that turned into one is
// refused by the system, and every move, removal and new folder names only an entry of a held folder.
//
// On Windows each folder is held open without the right of others to delete it (so no folder of the
// chain can be renamed or replaced while it is held) and without following reparse points (a junction or
// link is refused); the moves and removals then name paths below the held chain.

#include <QString>
#include <QStringList>

#include <memory>

namespace io {

class FolderHandle {
public:
    enum class Kind { Missing, File, Folder, Other }; // Other: a link, a pipe, a device, ...

    FolderHandle() = default;
    ~FolderHandle();
    FolderHandle(FolderHandle&& other) noexcept;
    FolderHandle& operator=(FolderHandle&& other) noexcept;
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;

    // The folder at path, links on the way to it as the system resolves them now (the folders above it
    // are the user's own), the folder itself no link. Not open, with the reason in failure, otherwise.
    static FolderHandle open(const QString& path, QString* failure = nullptr);
    // The folder below this one by a relative path ("a/b"), each part opened without following a link.
    // Not open when a part is missing, a link or no folder.
    FolderHandle below(const QString& relative, QString* failure = nullptr) const;
    // The same, making the parts that are missing.
    FolderHandle makeBelow(const QString& relative, QString* failure = nullptr) const;

    bool isOpen() const;
    // The path it was opened under, for messages.
    QString path() const { return path_; }
    QString pathOf(const QString& name) const;

    // What the entry name is; a link is Other, never followed.
    Kind kindOf(const QString& name) const;
    bool present(const QString& name) const { return kindOf(name) != Kind::Missing; }
    // The entries' names, listed through the handle.
    QStringList entries() const;
    // Makes the folder name; true when it is there as a folder afterwards.
    bool makeFolder(const QString& name, QString* failure = nullptr) const;
    // Removes a file or a link (itself, never what it points to); a missing entry is no failure.
    bool remove(const QString& name, QString* failure = nullptr) const;
    // Removes an empty folder.
    bool removeFolder(const QString& name, QString* failure = nullptr) const;
    // Removes name with everything below it, each folder through its own handle; a link on the way is
    // removed itself. A missing entry is no failure.
    bool removeTree(const QString& name, QString* failure = nullptr) const;
    // Opens the plain file name for reading (no link followed, no pipe waited on); -1 when it is none.
    // The caller owns the descriptor.
    int openFile(const QString& name) const;
    // Creates the file name for writing, only when nothing (not even a link) is there; -1 otherwise. The
    // caller owns the descriptor.
    int createFile(const QString& name) const;
    // Writes the folder's names to the disk.
    bool sync() const;

private:
    friend bool moveEntry(const FolderHandle& from, const QString& name, const FolderHandle& to, const QString& toName,
                          QString* failure);
    struct Held;
    std::shared_ptr<Held> held_;
    QString path_;
};

// Moves the entry name of from to toName in to, replacing a file there; a link is moved as itself.
bool moveEntry(const FolderHandle& from, const QString& name, const FolderHandle& to, const QString& toName,
               QString* failure = nullptr);

// A path's parts below a folder: "a/b/c" as {"a", "b", "c"}; empty when the path is not strictly below
// it (written with "..", "." or empty parts, or outside it).
QStringList partsBelow(const QString& folder, const QString& path);

} // namespace io
