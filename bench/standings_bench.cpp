// Opening a State match of --cards cards (5,000 unless told) with every discipline and building every standings window, against
// SQLite reading the score-card file directly as the opening needs it: whether the match holds
// non-sanctioned cards asked in one query, then the same event-list selections and orders (every row and
// column read). Prints the ratio. Both sides answer with the rows of every list in order: each row's
// competitor number and total.
#include "BenchProgram.h"
#include "FastestRuns.h"
#include "RawSqlite.h"
#include "app/Main.h"
#include "data/MatchData.h"
#include "data/TableLayouts.h"
#include "platform/db/Table.h"
#include "platform/db/TableFile.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/sys/Registry.h"
#include "platform/ui/DataGrid.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <map>
#include <sqlite3.h>

namespace {

// Kind, event and the lists' condition as SQLite reads it (blanks as 0 or false, as the engine does).
struct List {
    const char* kind;
    const char* event;
};
const List lists_[] = {{"AP", "P"},  {"AP", "R"},   {"AP", "U"},   {"AP", "S"},  {"AP", "US"},  {"AP", "USIS"},
                      {"AP", "UAS"}, {"FP", "P"},  {"FP", "PAS"}, {"SB", "P"},  {"SB", "U"},   {"SB", "R"},
                      {"SB", "S"},  {"SB", "US"},  {"SB", "UAS"}, {"FS", "UFS"}, {"FS", "UASFS"}, {"BB", "P"},
                      {"BB", "U"},  {"BB", "R"},   {"BB", "S"},   {"BB", "US"}, {"BB", "UAS"}, {"HS", "UHS"},
                      {"HS", "UASHS"}};

struct Program {
    benchprogram::Folder folder;
    QString matchFolder = folder.matchFolder;
    QString cardFile;

    Program()
    {
        ui::IniFile ini(QDir(matchFolder).filePath("match.ini"));
        for (const char* key : {"StateMatch", "BB", "SB", "FP", "AP", "Combine"})
            ini.WriteString("Format", key, "True");
        ini.WriteString("Format", "LocalMatch", "False");
        ini.WriteString("Format", "Rounds", "60");
        ini.WriteString("Format", "Date", "2024-06-01");
        cardFile = QDir(matchFolder).filePath("ScoreCard.db");
        auto table = db::detail::TableFile::acquire(cardFile);
        const char* classes[] = {"INT", "AAA", "AA", "A", "B", "C"};
        table->begin();
        for (int i = 0; i < benchsize::cards(); ++i) {
            QVariantList r(table->columns().size());
            auto set = [&](const char* name, const QVariant& v) { r[table->columnIndex(name)] = v; };
            const List& list = lists_[i % std::size(lists_)];
            const int cls = (i * 7) % 6;
            const double banks[4] = {double(i % 11), double((i / 3) % 11), double((i / 7) % 11), double((i / 13) % 11)};
            set("TROVAnumber", QString::number(10000 + i));
            set("Kind", list.kind);
            set("Event", list.event);
            set("Class", classes[cls]);
            set("ClassNumber", double(cls));
            set("Shooter", QStringLiteral("Shooter %1: First (%2)").arg(i % 997).arg(10000 + i));
            set("Pistol", "Ruger");
            set("Chicken", banks[0]);
            set("Pig", banks[1]);
            set("Turkey", banks[2]);
            set("Ram", banks[3]);
            set("Total", banks[0] + banks[1] + banks[2] + banks[3]);
            set("ShootOff", double(i % 3));
            set("InState", i % 3 != 0);
            set("ReEntry", false);
            table->insertRow(r);
        }
        table->commit();
    }
};

Program& program()
{
    static Program p;
    return p;
}

// One list a window shows: its rows' numbers and totals in order, as a count and a checksum.
struct ListRows {
    long long rows = 0;
    std::uint64_t checksum = 0;
    bool operator<(const ListRows& o) const { return rows != o.rows ? rows < o.rows : checksum < o.checksum; }
};

// Every non-empty list of both sides, ordered by size (and checksum): the windows and the direct side
// take the lists in different orders.
std::vector<ListRows> programLists, directLists;

std::vector<ListRows> listRows(TMainForm& form)
{
    std::vector<ListRows> lists;
    for (QMdiSubWindow* window : form.ClientArea->subWindowList())
        for (ui::DataGrid* grid : window->findChildren<ui::DataGrid*>()) {
            db::DataSet* rows = grid->dataSet();
            if (!rows || !rows->active() || rows->isEmpty())
                continue;
            benchratio::Checksum sum;
            ListRows list;
            db::Field* number = rows->fieldByName("TROVAnumber");
            db::Field* total = rows->fieldByName("Total");
            for (rows->first(); !rows->eof(); rows->next(), ++list.rows) {
                sum.add(number->asString());
                sum.add(total->asFloat());
            }
            list.checksum = sum.value();
            lists.push_back(list);
        }
    std::sort(lists.begin(), lists.end());
    return lists;
}

benchratio::Answer answerOf(const std::vector<ListRows>& lists)
{
    benchratio::Checksum sum;
    long long rows = 0;
    for (const ListRows& list : lists) {
        sum.add(list.rows);
        sum.add(static_cast<long long>(list.checksum));
        rows += list.rows;
    }
    return benchratio::answerOf(rows, sum, "lists " + std::to_string(lists.size()));
}

// Steps a list's selection to its end, every row and column read as a cursor holds them; the numbers
// and totals (its first two columns) summed in order. Resets it.
ListRows readList(sqlite3_stmt* stmt)
{
    ListRows list;
    benchratio::Checksum sum;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        benchratio::readRowColumns(stmt);
        sum.add(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), sqlite3_column_bytes(stmt, 0)));
        sum.add(sqlite3_column_double(stmt, 1));
        ++list.rows;
    }
    sqlite3_reset(stmt);
    list.checksum = sum.value();
    return list;
}

