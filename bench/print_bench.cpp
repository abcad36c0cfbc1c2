// Print > Standings of a 5,000-card match written to PDF (the lists read through the module's queries,
// then each Kind's form generated and drawn), against the same forms drawing the same rows, read once
// beforehand, with no queries. Prints the ratio.
#include "data/MatchData.h"
#include "data/TableLayouts.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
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

struct Match {
    QTemporaryDir dir;
    std::unique_ptr<TDataModule1> module;
    awards::AwardMatch settings;

    Match()
    {
        layouts::writeTemplate(dir.path());
        QFile::remove(QDir(dir.path()).filePath("ShootOff.db"));
        module = std::make_unique<TDataModule1>();
        module->RoundsFactor = 1;
        module->Database1->setParams({"Path=" + dir.path()});
        module->Database2->setParams({"Path=" + dir.path()});
        module->Database1->open();
        module->Database2->open();
        db::Table& cards = *module->ScoreCards;
        cards.open();
        const char* kinds[] = {"BB", "BB", "SB", "HS", "FS", "AP", "FP", "N1"};
        const char* events[] = {"P", "R", "U", "S", "US", "UAS"};
        const char* classes[] = {"INT", "AAA", "AA", "A", "B", "C"};
        db::Transaction writing(module->Database2);
        for (int i = 0; i < 5000; ++i) {
            cards.append();
            auto set = [&](const char* field, const QVariant& v) { cards.fieldByName(field)->setValue(v); };
            set("TROVAnumber", QString::number(10000 + i));
            set("Shooter", QStringLiteral("Last%1: First (%2)").arg(i % 997).arg(10000 + i));
            set("Kind", kinds[i % 8]);
            set("Event", events[(i / 8) % 6]);
            set("Class", classes[(i / 48) % 6]);
            set("ClassNumber", (i / 48) % 6 + 1);
            set("Pistol", "Ruger Super Blackhawk");
            const int banks[4] = {i % 11, (i / 3) % 11, (i / 7) % 11, (i / 13) % 11};
            set("Chicken", banks[0]);
            set("Pig", banks[1]);
            set("Turkey", banks[2]);
            set("Ram", banks[3]);
            set("Total", banks[0] + banks[1] + banks[2] + banks[3]);
            set("InState", true);
            cards.post();
        }
        writing.commit();
        settings.level = awards::Level::Local;
        settings.HasBB = settings.HasSB = settings.HasFP = settings.HasAP = settings.HasNSCards = true;
        settings.NSNames = {"Vintage", "", "", ""};
    }
};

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
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (drawSeconds > 0)
        std::printf("Print > Standings to PDF / drawing the same rows: %.2f\n", printSeconds / drawSeconds);
    return 0;
}
