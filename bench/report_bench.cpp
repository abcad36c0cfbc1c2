// Rendering a report of --cards / 2 rows (5,000 cards: some 50 pages) to PDF, against drawing the same
// texts at the same places with QPdfWriter directly (each distinct text shaped once and its glyph runs
// kept, a page's glyphs drawn together: benchdraw::GlyphTexts): the title, each Kind's heading, the rows, and each
// page's number at its foot. Both sides run in turn, round by round, the side that goes first changing
// every round; the fastest run of each is compared.
#include "DrawnTexts.h"
#include "FastestRuns.h"
#include "GuiBenchMain.h"
#include "platform/report/Export.h"
#include "platform/report/Records.h"
#include "platform/report/Report.h"

#include <QApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

int rowCount() { return benchsize::cards() / 2; }

QString rowName(int i) { return QStringLiteral("Competitor %1, First").arg(i); }

report::MemoryRecords& rows()
{
    static report::MemoryRecords data = [] {
        report::MemoryRecords d({"Kind", "Shooter", "Pistol", "Total"}, {});
        for (int i = 0; i < rowCount(); ++i)
            d.addRow({i < rowCount() / 2 ? "BB" : "SB", rowName(i), "Ruger .44", 40 - i % 40});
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

// The report drawn directly: Letter paper, half an inch of margin; the title band (20 points) on the first
// page, a Kind's heading (14) where the Kind changes, the rows (14 each), and the page footer (20) at the
// foot of every page with its number; a band that does not fit above the footer begins a new page.
void drawDirect(const QString& path, std::vector<benchdraw::Drawn>* recording = nullptr)
{
    QPdfWriter writer(path);
    writer.setResolution(720);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&writer);
    QFont plain("Arial");
    plain.setPointSizeF(10);
    QFont bold = plain;
    bold.setBold(true);
    const double s = 10, top = 36, left = 36, footer = 792 - 36 - 20;
    benchdraw::Recorder draw(s);
    draw.recording = recording;
    auto at = [&](double x, double y, double w, double h, int align, const QString& text) {
        draw.draw(p, QRectF(x * s, y * s, w * s, h * s), align, text);
    };
    double y = top;
    auto endPage = [&] {
        p.setFont(plain);
        at(left, footer + 4, 100, 14, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Page: %1").arg(draw.page + 1));
        draw.flush(p);
    };
    auto room = [&](double height) {
        if (y + height <= footer + 0.01)
            return;
        endPage();
        writer.newPage();
        ++draw.page;
        y = top;
    };
    p.setFont(plain);
    at(left, y, 540, 16, Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("Standings"));
    y += 20;
    const report::MemoryRecords& data = rows();
    QString kind;
    const int count = rowCount() - (benchsize::wrongAnswer() ? 1 : 0); // on purpose, a wrong answer leaves a row out
    for (int i = 0; i < count; ++i) {
        const QString rowKind = i < rowCount() / 2 ? QStringLiteral("BB") : QStringLiteral("SB");
        if (rowKind != kind) {
            room(14);
            p.setFont(bold);
            at(left, y, 100, 14, Qt::AlignLeft | Qt::AlignVCenter, rowKind);
            y += 14;
            kind = rowKind;
        }
        room(14);
        p.setFont(plain);
        at(left + 20, y, 220, 14, Qt::AlignLeft | Qt::AlignVCenter, rowName(i));
        at(left + 250, y, 150, 14, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Ruger .44"));
        at(left + 420, y, 40, 14, Qt::AlignRight | Qt::AlignVCenter, QString::number(40 - i % 40));
        y += 14;
    }
    (void)data;
    endPage();
}

void BM_ReportToPdf(benchmark::State& state)
{
    QTemporaryDir dir;
    BenchReport b;
    report::PageModel m;
    // Both sides in turn, three rounds, the side that goes first changing every round.
    benchratio::recordInTurn(
        state, "A report to PDF", 3, 3,
        [&] {
            m = b.r.generate();
            report::writePdf(dir.filePath("report.pdf"), m);
        },
        [&] { drawDirect(dir.filePath("direct.pdf")); });
    std::vector<benchdraw::Drawn> drawn;
    drawDirect(dir.filePath("direct.pdf"), &drawn);
    const long long pages = drawn.empty() ? 0 : drawn.back().page + 1;
    benchratio::answers("A report to PDF", benchdraw::answerOf(m), benchdraw::answerOf(std::move(drawn), pages));
    state.counters["pages"] = m.pageCount();
}
BENCHMARK(BM_ReportToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return benchgui::run(argc, argv);
}
