// The slot book over --cards slots (5,000 unless told): opened in the Date sort with its filled count, and one Add's
// walk to its slot, through the query engine and the table cursor, against SQLite selecting and ordering the same rows
// (and finding the slot) directly. Both sides run in turn, round by round; the RATIO line compares the fastest run of
// each.
#include "FastestRuns.h"
#include "RawSqlite.h"
#include "RelaysFile.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/db/TableFile.h"
#include "registration/work/SlotBook.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int kDays = 10;
// 5,000 slots: 25 relays of 10 positions a day and Kind; 500 slots one position, 50,000 slots 20 of 125.
int positions() { return std::clamp(benchsize::cards() / 500, 1, 20); }
int relayCount() { return std::max(1, benchsize::cards() / (2 * kDays * positions())); }
const char* const kinds[] = {"BB", "SB"};

struct Book : benchslots::RelaysFile {
    Book()
    {
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(raw,
                           "INSERT INTO records (\"Date\", \"Kind\", \"Time\", \"Relay\", \"Position\", \"TROVAnumber\", "
                           "\"LastName\") VALUES (?,?,?,?,?,?,?)",
                           -1, &insert, nullptr);
        int n = 0;
        for (int d = 0; d < kDays; ++d)
            for (const char* kind : kinds)
                for (int r = relayCount(); r >= 1; --r)
                    for (int p = positions(); p >= 1; --p, ++n) {
                        const QByteArray date = QDate(2004, 5, 9).addDays(d).toString(Qt::ISODate).toUtf8();
                        const QByteArray time = QStringLiteral("%1:%2").arg(8 + r / 3, 2, 10, QChar('0')).arg((r % 3) * 20, 2, 10, QChar('0')).toUtf8();
                        sqlite3_bind_text(insert, 1, date.constData(), -1, SQLITE_TRANSIENT);
                        sqlite3_bind_text(insert, 2, kind, -1, SQLITE_STATIC);
                        sqlite3_bind_text(insert, 3, time.constData(), -1, SQLITE_TRANSIENT);
                        sqlite3_bind_int(insert, 4, r);
                        sqlite3_bind_int(insert, 5, p);
                        // Every third slot is booked.
                        const QByteArray number = QByteArray::number(10000 + n);
                        if (n % 3 == 0) {
                            sqlite3_bind_text(insert, 6, number.constData(), -1, SQLITE_TRANSIENT);
                            sqlite3_bind_text(insert, 7, "Shooter", -1, SQLITE_STATIC);
                        } else {
                            sqlite3_bind_null(insert, 6);
                            sqlite3_bind_null(insert, 7);
                        }
                        sqlite3_step(insert);
                        sqlite3_reset(insert);
                    }
        sqlite3_finalize(insert);
        commit();
    }
};

// The last slot of the Date sort: the walk to it is the longest.
const slotbook::SlotKey lastSlot{"2004-05-18", "SB", 1, 1};

// The book's rows are read as the program's side reads them for its grid: every column of every row, text
// as QString and numbers as double, as the shared raw reader does. Stepping alone, as this side once did,
// leaves SQLite's columns undecoded while the program's cursor holds every value. A slot is filled when its
// number's text is not blank, as the program counts it (not merely when the column is not null).
const char* kBookSql = "SELECT * FROM records ORDER BY \"Date\", \"Time\", \"Kind\", \"Position\", rowid";

int direct(sqlite3* raw)
{
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(raw, kBookSql, -1, &select, nullptr);
    const int columns = sqlite3_column_count(select);
    int filled = 0;
    while (sqlite3_step(select) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            if (sqlite3_column_type(select, c) == SQLITE_TEXT) {
                const QString text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(select, c)),
                                                       sqlite3_column_bytes(select, c));
                if (c == 0 && !text.trimmed().isEmpty())
                    ++filled;
                benchmark::DoNotOptimize(text);
            } else {
                benchmark::DoNotOptimize(sqlite3_column_double(select, c));
            }
        }
    }
    sqlite3_finalize(select);
    sqlite3_stmt* find = nullptr;
    sqlite3_prepare_v2(raw, "SELECT rowid FROM records WHERE \"Date\" = ? AND \"Kind\" = ? AND \"Relay\" = ? AND \"Position\" = ?",
                       -1, &find, nullptr);
    sqlite3_bind_text(find, 1, "2004-05-18", -1, SQLITE_STATIC);
    sqlite3_bind_text(find, 2, "SB", -1, SQLITE_STATIC);
    sqlite3_bind_int(find, 3, 1);
    sqlite3_bind_int(find, 4, 1);
    sqlite3_step(find);
    sqlite3_finalize(find);
    return filled;
}

void BM_SlotBook(benchmark::State& state)
{
    Book book;
    db::Session session("Bench");
    db::Database database(&session, "Scores");
    database.setParams({"Path=" + book.dir.path()});
    database.open();
    db::Query query(&database);
    db::Table relays(&database, "Relays.db");
    int filled = 0, directFilled = 0;
    benchratio::recordInTurn(
        state, "The slot book", 3, 5,
        [&] {
            query.close();
            query.setSql(slotbook::bookSql(slotbook::Sort::Date, " "));
            query.open();
            filled = slotbook::countFilled(query);
            slotbook::locateSlot(relays, lastSlot);
        },
        [&] { directFilled = direct(book.raw); });
    // Both sides' book once more: its rows in order with every value, and the filled count.
    benchratio::Checksum sum;
    long long rows = 0;
    for (query.first(); !query.eof(); query.next(), ++rows)
        for (int f = 0; f < query.fieldCount(); ++f)
            benchratio::addValue(sum, query.field(f)->value());
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(book.raw, kBookSql, -1, &select, nullptr);
    benchratio::Answer direct = benchratio::answerOfRows(select, true);
    sqlite3_finalize(select);
    direct.more = "filled " + std::to_string(directFilled);
    benchratio::answers("The slot book", benchratio::answerOf(rows, sum, "filled " + std::to_string(filled)), direct);
    state.counters["filled"] = filled;
}

} // namespace

BENCHMARK(BM_SlotBook)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    benchsize::start(argc, argv, "slots");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return benchratio::finish();
}
