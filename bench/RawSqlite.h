#pragma once
// A table file opened with SQLite itself, for the direct side of a benchmark.
#include "Ratio.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sqlite3.h>

namespace benchratio {

inline sqlite3* openRaw(const QString& path)
{
    sqlite3* raw = nullptr;
    sqlite3_open(path.toUtf8().constData(), &raw);
    sqlite3_busy_timeout(raw, 5000);
    return raw;
}

// Reads every column of the row a selection stands on as a cursor holds them (text as QString, numbers as
// double).
inline void readRowColumns(sqlite3_stmt* stmt)
{
    const int n = sqlite3_column_count(stmt);
    for (int c = 0; c < n; ++c) {
        if (sqlite3_column_type(stmt, c) == SQLITE_TEXT)
            benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)),
                                                       sqlite3_column_bytes(stmt, c)));
        else
            benchmark::DoNotOptimize(sqlite3_column_double(stmt, c));
    }
}

// Steps a prepared selection to its end, reading every column of every row; resets it and returns the
// number of rows.
inline int readEveryColumn(sqlite3_stmt* stmt)
{
    int rows = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        readRowColumns(stmt);
        ++rows;
    }
    sqlite3_reset(stmt);
    return rows;
}

// Adds a value as the engine holds it to a checksum, as checksumRow adds SQLite's: a blank as empty text,
// a date as its ISO text, a flag as 0 or 1.
inline void addValue(Checksum& sum, const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        sum.add(QString());
    else if (v.typeId() == QMetaType::QString)
        sum.add(v.toString());
    else if (v.typeId() == QMetaType::QDate)
        sum.add(v.toDate().toString(Qt::ISODate));
    else if (v.typeId() == QMetaType::Bool)
        sum.add(v.toBool());
    else
        sum.add(v.toDouble());
}

// Adds every column of the current row of stmt to a checksum.
inline void checksumRow(sqlite3_stmt* stmt, Checksum& sum)
{
    const int n = sqlite3_column_count(stmt);
    for (int c = 0; c < n; ++c) {
        switch (sqlite3_column_type(stmt, c)) {
        case SQLITE_NULL: sum.add(QString()); break;
        case SQLITE_TEXT:
            sum.add(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)), sqlite3_column_bytes(stmt, c)));
            break;
        default: sum.add(sqlite3_column_double(stmt, c)); break;
        }
    }
}

// Steps a prepared selection to its end: its rows and the checksum of every column of them; resets it.
// On the direct side (directSide) with --wrong-answer the first row is left out, on purpose.
inline Answer answerOfRows(sqlite3_stmt* stmt, bool directSide = false)
{
    Checksum sum;
    long long rows = 0;
    bool skip = directSide && benchsize::wrongAnswer();
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        if (skip) {
            skip = false;
            continue;
        }
        checksumRow(stmt, sum);
        ++rows;
        if (qEnvironmentVariableIsSet("BENCH_DEBUG")) // shows what the answers hold, row by row
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                std::fprintf(stderr, "%s=%s%s", sqlite3_column_name(stmt, c),
                             reinterpret_cast<const char*>(sqlite3_column_text(stmt, c) ? sqlite3_column_text(stmt, c)
                                                                                         : reinterpret_cast<const unsigned char*>("<null>")),
                             c + 1 < sqlite3_column_count(stmt) ? " " : "\n");
    }
    sqlite3_reset(stmt);
    return answerOf(rows, sum);
}

// The rows of a selection on a file, with their checksum.
inline Answer answerOfSql(const QString& path, const char* sql, bool directSide = false)
{
    sqlite3* raw = openRaw(path);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(raw, sql, -1, &stmt, nullptr);
    const Answer a = answerOfRows(stmt, directSide);
    sqlite3_finalize(stmt);
    sqlite3_close(raw);
    return a;
}

} // namespace benchratio
