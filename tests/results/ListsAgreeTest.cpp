// The same rows read the same wherever they are printed: the Quick Print and Floppy aggregate lists
// against Print > Aggregate's report, the high lady, senior and junior winners in the text lists, the
// printed reports, the Show window and the news, and the tied NS cards under their configured names.
#include "app/StandingsFixture.h"
#include "platform/report/ReportPrinter.h"
#include "platform/report/TextPrinter.h"
#include "platform/sys/DriveA.h"
#include "results/AwardWindowFixture.h"
#include "results/windows/CmtDlg.h"
#include "results/windows/HighScoreForm.h"
#include "support/QStringPrint.h"
#include "support/ui/PageLines.h"

#include <QAction>
#include <QDir>
#include <QFile>

namespace {

using report::PreviewRecorder;

QString readText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<no file " + path + ">";
    return QString::fromLocal8Bit(f.readAll());
}

// --- Quick Print and Floppy > Aggregate against Print > Aggregate ------------------------------------

class AggregateAgreement : public awardtest::AwardWindow {
protected:
    void SetUp() override
    {
        AwardWindow::SetUp();
        MatchSettings s = settingsOf({MatchLevel::Local, false, 1, 1, 3});
        s.HasBB = s.HasSB = s.HasFP = true;
        openMatchOf(s, false, {});
    }

    // The score cells of each data row of a report member, by the member's title: the name left out.
    static QMap<QString, QList<QStringList>> reportRows(const PreviewRecorder::Preview& preview)
    {
        QMap<QString, QList<QStringList>> out;
        for (const report::Section& s : preview.pages.sections) {
            QList<QStringList>& rows = out[s.title];
            for (const QString& line : linesOf(preview.pages.section(s))) {
                QStringList cells = line.split('|');
                // Titles, dates and Kind groups are one cell; the column heads end with "Aggregate".
                if (cells.size() < 3 || cells.last() == "Aggregate")
                    continue;
                cells.removeFirst();
                rows << cells;
            }
        }
        return out;
    }

    // The score cells of each row of each block of "aggretages.txt", by the block's title: the shooter
    // and the Kind left out.
    static QMap<QString, QList<QStringList>> textRows(const QString& text)
    {
        QMap<QString, QList<QStringList>> out;
        const QStringList lines = text.split("\r\n");
        for (qsizetype i = 0; i + 3 < lines.size(); ++i) {
            if (!lines[i].isEmpty() || !lines[i + 1].contains("     ") || !lines[i + 2].isEmpty())
                continue;
            const QString title = lines[i + 1].section("     ", 1);
            const QStringList header = lines[i + 3].split('\t', Qt::SkipEmptyParts);
            const int skipped = header.value(1) == "Kind" ? 2 : 1;
            QList<QStringList>& rows = out[title];
            for (qsizetype r = i + 4; r < lines.size() && !lines[r].isEmpty(); ++r)
                rows << lines[r].split('\t', Qt::SkipEmptyParts).mid(skipped);
            i += 3;
        }
        return out;
    }
};

