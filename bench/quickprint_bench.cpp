// Quick Print > Standings of a match (--cards cards, 5,000 unless told) sent to the printer as the command
// sends it (the lists read through the module's Stand query, each made into its text and handed to
// report::printTextJob, whose printer writes a PDF), against the same text made from a prepared SQLite
// statement and printed directly: laid out on the cells of a fixed-pitch font (tabs to every eighth cell,
// a line broken where it leaves the page, a new page when one is full), each distinct text shaped once,
// its glyph runs kept and a page's glyphs drawn together on a PDF printer. Both sides run in turn; the
// fastest of each is compared. Both answer with every text printed at its page, row and column.
#include "CardsMatch.h"
#include "DrawnTexts.h"
#include "FastestRuns.h"
#include "GuiBenchMain.h"
#include "data/CardNotes.h"
#include "platform/report/TextPrinter.h"
#include "results/QuickPrint.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <sqlite3.h>
#include <tuple>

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

// The job of a list as Quick Print makes it with its settings left as they come.
report::TextJob jobOf(const quickprint::TextList& list)
{
    report::TextJob job;
    job.title = list.title;
    job.lines = report::textLines(quickprint::scoreListText(list.rows, list.title, stamp, false));
    return job;
}

// A printed text at its place: the job, its page, row and column.
struct Printed {
    int job, page, row, column;
    QString text;
    bool operator<(const Printed& o) const
    {
        return std::tie(job, page, row, column, text) < std::tie(o.job, o.page, o.row, o.column, o.text);
    }
};

// The PDF printer that stands in for the default printer, writing to path.
void toPdf(QPrinter& printer, const QString& path)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
}

// The command's side: each list read, made into its text and sent as a job; the default printer writes
// each job's PDF into folder. printed, when given, takes where the job's texts went.
void printProgramLists(const QString& folder, std::vector<Printed>* printed = nullptr)
{
    int n = 0;
    report::setTextJobSink([&](const report::TextJob& job) {
        QPrinter printer(QPrinter::HighResolution);
        toPdf(printer, QDir(folder).filePath(QStringLiteral("program%1.pdf").arg(++n)));
        report::printTextJobOn(printer, job);
        if (printed)
            for (const report::TextRun& run : report::layoutTextJob(printer, job).runs)
                printed->push_back({n, run.page, run.row, run.column, run.text});
    });
    for (const quickprint::TextList& list : quickprint::standingsLists(*match().module, false))
        report::printTextJob(jobOf(list));
    report::setTextJobSink({});
}

// The direct side makes the very text the command writes, so that both do the same work: the list's
// order as the engine sorts it (text without regard to case, then exactly; a blank as 0; equal totals by
// their shoot-off places, the table being there; equal keys in stored order), numbers as the engine
// prints them, the shooter's name without the member number, the note made from the card's marks (the
// program computes it for every card; an empty one prints as two blanks), each column padded with tabs
// to the widest text, and the Kind's entry counts and the event dashes between the rows.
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

// The direct side's printing of the text: Letter paper across, the installed fixed-pitch font the job's
// font stands for, each line's pieces between tabs on the cells of the font's advance, a line that leaves
// the page going on at the next row's first cell, a new page when a row does not fit; each distinct
// piece laid out and shaped once, its glyph runs kept, a page's glyphs drawn together. printed, when
// given, takes where each piece went.
void printDirect(const QString& text, const QString& path, std::vector<Printed>* printed = nullptr)
{
    QPrinter printer(QPrinter::HighResolution);
    toPdf(printer, path);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageOrientation(QPageLayout::Landscape);
    QPainter p(&printer);
    p.setFont(QFont(report::textPrintFont(report::TextPrintSettings()), &printer));
    const QFontMetricsF metrics(p.font(), &printer);
    const qreal cell = metrics.horizontalAdvance(QLatin1Char('0')), lineHeight = metrics.lineSpacing();
    const qreal ascent = metrics.ascent(), height = printer.height();
    const int columns = std::max(1, int(std::floor(printer.width() / cell + 1e-6)));
    benchdraw::GlyphTexts glyphs;
    int page = 0, row = 0, column = 0;
    auto newRow = [&] {
        column = 0;
        if ((++row + 1) * lineHeight > height + 1e-6) {
            glyphs.flush(p);
            printer.newPage();
            ++page;
            row = 0;
        }
    };
    auto draw = [&](const QString& piece) {
        glyphs.drawAt(p, QPointF(column * cell, row * lineHeight + ascent), piece);
        if (printed)
            printed->push_back({1, page, row, column, piece});
    };
    QList<QStringView> lines = QStringView(text).split(u"\r\n");
    if (!lines.isEmpty() && lines.back().isEmpty()) // nothing after the last line end
        lines.removeLast();
    for (const QStringView line : lines) {
        bool afterTab = false;
        for (QStringView piece : line.split(QLatin1Char('\t'))) {
            if (afterTab && (column = (column / 8 + 1) * 8) > columns)
                newRow();
            afterTab = true;
            while (!piece.isEmpty()) {
                if (column >= columns && column > 0)
                    newRow();
                const qsizetype fits = std::min<qsizetype>(piece.size(), std::max(1, columns - column));
                draw(piece.left(fits).toString());
                column += int(fits);
                piece = piece.mid(fits);
            }
        }
        newRow();
    }
    glyphs.flush(p);
}

void printDirectList(const QString& folder, std::vector<Printed>* printed = nullptr)
{
    sqlite3* handle = nullptr;
    sqlite3_open_v2(match().file().toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
    const QString text = directText(handle);
    sqlite3_close(handle);
    printDirect(text, QDir(folder).filePath("direct.pdf"), printed);
}

benchratio::Answer answerOf(std::vector<Printed> printed)
{
    std::sort(printed.begin(), printed.end());
    benchratio::Checksum sum;
    for (const Printed& t : printed) {
        if (qEnvironmentVariableIsSet("BENCH_DEBUG")) // shows what the answers hold, text by text
            std::fprintf(stderr, "job %d page %d row %d column %d: %s\n", t.job, t.page, t.row, t.column,
                         qPrintable(t.text));
        sum.add(t.job);
        sum.add(t.page);
        sum.add(t.row);
        sum.add(t.column);
        sum.add(t.text);
    }
    const int pages = printed.empty() ? 0 : printed.back().page + 1;
    return benchratio::answerOf(static_cast<long long>(printed.size()), sum, "pages " + std::to_string(pages));
}

benchratio::Answer programAnswer, directAnswer;

// Both sides in turn, five rounds; then each once more for its answer.
void QuickPrintStandingsInTurn(benchmark::State& state)
{
    QTemporaryDir programOut, directOut;
    match(); // built before either side is timed
    benchratio::recordInTurn(
        state, "Quick Print > Standings to the printer", 3, 5, [&] { printProgramLists(programOut.path()); },
        [&] { printDirectList(directOut.path()); });
    std::vector<Printed> printed;
    printProgramLists(programOut.path(), &printed);
    programAnswer = answerOf(std::move(printed));
    printed.clear();
    printDirectList(directOut.path(), &printed);
    directAnswer = answerOf(std::move(printed));
}

BENCHMARK(QuickPrintStandingsInTurn)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return benchgui::run(argc, argv, "cards", [] {
        benchratio::answers("Quick Print > Standings to the printer", programAnswer, directAnswer);
    });
}
