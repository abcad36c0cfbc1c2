// Rendering a 50-page report to PDF, against drawing the same lines of text with QPdfWriter directly.
// The "ratio" counter of BM_ReportToPdf is its time over the direct drawing's.
#include "Ratio.h"
#include "GuiBenchMain.h"
#include "platform/report/Export.h"
#include "platform/report/Records.h"
#include "platform/report/Report.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int RowsPerPage = 48;
constexpr int Pages = 50;

QString rowName(int i) { return QStringLiteral("Competitor %1, First").arg(i); }

report::MemoryRecords& rows()
{
    static report::MemoryRecords data = [] {
        report::MemoryRecords d({"Kind", "Shooter", "Pistol", "Total"}, {});
        for (int i = 0; i < 2480; ++i)
            d.addRow({i < 1200 ? "BB" : "SB", rowName(i), "Ruger .44", 40 - i % 40});
        return d;
    }();
    return data;
}

struct BenchReport {
    report::Report r;
    BenchReport()
    {
        using namespace report;
        r.reportTitle = "Standings";
        r.dataSet = &rows();
        r.band(BandType::Title, 20).addSystemData("T", QRectF(0, 0, 540, 16), SystemKind::ReportTitle).align = Align::Center;
        Group& g = r.addGroup("Kind", "Kind", 14);
        g.header->addField("K", QRectF(0, 0, 100, 14), "Kind").font.bold = true;
        Band& d = r.detail(14);
        d.addField("S", QRectF(20, 0, 220, 14), "Shooter");
        d.addField("P", QRectF(250, 0, 150, 14), "Pistol");
        d.addField("T", QRectF(420, 0, 40, 14), "Total").align = Align::Right;
        r.band(BandType::PageFooter, 20).addSystemData("N", QRectF(0, 4, 100, 14), SystemKind::PageNumber, "Page: ");
    }
};

void drawDirect(const QString& path)
{
    QPdfWriter writer(path);
    writer.setResolution(720);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&writer);
    QFont f("Arial");
    f.setPointSizeF(10);
    p.setFont(f);
    const double s = 10;
    int i = 0;
    for (int page = 0; page < Pages; ++page) {
        if (page)
            writer.newPage();
        for (int line = 0; line < RowsPerPage; ++line, ++i) {
            const double y = (36 + line * 14) * s;
            p.drawText(QRectF(56 * s, y, 220 * s, 14 * s), Qt::AlignLeft | Qt::AlignVCenter, rowName(i));
            p.drawText(QRectF(286 * s, y, 150 * s, 14 * s), Qt::AlignLeft | Qt::AlignVCenter, "Ruger .44");
            p.drawText(QRectF(456 * s, y, 40 * s, 14 * s), Qt::AlignRight | Qt::AlignVCenter, QString::number(40 - i % 40));
        }
        p.drawText(QRectF(36 * s, 740 * s, 100 * s, 14 * s), Qt::AlignLeft, QStringLiteral("Page: %1").arg(page + 1));
    }
}

double directSeconds(const QString& path)
{
    QElapsedTimer t;
    double best = 1e9;
    for (int k = 0; k < 3; ++k) {
        t.start();
        drawDirect(path);
        best = std::min(best, t.nsecsElapsed() / 1e9);
    }
    return best;
}

void BM_ReportToPdf(benchmark::State& state)
{
    QTemporaryDir dir;
    BenchReport b;
    const double direct = directSeconds(dir.filePath("direct.pdf"));
    int pages = 0;
    double total = 1e9; // the fastest iteration, as the direct drawing's is its fastest
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const report::PageModel m = b.r.generate();
        report::writePdf(dir.filePath("report.pdf"), m);
        total = std::min(total, t.nsecsElapsed() / 1e9);
        pages = m.pageCount();
    }
    state.counters["pages"] = pages;
    state.counters["ratio"] = total / direct;
    benchratio::result("A 50-page report to PDF", total, direct, 3);
}
BENCHMARK(BM_ReportToPdf)->Unit(benchmark::kMillisecond);

void BM_DirectPdf(benchmark::State& state)
{
    QTemporaryDir dir;
    for (auto _ : state)
        drawDirect(dir.filePath("direct.pdf"));
}
BENCHMARK(BM_DirectPdf)->Unit(benchmark::kMillisecond);

void BM_GenerateOnly(benchmark::State& state)
{
    BenchReport b;
    for (auto _ : state)
        benchmark::DoNotOptimize(b.r.generate());
}
BENCHMARK(BM_GenerateOnly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return benchgui::run(argc, argv);
}
