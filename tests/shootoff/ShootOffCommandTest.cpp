// Score > "Build S Off Table" and "Enter Shootoff Score" on a match opened with File > Open, the form
// answered through the seams: stages typed into its grid, the ties the animal count settles removed,
// "Analyze", "Update"; the cards written back, the standings windows rebuilt, the award pickers placing
// everyone as the shoot-off decided. "Close" after an analysis, an edit that takes "Update" away, and
// another workstation's change to a card while the form is open.
#include "GridTyping.h"
#include "app/BBForm.h"
#include "app/NSForm.h"
#include "app/StandingsFixture.h"
#include "platform/report/ReportPrinter.h"
#include "platform/report/TextPrinter.h"
#include "platform/sys/DriveA.h"
#include "platform/ui/DataGrid.h"
#include "results/windows/ResultWindows.h"
#include "results/work/Awards.h"
#include "shootoff/SOffScores.h"
#include "support/FileLockPeer.h"
#include "support/ui/PageLines.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <map>

namespace {

using namespace standingstest;

// Big Bore "P": Ann = Bob 40 at the event top (members); Cal 38 Ram 10 ahead of Dee = Eve 38 Ram 9 at the
// top of class A; Fay 36 alone above Gus 34 Ram 10 and Hal 34 Ram 9 in class B, Fay holding the place and
// flags of an earlier shoot-off.
const QList<Card> cards{{"BB", "P", "AA", "Ann", 40, true, {{"TROVAmember", true}}},
                        {"BB", "P", "AA", "Bob", 40, true, {{"TROVAmember", true}}},
                        {"BB", "P", "A", "Cal", 38, true, {{"Ram", 10}}},
                        {"BB", "P", "A", "Dee", 38, true, {{"Ram", 9}}},
                        {"BB", "P", "A", "Eve", 38, true, {{"Ram", 9}}},
                        {"BB", "P", "B", "Fay", 36, true, {{"SORank", 2}, {"ShootOff", 7}, {"UFirst", true}, {"UChamp", true}}},
                        {"BB", "P", "B", "Gus", 34, true, {{"Ram", 10}}},
                        {"BB", "P", "B", "Hal", 34, true, {{"Ram", 9}}}};
const std::map<QString, int> stages{{"Ann", 3}, {"Bob", 5}, {"Cal", 1}, {"Dee", 2}, {"Eve", 4}, {"Gus", 1}, {"Hal", 2}};

class ShootOffCommand : public StandingsFixture {
protected:
    // earlierTable: "ShootOff.db" of an earlier build is there when the match opens, so the standings
    // tie by the shoot-off place from the start; without it the match opens tying by the shoot-off
    // hits, and the build and the write-back change the order.
    void open(bool local, bool earlierTable = true, const QList<Card>& matchCards = cards)
    {
        MatchSettings s = StandingsFixture::local();
        s.LocalMatch = local;
        s.RegionalMatch = !local;
        s.AwardPlaces = 3;
        s.SecondPlaceMin = s.ThirdPlaceMin = 1;
        makeMatch(s, matchCards);
        if (earlierTable) {
            for (const char* file : {"ShootOff.db", "ShootOff.val"}) {
                ASSERT_TRUE(QFile::copy(QDir(program.templateFolder()).filePath(file), QDir(folder).filePath(file)));
            }
        }
        openMatch();
        if (earlierTable)
            script.expectMessage(ui::mtWarning, "You already have a table. Clear it?", ui::mrOk);
        else
            script.expectMessage(ui::mtInformation, "Shoot off table has been built.");
        form->BuildSOffTableALL1Click();
        script.verify();
    }

    // Types text into the cell of the row of shooter, as the director does; posted with enter unless
    // left pending.
    static void type(TSOffScoreForm& f, const QString& shooter, const char* field, const QString& text,
                     bool pending = false)
    {
        ui::DataGrid* grid = f.ExDBGrid1;
        int row = 0;
        while (row < grid->model()->rowCount() && grid->cellText(row, grid->columnOf("Shooter")) != shooter)
            ++row;
        ASSERT_LT(row, grid->model()->rowCount()) << shooter.toStdString();
        shootofftest::typeIntoCell(*grid, row, field, text);
        if (!pending) {
            ASSERT_TRUE(f.PostPendingEdit());
        }
    }

