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
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <string>

namespace {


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
        for (int card = 0; card < benchsize::cards(); ++card) {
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

// Walks every card through a table cursor, every field read in its type; each value goes to sink. Returns
// the rows walked.
template <class Sink>
int walkEngine(db::Table& table, Sink& sink)
{
    int rows = 0;
    table.open();
    const int count = table.fieldCount();
    for (table.first(); !table.eof(); table.next(), ++rows) {
        for (int i = 0; i < count; ++i) {
            db::Field* f = table.field(i);
            switch (f->dataType()) {
            case db::FieldType::String: sink.text(f->asString()); break;
            case db::FieldType::Boolean: sink.number(f->asBoolean() ? 1 : 0); break;
            case db::FieldType::Integer:
            case db::FieldType::SmallInt: sink.number(f->asInteger()); break;
            default: sink.number(f->asFloat()); break;
            }
        }
    }
    table.close();
    return rows;
}

// The same walk with a prepared SELECT of every column, a blank text read as an empty one.
template <class Sink>
int walkDirect(sqlite3_stmt* select, const db::TableLayout& layout, Sink& sink)
{
    int rows = 0;
    while (sqlite3_step(select) == SQLITE_ROW) {
        ++rows;
        if (benchsize::wrongAnswer() && rows == 1)
            continue; // on purpose: the first card left unread
        for (int c = 0; c < layout.columns.size(); ++c) {
            switch (layout.columns[c].type) {
            case db::FieldType::String:
                sink.text(sqlite3_column_type(select, c) == SQLITE_NULL
                              ? QString()
                              : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(select, c)),
                                                  sqlite3_column_bytes(select, c)));
                break;
            case db::FieldType::Boolean:
            case db::FieldType::Integer:
            case db::FieldType::SmallInt: sink.number(sqlite3_column_int(select, c)); break;
            default: sink.number(sqlite3_column_double(select, c)); break;
            }
        }
    }
    sqlite3_reset(select);
    return rows;
}

// What the timed walks do with a value: add it up.
struct Sum {
    double sum = 0;
    qsizetype chars = 0;
    void text(const QString& t) { chars += t.size(); }
    void number(double d) { sum += d; }
};

// What the check does with it: a checksum of every value in order.
struct Check {
    benchratio::Checksum sum;
    void text(const QString& t) { sum.add(t); }
    void number(double d) { sum.add(d); }
};

sqlite3_stmt* prepareWalk(const db::TableLayout& layout)
{
    QStringList names;
    for (const auto& column : layout.columns)
        names << QStringLiteral("\"%1\"").arg(column.name);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(match().raw, QStringLiteral("SELECT %1 FROM records").arg(names.join(',')).toUtf8().constData(),
                       -1, &select, nullptr);
    return select;
}

void WalkCards_Engine(benchmark::State& state)
{
    db::Table table(match().database.get(), "ScoreCard.DB");
    for (auto _ : state) {
        Sum sum;
        walkEngine(table, sum);
        benchmark::DoNotOptimize(sum.sum);
        benchmark::DoNotOptimize(sum.chars);
    }
}

void WalkCards_SQLite(benchmark::State& state)
{
    const db::TableLayout layout = layouts::scoreCard();
    sqlite3_stmt* select = prepareWalk(layout);
    for (auto _ : state) {
        Sum sum;
        walkDirect(select, layout, sum);
        benchmark::DoNotOptimize(sum.sum);
        benchmark::DoNotOptimize(sum.chars);
    }
    sqlite3_finalize(select);
}

void flagEngine(db::Table& table, db::Field* picked, bool flag)
{
    db::Transaction transaction(match().database.get());
    for (table.first(); !table.eof(); table.next()) {
        table.edit();
        picked->setAsBoolean(flag);
        table.post();
    }
    transaction.commit();
}