TEST_F(AggregateAgreement, QuickPrintAndFloppyHoldTheScoresPrintAggregatePrints)
{
    addAggregates({
        {"Nash: Ned (120)", "BB", true,
         {{"Valid3gun", true}, {"Standing", 36}, {"Revolver", 41}, {"UsedR3", true}, {"Production", 40},
          {"UsedP3", true}, {"Unlimited", 48}, {"UsedU3", true}, {"US", 0}, {"Gun3", 129}, {"Valid4gun", true},
          {"UsedS4", true}, {"UsedR4", true}, {"UsedP4", true}, {"UsedU4", true}, {"Gun4", 165}}},
        {"Air: Al (8)", "AP", true,
         {{"Valid3gun", true}, {"Standing", 30}, {"UsedS3", true}, {"Revolver", 28}, {"UsedR3", true},
          {"Production", 10}, {"Unlimited", 5}, {"US", 20}, {"APUSIS", 25}, {"UsedUSIS", true}, {"Gun3", 83},
          {"ValidStanding", true}, {"StAgg", 55}}},
        {"Stand: Sue (6)", "BB", true, {{"ValidStanding", true}, {"Standing", 33}, {"US", 21}, {"StAgg", 54}}},
        {"Half: Hal (9)", "HS", true, {{"ValidHS", true}, {"UHS", 25}, {"UHSAS", 24}, {"HsAgg", 49}}},
        {"Fifth: Fred (10)", "FS", true, {{"ValidUFS", true}, {"UFS", 20}, {"UFSAS", 18}, {"UFAgg", 38}}},
        {"Field: Flo (11)", "FP", true, {{"ValidFP", true}, {"FPP", 30}, {"FPAS", 29}, {"FP2gun", 59}}},
    });
    PreviewRecorder recorder;
    form->Aggregate2Click(nullptr);
    ASSERT_EQ(recorder.previews.size(), 1u);
    const auto printed = reportRows(recorder.previews[0]);

    form->Aggregate4Click(nullptr);
    const QString text = readText(QDir(ui::driveAFolder(form->DataFolder)).filePath("aggretages.txt"));
    const auto floppy = textRows(text);

    std::vector<report::TextJob> jobs;
    report::setTextJobSink([&](const report::TextJob& job) { jobs.push_back(job); });
    form->Aggregate3Click(nullptr);
    report::setTextJobSink({});
    ASSERT_EQ(jobs.size(), 1u);
    const auto quick = textRows(jobs[0].lines.join("\r\n"));

    const QStringList titles{"3 Gun Aggregates",       "4 Gun Aggregates",       "Standing Aggregates",
                             "Half Scale Aggregates",  "Fifth Scale Aggregates", "Field Pistol Aggregates"};
    QStringList sortedTitles = titles;
    sortedTitles.sort();
    EXPECT_EQ(printed.keys(), sortedTitles);
    EXPECT_EQ(floppy.keys(), printed.keys()) << text.toStdString();
    EXPECT_EQ(quick.keys(), printed.keys());
    for (const QString& title : titles) {
        SCOPED_TRACE(title.toStdString());
        EXPECT_FALSE(printed.value(title).isEmpty());
        EXPECT_EQ(floppy.value(title), printed.value(title)) << text.toStdString();
        EXPECT_EQ(quick.value(title), printed.value(title));
    }
    // The row of the match-day run, as Print > Aggregate prints it.
    EXPECT_TRUE(text.contains("Nash: Ned (120)\tBB\t")) << text.toStdString();
    EXPECT_TRUE(floppy.value("3 Gun Aggregates").contains(QStringList({"36", "41*", "40*", "48*", "0", "129"})))
        << text.toStdString();
}

// --- The high lady, senior and junior lists ---------------------------------------------------------

class HighLists : public standingstest::StandingsFixture {};

