// The Print menu's reports and Find > Competitor on small matches: which previews open, under which
// titles, which rows they print in which order, their groups, counters and marks, and the messages of
// the commands that find nothing.
#include "app/Main.h"
#include "platform/report/Export.h"
#include "platform/report/ReportPrinter.h"
#include "platform/report/SampleReports.h"
#include "results/AwardWindowFixture.h"
#include "results/MainPreview.h"
#include "results/PrintLists.h"
#include "results/reports/FindListReport.h"
#include "results/reports/HighScoreRpt.h"
#include "results/reports/ReportCommon.h"
#include "results/windows/CustomPrev.h"
#include "results/windows/NameDialog.h"
#include "results/work/HighScores.h"
#include "support/XlsxCells.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

namespace {

using awardtest::CardSpec;
using report::PreviewRecorder;

// The printed lines of a preview, each line's texts joined by "|", the date line left out.
QStringList linesOf(const PreviewRecorder::Preview& preview)
{
    QStringList out;
    for (int p = 0; p < preview.pages.pageCount(); ++p)
        for (const auto& line : report::textLines(preview.pages.page(p))) {
            QStringList texts;
            for (const report::TextItem* item : line)
                texts << item->text;
            // In the system's own short form: "17 December 2026 22:58" here, "12/17/2026 10:58 PM" on Windows.
            static const QRegularExpression dated(
                QStringLiteral("^(\\d+ \\w+ \\d{4}|\\d+/\\d+/\\d{4}) \\d\\d?:\\d\\d"));
            if (texts.first().contains(dated))
                texts.removeFirst(); // the date and time of the title band
            out << texts.join(QLatin1Char('|'));
        }
    return out;
}

QStringList titlesOf(const PreviewRecorder& recorder)
{
    QStringList out;
    for (const auto& p : recorder.previews)
        out << p.title;
    return out;
}

class PrintMenu : public awardtest::AwardWindow {
protected:
    void open(MatchLevel level, const std::vector<CardSpec>& cards)
    {
        MatchSettings s = settingsOf({level, false, 1, 1, 3});
        s.HasBB = true;
        openMatchOf(s, false, cards, {}, {"Vintage", "Second", "Third", "Fourth"});
    }
    void expectNoFlags()
    {
        for (const QString& a : awardsByName())
            EXPECT_EQ(a.toStdString(), "");
        EXPECT_EQ(dm->Database2->activeTransaction(), nullptr);
    }
};

const std::vector<CardSpec> localMatch = {
    {"Smith: John (12)", "BB", "P", "AAA", 38},
    {"Brown, Jr: Ann (7 NRA)", "BB", "P", "AAA", 39},
    {"Green: Al (3)", "BB", "P", "AAA", 30, "re"},
    {"Gray: Bo (4)", "BB", "S", "A", 20},
    {"Team A (9)", "N1", "Any", "A", 12},
};

TEST(ReportNames, PrintFirstNameFirstWithoutTheNumber)
{
    const struct {
        const char* stored;
        const char* plain;
        const char* withNra;
    } cases[] = {
        {"Smith: John (12)", "John Smith", "John Smith"},
        {"Smith: John", "John Smith", "John Smith"},
        {"Team A (12)", "Team A", "Team A"},
        {"Team A", "Team A", "Team A"},
        {"Smith, Jr: John (7 NRA)", "John Smith, Jr", "John Smith, Jr (NRA)"},
        {"O'Brien: Pat (5 NRA)", "Pat O'Brien", "Pat O'Brien (NRA)"},
        {"Smith: (12)", "Smith", "Smith"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(reports::FormatReportName(c.stored).toStdString(), c.plain) << c.stored;
        EXPECT_EQ(reports::FormatReportName(c.stored, true).toStdString(), c.withNra) << c.stored;
    }
}

TEST_F(PrintMenu, LeadersPrintThePlacedCardsOfEachKindAndClearTheFlags)
{
    open(MatchLevel::Local, localMatch);
    form->ShowState1->setChecked(false);
    PreviewRecorder recorder;
    form->Leaders2Click(form->Leaders2);
    ASSERT_EQ(titlesOf(recorder), QStringList({"BB - Match Leaders", "Vintage - Match Leaders"}));
    // Champion first, then the class places, each noted as a Local match notes it; the re-entry never
    // places; no counter on the leaders.
    EXPECT_EQ(linesOf(recorder.previews[0]),
              QStringList({"BB - Match Leaders", "BB", "P", "AAA", "C|P|T|R|T|SO|Notes", "Ann Brown, Jr|39|1st",
                           "John Smith|38|2nd", "S", "A", "C|P|T|R|T|SO|Notes", "Bo Gray|20|1st", "Page: 1"}));
    EXPECT_EQ(linesOf(recorder.previews[1]).filter(QRegularExpression("^Team A\\|12\\|1st$")).size(), 1);
    expectNoFlags();
}

// The leaders as the PDF copy holds them: the text read back from the file is the text of the page.
TEST_F(PrintMenu, TheLeadersPdfReadsBackAsPrinted)
{
    open(MatchLevel::Local, localMatch);
    PreviewRecorder recorder;
    form->Leaders2Click(nullptr);
    ASSERT_FALSE(recorder.previews.empty());
    QTemporaryDir out;
    const QString pdf = QDir(out.path()).filePath("leaders.pdf");
    report::writePdf(pdf, recorder.previews[0].pages);
    const QString text = sample::pdfText(pdf);
    EXPECT_TRUE(sample::inOrder(text, {"BB - Match Leaders", "AAA", "Ann Brown, Jr", "39", "John Smith", "38", "Bo Gray",
                                       "Page: 1"}))
        << text.toStdString();
    if (const QString keep = qEnvironmentVariable("VENDRO_PRINT_SAMPLES"); !keep.isEmpty())
        QFile::copy(pdf, QDir(keep).filePath("leaders.pdf"));
}

TEST_F(PrintMenu, AStateMatchPrintsEachResidencyApartWithTheStateColumn)
{
    open(MatchLevel::State, {{"In: One (1)", "BB", "P", "AAA", 38}, {"Out: Two (2)", "BB", "P", "AAA", 39, "out"},
                                {"Out: Three (3)", "HS", "UHS", "A", 20, "out"}});
    setField("Out: Two (2)", "State", "NV");
    form->ShowState1->setChecked(true);
    {
        PreviewRecorder recorder;
        form->Leaders2Click(nullptr);
        EXPECT_EQ(titlesOf(recorder),
                  QStringList({"BB - Match Leaders (In State)", "BB - Match Leaders (Out of State)",
                               "HS - Match Leaders (Out of State)"}));
        const QStringList out = linesOf(recorder.previews[1]);
        EXPECT_GE(out.indexOf(QRegularExpression(".*\\|State$")), 0);
        EXPECT_GE(out.indexOf(QRegularExpression("^Two Out\\|.*\\|NV$")), 0);
        EXPECT_EQ(out.filter("One In").size(), 0);
    }
    {
        PreviewRecorder recorder;
        form->Standings2Click(nullptr);
        EXPECT_EQ(titlesOf(recorder), QStringList({"BB - Standings (In State)", "BB - Standings (Out of State)",
                                                   "HS - Standings (Out of State)"}));
    }
    expectNoFlags();
}

TEST_F(PrintMenu, StandingsCountEveryCardOfAKindAndMarkConvertedClasses)
{
    open(MatchLevel::Local, localMatch);
    setField("Smith: John (12)", "Total", 38.5); // converts to 38: the class shows the CO column
    setField("Smith: John (12)", "UFirst", true);
    PreviewRecorder recorder;
    form->Standings2Click(nullptr);
    ASSERT_EQ(titlesOf(recorder), QStringList({"BB - Standings", "Vintage - Standings"}));
    // Every card, the re-entry and the unplaced one too, by total within its class; the CO heading over
    // the AAA class, whose second card differs, none over the A class; the count of the Kind's cards.
    EXPECT_EQ(linesOf(recorder.previews[0]),
              QStringList({"BB - Standings", "BB", "P", "AAA", "C|P|T|R|T|SO|CO|Notes", "Ann Brown, Jr|39",
                           "John Smith|38.5|38", "Al Green|30|Re-Entry", "S", "A", "C|P|T|R|T|SO|Notes", "Bo Gray|20",
                           "Entries:|4", "Page: 1"}));
    EXPECT_EQ(linesOf(recorder.previews[1]).filter(QRegularExpression("^Entries:\\|1$")).size(), 1);
    // The manual flag is off only in the printed copy; the write-up table stays empty.
    EXPECT_EQ(fieldOf("Smith: John (12)", "UFirst"), "True");
    dm->MWriteup->open();
    EXPECT_TRUE(dm->MWriteup->isEmpty());
    dm->MWriteup->close();
}

// "BB - Standings" saved through its preview as an Excel spreadsheet and read back cell by cell: each
// heading over the column of its scores, the scores as numbers, the names as the texts printed.
TEST_F(PrintMenu, StandingsSavedAsASpreadsheetPutEachHeadingOverItsScores)
{
    open(MatchLevel::Local, localMatch);
    const struct {
        const char* card;
        int chicken, pig, turkey, ram;
    } animals[] = {{"Brown, Jr: Ann (7 NRA)", 10, 9, 8, 7}, {"Smith: John (12)", 10, 10, 9, 9}};
    for (const auto& a : animals) {
        setField(a.card, "Chicken", a.chicken);
        setField(a.card, "Pig", a.pig);
        setField(a.card, "Turkey", a.turkey);
        setField(a.card, "Ram", a.ram);
    }
    PreviewRecorder recorder;
    form->Standings2Click(nullptr);
    ASSERT_FALSE(recorder.previews.empty());
    ASSERT_EQ(recorder.previews[0].title, "BB - Standings");
    report::ReportPrinter printer(recorder.previews[0].pages);
    TCustomPreview preview(nullptr, &printer);
    QTemporaryDir out;
    const QString saved = out.filePath("standings.xlsx");
    script.expectSaveFile(saved, 2); // "Excel spreadsheet"
    preview.ToolButton15->click();
    ASSERT_TRUE(QFile::exists(saved));

    const QMap<testsupport::CellAt, testsupport::XlsxCell> cells = testsupport::readXlsxCells(saved);
    // Where a text first stands, in reading order.
    const auto find = [&cells](const QString& text) {
        for (auto it = cells.begin(); it != cells.end(); ++it)
            if (it->kind == testsupport::XlsxCell::String && it->text == text)
                return it.key();
        ADD_FAILURE() << "no cell " << text.toStdString();
        return testsupport::CellAt{-1, -1};
    };
    const int headings = find("C").row; // of the AAA class, over Ann's and John's cards
    const int ann = find("Ann Brown, Jr").row;
    const int john = find("John Smith").row;
    EXPECT_LT(headings, ann);
    // The heading row's cells left to right, each over its scores: C, P, T, R, T (the total).
    const struct {
        const char* heading;
        const char* ann;
        const char* john;
    } expected[] = {{"C", "10", "10"}, {"P", "9", "10"}, {"T", "8", "9"}, {"R", "7", "9"}, {"T", "39", "38"}};
    int column = find("C").column;
    for (const auto& e : expected) {
        SCOPED_TRACE(e.heading);
        while (column < 30 && !cells.contains({headings, column}))
            ++column;
        EXPECT_EQ(cells.value({headings, column}).text, e.heading);
        for (const auto& [row, value] : {std::pair{ann, e.ann}, std::pair{john, e.john}}) {
            const testsupport::XlsxCell cell = cells.value({row, column});
            EXPECT_EQ(cell.kind, testsupport::XlsxCell::Number) << testsupport::cellName({row, column}).toStdString();
            EXPECT_EQ(cell.text, value) << testsupport::cellName({row, column}).toStdString();
        }
        ++column;
    }
    EXPECT_EQ(find("Re-Entry").column, find("Notes").column) << "the notes under their heading";
    preview.close();
}

TEST_F(PrintMenu, CommandsThatFindNothingSaySo)
{
    open(MatchLevel::State, {{"Only: One (1)", "BB", "P", "AAA", 38}});
    const struct {
        void (TMainForm::*command)(QObject*);
        const char* message;
    } cases[] = {
        {&TMainForm::ShootOffsALL1Click, "There are no tied scores at present."},
        {&TMainForm::ClassChanges2Click, "There are no class changes today."},
        {&TMainForm::CastBullets2Click, "No one used cast bullets today."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        PreviewRecorder recorder;
        script.expectMessage(ui::mtInformation, c.message);
        (form.get()->*c.command)(nullptr);
        script.verify();
        EXPECT_TRUE(recorder.previews.empty());
    }
    // Leaders and Standings with no placed cards of a Kind print nothing and say nothing.
    PreviewRecorder recorder;
    form->HasBB = false;
    ASSERT_TRUE(dm->ScoreCards->active());
    dm->ScoreCards->first();
    dm->ScoreCards->remove();
    form->Leaders2Click(nullptr);
    form->Standings2Click(nullptr);
    EXPECT_TRUE(recorder.previews.empty());
}

TEST_F(PrintMenu, TiedScoresPrintTheTiesWithoutReEntriesAndKeepTheMarks)
{
    open(MatchLevel::Local, {{"A: One (1)", "BB", "P", "AAA", 38}, {"B: Two (2)", "BB", "P", "AAA", 38},
                                {"B: Two (2)", "BB", "P", "AAA", 38, "re id=B2"}, {"C: Three (3)", "BB", "P", "AAA", 30}});
    form->Find1->setEnabled(false);
    PreviewRecorder recorder;
    form->ShootOffsALL1Click(nullptr);
    ASSERT_EQ(titlesOf(recorder), QStringList({"TIES - ALL"}));
    const QStringList lines = linesOf(recorder.previews[0]);
    EXPECT_EQ(lines.filter(QRegularExpression("^(One A|Two B)\\|")).size(), 2);
    EXPECT_EQ(lines.filter("Three C").size(), 0);
    EXPECT_EQ(lines.filter("Entries:").size(), 0);
    EXPECT_EQ(awardsByName().value("A: One (1)"), "P");
    EXPECT_TRUE(form->Find1->isEnabled());
    EXPECT_TRUE(form->Score1->isEnabled());
}

// Equal stage sums: Dunn has more shoot-off hits, Carter won the shoot-off on R1. While "ShootOff.db"
// exists Print > Tied Scores lists Carter first, as the standings do; the out-of-state list of a State
// match keeps the hits.
TEST_F(PrintMenu, TiedScoresListEqualTotalsInTheShootOffOrderWhileTheTableExists)
{
    const std::vector<CardSpec> cards{{"Dunn: D (1)", "BB", "P", "AA", 40, "so=9 rank=2"},
                                      {"Carter: C (2)", "BB", "P", "AA", 40, "so=1 rank=1"},
                                      {"Out: O (3)", "BB", "P", "AA", 38, "out so=2 rank=1"},
                                      {"Away: A (4)", "BB", "P", "AA", 38, "out so=5 rank=2"}};
    const struct {
        const char* name;
        MatchLevel level;
        bool shootOffTable;
        std::vector<QStringList> names; // per list
    } cases[] = {
        {"no table", MatchLevel::Local, false, {{"D Dunn", "C Carter", "A Away", "O Out"}}},
        {"table", MatchLevel::Local, true, {{"C Carter", "D Dunn", "O Out", "A Away"}}},
        {"State, table", MatchLevel::State, true, {{"C Carter", "D Dunn"}, {"A Away", "O Out"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MatchSettings s = settingsOf({c.level, c.shootOffTable, 1, 1, 3});
        s.HasBB = true;
        openMatchOf(s, c.shootOffTable, cards, {}, {"Vintage", "Second", "Third", "Fourth"});
        PreviewRecorder recorder;
        form->ShootOffsALL1Click(nullptr);
        ASSERT_EQ(recorder.previews.size(), c.names.size());
        for (size_t i = 0; i < c.names.size(); ++i) {
            QStringList names;
            for (const QString& line : linesOf(recorder.previews[i]))
                if (const QString name = line.section('|', 0, 0); name.contains(' ') && c.names[i].contains(name))
                    names << name;
            EXPECT_EQ(names, c.names[i]) << i;
        }
    }
}

TEST_F(PrintMenu, ClassChangesShowTheConvertedScoresOnlyBeyondFortyRounds)
{
    open(MatchLevel::State, {{"Up: One (1)", "BB", "P", "A", 38}, {"Same: Two (2)", "BB", "P", "A", 20},
                                {"New: Three (3)", "HS", "UHS", "A", 20}});
    setField("Up: One (1)", "MadeLeg", true);
    setField("New: Three (3)", "Unclassified", true);
    for (int rounds : {40, 80}) {
        SCOPED_TRACE(rounds);
        form->Rounds = quint16(rounds);
        PreviewRecorder recorder;
        form->ClassChanges2Click(nullptr);
        ASSERT_EQ(titlesOf(recorder), QStringList({"Class Changes"}));
        const QStringList lines = linesOf(recorder.previews[0]);
        const bool co = rounds > 40;
        EXPECT_EQ(lines.filter(QRegularExpression("^Shooter\\|Kind\\|Event\\|Class\\|Score\\|CO\\|Notes$")).size(),
                  co ? 1 : 0);
        // One list over both residencies, by the stored name; names as stored.
        const int newCard = lines.indexOf(QRegularExpression("^New: Three \\(3\\)\\|HS\\|UHS\\|A\\|20.*")),
                  up = lines.indexOf(QRegularExpression("^Up: One \\(1\\)\\|BB\\|P\\|A\\|38.*"));
        ASSERT_GE(newCard, 0);
        ASSERT_GE(up, 0);
        EXPECT_LT(newCard, up);
        EXPECT_EQ(lines[up].contains("|38|19"), co);
        EXPECT_EQ(lines.filter("Same").size(), 0);
    }
}

TEST_F(PrintMenu, CastBulletsListOnlyThoseCards)
{
    open(MatchLevel::State, {{"Cast: One (1)", "BB", "P", "A", 38, "out"}, {"Jacketed: Two (2)", "BB", "P", "A", 39}});
    setField("Cast: One (1)", "CastBullets", true);
    PreviewRecorder recorder;
    form->CastBullets2Click(nullptr);
    ASSERT_EQ(titlesOf(recorder), QStringList({"Cast Bullets"}));
    const QStringList lines = linesOf(recorder.previews[0]);
    EXPECT_EQ(lines.filter("One Cast").size(), 1);
    EXPECT_EQ(lines.filter("Two Jacketed").size(), 0);
}

TEST_F(PrintMenu, FindCompetitorPrintsOneCompetitorsCards)
{
    open(MatchLevel::Local, {{"Smith: John (12)", "BB", "P", "AAA", 38},
                                {"Smith: John (12)", "HS", "UHS", "A", 20, "id=12b"},
                                {"Smithson: John (14)", "BB", "P", "AAA", 30},
                                {"Jones, Jr: Bob (7)", "BB", "S", "A", 25},
                                {"O'Brien: Pat (5)", "SB", "R", "B", 22}});
    const struct {
        const char* last;
        const char* first;
        const char* found; // the name of the printed list, or empty
        const char* message;
    } cases[] = {
        {"Smith", "John", "Smith: John (12)", nullptr},
        {"smith", "j", "Smith: John (12)", nullptr},
        {"Smith", "", nullptr, "More than one competitors score cards were found."},
        {"Smiths", "", "Smithson: John (14)", nullptr},
        {"Jones", "Bob", "Jones, Jr: Bob (7)", nullptr},
        {"O'Brien", "Pat", "O'Brien: Pat (5)", nullptr},
        {"O'Brien", "*", "O'Brien: Pat (5)", nullptr},
        {"Doe", "Jane", nullptr, "No Score Cards found for:Doe: Jane"},
        {"x' or '1'='1", "", nullptr, "No Score Cards found for:x' or '1'='1: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.last) + "/" + c.first);
        script.expectModal("NameDlg", [&](QDialog& dlg) {
            EXPECT_TRUE(dlg.findChild<QLineEdit*>("Edit1")->text().isEmpty());
            dlg.findChild<QLineEdit*>("Edit1")->setText(c.first);
            dlg.findChild<QLineEdit*>("Edit2")->setText(c.last);
            return int(ui::mrOk);
        });
        if (c.message)
            script.expectMessage(c.message);
        PreviewRecorder recorder;
        form->Competitor1Click(nullptr);
        script.verify();
        EXPECT_EQ(NameDlg, nullptr);
        EXPECT_EQ(FindList, nullptr);
        EXPECT_EQ(form->FilterField, "Shooter");
        if (!c.found) {
            EXPECT_TRUE(recorder.previews.empty());
            continue;
        }
        ASSERT_EQ(recorder.previews.size(), 1u);
        const QStringList lines = linesOf(recorder.previews[0]);
        ASSERT_GE(lines.size(), 3);
        EXPECT_EQ(lines[0], "ScoreCards For:");
        EXPECT_EQ(lines[1], c.found);
        // Titled, and so its PDF copy named, for whom it lists.
        QString name = QString(c.found).section(" (", 0, 0).remove(':');
        EXPECT_EQ(recorder.previews[0].title, "ScoreCards For " + name);
        EXPECT_EQ(preview::pdfFileName(false, preview::NoComposite, recorder.previews[0].title),
                  "ScoreCards For " + name + ".pdf");
        for (int i = 2; i < lines.size(); ++i)
            EXPECT_FALSE(lines[i].contains("Smithson") && QString(c.found) != "Smithson: John (14)");
    }
    // Both cards of Smith, in the cards' order.
    script.expectModal("NameDlg", [](QDialog& dlg) {
        dlg.findChild<QLineEdit*>("Edit2")->setText("Smith");
        dlg.findChild<QLineEdit*>("Edit1")->setText("John");
        return int(ui::mrOk);
    });
    PreviewRecorder recorder;
    form->Competitor1Click(nullptr);
    ASSERT_EQ(recorder.previews.size(), 1u);
    EXPECT_EQ(linesOf(recorder.previews[0]).mid(2, 2), QStringList({"BB|P|38", "HS|UHS|20"}));
    // A cancelled dialog prints nothing and frees the dialog too.
    script.expectModal("NameDlg", [](QDialog&) { return int(ui::mrCancel); });
    form->Competitor1Click(nullptr);
    EXPECT_EQ(recorder.previews.size(), 1u);
    EXPECT_EQ(NameDlg, nullptr);
}

} // namespace

namespace {

using awardtest::AggRow;

class PrintAggregates : public PrintMenu {
protected:
    // The lines of one member of a composite preview.
    static QStringList memberLines(const PreviewRecorder::Preview& preview, const QString& member)
    {
        for (const report::Section& s : preview.pages.sections)
            if (s.name == member)
                return linesOf({s.title, preview.pages.section(s)});
        return {};
    }
    static QStringList membersOf(const PreviewRecorder::Preview& preview)
    {
        QStringList out;
        for (const report::Section& s : preview.pages.sections)
            out << s.name + ": " + s.title;
        return out;
    }
};

TEST_F(PrintAggregates, AStateMatchPrintsAnInStateAndAnOutOfStateComposite)
{
    open(MatchLevel::State, {});
    form->HasSB = true;
    addAggregates({
        {"Brown, Jr: Ann (7 NRA)", "BB", true,
         {{"Valid3gun", true}, {"Standing", 38}, {"UsedS3", true}, {"Revolver", 30}, {"Production", 35},
          {"UsedP3", true}, {"Unlimited", 20}, {"UsedU3", true}, {"US", 10}, {"APUSIS", 15}, {"Gun3", 93}}},
        {"Air: Al (8)", "AP", true,
         {{"Valid3gun", true}, {"Standing", 30}, {"UsedS3", true}, {"Revolver", 28}, {"UsedR3", true},
          {"Production", 10}, {"Unlimited", 5}, {"US", 20}, {"APUSIS", 25}, {"UsedUSIS", true}, {"Gun3", 83},
          {"ValidStanding", true}, {"StAgg", 55}}},
        {"Stand: Sue (6)", "BB", true, {{"ValidStanding", true}, {"Standing", 33}, {"US", 21}, {"StAgg", 54}}},
        {"Fifth: Fred (9)", "FS", false, {{"ValidUFS", true}, {"UFS", 20}, {"UFSAS", 18}, {"UFAgg", 38}}},
    });
    PreviewRecorder recorder;
    form->Aggregate2Click(nullptr);
    ASSERT_EQ(titlesOf(recorder), QStringList({"Aggregates (In State)", "Aggregates (Out of State)"}));
    const auto& in = recorder.previews[0];
    EXPECT_EQ(membersOf(in), QStringList({"AggReport: 3 Gun Aggregates (In State)",
                                          "STAggReport: Standing Aggregates (In State)"}));
    // Kind groups in order; the USIS heading and values only for Air Pistol; "*" after the used scores.
    EXPECT_EQ(memberLines(in, "AggReport"),
              QStringList({"3 Gun Aggregates (In State)", "AP", "S|R|P|U|US|USIS|Aggregate",
                           "Al Air|30*|28*|10|5|20|25*|83", "BB", "S|R|P|U|US|Aggregate",
                           "Ann Brown, Jr (NRA)|38*|30|35*|20*|10|93"}));
    EXPECT_EQ(memberLines(in, "STAggReport"),
              QStringList({"Standing Aggregates (In State)", "AP", "S|US|USIS|Aggregate", "Al Air|30*|20|25*|55", "BB",
                           "S|US|Aggregate", "Sue Stand|33*|21*|54"}));
    EXPECT_EQ(membersOf(recorder.previews[1]), QStringList({"FSAggsRpt: Fifth Scale Aggregates (out of state)"}));
    EXPECT_EQ(memberLines(recorder.previews[1], "FSAggsRpt"),
              QStringList({"Fifth Scale Aggregates (out of state)", "UFS|UASFS|Aggregate", "Fred Fifth|20|18|38"}));
    // Each composite keeps a PDF copy of its own.
    EXPECT_EQ(preview::pdfFileName(true, preview::AggregateMode, titlesOf(recorder)[0]),
              "Aggregate Scores (In State).pdf");
    EXPECT_EQ(preview::pdfFileName(true, preview::AggregateMode, titlesOf(recorder)[1]),
              "Aggregate Scores (Out of State).pdf");
    EXPECT_EQ(preview::pdfFileName(true, preview::AggregateMode, "Aggregates"), "Aggregate Scores.pdf");
    EXPECT_EQ(form->OutputMode, preview::AggregateMode);
}

// The director copies each of a State match's aggregate composites to PDF from its preview window: two
// files, each under its residency's name, neither replacing the other.
TEST_F(PrintAggregates, AStateMatchsTwoCompositesCopyToTwoPdfFilesFromThePreview)
{
    open(MatchLevel::State, {});
    form->HasSB = true;
    addAggregates({
        {"Brown, Jr: Ann (7 NRA)", "BB", true,
         {{"Valid3gun", true}, {"Standing", 38}, {"UsedS3", true}, {"Revolver", 30}, {"Production", 35},
          {"UsedP3", true}, {"Unlimited", 20}, {"UsedU3", true}, {"US", 10}, {"Gun3", 93}}},
        {"Fifth: Fred (9)", "FS", false, {{"ValidUFS", true}, {"UFS", 20}, {"UFSAS", 18}, {"UFAgg", 38}}},
    });
    // No test host: each composite opens in the preview window the main window registered, where the
    // PDF button and then the close button are clicked once its pages are all there.
    QStringList shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* p = qobject_cast<TCustomPreview*>(w);
            if (!p || !p->isVisible() || p->reportPrinter()->status() != report::ReportPrinter::Status::Finished)
                continue;
            shown << p->windowTitle();
            QTest::mouseClick(p->ToolButton17, Qt::LeftButton);
            QTest::mouseClick(p->SpeedButton1, Qt::LeftButton);
        }
    });
    poll.start(10);
    // Should a preview stay open, the test ends its wait rather than hang.
    QObject thisTest;
    QTimer::singleShot(20000, &thisTest, [] { TQRmyPreviewInterface::CloseAll(); });
    form->Aggregate2->trigger();
    poll.stop();
    EXPECT_EQ(shown.size(), 2) << shown.join(", ").toStdString();
    const QDir match(form->MatchFolder);
    EXPECT_EQ(match.entryList({"*.pdf"}, QDir::Files, QDir::Name),
              QStringList({"Aggregate Scores (In State).pdf", "Aggregate Scores (Out of State).pdf"}));
    const QString in = sample::pdfText(match.filePath("Aggregate Scores (In State).pdf"));
    const QString out = sample::pdfText(match.filePath("Aggregate Scores (Out of State).pdf"));
    EXPECT_TRUE(in.contains("3 Gun Aggregates (In State)") && in.contains("Brown, Jr")) << in.toStdString();
    EXPECT_FALSE(in.contains("Fifth")) << in.toStdString();
    EXPECT_TRUE(out.contains("Fifth Scale Aggregates (out of state)") && out.contains("Fred Fifth"))
        << out.toStdString();
    EXPECT_FALSE(out.contains("Brown")) << out.toStdString();
}

// Where a text of the page model is drawn across its line: its box, narrowed to the text's own width
// by its alignment (a text wider than its box runs out of it on the side away from the alignment).
std::pair<double, double> drawnExtent(const report::TextItem& item)
{
    const double w = report::textWidth(item.font, item.text);
    const QRectF& r = item.rect;
    switch (item.align) {
    case report::Align::Left: return {r.left(), r.left() + w};
    case report::Align::Right: return {r.right() - w, r.right()};
    case report::Align::Center: return {r.center().x() - w / 2, r.center().x() + w / 2};
    }
    return {r.left(), r.right()};
}

TEST_F(PrintAggregates, NoHeadOrScoreOfAnyFormRunsIntoItsNeighbourOrOffThePage)
{
    open(MatchLevel::Local, {});
    form->HasSB = form->HasFP = true;
    addAggregates({
        {"Brown: Ann (7)", "BB", true,
         {{"Valid3gun", true}, {"Standing", 38}, {"UsedS3", true}, {"Revolver", 30}, {"Production", 35},
          {"Unlimited", 20}, {"US", 40}, {"UsedUS3", true}, {"Gun3", 113}, {"Valid4gun", true}, {"UsedS4", true},
          {"UsedR4", true}, {"UsedP4", true}, {"UsedUS4", true}, {"Gun4", 143}, {"ValidStanding", true},
          {"StAgg", 78}}},
        {"Air: Al (8)", "AP", true,
         {{"Valid3gun", true}, {"Standing", 30}, {"UsedS3", true}, {"Revolver", 28}, {"UsedR3", true},
          {"Production", 10}, {"Unlimited", 5}, {"US", 20}, {"APUSIS", 25}, {"UsedUSIS", true}, {"Gun3", 83},
          {"ValidStanding", true}, {"StAgg", 55}}},
        {"Half: Hal (5)", "HS", true, {{"ValidHS", true}, {"UHS", 30}, {"UHSAS", 28}, {"HSAgg", 58}}},
        {"Fifth: Fred (9)", "FS", true, {{"ValidUFS", true}, {"UFS", 20}, {"UFSAS", 18}, {"UFAgg", 38}}},
        {"Field: Flo (6)", "FP", true, {{"ValidFP", true}, {"FPP", 33}, {"FPAS", 31}, {"FP2gun", 64}}},
    });
    PreviewRecorder recorder;
    form->Aggregate2Click(nullptr);
    ASSERT_EQ(recorder.previews.size(), 1u);
    const report::PageModel& pages = recorder.previews[0].pages;
    const QStringList forms{"AggReport", "Agg4Report", "STAggReport", "HSAggsRpt", "FSAggsRpt", "FPAggsRpt"};
    QStringList seen;
    for (const report::Section& section : pages.sections) {
        if (!forms.contains(section.name))
            continue;
        seen << section.name;
        SCOPED_TRACE(section.name.toStdString());
        bool sawAggregateHead = false;
        for (int p = section.firstPage; p < section.firstPage + section.pageCount; ++p) {
            const report::Page& page = pages.page(p);
            const double rightEdge = page.size.width() - report::inches(0.5);
            for (const auto& line : report::textLines(page)) {
                QStringList texts;
                for (const report::TextItem* item : line)
                    texts << item->text;
                SCOPED_TRACE(texts.join('|').toStdString());
                sawAggregateHead = sawAggregateHead || texts.contains("Aggregate");
                for (size_t i = 0; i < line.size(); ++i) {
                    const auto [left, right] = drawnExtent(*line[i]);
                    EXPECT_LE(right, rightEdge + 0.01) << line[i]->text.toStdString();
                    if (i + 1 < line.size()) {
                        EXPECT_LE(right, drawnExtent(*line[i + 1]).first) << line[i]->text.toStdString() << " runs into "
                                                                         << line[i + 1]->text.toStdString();
                    }
                }
            }
        }
        EXPECT_TRUE(sawAggregateHead);
    }
    EXPECT_EQ(seen, forms);
}

// Eight Iron Man cards of a competitor: totals BB S R P U, SB S R P U.
std::vector<CardSpec> ironManCards(const char* name, const std::array<int, 8>& totals, const char* marks = "")
{
    const char* kinds[] = {"BB", "BB", "BB", "BB", "SB", "SB", "SB", "SB"};
    const char* events[] = {"S", "R", "P", "U", "S", "R", "P", "U"};
    std::vector<CardSpec> cards;
    for (size_t i = 0; i < 8; ++i)
        cards.push_back({name, kinds[i], events[i], "A", totals[i], marks});
    return cards;
}

TEST_F(PrintAggregates, TheIronManMemberClosesEachPassWithItsCompetitors)
{
    std::vector<CardSpec> cards = ironManCards("Iron, Jr: Ida (5 NRA)", {40, 30, 35, 20, 38, 28, 33, 19});
    for (const CardSpec& c : ironManCards("Out: Olly (6)", {10, 11, 12, 13, 14, 15, 16, 17}, "out"))
        cards.push_back(c);
    const QStringList ida{"Iron Man Aggregates (In State)", "Ida Iron, Jr (NRA)", "S|R|P|U|Aggregate",
                          "BB|40|30|35|20", "SB|38|28|33|19|243"};
    const QStringList olly{"Iron Man Aggregates (Out of State)", "Olly Out", "S|R|P|U|Aggregate",
                           "BB|10|11|12|13", "SB|14|15|16|17|108"};

    // State: the in-state Iron Men after the other members, the out-of-state ones in the second pass.
    open(MatchLevel::State, cards);
    form->HasSB = true;
    addAggregates({{"Brown: Ann (7)", "BB", true, {{"Valid3gun", true}, {"Standing", 38}, {"Gun3", 93}}}});
    PreviewRecorder recorder;
    form->Aggregate2Click(nullptr);
    ASSERT_EQ(titlesOf(recorder), QStringList({"Aggregates (In State)", "Aggregates (Out of State)"}));
    EXPECT_EQ(membersOf(recorder.previews[0]), QStringList({"AggReport: 3 Gun Aggregates (In State)",
                                                            "IronMAggReport: Iron Man Aggregates (In State)"}));
    EXPECT_EQ(memberLines(recorder.previews[0], "IronMAggReport").mid(1), ida.mid(1));
    EXPECT_EQ(membersOf(recorder.previews[1]), QStringList({"IronMAggReport: Iron Man Aggregates (Out of State)"}));
    EXPECT_EQ(memberLines(recorder.previews[1], "IronMAggReport").mid(1), olly.mid(1));
    EXPECT_FALSE(dm->IMAgg->active());

    // Local: one pass, everyone, highest first; Iron Men alone make a composite (no message).
    open(MatchLevel::Local, cards);
    form->HasSB = true;
    recorder.previews.clear();
    form->Aggregate2Click(nullptr);
    ASSERT_EQ(titlesOf(recorder), QStringList({"Aggregates"}));
    EXPECT_EQ(membersOf(recorder.previews[0]), QStringList({"IronMAggReport: Iron Man Aggregates"}));
    EXPECT_EQ(memberLines(recorder.previews[0], "IronMAggReport"),
              QStringList({"Iron Man Aggregates"}) + ida.mid(1) + olly.mid(1, 4));
    if (const QString keep = qEnvironmentVariable("VENDRO_PRINT_SAMPLES"); !keep.isEmpty())
        report::writePdf(QDir(keep).filePath("ironman.pdf"), recorder.previews[0].pages);
}

TEST_F(PrintAggregates, WithoutRowsEachPassSaysSo)
{
    for (MatchLevel level : {MatchLevel::Local, MatchLevel::State}) {
        open(level, {});
        addAggregates({{"Invalid: Ivy (1)", "BB", true, {{"Standing", 30}}}});
        if (level == MatchLevel::State) {
            script.expectMessage(ui::mtInformation, "There are no in-state Aggregate scores yet.");
            script.expectMessage(ui::mtInformation, "There are no out-of-state Aggregate scores yet.");
        } else {
            script.expectMessage(ui::mtInformation, "There are no Aggregate scores at present.");
        }
        PreviewRecorder recorder;
        form->Aggregate2Click(nullptr);
        script.verify();
        EXPECT_TRUE(recorder.previews.empty());
    }
}

} // namespace

namespace {

// The high-score lists print the winners of each award (its own mark), names as stored, by total.
TEST_F(PrintMenu, HighScoreListsPrintTheWinnersOfEachAward)
{
    open(MatchLevel::Local, {});
    // The table as the high-score build makes it from a match without cards, then its rows as picked.
    highscores::buildHighScoresTable(*dm, form->MatchFolder, program.templateFolder());
    db::Table high(dm->Database2, "HighScores.db");
    high.open();
    const struct {
        const char* shooter;
        const char* flags;
        int total;
        const char* mark; // the award the row won, if any; Picked goes with it
    } rows[] = {{"Lady: Lou (1)", "Lady", 30, "PickedLady"},    {"Lady: Lee (2)", "Lady", 35, "PickedLady"},
                {"Lady: Low (3)", "Lady", 10, nullptr},         {"Girl: Gia (4)", "Lady Junior", 25, "PickedJunior"},
                {"Old: Oscar (5)", "Senior", 20, "PickedSenior"}};
    for (const auto& r : rows) {
        high.append();
        high.fieldByName("TROVAnumber")->setAsString(r.shooter);
        high.fieldByName("Shooter")->setAsString(r.shooter);
        high.fieldByName("Kind")->setAsString("BB");
        high.fieldByName("Event")->setAsString("P");
        high.fieldByName("Class")->setAsString("A");
        high.fieldByName("State")->setAsString("MN");
        high.fieldByName("Total")->setAsFloat(r.total);
        high.fieldByName("Picked")->setAsBoolean(r.mark != nullptr);
        if (r.mark)
            high.fieldByName(r.mark)->setAsBoolean(true);
        for (const QString& f : QString(r.flags).split(' '))
            high.fieldByName(f)->setAsBoolean(true);
        high.post();
    }
    high.close();
    printing::PrintLists lists = printing::highScoreLists(*dm);
    ASSERT_EQ(lists.size(), 3u);
    const QStringList expected[] = {
        {"High Scores - Lady", "BB", "P", "A", "C|P|T|R|T|SO|State", "Lady: Lee (2)|35|MN", "Lady: Lou (1)|30|MN"},
        {"High Scores - Senior", "BB", "P", "A", "C|P|T|R|T|SO|State", "Old: Oscar (5)|20|MN"},
        {"High Scores - Junior", "BB", "P", "A", "C|P|T|R|T|SO|State", "Girl: Gia (4)|25|MN"},
    };
    for (size_t i = 0; i < lists.size(); ++i) {
        THiScoreReport report;
        report.reportTitle = lists[i].title;
        report.setRows(std::move(lists[i].rows));
        report.setShowState(true);
        QStringList lines = linesOf({report.reportTitle, report.generate()});
        EXPECT_EQ(lines, expected[i]);
    }
    // The view's lists are back: every Lady row, picked or not, the junior one too.
    EXPECT_EQ(dm->query("HiLady")->recordCount(), 4);
    EXPECT_EQ(dm->query("HiJunior")->recordCount(), 1);
    // With high-score awards on, Print > Leaders builds the table from the cards first: this match has
    // none, so the rows written above are gone and nothing prints.
    PreviewRecorder recorder;
    form->HighScoreAwards = true;
    form->Leaders2Click(nullptr);
    EXPECT_TRUE(recorder.previews.empty());
    EXPECT_TRUE(dm->HighScore->active());
    EXPECT_TRUE(dm->HighScore->isEmpty());
}

} // namespace

namespace {

// Print > Leaders with high-score awards on builds the table from the cards, picks, and previews the
// winners after the leaders (the pickers leave their lists narrowed: the reads must not inherit that).
TEST_F(PrintMenu, LeadersPreviewsTheHighListsBuiltFromTheCards)
{
    open(MatchLevel::Local, {{"Smith: John (12)", "BB", "P", "AAA", 38},
                                {"Brown: Ann (7)", "BB", "P", "AAA", 35, "lady"},
                                {"Gray: Bo (4)", "BB", "S", "A", 20, "sr"}});
    PreviewRecorder recorder;
    form->HighScoreAwards = true;
    form->Leaders2Click(nullptr);
    const QStringList titles = titlesOf(recorder);
    ASSERT_GE(titles.size(), 2);
    EXPECT_EQ(titles.mid(titles.size() - 2), QStringList({"High Scores - Lady", "High Scores - Senior"}));
    EXPECT_EQ(linesOf(recorder.previews.back()).filter("Gray: Bo").size(), 1);
}

} // namespace
