/*
 * The tests start the program's main window and run its commands, then compare widgets, stored
 * settings and the messages and dialogs shown. The fixture supplies a started window on settings
 * of the test's own; startProgram() starts the program again, reads what is stored by then and
 * reports each step to a callback. Dialog answers are queued in the script before the command
 * runs, and verify() or done() afterwards tells whether they were used. Tests that install their
 * own handlers bypass the script and have to clear them again.
 */
#include "app/About.h"
#include "app/Main.h"
#include "app/Program.h"
#include "app/SBSetup.h"
#include "app/splash.h"
#include "data/MatchData.h"
#include "platform/db/Session.h"
#include "platform/db/Types.h"
#include "platform/sys/Registry.h"
#include "platform/ui/StatusPanels.h"
#include "support/app/MainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// The text is looked up as a whole entry in the list of messages shown, so it has to equal the
// program's wording exactly.
const QString notAvailable = QStringLiteral("This command is not available yet.");

// The fixture's window is the first start on the settings of the test's own; startProgram() is the next.
// The settings files a command writes go to the fixture's program folder.
struct StartUp : MainWindowFixture {
    // Reads the stored value afresh on each call. The -999 for a missing value equals none of the
    // numbers expected here, so a setting that was not written fails the comparison.
    static int readInt(const char* key, const char* name)
    {
        return ui::RegistryKey(key).readInteger(name).value_or(-999);
    }
};

using MainFormTest = StartUp;

// A menu's own state is that of the action the menu bar shows it by.
bool enabledOf(TMainForm& form, const char* name)
{
    // Menus have to be tried first: a QMenu is a QWidget too, and the last lookup would find it
    // and report the widget's own state in place of its action's.
    if (auto* menu = form.findChild<QMenu*>(QString::fromLatin1(name)))
        return menu->menuAction()->isEnabled();
    if (auto* action = form.findChild<QAction*>(QString::fromLatin1(name)))
        return action->isEnabled();
    if (auto* widget = form.findChild<QWidget*>(QString::fromLatin1(name)))
        return widget->isEnabled();
    // The failure is recorded besides returning false, so a misspelt name cannot pass for an item
    // that is expected to be disabled.
    ADD_FAILURE() << "no component " << name;
    return false;
}

// Takes items only; a menu or tool button name is reported as a failure, so callers have to filter
// those out.
bool checkedOf(TMainForm& form, const char* name)
{
    auto* action = form.findChild<QAction*>(QString::fromLatin1(name));
    if (!action) {
        ADD_FAILURE() << "no item " << name;
        return false;
    }
    return action->isChecked();
}

QStringList captionsOf(const QMenu* menu)
{
    // Separators become "-", hidden ones "(-)", which lets one list check order, grouping and
    // hidden separators together. Captions keep their & marks, so the access keys are checked too.
    QStringList captions;
    for (QAction* action : menu->actions())
        captions << (action->isSeparator() ? (action->isVisible() ? "-" : "(-)") : action->text());
    return captions;
}

} // namespace

// --- Start-up ---------------------------------------------------------------------------------------

TEST_F(StartUp, StartUpMakesTheMainWindowBeforeTheSplashAndTheDataModule)
{
    QStringList steps;
    // The callback runs in the middle of the start, the one moment at which it shows which of the
    // global objects exist already and which do not.
    startProgram([&](const QString& step) {
        if (step == "MainForm") {
            EXPECT_NE(MainForm, nullptr);
            EXPECT_EQ(DataModule1, nullptr) << "the data module exists while the main window is made";
            EXPECT_EQ(SplashScreen, nullptr);
        } else if (step == "SplashScreen") {
            // A failed ASSERT returns from the callback before the step is recorded, so the list
            // of steps compared below comes out short as well.
            ASSERT_NE(SplashScreen, nullptr);
            EXPECT_TRUE(SplashScreen->isVisible());
            EXPECT_EQ(SplashScreen->size(), QSize(280, 160));
            EXPECT_EQ(DataModule1, nullptr);
        } else if (step == "DataModule1") {
            ASSERT_NE(DataModule1, nullptr);
            // The data module is made unconnected; a database is not opened by the start itself.
            EXPECT_FALSE(DataModule1->Database2->connected());
            EXPECT_NE(SplashScreen, nullptr);
        } else if (step == "SplashFreed") {
            EXPECT_EQ(SplashScreen, nullptr);
        }
        steps << step;
    });
    // The branches above check the steps they know; this comparison also catches a step that is
    // missing, repeated, new or out of order.
    EXPECT_EQ(steps, (QStringList{"MainForm", "SplashScreen", "DataModule1", "SplashFreed"}));
    EXPECT_EQ(MainForm, form.get());
    EXPECT_EQ(DataModule1, module.get());
    EXPECT_FALSE(MainForm->MatchIsOpen());

    // A plain message box carries the program's caption: a real box, past the script.
    ui::setMessageHandler({});
    QString caption;
    // The message box blocks in its own event loop. The timer is set beforehand, fires inside that
    // loop, reads the caption and closes the box; without it the test would wait for a user.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            caption = box->windowTitle();
            box->accept();
        }
    });
    ui::ShowMessage("Could not create the new match.");
    EXPECT_EQ(caption, "TROVA Match Software");
    // The data module goes before the window, the reverse of the order in which they were made.
    // Destroying the window has to clear the global pointer.
    module.reset();
    form.reset();
    EXPECT_EQ(MainForm, nullptr);
}

