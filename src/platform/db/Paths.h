#pragma once
// Table files and their companions are found by name without regard to case, on every file system.

#include <QString>

namespace db {

// The path of fileName inside folder. An existing entry whose name matches without regard to case is
// returned under its name on disk; a name that matches nothing is joined as given (for a file about to
// be made). fileName may hold subfolders ("Template/ScoreCard.db"), each matched the same way; a name
// that climbs out of folder ("..", an absolute path) is refused with db::Error.
QString resolvePath(const QString& folder, const QString& fileName);

} // namespace db
