#include "platform/db/Snapshot.h"

#include "platform/db/PlainFile.h"
#include "platform/db/SchemaCheck.h"
#include "platform/db/TableFile.h"
#include "platform/db/Types.h"

#include <QDir>

#include <sqlite3.h>

namespace db {

bool Snapshot::isTableFile(const QString& path)
{
    // A pipe planted under a table's name is none, and is never waited on.
    const std::optional<QByteArray> start = readPlainFile(path, 16);
    return start && *start == QByteArray("SQLite format 3\0", 16);
}

Snapshot::Snapshot(const QString& path)
{
    if (!isTableFile(path))
        return;
    const QString shown = QDir::toNativeSeparators(path);
    removeJournalSquatter(path);
    // Read-write, so that a hot journal of a failed writer can be rolled back before the bytes are read.
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        hardenConnection(db_);
        sqlite3_busy_timeout(db_, busyTimeout());
        rc = sqlite3_exec(db_, "BEGIN; SELECT count(*) FROM sqlite_schema;", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        const QString detail = QString::fromUtf8(sqlite3_errmsg(db_));
        sqlite3_close(db_);
        db_ = nullptr;
        if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
            throw BusyError(QStringLiteral("The table file %1 is locked by another user. Try again in a moment.").arg(shown));
        throw Error(QStringLiteral("Cannot read table file %1: %2").arg(shown, detail));
    }
}

Snapshot::~Snapshot()
{
    if (db_) {
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }
}

} // namespace db
