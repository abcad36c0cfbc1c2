// Picking every award and marking every tie of a 5,000-card match (the flags cleared first), against
// SQLite running the lists the pickers' and tie markers' rules select, directly on the file. Prints the
// ratios.
#include "FastestRuns.h"
#include "data/MatchData.h"
#include "data/TableLayouts.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/db/TableFile.h"
#include "results/Awards.h"
#include "results/TieMarking.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <sqlite3.h>

namespace {

struct Match {
    QTemporaryDir dir;
    std::unique_ptr<TDataModule1> module;
    QString file;

    Match()
    {
        layouts::writeTemplate(dir.path());
        QFile::remove(QDir(dir.path()).filePath("ShootOff.db"));
        file = QDir(dir.path()).filePath("ScoreCard.db");
        auto table = db::detail::TableFile::acquire(file);
        const char* kinds[] = {"BB", "BB", "SB", "SB", "HS", "FS", "AP", "FP", "N1"};
        const char* events[][6] = {{"P", "R", "U", "S", "US", "UAS"}, {"P", "R", "U", "S", "US", "UAS"},
                                   {"P", "R", "U", "S", "US", "UAS"}, {"P", "R", "U", "S", "US", "UAS"},
                                   {"UHS", "UASHS", "UHS", "UHS", "UASHS", "UHS"},
                                   {"UFS", "UASFS", "UFS", "UFS", "UASFS", "UFS"},
                                   {"P", "R", "U", "S", "USIS", "UAS"}, {"P", "PAS", "P", "PAS", "P", "PAS"},
                                   {"Rifle", "Rifle", "Rifle", "Rifle", "Rifle", "Rifle"}};
        const char* classes[] = {"INT", "AAA", "AA", "A", "B", "C", "UNC"};
        const int columns = int(layouts::scoreCard().columns.size());
        table->begin();
        for (int i = 0; i < 5000; ++i) {
            QVariantList r(columns);
            auto set = [&](const char* name, const QVariant& v) { r[table->columnIndex(name)] = v; };
            const int k = i % 9;
            const double banks[4] = {double(i % 11), double((i / 3) % 11), double((i / 7) % 11), double((i / 13) % 11)};
            set("TROVAnumber", QString::number(10000 + i));
            set("Kind", kinds[k]);
            set("Event", events[k][(i / 9) % 6]);
            set("Class", classes[(i * 7) % 7]);
            set("Shooter", QStringLiteral("Shooter %1: First (%2)").arg(i % 997).arg(10000 + i));
            set("Chicken", banks[0]);
            set("Pig", banks[1]);
            set("Turkey", banks[2]);
            set("Ram", banks[3]);
            set("Total", banks[0] + banks[1] + banks[2] + banks[3]);
            if (i % 5 == 0)
                set("ShootOff", double(i % 3));
            set("InState", i % 3 != 0);
            set("ReEntry", i % 17 == 0);
            table->insertRow(r);
        }
        table->commit();
        module = std::make_unique<TDataModule1>();
        module->RoundsFactor = 1;
        module->SecondPlaceMin = 2;
        module->ThirdPlaceMin = 3;
        module->AwardPlaces = 3;
        module->Database1->setParams({"Path=" + dir.path()});
        module->Database2->setParams({"Path=" + dir.path()});
        module->Database1->open();
        module->Database2->open();
        module->ScoreCards->open();
    }
};

Match& match()
{
    static Match m;
    return m;
}

void EnginePickAll(benchmark::State& state)
{
    OpenMatch regional;
    regional.setLevel(MatchLevel::Regional);
    regional.HasBB = regional.HasSB = regional.HasFP = regional.HasAP = regional.HasNSCards = true;
    regional.NSNames = {"Vintage Rifle", "", "", ""};
    for (auto _ : state)
        awards::PickLeaders(*match().module, regional);
}

// SQLite running statements on the file, every column of every row read.
void runDirect(benchmark::State& state, const std::vector<std::string>& sqls)
{
    sqlite3* handle = nullptr;
    sqlite3_open_v2(match().file.toUtf8().constData(), &handle, SQLITE_OPEN_READWRITE, nullptr);
    for (auto _ : state)
        for (const std::string& sql : sqls) {
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(handle, sql.c_str(), -1, &stmt, nullptr);
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                const int n = sqlite3_column_count(stmt);
                for (int c = 0; c < n; ++c) {
                    if (sqlite3_column_type(stmt, c) == SQLITE_TEXT)
                        benchmark::DoNotOptimize(QString::fromUtf8(
                            reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)), sqlite3_column_bytes(stmt, c)));
                    else
                        benchmark::DoNotOptimize(sqlite3_column_double(stmt, c));
                }
            }
            sqlite3_finalize(stmt);
        }
    sqlite3_close(handle);
}

const char* clearFlags = "UPDATE records SET Picked = 0, Champion = 0, First = 0, Second = 0, Third = 0, Tied = 0, "
                         "MatReportRank = 0";
