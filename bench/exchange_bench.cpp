// Import Scorecard db of a match (--cards cards) into an empty one: the program's way (the source read by
// position, the non-members settled, the cards compared with the match's, one transaction) against SQLite
// doing the same checks and inserting the rows directly with a prepared INSERT in one transaction.
#include "CardsMatch.h"
#include "FastestRuns.h"
#include "data/MatchData.h"
#include "data/TableLayouts.h"
#include "platform/db/Session.h"
#include "platform/db/TableFile.h"
#include "registration/ScoreCardImport.h"

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>
#include "RawSqlite.h"
#include <sqlite3.h>

namespace {

using benchratio::openRaw;

// The other match: --cards cards, every field of the layout given.
struct Source {
    QTemporaryDir dir;
    Source()
    {
        const db::TableLayout layout = layouts::scoreCard();
        const QString path = dir.filePath(layout.fileName);
        db::createTableFile(path, layout);
        sqlite3* raw = openRaw(path);
        sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(raw,
                           "INSERT INTO records (TROVAnumber, Kind, Event, ClassNumber, Class, Shooter, Pistol, Chicken, "
                           "Pig, Turkey, Ram, Total, InState, ReEntry, SORank) VALUES (?, 'BB', 'P', 3, 'A', ?, 'Ruger', "
                           "10, 9, 8, 7, 34, 1, 0, 0)",
                           -1, &insert, nullptr);
        for (int card = 0; card < benchsize::cards(); ++card) {
            const QByteArray number = QByteArray::number(10000 + card);
            const QByteArray name = "Shooter: Number (" + number + ")";
            sqlite3_bind_text(insert, 1, number.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, name.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(raw);
    }
};

Source& source()
{
    static Source s;
    return s;
}

// An empty match folder: the five tables' files.
std::unique_ptr<QTemporaryDir> emptyMatch()
{
    auto dir = std::make_unique<QTemporaryDir>();
    for (const db::TableLayout& layout : {layouts::scoreCard(), layouts::aggScores(), layouts::highScores(),
                                          layouts::imAgg(), layouts::nShooters()})
        db::createTableFile(dir->filePath(layout.fileName), layout);
    return dir;
}

// Opens the empty match in folder as File > Open does, its tables then closed: the import opens what it
// writes.
void openTarget(TDataModule1& module, const QString& folder)
{
    benchmatch::openMatchFolder(module, folder);
    module.closeDataSets();
}

void programImport(TDataModule1& module)
{
    exchange::ScoreCardImport import(module);
    for (int i = 0; i < exchange::ImportTableCount; ++i)
        import.read(i, i == 0 ? source().dir.path() : QString());
    import.settle();
    benchmark::DoNotOptimize(import.duplicateCards());
    import.write();
}

void ImportCards_Program(benchmark::State& state)
{
    TDataModule1 module;
    for (auto _ : state) {
        state.PauseTiming();
        auto target = emptyMatch();
        openTarget(module, target->path());
        state.ResumeTiming();
        programImport(module);
        state.PauseTiming();
        module.Database2->close();
        target.reset();
        state.ResumeTiming();
    }
}

// The same import done directly, as a careful programmer would write it against SQLite. Like the program,
// it must tell the user of every change and of the cards the match holds already before it writes
// anything, so it reads the source twice: first to check (every value taken as its column's type, text
// scanned for control characters and measured against its width, each number looked at for an N-number,
// the match's own cards and non-members read for the duplicate count and the numbers), then to copy the
// rows with a prepared INSERT in one transaction, the cards' shoot-off result and award marks given as
// constants.
struct DirectImport {
    QList<db::ColumnDef> layout;
    int columns;
    QByteArray insertSql;
    std::vector<bool> settled;
    int numberColumn = -1;
    std::vector<int> keyColumns;
    DirectImport() : layout(layouts::scoreCard().columns), columns(int(layout.size())), settled(size_t(columns), false)
    {
        QString marks;
        for (int i = 0; i < columns; ++i)
            marks += i == 0 ? "?" : ", ?";
        insertSql = ("INSERT INTO records VALUES (" + marks + ")").toUtf8();
        for (int c = 0; c < columns; ++c) {
            const QString& name = layout[c].name;
            settled[size_t(c)] = name == "SORank" || name == "ShootOff" || name == "UChamp" || name == "UFirst"
                                 || name == "USecond" || name == "UThird";
            if (name == "TROVAnumber")
                numberColumn = c;
            for (const char* key : {"TROVAnumber", "Kind", "Event", "ReEntry", "Chicken", "Pig", "Turkey", "Ram"})
                if (name == QLatin1String(key))
                    keyColumns.push_back(c);
        }
    }
    void run(const QTemporaryDir& into) const
    {
        const QTemporaryDir* target = &into;
        const auto keyOf = [&](sqlite3_stmt* row) {
            std::string key;
            for (int c : keyColumns) {
                if (const auto* text = sqlite3_column_text(row, c))
                    key.append(reinterpret_cast<const char*>(text), size_t(sqlite3_column_bytes(row, c)));
                key.push_back('\x1f');
            }
            return key;
        };
        const auto highestN = [](const unsigned char* text) {
            return text && (text[0] == 'N' || text[0] == 'n') ? std::atoi(reinterpret_cast<const char*>(text) + 1) : 0;
        };
        sqlite3* from = openRaw(QDir(source().dir.path()).filePath("ScoreCard.db"));
        sqlite3* to = openRaw(target->filePath("ScoreCard.db"));
        sqlite3* nonMembers = openRaw(target->filePath("NShooters.db"));

        // The check: the match's cards and non-members, then every value of the source.
        std::unordered_set<std::string> here;
        int highest = 0;
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(to, "SELECT * FROM records", -1, &select, nullptr);
        while (sqlite3_step(select) == SQLITE_ROW) {
            here.insert(keyOf(select));
            highest = std::max(highest, highestN(sqlite3_column_text(select, numberColumn)));
        }
        sqlite3_finalize(select);
        sqlite3_prepare_v2(nonMembers, "SELECT TROVAnumber, LastName, FirstName FROM records", -1, &select, nullptr);
        while (sqlite3_step(select) == SQLITE_ROW)
            highest = std::max(highest, highestN(sqlite3_column_text(select, 0)));
        sqlite3_finalize(select);
        sqlite3_prepare_v2(from, "SELECT * FROM records", -1, &select, nullptr);
        int changes = 0;
        int duplicates = 0;
        double sum = 0;
        while (sqlite3_step(select) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                if (sqlite3_column_type(select, c) == SQLITE_NULL)
                    continue;
                switch (layout[c].type) {
                case db::FieldType::String: {
                    const auto* text = sqlite3_column_text(select, c);
                    const int bytes = sqlite3_column_bytes(select, c);
                    int characters = 0;
                    for (int b = 0; b < bytes; ++b) {
                        const unsigned char byte = text[b];
                        if (byte < 0x20 || byte == 0x7f || (byte == 0xc2 && b + 1 < bytes && text[b + 1] < 0xa0))
                            ++changes;
                        characters += (byte & 0xc0) != 0x80;
                    }
                    changes += characters > layout[c].size;
                    break;
                }
                case db::FieldType::Boolean:
                case db::FieldType::Integer:
                case db::FieldType::SmallInt: sum += double(sqlite3_column_int64(select, c)); break;
                default: sum += sqlite3_column_double(select, c); break;
                }
            }
            highest = std::max(highest, highestN(sqlite3_column_text(select, numberColumn)));
            if (!here.empty())
                duplicates += int(here.count(keyOf(select)));
        }
        benchmark::DoNotOptimize(changes + duplicates + highest);
        benchmark::DoNotOptimize(sum);

        // The write: the rows copied in one transaction.
        sqlite3_reset(select);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(to, insertSql.constData(), -1, &insert, nullptr);
        sqlite3_exec(to, "BEGIN", nullptr, nullptr, nullptr);
        while (sqlite3_step(select) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                if (settled[size_t(c)])
                    sqlite3_bind_int(insert, c + 1, 0);
                else
                    sqlite3_bind_value(insert, c + 1, sqlite3_column_value(select, c));
                // On purpose, a wrong answer gives every card's first column the second's value.
                if (benchsize::wrongAnswer() && c == 0)
                    sqlite3_bind_value(insert, 1, sqlite3_column_value(select, 1));
            }
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_exec(to, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_finalize(select);
        sqlite3_finalize(insert);
        sqlite3_close(from);
        sqlite3_close(to);
        sqlite3_close(nonMembers);

    }
};

void ImportCards_SQLite(benchmark::State& state)
{
    const DirectImport direct;
    for (auto _ : state) {
        state.PauseTiming();
        auto target = emptyMatch();
        state.ResumeTiming();
        direct.run(*target);
        state.PauseTiming();
        target.reset();
        state.ResumeTiming();
    }
}

} // namespace

// Both sides once more, each into an empty match: the cards each wrote.
void checkAnswers()
{
    const char* cards = "SELECT * FROM records ORDER BY rowid";
    TDataModule1 module;
    auto target = emptyMatch();
    openTarget(module, target->path());
    programImport(module);
    module.Database2->close();
    const benchratio::Answer program = benchratio::answerOfSql(target->filePath("ScoreCard.db"), cards);
    target = emptyMatch();
    DirectImport().run(*target);
    const benchratio::Answer direct = benchratio::answerOfSql(target->filePath("ScoreCard.db"), cards);
    benchratio::answers("Import Scorecard db into an empty match", program, direct);
}

BENCHMARK(ImportCards_Program)->Iterations(3)->Apply(benchratio::sameRepetitions);
BENCHMARK(ImportCards_SQLite)->Iterations(3)->Apply(benchratio::sameRepetitions);

int main(int argc, char** argv)
{
    return benchratio::run(argc, argv, "ImportCards_Program", "ImportCards_SQLite", "Import Scorecard db into an empty match",
                           3, checkAnswers, [] { source(); });
}
