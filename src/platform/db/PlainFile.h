#pragma once
// Files of a shared folder are read only when they are plain files. Anyone who can write in the folder
// can put a named pipe or a device under any name there, and opening one the ordinary way waits for a
// writer that never comes: every opening here asks the system not to wait, then looks at what it opened.

#include <QByteArray>
#include <QString>

#include <optional>

class QFile;

namespace db {

enum class Links { Followed, Refused };

// Opens path for reading into file when it is a regular file. links Refused: a link is not followed (the
// opening fails). Nothing waits on a pipe or a device, which are refused. False when the file was not
// opened; file is then closed.
bool openPlainFile(QFile& file, const QString& path, Links links = Links::Refused);

// The first maxBytes of path (all of it when maxBytes is negative) when it is a regular file reached
// without following a link; nullopt otherwise.
std::optional<QByteArray> readPlainFile(const QString& path, qint64 maxBytes = -1);

// SQLite opens a table's rollback journal by its name ("<table>-journal") to see whether it is hot, waiting
// on it as any reader does: a pipe or a device planted there, or a link to one, would hold every open of
// the table for good. Such an entry is no journal of any writer (SQLite makes a plain file there) and is
// removed; any other is left. Called before a table file is opened.
void removeJournalSquatter(const QString& tablePath);

} // namespace db
