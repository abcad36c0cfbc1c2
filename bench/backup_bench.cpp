// Backing up a data folder (a match of --cards cards and 20 small ones) through Backup Matches' work against
// libarchive's zip writer packing the same files directly; the ratio is printed at the end.
#include "FastestRuns.h"
#include "data/TableLayouts.h"
#include "platform/archive/ZipStream.h"
#include "platform/db/TableFile.h"
#include "registration/work/MatchBackup.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <sqlite3.h>
#include <string>

namespace {

constexpr int kSmallMatches = 20;

// A score-card table of the given number of cards, its texts differing per card as a match's do.
void writeCards(const QString& path, int cards)
{
    // The same layout makes the table and names the INSERT's columns, so the placeholders and the
    // bound values follow one column order.
    const db::TableLayout layout = layouts::scoreCard();
    db::createTableFile(path, layout);
    sqlite3* raw = nullptr;
    sqlite3_open(path.toUtf8().constData(), &raw);
    // One transaction holds all the inserts; without it SQLite would commit each card on its own,
    // and filling a large table would take far longer.
    sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
    QStringList names, marks;
    for (const auto& column : layout.columns) {
        names << QStringLiteral("\"%1\"").arg(column.name);
        marks << QStringLiteral("?");
    }
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(raw, QStringLiteral("INSERT INTO records (%1) VALUES (%2)").arg(names.join(','), marks.join(',')).toUtf8().constData(),
                       -1, &insert, nullptr);
    for (int card = 0; card < cards; ++card) {
        for (int c = 0; c < layout.columns.size(); ++c) {
            const auto& column = layout.columns[c];
            if (column.type == db::FieldType::String) {
                // The number differs by card and column: card 2, column index 3 gives 2 * 7 + 3 =
                // 17 after the column's name. The text is then cut to the column's size, so a
                // narrow column may lose the number.
                const QByteArray text = QStringLiteral("%1 %2").arg(column.name).arg(card * 7 + c).left(column.size).toUtf8();
                // SQLite counts parameters from 1, hence c + 1. SQLITE_TRANSIENT makes it take its
                // own copy, because text is gone before the step below runs.
                sqlite3_bind_text(insert, c + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            } else if (column.type == db::FieldType::Date) {
                sqlite3_bind_text(insert, c + 1, "2004-03-05", -1, SQLITE_STATIC);
            } else {
                // Stays within 0 to 40: card 3, column index 5 gives 44 % 41 = 3.
                sqlite3_bind_int(insert, c + 1, (card * 13 + c) % 41);
            }
        }
        sqlite3_step(insert);
        // A reset keeps the old bindings, but the loop above binds every column again, so no value
        // carries over to the next card.
        sqlite3_reset(insert);
    }
    // The statement has to go before the connection: sqlite3_close refuses to close while one is
    // still open.
    sqlite3_finalize(insert);
    sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(raw);
}

struct DataFolder {
    QTemporaryDir dir;
    QString data;
    QString out;

    DataFolder()
    {
        data = QDir(dir.path()).filePath("Matches");
        // Beside the data folder, not inside it, so the archives written here do not become part
        // of what is backed up.
        out = QDir(dir.path()).filePath("out");
        QDir().mkpath(out);
        QDir().mkpath(QDir(data).filePath("5-3-2004"));
        writeCards(QDir(data).filePath("Shooters.db"), 0);
        writeCards(QDir(data).filePath("5-3-2004/ScoreCard.db"), benchsize::cards());
        for (int m = 1; m <= kSmallMatches; ++m) {
            const QString folder = QDir(data).filePath(QStringLiteral("%1-4-2004").arg(m));
            QDir().mkpath(folder);
            writeCards(QDir(folder).filePath("ScoreCard.db"), 40);
            QFile ini(QDir(folder).filePath("match.ini"));
            ini.open(QIODevice::WriteOnly);
            ini.write("[Format]\nBB=True\nRounds=40\n");
        }
    }
};

DataFolder& folder()
{
    // Built at the first call and then shared. The constructor reads the card count, so that call
    // must come after the command line has set it.
    static DataFolder instance;
    return instance;
}

// The entries of an archive, in order: their names and a checksum of their names and data.
benchratio::Answer entriesOf(const QString& path)
{
    zipstream::Reader zip(path);
    benchratio::Checksum sum;
    long long entries = 0;
    // A count of -1 tells an archive that cannot be opened from one that opens but is empty, which
    // gives 0.
    if (!zip.open())
        return {-1, 0, {}};
    QString name;
    zipstream::Reader::Type type;
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    while (zip.next(name, type) == 1) {
        ++entries;
        sum.add(name);
        // Latin-1 turns each byte into exactly one character, so binary data reaches the checksum
        // whole; decoding as UTF-8 would merge differing invalid bytes into the same replacement
        // character.
        for (qint64 n; (n = zip.read(buffer.data(), buffer.size())) > 0;)
            sum.add(QString::fromLatin1(buffer.constData(), n));
    }
    return benchratio::answerOf(entries, sum);
}

void programBackup(const QString& to)
{
    const archive::PackResult result = BackupDataFolder(folder().data, to, 0, {});
    benchmark::DoNotOptimize(result.files);
}

void directBackup(const QList<archive::PackItem>& items, const QString& to)
{
    QFile out(to);
    out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // The writer keeps a reference to out, so out is declared first and outlives it. A short write
    // is reported as false.
    zipstream::Writer zip([&out](const char* data, qint64 length) { return out.write(data, length) == length; });
    zip.open();
    QByteArray buffer;
    // On purpose, a wrong answer leaves the last file out.
    const qsizetype count = benchsize::wrongAnswer() ? items.size() - 1 : items.size();
    for (qsizetype i = 0; i < count; ++i) {
        const archive::PackItem& item = items[i];
        QFile in(item.source);
        in.open(QIODevice::ReadOnly);
        // The size goes in ahead of the data, so the source file must not change while it is
        // packed.
        zip.beginFile(item.entryName, in.size(), QFileInfo(item.source).lastModified().toSecsSinceEpoch());
        while (!(buffer = in.read(64 * 1024)).isEmpty())
            zip.write(buffer.constData(), buffer.size());
    }
    // Ends the archive while out is still open to take its last bytes.
    zip.close();
}

void checkAnswers()
{
    const QString program = QDir(folder().out).filePath("program.vka"), direct = QDir(folder().out).filePath("direct.zip");
    programBackup(program);
    // Entries are compared in order, so this list must follow the order in which the program
    // packs.
    directBackup(BackupFileList(folder().data), direct);
    benchratio::answers("Backup Matches of a match and 20 small ones", entriesOf(program), entriesOf(direct));
}

void Backup_Program(benchmark::State& state)
{
    for (auto _ : state)
        programBackup(QDir(folder().out).filePath("program.vka"));
}

// The same files through libarchive's writer straight into one file: no snapshot, no temporary name.
void Backup_LibArchive(benchmark::State& state)
{
    // Listed once, outside the timed loop, which then covers only reading and packing.
    const QList<archive::PackItem> items = BackupFileList(folder().data);
    for (auto _ : state)
        directBackup(items, QDir(folder().out).filePath("direct.zip"));
}

BENCHMARK(Backup_Program)->Iterations(3)->Apply(benchratio::sameRepetitions);
BENCHMARK(Backup_LibArchive)->Iterations(3)->Apply(benchratio::sameRepetitions);


} // namespace

int main(int argc, char** argv)
{
    // The two names repeat those of the benchmark functions registered above, so renaming a
    // function means changing them here too.
    return benchratio::run(argc, argv, "Backup_Program", "Backup_LibArchive", "Backup Matches of a match and 20 small ones", 3,
                           checkAnswers, [] { folder(); });
}
