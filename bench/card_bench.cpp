// Posting one score card in a 5,000-card match (the member's registry record, the duplicate check under
// the lock, the card, its aggregate record and class, then the Big Bore event lists opened again as the
// window rebuild does) against SQLite inserting the card and the aggregate row directly. Prints the ratio.
#include "app/ScoreCardPosting.h"
#include "data/MatchData.h"
#include "data/TableLayouts.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/db/TableFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <sqlite3.h>

namespace {

constexpr int kCards = 5000;

struct Match {
    QTemporaryDir dir;
    std::unique_ptr<TDataModule1> module;

    Match()
    {
        layouts::writeTemplate(dir.path());
        auto cards = db::detail::TableFile::acquire(QDir(dir.path()).filePath("ScoreCard.db"));
        const char* events[] = {"P", "R", "U", "S", "US", "UAS"};
        const char* classes[] = {"INT", "AAA", "AA", "A", "B", "C"};
        cards->begin();
        for (int i = 0; i < kCards; ++i) {
            QVariantList r(int(cards->columns().size()));
            auto set = [&](const char* name, const QVariant& v) { r[cards->columnIndex(name)] = v; };
            const double total = double(i % 40);
            set("TROVAnumber", QString::number(10000 + i / 4));
            set("Kind", i % 3 ? "BB" : "SB");
            set("Event", events[i % 6]);
            set("Class", classes[i % 6]);
            set("ClassNumber", double(i % 6));
            set("Shooter", QStringLiteral("Shooter %1: First (%2)").arg(i % 997).arg(10000 + i / 4));
            set("Total", total);
            set("GrandTotal", total);
            set("TROVAmember", true);
            set("InState", true);
            cards->insertRow(r);
        }
        cards->commit();
        module = std::make_unique<TDataModule1>();
        for (db::Database* database : {module->Database1, module->Database2})
            database->setParams({QStringLiteral("Path=") + dir.path()});
        module->Database1->open();
        module->Database2->open();
        for (db::Table* table : {module->ScoreCards, module->Shooters, module->NShooters, module->Aggregates})
            table->open();
        module->RoundsFactor = 1.0;
    }
};

Match& match()
{
    static Match m;
    return m;
}

const char* const bigBoreLists[] = {"BBP", "BBPO", "BBU", "BBUO", "BBR", "BBRO",
                                    "BBS", "BBSO", "BBUS", "BBUSO", "BBUAS", "BBUASO"};

void EnginePostCard(benchmark::State& state)
{
    Match& m = match();
    static int next = 0;
    for (auto _ : state) {
        const QString number = QStringLiteral("9%1").arg(next++);
        m.module->Shooters->append();
        m.module->Shooters->fieldByName("TROVAnumber")->setAsString(number);
        m.module->Shooters->fieldByName("LastName")->setAsString("Smith");
        m.module->Shooters->fieldByName("FirstName")->setAsString("Ada");
        cards::CardEntry e;
        e.number = number;
        e.kindText = "BB";
        e.event = "S";
        e.className = "B";
        e.lastName = "Smith";
        e.firstName = "Ada";
        e.chicken = "8";
        e.pig = "7";
        const cards::PostResult r = cards::postNewScoreCard(*m.module, e, cards::MatchRules{});
        if (r.outcome != cards::PostOutcome::Posted)
            state.SkipWithError("not posted");
        for (const char* name : bigBoreLists) {
            db::Query* list = m.module->query(QLatin1String(name));
            list->close();
            list->open();
        }
    }
}

void SqliteInserts(benchmark::State& state)
{
    Match& m = match();
    sqlite3* handle = nullptr;
    sqlite3_open(QDir(m.dir.path()).filePath("ScoreCard.db").toUtf8().constData(), &handle);
    const QByteArray agg = QDir(m.dir.path()).filePath("AggScores.db").toUtf8();
    sqlite3_exec(handle, ("ATTACH '" + agg + "' AS agg").constData(), nullptr, nullptr, nullptr);
    sqlite3_stmt* card = nullptr;
    sqlite3_stmt* aggregate = nullptr;
    sqlite3_prepare_v2(handle,
                       "INSERT INTO main.records (TROVAnumber, Kind, Event, Class, ClassNumber, Shooter, Chicken, Pig, "
                       "Turkey, Ram, Total, GrandTotal, TROVAmember, InState, ClassFired) "
                       "VALUES (?, 'BB', 'S', 'A', 3, 'Smith: Ada', 8, 7, 0, 0, 15, 15, 1, 1, 'A')",
                       -1, &card, nullptr);
    sqlite3_prepare_v2(handle,
                       "INSERT INTO agg.records (TROVAnumber, Shooter, Kind, Standing, StAgg, ValidStanding) "
                       "VALUES (?, 'Smith: Ada', 'BB', 15, 15, 0)",
                       -1, &aggregate, nullptr);
    static int next = 0;
    for (auto _ : state) {
        const QByteArray number = QByteArray("8") + QByteArray::number(next++);
        sqlite3_exec(handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (sqlite3_stmt* stmt : {card, aggregate}) {
            sqlite3_bind_text(stmt, 1, number.constData(), int(number.size()), SQLITE_TRANSIENT);
            sqlite3_step(stmt);
            sqlite3_reset(stmt);
        }
        sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(card);
    sqlite3_finalize(aggregate);
    sqlite3_close(handle);
}

double fastest(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

BENCHMARK(EnginePostCard)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5)->ComputeStatistics("min", fastest);
BENCHMARK(SqliteInserts)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5)->ComputeStatistics("min", fastest);

// The ratio is taken from the fastest repetition of each: other work on the machine only adds time.
struct FastestRuns : benchmark::ConsoleReporter {
    std::map<std::string, double> fastestTime;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.aggregate_name == "min")
                fastestTime[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    ~FastestRuns() override
    {
        const double engine = fastestTime["EnginePostCard"], direct = fastestTime["SqliteInserts"];
        if (engine > 0 && direct > 0)
            std::printf("Posting one card of a 5,000-card match: program / SQLite inserts = %.2f\n", engine / direct);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    {
        FastestRuns runs;
        benchmark::RunSpecifiedBenchmarks(&runs);
    }
    benchmark::Shutdown();
    return 0;
}