TEST_F(StartUp, TheMainWindowIsMadeWithoutAnyTable)
{
    // The checks sit in a callback, so a start that reported no "MainForm" step would skip them
    // all and still pass; this flag rules that out.
    bool made = false;
    // The window as it stands when it is made, before the start makes the data module.
    startProgram([&made](const QString& step) {
        if (step != "MainForm")
            return;
        made = true;
        EXPECT_EQ(DataModule1, nullptr);
        ASSERT_NE(MainForm, nullptr);
        // Hides the fixture's member of the same name: the window examined is the one being made,
        // reached through the global pointer.
        const TMainForm& form = *MainForm;
        EXPECT_EQ(form.windowTitle(), "TROVA Match Software");
        EXPECT_NE(form.findChild<QMdiArea*>(), nullptr);
        EXPECT_FALSE(form.Timer1->isActive());
        EXPECT_EQ(form.Timer1->interval(), 20000);
        EXPECT_FALSE(form.HasNSCards);
        EXPECT_TRUE(form.DataFolder.isEmpty());
        EXPECT_TRUE(form.ShootersFolder.isEmpty());
        EXPECT_FALSE(RefreshPending);
        // Walks through every kind, event and class slot, since the score tables have to start at
        // zero in full. The event high scores have no class index and are checked one loop further
        // out.
        for (int k = 0; k < KindSlotCount; ++k)
            for (int e = 0; e < EventSlotCount; ++e) {
                EXPECT_EQ(form.EventHighScores[k][e], 0);
                for (int c = 0; c < ClassSlotCount; ++c) {
                    EXPECT_EQ(form.AwardCutoffScores[k][e][c], 0);
                    EXPECT_EQ(form.ClassTopScores[k][e][c], 0);
                }
            }
    });
    EXPECT_TRUE(made);
    EXPECT_EQ(MainForm, form.get());
}

// --- Settings of the user --------------------------------------------------------------------------

TEST_F(StartUp, FirstStartWritesTheDefaultsAndTheNextStartReadsThemBack)
{
    {
        const TMainForm& first = *form;
        // The third width is the remainder, not another quarter, so integer division loses no
        // pixel: a width of 635 would give 317, 158 and 160, which add up to 635 again.
        const int w = TMainForm::DesignedClientWidth;
        EXPECT_EQ(first.Width1, w / 2);
        EXPECT_EQ(first.Width2, w / 4);
        EXPECT_EQ(first.Width3, w - w / 2 - w / 4);
        EXPECT_EQ(readInt("StatusBar", "Width1"), w / 2);
        EXPECT_EQ(readInt("StatusBar", "Width2"), w / 4);
        EXPECT_EQ(readInt("StatusBar", "Width3"), w - w / 2 - w / 4);
        // Stored values and fields are checked separately, because the first start has both to use
        // the defaults and to write them.
        EXPECT_EQ(readInt("QuickPrint", "QPOrient"), 1);
        EXPECT_EQ(readInt("QuickPrint", "QPPitch"), 2);
        EXPECT_EQ(ui::RegistryKey("QuickPrint").readString("QPFont"), QString("Courier"));
        EXPECT_EQ(readInt("QuickPrint", "QPFontSize"), 8);
        EXPECT_EQ(ui::RegistryKey("Print").readBool("ShowState"), false);
        EXPECT_EQ(first.QPOrient, 1);
        EXPECT_EQ(first.QPPitch, 2);
        EXPECT_EQ(first.QPFont, "Courier");
        EXPECT_EQ(first.QPFontSize, 8);
        EXPECT_TRUE(first.LandscapeMode1->isChecked());
        EXPECT_FALSE(first.ShowState1->isChecked());
    }
    // Values changed between the runs are what the next start uses.
    {
        // The print values all differ from the defaults checked above, so a start that ignored the
        // stored settings and fell back could not pass.
        ui::RegistryKey statusBar("StatusBar");
        statusBar.writeInteger("Width1", 300);
        statusBar.writeInteger("Width2", 120);
        statusBar.writeInteger("Width3", 90);
        ui::RegistryKey quickPrint("QuickPrint");
        quickPrint.writeInteger("QPOrient", 0);
        quickPrint.writeInteger("QPPitch", 1);
        quickPrint.writeString("QPFont", "Arial");
        quickPrint.writeInteger("QPFontSize", 11);
        ui::RegistryKey("Print").writeBool("ShowState", true);
    }
    startProgram();
    EXPECT_EQ(form->Width1, 300);
    EXPECT_EQ(form->Width2, 120);
    EXPECT_EQ(form->Width3, 90);
    // The widths have to arrive in the panels as well as in the fields.
    EXPECT_EQ(form->StatusBar->panelWidth(0), 300);
    EXPECT_EQ(form->StatusBar->panelWidth(1), 120);
    EXPECT_EQ(form->StatusBar->panelWidth(2), 90);
    EXPECT_EQ(form->QPOrient, 0);
    EXPECT_EQ(form->QPPitch, 1);
    EXPECT_EQ(form->QPFont, "Arial");
    EXPECT_EQ(form->QPFontSize, 11);
    // Orientation 0 means that the landscape item is not checked; the default of 1 had it checked.
    EXPECT_FALSE(form->LandscapeMode1->isChecked());
    EXPECT_TRUE(form->ShowState1->isChecked());
}

