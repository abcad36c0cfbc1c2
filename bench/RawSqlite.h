#pragma once
// A table file opened with SQLite itself, for the direct side of a benchmark.
#include <QString>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace benchratio {

inline sqlite3* openRaw(const QString& path)
{
    sqlite3* raw = nullptr;
    sqlite3_open(path.toUtf8().constData(), &raw);
    sqlite3_busy_timeout(raw, 5000);
    return raw;
}

// Steps a prepared selection to its end, reading every column of every row as a cursor holds them (text
// as QString, numbers as double); resets it and returns the number of rows.
inline int readEveryColumn(sqlite3_stmt* stmt)
{
    int rows = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const int n = sqlite3_column_count(stmt);
        for (int c = 0; c < n; ++c) {
            if (sqlite3_column_type(stmt, c) == SQLITE_TEXT)
                benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)),
                                                           sqlite3_column_bytes(stmt, c)));
            else
                benchmark::DoNotOptimize(sqlite3_column_double(stmt, c));
        }
        ++rows;
    }
    sqlite3_reset(stmt);
    return rows;
}

} // namespace benchratio
