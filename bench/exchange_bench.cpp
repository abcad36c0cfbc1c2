// Import Scorecard db of a 5,000-card match into an empty one: the program's way (the source read by
// position, the non-members settled, the cards compared with the match's, one transaction) against SQLite
// reading the same rows and inserting them directly with a prepared INSERT in one transaction.
#include "FastestRuns.h"
#include "data/MatchData.h"
#include "data/TableLayouts.h"
#include "platform/db/Session.h"
#include "platform/db/TableFile.h"
#include "registration/ScoreCardImport.h"

#include <QDir>
#include <QTemporaryDir>
#include <memory>
#include "RawSqlite.h"
#include <sqlite3.h>

namespace {

constexpr int kCards = 5000;

using benchratio::openRaw;

// The other match: 5,000 cards, every field of the layout given.
struct Source {
    QTemporaryDir dir;
    Source()
    {
        const db::TableLayout layout = layouts::scoreCard();
        const QString path = dir.filePath(layout.fileName);
        db::createTableFile(path, layout);
        sqlite3* raw = openRaw(path);
        sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(raw,
                           "INSERT INTO records (TROVAnumber, Kind, Event, ClassNumber, Class, Shooter, Pistol, Chicken, "
                           "Pig, Turkey, Ram, Total, InState, ReEntry, SORank) VALUES (?, 'BB', 'P', 3, 'A', ?, 'Ruger', "
                           "10, 9, 8, 7, 34, 1, 0, 0)",
                           -1, &insert, nullptr);
        for (int card = 0; card < kCards; ++card) {
            const QByteArray number = QByteArray::number(10000 + card);
            const QByteArray name = "Shooter: Number (" + number + ")";
            sqlite3_bind_text(insert, 1, number.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, name.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(raw);
    }
};

Source& source()
{
    static Source s;
    return s;
}

// An empty match folder: the five tables' files.
std::unique_ptr<QTemporaryDir> emptyMatch()
{
    auto dir = std::make_unique<QTemporaryDir>();
    for (const db::TableLayout& layout : {layouts::scoreCard(), layouts::aggScores(), layouts::highScores(),
                                          layouts::imAgg(), layouts::nShooters()})
        db::createTableFile(dir->filePath(layout.fileName), layout);
    return dir;
}

void ImportCards_Program(benchmark::State& state)
{
    TDataModule1 module;
    for (auto _ : state) {
        state.PauseTiming();
        auto target = emptyMatch();
        module.Database2->close();
        module.Database2->setParams({"Path=" + target->path()});
        module.Database2->open();
        state.ResumeTiming();
        exchange::ScoreCardImport import(module);
        for (int i = 0; i < exchange::ImportTableCount; ++i)
            import.read(i, i == 0 ? source().dir.path() : QString());
        import.settle();
        benchmark::DoNotOptimize(import.duplicateCards());
        import.write();
        state.PauseTiming();
        module.Database2->close();
        target.reset();
        state.ResumeTiming();
    }
}

void ImportCards_SQLite(benchmark::State& state)
{
    const int columns = int(layouts::scoreCard().columns.size());
    QString marks;
    for (int i = 0; i < columns; ++i)
        marks += i == 0 ? "?" : ", ?";
    const QByteArray insertSql = ("INSERT INTO records VALUES (" + marks + ")").toUtf8();
    for (auto _ : state) {
        state.PauseTiming();
        auto target = emptyMatch();
        state.ResumeTiming();
        sqlite3* from = openRaw(QDir(source().dir.path()).filePath("ScoreCard.db"));
        sqlite3* to = openRaw(target->filePath("ScoreCard.db"));
        sqlite3_stmt* select = nullptr;
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(from, "SELECT * FROM records", -1, &select, nullptr);
        sqlite3_prepare_v2(to, insertSql.constData(), -1, &insert, nullptr);
        sqlite3_exec(to, "BEGIN", nullptr, nullptr, nullptr);
        while (sqlite3_step(select) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c)
                sqlite3_bind_value(insert, c + 1, sqlite3_column_value(select, c));
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_exec(to, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_finalize(select);
        sqlite3_finalize(insert);
        sqlite3_close(from);
        sqlite3_close(to);
        state.PauseTiming();
        target.reset();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(ImportCards_Program)->Unit(benchmark::kMillisecond)->Repetitions(5)->Iterations(3)->ComputeStatistics("min", benchratio::fastest);
BENCHMARK(ImportCards_SQLite)->Unit(benchmark::kMillisecond)->Repetitions(5)->Iterations(3)->ComputeStatistics("min", benchratio::fastest);

int main(int argc, char** argv)
{
    return benchratio::run(argc, argv, "ImportCards_Program", "ImportCards_SQLite",
                           "Import Scorecard db of 5,000 cards into an empty match", 3);
}
