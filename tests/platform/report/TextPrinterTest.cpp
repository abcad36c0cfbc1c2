// The text-printing device: where a job's text goes on a device, and the job rendered to PDF and read
// back with pdftotext, positions and all.
#include "platform/report/TextPrinter.h"
#include "support/PdfWords.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

using namespace report;

namespace {

using Word = testsupport::PdfWord;
using testsupport::runProgram;

QString run(const QString& program, const QStringList& args)
{
    return runProgram(program, args);
}

std::vector<Word> words(const QString& pdf)
{
    return testsupport::pdfWords(pdf);
}

class TextPrinter : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString pdf() const { return dir.filePath("job.pdf"); }
};

TEST_F(TextPrinter, TabsStopAtEveryEighthCellAndLongLinesContinue)
{
    TextJob job;
    job.title = "Standings";
    const QString longLine = QString(400, 'X');
    job.lines = {"A\tB", "AAAAAAAAA\tB", "\tC", "", "Q\t\tR", longLine, "Z"};
    writeTextJobPdf(pdf(), job);
    const auto w = words(pdf());
    ASSERT_GE(w.size(), 9u) << run("pdftotext", {"-bbox", pdf(), "-"}).toStdString();

    const double left = w[0].x;
    const double tab = w[1].x - left; // "B" after one tab
    EXPECT_GT(tab, 5.0);
    EXPECT_EQ(w[0].text, "A");
    EXPECT_EQ(w[1].text, "B");
    // Nine characters pass the first stop, so the tab goes on to the second.
    EXPECT_EQ(w[2].text, "AAAAAAAAA");
    EXPECT_NEAR(w[3].x - left, 2 * tab, 0.5);
    EXPECT_EQ(w[4].text, "C");
    EXPECT_NEAR(w[4].x - left, tab, 0.5);
    // Two tabs after one character: the second stop.
    EXPECT_EQ(w[5].text, "Q");
    EXPECT_NEAR(w[6].x - left, 2 * tab, 0.5);
    // The long line comes back as several rows, each starting at the left margin, no X lost.
    int xs = 0;
    size_t i = 7;
    std::vector<double> rows;
    for (; i < w.size() && w[i].text.startsWith('X'); ++i) {
        EXPECT_NEAR(w[i].x, left, 0.5);
        xs += w[i].text.size();
        rows.push_back(w[i].y);
    }
    EXPECT_EQ(xs, 400);
    EXPECT_GE(rows.size(), 2u);
    ASSERT_LT(i, w.size());
    EXPECT_EQ(w[i].text, "Z");
    EXPECT_GT(w[i].y, rows.back());
}

// A column as wide as its longest value stops at the next multiple of eight beyond it; the value is
// followed by as many tabs as take it there, the way the lists pad their columns.
int stopFor(int width)
{
    return (width / 8 + 1) * 8;
}

QString padded(const QString& value, int width)
{
    return value + QString(stopFor(width) / 8 - int(value.size()) / 8, QLatin1Char('\t'));
}

TEST_F(TextPrinter, EveryColumnStartsAtTheSumOfTheStopsBeforeItAtEveryResolution)
{
    // Each line: a value of the width under test, then a two-letter column, then a number; and the
    // same columns again with a short value, as the other rows of a list would be.
    const QList<int> widths{7, 8, 9, 16, 17};
    TextJob job;
    job.settings.fontName = "Courier";
    job.settings.pointSize = 11;
    for (const int width : widths) {
        job.lines << padded(QString(width, QLatin1Char('8')), width) + padded("BB", 2) + "1";
        job.lines << padded("5", width) + padded("BB", 2) + "1";
    }
    for (const int dpi : {300, 600, 720, 1200}) {
        SCOPED_TRACE(dpi);
        QPdfWriter writer(pdf());
        writer.setResolution(dpi);
        writer.setPageOrientation(QPageLayout::Landscape);
        const TextLayout layout = layoutTextJob(writer, job);
        const QFont font(textPrintFont(job.settings), &writer);
        const QFontMetricsF metrics(font, &writer);
        ASSERT_EQ(layout.runs.size(), size_t(3 * job.lines.size()));
        for (int line = 0; line < job.lines.size(); ++line) {
            const int width = widths[line / 2];
            SCOPED_TRACE(job.lines[line].toStdString());
            const TextRun* runs = &layout.runs[size_t(3 * line)];
            const int expected[] = {0, stopFor(width), stopFor(width) + stopFor(2)};
            for (int c = 0; c < 3; ++c) {
                EXPECT_EQ(runs[c].row, line);
                EXPECT_EQ(runs[c].column, expected[c]);
                EXPECT_NEAR(runs[c].origin.x(), expected[c] * layout.cellWidth, 1e-6);
            }
            // What the device draws of each value ends before the next column begins, and a value
            // of n characters is n cells wide as drawn.
            for (int c = 0; c < 2; ++c) {
                const qreal drawn = metrics.horizontalAdvance(runs[c].text);
                EXPECT_NEAR(drawn, runs[c].text.size() * layout.cellWidth, 0.01 * layout.cellWidth);
                EXPECT_LT(runs[c].origin.x() + drawn, runs[c + 1].origin.x());
            }
        }
    }
}

