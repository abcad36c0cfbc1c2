#pragma once
// A table file opened with SQLite itself, for the direct side of a benchmark.
#include <QString>
#include <sqlite3.h>

namespace benchratio {

inline sqlite3* openRaw(const QString& path)
{
    sqlite3* raw = nullptr;
    sqlite3_open(path.toUtf8().constData(), &raw);
    sqlite3_busy_timeout(raw, 5000);
    return raw;
}

} // namespace benchratio
