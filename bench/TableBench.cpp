// The table engine against SQLite doing the same work directly, in the same run; each pair is printed
// as a ratio at the end.
#include "FastestRuns.h"
#include "data/TableLayouts.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/db/TableFile.h"
#include "platform/db/Transaction.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <string>

namespace {

constexpr int kCards = 5000;

// Texts as a match has them: numbers and names differ per card, codes repeat.
QString cardText(const QString& column, int card)
{
    static const char* kinds[] = {"BB", "HS", "SB", "FS", "FP", "AP"};
    static const char* events[] = {"P", "R", "S", "U", "US", "UAS"};
    static const char* classes[] = {"INT", "AAA", "AA", "A", "B", "C", "UNC"};
    if (column == QLatin1String("TROVAnumber"))
        return QString::number(10000 + card);
    if (column == QLatin1String("Shooter"))
        return QStringLiteral("Shooter%1, First%2: (%3)").arg(card).arg(card % 300).arg(10000 + card);
    if (column == QLatin1String("Kind"))
        return QLatin1String(kinds[card % 6]);
    if (column == QLatin1String("Event"))
        return QLatin1String(events[card % 6]);
    if (column == QLatin1String("Class") || column == QLatin1String("ClassFired"))
        return QLatin1String(classes[card % 7]);
    if (column == QLatin1String("Pistol"))
        return QStringLiteral("Pistol model %1").arg(card % 40);
    if (column == QLatin1String("State"))
        return QStringLiteral("State %1").arg(card % 50);
    return {}; // Notes: empty
}

struct Match {
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<db::Session> session;
    std::unique_ptr<db::Database> database;
    std::unique_ptr<db::Table> holder; // keeps the file's connection open, as the program does
    sqlite3* raw = nullptr;

    Match()
    {
        const db::TableLayout layout = layouts::scoreCard();
        path = QDir(dir.path()).filePath(layout.fileName);
        db::createTableFile(path, layout);
        sqlite3_open(path.toUtf8().constData(), &raw);
        sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
        QStringList names, marks;
        for (const auto& column : layout.columns) {
            names << QStringLiteral("\"%1\"").arg(column.name);
            marks << QStringLiteral("?");
        }
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(raw, QStringLiteral("INSERT INTO records (%1) VALUES (%2)").arg(names.join(','), marks.join(','))
                                    .toUtf8().constData(), -1, &insert, nullptr);
        for (int card = 0; card < kCards; ++card) {
            for (int c = 0; c < layout.columns.size(); ++c) {
                const auto& column = layout.columns[c];
                if (column.type == db::FieldType::String) {
                    const QByteArray text = cardText(column.name, card).left(column.size).toUtf8();
                    if (text.isEmpty())
                        sqlite3_bind_null(insert, c + 1);
                    else
                        sqlite3_bind_text(insert, c + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
                } else if (column.type == db::FieldType::Boolean) {
                    sqlite3_bind_int(insert, c + 1, (card + c) % 2);
                } else if (column.name == QLatin1String("Converted")) {
                    sqlite3_bind_null(insert, c + 1);
                } else {
                    sqlite3_bind_double(insert, c + 1, (card * 7 + c) % 60);
                }
            }
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        session = std::make_unique<db::Session>("Bench");
        database = std::make_unique<db::Database>(session.get(), "Scores");
        database->setParams({"Path=" + dir.path()});
        holder = std::make_unique<db::Table>(database.get(), "ScoreCard.DB");
        holder->open();
    }
    ~Match()
    {
        holder.reset();
        database.reset();
        sqlite3_close(raw);
    }
};

Match& match()
{
    static Match m;
    return m;
}

void WalkCards_Engine(benchmark::State& state)
{
    db::Table table(match().database.get(), "ScoreCard.DB");
    for (auto _ : state) {
        table.open();
        double sum = 0;
        qsizetype chars = 0;
        const int count = table.fieldCount();
        for (table.first(); !table.eof(); table.next()) {
            for (int i = 0; i < count; ++i) {
                db::Field* f = table.field(i);
                switch (f->dataType()) {
                case db::FieldType::String: chars += f->asString().size(); break;
                case db::FieldType::Boolean: sum += f->asBoolean() ? 1 : 0; break;
                case db::FieldType::Integer:
                case db::FieldType::SmallInt: sum += f->asInteger(); break;
                default: sum += f->asFloat(); break;
                }
            }
        }
        table.close();
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
    }
}

void WalkCards_SQLite(benchmark::State& state)
{
    const db::TableLayout layout = layouts::scoreCard();
    QStringList names;
    for (const auto& column : layout.columns)
        names << QStringLiteral("\"%1\"").arg(column.name);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(match().raw, QStringLiteral("SELECT %1 FROM records").arg(names.join(',')).toUtf8().constData(),
                       -1, &select, nullptr);
    for (auto _ : state) {
        double sum = 0;
        qsizetype chars = 0;
        while (sqlite3_step(select) == SQLITE_ROW) {
            for (int c = 0; c < layout.columns.size(); ++c) {
                switch (layout.columns[c].type) {
                case db::FieldType::String:
                    if (sqlite3_column_type(select, c) != SQLITE_NULL)
                        chars += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(select, c)),
                                               sqlite3_column_bytes(select, c)).size();
                    break;
                case db::FieldType::Boolean:
                case db::FieldType::Integer:
                case db::FieldType::SmallInt: sum += sqlite3_column_int(select, c); break;
                default: sum += sqlite3_column_double(select, c); break;
                }
            }
        }
        sqlite3_reset(select);
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
    }
    sqlite3_finalize(select);
}

void FlagAllCards_Engine(benchmark::State& state)
{
    db::Table table(match().database.get(), "ScoreCard.DB");
    table.open();
    db::Field* picked = table.fieldByName("Picked");
    bool flag = true;
    for (auto _ : state) {
        db::Transaction transaction(match().database.get());
        for (table.first(); !table.eof(); table.next()) {
            table.edit();
            picked->setAsBoolean(flag);
            table.post();
        }
        transaction.commit();
        flag = !flag;
    }
}

void FlagAllCards_SQLite(benchmark::State& state)
{
    sqlite3_stmt* update = nullptr;
    sqlite3_prepare_v2(match().raw, "UPDATE records SET Picked = ?", -1, &update, nullptr);
    bool flag = true;
    for (auto _ : state) {
        sqlite3_exec(match().raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_int(update, 1, flag ? 1 : 0);
        sqlite3_step(update);
        sqlite3_reset(update);
        sqlite3_exec(match().raw, "COMMIT", nullptr, nullptr, nullptr);
        flag = !flag;
    }
    sqlite3_finalize(update);
}

BENCHMARK(WalkCards_Engine)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(WalkCards_SQLite)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(FlagAllCards_Engine)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(FlagAllCards_SQLite)->Unit(benchmark::kMillisecond)->Repetitions(5);


} // namespace

int main(int argc, char** argv)
{
    platform::prepareProcess();
    benchmark::Initialize(&argc, argv);
    benchratio::Fastest runs; // the best repetition of each: other work on the machine only adds time
    benchmark::RunSpecifiedBenchmarks(&runs);
    runs.pair("WalkCards_Engine", "WalkCards_SQLite", "Walking 5,000 cards through a cursor", 2);
    runs.pair("FlagAllCards_Engine", "FlagAllCards_SQLite", "Flagging 5,000 cards through a cursor", 3);
    benchmark::Shutdown();
    return 0;
}
