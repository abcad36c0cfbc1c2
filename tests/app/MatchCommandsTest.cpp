// File > New, Open and Close through their handlers, with every dialog answered by a script.
#include "app/Main.h"
#include "app/MatchFormat.h"
#include "data/MatchData.h"
#include "data/TableLayouts.h"
#include "platform/db/Paths.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/db/TableFile.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/Registry.h"
#include "platform/ui/StatusPanels.h"
#include "support/FullDisk.h"
#include "support/TemporaryRegistry.h"
#include "support/app/MainWindowFixture.h"
#include "support/data/ProgramFolderFixture.h"
#include "support/ui/DialogScript.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// The open marks (".lck") of the tables in use come and go with them: no command writes them.
QStringList filesIn(const QString& folder)
{
    // The names come back in case-sensitive order, capitals before small letters, so "match.ini"
    // stands after "ScoreCard.val". Callers compare whole lists, one of them with the sorted keys
    // of a QMap, so changing the sort flag breaks those comparisons. Subfolders and hidden files
    // are left out.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    names.removeIf([](const QString& name) { return name.endsWith(".lck", Qt::CaseInsensitive); });
    return names;
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives "<missing>", which keeps it apart from a file that is
    // there but empty. Tests also use this to show that a file absent before a command is still
    // absent after it.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

using testsupport::MatchChoice;

class MatchCommands : public testsupport::MainWindowFixture {
protected:
    // The default is the folder of a match dated 2004-03-05: day, month and year without leading
    // zeros. The date in a MatchChoice and the name passed here have to agree, as 2004-03-06 does
    // with "6-3-2004".
    QString matchFolder(const char* name = "5-3-2004") const { return QDir(program.matchesFolder()).filePath(name); }

    // Works on the score card table of the open match, so a match has to be open before the call.
    // Two fields get a value, and post() ends the append.
    void addCard(const char* number, const char* kind)
    {
        db::Table* cards = DataModule1->ScoreCards;
        cards->append();
        cards->fieldByName("TROVAnumber")->setAsString(number);
        cards->fieldByName("Kind")->setAsString(kind);
        cards->post();
    }

    // File > New with the default choices ends with an error that contains told.
    void expectNewFails(const char* told)
    {
        // The answer is queued before the command because the dialog runs inside FileNew1Execute,
        // which does not return until the dialog has been answered.
        answerMatchFormat({});
        try {
            // A db::Error is the one outcome that passes. ADD_FAILURE records a plain return
            // without ending the test, and an exception of another type leaves the helper and
            // fails the test in the framework.
            MainForm->FileNew1Execute();
            ADD_FAILURE() << "File > New reported no failure";
        } catch (const db::Error& error) {
            EXPECT_TRUE(error.message().contains(told)) << error.message().toStdString();
        }
    }

    QString iniValue(const QString& folder, const char* key) const
    {
        return ui::IniFile(QDir(folder).filePath("match.ini")).ReadString("Format", key, "<none>");
    }

};

// The menus of a program without a match, of a new match and of an opened one.
enum class MenuState { NoMatch, AfterNew, AfterOpen };

// Compares the main window with a table of what each state allows. New, Open, Backup and Restore
// are the reverse of the match commands, and Floppy and Current Match are on after File > Open but
// off after File > New.
void expectMenus(MenuState state)
{
    TMainForm* f = MainForm;
    const bool open = state != MenuState::NoMatch;
    struct Item {
        const char* name;
        bool enabled;
    };
    // The rows pair by position with the enabled array below: items[i] gives the name and the
    // expected state of enabled[i]. A new menu item needs an entry at the same place in both
    // arrays, since the loop takes its length from this one alone.
    const Item items[] = {
        {"Score", open},
        {"Show", open},
        {"Print", open},
        {"Quick Print", open},
        {"Find", open},
        {"Match Recap", open},
        {"Registration", open},
        {"Standings Report", open},
        {"TROVA News", open},
        {"Floppy", state == MenuState::AfterOpen},
        {"Current Match", state == MenuState::AfterOpen},
        {"Match Reports", true},
        {"Shooter Data", true},
        {"New", !open},
        {"Open", !open},
        {"Backup Matches", !open},
        {"Restore Matches", !open},
        {"Close", true},
        {"Change NS Names", true},
    };
    // New and Open each join the menu item with its tool button, so a true value needs both of
    // them enabled.
    const bool enabled[] = {
        f->Score1->isEnabled(),       f->Show1->isEnabled(),          f->Print1->isEnabled(),
        f->QuickPrint1->isEnabled(),  f->Find1->isEnabled(),          f->MatchRecap1->isEnabled(),
        f->Registration1->isEnabled(), f->emailReport1->isEnabled(),  f->TROVANews1->isEnabled(),
        f->Floppy1->isEnabled(),      f->CurrentMatch1->isEnabled(),  f->MatchReports1->isEnabled(),
        f->ToolButton6->isEnabled(),  f->FileNew1->isEnabled() && f->ToolButton9->isEnabled(),
        f->FileOpen1->isEnabled() && f->ToolButton1->isEnabled(),
        f->BackupMatches1->isEnabled(), f->RestoreMatches1->isEnabled(), f->FileCloseItem->isEnabled(),
        f->ChangeNSNames1->isEnabled(),
    };
    for (size_t i = 0; i < std::size(items); ++i)
        EXPECT_EQ(enabled[i], items[i].enabled) << items[i].name;
    if (open) {
        EXPECT_TRUE(f->SaveMatchtoFloppy1->isEnabled());
        EXPECT_TRUE(f->SaveASCIIScores1->isEnabled());
    }
    // Standings is the view a match starts with, after New as after Open, and its check mark goes
    // when no match is open. Leaders stays unchecked in the three states.
    EXPECT_EQ(f->Standings1->isChecked(), open);
    EXPECT_FALSE(f->Leaders1->isChecked());
    // Every match shown with its standings is kept current from other workstations.
    EXPECT_EQ(f->Timer1->isActive(), open);
}

// Follows one default File > New from the empty program to the open match: the files made, the
// keys in "match.ini", the window's own settings, the registry, the tables and the menus.
TEST_F(MatchCommands, NewMakesTheDatedFolderFromTheTemplateAndOpensIt)
{
    expectMenus(MenuState::NoMatch);
    // Before any match is open the club settings live in "Matches" of the program folder.
    EXPECT_EQ(MainForm->ClubIni(), QDir(program.matchesFolder()).filePath("Vendro.ini"));
    newMatch();

    const QString folder = matchFolder();
    EXPECT_EQ(MainForm->MatchFolder, folder);
    // The high scores are made when the standings are built, the high-score awards being on.
    const QStringList expected = {"AggScores.db",  "AggScores.val",  "HighScores.db", "HighScores.val", "IMAgg.db",
                                  "IMAgg.val",     "MWriteup.db",    "MWriteup.val",  "NShooters.db",   "NShooters.px",
                                  "NShooters.val", "Registered.db",  "Registered.px", "Registered.val", "Relays.db",
                                  "Relays.val",    "ScoreCard.db",   "ScoreCard.val", "match.ini"};
    // The whole list is compared, so an extra file fails the test just as a lost one does. A table
    // added to the template, or one made when the standings are built, has to be added to the
    // expected names in sorted order.
    EXPECT_EQ(filesIn(folder), expected);
    // A data file, an index and a ".val" file stand for the three sorts of file copied. They are
    // compared while the match is open, which also shows that opening it changed none of the
    // three.
    for (const char* name : {"ScoreCard.db", "NShooters.px", "Registered.val"})
        EXPECT_EQ(contents(QDir(folder).filePath(name)), contents(QDir(program.templateFolder()).filePath(name))) << name;

    EXPECT_EQ(iniValue(folder, "LocalMatch"), "True");
    EXPECT_EQ(iniValue(folder, "StateMatch"), "False");
    EXPECT_EQ(iniValue(folder, "DBname"), "");
    EXPECT_EQ(iniValue(folder, "BB"), "True");
    EXPECT_EQ(iniValue(folder, "Date"), "2004-03-05");
    EXPECT_EQ(iniValue(folder, "Awards"), "1");
    EXPECT_TRUE(MainForm->LocalMatch && MainForm->HasBB && MainForm->Combine && MainForm->HighScoreAwards);
    EXPECT_TRUE(MainForm->HighLadyON1->isChecked());
    // A Local match's lists are not split by residency.
    EXPECT_FALSE(MainForm->ShowState1->isChecked());
    // The same choice is kept in two places, the menu's check mark and the "Print" key of the
    // registry, and both have to follow the match type. An International match sets both to true.
    EXPECT_EQ(ui::RegistryKey(QStringLiteral("Print")).readBool("ShowState"), false);
    EXPECT_EQ(MainForm->CurrentMatchDate, QDate(2004, 3, 5));
    EXPECT_EQ(DataModule1->openMatch().roundsFactor(), 1.0);
    EXPECT_EQ(DataModule1->openMatch().AwardPlaces, 1);
    // With "Shooters.db" found in the program's matches folder, the shooters folder and the data
    // folder are both that folder and not the dated one below it.
    EXPECT_EQ(MainForm->ShootersFolder, program.matchesFolder());
    EXPECT_EQ(MainForm->DataFolder, program.matchesFolder());
    EXPECT_TRUE(DataModule1->ScoreCards->active());
    EXPECT_TRUE(DataModule1->Shooters->active());
    EXPECT_TRUE(DataModule1->Aggregates->active());
    EXPECT_TRUE(DataModule1->NShooters->active());
    // The panel shows the path with the platform's separators, while MatchFolder keeps Qt's
    // forward slashes. The two texts differ on Windows, so the path is converted before the
    // comparison.
    EXPECT_EQ(MainForm->StatusBar->panelText(2), QDir::toNativeSeparators(folder));
    expectMenus(MenuState::AfterNew);
}

// The Match Type chosen is the one level of the new match: its key alone "True" in "match.ini", and the
// window's level the same once the match is open.
TEST_F(MatchCommands, EachMatchTypeMakesAMatchOfThatLevelAlone)
{
    // Each row has its own date and therefore its own folder. With a shared date the second row
    // would meet the folder of the first and raise the overwrite question, for which nothing is
    // scripted here.
    struct Case {
        int type;
        const char* date;
        const char* folder;
        MatchLevel level;
        const char* key;
    };
    const Case cases[] = {
        {TMatFormat::Local, "2004-03-05", "5-3-2004", MatchLevel::Local, "LocalMatch"},
        {TMatFormat::State, "2004-03-06", "6-3-2004", MatchLevel::State, "StateMatch"},
        {TMatFormat::Regional, "2004-03-07", "7-3-2004", MatchLevel::Regional, "RegionalMatch"},
        {TMatFormat::International, "2004-03-08", "8-3-2004", MatchLevel::International, "InternationalMatch"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // File > New is disabled while a match is open, so the match of the row before is closed
        // first. The first row starts with none open.
        if (MainForm->MatchIsOpen())
            MainForm->FileCloseItemClick();
        MatchChoice choice;
        choice.type = c.type;
        choice.date = c.date;
        newMatch(choice);
        ASSERT_TRUE(MainForm->MatchIsOpen());
        // The four keys are read for each type, not just the chosen one. For State, "StateMatch"
        // must be "True" and the other three "False", so a key left over from a default would
        // show.
        for (const char* key : {"LocalMatch", "StateMatch", "RegionalMatch", "InternationalMatch"})
            EXPECT_EQ(iniValue(matchFolder(c.folder), key), qstrcmp(key, c.key) == 0 ? "True" : "False") << key;
        EXPECT_EQ(MainForm->level(), c.level);
    }
}

TEST_F(MatchCommands, ANewInternationalMatchHasEveryDisciplineAndNoDatabaseKeys)
{
    MatchChoice choice;
    choice.type = TMatFormat::International;
    // No discipline is ticked in the dialog. The "True" values checked below therefore come from
    // the match type itself and not from the answers given.
    choice.kinds = {};
    newMatch(choice);

    const QString folder = matchFolder();
    for (const char* key : {"BB", "SB", "FP", "AP", "Combine", "InternationalMatch"})
        EXPECT_EQ(iniValue(folder, key), "True") << key;
    EXPECT_EQ(iniValue(folder, "Rounds"), "80");
    EXPECT_EQ(iniValue(folder, "Awards"), "10");
    EXPECT_EQ(iniValue(folder, "Second"), "2");
    EXPECT_EQ(iniValue(folder, "Third"), "3");
    EXPECT_EQ(iniValue(folder, "DBname"), "<none>");
    EXPECT_EQ(iniValue(folder, "TableName"), "<none>");
    // The factor brings a score to the scale of 40 rounds: 40 / 80 = 0.5 here, while a match of 40
    // rounds has 1.0.
    EXPECT_EQ(DataModule1->openMatch().roundsFactor(), 0.5);
    EXPECT_EQ(DataModule1->openMatch().AwardPlaces, 10);
    EXPECT_EQ(DataModule1->openMatch().SecondPlaceMin, 2);
    EXPECT_EQ(DataModule1->openMatch().ThirdPlaceMin, 3);
    EXPECT_EQ(MainForm->Rounds, 80);
    EXPECT_TRUE(MainForm->ShowState1->isChecked());
    EXPECT_EQ(ui::RegistryKey(QStringLiteral("Print")).readBool("ShowState"), true);
}

TEST_F(MatchCommands, CancelInTheMatchFormatDialogEndsTheCommand)
{
    // Cancel is an ordinary end of the command: no exception is expected and no message is
    // scripted. The folder must not exist afterwards, so nothing may be made before the dialog is
    // accepted.
    script.expectModal("MatFormat", [](QDialog&) { return int(ui::mrCancel); });
    MainForm->FileNew1Execute();
    EXPECT_FALSE(QFileInfo::exists(matchFolder()));
    EXPECT_FALSE(MainForm->MatchIsOpen());
    expectMenus(MenuState::NoMatch);
}

TEST_F(MatchCommands, AMistypedDateStopsNewBeforeAnyFolderIsMade)
{
    MatchChoice choice;
    // The text has no month 31 and ends in a letter, so it gives no date and no folder name could
    // be formed from it. The command must throw before it touches the disk.
    choice.date = "31/31/2004x";
    answerMatchFormat(choice);
    EXPECT_THROW(MainForm->FileNew1Execute(), db::Error);
    EXPECT_TRUE(filesIn(program.matchesFolder()).contains("Vendro.ini"));
    // "Vendro.ini" may stand in the matches folder, but no subfolder may. That is how a folder
    // made too early would show.
    EXPECT_TRUE(QDir(program.matchesFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(MatchCommands, RestartAnsweredNoKeepsTheMatchAndYesReplacesEveryTable)
{
    newMatch();
    // The card makes "ScoreCard.db" differ from the empty template table. Without it, a table that
    // was kept and one that was replaced would look the same in the checks below.
    addCard("100", "BB");
    MainForm->FileCloseItemClick();
    const QString folder = matchFolder();
    // Files a restart has to clear away. The shoot-off table is not among the files of a new
    // match, so copying the template over the folder would not replace it, and "HighScores.DB"
    // differs from the usual name in the case of its extension.
    for (const char* extra : {"ShootOff.db", "ShootOff.val", "HighScores.DB", "HighScores.val"}) {
        QFile::remove(db::resolvePath(folder, extra)); // the standings made the high scores already
        ASSERT_TRUE(QFile::copy(QDir(program.templateFolder()).filePath(QString(extra).replace(".DB", ".db")),
                                QDir(folder).filePath(extra)));
    }
    // Taken after the match is closed and before File > New runs, so these are the bytes that
    // answering No has to leave as they are.
    const QByteArray cards = contents(QDir(folder).filePath("ScoreCard.db"));
    // The old match's report PDFs, a saved report and an export beside its tables, and a club's own file.
    const QStringList reports{"Class Changes.pdf", "Standings Report.PDF", "BB - Match Leaders.QRP",
                              "Aggregates.xlsx",   "Leaders.rtf",          "Leaders.htm"};
    for (const QString& file : reports + QStringList{"club-notes.txt"}) {
        QFile f(QDir(folder).filePath(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("old match") > 0) << file.toStdString();
    }

    answerMatchFormat({});
    // The script follows the order of the command: the format dialog, then the overwrite question,
    // then the message that answering No leads to. The command ends with that message and does not
    // throw.
    script.expectModal("ConfirmOverwrite", [](QDialog&) { return int(ui::mrNo); });
    script.expectMessage("Could not create the new match.");
    MainForm->FileNew1Execute();
    EXPECT_EQ(contents(QDir(folder).filePath("ScoreCard.db")), cards);
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath("ShootOff.db")));
    // A refused restart leaves MatchFolder empty, unlike an ordinary close, after which it still
    // names the closed match.
    EXPECT_TRUE(MainForm->MatchFolder.isEmpty());
    expectMenus(MenuState::NoMatch);

    MatchChoice state;
    // A State match on the same date goes to the same folder. The changed level lets the checks
    // below tell a rewritten "match.ini" from the one the Local match left.
    state.type = TMatFormat::State;
    answerMatchFormat(state);
    script.expectModal("ConfirmOverwrite", [](QDialog&) { return int(ui::mrYes); });
    MainForm->FileNew1Execute();
    // Card "100" was in the old table, so a count of zero shows that the open table is the new
    // one.
    EXPECT_EQ(DataModule1->ScoreCards->recordCount(), 0);
    // By the names as they stand: on Windows "HighScores.DB" would also find the new match's "HighScores.db".
    for (const char* gone : {"ShootOff.db", "ShootOff.val", "HighScores.DB"})
        EXPECT_FALSE(QDir(folder).entryList(QDir::Files).contains(QLatin1String(gone))) << gone;
    // Nothing the old match printed is taken for the new one's; the club's own file moves on.
    for (const QString& file : reports)
        EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(file))) << file.toStdString();
    EXPECT_EQ(contents(QDir(folder).filePath("club-notes.txt")), "old match");
    // The standings of the new match make its high scores afresh.
    EXPECT_EQ(DataModule1->HighScore->recordCount(), 0);
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath("MWriteup.db")));
    EXPECT_EQ(iniValue(folder, "LocalMatch"), "False");
    EXPECT_EQ(iniValue(folder, "StateMatch"), "True");
    expectMenus(MenuState::AfterNew);
}