TEST_F(StartUp, QuickPrintValuesThatCannotBeUsedFallBack)
{
    // One row holds what is stored before the start, what the window should use, and what should
    // be stored afterwards; used and stored values can differ.
    struct Case {
        const char* name;
        QVariant orient, pitch, font, size; // invalid: the value is missing
        quint8 wantOrient, wantPitch;
        const char* wantFont;
        int wantSize;
        // What is stored afterwards (-1: nothing was written back).
        int storedPitch;
        const char* storedFont;
    };
    // Orientation 5 becomes 1. Pitch 7 is used as 2 but stays stored as 7, while the unreadable
    // "wide" is replaced by 2 in the store as well. Pitch 0 is a valid value and stays. An empty
    // or missing font becomes "Courier", and an unreadable or missing size becomes 8, both written
    // back.
    const Case cases[] = {
        {"empty font", 1, 2, "", 8, 1, 2, "Courier", 8, 2, "Courier"},
        {"pitch 7 is fixed, not written back", 0, 7, "Arial", 10, 0, 2, "Arial", 10, 7, "Arial"},
        {"pitch 0 is the default pitch", 5, 0, "Arial", 10, 1, 0, "Arial", 10, 0, "Arial"},
        {"unreadable pitch and size", 1, "wide", "Arial", "big", 1, 2, "Arial", 8, 2, "Arial"},
        {"missing font and size", 1, 1, QVariant(), QVariant(), 1, 1, "Courier", 8, 1, "Courier"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets an empty store for its round, so that values left by the case before
        // cannot fill in for the ones it leaves out.
        TemporaryRegistry fresh;
        {
            // Everything is written as text, which lets a case store "wide" where a number is
            // expected. An invalid QVariant writes nothing; an empty font name is valid and is
            // stored as an empty string.
            ui::RegistryKey key("QuickPrint");
            if (c.orient.isValid())
                key.writeString("QPOrient", c.orient.toString());
            if (c.pitch.isValid())
                key.writeString("QPPitch", c.pitch.toString());
            if (c.font.isValid())
                key.writeString("QPFont", c.font.toString());
            if (c.size.isValid())
                key.writeString("QPFontSize", c.size.toString());
        }
        startProgram();
        EXPECT_EQ(form->QPOrient, c.wantOrient);
        EXPECT_EQ(form->QPPitch, c.wantPitch);
        EXPECT_EQ(form->QPFont, c.wantFont);
        EXPECT_EQ(form->QPFontSize, c.wantSize);
        EXPECT_EQ(form->LandscapeMode1->isChecked(), c.wantOrient == 1);
        // Compared with its own column and not with the pitch in use: for the stored 7 the window
        // works with 2.
        EXPECT_EQ(readInt("QuickPrint", "QPPitch"), c.storedPitch);
        // The question mark shows a font that is missing from the store, as opposed to one stored
        // empty.
        EXPECT_EQ(ui::RegistryKey("QuickPrint").readString("QPFont").value_or("?"), c.storedFont);
        // The size in use and the size stored agree in every case, so one column serves both:
        // "big" is used as 8 and replaced by 8.
        EXPECT_EQ(readInt("QuickPrint", "QPFontSize"), c.wantSize);
    }
}

// --- Menus ----------------------------------------------------------------------------------------

TEST_F(MainFormTest, TheMenusStartInTheNoMatchState)
{
    struct Row {
        const char* item;
        bool enabled;
        bool checked;
    };
    // The state expected before a match is opened. Just two items start checked, High Lady OFF and
    // Landscape Mode. For menus and tool buttons the last column is not looked at.
    const Row rows[] = {
        {"File1", true, false},
        {"FileNewItem", true, false},
        {"FileNew1", true, false},
        {"FileOpenItem", true, false},
        {"FileOpen1", true, false},
        {"FileCloseItem", true, false},
        {"SaveMatchtoFloppy1", false, false},
        {"SaveASCIIScores1", false, false},
        {"ChangeNSNames1", true, false},
        {"HighLadyON1", true, false},
        {"HighLadyOFF1", true, true},
        {"BackupMatches1", true, false},
        {"RestoreMatches1", true, false},
        {"ImportShooterInfo1", true, false},
        {"ExportShooterInfo1", true, false},
        {"FileExitItem", true, false},
        {"Registration1", false, false},
        {"Score1", false, false},
        {"Show1", false, false},
        {"Standings1", true, false},
        {"Leaders1", true, false},
        {"Aggregate1", true, false},
        {"ShootOffs5", true, false},
        {"ClassChanges1", true, false},
        {"CastBullets1", true, false},
        {"Floppy1", false, false},
        {"QuickPrint1", false, false},
        {"LandscapeMode1", true, true},
        {"Print1", false, false},
        {"ShowState1", true, false},
        {"Window1", true, false},
        {"MatchReports1", true, false},
        {"MatchRecap1", false, false},
        {"emailReport1", false, false},
        {"TROVANews1", false, false},
        {"OpenQRPfile1", true, false},
        {"MailingList2", true, false},
        {"MailingList1", true, false},
        {"CurrentMatch1", false, false},
        {"CreateList1", true, false},
        {"Review1", true, false},
        {"PrintableForms1", true, false},
        {"Find1", false, false},
        {"Help1", true, false},
        {"HelpAboutItem", true, false},
        {"ToolButton9", true, false},
        {"ToolButton1", true, false},
        {"ToolButton6", true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.item);
        EXPECT_EQ(enabledOf(*form, row.item), row.enabled);
        // Names of menus and tool buttons are left out here, because checkedOf() would report them
        // as missing items.
        if (!form->findChild<QMenu*>(row.item) && form->findChild<QAction*>(row.item)) {
            EXPECT_EQ(checkedOf(*form, row.item), row.checked);
        }
    }
    EXPECT_FALSE(form->Timer1->isActive());
}

TEST_F(MainFormTest, TheMenuTreeHasEveryItemInOrder)
{
    // The top level is read from the menu bar, in the order shown; the lists below then cover each
    // menu's own items.
    QStringList menus;
    for (QAction* action : form->MainMenu1->actions())
        menus << action->text();
    EXPECT_EQ(menus, (QStringList{"&File", "Registration", "Score", "Show", "Floppy", "Quick Print", "Print", "&Window",
                                  "Match Reports", "Mailing List", "Printable Forms", "Find", "&Help"}));
    EXPECT_EQ(captionsOf(form->File1),
              (QStringList{"&New", "&Open", "&Close", "-", "Save Match to Floppy", "Save ASCII Scores", "-",
                           "Change NS Names", "-", "High Lady ON", "High Lady OFF", "-", "Backup Matches",
                           "Restore Matches", "-", "Import Shooter Info", "Export Shooter Info", "-", "E&xit"}));
    EXPECT_EQ(captionsOf(form->Registration1),
              (QStringList{"Pre-Register", "-", "Setup", "-", "Print Score Card Labels", "Print Confirmation Letters",
                           "Print Registration Summary"}));
    // The second entry, "(-)", is a separator that exists but is hidden, so the first two commands
    // appear as one group.
    EXPECT_EQ(captionsOf(form->Score1),
              (QStringList{"New ScoreCard", "(-)", "Edit ScoreCard", "-", "Delete ScoreCard", "-", "Build S Off Table",
                           "Enter Shootoff Score", "-", "Export Scorecard db", "Import Scorecard db", "-",
                           "Reset Match Results"}));
    EXPECT_EQ(captionsOf(form->Show1), (QStringList{"Standings", "Leaders", "Aggregate", "Tied Scores", "Class Changes",
                                                    "Cast Bullets", "-", "Shooter Info"}));
    EXPECT_EQ(captionsOf(form->Floppy1), (QStringList{"Standings", "Leaders", "Aggregate"}));
    EXPECT_EQ(captionsOf(form->QuickPrint1), (QStringList{"Standings", "Leaders", "Aggregate", "Tied Scores",
                                                          "Class Changes", "Cast Bullets", "-", "Landscape Mode", "Setup"}));
    EXPECT_EQ(captionsOf(form->Print1), (QStringList{"Standings", "Leaders", "Aggregate", "Tied Scores", "Class Changes",
                                                     "Cast Bullets", "-", "Show State"}));
    // Compared up to the fifth item, because entries for the open child windows can follow the
    // fixed commands.
    EXPECT_EQ(captionsOf(form->Window1).mid(0, 5), (QStringList{"&Cascade", "Tile &Horizontally", "Tile &Vertically",
                                                                "&Minimize All", "&Arrange All"}));
    EXPECT_EQ(captionsOf(form->MatchReports1),
              (QStringList{"Match Recap", "-", "Standings Report", "TROVA News", "-", "Open QRP file"}));
    EXPECT_EQ(captionsOf(form->MailingList2),
              (QStringList{"Print Mailing List", "Current Match", "-", "Create List", "Review List"}));
    EXPECT_EQ(captionsOf(form->PrintableForms1),
              (QStringList{"US Resident TROVA Membership", "Non US Resident TROVA Membership", "Membership Renewal", "-",
                           "Match Package Order Form", "-", "AP Records Form", "BB Records Form", "SB Records Form",
                           "FP Records Form", "HS Records Form", "BB Records Program Instruction Sheet", "-",
                           "Instructions for Hosting a Match", "Bid for State or Regional Championship", "-",
                           "Official Protest Form", "-", "Score Conversion Chart", "-", "Match Sign-up Sheet"}));
    EXPECT_EQ(captionsOf(form->Find1),
              (QStringList{"Competitor", "-", "SR Competitors", "JR Competitors", "Lady Competitors"}));
    EXPECT_EQ(captionsOf(form->Help1), (QStringList{"&About...", "Quick Start Guide", "-", "Tavrel Software Web Page",
                                                    "TROVA Web Page", "-", "Manual"}));
    EXPECT_EQ(captionsOf(form->PopupMenu1), QStringList{"show sortq"});
}

TEST_F(MainFormTest, ShortcutsAndHints)
{
    EXPECT_EQ(form->FileNewItem->shortcut(), QKeySequence("Ctrl+N"));
    EXPECT_EQ(form->FileOpenItem->shortcut(), QKeySequence("Ctrl+O"));
    EXPECT_EQ(form->EnterScore1->shortcut(), QKeySequence("Ctrl+S"));
    EXPECT_EQ(form->MailingList1->statusTip(), "Prints Addresses on AVERY 5160 form.");
    EXPECT_EQ(form->Manual1->statusTip(), "Open the manual.");
    struct Button {
        const char* name;
        const char* tip;
        const char* hint;
    };
    // New and Open have a short tool tip and a longer hint for the status bar; the other buttons
    // use one text for both.
    const Button buttons[] = {
        {"ToolButton9", "New", "Create a new Match"},
        {"ToolButton1", "Open", "Open a Match"},
        {"ToolButton4", "Show 60/40 Conversion Chart.", "Show 60/40 Conversion Chart."},
        {"ToolButton6", "Show Shooter Data.", "Show Shooter Data."},
        {"ToolButton12", "Show Classification Chart", "Show Classification Chart"},
        {"ToolButton33", "Open the Manual.", "Open the Manual."},
    };
    // The names are collected in child order, the order in which the buttons were added. Direct
    // children with this name prefix are taken, which leaves out tool buttons that Qt adds to a
    // tool bar itself, such as its extension button.
    QStringList order;
    for (QToolButton* button : form->ToolBar2->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        if (button->objectName().startsWith("ToolButton"))
            order << button->objectName();
    EXPECT_EQ(order, (QStringList{"ToolButton9", "ToolButton1", "ToolButton8", "ToolButton10", "ToolButton11",
                                  "ToolButton4", "ToolButton6", "ToolButton12", "ToolButton33"}));
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.name);
        auto* button = child<QToolButton>(form.get(), b.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolTip(), b.tip);
        EXPECT_EQ(button->statusTip(), b.hint);
    }
    // A hint goes to panel 0 and leaves the match status and folder alone.
    form->StatusBar->setPanelText(1, "Local - Rounds: 40 - Entries: 3");
    // Qt sends this event when the pointer enters a widget with a status tip. Sent to the button
    // by hand, it travels up through the parents to the window, which takes the place of moving a
    // mouse.
    QStatusTipEvent tip("Create a new Match");
    QApplication::sendEvent(form->ToolButton9, &tip);
    EXPECT_EQ(form->StatusBar->panelText(0), "Create a new Match");
    EXPECT_EQ(form->StatusBar->panelText(1), "Local - Rounds: 40 - Entries: 3");
    EXPECT_EQ(form->StatusBar->toolTip(), "Click here to change the width settings.");
}

