// Print > Standings of a 5,000-card match written to PDF (the lists read through the module's queries,
// then each Kind's form generated and drawn), against the same forms drawing the same rows, read once
// beforehand, with no queries. Prints the ratio.
#include "Ratio.h"
#include "GuiBenchMain.h"
#include "FiveThousandCards.h"
#include "platform/report/Export.h"
#include "results/PrintLists.h"
#include "results/StandRpt.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

using Match = benchmatch::FiveThousandCards;

Match& match()
{
    static Match m;
    return m;
}

// Generates each list's form and writes its PDF; the pages drawn.
int drawLists(printing::PrintLists& lists, const QString& folder)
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
        pages += model.pageCount();
    }
    return pages;
}

double printSeconds = 0, drawSeconds = 0;

void PrintStandingsToPdf(benchmark::State& state)
{
    QTemporaryDir out;
    int pages = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        printing::PrintLists lists = printing::standingsLists(*match().module, match().settings, false);
        pages = drawLists(lists, out.path());
        printSeconds = t.nsecsElapsed() / 1e9;
    }
    state.counters["pages"] = pages;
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
        drawSeconds = t.nsecsElapsed() / 1e9;
    }
}

BENCHMARK(PrintStandingsToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(DrawSameRowsToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    benchgui::run(argc, argv);
    benchratio::result("Print > Standings of 5,000 cards to PDF", printSeconds, drawSeconds, 3);
    return 0;
}