// A full disk part way through File > New leaves no half match: no folder at all for a new date, and the
// earlier match whole when it was to be restarted.
TEST_F(MatchCommands, NewOnAFullDiskLeavesNoHalfMatch)
{
    // Hidden folders are listed too, so a working folder left behind under a hidden name is found
    // as well as a dated one.
    const auto everyFolder = [this] {
        return QDir(program.matchesFolder()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    // Two points of failure: one among the files copied from the template, the other at the
    // settings file. In both cases the folder already begun has to be gone again.
    for (const char* failing : {"NShooters.px", "match.ini"}) {
        SCOPED_TRACE(failing);
        // The object lives for one turn of the loop, so the failure set for this name does not
        // reach the next turn or the newMatch call further down.
        testsupport::FailingWrites full(QString::fromLatin1(failing));
        expectNewFails("The disk is full");
        EXPECT_EQ(everyFolder(), QStringList());
        EXPECT_FALSE(MainForm->MatchIsOpen());
    }

    newMatch();
    addCard("100", "BB");
    MainForm->FileCloseItemClick();
    const QString folder = matchFolder();
    // A QMap keeps its keys sorted, which is what allows keys() to be compared directly with the
    // sorted list from filesIn.
    QMap<QString, QByteArray> before;
    for (const QString& name : filesIn(folder))
        before.insert(name, contents(QDir(folder).filePath(name)));
    {
        // The restart fails at a table's ".val" file after the user has agreed to replace the
        // match. Agreeing is not enough to lose the old match: it has to stay until the new one is
        // complete.
        testsupport::FailingWrites full(QStringLiteral("Registered.val"));
        answerMatchFormat({});
        script.expectModal("ConfirmOverwrite", [](QDialog&) { return int(ui::mrYes); });
        EXPECT_THROW(MainForm->FileNew1Execute(), db::Error);
    }
    // The loop goes over the files there now. A file that was not there before is compared with
    // "<new>" and fails.
    for (const QString& name : filesIn(folder))
        EXPECT_EQ(contents(QDir(folder).filePath(name)), before.value(name, "<new>")) << name.toStdString();
    // Finds what the loop above cannot: a file of the earlier match that is gone, since the loop
    // visits only names that still exist.
    EXPECT_EQ(filesIn(folder), before.keys());
    EXPECT_EQ(everyFolder(), QStringList{"5-3-2004"});
}

// The same on a real small disk: the data folder on a tmpfs with room for the club settings and a few
// of the template's tables.
TEST_F(MatchCommands, NewOnAFullTmpfsLeavesNoFolder)
{
    // Read before the small disk is mounted on the matches folder, because the mount hides what
    // the folder held. The files are then written onto the disk, so that File > New finds the
    // registry and the club settings as usual.
    QMap<QString, QByteArray> registryFiles;
    for (const QString& name : filesIn(program.matchesFolder()))
        registryFiles.insert(name, contents(QDir(program.matchesFolder()).filePath(name)));
    testsupport::SmallDisk disk(1024 * 1024, program.matchesFolder());
    // Mounting needs rights that not every machine gives. The test is then skipped and not failed,
    // and the test with FailingWrites above still covers the same rule.
    if (!disk.isMounted())
        GTEST_SKIP() << "a tmpfs cannot be mounted here";
    for (auto it = registryFiles.cbegin(); it != registryFiles.cend(); ++it) {
        QFile file(QDir(disk.folder()).filePath(it.key()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(it.value()) == it.value().size());
    }
    // Filled after the registry files are back in place. The other way round, those writes could
    // meet the full disk before File > New does.
    disk.fill(40 * 1024);

    // Where the free space is known short before the copy, the file helper's own text says so.
    expectNewFails("disk is full");
    EXPECT_EQ(QDir(disk.folder()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    EXPECT_FALSE(MainForm->MatchIsOpen());
}

TEST_F(MatchCommands, OpenCloseAndTheSettingsThatOutliveTheMatch)
{
    MatchChoice regional;
    regional.type = TMatFormat::Regional;
    // The opposite of the default, so the unchecked High Lady menu after File > Open shows that
    // the value was read back from "match.ini" and not merely set to its default.
    regional.highLady = false;
    newMatch(regional);
    MainForm->FileCloseItemClick();
    expectMenus(MenuState::NoMatch);
    EXPECT_FALSE(MainForm->MatchIsOpen());

    script.expectOpenFile(QDir(matchFolder()).filePath("ScoreCard.db"));
    MainForm->FileOpen1Execute();
    // A fatal check, because last() on an empty list is not allowed. The options of the dialog are
    // read after the command has returned, from the script's record of the dialogs.
    ASSERT_EQ(script.openDialogs().size(), 1);
    const ui::FileDialogOptions asked = script.openDialogs().last();
    EXPECT_EQ(asked.fileName, "ScoreCard.db");
    EXPECT_EQ(asked.filterIndex, 1);
    EXPECT_EQ(asked.initialDir, program.matchesFolder());
    expectMenus(MenuState::AfterOpen);
    EXPECT_FALSE(MainForm->HighLadyON1->isChecked());
    EXPECT_TRUE(MainForm->RegionalMatch);
    EXPECT_EQ(DataModule1->openMatch().AwardPlaces, 3);

    // Changed while the match is open and then closed, so "match.ini" has to hold the new value
    // afterwards. The level and the award count checked below must come through the same save
    // unchanged.
    MainForm->HighLadyON1Click();
    MainForm->FileCloseItemClick();
    expectMenus(MenuState::NoMatch);
    EXPECT_FALSE(DataModule1->Database1->connected());
    EXPECT_FALSE(DataModule1->Database2->connected());
    EXPECT_TRUE(MainForm->StatusBar->panelText(1).isEmpty());
    EXPECT_TRUE(MainForm->StatusBar->panelText(2).isEmpty());
    // The folder stays known after a close, although the status panels are empty. A later High
    // Lady command can still write to the closed match, which a test further down relies on.
    EXPECT_EQ(MainForm->MatchFolder, matchFolder());
    EXPECT_EQ(iniValue(matchFolder(), "High Lady"), "True");
    EXPECT_EQ(iniValue(matchFolder(), "RegionalMatch"), "True");
    EXPECT_EQ(iniValue(matchFolder(), "LocalMatch"), "False");
    EXPECT_EQ(iniValue(matchFolder(), "Awards"), "3");
}

TEST_F(MatchCommands, OpenRefusesTheTemplateFolder)
{
    const QByteArray before = contents(QDir(program.templateFolder()).filePath("ScoreCard.db"));
    script.expectOpenFile(QDir(program.templateFolder()).filePath("ScoreCard.db"));
    script.expectMessage("template");
    MainForm->FileOpen1Execute();
    EXPECT_FALSE(MainForm->MatchIsOpen());
    // An opened match gets a missing "MWriteup.db" made and its settings saved to "match.ini".
    // Neither file may appear here, so the refusal has to come before those steps and not after
    // them.
    EXPECT_FALSE(QFileInfo::exists(QDir(program.templateFolder()).filePath("match.ini")));
    EXPECT_FALSE(QFileInfo::exists(QDir(program.templateFolder()).filePath("MWriteup.db")));
    EXPECT_EQ(contents(QDir(program.templateFolder()).filePath("ScoreCard.db")), before);
    expectMenus(MenuState::NoMatch);
}

TEST_F(MatchCommands, TheRegistryIsLocatedWhenMissingAndTheClubSettingsFollowIt)
{
    newMatch();
    MainForm->FileCloseItemClick();
    EXPECT_EQ(MainForm->ClubIni(), QDir(program.matchesFolder()).filePath("Vendro.ini"));

    QTemporaryDir elsewhere;
    // The registry's three files move together. With "Shooters.db" gone from the matches folder,
    // the next File > Open has to ask where it is.
    for (const char* name : {"Shooters.db", "Shooters.px", "Shooters.val"})
        ASSERT_TRUE(QFile::rename(QDir(program.matchesFolder()).filePath(name), QDir(elsewhere.path()).filePath(name)));
    {
        // The block ends the IniFile object before the program reads the same file. The club name
        // in it is one the program's own folder does not supply, so finding it later shows which
        // "Vendro.ini" was read.
        ui::IniFile club(QDir(elsewhere.path()).filePath("Vendro.ini"));
        club.WriteString("Club", "Name", "Elsewhere Club");
    }

    // Cancelled: no match is open and the command stops without a further message.
    script.expectOpenFile(QDir(matchFolder()).filePath("ScoreCard.db"));
    script.expectMessage("Could not find the Shooter Information File (Shooters.db).");
    script.expectOpenFile(QString());
    MainForm->FileOpen1Execute();
    EXPECT_FALSE(DataModule1->ScoreCards->active());
    EXPECT_TRUE(MainForm->FileOpen1->isEnabled());

    script.expectOpenFile(QDir(matchFolder()).filePath("ScoreCard.db"));
    script.expectMessage("Could not find the Shooter Information File (Shooters.db).");
    // The file chosen here decides more than the registry: the shooters folder, the data folder
    // and the place of the club settings all become its folder. The match itself stays where it
    // was.
    script.expectOpenFile(QDir(elsewhere.path()).filePath("Shooters.db"));
    MainForm->FileOpen1Execute();
    // Two commands asked twice each, first for the score card file and then for the registry,
    // which makes four dialogs. The last is the registry's, with the second filter chosen where
    // the score card dialog uses the first.
    ASSERT_EQ(script.openDialogs().size(), 4);
    const ui::FileDialogOptions asked = script.openDialogs().last();
    EXPECT_EQ(asked.filterIndex, 2);
    EXPECT_EQ(asked.fileName, "Shooters.db");
    EXPECT_EQ(MainForm->ShootersFolder, elsewhere.path());
    EXPECT_EQ(MainForm->DataFolder, elsewhere.path());
    EXPECT_EQ(MainForm->ClubIni(), QDir(elsewhere.path()).filePath("Vendro.ini"));
    EXPECT_EQ(MainForm->ClubName, "Elsewhere Club");
    EXPECT_TRUE(DataModule1->Shooters->active());
    expectMenus(MenuState::AfterOpen);
}

TEST_F(MatchCommands, AnOlderScoreCardFileIsUpgradedOnOpenKeepingEveryCard)
{
    newMatch();
    MainForm->FileCloseItemClick();
    const QString folder = matchFolder();
    // The older file is made from today's layout cut to its first 20 columns, 0 to 19. The columns
    // written below, 0, 1, 11 and 12, lie within that range.
    db::TableLayout old = layouts::scoreCard();
    old.columns = old.columns.mid(0, 20);
    old.fileName = "ScoreCard.db";
    QFile::remove(QDir(folder).filePath("ScoreCard.db"));
    db::createTableFile(QDir(folder).filePath("ScoreCard.db"), old);
    {
        // A session and database of the test's own, not those of DataModule1. The block destroys
        // them, and with them their hold on the file, before the program opens the match.
        db::Session session("old");
        db::Database database(&session, "old");
        database.setParams({"Path=" + folder});
        database.open();
        db::Table table(&database, "ScoreCard.db");
        table.open();
        for (const char* number : {"100", "200", "N1"}) {
            table.append();
            table.field(0)->setAsString(number);
            // "100" and "200" become "BB" cards and "N1" becomes an "N2" card. That third card is
            // why HasNSCards must be true once the match is open.
            table.field(1)->setAsString(number[0] == 'N' ? "N2" : "BB");
            table.field(11)->setAsFloat(33);
            table.field(12)->setAsFloat(99); // the stored Converted: never carried over
            table.post();
        }
    }

    openMatch(folder);
    // The upgrade leaves the older table beside the new one under another name. The two tests of
    // files that must not be upgraded look for this name to show that no upgrade ran.
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath("OldscFormat.db")));
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath("OldscFormat.val")));
    db::Table* cards = DataModule1->ScoreCards;
    ASSERT_TRUE(cards->active());
    ASSERT_EQ(cards->recordCount(), 3);
    EXPECT_TRUE(MainForm->HasNSCards);
    QStringList numbers;
    // The cards must come back in the order they were added, with column 11 read again as "Total"
    // 33. "SORank" was given no value in the old file, so it has to be null and not zero.
    for (cards->first(); !cards->eof(); cards->next()) {
        numbers << cards->fieldByName("TROVAnumber")->asString();
        EXPECT_EQ(cards->fieldByName("Total")->asFloat(), 33.0);
        EXPECT_TRUE(cards->fieldByName("SORank")->isNull());
    }
    EXPECT_EQ(numbers, (QStringList{"100", "200", "N1"}));
    expectMenus(MenuState::AfterOpen);
}

// A file that cannot be read for another reason than its layout is reported and left alone: no upgrade
// runs and no match is open.
TEST_F(MatchCommands, ALockedOrForeignScoreCardFileIsReportedAndNotUpgraded)
{
    newMatch();
    MainForm->FileCloseItemClick();
    const QString folder = matchFolder();
    const QString path = QDir(folder).filePath("ScoreCard.db");

    // Another program's file under the table's name.
    QFile::remove(path);
    {
        QFile foreign(path);
        ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
        foreign.write("not a table of this program");
    }
    // No overwrite or upgrade question is scripted, just this one message. The file must still
    // hold the same text afterwards, and no "OldscFormat.db" may exist.
    script.expectMessage("is not a table of this program");
    openMatch(folder);
    EXPECT_EQ(contents(path), "not a table of this program");
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath("OldscFormat.db")));
    EXPECT_FALSE(MainForm->MatchIsOpen());
    expectMenus(MenuState::NoMatch);

    // An older layout that another workstation holds locked.
    QFile::remove(path);
    db::TableLayout old = layouts::scoreCard();
    // Cut to 10 columns, this file would be due for an upgrade if it could be read. The lock, and
    // not the layout, is therefore what stops it.
    old.columns = old.columns.mid(0, 10);
    db::createTableFile(path, old);
    const QByteArray before = contents(path);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &other), SQLITE_OK);
    // A table file is an SQLite database, so a second connection can play the other workstation.
    // BEGIN EXCLUSIVE holds the lock through the whole openMatch call below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const int timeout = db::busyTimeout();
    // Shortened so that the test does not wait out the usual timeout on a lock that will not be
    // released. The old value is put back straight after the call, because the setting belongs to
    // db as a whole and not to one table.
    db::setBusyTimeout(50);
    script.expectMessage("is locked by another user");
    openMatch(folder);
    db::setBusyTimeout(timeout);
    // The lock is given up and the connection closed before the file's bytes are read again for
    // the comparison.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(contents(path), before);
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath("OldscFormat.db")));
    EXPECT_FALSE(MainForm->MatchIsOpen());
}

