// Print > Standings of a match (--cards cards, 5,000 unless told) written to PDF (the lists read through
// the module's queries, then each Kind's form generated and drawn), against the same forms drawing the
// same rows, read once beforehand, with no queries. Both sides run the same number of times; the fastest
// of each is compared, and their pages' texts at their places. Prints the ratio.
#include "Ratio.h"
#include "DrawnTexts.h"
#include "GuiBenchMain.h"
#include "CardsMatch.h"
#include "platform/report/Export.h"
#include "results/PrintLists.h"
#include "results/StandRpt.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>

namespace {

using Match = benchmatch::CardsMatch;

Match& match()
{
    static Match m;
    return m;
}

// Generates each list's form and writes its PDF; the pages drawn, each list's texts added to drawn.
int drawLists(printing::PrintLists& lists, const QString& folder, std::vector<benchdraw::Drawn>* drawn = nullptr)
{
    int pages = 0, n = 0;
    for (printing::PrintList& list : lists) {
        TStandReport form;
        form.reportTitle = list.title;
        form.setRows(std::move(list.rows));
        form.setKindFooter(true);
        form.setShowState(false);
        const report::PageModel model = form.generate();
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

double printSeconds = 1e9, drawSeconds = 1e9; // the fastest run of each

benchratio::Answer programAnswer, directAnswer;

void PrintStandingsToPdf(benchmark::State& state)
{
    QTemporaryDir out;
    int pages = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        printing::PrintLists lists = printing::standingsLists(*match().module, match().settings, false);
        pages = drawLists(lists, out.path());
        printSeconds = std::min(printSeconds, t.nsecsElapsed() / 1e9);
    }
    state.counters["pages"] = pages;
    std::vector<benchdraw::Drawn> drawn;
    printing::PrintLists lists = printing::standingsLists(*match().module, match().settings, false);
    const int counted = drawLists(lists, out.path(), &drawn);
    programAnswer = benchdraw::answerOf(std::move(drawn), counted);
}

void DrawSameRowsToPdf(benchmark::State& state)
{
    QTemporaryDir out;
    const printing::PrintLists read = printing::standingsLists(*match().module, match().settings, false);
    for (auto _ : state) {
        state.PauseTiming();
        printing::PrintLists lists;
        for (const printing::PrintList& list : read)
            lists.push_back({list.title, std::make_unique<report::MemoryRecords>(*list.rows)});
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        drawLists(lists, out.path());
        drawSeconds = std::min(drawSeconds, t.nsecsElapsed() / 1e9);
    }
    printing::PrintLists lists;
    for (const printing::PrintList& list : read)
        lists.push_back({list.title, std::make_unique<report::MemoryRecords>(*list.rows)});
    if (benchsize::wrongAnswer() && !lists.empty()) // on purpose, a wrong answer leaves the last list out
        lists.pop_back();
    std::vector<benchdraw::Drawn> drawn;
    const int pages = drawLists(lists, out.path(), &drawn);
    directAnswer = benchdraw::answerOf(std::move(drawn), pages);
}

BENCHMARK(PrintStandingsToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(DrawSameRowsToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return benchgui::run(argc, argv, "cards", [] {
        benchratio::result("Print > Standings to PDF", printSeconds, drawSeconds, 3);
        benchratio::answers("Print > Standings to PDF", programAnswer, directAnswer);
    });
}
