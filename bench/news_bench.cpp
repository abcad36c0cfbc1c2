// The news of a 5,000-card match: the class places marked over every group, the picked cards and the
// other lists read, and the composite's pages generated; against SQLite selecting every row of the
// score-card file once, each column read. Prints the ratio.
#include "FastestRuns.h"
#include "FiveThousandCards.h"
#include "results/CustomPrev.h"
#include "results/IMRep.h"
#include "results/MatchReportLists.h"
#include "results/NewsPlaces.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <cstdio>
#include <map>

namespace {

// The shared match, with totals over the whole range, members and forced cards.
benchmatch::FiveThousandCards& match()
{
    static benchmatch::FiveThousandCards m([](int i, const benchmatch::FiveThousandCards::SetField& set) {
        set("Total", i % 41);
        set("Ram", i % 11);
        set("TROVAmember", i % 3 != 0);
        set("ForceReport", i % 97 == 0);
    });
    static const bool closed = (m.module->ScoreCards->close(), true); // the news opens what it reads
    (void)closed;
    return m;
}

void NewsPlacesAndPages(benchmark::State& state)
{
    int pages = 0;
    newsplaces::NewsMatch settings;
    settings.level = awards::Level::Regional;
    settings.rounds = 40;
    for (auto _ : state) {
        matchreport::ReportInput input;
        input.composite = matchreport::Composite::News;
        matchreport::Content content = matchreport::readMatchReport(*match().module, input, [&] {
            newsplaces::markDrivers(*match().module, settings, newsplaces::newsDrivers());
        });
        TIMReport composite(preview::NewsMode);
        composite.fill(std::move(content), {}, QString());
        pages = composite.QRCompositeReport1.generate().pageCount();
    }
    state.counters["pages"] = pages;
}

void SqliteSelectsTheRows(benchmark::State& state)
{
    sqlite3* handle = nullptr;
    sqlite3_open_v2(match().file().toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
    qint64 rows = 0;
    for (auto _ : state) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(handle, "SELECT * FROM records", -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const int n = sqlite3_column_count(stmt);
            for (int c = 0; c < n; ++c) {
                if (sqlite3_column_type(stmt, c) == SQLITE_TEXT)
                    benchmark::DoNotOptimize(QString::fromUtf8(
                        reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)), sqlite3_column_bytes(stmt, c)));
                else
                    benchmark::DoNotOptimize(sqlite3_column_double(stmt, c));
            }
            ++rows;
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(handle);
    state.counters["rows"] = double(rows) / double(state.iterations());
}

BENCHMARK(NewsPlacesAndPages)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SqliteSelectsTheRows)->Unit(benchmark::kMillisecond);


} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchratio::Fastest runs;
    benchmark::RunSpecifiedBenchmarks(&runs);
    runs.pair("NewsPlacesAndPages", "SqliteSelectsTheRows", "News (places and pages) of 5,000 cards", 3);
    benchmark::Shutdown();
    return 0;
}