TEST_F(MatchCommands, AMissingWriteupTableIsMadeAgainOnOpen)
{
    newMatch();
    MainForm->FileCloseItemClick();
    const QString folder = matchFolder();
    QFile::remove(QDir(folder).filePath("MWriteup.db"));
    QFile::remove(QDir(folder).filePath("MWriteup.val"));
    openMatch(folder);
    // The table is made from the template's empty score card table, not from a file of its own
    // name, so both parts must be byte for byte the template's "ScoreCard" files.
    EXPECT_EQ(contents(QDir(folder).filePath("MWriteup.db")), contents(QDir(program.templateFolder()).filePath("ScoreCard.db")));
    EXPECT_EQ(contents(QDir(folder).filePath("MWriteup.val")), contents(QDir(program.templateFolder()).filePath("ScoreCard.val")));
}

TEST_F(MatchCommands, AMatchDateThatIsNoDateOpensAsTodayWithAWarning)
{
    newMatch();
    MainForm->FileCloseItemClick();
    {
        // The value is changed between a close and an open, as an editor would do it. The block
        // ends the object before the program reads the file.
        ui::IniFile ini(QDir(matchFolder()).filePath("match.ini"));
        ini.WriteString("Format", "Date", "the fifth of March");
    }
    // The warning has to quote the text found in the file, so that the user can tell which value
    // was not understood. The match still opens, and the file's text does not stop the command.
    script.expectMessage("the fifth of March");
    openMatch(matchFolder());
    EXPECT_EQ(MainForm->CurrentMatchDate, QDate::currentDate());
    expectMenus(MenuState::AfterOpen);
}

