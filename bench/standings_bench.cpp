// Opening a 5,000-card State match with every discipline and building every standings window, against
// SQLite reading the score-card file directly as the opening does: every card once, then the same
// event-list selections and orders (every row and column read). Prints the ratio.
#include "FastestRuns.h"
#include "app/Main.h"
#include "data/MatchData.h"
#include "data/TableLayouts.h"
#include "platform/db/Table.h"
#include "platform/db/TableFile.h"
#include "platform/ui/IniFile.h"
#include "platform/ui/ProgramFolder.h"
#include "platform/ui/Registry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <sqlite3.h>

namespace {

// Kind, event and the lists' condition as SQLite reads it (blanks as 0 or false, as the engine does).
struct List {
    const char* kind;
    const char* event;
};
const List lists[] = {{"AP", "P"},  {"AP", "R"},   {"AP", "U"},   {"AP", "S"},  {"AP", "US"},  {"AP", "USIS"},
                      {"AP", "UAS"}, {"FP", "P"},  {"FP", "PAS"}, {"SB", "P"},  {"SB", "U"},   {"SB", "R"},
                      {"SB", "S"},  {"SB", "US"},  {"SB", "UAS"}, {"FS", "UFS"}, {"FS", "UASFS"}, {"BB", "P"},
                      {"BB", "U"},  {"BB", "R"},   {"BB", "S"},   {"BB", "US"}, {"BB", "UAS"}, {"HS", "UHS"},
                      {"HS", "UASHS"}};

struct Program {
    QTemporaryDir dir;
    QString matchFolder;
    QString cardFile;

    Program()
    {
        ui::setRegistryFolder(QDir(dir.path()).filePath("registry"));
        ui::setProgramFolder(dir.path());
        const QString templ = QDir(dir.path()).filePath("Template");
        layouts::writeTemplate(templ);
        const QString matches = QDir(dir.path()).filePath("Matches");
        layouts::supplyRegistry(templ, matches);
        matchFolder = QDir(matches).filePath("1-6-2024");
        QDir().mkpath(matchFolder);
        for (const QString& name : layouts::templateFileNames())
            QFile::copy(QDir(templ).filePath(name), QDir(matchFolder).filePath(name));
        QFile::copy(QDir(templ).filePath("ScoreCard.db"), QDir(matchFolder).filePath("MWriteup.db"));
        QFile::copy(QDir(templ).filePath("ScoreCard.val"), QDir(matchFolder).filePath("MWriteup.val"));
        QFile::remove(QDir(matchFolder).filePath("HighScores.db"));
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
        for (int i = 0; i < 5000; ++i) {
            QVariantList r(table->columns().size());
            auto set = [&](const char* name, const QVariant& v) { r[table->columnIndex(name)] = v; };
            const List& list = lists[i % std::size(lists)];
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
        form.FileCloseItemClick();
        state.ResumeTiming();
    }
    state.counters["windows"] = windows;
}

// The direct side does what opening the match does with the card file: it opens the file, reads every
// card whole once (the program's card table holds them all from the opening on) asking each whether it
// is a non-sanctioned one (its Kind begins with N), then selects every event list in the program's order
// (blanks as 0, equal keys in stored order) and reads each row whole.
void SqliteDirect(benchmark::State& state)
{
    qint64 rows = 0;
    for (auto _ : state) {
        rows = 0;
        sqlite3* handle = nullptr;
        sqlite3_open_v2(program().cardFile.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* all = nullptr;
        sqlite3_prepare_v2(handle, "SELECT * FROM records ORDER BY rowid", -1, &all, nullptr);
        const int kindColumn = [&] {
            for (int c = 0; c < sqlite3_column_count(all); ++c)
                if (qstrcmp(sqlite3_column_name(all, c), "Kind") == 0)
                    return c;
            return -1;
        }();
        bool nonSanctioned = false;
        while (sqlite3_step(all) == SQLITE_ROW) {
            const int n = sqlite3_column_count(all);
            for (int c = 0; c < n; ++c) {
                if (sqlite3_column_type(all, c) == SQLITE_TEXT) {
                    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(all, c)),
                                                           sqlite3_column_bytes(all, c));
                    if (c == kindColumn)
                        nonSanctioned = nonSanctioned || text.startsWith(QLatin1Char('N'), Qt::CaseInsensitive);
                    benchmark::DoNotOptimize(text);
                } else {
                    benchmark::DoNotOptimize(sqlite3_column_double(all, c));
                }
            }
        }
        sqlite3_finalize(all);
        benchmark::DoNotOptimize(nonSanctioned);
        for (const List& list : lists) {
            // The Half Scale Unlimited Any Sight list takes either spelling of its event, as the program's does.
            const QString event = qstrcmp(list.event, "UASHS") == 0 ? QStringLiteral("Event IN ('UHSAS', 'UASHS')")
                                                                    : QStringLiteral("Event = '%1'").arg(list.event);
            for (int inState = 1; inState >= 0; --inState) {
                const QString sql =
                    QStringLiteral("SELECT * FROM records WHERE %1 AND Kind = '%2' AND coalesce(InState, 0) = %3 "
                                   "ORDER BY Kind, Event, coalesce(ClassNumber, 0), coalesce(Total, 0) DESC, "
                                   "coalesce(ShootOff, 0) DESC, coalesce(Ram, 0) DESC, coalesce(Turkey, 0) DESC, "
                                   "coalesce(Pig, 0) DESC, coalesce(Chicken, 0) DESC, rowid")
                        .arg(event, list.kind)
                        .arg(inState);
                sqlite3_stmt* stmt = nullptr;
                sqlite3_prepare_v2(handle, sql.toUtf8().constData(), -1, &stmt, nullptr);
                while (sqlite3_step(stmt) == SQLITE_ROW) {
                    const int n = sqlite3_column_count(stmt);
                    for (int c = 0; c < n; ++c) {
                        if (sqlite3_column_type(stmt, c) == SQLITE_TEXT)
                            benchmark::DoNotOptimize(QString::fromUtf8(
                                reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)), sqlite3_column_bytes(stmt, c)));
                        else
                            benchmark::DoNotOptimize(sqlite3_column_double(stmt, c));
                    }
                    ++rows;
                }
                sqlite3_finalize(stmt);
            }
        }
        sqlite3_close(handle);
    }
    state.counters["rows"] = double(rows);
}

BENCHMARK(OpenMatchWithStandings)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(SqliteDirect)->Unit(benchmark::kMillisecond)->Repetitions(5);


} // namespace

int main(int argc, char** argv)
{
    platform::prepareProcess();
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchratio::Fastest runs; // the best repetition of each: other work on the machine only adds time
    benchmark::RunSpecifiedBenchmarks(&runs);
    runs.pair("OpenMatchWithStandings", "SqliteDirect", "Opening a 5,000-card match with every standings window", 3);
    benchmark::Shutdown();
    return 0;
}
