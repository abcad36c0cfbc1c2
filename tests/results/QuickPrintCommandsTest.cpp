// The Quick Print, Floppy and Save ASCII commands on small matches: which lists go to the printer seam or
// into which files of the "A:" folder, their rows, the messages when nothing is found or nothing can be
// written, and the modes after.
#include "app/Main.h"
#include "data/DateText.h"
#include "platform/report/ReportPrinter.h"
#include "platform/report/TextPrinter.h"
#include "platform/sys/DriveA.h"
#include "platform/sys/Registry.h"
#include "results/AwardWindowFixture.h"
#include "results/work/QuickPrintText.h"
#include "support/FullDisk.h"
#include "support/QStringPrint.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QPageSize>

namespace {

using awardtest::CardSpec;
using Handler = void (TMainForm::*)(QObject*);

class QuickPrintCommands : public awardtest::AwardWindow {
protected:
    std::vector<report::TextJob> jobs;

    void SetUp() override
    {
        AwardWindow::SetUp();
        report::setTextJobSink([this](const report::TextJob& job) { jobs.push_back(job); });
    }
    void TearDown() override
    {
        report::setTextJobSink({});
        AwardWindow::TearDown();
    }

    void open(MatchLevel level, const std::vector<CardSpec>& cards, bool shootOffTable = false)
    {
        MatchSettings s = settingsOf({level, shootOffTable, 1, 1, 3});
        s.HasBB = true;
        openMatchOf(s, shootOffTable, cards, {}, {"Vintage", "Second", "Third", "Fourth"});
        form->ShowState1->setChecked(false);
    }
    QStringList titles() const
    {
        QStringList out;
        for (const auto& j : jobs)
            out << j.title;
        return out;
    }
    // The names printed in a job, in order (the fourth column of each row line).
    static QStringList names(const report::TextJob& job)
    {
        QStringList out;
        for (qsizetype i = 3; i < job.lines.size(); ++i) {
            const QStringList cells = job.lines[i].split('\t', Qt::SkipEmptyParts);
            if (cells.size() > 4)
                out << cells[3];
        }
        return out;
    }
    QString floppy() const { return ui::driveAFolder(form->DataFolder); }
};

const std::vector<CardSpec> localMatch = {
    {"Smith: John (12)", "BB", "P", "AAA", 38},
    {"Brown: Ann (7)", "BB", "P", "AAA", 39},
    {"Green: Al (3)", "BB", "P", "AAA", 30, "re"},
    {"Gray: Bo (4)", "BB", "S", "A", 20},
    {"Team A (9)", "N1", "Any", "A", 12},
};

const std::vector<CardSpec> stateMatch = {
    {"Smith: John (12)", "BB", "P", "AAA", 38},
    {"Brown: Ann (7)", "BB", "P", "AAA", 39, "out"},
    {"Gray: Bo (4)", "BB", "S", "A", 20},
};

// Quick Print > Standings and Leaders ask for the default printer's own paper, Letter where it names none,
// in either orientation.
TEST_F(QuickPrintCommands, ListsAreOnThePrintersDefaultPaperLetterWhereItNamesNone)
{
    struct Case {
        const char* printer;
        QPageSize named;
        QPageSize::PageSizeId asked;
    };
    const Case cases[] = {{"names none", QPageSize(), QPageSize::Letter},
                          {"names Legal", QPageSize(QPageSize::Legal), QPageSize::Legal},
                          {"names A4", QPageSize(QPageSize::A4), QPageSize::A4}};
    open(MatchLevel::State, stateMatch);
    for (const Case& c : cases)
        for (const bool landscape : {true, false}) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(c.printer, landscape ? "landscape" : "portrait").toStdString());
            report::setDefaultPaperSource([&c] { return c.named; });
            form->QPOrient = landscape ? 1 : 0;
            jobs.clear();
            form->Standings3Click(nullptr);
            form->Leaders3Click(nullptr);
            ASSERT_EQ(jobs.size(), 4u);
            for (const report::TextJob& job : jobs) {
                EXPECT_EQ(job.pageSize.id(), c.asked) << job.title.toStdString();
                EXPECT_EQ(job.settings.landscape, landscape);
            }
        }
    report::setDefaultPaperSource({});
}

