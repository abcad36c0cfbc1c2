// Picking every award and marking every tie of a match (the flags cleared first), against the same done
// directly with SQLite: in one transaction the flags cleared with one UPDATE, the cards read once with one
// SELECT, the awards and ties decided with the program's own rule functions over the lists in memory, and
// the marks written back with one prepared UPDATE per changed card. Prints the ratios.
//
// Both sides read the cards from the file in every timed iteration: the direct side with its SELECT, the
// program by refreshing the score-card table the data module holds open (its records read anew) before it
// picks or marks. Left to work on the records the table held already, the program would read no card
// while the direct side reads them all.
#include "CardsMatch.h"
#include "DirectAwards.h"
#include "FastestRuns.h"
#include "RawSqlite.h"
#include "data/CardNotes.h"
#include "data/MatchData.h"
#include "data/TableLayouts.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/db/TableFile.h"
#include "results/work/Awards.h"
#include "results/work/TieMarking.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <deque>
#include <map>
#include <sqlite3.h>

namespace {

OpenMatch regionalMatch();

struct Match {
    QTemporaryDir dir;
    OpenMatch settings = regionalMatch(); // the open match the module refers to
    std::unique_ptr<TDataModule1> module;
    QString file;

    Match()
    {
        layouts::writeTemplate(dir.path());
        QFile::remove(QDir(dir.path()).filePath("ShootOff.db"));
        file = QDir(dir.path()).filePath("ScoreCard.db");
        auto table = db::detail::TableFile::acquire(file);
        const char* kinds[] = {"BB", "BB", "SB", "SB", "HS", "FS", "AP", "FP", "N1"};
        const char* events[][6] = {{"P", "R", "U", "S", "US", "UAS"}, {"P", "R", "U", "S", "US", "UAS"},
                                   {"P", "R", "U", "S", "US", "UAS"}, {"P", "R", "U", "S", "US", "UAS"},
                                   {"UHS", "UASHS", "UHS", "UHS", "UASHS", "UHS"},
                                   {"UFS", "UASFS", "UFS", "UFS", "UASFS", "UFS"},
                                   {"P", "R", "U", "S", "USIS", "UAS"}, {"P", "PAS", "P", "PAS", "P", "PAS"},
                                   {"Rifle", "Rifle", "Rifle", "Rifle", "Rifle", "Rifle"}};
        const char* classes[] = {"INT", "AAA", "AA", "A", "B", "C", "UNC"};
        const int columns = int(layouts::scoreCard().columns.size());
        table->begin();
        for (int i = 0; i < benchsize::cards(); ++i) {
            QVariantList r(columns);
            auto set = [&](const char* name, const QVariant& v) { r[table->columnIndex(name)] = v; };
            const int k = i % 9;
            const double banks[4] = {double(i % 11), double((i / 3) % 11), double((i / 7) % 11), double((i / 13) % 11)};
            set("TROVAnumber", QString::number(10000 + i));
            set("Kind", kinds[k]);
            set("Event", events[k][(i / 9) % 6]);
            set("Class", classes[(i * 7) % 7]);
            set("Shooter", QStringLiteral("Shooter %1: First (%2)").arg(i % 997).arg(10000 + i));
            set("Chicken", banks[0]);
            set("Pig", banks[1]);
            set("Turkey", banks[2]);
            set("Ram", banks[3]);
            set("Total", banks[0] + banks[1] + banks[2] + banks[3]);
            if (i % 5 == 0)
                set("ShootOff", double(i % 3));
            set("InState", i % 3 != 0);
            set("ReEntry", i % 17 == 0);
            table->insertRow(r);
        }
        table->commit();
        module = std::make_unique<TDataModule1>();
        module->setOpenMatch(&settings);
        benchmatch::openMatchFolder(*module, dir.path());
    }
};

Match& match()
{
    static Match m;
    return m;
}

void EnginePickAll(benchmark::State& state)
{
    const OpenMatch regional = regionalMatch();
    for (auto _ : state) {
        match().module->ScoreCards->refresh(); // the cards read from the file, as the direct side reads them
        awards::PickLeaders(*match().module, regional);
    }
}

OpenMatch regionalMatch()
{
    OpenMatch regional;
    regional.setLevel(MatchLevel::Regional); // of 40 rounds: a converted score is the total
    regional.SecondPlaceMin = 2;
    regional.ThirdPlaceMin = 3;
    regional.AwardPlaces = 3;
    regional.HasBB = regional.HasSB = regional.HasFP = regional.HasAP = regional.HasNSCards = true;
    regional.NSNames = {"Vintage Rifle", "", "", ""};
    return regional;
}

// What the direct side knows of the match beside its cards: the award settings, and no "ShootOff.db".
awards::PickContext directContext()
{
    awards::PickContext context;
    context.match = regionalMatch();
    return context;
}

void directPicks(sqlite3* handle)
{
    benchawards::DirectCards cards(handle);
    benchawards::pickDirect(cards, regionalMatch(), directContext());
    cards.write();
}

void directTies(sqlite3* handle)
{
    benchawards::DirectCards cards(handle);
    benchawards::markTiesDirect(cards, regionalMatch());
    cards.write();
}

sqlite3* openCards() { return benchratio::openRaw(match().file); }

void SqliteAwardQueries(benchmark::State& state)
{
    sqlite3* handle = openCards();
    for (auto _ : state)
        directPicks(handle);
    sqlite3_close(handle);
}

void EngineMarkTies(benchmark::State& state)
{
    const OpenMatch regional = regionalMatch();
    for (auto _ : state) {
        match().module->ScoreCards->refresh(); // the cards read from the file, as the direct side reads them
        awards::MarkTiedScores(*match().module, regional, {});
    }
}

void SqliteTieQueries(benchmark::State& state)
{
    sqlite3* handle = openCards();
    for (auto _ : state)
        directTies(handle);
    sqlite3_close(handle);
}

// Every card's marks as the file holds them.
benchratio::Answer marks()
{
    return benchratio::answerOfSql(match().file, "SELECT rowid, coalesce(Picked, 0), coalesce(Champion, 0), coalesce(First, 0), "
                                                 "coalesce(Second, 0), coalesce(Third, 0), coalesce(Tied, 0), "
                                                 "coalesce(MatReportRank, 0), coalesce(Notes, '') FROM records ORDER BY rowid");
}

// Both sides once more from the same cards: the marks each leaves in the file.
void checkAnswers()
{
    awards::PickLeaders(*match().module, regionalMatch());
    const benchratio::Answer programPicks = marks();
    sqlite3* handle = openCards();
    directPicks(handle);
    const benchratio::Answer picks = marks();
    awards::MarkTiedScores(*match().module, regionalMatch(), {});
    const benchratio::Answer programTies = marks();
    directTies(handle);
    const benchratio::Answer ties = marks();
    sqlite3_close(handle);
    benchratio::answers("Picking every award", programPicks, picks);
    benchratio::answers("Marking every tie", programTies, ties);
}

BENCHMARK(EnginePickAll)->Iterations(3)->Apply(benchratio::sameRepetitions);
BENCHMARK(SqliteAwardQueries)->Iterations(3)->Apply(benchratio::sameRepetitions);
BENCHMARK(EngineMarkTies)->Iterations(3)->Apply(benchratio::sameRepetitions);
BENCHMARK(SqliteTieQueries)->Iterations(3)->Apply(benchratio::sameRepetitions);

} // namespace

int main(int argc, char** argv)
{
    benchsize::start(argc, argv);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    match(); // built before any case is timed
    benchratio::Fastest runs; // the fastest repetition of each: other work on the machine only adds time
    benchmark::RunSpecifiedBenchmarks(&runs);
    runs.pair("EnginePickAll", "SqliteAwardQueries", "Picking every award", 3);
    runs.pair("EngineMarkTies", "SqliteTieQueries", "Marking every tie", 3);
    checkAnswers();
    benchmark::Shutdown();
    return benchratio::finish();
}