// The same on paper: the words of the rendered file stand at their stops.
TEST_F(TextPrinter, PrintedWordsStandAtTheirStopsAtEveryResolution)
{
    const QList<int> widths{7, 8, 9, 16, 17};
    TextJob job;
    job.settings.fontName = "Courier";
    job.settings.pointSize = 11;
    for (const int width : widths)
        job.lines << padded(QString(width, QLatin1Char('8')), width) + padded("BB", 2) + "1";
    for (const int dpi : {300, 600, 720, 1200}) {
        SCOPED_TRACE(dpi);
        double cell = 0; // in points
        {
            QPdfWriter writer(pdf());
            writer.setResolution(dpi);
            writer.setPageOrientation(QPageLayout::Landscape);
            cell = layoutTextJob(writer, job).cellWidth * 72.0 / dpi;
            renderTextJob(writer, job);
        }
        const auto w = words(pdf());
        ASSERT_EQ(w.size(), size_t(3 * widths.size())) << run("pdftotext", {"-bbox", pdf(), "-"}).toStdString();
        const double left = w[0].x;
        for (int line = 0; line < widths.size(); ++line) {
            const int stop = stopFor(widths[line]);
            SCOPED_TRACE(widths[line]);
            EXPECT_EQ(w[size_t(3 * line + 1)].text, "BB");
            EXPECT_NEAR(w[size_t(3 * line)].x - left, 0, 0.3);
            EXPECT_NEAR(w[size_t(3 * line + 1)].x - left, stop * cell, 0.3);
            EXPECT_NEAR(w[size_t(3 * line + 2)].x - left, (stop + 8) * cell, 0.3);
        }
    }
}

TEST_F(TextPrinter, OrientationFollowsTheSettings)
{
    for (const bool landscape : {true, false}) {
        TextJob job;
        job.settings.landscape = landscape;
        job.lines = {QString(300, 'M')};
        writeTextJobPdf(pdf(), job);
        const QString info = run("pdfinfo", {pdf()});
        const auto m = QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+))").match(info);
        ASSERT_TRUE(m.hasMatch()) << info.toStdString();
        EXPECT_EQ(m.captured(1).toDouble() > m.captured(2).toDouble(), landscape);
        // A landscape row holds more of the long line than a portrait one.
        const auto w = words(pdf());
        ASSERT_GE(w.size(), 2u);
        const int perRow = int(w[0].text.size());
        if (landscape)
            EXPECT_GT(perRow, 150);
        else
            EXPECT_LT(perRow, 150);
    }
}

TEST_F(TextPrinter, CourierFallsBackToAnInstalledFixedPitchFamily)
{
    TextPrintSettings settings;
    settings.fontName = "Courier";
    settings.pointSize = 10;
    const QFont font = textPrintFont(settings);
    EXPECT_TRUE(QFontDatabase::families().contains(font.family(), Qt::CaseInsensitive)) << font.family().toStdString();
    EXPECT_TRUE(QFontInfo(font).fixedPitch()) << font.family().toStdString();
    EXPECT_EQ(font.pointSize(), 10);
}

