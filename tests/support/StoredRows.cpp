/*
 * Opens a SQLite file on a handle of its own, runs the SQL and closes the handle before returning.
 * Errors go to GoogleTest as failures and are not thrown, so the calling test carries on.
 */
#include "support/StoredRows.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace testsupport {

QStringList storedRows(const QString& file, const QString& sql)
{
    QStringList out;
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it has to be closed as
        // well.
        sqlite3_close(handle);
        ADD_FAILURE() << "cannot open " << file.toStdString();
        return out;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(handle, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
        ADD_FAILURE() << sqlite3_errmsg(handle) << " in " << sql.toStdString();
    // After a failed prepare stmt is still null: the loop is skipped and the list stays empty.
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        // A null pointer is an SQL NULL, kept apart from an empty text.
        out << (text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QStringLiteral("<null>"));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(handle);
    return out;
}

void runOnFile(const QString& file, const QString& sql)
{
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &other), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(other, sql.toUtf8().constData(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << sql.toStdString() << ": " << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(other);
}

} // namespace testsupport