    static void typeStages(TSOffScoreForm& f)
    {
        ui::DataGrid* grid = f.ExDBGrid1;
        QStringList names;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            names << grid->cellText(row, grid->columnOf("Shooter"));
        for (const QString& name : names)
            type(f, name, "R1", QString::number(stages.at(name)));
    }

    // SORank, ShootOff and the manual flags of every card, by name, as "2 3 u2".
    std::map<QString, QString> results()
    {
        db::Query q(DataModule1->Database2);
        q.setSql("select * from ScoreCard");
        q.open();
        std::map<QString, QString> out;
        for (q.first(); !q.eof(); q.next()) {
            QString flags;
            for (const auto& [field, word] : {std::pair{"UChamp", " uc"}, {"UFirst", " u1"}, {"USecond", " u2"}, {"UThird", " u3"}})
                if (q.fieldByName(field)->asBoolean())
                    flags += word;
            out[q.fieldByName("Shooter")->asString()] =
                QStringLiteral("%1 %2").arg(q.fieldByName("SORank")->asInteger()).arg(q.fieldByName("ShootOff")->asFloat()) + flags;
        }
        return out;
    }

    // The names of the Standings file that Floppy > Standings wrote, in its order.
    QStringList floppyStandings() const
    {
        QFile file(QDir(ui::driveAFolder(form->DataFolder)).filePath("Standings.txt"));
        if (!file.open(QIODevice::ReadOnly))
            return {"<no file>"};
        QStringList names;
        for (const QString& line : QString::fromLocal8Bit(file.readAll()).split("\r\n").mid(3)) {
            const QStringList cells = line.split('\t', Qt::SkipEmptyParts);
            if (cells.size() > 4)
                names << cells[3];
        }
        return names;
    }