TEST_F(TextPrinter, TheSeamTakesEachFinishedJob)
{
    std::vector<TextJob> jobs;
    setTextJobSink([&](const TextJob& job) { jobs.push_back(job); });
    EXPECT_TRUE(textPrinterAvailable());
    TextJob job;
    job.title = "Cast Bullets";
    job.lines = textLines("one\r\ntwo\r\n\r\n");
    EXPECT_TRUE(printTextJob(job));
    setTextJobSink({});
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].title, "Cast Bullets");
    EXPECT_EQ(jobs[0].lines, QStringList({"one", "two", ""}));
}

} // namespace

// A finished job asks for the default printer's own paper, and for Letter where the printer names none or
// there is no printer: never Qt's default A4. Its PDF copy is on that paper, in the job's orientation.
TEST_F(TextPrinter, AJobIsOnThePrintersDefaultPaperAndLetterWhereItNamesNone)
{
    std::vector<TextJob> jobs;
    setTextJobSink([&](const TextJob& job) { jobs.push_back(job); });
    struct Case {
        const char* printer;
        QPageSize named;
        QPageSize::PageSizeId asked;
        QSizeF points; // portrait
    };
    const Case cases[] = {
        {"names Letter", QPageSize(QPageSize::Letter), QPageSize::Letter, {612, 792}},
        {"names Legal", QPageSize(QPageSize::Legal), QPageSize::Legal, {612, 1008}},
        {"names A4", QPageSize(QPageSize::A4), QPageSize::A4, {595, 842}},
        {"names none", QPageSize(), QPageSize::Letter, {612, 792}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printer);
        setDefaultPaperSource([&c] { return c.named; });
        jobs.clear();
        TextJob job;
        job.title = "Standings";
        job.lines = {"one"};
        ASSERT_TRUE(printTextJob(job));
        ASSERT_EQ(jobs.size(), 1u);
        EXPECT_EQ(jobs[0].pageSize.id(), c.asked);
        writeTextJobPdf(pdf(), jobs[0]);
        const QString info = run("pdfinfo", {pdf()});
        const auto m = QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+))").match(info);
        ASSERT_TRUE(m.hasMatch()) << info.toStdString();
        // Landscape, as the settings of a job are by default.
        EXPECT_NEAR(m.captured(1).toDouble(), c.points.height(), 1);
        EXPECT_NEAR(m.captured(2).toDouble(), c.points.width(), 1);
    }
    // Without the seam the answer is the machine's: its default printer's paper, or Letter where it has
    // none or the printer names none (never Qt's own A4).
    setDefaultPaperSource({});
    const QPrinterInfo machine = QPrinterInfo::defaultPrinter();
    const QPageSize own = machine.isNull() ? QPageSize() : machine.defaultPageSize();
    EXPECT_EQ(defaultTextPaper().id(), own.isValid() ? own.id() : QPageSize::Letter);
    setTextJobSink({});
    // A job built without the seam, written as it is, is on Letter too.
    TextJob plain;
    plain.settings.landscape = false;
    plain.lines = {"x"};
    writeTextJobPdf(pdf(), plain);
    EXPECT_TRUE(run("pdfinfo", {pdf()}).contains(QRegularExpression(R"(Page size:\s+612 x 792)")));
}

// The default printer's road: the job's paper asked of the printer by name, Letter where the job names
// none, in the job's orientation; a printer left to itself would print on A4. A printer that writes a PDF
// stands in for the default printer, and the PDF's pages show what the printer was asked for.
TEST_F(TextPrinter, ThePrinterIsAskedForTheJobsPaper)
{
    const struct {
        const char* paper;
        QPageSize size;
        bool landscape;
        QSizeF points; // as printed
    } cases[] = {
        {"Letter", QPageSize(QPageSize::Letter), false, {612, 792}},
        {"Legal, landscape", QPageSize(QPageSize::Legal), true, {1008, 612}},
        {"none named: Letter, landscape", QPageSize(), true, {792, 612}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paper);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf());
        printer.setPageSize(QPageSize(QPageSize::A4));
        TextJob job;
        job.title = "Leaders";
        job.lines = {"one", "two"};
        job.pageSize = c.size;
        job.settings.landscape = c.landscape;
        printTextJobOn(printer, job);
        ASSERT_TRUE(printer.printerState() != QPrinter::Error);
        const QString info = run("pdfinfo", {pdf()});
        const auto m = QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+))").match(info);
        ASSERT_TRUE(m.hasMatch()) << info.toStdString();
        EXPECT_NEAR(m.captured(1).toDouble(), c.points.width(), 1);
        EXPECT_NEAR(m.captured(2).toDouble(), c.points.height(), 1);
        EXPECT_TRUE(run("pdftotext", {pdf(), "-"}).contains("two"));
    }
}