TEST_F(QuickPrintCommands, EachCommandPrintsItsRowsUnderItsTitles)
{
    struct Case {
        const char* name;
        MatchLevel level;
        Handler handler;
        QStringList titles;
        std::vector<QStringList> names; // per job
    };
    const Case cases[] = {
        {"Standings, Local", MatchLevel::Local, &TMainForm::Standings3Click, {"Standings"},
         {{"Brown: Ann", "Smith: John", "Green: Al", "Gray: Bo", "Team A"}}},
        {"Standings, State", MatchLevel::State, &TMainForm::Standings3Click,
         {"Standings (In State)", "Standings (Out of State)"}, {{"Smith: John", "Gray: Bo"}, {"Brown: Ann"}}},
        {"Leaders, Local", MatchLevel::Local, &TMainForm::Leaders3Click, {"Match Leaders"},
         {{"Brown: Ann", "Smith: John", "Gray: Bo", "Team A"}}},
        {"Leaders, State", MatchLevel::State, &TMainForm::Leaders3Click,
         {"Match Leaders (In State)", "Match Leaders (Out of State)"}, {{"Smith: John", "Gray: Bo"}, {"Brown: Ann"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        jobs.clear();
        open(c.level, c.level == MatchLevel::State ? stateMatch : localMatch);
        (form.get()->*c.handler)(nullptr);
        ASSERT_EQ(titles(), c.titles);
        for (size_t j = 0; j < jobs.size(); ++j) {
            EXPECT_EQ(names(jobs[j]), c.names[j]);
            EXPECT_TRUE(jobs[j].lines[0].endsWith("     " + c.titles[qsizetype(j)]));
            EXPECT_TRUE(jobs[j].settings.landscape);
        }
        // The award flags end cleared and no transaction is left open.
        for (const QString& a : awardsByName())
            EXPECT_EQ(a.toStdString(), "");
        EXPECT_EQ(dm->Database2->activeTransaction(), nullptr);
        EXPECT_FALSE(form->FloppyMode);
    }
}

// Equal totals and equal rams: the shoot-off hits put Ann first, the shoot-off places Bob. While
// "ShootOff.db" exists the standings and Tied Scores (in-state, or all) follow the places; the
// out-of-state lists and Cast Bullets keep the hits.
TEST_F(QuickPrintCommands, StandingsBreakEqualTotalsByTheShootOffPlaceWhileTheTableExists)
{
    const std::vector<CardSpec> cards = {
        {"Ann: A (1)", "BB", "P", "AA", 40, "so=9 rank=2 cb"},
        {"Bob: B (2)", "BB", "P", "AA", 40, "so=1 rank=1 cb"},
        {"Cy: C (3)", "BB", "P", "AA", 38, "out so=2 rank=1"},
        {"Di: D (4)", "BB", "P", "AA", 38, "out so=5 rank=2"},
    };
    struct Case {
        const char* name;
        MatchLevel level;
        bool shootOffTable;
        Handler handler;
        std::vector<QStringList> names; // per job
    };
    const Case cases[] = {
        {"Local, no table",
         MatchLevel::Local,
         false,
         &TMainForm::Standings3Click,
         {{"Ann: A", "Bob: B", "Di: D", "Cy: C"}}},
        {"Local, table",
         MatchLevel::Local,
         true,
         &TMainForm::Standings3Click,
         {{"Bob: B", "Ann: A", "Cy: C", "Di: D"}}},
        {"State, no table",
         MatchLevel::State,
         false,
         &TMainForm::Standings3Click,
         {{"Ann: A", "Bob: B"}, {"Di: D", "Cy: C"}}},
        {"State, table: out of state by the hits",
         MatchLevel::State,
         true,
         &TMainForm::Standings3Click,
         {{"Bob: B", "Ann: A"}, {"Di: D", "Cy: C"}}},
        {"Save ASCII, table", MatchLevel::State, true, &TMainForm::SaveASCIIScores1Click, {}},
        {"Tied Scores, no table",
         MatchLevel::Local,
         false,
         &TMainForm::ShootOffscrossClass1Click,
         {{"Ann: A", "Bob: B", "Di: D", "Cy: C"}}},
        {"Tied Scores, table",
         MatchLevel::Local,
         true,
         &TMainForm::ShootOffscrossClass1Click,
         {{"Bob: B", "Ann: A", "Cy: C", "Di: D"}}},
        {"Tied Scores, State, table: out of state by the hits",
         MatchLevel::State,
         true,
         &TMainForm::ShootOffscrossClass1Click,
         {{"Bob: B", "Ann: A"}, {"Di: D", "Cy: C"}}},
        {"Cast Bullets, table", MatchLevel::Local, true, &TMainForm::CastBullets3Click, {{"Ann: A", "Bob: B"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        jobs.clear();
        open(c.level, cards, c.shootOffTable);
        (form.get()->*c.handler)(nullptr);
        ASSERT_EQ(jobs.size(), c.names.size());
        for (size_t j = 0; j < jobs.size(); ++j)
            EXPECT_EQ(names(jobs[j]), c.names[j]);
    }
    // The files of Save ASCII Scores hold the same rows as the printed lists.
    for (const auto& [file, expected] : {std::pair{"Standings (In State).txt", QStringList{"Bob: B", "Ann: A"}},
                                         {"Standings (Out of State).txt", QStringList{"Di: D", "Cy: C"}}}) {
        QFile text(QDir(floppy()).filePath(file));
        ASSERT_TRUE(text.open(QIODevice::ReadOnly)) << file;
        report::TextJob job;
        job.lines = QString::fromLocal8Bit(text.readAll()).split("\r\n");
        EXPECT_EQ(names(job), expected) << file;
    }
}

TEST_F(QuickPrintCommands, ClassChangesCastBulletsAndTiesAndTheirEmptyListMessages)
{
    open(MatchLevel::Local, localMatch);
    // Nothing found: the information, and no job.
    const struct {
        Handler handler;
        const char* message;
    } empty[] = {
        {&TMainForm::ClassChanges3Click, "There are no class changes yet."},
        {&TMainForm::CastBullets3Click, "No competitor used cast bullets today."},
        {&TMainForm::ShootOffscrossClass1Click, "There are no shootoffs to print at present."},
    };
    for (const auto& e : empty) {
        script.expectMessage(ui::mtInformation, e.message);
        (form.get()->*e.handler)(nullptr);
        script.verify();
    }
    EXPECT_TRUE(jobs.empty());

    setField("Gray: Bo (4)", "MadeLeg", true);
    setField("Smith: John (12)", "CastBullets", true);
    setField("Smith: John (12)", "Total", 39.0);
    setField("Green: Al (3)", "Total", 39.0); // a re-entry tied: marked, never listed
    form->ClassChanges3Click();
    form->CastBullets3Click();
    form->ShootOffscrossClass1Click();
    ASSERT_EQ(titles(), QStringList({"Class Changes", "Cast Bullets", "Tied Scores"}));
    EXPECT_EQ(names(jobs[0]), QStringList({"Gray: Bo"}));
    EXPECT_EQ(names(jobs[1]), QStringList({"Smith: John"}));
    EXPECT_EQ(names(jobs[2]), QStringList({"Smith: John", "Brown: Ann"})); // equal scores: stored order
}

TEST_F(QuickPrintCommands, FloppyAndSaveAsciiWriteFilesNamedAfterTheTitles)
{
    struct Case {
        const char* name;
        MatchLevel level;
        Handler handler;
        QStringList files;
    };
    const Case cases[] = {
        {"Save ASCII, State", MatchLevel::State, &TMainForm::SaveASCIIScores1Click,
         {"Standings (In State).txt", "Standings (Out of State).txt"}},
        {"Floppy Standings, Local", MatchLevel::Local, &TMainForm::Standings4Click, {"Standings.txt"}},
        {"Floppy Leaders, State", MatchLevel::State, &TMainForm::Leaders4Click,
         {"Match Leaders (In State).txt", "Match Leaders (Out of State).txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(floppy()).removeRecursively();
        open(c.level, c.level == MatchLevel::State ? stateMatch : localMatch);
        (form.get()->*c.handler)(nullptr);
        QStringList files = QDir(floppy()).entryList(QDir::Files, QDir::Name);
        QStringList expected = c.files;
        expected.sort();
        EXPECT_EQ(files, expected);
        QFile f(QDir(floppy()).filePath(c.files[0]));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromLocal8Bit(f.readAll());
        EXPECT_TRUE(text.section("\r\n", 0, 0).endsWith("     " + c.files[0].chopped(4)));
        EXPECT_TRUE(text.endsWith("\r\n\r\n"));
        EXPECT_TRUE(jobs.empty());
        EXPECT_FALSE(form->FloppyMode);
        EXPECT_FALSE(form->SaveASCIIMode);
    }
}

// Every printed date is as the README says: the language setting's short date with the year in full, then
// its short time, in Quick Print's lists, in File > Save ASCII Scores' files and at the head of Print >
// Standings, as the dialogs show dates.
TEST_F(QuickPrintCommands, PrintedDatesTakeTheFourDigitYearInGermanAndUSEnglish)
{
    struct Case {
        const char* locale;
        QString date;    // the README's example date, 15 May 2004
        QString stamped; // and the heading of a list printed at 16:05 that day
        QRegularExpression heading;
    };
    const Case cases[] = {
        {"de_DE", "15.05.2004", "15.05.2004 16:05", QRegularExpression(R"(^\d\d\.\d\d\.\d{4} \d\d:\d\d$)")},
        {"en_US", "5/15/2004", "5/15/2004 4:05 PM",
         QRegularExpression(QStringLiteral("^\\d{1,2}/\\d{1,2}/\\d{4} \\d{1,2}:\\d\\d[ \u202F][AP]M$"))},
    };
    const QLocale before;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(shortDateText(QDate(2004, 5, 15)), c.date);
        // Newer language data write a narrow no-break space before "PM".
        EXPECT_EQ(quickprint::stampText(QDateTime(QDate(2004, 5, 15), QTime(16, 5))).replace(QChar(0x202F), ' '),
                  c.stamped);

        open(MatchLevel::Local, localMatch);
        jobs.clear();
        form->Standings3Click(nullptr);
        ASSERT_EQ(jobs.size(), 1u);
        EXPECT_TRUE(jobs[0].lines[0].section("     ", 0, 0).contains(c.heading)) << jobs[0].lines[0].toStdString();

        QDir(floppy()).removeRecursively();
        form->SaveASCIIScores1Click(nullptr);
        QFile file(QDir(floppy()).filePath("Standings.txt"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString first = QString::fromUtf8(file.readAll()).section("\r\n", 0, 0);
        EXPECT_TRUE(first.section("     ", 0, 0).contains(c.heading)) << first.toStdString();

        report::PreviewRecorder recorder;
        form->Standings2Click(nullptr);
        ASSERT_FALSE(recorder.previews.empty());
        const QStringList texts = recorder.previews[0].pages.pageTexts(0);
        EXPECT_EQ(texts.filter(c.heading).size(), 1) << texts.join(" | ").toStdString();
    }
    QLocale::setDefault(before);
}

TEST_F(QuickPrintCommands, AFolderThatCannotBeWrittenWarnsPerListAndTheNextCommandPrints)
{
    open(MatchLevel::State, stateMatch);
    // "A:" set to a path below a plain file: no folder can be made there.
    QFile blocker(program.path("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ui::RegistryKey(ui::driveAKey).writeString(ui::driveAValue, program.path("blocker/A"));
    script.expectMessage(ui::mtWarning, "Could not write \"Standings (In State).txt\"", ui::mrOk, testsupport::TextMatch::Prefix);
    script.expectMessage(ui::mtWarning, "Could not write \"Standings (Out of State).txt\"", ui::mrOk,
                         testsupport::TextMatch::Prefix);
    form->Standings4Click();
    script.verify();
    EXPECT_FALSE(form->FloppyMode);
    EXPECT_TRUE(jobs.empty());
    form->Standings3Click();
    EXPECT_EQ(titles(), QStringList({"Standings (In State)", "Standings (Out of State)"}));
}

// The Floppy lists on a full disk: each list warns with the reason, and the files of the last run stay.
TEST_F(QuickPrintCommands, FloppyListsOnAFullDiskKeepTheEarlierFiles)
{
    open(MatchLevel::State, stateMatch);
    form->Standings4Click();
    const QDir drive(floppy());
    QMap<QString, QByteArray> earlier;
    for (const QString& name : drive.entryList(QDir::Files)) {
        QFile file(drive.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        earlier.insert(name, file.readAll());
    }
    ASSERT_EQ(earlier.keys(), QStringList({"Standings (In State).txt", "Standings (Out of State).txt"}));

    testsupport::FailingWrites full(".txt");
    script.expectMessage(ui::mtWarning, "Could not write \"Standings (In State).txt\"", ui::mrOk, testsupport::TextMatch::Prefix);
    script.expectMessage(ui::mtWarning, "Could not write \"Standings (Out of State).txt\"", ui::mrOk,
                         testsupport::TextMatch::Prefix);
    form->Standings4Click();
    script.verify();
    for (const QString& message : script.messages())
        EXPECT_TRUE(message.contains("The disk is full")) << message.toStdString();
    for (auto it = earlier.cbegin(); it != earlier.cend(); ++it) {
        QFile file(drive.filePath(it.key()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), it.value()) << it.key().toStdString();
    }
}

// With high-score awards on, Leaders goes on with the winners of High Lady, High Senior and High Junior,
// built from the cards as Print > Leaders builds them: a junior lady who won High Junior is no High Lady.
const std::vector<CardSpec> highMatch = {
    {"Smith: John (12)", "BB", "P", "AAA", 38},
    {"Brown: Ann (7)", "BB", "P", "AAA", 35, "lady"},
    {"Kid: Kay (8)", "BB", "P", "AAA", 36, "lady jr"},
    {"Gray: Bo (4)", "BB", "S", "A", 20, "sr"},
};

TEST_F(QuickPrintCommands, LeadersGoesOnWithTheHighListsWhenHighScoreAwardsAreOn)
{
    struct Case {
        const char* name;
        Handler handler;
        QStringList titles; // printed jobs
        QStringList files;  // files in the "A:" folder
    };
    const Case cases[] = {
        {"Quick Print", &TMainForm::Leaders3Click, {"Match Leaders", "High Lady", "High Senior", "High Junior"}, {}},
        {"Floppy", &TMainForm::Leaders4Click, {},
         {"High Junior.txt", "High Lady.txt", "High Senior.txt", "Match Leaders.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        jobs.clear();
        QDir(floppy()).removeRecursively();
        open(MatchLevel::Local, highMatch);
        form->HighScoreAwards = true;
        (form.get()->*c.handler)(nullptr);
        EXPECT_EQ(titles(), c.titles);
        EXPECT_EQ(QDir(floppy()).entryList(QDir::Files, QDir::Name), c.files);
        if (!jobs.empty()) {
            EXPECT_EQ(names(jobs[1]), QStringList({"Brown: Ann"}));
            EXPECT_EQ(names(jobs[2]), QStringList({"Gray: Bo"}));
            EXPECT_EQ(names(jobs[3]), QStringList({"Kid: Kay"}));
        }
        // HighScore is left filtered as the view had it (here: not at all) and open.
        EXPECT_TRUE(dm->HighScore->active());
        EXPECT_EQ(dm->HighScore->filter(), "");
        for (const QString& a : awardsByName())
            EXPECT_EQ(a.toStdString(), "");
        EXPECT_FALSE(form->FloppyMode);
    }
}

// A high list that cannot be written ends the command with the error box: no later list is tried.
TEST_F(QuickPrintCommands, AHighListThatCannotBeWrittenEndsLeaders)
{
    open(MatchLevel::Local, highMatch);
    form->HighScoreAwards = true;
    QFile blocker(program.path("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ui::RegistryKey(ui::driveAKey).writeString(ui::driveAValue, program.path("blocker/A"));
    script.expectMessage(ui::mtWarning, "Could not write \"Match Leaders.txt\"", ui::mrOk, testsupport::TextMatch::Prefix);
    script.expectMessage(ui::mtError, "Could not write \"High Lady.txt\"", ui::mrOk, testsupport::TextMatch::Prefix);
    form->Leaders4Click();
    script.verify();
    EXPECT_FALSE(form->FloppyMode);
    EXPECT_TRUE(jobs.empty());
}

TEST_F(QuickPrintCommands, NoPrinterIsWarnedOfOncePerCommand)
{
    open(MatchLevel::State, stateMatch);
    report::setTextJobSink({});
    if (report::textPrinterAvailable())
        GTEST_SKIP() << "this machine has a printer";
    for (int run = 0; run < 2; ++run) {
        script.expectMessage(ui::mtWarning, "No printer is set up for Quick Print.");
        form->Standings3Click();
        script.verify();
    }
}

TEST_F(QuickPrintCommands, LandscapeModeTogglesTheOrientationAndStoresItWhereTheKeyExists)
{
    open(MatchLevel::Local, localMatch);
    ASSERT_TRUE(ui::RegistryKey::exists("QuickPrint")); // made at start-up
    form->LandscapeMode1->setChecked(true);
    form->QPOrient = 1;
    const struct {
        bool checked;
        int orient;
    } steps[] = {{false, 0}, {true, 1}};
    for (const auto& s : steps) {
        form->LandscapeMode1Click();
        EXPECT_EQ(form->LandscapeMode1->isChecked(), s.checked);
        EXPECT_EQ(form->QPOrient, s.orient);
        EXPECT_EQ(ui::RegistryKey("QuickPrint").readInteger("QPOrient").value_or(-1), s.orient);
    }
    form->LandscapeMode1Click();
    jobs.clear();
    form->Standings3Click();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_FALSE(jobs[0].settings.landscape);
    // Without the key nothing is stored and no key is made.
    ui::RegistryKey::remove("QuickPrint");
    form->LandscapeMode1Click();
    EXPECT_EQ(form->QPOrient, 1);
    EXPECT_FALSE(ui::RegistryKey::exists("QuickPrint"));
}

// The titles of the aggregate blocks of a text, in order (each block's second line: stamp, five spaces,
// title).
QStringList blockTitles(const QStringList& lines)
{
    QStringList out;
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (lines[i - 1].isEmpty() && lines[i].contains("     ") && lines[i].contains("Aggregates"))
            out << lines[i].section("     ", 1);
    return out;
}

TEST_F(QuickPrintCommands, AggregatesGoOutAsOneJobOrOneFileInTheirOrder)
{
    std::vector<CardSpec> cards;
    const char* kinds[] = {"BB", "BB", "BB", "BB", "SB", "SB", "SB", "SB"};
    const char* events[] = {"S", "R", "P", "U", "S", "R", "P", "U"};
    for (const char* who : {"Iron: Ida (5)", "Out: Olly (6)"})
        for (int i = 0; i < 8; ++i)
            cards.push_back({who, kinds[i], events[i], "A", 20 + i, who[0] == 'O' ? "out" : ""});
    const std::vector<awardtest::AggRow> aggregates{
        {"Brown: Ann (7)", "BB", true, {{"Valid3gun", true}, {"Gun3", 93}, {"Valid4gun", true}, {"Gun4", 120}}},
        {"Far: Fay (8)", "BB", false, {{"Valid3gun", true}, {"Gun3", 80}}},
        {"Half: Hal (9)", "HS", true, {{"ValidHS", true}, {"HsAgg", 50}}},
        {"Field: Flo (10)", "FP", true, {{"ValidFP", true}, {"FP2gun", 60}}},
        {"Field: Fox (11)", "FP", false, {{"ValidFP", true}, {"FP2gun", 55}}},
    };
    const QStringList stateTitles{"3 Gun Aggregates (In State)",       "4 Gun Aggregates (In State)",
                                  "Half Scale Aggregates (In State)",  "Iron Man Aggregates (In State)",
                                  "3 Gun Aggregates (out of state)",   "Iron Man Aggregates (Out of State)",
                                  "Field Pistol Aggregates (In State)", "Field Pistol Aggregates (out of state)"};

    // State, printed: one job, the in-state lists, the out-of-state ones, Field Pistol last.
    open(MatchLevel::State, cards);
    form->HasSB = form->HasFP = true;
    addAggregates(aggregates);
    form->Aggregate3Click();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(blockTitles(jobs[0].lines), stateTitles);
    // Each Iron Man block holds the competitors of its residency.
    const QString text = jobs[0].lines.join('\n');
    const QString inState = text.section("Iron Man Aggregates (In State)", 1).section("Aggregates (out of state)", 0, 0);
    const QString outOfState = text.section("Iron Man Aggregates (Out of State)", 1).section("Field Pistol", 0, 0);
    EXPECT_TRUE(inState.contains("Iron: Ida (5)\t") && !inState.contains("Olly")) << inState.toStdString();
    EXPECT_TRUE(outOfState.contains("Out: Olly (6)\t") && !outOfState.contains("Ida")) << outOfState.toStdString();

    // Local, on the floppy: one file "aggretages.txt" with every competitor in each list.
    jobs.clear();
    QDir(floppy()).removeRecursively();
    open(MatchLevel::Local, cards);
    form->HasSB = form->HasFP = true;
    addAggregates(aggregates);
    form->Aggregate4Click();
    EXPECT_TRUE(jobs.empty());
    EXPECT_FALSE(form->FloppyMode);
    EXPECT_EQ(QDir(floppy()).entryList(QDir::Files), QStringList({"aggretages.txt"}));
    QFile f(QDir(floppy()).filePath("aggretages.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLocal8Bit(f.readAll()).split("\r\n");
    EXPECT_EQ(blockTitles(lines), QStringList({"3 Gun Aggregates", "4 Gun Aggregates", "Half Scale Aggregates",
                                               "Iron Man Aggregates", "Field Pistol Aggregates"}));
    EXPECT_EQ(lines.filter(QRegularExpression("^(Iron: Ida|Out: Olly) \\(\\d+\\)\t")).size(), 2);
}

TEST_F(QuickPrintCommands, AggregatesWithoutRowsOrWithoutAFloppySaySo)
{
    open(MatchLevel::Local, localMatch);
    // Nothing to print: no job, the message.
    script.expectMessage(ui::mtInformation, "There are no Aggregate scores to print yet.");
    form->Aggregate3Click();
    script.verify();
    EXPECT_TRUE(jobs.empty());
    // On the floppy the (empty) file is made all the same.
    script.expectMessage(ui::mtInformation, "There are no Aggregate scores to print yet.");
    form->Aggregate4Click();
    script.verify();
    EXPECT_TRUE(QFile::exists(QDir(floppy()).filePath("aggretages.txt")));
    // A floppy that cannot be written ends the command with the error box, and no second message.
    QFile blocker(program.path("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ui::RegistryKey(ui::driveAKey).writeString(ui::driveAValue, program.path("blocker/A"));
    script.expectMessage(ui::mtError, "Could not write \"aggretages.txt\"", ui::mrOk, testsupport::TextMatch::Prefix);
    form->Aggregate4Click();
    script.verify();
    EXPECT_FALSE(form->FloppyMode);
}

} // namespace