// "match.ini" is a file anyone can change: a "Rounds" other than 40, 60 or 80, or a "Second", "Third" or
// "Awards" that is no whole number from 0 to 32767, is told as a bad date is and gives its default, so
// that no card is classed or awarded by a value no match has.
TEST_F(MatchCommands, SettingsOutOfRangeGiveTheirDefaultWithAWarning)
{
    newMatch();
    MainForm->FileCloseItemClick();
    const QString ini = QDir::toNativeSeparators(QDir(matchFolder()).filePath("match.ini"));
    // The values lie just outside the limits or far beyond them: 39 for "Rounds", -1 and 32768
    // around the range 0 to 32767, 99999999999 past a 32-bit integer, and a word. The last column
    // is the default that takes over: 40 for "Rounds", 0 for "Second" and "Third", 1 for "Awards".
    const struct {
        const char* key;
        const char* text;
        int used;
    } cases[] = {
        {"Rounds", "0", 40},      {"Rounds", "39", 40},      {"Rounds", "999", 40},  {"Rounds", "-40", 40},
        {"Rounds", "70000", 40},  {"Rounds", "sixty", 40},   {"Second", "-1", 0},    {"Second", "32768", 0},
        {"Third", "-32768", 0},   {"Third", "99999999999", 0}, {"Awards", "-2", 1},  {"Awards", "70000", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.text);
        {
            ui::IniFile file(QDir(matchFolder()).filePath("match.ini"));
            // Good values go in first and the case's own key is written last, over one of them.
            // Each turn thus has one bad key, whatever the turn before saved, and 2, 3 and 5
            // differ from the defaults 0, 0 and 1.
            file.WriteString("Format", "Rounds", "40");
            file.WriteString("Format", "Second", "2");
            file.WriteString("Format", "Third", "3");
            file.WriteString("Format", "Awards", "5");
            file.WriteString("Format", c.key, c.text);
        }
        const QString allowed = QString(c.key) == "Rounds" ? "40, 60 or 80" : "a whole number from 0 to 32767";
        // The first arg call fills %1 to %4 together and the second fills %5 with the number. For
        // "Rounds" of "39" the text reads: The Rounds "39" in the file is not 40, 60 or 80; 40 is
        // used instead.
        script.expectMessage(ui::mtWarning, QString("The %1 \"%2\" in %3 is not %4; %5 is used instead.").arg(QString(c.key), QString(c.text), ini, allowed).arg(c.used));
        openMatch(matchFolder());
        script.verify();
        ASSERT_TRUE(MainForm->MatchIsOpen());
        const QString key = c.key;
        // The key under test gives its default and the other three keep what the file says. With
        // "Second" of "-1" the places are 0, 3 and 5, so one refused value must not reset its
        // neighbours.
        EXPECT_EQ(MainForm->Rounds, key == "Rounds" ? c.used : 40);
        EXPECT_EQ(DataModule1->openMatch().SecondPlaceMin, key == "Second" ? c.used : 2);
        EXPECT_EQ(DataModule1->openMatch().ThirdPlaceMin, key == "Third" ? c.used : 3);
        EXPECT_EQ(DataModule1->openMatch().AwardPlaces, key == "Awards" ? c.used : 5);
        // A 40-point card is classed as in a 40-round match: its score is not halved.
        EXPECT_EQ(DataModule1->openMatch().roundsFactor(), 1.0);
        EXPECT_EQ(DataModule1->ConvertedScore(40), 40);
        EXPECT_EQ(DataModule1->ClassForPR(DataModule1->ConvertedScore(40)), DataModule1->ClassForPR(40));
        EXPECT_EQ(MainForm->StatusBar->panelText(1).contains("Rounds: 40"), true);
        MainForm->FileCloseItemClick();
        EXPECT_EQ(iniValue(matchFolder(), "Rounds"), "40") << "the match is saved with the value it used";
    }
}