namespace {

// A job of many pages: names with letters beyond ASCII that Windows-1252 holds, tab-aligned columns, blank
// lines, rows of tabs alone and lines longer than the page.
TextJob mixedJob()
{
    const QStringList names{QString::fromUtf8("Müller, Jörg"), QString::fromUtf8("Niño, José"),
                            QString::fromUtf8("O’Brien “Doc”"), QString::fromUtf8("Façade – €12"),
                            QStringLiteral("Smith, John")};
    TextJob job;
    job.settings.pointSize = 10;
    job.settings.landscape = false;
    for (int i = 0; i < 160; ++i) {
        const QString& name = names[i % names.size()];
        if (i % 9 == 4)
            job.lines << QString();
        else if (i % 23 == 11)
            job.lines << QString("\t\t\t");
        else if (i % 37 == 20)
            job.lines << QString(150, QLatin1Char('W')) + "\t" + name + "\t" + QString(40, QChar(0x00e9));
        else
            job.lines << name + "\t\t" + QString::number(i) + "\t" + QString::number(i * 7 % 40);
    }
    job.lines << QString() << QString();
    return job;
}

// The job as a printer took it before its texts were gathered: each run's text drawn alone at its place.
void drawRunByRun(QPagedPaintDevice& device, const TextJob& job)
{
    const TextLayout layout = layoutTextJob(device, job);
    QPainter painter(&device);
    painter.setFont(QFont(textPrintFont(job.settings), &device));
    int page = 0;
    for (const TextRun& run : layout.runs) {
        for (; page < run.page; ++page)
            device.newPage();
        painter.drawText(run.origin, run.text);
    }
    for (; page < layout.pageCount - 1; ++page)
        device.newPage();
}

std::vector<Word> wordsByPage(const QString& pdf)
{
    std::vector<Word> w = words(pdf);
    std::stable_sort(w.begin(), w.end(), [](const Word& a, const Word& b) {
        return std::tie(a.page, a.y, a.x) < std::tie(b.page, b.y, b.x);
    });
    return w;
}

} // namespace

// Each text shaped once and a page's glyphs drawn together print the same words on the same pages at the
// same places as each run drawn alone.
TEST_F(TextPrinter, GatheredGlyphsPrintWhatEachRunDrawnAlonePrints)
{
    const TextJob job = mixedJob();
    for (const int dpi : {300, 600, 1200}) {
        SCOPED_TRACE(dpi);
        const QString reference = dir.filePath("reference.pdf");
        for (const bool gathered : {true, false}) {
            QPdfWriter writer(gathered ? pdf() : reference);
            writer.setResolution(dpi);
            writer.setPageSize(QPageSize(QPageSize::Letter));
            if (gathered)
                renderTextJob(writer, job);
            else
                drawRunByRun(writer, job);
        }
        const std::vector<Word> got = wordsByPage(pdf()), want = wordsByPage(reference);
        ASSERT_EQ(got.size(), want.size()) << run("pdftotext", {"-bbox", pdf(), "-"}).toStdString();
        ASSERT_GT(want.size(), 300u);
        EXPECT_GE(want.back().page, 2);
        // Half a dot of the device each way: where a glyph stands across the page is rounded to the dot.
        const double dot = 72.0 / dpi;
        int beyondAscii = 0;
        for (size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(want[i].text.toStdString());
            EXPECT_EQ(got[i].text, want[i].text);
            EXPECT_EQ(got[i].page, want[i].page);
            EXPECT_NEAR(got[i].x, want[i].x, dot);
            EXPECT_NEAR(got[i].right, want[i].right, dot);
            EXPECT_NEAR(got[i].y, want[i].y, 0.01);
            beyondAscii += std::any_of(want[i].text.cbegin(), want[i].text.cend(),
                                       [](QChar c) { return c.unicode() > 127; });
        }
        EXPECT_GT(beyondAscii, 100);
    }
}