void flagDirect(sqlite3_stmt* update, bool flag)
{
    sqlite3_exec(match().raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_bind_int(update, 1, flag ? 1 : 0);
    sqlite3_step(update);
    sqlite3_reset(update);
    sqlite3_exec(match().raw, "COMMIT", nullptr, nullptr, nullptr);
}

sqlite3_stmt* prepareFlag()
{
    sqlite3_stmt* update = nullptr;
    // On purpose, a wrong answer leaves the first card's flag as it was.
    sqlite3_prepare_v2(match().raw,
                       benchsize::wrongAnswer() ? "UPDATE records SET Picked = ? WHERE rowid > 1" : "UPDATE records SET Picked = ?",
                       -1, &update, nullptr);
    return update;
}

// The cards whose flag the file holds set.
long long flagsSet()
{
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(match().raw, "SELECT count(*) FROM records WHERE coalesce(Picked, 0) <> 0", -1, &count, nullptr);
    sqlite3_step(count);
    const long long set = sqlite3_column_int64(count, 0);
    sqlite3_finalize(count);
    return set;
}

// The fewest cards a timed iteration of each side flagged (counted in the file), and how many it ran.
struct Flagged {
    long long fewest = -1;
    long long iterations = 0;
};
std::map<std::string, Flagged>& flagged()
{
    static std::map<std::string, Flagged> f;
    return f;
}

// Every timed iteration starts from the same stored state, every card's flag cleared (by the side's own
// means, untimed), and sets every one: a post writes only the values that change, so an iteration that
// found the flags set already would write nothing. The cards it flagged are counted in the file after it;
// BENCH_PER_ITERATION=1 prints each iteration's time and count.
template <class Clear, class Flag>
void flagEveryIteration(benchmark::State& state, const char* side, Clear clear, Flag flag)
{
    Flagged& mine = flagged()[side];
    for (auto _ : state) {
        state.PauseTiming();
        clear();
        const long long before = flagsSet();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        flag();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        const long long changed = flagsSet() - before;
        mine.fewest = mine.fewest < 0 ? changed : std::min(mine.fewest, changed);
        ++mine.iterations;
        if (qEnvironmentVariableIntValue("BENCH_PER_ITERATION"))
            std::fprintf(stderr, "%s flagging, iteration %lld: %.1f ms, %lld of %d cards flagged\n", side, mine.iterations, ms,
                         changed, benchsize::cards());
        state.ResumeTiming();
    }
    state.counters["fewest_flagged"] = double(mine.fewest);
}

void FlagAllCards_Engine(benchmark::State& state)
{
    db::Table table(match().database.get(), "ScoreCard.DB");
    table.open();
    db::Field* picked = table.fieldByName("Picked");
    flagEveryIteration(
        state, "program", [&] { flagEngine(table, picked, false); }, [&] { flagEngine(table, picked, true); });
}

void FlagAllCards_SQLite(benchmark::State& state)
{
    sqlite3_stmt* update = prepareFlag();
    sqlite3_stmt* clear = nullptr;
    sqlite3_prepare_v2(match().raw, "UPDATE records SET Picked = 0", -1, &clear, nullptr);
    flagEveryIteration(
        state, "direct",
        [&] {
            sqlite3_step(clear);
            sqlite3_reset(clear);
        },
        [&] { flagDirect(update, true); });
    sqlite3_finalize(clear);
    sqlite3_finalize(update);
}

// The flags as the file holds them: how many are set, and a checksum of every card's in order.
benchratio::Answer flagsInFile()
{
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(match().raw, "SELECT rowid, coalesce(Picked, 0) FROM records ORDER BY rowid", -1, &select, nullptr);
    benchratio::Checksum sum;
    long long set = 0;
    while (sqlite3_step(select) == SQLITE_ROW) {
        sum.add(static_cast<long long>(sqlite3_column_int64(select, 0)));
        sum.add(sqlite3_column_int(select, 1));
        set += sqlite3_column_int(select, 1);
    }
    sqlite3_finalize(select);
    return {set, sum.value(), {}};
}

// Both sides once more, from the same cards: the walks' values, and the flags each side leaves in the file.
void checkAnswers()
{
    const db::TableLayout layout = layouts::scoreCard();
    {
        db::Table table(match().database.get(), "ScoreCard.DB");
        Check program, direct;
        const int programRows = walkEngine(table, program);
        sqlite3_stmt* select = prepareWalk(layout);
        const int directRows = walkDirect(select, layout, direct);
        sqlite3_finalize(select);
        benchratio::answers("Walking the cards through a cursor", benchratio::answerOf(programRows, program.sum),
                            benchratio::answerOf(directRows, direct.sum));
    }
    sqlite3_stmt* update = prepareFlag();
    flagDirect(update, false);
    {
        db::Table table(match().database.get(), "ScoreCard.DB");
        table.open();
        flagEngine(table, table.fieldByName("Picked"), true);
    }
    benchratio::Answer program = flagsInFile();
    flagDirect(update, false);
    flagDirect(update, true);
    benchratio::Answer direct = flagsInFile();
    sqlite3_finalize(update);
    // And what every timed iteration did: each must have flagged every card, or it did not do the whole
    // work (and two sides that both did less are no pair either).
    const std::string cards = QLocale(QLocale::English).toString(benchsize::cards()).toStdString();
    const std::string whole = "every timed iteration flagged all " + cards + " cards";
    auto timed = [&](const char* side) {
        const Flagged& f = flagged()[side];
        return f.fewest == benchsize::cards()
            ? whole
            : "a timed iteration flagged only " + std::to_string(f.fewest) + " of " + cards + " cards";
    };
    program.more = timed("program");
    direct.more = timed("direct");
    if (program.more != whole && direct.more != whole)
        direct.more += ", where every one must flag all " + cards;
    benchratio::answers("Flagging the cards through a cursor", program, direct);
}

BENCHMARK(WalkCards_Engine)->Iterations(3)->Apply(benchratio::sameRepetitions);
BENCHMARK(WalkCards_SQLite)->Iterations(3)->Apply(benchratio::sameRepetitions);
BENCHMARK(FlagAllCards_Engine)->Iterations(3)->Apply(benchratio::sameRepetitions);
BENCHMARK(FlagAllCards_SQLite)->Iterations(3)->Apply(benchratio::sameRepetitions);


} // namespace

int main(int argc, char** argv)
{
    benchsize::start(argc, argv);
    benchmark::Initialize(&argc, argv);
    match(); // built before any case is timed
    benchratio::Fastest runs; // the best repetition of each: other work on the machine only adds time
    benchmark::RunSpecifiedBenchmarks(&runs);
    runs.pair("WalkCards_Engine", "WalkCards_SQLite", "Walking the cards through a cursor", 2);
    runs.pair("FlagAllCards_Engine", "FlagAllCards_SQLite", "Flagging the cards through a cursor", 3);
    checkAnswers();
    benchmark::Shutdown();
    return benchratio::finish();
}