// A logical key that reads neither "True" nor "False" (in any case) is told as the numbers are, and reads
// as false: "LocalMatch" of a planted "yes" makes no Local match, whatever its default.
TEST_F(MatchCommands, LogicalSettingsThatAreNeitherTrueNorFalseAreTold)
{
    // "1", "yes" and "on" are no substitutes for "True", and a misspelling such as "Ture" is not
    // guessed at.
    const std::pair<const char*, const char*> cases[] = {
        {"BB", "yes"}, {"LocalMatch", "1"}, {"High Lady", "Ture"}, {"Combine", ""}, {"SB", "on"}};
    newMatch();
    MainForm->FileCloseItemClick();
    const QString ini = QDir::toNativeSeparators(QDir(matchFolder()).filePath("match.ini"));
    for (const auto& [key, text] : cases) {
        SCOPED_TRACE(std::string(key) + "=" + text);
        {
            ui::IniFile file(QDir(matchFolder()).filePath("match.ini"));
            // Four keys start as "True", so falling back to false is a visible change for them.
            // "SB" starts as "false" in small letters, which must pass without a warning of its
            // own.
            for (const char* logical : {"LocalMatch", "BB", "Combine", "High Lady"})
                file.WriteString("Format", logical, "True");
            file.WriteString("Format", "SB", "false");
            file.WriteString("Format", key, text);
        }
        script.expectMessage(ui::mtWarning,
                             QString("The %1 \"%2\" in %3 is not True or False; False is used instead.")
                                 .arg(QString(key), QString(text), ini));
        openMatch(matchFolder());
        script.verify();
        const QString refused = key;
        // The comparison is true for the settings whose key was left alone. In the "BB" turn HasBB
        // must be false while LocalMatch, HighScoreAwards and Combine stay true.
        EXPECT_EQ(MainForm->HasBB, refused != "BB");
        EXPECT_EQ(MainForm->LocalMatch, refused != "LocalMatch");
        EXPECT_EQ(MainForm->HighScoreAwards, refused != "High Lady");
        EXPECT_EQ(MainForm->Combine, refused != "Combine");
        EXPECT_FALSE(MainForm->HasSB);
        MainForm->FileCloseItemClick();
    }
    // The file's own spellings, in any case, say nothing.
    {
        ui::IniFile file(QDir(matchFolder()).filePath("match.ini"));
        // Spaces around the word and mixed case are both accepted. No message is scripted for this
        // open, so the value has to be read as true without a warning.
        file.WriteString("Format", "BB", " tRUE ");
        file.WriteString("Format", "SB", "FALSE");
    }
    openMatch(matchFolder());
    script.verify();
    EXPECT_TRUE(MainForm->HasBB);
    EXPECT_FALSE(MainForm->HasSB);
}

