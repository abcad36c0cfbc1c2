// Commit of the relay set-up: a schedule of --cards slots (5,000 unless told) written into "Relays.db" through the
// table engine, against SQLite emptying the same file and inserting the same rows directly in one transaction. Both
// sides run in turn, round by round; the RATIO line compares the fastest run of each.
#include "FastestRuns.h"
#include "RawSqlite.h"
#include "data/TableLayouts.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/db/TableFile.h"
#include "registration/work/RelaySchedule.h"

#include <QDate>
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// Ten days of BB and SB: 5,000 slots are 10 firing points and 25 relays from 08:00 to 16:00 at 20 minutes;
// 500 slots one firing point, 50,000 slots 20 firing points and 125 relays at 10 minutes from 01:00.
relays::RelaySchedule scheduleOfSlots(int count)
{
    const int points = std::clamp(count / 500, 1, relays::Limits::MaxFiringPoints);
    const int relayCount = std::max(1, count / (2 * relays::DayCount * points));
    const int minutes = relayCount > 25 ? relays::Limits::MinMinutesPerRelay : 20;
    relays::RelaySchedule schedule;
    schedule.day(1).DateText = QDate(2004, 5, 9).toString(Qt::ISODate);
    schedule.day(1).FirstStart = relayCount > 25 ? 60 : 8 * 60;
    schedule.day(1).LastStart = schedule.day(1).FirstStart + (relayCount - 1) * minutes;
    for (int k : {relays::BB, relays::SB}) {
        schedule.day(1).FiringPoints[k] = points;
        schedule.day(1).MinutesPerRelay[k] = minutes;
    }
    schedule.Calc(relays::DayCount, {true, true, false, false});
    return schedule;
}

// The same rows straight into the file: Date, Kind, Time, Relay, Position.
void insertDirectly(sqlite3* raw, const relays::RelaySchedule& schedule)
{
    sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_exec(raw, "DELETE FROM records", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(raw, "INSERT INTO records (\"Date\", \"Kind\", \"Time\", \"Relay\", \"Position\") VALUES (?,?,?,?,?)",
                       -1, &insert, nullptr);
    for (int d = 1; d <= relays::DayCount; ++d) {
        const relays::SetupDay& day = schedule.day(d);
        const QByteArray date = QDate(2004, 5, 8 + d).toString(Qt::ISODate).toUtf8();
        for (int k = 0; k < relays::KindCount; ++k) {
            const QByteArray kind = relays::kindCode(k).toUtf8();
            for (int r = day.RelayCount[k]; r >= 1; --r) {
                const QByteArray time = day.StartTimes[k].at(r - 1).toUtf8();
                for (int p = day.FiringPoints[k]; p >= 1; --p) {
                    // On purpose, a wrong answer leaves the first day's last slot out.
                    if (benchsize::wrongAnswer() && d == 1 && r == 1 && p == 1)
                        continue;
                    sqlite3_bind_text(insert, 1, date.constData(), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_text(insert, 2, kind.constData(), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_text(insert, 3, time.constData(), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_int(insert, 4, r);
                    sqlite3_bind_int(insert, 5, p);
                    sqlite3_step(insert);
                    sqlite3_reset(insert);
                }
            }
        }
    }
    sqlite3_finalize(insert);
    sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
}

void BM_CommitSchedule(benchmark::State& state)
{
    QTemporaryDir engineDir, directDir;
    const db::TableLayout layout = layouts::relays();
    db::createTableFile(QDir(engineDir.path()).filePath(layout.fileName), layout);
    const QString directPath = QDir(directDir.path()).filePath(layout.fileName);
    db::createTableFile(directPath, layout);
    sqlite3* raw = nullptr;
    sqlite3_open(directPath.toUtf8().constData(), &raw);

    db::Session session("Bench");
    db::Database database(&session, "Scores");
    database.setParams({"Path=" + engineDir.path()});
    database.open();
    db::Table relaysTable(&database, layout.fileName);
    const relays::RelaySchedule schedule = scheduleOfSlots(benchsize::cards());

    int written = 0;
    benchratio::recordInTurn(
        state, "Registration's Commit of a schedule", 3, 5,
        [&] { written = relays::commitSchedule(relaysTable, schedule, relays::DayCount); },
        [&] { insertDirectly(raw, schedule); });
    sqlite3_close(raw);
    relaysTable.close();
    database.close();
    const char* rows = "SELECT * FROM records ORDER BY rowid";
    benchratio::answers("Registration's Commit of a schedule",
                        benchratio::answerOfSql(QDir(engineDir.path()).filePath(layout.fileName), rows),
                        benchratio::answerOfSql(directPath, rows));
    state.counters["slots"] = written;
}

} // namespace

BENCHMARK(BM_CommitSchedule)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    benchsize::start(argc, argv, "slots");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return benchratio::finish();
}
