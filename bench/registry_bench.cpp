// Update Match Data for one competitor's eight cards in a 5,000-card match: the program's way (the
// narrowed tables, one transaction, the tables given back as they were) against SQLite changing the same
// rows directly (the rows found, changed in one transaction per file, and each file read again).
#include "FastestRuns.h"
#include "app/ShooterUpdate.h"
#include "data/MatchData.h"
#include "data/TableLayouts.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/db/TableFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include "RawSqlite.h"
#include <sqlite3.h>
#include <string>

namespace {

constexpr int kCards = 5000;
constexpr int kTheirCards = 8;

using benchratio::openRaw;

// Numbers: the competitor "X1" has every 625th card; everyone else has one number per card.
QByteArray numberOf(int card)
{
    return card % (kCards / kTheirCards) == 0 ? QByteArray("X1") : QByteArray::number(10000 + card);
}

struct Match {
    QTemporaryDir dir;
    std::unique_ptr<TDataModule1> module;
    sqlite3* cards = nullptr;
    sqlite3* aggregates = nullptr;

    Match()
    {
        const db::TableLayout scoreCard = layouts::scoreCard();
        const db::TableLayout aggScores = layouts::aggScores();
        const QString cardPath = QDir(dir.path()).filePath(scoreCard.fileName);
        const QString aggPath = QDir(dir.path()).filePath(aggScores.fileName);
        db::createTableFile(cardPath, scoreCard);
        db::createTableFile(aggPath, aggScores);
        cards = openRaw(cardPath);
        aggregates = openRaw(aggPath);
        sqlite3_exec(cards, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(cards, "INSERT INTO records (TROVAnumber, Kind, Event, Shooter, Total) VALUES (?, 'BB', 'P', ?, ?)",
                           -1, &insert, nullptr);
        for (int card = 0; card < kCards; ++card) {
            const QByteArray number = numberOf(card);
            const QByteArray shooter = "Shooter " + number + ": First (" + number + ")";
            sqlite3_bind_text(insert, 1, number.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, shooter.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(insert, 3, card % 41);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(cards, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_exec(aggregates,
                     "INSERT INTO records (TROVAnumber, Shooter, Kind) VALUES ('X1', 'Shooter X1: First (X1)', 'BB')",
                     nullptr, nullptr, nullptr);

        module = std::make_unique<TDataModule1>(nullptr);
        module->Database1->setParams({"Path=" + dir.path()});
        module->Database2->setParams({"Path=" + dir.path()});
        module->Session1->setPrivateFolder(dir.path());
        module->Database1->open();
        module->Database2->open();
        module->ScoreCards->open();
        module->Aggregates->open();
    }
    ~Match()
    {
        module->closeDataSets();
        module.reset();
        sqlite3_close(cards);
        sqlite3_close(aggregates);
    }
};

Match& match()
{
    static Match m;
    return m;
}

ShooterValues competitor(const char* number)
{
    ShooterValues s;
    s.number = QString::fromLatin1(number);
    s.lastName = "Shooter X1";
    s.firstName = "First";
    return s;
}

void UpdateEightCards_Program(benchmark::State& state)
{
    bool forth = true;
    for (auto _ : state) {
        const ShooterValues x1 = competitor("X1");
        const ShooterValues x2 = competitor("X2");
        UpdateMatchData(*match().module, {}, forth ? x1 : x2, forth ? x2 : x1);
        forth = !forth;
    }
    if (!forth)
        UpdateMatchData(*match().module, {}, competitor("X2"), competitor("X1"));
}

// The same work with SQLite directly: in each file the competitor's rows read and changed in one
// transaction, then the whole file read again, as the program gives its open tables back.
void UpdateEightCards_SQLite(benchmark::State& state)
{
    struct File {
        sqlite3* raw;
        sqlite3_stmt* select = nullptr;
        sqlite3_stmt* update = nullptr;
        sqlite3_stmt* all = nullptr;
    };
    File files[] = {{match().cards}, {match().aggregates}};
    for (File& f : files) {
        sqlite3_prepare_v2(f.raw, "SELECT * FROM records WHERE TROVAnumber = ?1", -1, &f.select, nullptr);
        sqlite3_prepare_v2(f.raw, "UPDATE records SET TROVAnumber = ?1, Shooter = ?2 WHERE TROVAnumber = ?3", -1,
                           &f.update, nullptr);
        sqlite3_prepare_v2(f.raw, "SELECT * FROM records", -1, &f.all, nullptr);
    }
    bool forth = true;
    for (auto _ : state) {
        const char* from = forth ? "X1" : "X2";
        const char* to = forth ? "X2" : "X1";
        const QByteArray shooter = QByteArray("Shooter X1: First (") + to + ")";
        for (File& f : files) {
            sqlite3_exec(f.raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            sqlite3_bind_text(f.select, 1, from, -1, SQLITE_STATIC);
            benchmark::DoNotOptimize(benchratio::readEveryColumn(f.select));
            sqlite3_bind_text(f.update, 1, to, -1, SQLITE_STATIC);
            sqlite3_bind_text(f.update, 2, shooter.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(f.update, 3, from, -1, SQLITE_STATIC);
            sqlite3_step(f.update);
            sqlite3_reset(f.update);
            sqlite3_exec(f.raw, "COMMIT", nullptr, nullptr, nullptr);
        }
        for (File& f : files)
            benchmark::DoNotOptimize(benchratio::readEveryColumn(f.all));
        forth = !forth;
    }
    for (File& f : files)
        for (sqlite3_stmt* stmt : {f.select, f.update, f.all})
            sqlite3_finalize(stmt);
}

BENCHMARK(UpdateEightCards_Program)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(UpdateEightCards_SQLite)->Unit(benchmark::kMillisecond)->Repetitions(5);


} // namespace

int main(int argc, char** argv)
{
    platform::prepareProcess();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchratio::Fastest runs; // the best repetition of each: other work on the machine only adds time
    benchmark::RunSpecifiedBenchmarks(&runs);
    runs.pair("UpdateEightCards_Program", "UpdateEightCards_SQLite", "Update Match Data, 8 of 5,000 cards", 3);
    benchmark::Shutdown();
    return 0;
}
