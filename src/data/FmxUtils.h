#pragma once
// Small file helpers used across the program: copying table files and the like between folders,
// testing a path's attributes, and starting a program or opening a document.

#include <QString>
#include <QtGlobal>
#include <functional>

// Attribute bits as FileHasAttr reads them.
constexpr quint16 faReadOnly = 0x0001;
constexpr quint16 faHidden = 0x0002;
constexpr quint16 faSysFile = 0x0004;
constexpr quint16 faDirectory = 0x0010;
constexpr quint16 faArchive = 0x0020;

// Show commands for LaunchFile.
constexpr int swHide = 0;
constexpr int swShowNormal = 1;

// Copies a file into a folder under its own name; throws db::Error with the user's message when the copy
// cannot be made. The copy is written to a temporary file beside its destination and renamed at the end,
// so a failed copy leaves neither a partial file nor a damaged earlier file of that name. A destination
// file that is a link is replaced by the copy; the file it points to is left alone.
void CopyFileIntoFolder(const QString& source, const QString& destination);

// Copies a file to exactly the given file name; throws as CopyFileIntoFolder.
void CopyFileTo(const QString& source, const QString& destination);

// True when every given attribute bit is set on the path. A path that does not exist has every bit set.
bool FileHasAttr(const QString& path, quint16 attributes);

// Starts a program with the parameters (split like a command line, never through a shell) in the folder,
// or opens a document or web address with its associated viewer (through the document opener the program
// sets at start). Returns a value above 32 on success.
int LaunchFile(const QString& file, const QString& parameters, const QString& folder, int showCommand);

namespace fmx {

// Free space in bytes of the file system that holds the folder; negative when it cannot be told.
// Tests replace it to stand for a full disk; an empty function restores the real probe.
using FreeSpaceProbe = std::function<qint64(const QString& folder)>;
void setFreeSpaceProbe(FreeSpaceProbe probe);
// The free space as the copies see it (through the probe when one is set).
qint64 freeSpace(const QString& folder);

// How LaunchFile opens a document or web address with the desktop's viewer: the data floor knows no
// desktop, so the program hands it the desktop's opener at start. Without one a document is reported as
// having no viewer.
using DocumentOpener = std::function<bool(const QString& pathOrAddress)>;
void setDocumentOpener(DocumentOpener opener);

// The size of the blocks a copy reads and writes.
constexpr qint64 CopyBlockSize = 16384;

} // namespace fmx
