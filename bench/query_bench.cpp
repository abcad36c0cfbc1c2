// The Big Bore Production event list over 5,000 score cards, opened and walked through the engine's
// query, against SQLite running the same selection and order directly on the file. Prints the ratio.
#include "FastestRuns.h"
#include "RawSqlite.h"
#include "data/TableLayouts.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/TableFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <sqlite3.h>

namespace {

const char* kEngineSql =
    "select * from ScoreCard where (Event = 'P') and (Kind = 'BB') and (InState = true) order by ClassNumber ASC, "
    "GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC";
// The same list as SQLite's own SQL on the file's table: blanks read as 0 or false there too.
const char* kSqliteSql =
    "SELECT * FROM records WHERE Event = 'P' AND Kind = 'BB' AND coalesce(InState, 0) <> 0 ORDER BY "
    "coalesce(ClassNumber, 0) ASC, coalesce(GrandTotal, 0) DESC, coalesce(Ram, 0) DESC, coalesce(Turkey, 0) DESC, "
    "coalesce(Pig, 0) DESC, coalesce(Chicken, 0) DESC, coalesce(ShootOff, 0) DESC";

struct Match {
    QTemporaryDir dir;
    std::unique_ptr<db::Session> session;
    std::unique_ptr<db::Database> database;
    QString file;

    Match()
    {
        const db::TableLayout layout = layouts::scoreCard();
        file = QDir(dir.path()).filePath(layout.fileName);
        db::createTableFile(file, layout);
        auto table = db::detail::TableFile::acquire(file);
        const char* kinds[] = {"BB", "BB", "BB", "SB", "HS", "AP", "FP"};
        const char* events[] = {"P", "R", "S", "U", "US", "UAS"};
        const char* classes[] = {"INT", "AAA", "AA", "A", "B", "C"};
        table->begin();
        for (int i = 0; i < benchsize::cards(); ++i) {
            QVariantList r(layout.columns.size());
            auto set = [&](const char* name, const QVariant& v) { r[table->columnIndex(name)] = v; };
            const int cls = (i * 7) % 6;
            const double banks[4] = {double(i % 11), double((i / 3) % 11), double((i / 7) % 11), double((i / 13) % 11)};
            set("TROVAnumber", QString::number(10000 + i));
            set("Kind", kinds[i % 7]);
            set("Event", events[(i / 7) % 6]);
            set("Class", classes[cls]);
            set("ClassNumber", double(cls));
            set("Shooter", QStringLiteral("Shooter %1: First (%2)").arg(i % 997).arg(10000 + i));
            set("Pistol", "Ruger");
            set("Chicken", banks[0]);
            set("Pig", banks[1]);
            set("Turkey", banks[2]);
            set("Ram", banks[3]);
            set("Total", banks[0] + banks[1] + banks[2] + banks[3]);
            set("GrandTotal", banks[0] + banks[1] + banks[2] + banks[3]);
            if (i % 5 == 0)
                set("ShootOff", double(i % 3));
            set("TROVAmember", i % 4 != 0);
            if (i % 10 != 0)
                set("InState", i % 3 != 0); // every tenth card blank
            set("ReEntry", false);
            set("State", "TX");
            table->insertRow(r);
        }
        table->commit();
        session = std::make_unique<db::Session>("BenchSession");
        database = std::make_unique<db::Database>(session.get(), "BenchDatabase");
        database->setParams({"Path=" + dir.path()});
        database->open();
    }
};

Match& match()
{
    static Match m;
    return m;
}

void EngineQuery(benchmark::State& state)
{
    db::Query query(match().database.get());
    query.setSql(QString::fromLatin1(kEngineSql));
    qint64 rows = 0;
    for (auto _ : state) {
        query.open();
        for (query.first(); !query.eof(); query.next()) {
            for (int f = 0; f < query.fieldCount(); ++f)
                benchmark::DoNotOptimize(query.field(f)->value());
            ++rows;
        }
        query.close();
    }
    state.counters["rows"] = double(rows) / double(state.iterations());
}

// The query opens the table file at each open when nothing else holds it open (as here), and lets it go
// at its close; the direct side opens and closes its connection with each selection too.
void SqliteDirect(benchmark::State& state)
{
    qint64 rows = 0;
    for (auto _ : state) {
        sqlite3* handle = nullptr;
        sqlite3_open_v2(match().file.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(handle, kSqliteSql, -1, &stmt, nullptr);
        rows += benchratio::readEveryColumn(stmt);
        sqlite3_finalize(stmt);
        sqlite3_close(handle);
    }
    state.counters["rows"] = double(rows) / double(state.iterations());
}

// Both sides once more: the rows of the list and a checksum of every value, in order.
void checkAnswers()
{
    db::Query query(match().database.get());
    query.setSql(QString::fromLatin1(kEngineSql));
    query.open();
    benchratio::Checksum sum;
    long long rows = 0;
    for (query.first(); !query.eof(); query.next(), ++rows)
        for (int f = 0; f < query.fieldCount(); ++f)
            benchratio::addValue(sum, query.field(f)->value());
    query.close();
    benchratio::answers("Big Bore Production list", benchratio::answerOf(rows, sum),
                        benchratio::answerOfSql(match().file, kSqliteSql, true));
}

BENCHMARK(EngineQuery)->Iterations(5)->Apply(benchratio::sameRepetitions);
BENCHMARK(SqliteDirect)->Iterations(5)->Apply(benchratio::sameRepetitions);


} // namespace

int main(int argc, char** argv)
{
    return benchratio::run(argc, argv, "EngineQuery", "SqliteDirect", "Big Bore Production list", 2, checkAnswers, [] { match(); });
}