    // The award fields of every card after the pickers ran: "C" champion, "1" "2" "3", "P" picked, "#N".
    std::map<QString, QString> awarded()
    {
        awards::PickLeaders(*DataModule1, form->AwardSettings());
        db::Query q(DataModule1->Database2);
        q.setSql("select * from ScoreCard");
        q.open();
        std::map<QString, QString> out;
        for (q.first(); !q.eof(); q.next()) {
            QString a;
            for (const auto& [field, letter] : {std::pair{"Champion", "C"}, {"First", "1"}, {"Second", "2"}, {"Third", "3"}, {"Picked", "P"}})
                if (q.fieldByName(field)->asBoolean())
                    a += letter;
            if (const int rank = q.fieldByName("MatReportRank")->asInteger())
                a += QStringLiteral("#%1").arg(rank);
            out[q.fieldByName("Shooter")->asString()] = a;
        }
        return out;
    }
};

TEST_F(ShootOffCommand, BuildEnterRemoveAnalyzeUpdate)
{
    const struct {
        const char* title;
        bool local;
        bool earlierTable;
        std::map<QString, QString> results, awards;
        QStringList standings; // the Big Bore "P" list after the write-back
    } cases[] = {
        {"Regional: the class-top tie shoots off whole",
         false,
         true,
         {{"Ann", "2 3 u2"}, {"Bob", "1 5 uc"}, {"Cal", "3 1 u3"}, {"Dee", "2 2 u2"}, {"Eve", "1 4 u1"},
          {"Fay", "0 7"}, {"Gus", "0 0"}, {"Hal", "0 0"}},
         {{"Ann", "P#2"}, {"Bob", "CP#1"}, {"Cal", "P#3"}, {"Dee", "P#2"}, {"Eve", "P#1"}, {"Fay", "P#1"},
          {"Gus", "P#2"}, {"Hal", "P#3"}},
         {"Bob", "Ann", "Eve", "Dee", "Cal", "Fay", "Gus", "Hal"}},
        {"Local: Cal keeps first by the animal count",
         true,
         true,
         {{"Ann", "2 3 u2"}, {"Bob", "1 5 u1"}, {"Cal", "1 0 u1"}, {"Dee", "3 2 u3"}, {"Eve", "2 4 u2"},
          {"Fay", "0 7"}, {"Gus", "0 0"}, {"Hal", "0 0"}},
         {{"Ann", "2P"}, {"Bob", "1P"}, {"Cal", "1P"}, {"Dee", "3P"}, {"Eve", "2P"}, {"Fay", "1P"}, {"Gus", "2P"},
          {"Hal", "3P"}},
         {"Bob", "Ann", "Cal", "Eve", "Dee", "Fay", "Gus", "Hal"}},
        // Cal placed first on 0 hits: by the shoot-off hits he would stand below Eve and Dee.
        {"Local, the table first built in this match: the windows take the shoot-off places",
         true,
         false,
         {{"Ann", "2 3 u2"}, {"Bob", "1 5 u1"}, {"Cal", "1 0 u1"}, {"Dee", "3 2 u3"}, {"Eve", "2 4 u2"},
          {"Fay", "0 7"}, {"Gus", "0 0"}, {"Hal", "0 0"}},
         {{"Ann", "2P"}, {"Bob", "1P"}, {"Cal", "1P"}, {"Dee", "3P"}, {"Eve", "2P"}, {"Fay", "1P"}, {"Gus", "2P"},
          {"Hal", "3P"}},
         {"Bob", "Ann", "Cal", "Eve", "Dee", "Fay", "Gus", "Hal"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        open(c.local, c.earlierTable);
        QPointer<TBBMatch> before = window<TBBMatch>();
        ASSERT_FALSE(before.isNull());
        QString afterRemoval;
        script.expectModal("SOffScoreForm", [&](QDialog& d) {
            auto& f = static_cast<TSOffScoreForm&>(d);
            typeStages(f);
            f.SpeedButton2->click();
            afterRemoval = f.Panel3->text();
            f.BitBtn2->click();
            EXPECT_EQ(f.PageControl1->currentWidget(), f.TabSheet2);
            // A look at the analysis, kept when a folder for screenshots is named.
            if (const QString shots = qEnvironmentVariable("VENDRO_SCREENSHOTS"); !shots.isEmpty()) {
                f.resize(1100, 420);
                f.show();
                QApplication::processEvents();
                EXPECT_TRUE(f.grab().save(QDir(shots).filePath(QStringLiteral("shootoff-analysis-%1.png").arg(c.local))));
            }
            EXPECT_FALSE(f.SpeedButton2->isVisible());
            f.BitBtn1->click();
            return f.result();
        });
        form->EnterShootoff1Click(form->EnterShootoff1);
        script.verify();
        EXPECT_EQ(afterRemoval, c.local ? "Records: 4" : "Records: 5");
        EXPECT_EQ(results(), c.results);
        EXPECT_EQ(SOffScoreForm, nullptr);
        EXPECT_FALSE(DataModule1->SOffTable->active());
        EXPECT_FALSE(DataModule1->ScoreCards->filtered());
        EXPECT_TRUE(before.isNull()) << "the standings window was rebuilt";
        ASSERT_NE(window<TBBMatch>(), nullptr);
        EXPECT_EQ(column(window<TBBMatch>()->grid(0)), c.standings);
        EXPECT_EQ(awarded(), c.awards);
        form->FileCloseItemClick();
    }
}

// Ann has more shoot-off hits, Bob the better shoot-off place: the standings tie by the hits until the
// table is built, by the place from then on, without the match being opened again; Floppy > Standings
// follows the place too.
TEST_F(ShootOffCommand, TheBuildPutsTheStandingsAndFloppyStandingsInShootOffOrder)
{
    MatchSettings s = local();
    s.AwardPlaces = 3;
    s.SecondPlaceMin = s.ThirdPlaceMin = 1;
    makeMatch(s, {{"BB", "P", "AA", "Ann: A (1)", 40, true, {{"ShootOff", 9}, {"SORank", 2}}},
                  {"BB", "P", "AA", "Bob: B (2)", 40, true, {{"ShootOff", 1}, {"SORank", 1}}}});
    openMatch();
    ASSERT_NE(window<TBBMatch>(), nullptr);
    EXPECT_EQ(column(window<TBBMatch>()->grid(0)), QStringList({"Ann: A (1)", "Bob: B (2)"}));
    form->Standings4Click();
    EXPECT_EQ(floppyStandings(), QStringList({"Ann: A", "Bob: B"})) << "no table yet: by the hits";

    QPointer<TBBMatch> before = window<TBBMatch>();
    script.expectMessage(ui::mtInformation, "Shoot off table has been built.");
    form->BuildSOffTableALL1Click();
    script.verify();
    EXPECT_TRUE(before.isNull()) << "the standings window was rebuilt";
    ASSERT_NE(window<TBBMatch>(), nullptr);
    EXPECT_EQ(column(window<TBBMatch>()->grid(0)), QStringList({"Bob: B (2)", "Ann: A (1)"}));
    form->Standings4Click();
    EXPECT_EQ(floppyStandings(), QStringList({"Bob: B", "Ann: A"}));
}

// A shoot-off that Baker wins on the first stage (6 against Fox's 4 + 2): equal shoot-off sums, the
// analysis' places decide. Fox's rams put him first before the shoot-off; after it the Standings file,
// like the window, names Baker first.
TEST_F(ShootOffCommand, FloppyStandingsPutsTheWinnerOfEqualShootOffSumsFirst)
{
    const QList<Card> tied{{"SB", "U", "AA", "Fox: Fay (1)", 40, true, {{"Ram", 10}}},
                           {"SB", "U", "AA", "Baker: Bo (2)", 40, true, {{"Ram", 8}}},
                           {"SB", "U", "AA", "Evans: Ed (3)", 40, true, {{"Ram", 6}}}};
    const std::map<QString, QStringList> typed{
        {"Fox: Fay (1)", {"4", "2"}}, {"Baker: Bo (2)", {"6", "0"}}, {"Evans: Ed (3)", {"3", "1"}}};
    MatchSettings s = local(false);
    s.HasSB = true;
    s.LocalMatch = false;
    s.RegionalMatch = true;
    s.AwardPlaces = 3;
    s.SecondPlaceMin = s.ThirdPlaceMin = 1;
    makeMatch(s, tied);
    openMatch();
    script.expectMessage(ui::mtInformation, "Shoot off table has been built.");
    form->BuildSOffTableALL1Click();
    script.verify();
    form->Standings4Click();
    EXPECT_EQ(floppyStandings(), QStringList({"Fox: Fay", "Baker: Bo", "Evans: Ed"})) << "before the shoot-off";

    script.expectModal("SOffScoreForm", [&](QDialog& d) {
        auto& f = static_cast<TSOffScoreForm&>(d);
        for (const auto& [name, stages] : typed) {
            type(f, name, "R1", stages[0]);
            type(f, name, "R2", stages[1]);
        }
        f.BitBtn2->click();
        f.BitBtn1->click();
        return f.result();
    });
    form->EnterShootoff1Click();
    script.verify();
    const std::map<QString, QString> written{
        {"Baker: Bo (2)", "1 6 uc"}, {"Fox: Fay (1)", "2 6 u2"}, {"Evans: Ed (3)", "3 4 u3"}};
    EXPECT_EQ(results(), written) << "equal sums, the places from the analysis";

    form->Standings4Click();
    EXPECT_EQ(floppyStandings(), QStringList({"Baker: Bo", "Fox: Fay", "Evans: Ed"}));
}

// Moore and Fox tie at 32 in a non-sanctioned event of a State match, their four counts equal; Fox wins
// the shoot-off 3 to 2. Moore, stored first, stands first until the Update; from then on every list
// names Fox first: the standings window, Show > Leaders, Quick Print > Leaders, Print > Leaders and the
// news.
TEST_F(ShootOffCommand, ANonSanctionedTieOfEqualCountsGoesToTheShootOffsWinnerInEveryList)
{
    const QList<QPair<QString, QVariant>> counts{{"Chicken", 8}, {"Pig", 8}, {"Turkey", 8}, {"Ram", 8}};
    MatchSettings s = state(false);
    s.AwardPlaces = 3;
    s.SecondPlaceMin = s.ThirdPlaceMin = 1;
    makeMatch(s, {{"N1", "Vintage Rifle", "A", "Moore: Mo (1)", 32, true, counts},
                  {"N1", "Vintage Rifle", "A", "Fox: Fay (2)", 32, true, counts},
                  {"N1", "Vintage Rifle", "A", "Lane: Lu (3)", 30, true, counts}});
    openMatch();
    // The line of the first competitor of the list named, Fox or Moore.
    auto first = [](const QStringList& lines) {
        for (const QString& line : lines)
            if (line.contains("Fox") || line.contains("Moore"))
                return line.contains("Fox") ? QString("Fox") : QString("Moore");
        return QString("neither in:\n") + lines.join('\n');
    };
    ASSERT_NE(window<TNSMatch>(), nullptr);
    EXPECT_EQ(first(column(window<TNSMatch>()->grid(0))), "Moore") << "before the shoot-off: stored order";

    script.expectMessage(ui::mtInformation, "Shoot off table has been built.");
    form->BuildSOffTableALL1Click();
    script.verify();
    script.expectModal("SOffScoreForm", [&](QDialog& d) {
        auto& f = static_cast<TSOffScoreForm&>(d);
        type(f, "Fox: Fay (2)", "R1", "3");
        type(f, "Moore: Mo (1)", "R1", "2");
        f.BitBtn2->click();
        f.BitBtn1->click();
        return f.result();
    });
    form->EnterShootoff1Click();
    script.verify();
    const std::map<QString, QString> written{{"Fox: Fay (2)", "1 3"}, {"Moore: Mo (1)", "2 2"}, {"Lane: Lu (3)", "0 0"}};
    EXPECT_EQ(results(), written);

    ASSERT_NE(window<TNSMatch>(), nullptr);
    EXPECT_EQ(column(window<TNSMatch>()->grid(0)), QStringList({"Fox: Fay (2)", "Moore: Mo (1)", "Lane: Lu (3)"}));

    form->Leaders1Click();
    ASSERT_NE(window<TNSLeaders>(), nullptr);
    EXPECT_EQ(first(column(window<TNSLeaders>()->ExDBGrid1)), "Fox") << "Show > Leaders";

    std::vector<report::TextJob> jobs;
    report::setTextJobSink([&](const report::TextJob& job) { jobs.push_back(job); });
    form->Leaders3Click();
    report::setTextJobSink({});
    ASSERT_FALSE(jobs.empty());
    EXPECT_EQ(jobs[0].title, "Match Leaders (In State)");
    EXPECT_EQ(first(jobs[0].lines), "Fox") << "Quick Print > Leaders";

    {
        report::PreviewRecorder recorder;
        form->Leaders2Click();
        QStringList printed;
        for (const auto& p : recorder.previews)
            printed << linesOf(p.pages);
        EXPECT_EQ(first(printed), "Fox") << "Print > Leaders";
    }

    {
        QFile hq(program.path("HQ2.txt"));
        ASSERT_TRUE(hq.open(QIODevice::WriteOnly));
        hq.write("Association News\n");
    }
    script.expectModal("CommentsDlg", [](QDialog&) { return int(ui::mrCancel); });
    report::PreviewRecorder recorder;
    form->TROVANews1Click(form->TROVANews1);
    ASSERT_EQ(recorder.previews.size(), 1u);
    QStringList standings;
    for (const report::Section& section : recorder.previews[0].pages.sections)
        if (section.name == "IMWDetail")
            standings = linesOf(recorder.previews[0].pages.section(section));
    EXPECT_EQ(first(standings), "Fox") << "the news";
}

TEST_F(ShootOffCommand, UpdateStandsOnTheAnalysisAndCloseWritesNothing)
{
    open(true);
    const auto before = results();
    QPointer<TBBMatch> window = this->window<TBBMatch>();
    script.expectModal("SOffScoreForm", [&](QDialog& d) {
        auto& f = static_cast<TSOffScoreForm&>(d);
        EXPECT_FALSE(f.BitBtn1->isEnabled());
        typeStages(f);
        EXPECT_FALSE(f.BitBtn1->isEnabled());
        f.BitBtn2->click();
        EXPECT_TRUE(f.BitBtn1->isEnabled()) << "enabled by Analyze";
        f.PageControl1->setCurrentWidget(f.TabSheet1);
        type(f, "Ann", "Rank", "1");
        EXPECT_TRUE(f.BitBtn1->isEnabled()) << "kept by a typed Rank";
        type(f, "Ann", "R2", "3");
        EXPECT_FALSE(f.BitBtn1->isEnabled()) << "disabled by a stage edit";
        f.BitBtn2->click();
        EXPECT_TRUE(f.BitBtn1->isEnabled());
        // A stage still being typed when "Update" is pressed: posted, and the press does nothing.
        f.PageControl1->setCurrentWidget(f.TabSheet1);
        type(f, "Bob", "R2", "1", true);
        f.BitBtn1->click();
        EXPECT_FALSE(f.MayClose) << "the form stays";
        EXPECT_FALSE(f.BitBtn1->isEnabled());
        f.BitBtn2->click();
        f.PageControl1->setCurrentWidget(f.TabSheet1);
        f.SpeedButton2->click();
        EXPECT_FALSE(f.BitBtn1->isEnabled()) << "disabled by the removal";
        f.BitBtn2->click();
        script.expectMessage(ui::mtWarning, "Are you sure? (Closing won't update the match standings.)", ui::mrYes);
        f.BitBtn3->click();
        return f.result();
    });
    form->EnterShootoff1Click();
    script.verify();
    EXPECT_EQ(results(), before) << "Close after Analyze leaves every card as it was";
    EXPECT_FALSE(window.isNull()) << "and rebuilds no window";
    EXPECT_EQ(SOffScoreForm, nullptr);
}

TEST_F(ShootOffCommand, ACardChangedElsewhereWhileTheFormIsOpenStopsTheWriteBack)
{
    open(false);
    const auto before = results();
    script.expectModal("SOffScoreForm", [&](QDialog& d) {
        auto& f = static_cast<TSOffScoreForm&>(d);
        typeStages(f);
        f.BitBtn2->click();
        EXPECT_TRUE(testsupport::FileLockPeer::execute(DataModule1->Database2->resolve("ScoreCard.DB"),
                                                       "UPDATE records SET Pistol = 'Other' WHERE Shooter = 'Eve'"));
        script.expectMessage(ui::mtError, "The record was changed by another user", ui::mrOk, testsupport::TextMatch::Prefix);
        f.BitBtn1->click();
        return f.result();
    });
    form->EnterShootoff1Click();
    script.verify();
    EXPECT_EQ(results(), before) << "no card written";
    EXPECT_EQ(SOffScoreForm, nullptr);
    EXPECT_FALSE(DataModule1->SOffTable->active());
    EXPECT_FALSE(DataModule1->ScoreCards->filtered());
    EXPECT_FALSE(DataModule1->SortQ->active());
}

// Not a test: leaves this match, its shoot-off table built, in the program folder named by
// VENDRO_SHOOTOFF_MATCH, for a run of the real program (the data folder under "Matches"), run by hand:
//   VENDRO_SHOOTOFF_MATCH=/tmp/shootoff build/test_shootoff --gtest_also_run_disabled_tests --gtest_filter=ShootOffCommand.DISABLED_LeavesAMatchForTheRealProgram
TEST_F(ShootOffCommand, DISABLED_LeavesAMatchForTheRealProgram)
{
    const QString target = qEnvironmentVariable("VENDRO_SHOOTOFF_MATCH");
    if (target.isEmpty())
        GTEST_SKIP() << "VENDRO_SHOOTOFF_MATCH names no folder";
    open(true);
    ASSERT_TRUE(QDir().mkpath(target));
    QProcess copy;
    copy.start("cp", {"-a", program.matchesFolder(), target});
    ASSERT_TRUE(copy.waitForFinished());
    EXPECT_EQ(copy.exitCode(), 0);
    std::printf("match folder: %s\n", qPrintable(folder));
}

} // namespace