TEST_F(MainFormTest, NoCommandSaysItIsUnfinished)
{
    // Commands of the later subsystems, each answering its own dialogs with Cancel: none of them may
    // still show the placeholder of an unfinished command.
    const char* items[] = {"PreRegister1",  "Setup1",       "EnterShootoff1",        "BuildSOffTableALL1",
                           "LandscapeMode1", "ShowState1",  "PrintScoreCardLabels2", "PrintConfirmationLetters1",
                           "CreateList1",    "Review1",     "ExportScorecarddb1",    "BackupMatches1"};
    for (const char* name : items) {
        SCOPED_TRACE(name);
        auto* action = child<QAction>(form.get(), name);
        ASSERT_NE(action, nullptr);
        QStringList shown;
        // Every dialog a command may open is answered at once, messages and forms with Cancel, so
        // that no command waits for a user. The message texts are kept for the check below.
        ui::setMessageHandler([&](const QString& text, ui::MsgType, ui::Buttons) {
            shown << text;
            return int(ui::mrCancel);
        });
        ui::setModalHandler([](QDialog&) { return int(ui::mrCancel); });
        // An empty file name is the answer of a cancelled file dialog.
        ui::setOpenFileHandler([](const ui::FileDialogOptions&) { return QString(); });
        ui::setSaveFileHandler([](const ui::FileDialogOptions&) { return QString(); });
        // Some of these items are disabled without a match, and Qt ignores a trigger on a disabled
        // action.
        action->setEnabled(true);
        action->trigger();
        // The message handler refers to a list that ends with this round, so the handlers are
        // taken out before the round is over.
        ui::setMessageHandler({});
        ui::setModalHandler({});
        ui::setOpenFileHandler({});
        ui::setSaveFileHandler({});
        EXPECT_FALSE(shown.contains(notAvailable));
    }
}