void OpenMatchWithStandings(benchmark::State& state)
{
    TMainForm form;
    TDataModule1 module;
    form.resize(1200, 900);
    int windows = 0;
    for (auto _ : state) {
        form.MatchFolder = program().matchFolder;
        form.OpenMatchDatabase(form.MatchFolder);
        form.ShowMatchStatus();
        form.OpenMatchViews();
        form.ArrangeMatchWindows();
        QApplication::processEvents();
        windows = int(form.ClientArea->subWindowList().size());
        state.PauseTiming();
        programLists = listRows(form);
        form.FileCloseItemClick();
        state.ResumeTiming();
    }
    state.counters["windows"] = windows;
}

// The direct side does what opening the match needs of the card file: it opens the file, asks in one
// query whether the match holds a non-sanctioned card (its Kind begins with N), then selects every event
// list in the program's order (blanks as 0, equal keys in stored order) and reads each row whole.
void SqliteDirect(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<ListRows> lists;
        sqlite3* handle = nullptr;
        sqlite3_open_v2(program().cardFile.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* nonSanctioned = nullptr;
        sqlite3_prepare_v2(handle, "SELECT 1 FROM records WHERE Kind LIKE 'N%' LIMIT 1", -1, &nonSanctioned, nullptr);
        benchmark::DoNotOptimize(sqlite3_step(nonSanctioned) == SQLITE_ROW);
        sqlite3_finalize(nonSanctioned);
        for (const List& list : lists_) {
            // The Half Scale Unlimited Any Sight list takes either spelling of its event, as the program's does.
            const QString event = qstrcmp(list.event, "UASHS") == 0 ? QStringLiteral("Event IN ('UHSAS', 'UASHS')")
                                                                    : QStringLiteral("Event = '%1'").arg(list.event);
            for (int inState = 1; inState >= 0; --inState) {
                // On purpose, a wrong answer selects every list lowest total first.
                const QString sql = QStringLiteral(
                                        "SELECT TROVAnumber, coalesce(Total, 0), * FROM records WHERE %1 AND Kind = "
                                        "'%2' AND coalesce(InState, 0) = %3 "
                                        "ORDER BY Kind, Event, coalesce(ClassNumber, 0), coalesce(Total, 0) %4, "
                                        "coalesce(ShootOff, 0) DESC, coalesce(Ram, 0) DESC, coalesce(Turkey, 0) DESC, "
                                        "coalesce(Pig, 0) DESC, coalesce(Chicken, 0) DESC, rowid")
                                        .arg(event, list.kind)
                                        .arg(inState)
                                        .arg(benchsize::wrongAnswer() ? QStringLiteral("ASC") : QStringLiteral("DESC"));
                sqlite3_stmt* stmt = nullptr;
                sqlite3_prepare_v2(handle, sql.toUtf8().constData(), -1, &stmt, nullptr);
                const ListRows list = readList(stmt);
                sqlite3_finalize(stmt);
                if (list.rows > 0)
                    lists.push_back(list);
            }
        }
        sqlite3_close(handle);
        std::sort(lists.begin(), lists.end());
        directLists = std::move(lists);
    }
}

BENCHMARK(OpenMatchWithStandings)->Iterations(3)->Apply(benchratio::sameRepetitions);
BENCHMARK(SqliteDirect)->Iterations(3)->Apply(benchratio::sameRepetitions);


} // namespace

int main(int argc, char** argv)
{
    benchsize::start(argc, argv);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    program(); // built before any case is timed
    benchratio::Fastest runs; // the best repetition of each: other work on the machine only adds time
    benchmark::RunSpecifiedBenchmarks(&runs);
    runs.pair("OpenMatchWithStandings", "SqliteDirect", "Opening a match with every standings window", 3);
    benchratio::answers("Opening a match with every standings window", answerOf(programLists), answerOf(directLists));
    benchmark::Shutdown();
    return benchratio::finish();
}
