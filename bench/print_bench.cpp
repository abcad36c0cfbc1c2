// Print > Standings of a match (--cards cards, 5,000 unless told) written to PDF (the lists read through
// the module's queries, then each Kind's form generated and written), against the same done directly: each
// Kind's cards read with one SQLite SELECT in the standings' order, and its rows laid out and drawn with
// QPdfWriter (a line a card, a heading where the event or class changes, a new page when one is full; each
// distinct text shaped once and its glyph runs kept, a page's glyphs drawn together), one PDF a list.
// Both sides run in turn the same number of times; the fastest of each is compared. Both answer with the
// rows' texts in order: each card's name, pistol and scores as its line prints them.
#include "CardsMatch.h"
#include "DrawnTexts.h"
#include "FastestRuns.h"
#include "GuiBenchMain.h"
#include "platform/report/Export.h"
#include "results/PrintLists.h"
#include "results/reports/ReportCommon.h"
#include "results/reports/StandRpt.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <map>
#include <sqlite3.h>
#include <tuple>
#include <vector>

namespace {

using Match = benchmatch::CardsMatch;

Match& match()
{
    static Match m;
    return m;
}

// The list's pages as Print > Standings lays them out.
report::PageModel standingsPages(printing::PrintList& list)
{
    TStandReport form;
    form.reportTitle = list.title;
    form.setRows(std::move(list.rows));
    form.setKindFooter(true);
    form.setShowState(false);
    return form.generate();
}

// The rows' texts of one side, in order: each row's texts left to right, joined by tabs.
using RowTexts = std::vector<QString>;

benchratio::Answer answerOf(const RowTexts& rows)
{
    benchratio::Checksum sum;
    for (const QString& row : rows) {
        if (qEnvironmentVariableIsSet("BENCH_DEBUG")) // shows what the answers hold, row by row
            std::fprintf(stderr, "%s\n", qPrintable(row));
        sum.add(row);
    }
    return benchratio::answerOf(static_cast<long long>(rows.size()), sum);
}

// The rows of a form's pages: the texts in the value font (9 points, plain) that stand on one line, in
// reading order, without the title's date and time and the page footers.
void rowTextsOf(const report::PageModel& model, RowTexts& rows)
{
    const report::FontSpec value = reports::valueFont();
    const QString now = model.pageCount() > 0 && !model.page(0).textItems().empty() ? model.page(0).textItems().front()->text
                                                                                     : QString();
    for (int p = 0; p < model.pageCount(); ++p) {
        std::map<std::pair<long long, long long>, QString> lines; // (top, left) in tenths of a point: its text
        for (const report::TextItem* t : model.page(p).textItems()) {
            if (t->text.isEmpty() || !(t->font == value) || (p == 0 && t->text == now) || t->text.startsWith(QLatin1String("Page: ")))
                continue;
            lines[{std::llround(t->rect.top() * 10), std::llround(t->rect.left() * 10)}] = t->text;
        }
        long long top = -1;
        for (const auto& [at, text] : lines) {
            if (at.first != top)
                rows.emplace_back();
            else
                rows.back() += QLatin1Char('\t');
            rows.back() += text;
            top = at.first;
        }
    }
}

// Generates each list's form and writes its PDF; the pages drawn. rows, when given, takes the rows' texts.
int drawLists(printing::PrintLists& lists, const QString& folder, RowTexts* rows = nullptr)
{
    int pages = 0, n = 0;
    for (printing::PrintList& list : lists) {
        const report::PageModel model = standingsPages(list);
        report::writePdf(QDir(folder).filePath(QStringLiteral("standings%1.pdf").arg(++n)), model);
        if (rows)
            rowTextsOf(model, *rows);
        pages += model.pageCount();
    }
    return pages;
}

benchratio::Answer programAnswer, directAnswer;

// The Kinds of the standings in their order, with their titles.
const std::pair<const char*, const char*> kindsShown[] = {{"BB", "BB"}, {"HS", "HS"}, {"SB", "SB"}, {"FS", "FS"},
                                                          {"FP", "FP"}, {"AP", "AP"}, {"N1", "Vintage"}, {"N2", ""},
                                                          {"N3", ""},   {"N4", ""}};

// A number as a list prints it: whole numbers without a fraction.
QString numberText(sqlite3_stmt* stmt, int column)
{
    if (sqlite3_column_type(stmt, column) == SQLITE_NULL)
        return {};
    return QString::number(sqlite3_column_double(stmt, column), 'g', 15);
}

QString text(sqlite3_stmt* stmt, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)), sqlite3_column_bytes(stmt, column));
}

