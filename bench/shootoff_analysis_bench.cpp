// "Analyze" and "Update" of the shoot-off form on the table of a 5,000-card match (a few hundred tied
// rows with their stages typed): the ranking written into the table and shown in the display order,
// then the results written to the score cards; against SQLite doing the same reads and writes directly
// on the files. Prints the ratio.
#include "platform/db/Table.h"
#include "shootoff/ShootOffAnalysis.h"
#include "shootoff/ShootOffBuild.h"
#include "shootoff/ShootOffWriteBack.h"
#include "FastestRuns.h"
#include "ShootOffMatch.h"

#include <vector>

namespace {

using shootoffbench::exec;
using shootoffbench::readAll;

awards::AwardMatch regional()
{
    awards::AwardMatch m;
    m.level = awards::Level::Regional;
    m.HasBB = m.HasSB = m.HasFP = m.HasAP = m.HasNSCards = true;
    return m;
}

// The match with its shoot-off table built, stages typed into every row, and the cards the write-back
// changes noted for the direct run.
struct AnalysisMatch : shootoffbench::Match {
    std::vector<qint64> rowIds, cardIds;

    AnalysisMatch()
    {
        shootoff::BuildRequest request{regional(), {high, top, cut}, {}, [] { return true; }, {}};
        shootoff::BuildShootOffTable(*module, request);
        sqlite3* handle = open();
        exec(handle, "UPDATE records SET R1 = rowid % 5, R2 = (rowid * 3) % 7, R3 = rowid % 2");
        readIds(handle, "SELECT rowid FROM records", rowIds);
        sqlite3_close(handle);
        shootoff::RefreshCategoryScores(*module, regional(), {high, top, cut});
        reset();
        shootoff::AnalyzeShootOffs(*module, regional(), high, {});
        shootoff::WriteShootOffResults(*module, regional());
        handle = open();
        readIds(handle, "SELECT rowid FROM cards.records WHERE SORank > 0 OR ShootOff IS NOT NULL", cardIds);
        sqlite3_close(handle);
    }

    // The shoot-off table's file, with the cards' attached as "cards".
    sqlite3* open() const
    {
        sqlite3* handle = nullptr;
        sqlite3_open_v2(shootOffs.toUtf8().constData(), &handle, SQLITE_OPEN_READWRITE, nullptr);
        exec(handle, ("ATTACH DATABASE '" + cards.toStdString() + "' AS cards").c_str());
        return handle;
    }

    static void readIds(sqlite3* handle, const char* sql, std::vector<qint64>& ids)
    {
        ids.clear();
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(handle, sql, -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            ids.push_back(sqlite3_column_int64(stmt, 0));
        sqlite3_finalize(stmt);
    }

    // Rows and cards back to what the build left, so that every run writes them again.
    void reset()
    {
        module->ScoreCards->close();
        module->SOffTable->close();
        sqlite3* handle = open();
        exec(handle, "UPDATE records SET Rank = 0, Champion = 0, Include = NULL");
        exec(handle, "UPDATE cards.records SET SORank = 0, ShootOff = NULL, UChamp = 0, UFirst = 0, USecond = 0, "
                     "UThird = 0");
        sqlite3_close(handle);
    }
};

AnalysisMatch& match()
{
    static AnalysisMatch m;
    return m;
}

void EngineAnalyzeAndUpdate(benchmark::State& state)
{
    AnalysisMatch& m = match();
    for (auto _ : state) {
        state.PauseTiming();
        m.reset();
        state.ResumeTiming();
        shootoff::AnalyzeShootOffs(*m.module, regional(), m.high, {});
        shootoff::WriteShootOffResults(*m.module, regional());
    }
    state.counters["rows"] = double(m.rowIds.size());
    state.counters["cards written"] = double(m.cardIds.size());
}

// Binds the ids in turn to an update and runs it for each.
void updateEach(sqlite3* handle, const char* sql, const std::vector<qint64>& ids)
{
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(handle, sql, -1, &stmt, nullptr);
    for (qint64 id : ids) {
        sqlite3_bind_int(stmt, 1, int(id % 3));
        sqlite3_bind_int64(stmt, 2, id);
        sqlite3_step(stmt);
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
}

void SqliteAnalyzeAndUpdate(benchmark::State& state)
{
    AnalysisMatch& m = match();
    for (auto _ : state) {
        state.PauseTiming();
        m.reset();
        sqlite3* handle = m.open();
        state.ResumeTiming();
        exec(handle, "BEGIN IMMEDIATE");
        readAll(handle, "SELECT * FROM records");
        updateEach(handle, "UPDATE records SET Rank = ?1, Champion = (?1 = 1), Include = 1 WHERE rowid = ?2", m.rowIds);
        exec(handle, "COMMIT");
        readAll(handle, "SELECT * FROM records ORDER BY Kind, Event, Total DESC, ClassNumber, R1 DESC, R2 DESC, R3 DESC, "
                        "R4 DESC, R5 DESC, R6 DESC, R7 DESC, R8 DESC, R9 DESC, R10 DESC, Rank, Ram DESC, Turkey DESC, "
                        "Pig DESC, Chicken DESC");
        exec(handle, "BEGIN IMMEDIATE");
        readAll(handle, "SELECT * FROM records");
        readAll(handle, "SELECT * FROM cards.records");
        updateEach(handle, "UPDATE cards.records SET SORank = ?1, MatReportRank = 0, ShootOff = ?1, UChamp = 0, "
                           "UFirst = (?1 = 1), USecond = (?1 = 2), UThird = 0 WHERE rowid = ?2", m.cardIds);
        exec(handle, "COMMIT");
        state.PauseTiming();
        sqlite3_close(handle);
        state.ResumeTiming();
    }
}

using benchratio::fastest;

BENCHMARK(EngineAnalyzeAndUpdate)->Unit(benchmark::kMillisecond)->Repetitions(5)->ComputeStatistics("min", fastest);
BENCHMARK(SqliteAnalyzeAndUpdate)->Unit(benchmark::kMillisecond)->Repetitions(5)->ComputeStatistics("min", fastest);

} // namespace

int main(int argc, char** argv)
{
    return benchratio::run(argc, argv, "EngineAnalyzeAndUpdate", "SqliteAnalyzeAndUpdate",
                           "Shoot-off Analyze and Update on 5,000 cards", 3);
}
