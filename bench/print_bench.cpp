// Print > Standings of a match (--cards cards, 5,000 unless told) written to PDF (the lists read through
// the module's queries, then each Kind's form generated and written), against QPdfWriter drawing the same
// texts, lines and boxes at the same places, one PDF a list (the texts taken once, untimed, from the
// forms' pages). Both sides run in turn the same number of times; the fastest of each is compared, and
// their pages' texts at their places. Prints the ratio.
#include "FastestRuns.h"
#include "DrawnTexts.h"
#include "GuiBenchMain.h"
#include "CardsMatch.h"
#include "platform/report/Export.h"
#include "results/PrintLists.h"
#include "results/StandRpt.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QLineF>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <variant>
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

// Generates each list's form and writes its PDF; the pages drawn, each list's texts added to drawn.
int drawLists(printing::PrintLists& lists, const QString& folder, std::vector<benchdraw::Drawn>* drawn = nullptr)
{
    int pages = 0, n = 0;
    for (printing::PrintList& list : lists) {
        const report::PageModel model = standingsPages(list);
        report::writePdf(QDir(folder).filePath(QStringLiteral("standings%1.pdf").arg(++n)), model);
        // The date and time the title prints change from one minute to the next: not compared.
        const QString now = model.pageCount() > 0 && !model.page(0).textItems().empty() ? model.page(0).textItems().front()->text
                                                                                         : QString();
        if (drawn)
            for (int p = 0; p < model.pageCount(); ++p)
                for (const report::TextItem* t : model.page(p).textItems())
                    if (!t->text.isEmpty() && !(p == 0 && t->text == now))
                        drawn->push_back({pages + p, benchdraw::place(t->rect.left()), benchdraw::place(t->rect.top()), t->text});
        pages += model.pageCount();
    }
    return pages;
}

benchratio::Answer programAnswer, directAnswer;

// What the direct side draws of one list: each page's texts (in device units, with their fonts and
// alignments), lines and boxes, as the program's pages hold them.
struct Drawing {
    struct Text {
        QRectF box;
        QFont font;
        int flags;
        QString text;
    };
    struct Page {
        QSizeF size; // in points
        std::vector<Text> texts;
        std::vector<QLineF> lines;
        std::vector<QRectF> boxes;
    };
    std::vector<Page> pages;
};

constexpr double deviceUnitsPerPoint = 10; // 720 dots an inch

// The texts of the standings at their places, taken once (untimed) from the forms' pages: the direct side
// draws these, so the pair measures what the program adds to drawing them (its queries, its forms' layout,
// its PDF writing). The date and time of the title are the first text of each list's first page.
std::vector<Drawing> drawingsOf(printing::PrintLists& lists)
{
    std::vector<Drawing> drawings;
    const double s = deviceUnitsPerPoint;
    for (printing::PrintList& list : lists) {
        const report::PageModel model = standingsPages(list);
        Drawing d;
        for (const report::Page& page : model.pages) {
            Drawing::Page out{page.size, {}, {}, {}};
            for (const report::Item& item : page.items) {
                if (const auto* t = std::get_if<report::TextItem>(&item)) {
                    QFont font(t->font.family);
                    font.setPointSizeF(t->font.size);
                    font.setBold(t->font.bold);
                    font.setItalic(t->font.italic);
                    font.setUnderline(t->font.underline);
                    const int align = t->align == report::Align::Right ? Qt::AlignRight
                                      : t->align == report::Align::Center ? Qt::AlignHCenter : Qt::AlignLeft;
                    const QRectF r = t->rect;
                    out.texts.push_back({QRectF(r.left() * s, r.top() * s, r.width() * s, r.height() * s), font,
                                         align | Qt::AlignVCenter | Qt::TextSingleLine, t->text});
                } else if (const auto* l = std::get_if<report::LineItem>(&item)) {
                    out.lines.emplace_back(l->from * s, l->to * s);
                } else if (const auto* b = std::get_if<report::RectItem>(&item)) {
                    const QRectF r = b->rect;
                    out.boxes.emplace_back(r.left() * s, r.top() * s, r.width() * s, r.height() * s);
                }
            }
            d.pages.push_back(std::move(out));
        }
        drawings.push_back(std::move(d));
    }
    return drawings;
}

// Draws each list into a PDF of its own with QPdfWriter; the pages drawn, the texts noted in drawn.
int drawDirect(const std::vector<Drawing>& drawings, const QString& folder, std::vector<benchdraw::Drawn>* drawn = nullptr)
{
    int pages = 0, n = 0;
    for (const Drawing& d : drawings) {
        QPdfWriter writer(QDir(folder).filePath(QStringLiteral("direct%1.pdf").arg(++n)));
        writer.setResolution(720);
        QPainter p;
        benchdraw::Recorder draw(deviceUnitsPerPoint);
        draw.recording = drawn;
        for (size_t pageIndex = 0; pageIndex < d.pages.size(); ++pageIndex) {
            const Drawing::Page& page = d.pages[pageIndex];
            writer.setPageSize(QPageSize(page.size, QPageSize::Point));
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            if (pageIndex == 0)
                p.begin(&writer);
            else
                writer.newPage();
            draw.page = pages;
            for (size_t i = 0; i < page.texts.size(); ++i) {
                const Drawing::Text& t = page.texts[i];
                p.setFont(t.font);
                // The date and time of the title change from one minute to the next: drawn, not compared.
                if (pageIndex == 0 && i == 0)
                    p.drawText(t.box, t.flags, t.text);
                else
                    draw.draw(p, t.box, t.flags, t.text);
            }
            for (const QLineF& line : page.lines)
                p.drawLine(line);
            for (const QRectF& box : page.boxes)
                p.drawRect(box);
            ++pages;
        }
        p.end();
    }
    return pages;
}

// Both sides in turn, five rounds: the program reads the lists, lays out each Kind's form and writes its
// PDF; the direct side draws the texts, lines and boxes taken from those forms.
void PrintStandingsToPdfInTurn(benchmark::State& state)
{
    QTemporaryDir programOut, directOut;
    printing::PrintLists read = printing::standingsLists(*match().module, match().settings, false);
    if (benchsize::wrongAnswer() && !read.empty()) // on purpose, a wrong answer leaves the last list out
        read.pop_back();
    const std::vector<Drawing> drawings = drawingsOf(read);
    benchratio::recordInTurn(
        state, "Print > Standings to PDF", 3, 5,
        [&] {
            printing::PrintLists lists = printing::standingsLists(*match().module, match().settings, false);
            drawLists(lists, programOut.path());
        },
        [&] { drawDirect(drawings, directOut.path()); });

    std::vector<benchdraw::Drawn> drawn;
    printing::PrintLists lists = printing::standingsLists(*match().module, match().settings, false);
    const int counted = drawLists(lists, programOut.path(), &drawn);
    programAnswer = benchdraw::answerOf(std::move(drawn), counted);
    drawn.clear();
    const int pages = drawDirect(drawings, directOut.path(), &drawn);
    directAnswer = benchdraw::answerOf(std::move(drawn), pages);
}

BENCHMARK(PrintStandingsToPdfInTurn)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return benchgui::run(argc, argv, "cards", [] {
        benchratio::answers("Print > Standings to PDF", programAnswer, directAnswer);
    });
}
