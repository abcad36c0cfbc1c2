// Quick Print > Standings of a match (--cards cards, 5,000 unless told) into text files (the lists read through the module's
// Stand query, each made into its text and written whole), against the same text made from a prepared
// SQLite statement and written directly. Both sides run in turn; the fastest of each is compared. Prints the
// ratio.
#include "FastestRuns.h"
#include "CardsMatch.h"
#include "data/CardNotes.h"
#include "results/QuickPrint.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <sqlite3.h>
#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

// The match after Score > Build S Off Table: "ShootOff.db" is there and a third of the cards carry a
// shoot-off place, so that equal totals are listed by their places.
benchmatch::CardsMatch& match()
{
    static benchmatch::CardsMatch m([](int i, const benchmatch::CardsMatch::SetField& set) {
        if (i % 3 == 0)
            set("SORank", (i * 7) % 5 + 1);
    });
    static const bool shootOffTable = [] {
        QTemporaryDir made;
        layouts::writeTemplate(made.path());
        for (const QString& name : QDir(made.path()).entryList({"ShootOff.*"}, QDir::Files))
            QFile::copy(QDir(made.path()).filePath(name), QDir(m.dir.path()).filePath(name));
        return m.module->SOffTable->exists();
    }();
    if (!shootOffTable)
        std::abort();
    return m;
}

const QString stamp = QStringLiteral("12/16/26 3:00 AM");

// The program's text of the list, as the command writes it.
QString programText()
{
    QString text;
    for (const quickprint::TextList& list : quickprint::standingsLists(*match().module, false))
        text += quickprint::scoreListText(list.rows, list.title, stamp, false);
    return text;
}

// The command's side: each list read, made into its text and written as its file.
void writeProgramLists(const QString& folder)
{
    for (const quickprint::TextList& list : quickprint::standingsLists(*match().module, false)) {
        const QString text = quickprint::scoreListText(list.rows, list.title, stamp, false);
        quickprint::writeTextFile(QDir(folder).filePath(list.title + ".txt"), text);
    }
}

// The direct side makes the very text the command writes, so that both do the same work: the list's
// order as the engine sorts it (text without regard to case, then exactly; a blank as 0; equal totals by
// their shoot-off places, the table being there; equal keys in stored order), numbers as the engine
// prints them, the shooter's name without the member number, the note made from the card's marks (the
// program computes it for every card; an empty one prints as two blanks), each column padded with tabs
// to the widest text, and the Kind's entry counts and the event dashes between the rows. The file is
// written in one piece under a temporary name and synced before it takes the list's name, as the
// command writes it.
const char* kDirectSql =
    "SELECT Kind, Event, Class, Shooter, Pistol, Chicken, Pig, Turkey, Ram, Total, ShootOff, CastBullets, "
    "Unclassified, ClassFired, MadeLeg, JumpClass, DNF, NRAmember, ReEntry FROM records ORDER BY "
    "coalesce(Kind, '') COLLATE NOCASE, coalesce(Kind, ''), coalesce(Event, '') COLLATE NOCASE, coalesce(Event, ''), "
    "coalesce(ClassNumber, 0), coalesce(Total, 0) DESC, coalesce(SORank, 0), coalesce(Ram, 0) DESC, "
    "coalesce(Turkey, 0) DESC, coalesce(Pig, 0) DESC, coalesce(Chicken, 0) DESC, rowid";
constexpr int kPrinted = 12; // the printed columns: eleven read, then the note