TEST_F(MainFormTest, AnEngineErrorInACommandReachesOneErrorBoxAndTheProgramGoesOn)
{
    // Two forms are queued for two clicks: the first is confirmed with a width that cannot be read
    // and so leads to a message, the second is cancelled and shows none.
    script.expectModal("SBSetup", [](QDialog& dialog) {
        dialog.findChild<QLineEdit*>("Edit1")->setText("x");
        return int(ui::mrOk);
    });
    script.expectModal("SBSetup", [](QDialog&) { return int(ui::mrCancel); });
    // The command fails inside: its first message is answered by an engine failure. The messages go to
    // this handler in place of the script's.
    int calls = 0;
    QStringList shown;
    // The first call is the warning about the width. Throwing from it makes the command fail
    // halfway, and the second call should then be the error box that reports the exception.
    ui::setMessageHandler([&](const QString& text, ui::MsgType type, ui::Buttons) -> int {
        // Type and the first ten characters are enough to identify a message: "'x' is not" for the
        // warning, "Table Scor" for the engine error.
        shown << QString::number(type) + ":" + text.left(10);
        if (++calls == 1)
            throw db::Error("Table ScoreCard.DB is busy");
        return ui::mrOk;
    });
    // The signal is emitted, as a click would do, so that the exception passes through the
    // program's own handling of a failed command.
    emit form->StatusBar->clicked();
    // The program goes on: the next command runs.
    emit form->StatusBar->clicked();
    ui::setMessageHandler({});
    // Exactly two entries: the error was reported once, and the second click added nothing.
    EXPECT_EQ(shown, (QStringList{QString::number(ui::mtWarning) + ":'x' is not",
                                  QString::number(ui::mtError) + ":Table Scor"}));
    // Both queued forms were used, so the second click did open the setup again after the failure.
    EXPECT_TRUE(script.done());
}

