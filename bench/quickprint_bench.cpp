// Quick Print > Standings of a 5,000-card match into text files (the lists read through the module's
// Stand query, each made into its text and written whole), against the same rows read with a prepared
// SQLite statement and written with QFile directly. Prints the ratio.
#include "FastestRuns.h"
#include "FiveThousandCards.h"
#include "results/QuickPrint.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sqlite3.h>

namespace {

benchmatch::FiveThousandCards& match()
{
    static benchmatch::FiveThousandCards m;
    return m;
}

const QString stamp = QStringLiteral("12/16/26 3:00 AM");

void QuickPrintStandingsToFile(benchmark::State& state)
{
    QTemporaryDir out;
    for (auto _ : state) {
        for (const quickprint::TextList& list : quickprint::standingsLists(*match().module, false)) {
            const QString text = quickprint::scoreListText(list.rows, list.title, stamp, false);
            quickprint::writeTextFile(QDir(out.path()).filePath(list.title + ".txt"), text);
        }
    }
}

// The same columns in the same order, one tab-parted line per card, straight into the file.
void SqliteRowsToFile(benchmark::State& state)
{
    QTemporaryDir out;
    const QString path = QDir(match().dir.path()).filePath("ScoreCard.db");
    for (auto _ : state) {
        sqlite3* handle = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(handle,
                           "SELECT Kind, Event, Class, Shooter, Pistol, Chicken, Pig, Turkey, Ram, Total, ShootOff, "
                           "Notes FROM records ORDER BY Kind, Event, ClassNumber, Total DESC, ShootOff DESC, Ram DESC, "
                           "Turkey DESC, Pig DESC, Chicken DESC",
                           -1, &stmt, nullptr);
        QString text = QStringLiteral("Standings\r\n");
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c = 0; c < 12; ++c) {
                text += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)),
                                          sqlite3_column_bytes(stmt, c));
                text += QLatin1Char('\t');
            }
            text += QLatin1String("\r\n");
        }
        sqlite3_finalize(stmt);
        sqlite3_close(handle);
        QFile file(QDir(out.path()).filePath("Standings.txt"));
        file.open(QIODevice::WriteOnly);
        file.write(text.toLocal8Bit());
    }
}

BENCHMARK(QuickPrintStandingsToFile)->Unit(benchmark::kMillisecond)->Repetitions(5)->ComputeStatistics("min", benchratio::fastest);
BENCHMARK(SqliteRowsToFile)->Unit(benchmark::kMillisecond)->Repetitions(5)->ComputeStatistics("min", benchratio::fastest);

} // namespace

int main(int argc, char** argv)
{
    return benchratio::run(argc, argv, "QuickPrintStandingsToFile", "SqliteRowsToFile",
                           "Quick Print > Standings of 5,000 cards to a file", 3);
}
