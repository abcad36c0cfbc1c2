// Update Match Data giving one competitor's eight cards a new number: the program's way (the registry
// record in the editor's hands, the new number looked for on the match's cards, the narrowed tables, one
// transaction over the match's files and the registry's, the tables given back as they were) against
// SQLite doing the same directly: in one transaction over the three files (the aggregates' and the
// registry's attached to the cards'), the old and the new number's cards found with one scan of the cards,
// the competitor's cards changed by their rowids and the aggregate row by one UPDATE, the registry record
// changed; then only what the command shows read back (the first record of each table it gives back).
#include "CardsMatch.h"
#include "FastestRuns.h"
#include "app/ShooterUpdate.h"
#include "data/MatchData.h"
#include "data/TableLayouts.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/db/TableFile.h"

#include "RawSqlite.h"
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <vector>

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
        const QString registryPath = QDir(dir.path()).filePath(layouts::shooters().fileName);
        db::createTableFile(registryPath, layouts::shooters());
        sqlite3* registry = openRaw(registryPath);
        sqlite3_exec(registry, "INSERT INTO records (TROVAnumber, LastName, FirstName) VALUES ('X1', 'Shooter X1', 'First')",
                     nullptr, nullptr, nullptr);
        sqlite3_close(registry);

        // The match's list of non-members, without which no match opens.
        db::createTableFile(QDir(dir.path()).filePath(layouts::nShooters().fileName), layouts::nShooters());

        module = std::make_unique<TDataModule1>(nullptr);
        benchmatch::openMatchFolder(*module, dir.path());
    }
    ~Match()
    {
        module->closeDataSets();
        module.reset();
        sqlite3_close(cards);
        sqlite3_close(aggregates);
    }
};

// Made at first use and dropped at the end of main, while the application still stands: left to the
// statics' destructors at exit, its tables would close after the engine's own statics had gone.
std::unique_ptr<Match>& theMatch()
{
    static std::unique_ptr<Match> m;
    return m;
}

Match& match()
{
    if (!theMatch())
        theMatch() = std::make_unique<Match>();
    return *theMatch();
}

ShooterValues competitor(const char* number)
{
    ShooterValues s;
    s.number = QString::fromLatin1(number);
    s.lastName = "Shooter X1";
    s.firstName = "First";
    return s;
}

// The program's update: the competitor's registry record given its new number in the editor (as the
// competitor form leaves it), then Update Match Data, which posts it with the match's changes.
void programUpdate(const char* from, const char* to)
{
    db::Table& registry = *match().module->Shooters;
    db::Field* number = registry.fieldByName("TROVAnumber");
    for (registry.first(); !registry.eof() && number->asString() != QLatin1String(from);)
        registry.next();
    registry.edit();
    number->setAsString(QString::fromLatin1(to));
    UpdateMatchData(*match().module, {}, competitor(from), competitor(to));
}

void UpdateEightCards_Program(benchmark::State& state)
{
    bool forth = true;
    for (auto _ : state) {
        programUpdate(forth ? "X1" : "X2", forth ? "X2" : "X1");
        forth = !forth;
    }
    if (!forth)
        programUpdate("X2", "X1");
}