TEST_F(MainFormTest, HighLadyIsOneRadioGroup)
{
    form->HighLadyON1->trigger();
    EXPECT_TRUE(form->HighScoreAwards);
    EXPECT_TRUE(form->HighLadyON1->isChecked());
    EXPECT_FALSE(form->HighLadyOFF1->isChecked());
    // Triggering the checked item a second time must not clear it, as it would for an ordinary
    // checkable item outside a group.
    form->HighLadyON1->trigger();
    EXPECT_TRUE(form->HighLadyON1->isChecked());
    form->HighLadyOFF1->trigger();
    EXPECT_FALSE(form->HighScoreAwards);
    EXPECT_FALSE(form->HighLadyON1->isChecked());
    EXPECT_TRUE(form->HighLadyOFF1->isChecked());
}

TEST_F(MainFormTest, BackupAndRestoreStayDisabledWhileAMatchIsOpen)
{
    newMatch();
    ASSERT_TRUE(form->MatchIsOpen());
    EXPECT_FALSE(form->BackupMatches1->isEnabled());
    EXPECT_FALSE(form->RestoreMatches1->isEnabled());
    // Whatever a command enables, the rule holds after it.
    form->BackupMatches1->setEnabled(true);
    // Both items are enabled by hand against the rule. The About command that follows has nothing
    // to do with backups, which shows that the state is restored after any such command.
    form->RestoreMatches1->setEnabled(true);
    script.expectModal("AboutBox", [](QDialog&) { return int(ui::mrOk); });
    form->HelpAbout1->trigger();
    script.verify();
    EXPECT_FALSE(form->BackupMatches1->isEnabled());
    EXPECT_FALSE(form->RestoreMatches1->isEnabled());
    // With the match closed the no-match state gives them back.
    module->Database2->close();
    // Called directly, since closing the database in the test does not go through the window's own
    // close command.
    form->SetNoMatchMenuState();
    EXPECT_TRUE(form->BackupMatches1->isEnabled());
    EXPECT_TRUE(form->RestoreMatches1->isEnabled());
}

// --- Status bar widths ---------------------------------------------------------------------------

TEST_F(MainFormTest, StatusBarSetupTakesTheTypedWidths)
{
    const int oldWidth1 = form->Width1;
    // The function plays the user: it runs while the form is shown, fills in the fields, and its
    // return value is the button that closed the form.
    script.expectModal("SBSetup", [](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Status Bar Setup");
        EXPECT_EQ(dialog.findChild<QLineEdit*>("Edit1")->text(),
                  QString::number(TMainForm::DesignedClientWidth / 2));
        dialog.findChild<QLineEdit*>("Edit1")->setText("250");
        // The blanks around the number have to be dropped; 150 is expected below.
        dialog.findChild<QLineEdit*>("Edit2")->setText(" 150 ");
        dialog.findChild<QLineEdit*>("Edit3")->setText("75");
        return int(ui::mrOk);
    });
    form->StatusBarClick();
    EXPECT_EQ(form->StatusBar->panelWidth(0), 250);
    EXPECT_EQ(form->StatusBar->panelWidth(1), 150);
    EXPECT_EQ(form->StatusBar->panelWidth(2), 75);
    EXPECT_EQ(readInt("StatusBar", "Width1"), 250);
    EXPECT_EQ(readInt("StatusBar", "Width2"), 150);
    EXPECT_EQ(readInt("StatusBar", "Width3"), 75);
    // The fields keep the widths of the start.
    EXPECT_EQ(form->Width1, oldWidth1);
}

TEST_F(MainFormTest, StatusBarSetupRefusesAWidthThatIsNotAWholeNumber)
{
    // A fraction, a word, an empty field and a negative number are refused alike.
    for (const char* bad : {"12.5", "wide", "", "-3"}) {
        SCOPED_TRACE(bad);
        const int before[3] = {form->StatusBar->panelWidth(0), form->StatusBar->panelWidth(1),
                               form->StatusBar->panelWidth(2)};
        // The first field gets a usable 111 and the second the bad text, so a setup that applied
        // the widths one after the other would be caught with the first panel changed.
        script.expectModal("SBSetup", [bad](QDialog& dialog) {
            dialog.findChild<QLineEdit*>("Edit1")->setText("111");
            dialog.findChild<QLineEdit*>("Edit2")->setText(bad);
            return int(ui::mrOk);
        });
        // Compared as a prefix, so the message may go on after this sentence. It is queued after
        // the form because it appears once the form is confirmed.
        script.expectMessage(ui::mtWarning, QStringLiteral("'%1' is not a valid width.").arg(bad), ui::mrOk,
                             TextMatch::Prefix);
        form->StatusBar->clicked();
        script.verify();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(form->StatusBar->panelWidth(i), before[i]);
        // The store must still hold the default of the first start and not the 111 typed beside
        // the bad width.
        EXPECT_EQ(readInt("StatusBar", "Width1"), TMainForm::DesignedClientWidth / 2);
    }
}