QString directText(sqlite3* handle)
{
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(handle, kDirectSql, -1, &stmt, nullptr);
    auto text = [&](int c) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)), sqlite3_column_bytes(stmt, c));
    };
    auto flag = [&](int c) { return sqlite3_column_type(stmt, c) != SQLITE_NULL && sqlite3_column_int64(stmt, c) != 0; };
    std::vector<QString> cells; // kPrinted per row
    cells.reserve(size_t(benchsize::cards()) * kPrinted);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < 5; ++c)
            cells.push_back(text(c));
        QString& shooter = cells[cells.size() - 2];
        if (const qsizetype paren = shooter.indexOf(QLatin1Char('(')); paren >= 0)
            shooter.truncate(paren > 0 && shooter[paren - 1] == QLatin1Char(' ') ? paren - 1 : paren);
        for (int c = 5; c < 11; ++c)
            cells.push_back(sqlite3_column_type(stmt, c) == SQLITE_NULL ? QString()
                                                                        : QString::number(sqlite3_column_double(stmt, c), 'g', 15));
        notes::CardMarks marks;
        marks.castBullets = flag(11);
        marks.unclassified = flag(12);
        marks.classFired = text(13);
        marks.madeLeg = flag(14);
        marks.jumpClass = flag(15);
        marks.dnf = flag(16);
        marks.nraMember = flag(17);
        marks.reEntry = flag(18);
        QString note = notes::standingsNote(marks);
        cells.push_back(note.isEmpty() ? QStringLiteral("  ") : note);
    }
    sqlite3_finalize(stmt);
    if (benchsize::wrongAnswer()) // on purpose, a wrong answer leaves the last row out
        cells.resize(cells.size() - kPrinted);

    const size_t rows = cells.size() / kPrinted;
    const char* headers[kPrinted] = {"Kind", "Event", "Class", "Shooter", "Pistol", "C", "P", "T", "R", "Total", "SO", "Notes"};
    int widths[kPrinted];
    for (int c = 0; c < kPrinted; ++c) {
        qsizetype longest = qsizetype(strlen(headers[c]));
        for (size_t r = 0; r < rows; ++r)
            longest = std::max(longest, cells[r * kPrinted + size_t(c)].size());
        widths[c] = int(longest / 8 + 1) * 8;
    }
    const QString crlf = QStringLiteral("\r\n");
    QString out = stamp + QStringLiteral("     Standings") + crlf + crlf;
    out.reserve(qsizetype(rows + 1) * 160);
    auto cell = [&](const QString& t, int c) {
        out += t;
        out.resize(out.size() + widths[c] / 8 - t.size() / 8, QLatin1Char('\t'));
    };
    for (int c = 0; c < kPrinted; ++c)
        cell(QString::fromLatin1(headers[c]), c);
    out += crlf;
    int count = 0;
    for (size_t r = 0; r < rows; ++r) {
        const QString* row = &cells[r * kPrinted];
        if (r > 0) {
            const QString* before = row - kPrinted;
            if (row[0] != before[0]) {
                out += QStringLiteral("Entries: %1").arg(count) + crlf + QString(70, QLatin1Char('*')) + crlf + crlf;
                count = 0;
            } else if (QStringView(row[1]).left(5) != QStringView(before[1]).left(5)) {
                out += QString(50, QLatin1Char('-')) + crlf;
            }
        }
        ++count;
        for (int c = 0; c < kPrinted; ++c)
            cell(row[c], c);
        out += crlf;
    }
    out += QStringLiteral("Entries: %1").arg(count) + crlf + crlf;
    return out;
}

void writeDirectList(const QString& folder)
{
    sqlite3* handle = nullptr;
    sqlite3_open_v2(match().file().toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
    const QString text = directText(handle);
    sqlite3_close(handle);
    QSaveFile file(QDir(folder).filePath("Standings.txt"));
    file.open(QIODevice::WriteOnly);
    file.write(text.toLocal8Bit());
    file.flush();
#ifdef Q_OS_WIN
    ::_commit(file.handle());
#else
    ::fsync(file.handle());
#endif
    file.commit();
}

// Both sides in turn, nine rounds.
void QuickPrintStandingsToFileInTurn(benchmark::State& state)
{
    QTemporaryDir programOut, directOut;
    benchratio::recordInTurn(
        state, "Quick Print > Standings to a file", 3, 9, [&] { writeProgramLists(programOut.path()); },
        [&] { writeDirectList(directOut.path()); });
}

BENCHMARK(QuickPrintStandingsToFileInTurn)->Unit(benchmark::kMillisecond)->Iterations(1);

// The text's lines and its checksum.
benchratio::Answer answerOfText(const QString& text)
{
    benchratio::Checksum sum;
    sum.add(text);
    return benchratio::answerOf(text.count(QLatin1Char('\n')), sum);
}

// Both sides' text once more: the pair is fair only while both write the same text.
void checkAnswers()
{
    sqlite3* handle = nullptr;
    sqlite3_open_v2(match().file().toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
    const QString direct = directText(handle);
    sqlite3_close(handle);
    benchratio::answers("Quick Print > Standings to a file", answerOfText(programText()), answerOfText(direct));
}

} // namespace

int main(int argc, char** argv)
{
    benchsize::start(argc, argv);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    checkAnswers();
    benchmark::Shutdown();
    return benchratio::finish();
}