// File > New refuses the place counts that reading "match.ini" refuses, typed into the dialog; nothing is
// made.
TEST_F(MatchCommands, NewRefusesPlaceCountsOutOfRange)
{
    const struct {
        int type;
        const char* edit;
        const char* typed;
    } cases[] = {
        {TMatFormat::Local, "Second", "-1"},
        {TMatFormat::Local, "Third", "32768"},
        {TMatFormat::State, "Awards", "-3"},
        {TMatFormat::International, "Awards", "99999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.edit) + " " + c.typed);
        // The handler runs inside FileNew1Execute, in the same turn of the loop, so the captured
        // reference to the case is still valid.
        script.expectModal("MatFormat", [&c](QDialog& dialog) {
            auto& f = static_cast<TMatFormat&>(dialog);
            f.MatchTypeButtons[c.type]->click();
            // A click turns a check box over, so it is made only when the box is not yet checked.
            // Clicking without the test would clear a box that the match type had already set.
            if (!f.BBMatch->isChecked())
                f.BBMatch->click();
            f.MatchDate->setText("2004-03-05");
            // The dialog is shown because the mouse and key events are meant for a visible field.
            // The text goes in through the keyboard, as a user's would, and not by setText.
            dialog.show();
            auto* edit = dialog.findChild<QLineEdit*>(c.edit);
            QTest::mouseClick(edit, Qt::LeftButton);
            // Selects what the field already holds, so that the typed characters replace it.
            // Without this, "-1" would be added to the default text.
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(edit, c.typed);
            dialog.hide();
            return int(ui::mrOk);
        });
        try {
            MainForm->FileNew1Execute();
            ADD_FAILURE() << "File > New made the match";
        } catch (const db::Error& error) {
            EXPECT_EQ(error.message(), QString("'%1' is not a valid place count: it must be a whole number from 0 to 32767.").arg(c.typed));
        }
        script.verify();
        // The refusal has to come before the folder is made. All cases use the same date, so a
        // folder left by one would also bring up the overwrite question in the next.
        EXPECT_FALSE(QFileInfo::exists(matchFolder()));
        EXPECT_FALSE(MainForm->MatchIsOpen());
    }
}

TEST_F(MatchCommands, AnInstalledFilterKeepsTheFieldAndValueItWasMadeWith)
{
    newMatch();
    for (const auto& card : {std::pair{"100", "BB"}, {"N7", "N1"}, {"N8", "N3"}})
        addCard(card.first, card.second);
    db::Table* cards = DataModule1->ScoreCards;
    cards->close();
    MainForm->FilterField = "Kind";
    MainForm->FilterValue = "N*";
    // FilterWildcard() returns a filter made from the field and value at this moment. Of the kinds
    // "BB", "N1" and "N3", the pattern "N*" lets two through.
    cards->setOnFilterRecord(MainForm->FilterWildcard());
    cards->setFiltered(true);
    cards->open();
    EXPECT_EQ(cards->recordCount(), 2);

    // The window's field and value now describe another filter, which would pass one card. Neither
    // a refresh nor a close and open may take them up: the count stays at 2 until a new filter is
    // installed.
    MainForm->FilterField = "TROVAnumber";
    MainForm->FilterValue = "100";
    cards->refresh();
    EXPECT_EQ(cards->recordCount(), 2);
    cards->close();
    cards->open();
    EXPECT_EQ(cards->recordCount(), 2);

    cards->close();
    // A filter made now takes the present values, "TROVAnumber" and "100". One card matches, the
    // "BB" one that the earlier filter held back.
    cards->setOnFilterRecord(MainForm->FilterExactText());
    cards->open();
    EXPECT_EQ(cards->recordCount(), 1);
    EXPECT_EQ(cards->fieldByName("Kind")->asString(), "BB");
}

// --- A match that did not open, and settings files of a match folder that is gone -----------------------

// What the user does in the "Shooters.db" locate dialog, in turn.
enum class Locate { Cancel, Template, Elsewhere };

// A row is one command and the answers its locate dialogs get. The last answer decides the
// outcome: Cancel leaves nothing open, Elsewhere opens the match.
struct LocateCase {
    const char* name;
    bool byNew; // File > New, else File > Open of an existing match
    QList<Locate> answers;
};

// The menus, the status panels and the match settings of a program without an open match.
void expectNothingLooksOpen(const char* name)
{
    // Stricter than the state after an ordinary close. MatchFolder must be empty and the level,
    // disciplines, rounds and award places back at false or zero, so that no part of the match
    // that failed to open is used later.
    SCOPED_TRACE(name);
    TMainForm* f = MainForm;
    EXPECT_FALSE(f->MatchIsOpen());
    expectMenus(MenuState::NoMatch);
    EXPECT_EQ(f->StatusBar->panelText(1), "");
    EXPECT_EQ(f->StatusBar->panelText(2), "");
    EXPECT_EQ(f->MatchFolder, "");
    EXPECT_FALSE(f->LocalMatch || f->StateMatch || f->RegionalMatch || f->InternationalMatch);
    EXPECT_FALSE(f->HasBB || f->HasSB || f->HasFP || f->HasAP || f->HighScoreAwards);
    EXPECT_EQ(f->Rounds, 0);
    EXPECT_FALSE(f->HighLadyON1->isChecked());
    EXPECT_TRUE(f->HighLadyOFF1->isChecked());
    EXPECT_EQ(DataModule1->openMatch().AwardPlaces, 0);
}

TEST_F(MatchCommands, TheRegistryLocateRefusesTheTemplateAndACancelLeavesNothingOpen)
{
    const LocateCase cases[] = {
        {"Open, cancelled", false, {Locate::Cancel}},
        {"Open, the Template refused, then cancelled", false, {Locate::Template, Locate::Cancel}},
        {"Open, the Template refused, then found elsewhere", false, {Locate::Template, Locate::Elsewhere}},
        {"New, cancelled", true, {Locate::Cancel}},
        {"New, the Template refused, then cancelled", true, {Locate::Template, Locate::Cancel}},
    };
    const QString templateRegistry = QDir(program.templateFolder()).filePath("Shooters.db");
    const QByteArray templateBefore = contents(templateRegistry);
    QTemporaryDir elsewhere;
    // Made while the registry is still in its place. The closed match gives File > Open a file to
    // choose, and it makes File > New on the same date ask about overwriting.
    newMatch();
    MainForm->FileCloseItemClick();
    for (const char* name : {"Shooters.db", "Shooters.px", "Shooters.val"})
        ASSERT_TRUE(QFile::rename(QDir(program.matchesFolder()).filePath(name), QDir(elsewhere.path()).filePath(name)));

    for (const LocateCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The third row ends with the folder found elsewhere. Clearing it makes each row start
        // with a registry that has to be looked for, whatever the row before left.
        MainForm->ShootersFolder.clear();
        if (c.byNew) {
            answerMatchFormat({});
            script.expectModal("ConfirmOverwrite", [](QDialog&) { return int(ui::mrYes); });
        } else {
            script.expectOpenFile(QDir(matchFolder()).filePath("ScoreCard.db"));
        }
        // One round is the message and then the file dialog. Refusing the Template adds an error
        // and starts another round, so a row with two answers shows the "Could not find" message
        // twice.
        for (Locate answer : c.answers) {
            script.expectMessage("Could not find the Shooter Information File (Shooters.db).");
            if (answer == Locate::Cancel) {
                script.expectOpenFile(QString());
            } else if (answer == Locate::Template) {
                script.expectOpenFile(templateRegistry);
                script.expectMessage(ui::mtError, "holds the program's empty template tables", ui::mrOk,
                                     testsupport::TextMatch::Contains);
            } else {
                script.expectOpenFile(QDir(elsewhere.path()).filePath("Shooters.db"));
            }
        }
        if (c.byNew)
            MainForm->FileNew1Execute();
        else
            MainForm->FileOpen1Execute();
        script.verify();

        // Finding the registry is the one case that opens the match. It is closed here because the
        // next row needs File > New and the checks after this block are for a match that did not
        // open.
        if (c.answers.last() == Locate::Elsewhere) {
            EXPECT_TRUE(MainForm->MatchIsOpen());
            EXPECT_EQ(MainForm->ShootersFolder, elsewhere.path());
            expectMenus(MenuState::AfterOpen);
            MainForm->FileCloseItemClick();
            continue;
        }
        expectNothingLooksOpen(c.name);
        // A new match that could not open keeps its folder and settings; nothing writes into it later.
        const QByteArray ini = contents(QDir(matchFolder()).filePath("match.ini"));
        EXPECT_NE(ini, "<missing>");
        // Both commands could write settings. With no match open and MatchFolder empty,
        // "match.ini" has to keep the bytes it had just after the failed command.
        MainForm->HighLadyON1Click();
        MainForm->FileCloseItemClick();
        EXPECT_EQ(contents(QDir(matchFolder()).filePath("match.ini")), ini);
        for (const char* name : {"Vendro.ini", "match.ini", "MWriteup.db"})
            EXPECT_FALSE(QFileInfo::exists(QDir(program.templateFolder()).filePath(name))) << name;
        EXPECT_EQ(contents(templateRegistry), templateBefore);
        // After a cancel the shooters folder is the program's matches folder again, not the
        // refused Template and not the empty text set at the top of the loop.
        EXPECT_EQ(MainForm->ShootersFolder, program.matchesFolder());
    }
}

struct GoneFolderCase {
    const char* name;
    bool closedFirst;  // the match is closed before its folder goes
    bool movedAway;    // renamed, else deleted; neither when the folder stays
    bool folderStays;
    // The handler under test, called through the pointer with a null sender. Comparing the pointer
    // also tells the loop whether the command was Close and which High Lady value to look for.
    void (TMainForm::*command)(QObject*);
};

TEST_F(MatchCommands, HighLadyAndCloseWriteSettingsOnlyIntoAMatchFolderThatExists)
{
    const GoneFolderCase cases[] = {
        {"High Lady ON, match closed, folder deleted", true, false, false, &TMainForm::HighLadyON1Click},
        {"High Lady OFF, match open, folder moved away", false, true, false, &TMainForm::HighLadyOFF1Click},
        {"High Lady ON, match open, folder deleted", false, false, false, &TMainForm::HighLadyON1Click},
        {"Close, folder deleted", false, false, false, &TMainForm::FileCloseItemClick},
        {"Close, folder moved away", false, true, false, &TMainForm::FileCloseItemClick},
        {"High Lady OFF, match closed, folder there", true, false, true, &TMainForm::HighLadyOFF1Click},
        {"Close, folder there", false, false, true, &TMainForm::FileCloseItemClick},
    };
    for (const GoneFolderCase& c : cases) {
        SCOPED_TRACE(c.name);
        answerMatchFormat({});
        // The question comes only when the row before left the match in place. The first six rows
        // find no folder, and the seventh finds the one that the sixth kept.
        if (QFileInfo::exists(QDir(matchFolder()).filePath("ScoreCard.db")))
            script.expectModal("ConfirmOverwrite", [](QDialog&) { return int(ui::mrYes); });
        MainForm->FileNew1Execute();
        script.verify();
        ASSERT_TRUE(MainForm->MatchIsOpen());
        if (c.closedFirst)
            MainForm->FileCloseItemClick();
        const QString moved = matchFolder("moved");
        // Cleared in each turn, because the rename below needs a free target and because an old
        // "match.ini" in it would spoil the comparison at the end.
        QDir(moved).removeRecursively();
        if (!c.folderStays) {
            if (c.movedAway)
                ASSERT_TRUE(QDir().rename(matchFolder(), moved));
            else
                ASSERT_TRUE(QDir(matchFolder()).removeRecursively());
        }
        // For a match that was moved, these are its settings before the command. In the other rows
        // the file does not exist and the value is "<missing>", so the later comparison shows that
        // none was made there.
        const QByteArray movedIni = contents(QDir(moved).filePath("match.ini"));

        (MainForm->*c.command)(nullptr);
        // A High Lady command leaves an open match open. Closing it here readies File > New for
        // the next row, and it is a second chance to write into the folder that is gone before the
        // checks are made.
        if (c.command != &TMainForm::FileCloseItemClick && MainForm->MatchIsOpen())
            MainForm->FileCloseItemClick();

        // Writing "match.ini" must not bring a deleted or moved folder back into being: it exists
        // after the command just when it was left alone.
        EXPECT_EQ(QFileInfo::exists(matchFolder()), c.folderStays);
        EXPECT_EQ(contents(QDir(moved).filePath("match.ini")), movedIni);
        if (c.folderStays) {
            // The OFF command has to reach the file even though its match was closed first, which
            // works because the folder is still known. The Close row gives "True", the value a new
            // match starts with.
            EXPECT_EQ(iniValue(matchFolder(), "High Lady"), c.command == &TMainForm::HighLadyOFF1Click ? "False" : "True");
        }
        // The club settings still go to the data folder.
        EXPECT_TRUE(QFileInfo::exists(QDir(program.matchesFolder()).filePath("Vendro.ini")));
    }
}

} // namespace