TEST_F(MainFormTest, StatusBarSetupDefaultsAndCancel)
{
    // The window is made 1000 wide so that the program defaults come out as round numbers.
    // Resizing alone leaves the panels as they are, as the check after the cancelled form shows.
    form->resize(1000, 700);
    script.expectModal("SBSetup", [](QDialog& dialog) {
        // Typed and then cancelled: this width must not reach the panel.
        dialog.findChild<QLineEdit*>("Edit1")->setText("1");
        return int(ui::mrCancel);
    });
    form->StatusBarClick();
    script.verify();
    EXPECT_EQ(form->StatusBar->panelWidth(0), TMainForm::DesignedClientWidth / 2);
    script.expectModal("SBSetup", [](QDialog& dialog) {
        // The button "Set Program Defaults" closes the dialog with Yes.
        auto* defaults = dialog.findChild<QPushButton*>("DefaultsBtn");
        EXPECT_EQ(defaults->text(), "Set Program Defaults");
        // The test returns the button's code itself in place of clicking it; Yes is what the setup
        // takes as the request for the defaults.
        return int(ui::mrYes);
    });
    form->StatusBarClick();
    script.verify();
    // The defaults come from the present width of 1000: half is 500, a quarter is 250, and the
    // remainder is 250 again.
    EXPECT_EQ(form->StatusBar->panelWidth(0), 500);
    EXPECT_EQ(form->StatusBar->panelWidth(1), 250);
    EXPECT_EQ(form->StatusBar->panelWidth(2), 250);
    // Resetting to the defaults changes the field too, unlike typed widths, which leave it at its
    // value from the start.
    EXPECT_EQ(form->Width1, 500);
    EXPECT_EQ(readInt("StatusBar", "Width1"), 500);
    EXPECT_EQ(readInt("StatusBar", "Width2"), 250);
    EXPECT_EQ(readInt("StatusBar", "Width3"), 250);
    // The dialog is made once and kept.
    TSBSetup* first = SBSetup;
    script.expectModal("SBSetup", [](QDialog&) { return int(ui::mrCancel); });
    form->StatusBarClick();
    EXPECT_EQ(SBSetup, first);
}

// --- Quick Print > Setup, About ----------------------------------------------------------------------

TEST_F(MainFormTest, QuickPrintSetupStoresTheChosenFont)
{
    QFont chosen("DejaVu Sans Mono", 10);
    chosen.setFixedPitch(true);
    // Queues the font the dialog will return. The font the dialog was opened with is recorded
    // separately in fonts(), which is how the checks below see both sides.
    script.expectFont(chosen);
    // Landscape is switched off beforehand, which is why orientation 0 is expected in the store
    // after the setup.
    form->LandscapeMode1->setChecked(false);
    form->Setup2->trigger();
    ASSERT_EQ(script.fonts().size(), 1);
    EXPECT_TRUE(QFontDatabase::isFixedPitch(script.fonts()[0].family()));
    // The dialog opened with the stored default size of 8 and a fixed family; the 10 chosen in it
    // appears in the fields below.
    EXPECT_EQ(script.fonts()[0].pointSize(), 8);
    EXPECT_EQ(form->QPFont, "DejaVu Sans Mono");
    EXPECT_EQ(form->QPFontSize, 10);
    EXPECT_EQ(form->QPPitch, 2);
    ui::RegistryKey key("QuickPrint");
    EXPECT_EQ(key.readString("QPFont"), QString("DejaVu Sans Mono"));
    EXPECT_EQ(key.readInteger("QPFontSize"), 10);
    EXPECT_EQ(key.readInteger("QPPitch"), 2);
    EXPECT_EQ(key.readInteger("QPOrient"), 0);
    // A variable-pitch font.
    script.expectFont(QFont("DejaVu Sans", 12));
    form->Setup2Click();
    // The pitch follows from the chosen font: 2 for the fixed one above, 1 for this one of
    // variable pitch.
    EXPECT_EQ(form->QPPitch, 1);
    EXPECT_EQ(readInt("QuickPrint", "QPPitch"), 1);
    EXPECT_EQ(readInt("QuickPrint", "QPFontSize"), 12);
}

