// Posting one score card in a 5,000-card match (the member's registry record, the duplicate check under
// the lock, the card, its aggregate record and class, then the Big Bore event lists opened again as the
// window rebuild does) against SQLite doing the same directly: the inserts, the check and the twelve lists
// read again. Prints the ratio.
#include "FastestRuns.h"
#include "RawSqlite.h"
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

sqlite3_stmt* prepare(sqlite3* handle, const QString& sql)
{
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(handle, sql.toUtf8().constData(), -1, &stmt, nullptr);
    return stmt;
}

// The same work done with SQLite directly: the member's registry record in its own file, the duplicate
// check and the card and aggregate row in one transaction, then the twelve Big Bore lists read again.
void SqliteInserts(benchmark::State& state)
{
    Match& m = match();
    sqlite3* handle = nullptr;
    sqlite3_open(QDir(m.dir.path()).filePath("ScoreCard.db").toUtf8().constData(), &handle);
    sqlite3* registry = nullptr;
    sqlite3_open(QDir(m.dir.path()).filePath("Shooters.db").toUtf8().constData(), &registry);
    const QByteArray agg = QDir(m.dir.path()).filePath("AggScores.db").toUtf8();
    sqlite3_exec(handle, ("ATTACH '" + agg + "' AS agg").constData(), nullptr, nullptr, nullptr);
    sqlite3_stmt* member =
        prepare(registry, "INSERT INTO records (TROVAnumber, LastName, FirstName) VALUES (?, 'Smith', 'Ada')");
    sqlite3_stmt* duplicate =
        prepare(handle, "SELECT * FROM main.records WHERE TROVAnumber = ? AND Kind = 'BB' AND Event = 'S'");
    sqlite3_stmt* card =
        prepare(handle, "INSERT INTO main.records (TROVAnumber, Kind, Event, Class, ClassNumber, Shooter, Chicken, Pig, "
                        "Turkey, Ram, Total, GrandTotal, TROVAmember, InState, ClassFired) "
                        "VALUES (?, 'BB', 'S', 'A', 3, 'Smith: Ada', 8, 7, 0, 0, 15, 15, 1, 1, 'A')");
    sqlite3_stmt* aggregate = prepare(handle, "INSERT INTO agg.records (TROVAnumber, Shooter, Kind, Standing, StAgg, "
                                              "ValidStanding) VALUES (?, 'Smith: Ada', 'BB', 15, 15, 0)");
    std::vector<sqlite3_stmt*> lists;
    for (const char* event : {"P", "U", "R", "S", "US", "UAS"})
        for (int inState = 1; inState >= 0; --inState)
            lists.push_back(prepare(handle, QStringLiteral("SELECT * FROM main.records WHERE Event = '%1' AND Kind = 'BB' "
                                                           "AND coalesce(InState, 0) = %2 ORDER BY coalesce(ClassNumber, 0), "
                                                           "coalesce(GrandTotal, 0) DESC, coalesce(Ram, 0) DESC, "
                                                           "coalesce(Turkey, 0) DESC, coalesce(Pig, 0) DESC, "
                                                           "coalesce(Chicken, 0) DESC, coalesce(ShootOff, 0) DESC")
                                                .arg(QLatin1String(event))
                                                .arg(inState)));
    static int next = 0;
    for (auto _ : state) {
        const QByteArray number = QByteArray("8") + QByteArray::number(next++);
        sqlite3_bind_text(member, 1, number.constData(), int(number.size()), SQLITE_TRANSIENT);
        sqlite3_step(member);
        sqlite3_reset(member);
        sqlite3_exec(handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_text(duplicate, 1, number.constData(), int(number.size()), SQLITE_TRANSIENT);
        if (benchratio::readEveryColumn(duplicate) != 0)
            state.SkipWithError("duplicate");
        for (sqlite3_stmt* stmt : {card, aggregate}) {
            sqlite3_bind_text(stmt, 1, number.constData(), int(number.size()), SQLITE_TRANSIENT);
            sqlite3_step(stmt);
            sqlite3_reset(stmt);
        }
        sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
        for (sqlite3_stmt* list : lists)
            benchmark::DoNotOptimize(benchratio::readEveryColumn(list));
    }
    for (sqlite3_stmt* stmt : lists)
        sqlite3_finalize(stmt);
    for (sqlite3_stmt* stmt : {member, duplicate, card, aggregate})
        sqlite3_finalize(stmt);
    sqlite3_close(handle);
    sqlite3_close(registry);
}

BENCHMARK(EnginePostCard)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5)->ComputeStatistics("min", benchratio::fastest);
BENCHMARK(SqliteInserts)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5)->ComputeStatistics("min", benchratio::fastest);

} // namespace

int main(int argc, char** argv)
{
    return benchratio::run(argc, argv, "EnginePostCard", "SqliteInserts", "Posting one card of a 5,000-card match", 3);
}