std::string kindHead(const char* kind)
{
    return std::string("SELECT * FROM records WHERE Kind = '") + kind + "' AND coalesce(ReEntry,0) = 0";
}

// The lists the pickers' rules select: per Kind and event its award list and each class list walked,
// and the non-sanctioned list; and the flags cleared in one UPDATE.
void SqliteAwardQueries(benchmark::State& state)
{
    const char* order = " ORDER BY coalesce(Total,0) DESC, coalesce(ShootOff,0) DESC, coalesce(Ram,0) DESC, "
                        "coalesce(Turkey,0) DESC, coalesce(Pig,0) DESC, coalesce(Chicken,0) DESC";
    const std::vector<std::pair<const char*, std::vector<std::pair<const char*, int>>>> kinds{
        {"BB", {{"P", 6}, {"R", 6}, {"U", 6}, {"S", 5}, {"US", 5}, {"UAS", 3}}},
        {"HS", {{"UHS", 6}, {"UASHS", 3}}},
        {"SB", {{"P", 6}, {"R", 6}, {"U", 6}, {"S", 5}, {"US", 5}, {"UAS", 3}}},
        {"FS", {{"UFS", 6}, {"UASFS", 3}}},
        {"FP", {{"P", 5}, {"PAS", 5}}},
        {"AP", {{"P", 6}, {"R", 6}, {"U", 6}, {"S", 5}, {"US", 5}, {"USIS", 5}, {"UAS", 3}}}};
    const char* classes[] = {"INT", "AAA", "AA", "A", "B", "C"};
    std::vector<std::string> sqls{clearFlags};
    for (const auto& [kind, events] : kinds)
        for (const auto& [event, classCount] : events) {
            const std::string head = kindHead(kind) + " AND Event = '" + event + "'";
            sqls.push_back(head + order);
            for (int c = 0; c < classCount; ++c)
                sqls.push_back(head + " AND Class = '" + classes[c] + "'" + order);
        }
    for (const char* ns : {"N1", "N2", "N3", "N4"})
        sqls.push_back(kindHead(ns) + order);
    runDirect(state, sqls);
}

void EngineMarkTies(benchmark::State& state)
{
    OpenMatch regional;
    regional.setLevel(MatchLevel::Regional);
    regional.HasBB = regional.HasSB = regional.HasFP = regional.HasAP = regional.HasNSCards = true;
    for (auto _ : state)
        awards::MarkTiedScores(*match().module, regional, {});
}

// The tie markers' lists: per Kind and event its group (re-entries in) and its tie list, and the
// non-sanctioned lists; and the flags cleared in one UPDATE.
void SqliteTieQueries(benchmark::State& state)
{
    const char* order = " ORDER BY Event, coalesce(ClassNumber,0), coalesce(Total,0) DESC, coalesce(Ram,0) DESC, "
                        "coalesce(Turkey,0) DESC, coalesce(Pig,0) DESC, coalesce(Chicken,0) DESC";
    const std::vector<std::pair<const char*, std::vector<const char*>>> kinds{
        {"AP", {"P", "U", "S", "US", "USIS", "UAS"}}, {"FP", {"P", "PAS"}},        {"SB", {"P", "U", "R", "S", "US", "UAS"}},
        {"FS", {"UFS", "UASFS"}},                     {"HS", {"UHS", "UASHS"}},    {"BB", {"P", "U", "R", "S", "US", "UAS"}}};
    std::vector<std::string> sqls{clearFlags};
    for (const auto& [kind, events] : kinds)
        for (const char* event : events) {
            sqls.push_back(std::string("SELECT * FROM records WHERE Kind = '") + kind + "' AND Event = '" + event + "'");
            sqls.push_back(kindHead(kind) + " AND Event = '" + event + "'" + order);
        }
    for (const char* ns : {"N1", "N2", "N3", "N4"})
        sqls.push_back(kindHead(ns) + order);
    runDirect(state, sqls);
}

BENCHMARK(EnginePickAll)->Unit(benchmark::kMillisecond)->Repetitions(5)->ComputeStatistics("min", benchratio::fastest);
BENCHMARK(SqliteAwardQueries)->Unit(benchmark::kMillisecond)->Repetitions(5)->ComputeStatistics("min", benchratio::fastest);
BENCHMARK(EngineMarkTies)->Unit(benchmark::kMillisecond)->Repetitions(5)->ComputeStatistics("min", benchratio::fastest);
BENCHMARK(SqliteTieQueries)->Unit(benchmark::kMillisecond)->Repetitions(5)->ComputeStatistics("min", benchratio::fastest);

} // namespace

int main(int argc, char** argv)
{
    platform::prepareProcess();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchratio::Fastest runs; // the fastest repetition of each: other work on the machine only adds time
    benchmark::RunSpecifiedBenchmarks(&runs);
    runs.pair("EnginePickAll", "SqliteAwardQueries", "Picking every award of 5,000 cards", 3);
    runs.pair("EngineMarkTies", "SqliteTieQueries", "Marking every tie of 5,000 cards", 3);
    benchmark::Shutdown();
    return 0;
}
