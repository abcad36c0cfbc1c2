// Building the shoot-off table of a 5,000-card match (the category tables refreshed, the ties marked,
// the rows added and pruned, the flags cleared), against SQLite doing the same reads and writes directly
// on the files: grouped selects for the cells, the tie selection, the inserts and the flag updates.
// Prints the ratio.
#include "data/MatchData.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "shootoff/ShootOffBuild.h"
#include "FastestRuns.h"
#include "ShootOffMatch.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

using shootoffbench::Match;
using shootoffbench::exec;
using shootoffbench::readAll;

Match& match()
{
    static Match m;
    return m;
}

void EngineBuild(benchmark::State& state)
{
    Match& m = match();
    awards::AwardMatch regional;
    regional.level = awards::Level::Regional;
    regional.HasBB = regional.HasSB = regional.HasFP = regional.HasAP = regional.HasNSCards = true;
    shootoff::BuildRequest request{regional, {m.high, m.top, m.cut}, {}, [] { return true; }, {}};
    for (auto _ : state)
        shootoff::BuildShootOffTable(*m.module, request);
    m.module->SOffTable->open();
    state.counters["rows"] = m.module->SOffTable->recordCount();
    m.module->SOffTable->close();
}

// The category tables alone, the larger part of the build.
void EngineCategoryCells(benchmark::State& state)
{
    Match& m = match();
    awards::AwardMatch regional;
    regional.level = awards::Level::Regional;
    regional.HasBB = regional.HasSB = regional.HasFP = regional.HasAP = regional.HasNSCards = true;
    for (auto _ : state)
        shootoff::RefreshCategoryScores(*m.module, regional, {m.high, m.top, m.cut});
}

void SqliteBuild(benchmark::State& state)
{
    Match& m = match();
    sqlite3* handle = nullptr;
    sqlite3_open_v2(m.cards.toUtf8().constData(), &handle, SQLITE_OPEN_READWRITE, nullptr);
    exec(handle, ("ATTACH DATABASE '" + m.shootOffs.toStdString() + "' AS so").c_str());
    const char* eligible = "coalesce(ReEntry,0) = 0";
    const std::string cells =
        std::string("SELECT Kind, Event, Class, max(Total) FROM records WHERE ") + eligible + " GROUP BY Kind, Event, Class";
    const std::string cuts = std::string("SELECT Kind, Event, Class, Total FROM (SELECT Kind, Event, Class, Total, "
                                         "row_number() OVER (PARTITION BY Kind, Event, Class ORDER BY Total DESC, "
                                         "Ram DESC) AS n FROM records WHERE ") +
                             eligible + ") WHERE n = 3";
    const std::string ties = std::string("UPDATE records SET Picked = 1 WHERE ") + eligible +
                             " AND (Kind, Event, Class, Total) IN (SELECT Kind, Event, Class, Total FROM records WHERE " +
                             eligible + " GROUP BY Kind, Event, Class, Total HAVING count(*) > 1)";
    const std::string cutTable = "CREATE TEMP TABLE cut AS " + cuts;
    const std::string rows =
        "INSERT INTO so.records (TROVAnumber, Kind, Event, ClassNumber, Class, Shooter, Pistol, Total, R1, Rank, "
        "Champion, InState, Chicken, Pig, Turkey, Ram) SELECT a.TROVAnumber, a.Kind, a.Event, a.ClassNumber, a.Class, "
        "a.Shooter, a.Pistol, a.Total, a.ShootOff, 0, 0, a.InState, a.Chicken, a.Pig, a.Turkey, a.Ram FROM records a "
        "LEFT JOIN temp.cut c ON c.Kind = a.Kind AND c.Event = a.Event AND c.Class = a.Class WHERE a.Picked = 1 AND "
        "a.Total >= coalesce(c.Total, 0) ORDER BY a.Kind, a.Event, a.ClassNumber, a.Total DESC";
    const char* clear = "UPDATE records SET Picked = 0, Champion = 0, First = 0, Second = 0, Third = 0, Tied = 0, "
                        "MatReportRank = 0";
    for (auto _ : state) {
        exec(handle, "BEGIN IMMEDIATE");
        exec(handle, "DELETE FROM so.records");
        readAll(handle, cells.c_str());
        readAll(handle, cells.c_str()); // the event highs and the class tops
        exec(handle, cutTable.c_str());
        readAll(handle, "SELECT * FROM temp.cut");
        exec(handle, clear);
        exec(handle, ties.c_str());
        exec(handle, rows.c_str());
        readAll(handle, "SELECT * FROM so.records");
        exec(handle, clear);
        exec(handle, "DROP TABLE temp.cut");
        exec(handle, "COMMIT");
    }
    sqlite3_close(handle);
}

using benchratio::fastest;

BENCHMARK(EngineBuild)->Unit(benchmark::kMillisecond)->Repetitions(3)->ComputeStatistics("min", fastest);
BENCHMARK(EngineCategoryCells)->Unit(benchmark::kMillisecond)->Repetitions(3)->ComputeStatistics("min", fastest);
BENCHMARK(SqliteBuild)->Unit(benchmark::kMillisecond)->Repetitions(3)->ComputeStatistics("min", fastest);

} // namespace

int main(int argc, char** argv)
{
    return benchratio::run(argc, argv, "EngineBuild", "SqliteBuild", "Shoot-off table build of 5,000 cards", 3);
}