// The same work with SQLite directly: one transaction over the files (the aggregates' and the registry's
// attached to the cards'); one scan of the cards finds both the cards of the new number (there are none, or
// nothing is changed) and the competitor's, which are then changed by their rowids; the aggregate row
// changed with one UPDATE; then the first record of each table read, as the program gives its open tables
// back at their first record.
struct DirectUpdate {
    sqlite3* raw = nullptr;
    sqlite3_stmt* update[2] = {};
    sqlite3_stmt* first[2] = {};
    sqlite3_stmt* both = nullptr;
    sqlite3_stmt* member = nullptr;
    DirectUpdate()
    {
        raw = benchratio::openRaw(QDir(match().dir.path()).filePath("ScoreCard.db"));
        const QByteArray agg = QDir(match().dir.path()).filePath("AggScores.db").toUtf8();
        sqlite3_exec(raw, ("ATTACH '" + agg + "' AS agg").constData(), nullptr, nullptr, nullptr);
        const QByteArray reg = QDir(match().dir.path()).filePath("Shooters.db").toUtf8();
        sqlite3_exec(raw, ("ATTACH '" + reg + "' AS reg").constData(), nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(raw, "SELECT rowid, TROVAnumber = ?1 FROM main.records WHERE TROVAnumber IN (?1, ?2)", -1,
                           &both, nullptr);
        sqlite3_prepare_v2(raw, "UPDATE reg.records SET TROVAnumber = ?1 WHERE TROVAnumber = ?2", -1, &member, nullptr);
        const char* schemas[] = {"main", "agg"};
        for (int i = 0; i < 2; ++i) {
            const QByteArray table = QByteArray(schemas[i]) + ".records";
            const QByteArray which = i == 0 ? "rowid = ?3" : "TROVAnumber = ?3";
            sqlite3_prepare_v2(raw, "UPDATE " + table + " SET TROVAnumber = ?1, Shooter = ?2 WHERE " + which, -1,
                               &update[i], nullptr);
            sqlite3_prepare_v2(raw, "SELECT * FROM " + table + " ORDER BY rowid LIMIT 1", -1, &first[i], nullptr);
        }
    }
    ~DirectUpdate()
    {
        sqlite3_finalize(both);
        sqlite3_finalize(member);
        for (int i = 0; i < 2; ++i)
            for (sqlite3_stmt* stmt : {update[i], first[i]})
                sqlite3_finalize(stmt);
        sqlite3_close(raw);
    }
    void run(const char* from, const char* to)
    {
        const QByteArray shooter = QByteArray("Shooter X1: First (") + to + ")";
        sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_text(both, 1, to, -1, SQLITE_STATIC);
        sqlite3_bind_text(both, 2, from, -1, SQLITE_STATIC);
        std::vector<sqlite3_int64> theirs;
        bool taken = false;
        while (sqlite3_step(both) == SQLITE_ROW) {
            if (sqlite3_column_int(both, 1))
                taken = true;
            else
                theirs.push_back(sqlite3_column_int64(both, 0));
        }
        sqlite3_reset(both);
        if (taken) {
            sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
            return;
        }
        auto change = [&](sqlite3_stmt* stmt) {
            sqlite3_bind_text(stmt, 1, to, -1, SQLITE_STATIC);
            sqlite3_bind_text(stmt, 2, shooter.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(stmt);
            sqlite3_reset(stmt);
        };
        for (sqlite3_int64 row : theirs) {
            sqlite3_bind_int64(update[0], 3, row);
            change(update[0]);
        }
        // On purpose, a wrong answer leaves the aggregate row as it was.
        if (!benchsize::wrongAnswer()) {
            sqlite3_bind_text(update[1], 3, from, -1, SQLITE_STATIC);
            change(update[1]);
        }
        sqlite3_bind_text(member, 1, to, -1, SQLITE_STATIC);
        sqlite3_bind_text(member, 2, from, -1, SQLITE_STATIC);
        sqlite3_step(member);
        sqlite3_reset(member);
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
    const benchratio::Answer registry = benchratio::answerOfSql(
        QDir(match().dir.path()).filePath("Shooters.db"), "SELECT rowid, * FROM records WHERE TROVAnumber = 'X2' ORDER BY rowid");
    cards.more = "aggregate " + aggregates.text() + ", registry " + registry.text();
    return cards;
}

// Both sides once more from the same files, each read back after its change and then changed back by
// the same side: a direct side that gives a wrong answer on purpose leaves the files as the program would
// refuse to change them (the competitor's number on the aggregate row already), so that only it puts them
// back.
void checkAnswers()
{
    programUpdate("X1", "X2");
    const benchratio::Answer program = changedRows();
    programUpdate("X2", "X1");
    benchratio::Answer direct;
    {
        DirectUpdate update;
        update.run("X1", "X2");
        direct = changedRows();
        update.run("X2", "X1");
    }
    benchratio::answers("Update Match Data, 8 cards", program, direct);
}

BENCHMARK(UpdateEightCards_Program)->Iterations(4)->Apply(benchratio::sameRepetitions);
BENCHMARK(UpdateEightCards_SQLite)->Iterations(4)->Apply(benchratio::sameRepetitions);


} // namespace

int main(int argc, char** argv)
{
    return benchratio::run(argc, argv, "UpdateEightCards_Program", "UpdateEightCards_SQLite", "Update Match Data, 8 cards",
                           3, [] {
                               checkAnswers();
                               theMatch().reset();
                           },
                           [] { match(); });
}