// The stored family may be one the machine does not have: the dialog opens on an installed family of
// the stored pitch, and OK on it keeps what was stored.
TEST_F(StartUp, QuickPrintSetupOpensOnAnInstalledFamilyAndOkWithoutAChangeKeepsTheSettings)
{
    struct Case {
        const char* name;
        const char* stored;
        int pitch;
        bool opensOnStored;
        bool opensFixed;
    };
    // Whether "Courier" is installed depends on the machine, so that row asks the font database
    // and expects the stored name just where it exists.
    const Case cases[] = {
        {"no such family, fixed pitch", "No Such Family Xq", 2, false, true},
        {"Courier, fixed pitch", "Courier", 2, QFontDatabase::hasFamily("Courier"), true},
        {"an installed fixed family", "DejaVu Sans Mono", 2, true, true},
        {"no such family, variable pitch", "No Such Family Xq", 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryRegistry fresh;
        {
            ui::RegistryKey key("QuickPrint");
            key.writeInteger("QPOrient", 1);
            key.writeInteger("QPPitch", c.pitch);
            key.writeString("QPFont", c.stored);
            key.writeInteger("QPFontSize", 9);
        }
        startProgram();
        // The script goes on collecting fonts through all the rounds, so the new entry is counted
        // from here.
        const qsizetype fontsBefore = script.fonts().size();
        // No font means Cancel. This first pass serves to learn which font the dialog opens with;
        // the same font is handed back with OK in the second pass.
        script.expectFont(std::nullopt);
        form->Setup2Click();
        ASSERT_EQ(script.fonts().size(), fontsBefore + 1);
        const QFont shown = script.fonts().last();
        EXPECT_TRUE(QFontDatabase::hasFamily(shown.family())) << shown.family().toStdString();
        if (c.opensOnStored) {
            EXPECT_EQ(shown.family(), c.stored);
        }
        // A false here leaves the pitch unchecked; it does not demand a font of variable pitch.
        if (c.opensFixed) {
            EXPECT_TRUE(QFontDatabase::isFixedPitch(shown.family())) << shown.family().toStdString();
            EXPECT_TRUE(shown.fixedPitch());
        }
        EXPECT_EQ(shown.pointSize(), 9);

        // OK on the font as it was shown.
        script.expectFont(shown);
        form->Setup2Click();
        script.verify();
        // The dialog returned the installed family it had shown, yet the stored name has to stay:
        // "No Such Family Xq" is still the setting after OK. Storing the returned family would
        // change the settings without the user choosing anything.
        EXPECT_EQ(form->QPFont, c.stored);
        EXPECT_EQ(form->QPPitch, c.pitch);
        EXPECT_EQ(form->QPFontSize, 9);
        ui::RegistryKey key("QuickPrint");
        EXPECT_EQ(key.readString("QPFont"), QString(c.stored));
        EXPECT_EQ(key.readInteger("QPPitch"), c.pitch);
        EXPECT_EQ(key.readInteger("QPFontSize"), 9);
    }
}

TEST_F(MainFormTest, QuickPrintSetupCancelledChangesNothing)
{
    // The empty answer is a cancelled font dialog, after which fields and store still hold the
    // defaults of the first start.
    script.expectFont(std::nullopt);
    form->Setup2Click();
    EXPECT_EQ(form->QPFont, "Courier");
    EXPECT_EQ(form->QPFontSize, 8);
    EXPECT_EQ(readInt("QuickPrint", "QPFontSize"), 8);
}

TEST_F(MainFormTest, AboutShowsTheVersion)
{
    script.expectModal("AboutBox", [](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "About");
        // The full version text is compared, so a new version number of the program has to be
        // entered here too.
        EXPECT_EQ(dialog.findChild<QLabel*>("Version")->text(), "Version: 2.2.3.156");
        EXPECT_EQ(dialog.findChild<QLabel*>("ProductName")->text(), "TROVA Match Software");
        return int(ui::mrOk);
    });
    form->HelpAboutItem->trigger();
    // The list of forms shown has one entry, so the command opened the box once and nothing else.
    EXPECT_EQ(script.forms(), QStringList{"AboutBox"});
}

TEST_F(MainFormTest, ExitClosesTheMainWindow)
{
    // Shown first, because a window that had not been visible would pass the check below without
    // being closed.
    form->show();
    form->FileExitItem->trigger();
    EXPECT_FALSE(form->isVisible());
}

// --- The window commands ------------------------------------------------------------------------

TEST_F(MainFormTest, WindowCommandsArrangeTheChildWindows)
{
    // The window gets a size and is shown before the children are added, so that the client area
    // measured below has its real extent.
    form->resize(900, 700);
    form->show();
    QList<QMdiSubWindow*> windows;
    for (const char* title : {"Big Bore", "Small Bore", "Air Pistol"}) {
        auto* widget = new QWidget;
        widget->setWindowTitle(title);
        windows << form->ClientArea->addSubWindow(widget);
        windows.last()->show();
    }
    const QRect area = form->ClientArea->viewport()->rect();
    // Gives three rows over the full width. The height may be one pixel off, as the area need not
    // divide by three: 602 pixels make rows of 200 with 2 left over.
    form->WindowTileHorizontal1->trigger();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(windows[i]->width(), area.width());
        EXPECT_NEAR(windows[i]->height(), area.height() / 3, 1);
    }
    EXPECT_LT(windows[0]->y(), windows[1]->y());
    // The same check for columns: full height, a third of the width, placed from left to right. It
    // goes through the tool button and so covers that route as well.
    form->ToolButton11->click();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(windows[i]->height(), area.height());
        EXPECT_NEAR(windows[i]->width(), area.width() / 3, 1);
    }
    EXPECT_LT(windows[0]->x(), windows[1]->x());
    form->WindowCascadeItem->trigger();
    // Exact cascade offsets are left to Qt; it is enough that the last window lies lower than the
    // first.
    EXPECT_LT(windows[0]->pos().y(), windows[2]->pos().y());
    form->WindowMinimizeItem->trigger();
    for (QMdiSubWindow* window : windows)
        EXPECT_TRUE(window->isMinimized());
    // The Window menu lists the open windows.
    emit form->Window1->aboutToShow();
    // The signal stands for opening the menu, at which point the list is brought up to date. Each
    // entry has a number as its access key, counted in the order in which the windows were added,
    // followed by the window title.
    const QStringList captions = captionsOf(form->Window1);
    EXPECT_TRUE(captions.contains("&1 Big Bore"));
    EXPECT_TRUE(captions.contains("&3 Air Pistol"));
}