// text in lines no wider than width (device units) for measure, broken between words; a word wider than
// the width stands alone on its line.
QStringList wrap(const QFontMetricsF& measure, const QString& text, double width)
{
    if (measure.horizontalAdvance(text) <= width)
        return {text};
    QStringList lines;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (!line.isEmpty() && measure.horizontalAdvance(longer) > width) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    lines << line;
    return lines;
}

// The direct side: each Kind's cards read with one SELECT in the standings' order (blanks as 0, equal
// keys in stored order), laid out a line a card on Letter pages with half-inch margins, a heading where
// the event or class changes and the page number at the foot, one PDF a list. The pages drawn; rows,
// when given, takes each line's texts.
int drawDirect(const QString& cardFile, const QString& folder, RowTexts* rows = nullptr)
{
    sqlite3* raw = nullptr;
    sqlite3_open_v2(cardFile.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(raw,
                       "SELECT Event, Class, Shooter, Pistol, Chicken, Pig, Turkey, Ram, Total, ShootOff, Converted, Notes "
                       "FROM records WHERE Kind = ? ORDER BY Event, coalesce(ClassNumber, 0), coalesce(Total, 0) DESC, "
                       "coalesce(ShootOff, 0) DESC, coalesce(Ram, 0) DESC, coalesce(Turkey, 0) DESC, coalesce(Pig, 0) DESC, "
                       "coalesce(Chicken, 0) DESC, rowid",
                       -1, &select, nullptr);
    const double s = 10; // device units a point: 720 dots an inch
    QFont value("Arial");
    value.setPointSizeF(9);
    QFont head("Arial");
    head.setPointSizeF(10);
    head.setBold(true);
    const QPageSize letter(QPageSize::Letter);
    const double left = 36, top = 36, bottom = 792 - 36 - 16, lineHeight = 14;
    // The line's columns: name, pistol, the six scores, the converted score, notes (x and width in points).
    struct Column {
        double x, width;
        int flags;
    };
    const Column columns[] = {{24, 120, Qt::AlignLeft},  {146, 84, Qt::AlignLeft},  {232, 22, Qt::AlignRight},
                              {256, 22, Qt::AlignRight}, {280, 22, Qt::AlignRight}, {304, 22, Qt::AlignRight},
                              {328, 26, Qt::AlignRight}, {356, 22, Qt::AlignRight}, {380, 26, Qt::AlignRight},
                              {410, 90, Qt::AlignLeft}};
    int pages = 0, n = 0;
    const size_t kinds = std::size(kindsShown);
    for (size_t k = 0; k < kinds; ++k) {
        sqlite3_bind_text(select, 1, kindsShown[k].first, -1, SQLITE_STATIC);
        if (sqlite3_step(select) != SQLITE_ROW) {
            sqlite3_reset(select);
            continue;
        }
        // On purpose, a wrong answer leaves the last list out.
        if (benchsize::wrongAnswer() && k == 6) {
            sqlite3_reset(select);
            continue;
        }
        QPdfWriter writer(QDir(folder).filePath(QStringLiteral("direct%1.pdf").arg(++n)));
        writer.setResolution(720);
        writer.setPageSize(letter);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p(&writer);
        const QFontMetricsF measure(value, &writer);
        QHash<QString, QStringList> wraps[std::size(columns)];
        benchdraw::GlyphTexts glyphs;
        int page = 1;
        double y = top;
        auto at = [&](double x, double width, int flags, const QString& t) {
            glyphs.draw(p, QRectF((left + x) * s, (y + 1) * s, width * s, 12 * s), flags | Qt::AlignVCenter, t);
        };
        auto footer = [&] {
            p.setFont(value);
            y = bottom + 2;
            glyphs.draw(p, QRectF(left * s, y * s, 120 * s, 12 * s), Qt::AlignLeft | Qt::AlignVCenter,
                        QStringLiteral("Page: %1").arg(page));
            glyphs.flush(p); // the page's texts
        };
        auto room = [&](double height) {
            if (y + height <= bottom)
                return;
            footer();
            writer.newPage();
            ++page;
            y = top;
        };
        p.setFont(head);
        at(120, 300, Qt::AlignHCenter, QString::fromLatin1(kindsShown[k].second) + QStringLiteral(" - Standings"));
        y += 18;
        QString event, cls;
        bool first = true;
        do {
            const QString rowEvent = text(select, 0), rowClass = text(select, 1);
            if (first || rowEvent != event || rowClass != cls) {
                room(lineHeight * 3);
                p.setFont(head);
                if (first || rowEvent != event) {
                    at(12, 200, Qt::AlignLeft, rowEvent);
                    y += 16;
                }
                at(24, 200, Qt::AlignLeft, rowClass);
                y += 16;
                event = rowEvent;
                cls = rowClass;
                first = false;
                p.setFont(value);
            }
            // A name or pistol wider than its column goes on over the next lines, word by word.
            const QString total = numberText(select, 8), converted = numberText(select, 10);
            const QString texts[] = {reports::FormatReportName(text(select, 2)), text(select, 3), numberText(select, 4),
                                     numberText(select, 5), numberText(select, 6), numberText(select, 7), total,
                                     numberText(select, 9), converted != total ? converted : QString(), text(select, 11)};
            std::vector<QStringList> wrapped;
            size_t lines = 1;
            for (size_t c = 0; c < std::size(texts); ++c) {
                // The pistols and scores come again and again: each text is measured once a column.
                auto& known = wraps[c];
                auto at = known.constFind(texts[c]);
                if (at == known.constEnd())
                    at = known.insert(texts[c], wrap(measure, texts[c], columns[c].width * s));
                wrapped.push_back(*at);
                lines = std::max(lines, size_t(wrapped.back().size()));
            }
            room(lineHeight + 12 * double(lines - 1));
            for (size_t l = 0; l < lines; ++l) {
                QString line;
                for (size_t c = 0; c < std::size(texts); ++c) {
                    if (l >= size_t(wrapped[c].size()) || wrapped[c][l].isEmpty())
                        continue;
                    at(columns[c].x, columns[c].width, columns[c].flags, wrapped[c][l]);
                    if (rows)
                        line += (line.isEmpty() ? QString() : QStringLiteral("\t")) + wrapped[c][l];
                }
                if (rows)
                    rows->push_back(line);
                if (l + 1 < lines)
                    y += 12;
            }
            y += lineHeight;
        } while (sqlite3_step(select) == SQLITE_ROW);
        sqlite3_reset(select);
        footer();
        pages += page;
    }
    sqlite3_finalize(select);
    sqlite3_close(raw);
    return pages;
}

// Both sides in turn, five rounds: the program reads the lists, lays out each Kind's form and writes its
// PDF; the direct side reads each Kind's cards, lays them out and draws them.
void PrintStandingsToPdfInTurn(benchmark::State& state)
{
    QTemporaryDir programOut, directOut;
    if (qEnvironmentVariableIsSet("BENCH_KEEP")) { // keeps the PDFs written, to look at them
        programOut.setAutoRemove(false);
        directOut.setAutoRemove(false);
        std::fprintf(stderr, "PDFs in %s and %s\n", qPrintable(programOut.path()), qPrintable(directOut.path()));
    }
    match(); // built before either side is timed
    benchratio::recordInTurn(
        state, "Print > Standings to PDF", 3, 5,
        [&] {
            printing::PrintLists lists = printing::standingsLists(*match().module, match().settings, false);
            drawLists(lists, programOut.path());
        },
        [&] { drawDirect(match().file(), directOut.path()); });

    RowTexts rows;
    printing::PrintLists lists = printing::standingsLists(*match().module, match().settings, false);
    drawLists(lists, programOut.path(), &rows);
    programAnswer = answerOf(rows);
    rows.clear();
    drawDirect(match().file(), directOut.path(), &rows);
    directAnswer = answerOf(rows);
}

BENCHMARK(PrintStandingsToPdfInTurn)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return benchgui::run(argc, argv, "cards", [] {
        benchratio::answers("Print > Standings to PDF", programAnswer, directAnswer);
    });
}