TEST_F(HighLists, EachListHoldsOnlyItsAwardsWinners)
{
    MatchSettings s = local();
    s.AwardPlaces = 3;
    s.SecondPlaceMin = s.ThirdPlaceMin = 1;
    s.HighScoreAwards = true;
    // Sue, a senior lady below Ann, wins High Senior only; Jo, a junior lady, High Junior only.
    makeMatch(s, {{"BB", "P", "A", "Lee: Ann (1)", 38, true, {{"Lady", true}}},
                  {"BB", "P", "A", "Old: Sue (2)", 36, true, {{"Lady", true}, {"Senior", true}}},
                  {"BB", "P", "A", "Young: Jo (3)", 39, true, {{"Lady", true}, {"Junior", true}}},
                  {"BB", "P", "A", "Old: Max (4)", 30, true, {{"Senior", true}}}});
    openMatch();
    const QStringList winners{"Ann", "Sue", "Jo"}; // Lady, Senior, Junior
    // Each list holds its winner and neither of the others.
    auto expectOnly = [&](const QString& where, int award, const QString& list) {
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(list.contains(winners[i]), i == award) << where.toStdString() << ":\n" << list.toStdString();
    };

    // Quick Print > Leaders: the printed jobs.
    std::vector<report::TextJob> jobs;
    report::setTextJobSink([&](const report::TextJob& job) { jobs.push_back(job); });
    form->Leaders3Click();
    report::setTextJobSink({});
    QHash<QString, QString> printedText;
    for (const auto& job : jobs)
        printedText.insert(job.title, job.lines.join('\n'));
    const QStringList textTitles{"High Lady", "High Senior", "High Junior"};
    for (int i = 0; i < 3; ++i)
        expectOnly("Quick Print " + textTitles[i], i, printedText.value(textTitles[i], "<not printed>"));

    // Floppy > Leaders: the files.
    form->Leaders4Click();
    const QDir floppy(ui::driveAFolder(form->DataFolder));
    for (int i = 0; i < 3; ++i)
        expectOnly("Floppy " + textTitles[i], i, readText(floppy.filePath(textTitles[i] + ".txt")));

    // Print > Leaders: the reports whose PDF copies the preview makes.
    {
        PreviewRecorder recorder;
        form->Leaders2Click();
        QHash<QString, QString> previews;
        for (const auto& p : recorder.previews)
            previews.insert(p.title, linesOf(p.pages).join('\n'));
        const QStringList titles{"High Scores - Lady", "High Scores - Senior", "High Scores - Junior"};
        for (int i = 0; i < 3; ++i)
            expectOnly("Print " + titles[i], i, previews.value(titles[i], "<not previewed>"));
    }

    // Show > Leaders: the high scores window's three grids.
    form->Leaders1Click();
    auto* high = window<THighScores>();
    ASSERT_NE(high, nullptr);
    ui::DataGrid* grids[] = {high->ExDBGrid1, high->ExDBGrid2, high->ExDBGrid3};
    for (int i = 0; i < 3; ++i)
        expectOnly(QStringLiteral("window grid %1").arg(i + 1), i, column(grids[i]).join('\n'));

    // The news: its High Lady, Senior and Junior members.
    {
        QFile hq(program.path("HQ2.txt"));
        ASSERT_TRUE(hq.open(QIODevice::WriteOnly));
        hq.write("Association News\nBox 1\nTown, ST 00000\n");
    }
    script.expectModal("CommentsDlg", [](QDialog&) { return int(ui::mrCancel); });
    PreviewRecorder recorder;
    form->TROVANews1Click(form->TROVANews1);
    ASSERT_EQ(recorder.previews.size(), 1u);
    const report::PageModel& news = recorder.previews[0].pages;
    const QStringList members{"IMLrept", "IMSrept", "IMJrept"};
    for (int i = 0; i < 3; ++i) {
        QString lines = "<no member>";
        for (const report::Section& section : news.sections)
            if (section.name == members[i])
                lines = linesOf(news.section(section)).join('\n');
        expectOnly("news " + members[i], i, lines);
    }
}

// --- Quick Print > Tied Scores and the NS names --------------------------------------------------------

class TiedLists : public standingstest::StandingsFixture {};

TEST_F(TiedLists, QuickPrintTiedScoresPrintsTheNsCardsUnderTheirConfiguredName)
{
    MatchSettings s = local();
    s.AwardPlaces = 3;
    s.SecondPlaceMin = s.ThirdPlaceMin = 1;
    makeMatch(s, {{"N1", "Old Rifle", "A", "Ames: Al (1)", 30}, {"BB", "P", "A", "Cole: Cy (3)", 38}},
              {"Vintage Rifle", "", "", ""});
    openMatch();
    ASSERT_EQ(form->NSNames[0], "Vintage Rifle");
    // A workstation that still has the event's old name posts a card tied with the first.
    standingstest::writeCards(folder, {{"N1", "Old Rifle", "A", "Bell: Bo (2)", 30}});
    std::vector<report::TextJob> jobs;
    report::setTextJobSink([&](const report::TextJob& job) { jobs.push_back(job); });
    form->ShootOffscrossClass1Click();
    report::setTextJobSink({});
    ASSERT_EQ(jobs.size(), 1u);
    const QString text = jobs[0].lines.join('\n');
    EXPECT_EQ(text.count("Vintage Rifle"), 2) << text.toStdString(); // the event of each card
    EXPECT_FALSE(text.contains("Old Rifle")) << text.toStdString();
    // The cards on file carry the name too, as after Print > Tied Scores.
    db::Query cards(DataModule1->Database2);
    cards.setSql("select * from ScoreCard where (Kind = 'N1')");
    cards.open();
    for (cards.first(); !cards.eof(); cards.next())
        EXPECT_EQ(cards.fieldByName("Event")->asString(), "Vintage Rifle");
}

} // namespace
