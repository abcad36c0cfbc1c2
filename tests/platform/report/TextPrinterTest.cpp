// The text-printing device: a job rendered to PDF and read back with pdftotext, positions and all.
#include "platform/report/TextPrinter.h"
#include "support/PdfWords.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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

TEST_F(TextPrinter, TabsStopAtEightAverageWidthsAndLongLinesContinue)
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
