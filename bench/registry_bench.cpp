// Update Match Data for one competitor's eight cards in a match: the program's way (the narrowed tables,
// one transaction, the tables given back as they were) against SQLite changing the same rows directly:
// the rows found and changed in one transaction over the files the command writes, and read back only
// what the command shows (the first record of each table it gives back).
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

constexpr int kTheirCards = 8;

using benchratio::openRaw;

// Numbers: the competitor "X1" has eight cards spread over the match; everyone else has one number per card.
QByteArray numberOf(int card)
{
    return card % (benchsize::cards() / kTheirCards) == 0 && card / (benchsize::cards() / kTheirCards) < kTheirCards ? QByteArray("X1") : QByteArray::number(10000 + card);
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
        for (int card = 0; card < benchsize::cards(); ++card) {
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

// The same work with SQLite directly: one transaction over both files (the aggregates' attached to the
// cards'), in each the competitor's rows read and changed; then the first record of each table read, as
// the program gives its open tables back at their first record.
struct DirectUpdate {
    sqlite3* raw = nullptr;
    sqlite3_stmt* select[2] = {};
    sqlite3_stmt* update[2] = {};
    sqlite3_stmt* first[2] = {};
    DirectUpdate()
    {
        raw = benchratio::openRaw(QDir(match().dir.path()).filePath("ScoreCard.db"));
        const QByteArray agg = QDir(match().dir.path()).filePath("AggScores.db").toUtf8();
        sqlite3_exec(raw, ("ATTACH '" + agg + "' AS agg").constData(), nullptr, nullptr, nullptr);
        const char* schemas[] = {"main", "agg"};
        for (int i = 0; i < 2; ++i) {
            const QByteArray table = QByteArray(schemas[i]) + ".records";
            sqlite3_prepare_v2(raw, "SELECT * FROM " + table + " WHERE TROVAnumber = ?1", -1, &select[i], nullptr);
            sqlite3_prepare_v2(raw, "UPDATE " + table + " SET TROVAnumber = ?1, Shooter = ?2 WHERE TROVAnumber = ?3", -1,
                               &update[i], nullptr);
            sqlite3_prepare_v2(raw, "SELECT * FROM " + table + " ORDER BY rowid LIMIT 1", -1, &first[i], nullptr);
        }
    }
    ~DirectUpdate()
    {
        for (int i = 0; i < 2; ++i)
            for (sqlite3_stmt* stmt : {select[i], update[i], first[i]})
                sqlite3_finalize(stmt);
        sqlite3_close(raw);
    }
    void run(const char* from, const char* to)
    {
        const QByteArray shooter = QByteArray("Shooter X1: First (") + to + ")";
        sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (int i = 0; i < 2; ++i) {
            sqlite3_bind_text(select[i], 1, from, -1, SQLITE_STATIC);
            benchmark::DoNotOptimize(benchratio::readEveryColumn(select[i]));
            // On purpose, a wrong answer leaves the aggregate row as it was.
            if (i == 1 && benchsize::wrongAnswer())
                continue;
            sqlite3_bind_text(update[i], 1, to, -1, SQLITE_STATIC);
            sqlite3_bind_text(update[i], 2, shooter.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(update[i], 3, from, -1, SQLITE_STATIC);
            sqlite3_step(update[i]);
            sqlite3_reset(update[i]);
        }
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        for (sqlite3_stmt* stmt : first)
            benchmark::DoNotOptimize(benchratio::readEveryColumn(stmt));
    }
};

void UpdateEightCards_SQLite(benchmark::State& state)
{
    DirectUpdate direct;
    bool forth = true;
    for (auto _ : state) {
        direct.run(forth ? "X1" : "X2", forth ? "X2" : "X1");
        forth = !forth;
    }
    if (!forth)
        direct.run("X2", "X1");
}

// The competitor's rows in both files after a change to X2: their count and a checksum of them.
benchratio::Answer changedRows()
{
    benchratio::Answer cards = benchratio::answerOfSql(QDir(match().dir.path()).filePath("ScoreCard.db"),
                                                       "SELECT rowid, * FROM records WHERE TROVAnumber = 'X2' ORDER BY rowid");
    const benchratio::Answer aggregates = benchratio::answerOfSql(
        QDir(match().dir.path()).filePath("AggScores.db"), "SELECT rowid, * FROM records WHERE TROVAnumber = 'X2' ORDER BY rowid");
    cards.more = "aggregate " + aggregates.text();
    return cards;
}

// Both sides once more from the same files, each read back after its change and then changed back.
void checkAnswers()
{
    UpdateMatchData(*match().module, {}, competitor("X1"), competitor("X2"));
    const benchratio::Answer program = changedRows();
    UpdateMatchData(*match().module, {}, competitor("X2"), competitor("X1"));
    benchratio::Answer direct;
    {
        DirectUpdate update;
        update.run("X1", "X2");
        direct = changedRows();
    }
    UpdateMatchData(*match().module, {}, competitor("X2"), competitor("X1"));
    benchratio::answers("Update Match Data, 8 cards", program, direct);
}

BENCHMARK(UpdateEightCards_Program)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(UpdateEightCards_SQLite)->Unit(benchmark::kMillisecond)->Repetitions(5);


} // namespace

int main(int argc, char** argv)
{
    return benchratio::run(argc, argv, "UpdateEightCards_Program", "UpdateEightCards_SQLite", "Update Match Data, 8 cards",
                           3, checkAnswers);
}
