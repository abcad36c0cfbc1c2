#pragma once
// One main window on a program folder of the test's own, as the program makes it: the window and its data
// module, a match made through File > New's own dialog, a match opened through File > Open, and score
// cards typed into New ScoreCard with real key and mouse events. Every dialog goes through the fixture's
// script, which must have been answered whole when the test ends.

#include "app/Program.h"
#include "support/TemporaryRegistry.h"
#include "support/data/ProgramFolderFixture.h"
#include "support/ui/DialogScript.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

class QDialog;
class QWidget;
class TDataModule1;
class TMainForm;

namespace testsupport {

// The answers to File > New's dialog.
struct MatchChoice {
    int type = 0;                           // TMatFormat::Local
    QList<const char*> kinds = {"BBMatch"}; // ticked when they are not
    QList<const char*> unticked;            // unticked when they are
    QString date = "2004-03-05";
    QString homeState = "OH";
    std::optional<bool> highLady = true; // left as the dialog has it when empty
};

// A card as the director types it into New ScoreCard.
struct TypedCard {
    QString number; // empty for a non-member
    bool member = true;
    QString last = "Smith", first = "Ada";
    QString kind = "BB";
    QString event = "P";
    QString cls = "B";
    QStringList counts = {"10", "10", "10", "0"};
    QString so = "0";
    QString homeState = "OH";
    bool reEntry = false;
    std::optional<QString> zip, firearm, caliber; // typed over what the dialog holds when given
};

// A mouse click on the widget as a user makes it (a radio button on its circle), the events then handled.
void clickWidget(QWidget* widget);

// Types the card into the shown score-card dialog with real input only: a click into each box and its keys
// one by one (leaving a box runs its exit, as it does for the director), a click on the Kind, the event and
// the class, the counts typed, and a click on OK (and on Cancel when the dialog refuses the card and
// stays open). Returns the dialog's result.
int typeScoreCard(QDialog& dialog, const TypedCard& card);

class MainWindowFixture : public ::testing::Test {
protected:
    MainWindowFixture();
    ~MainWindowFixture() override;
    void SetUp() override;
    void TearDown() override;

    // Expects File > New's dialog and answers it with choice (OK when the dialog allows it).
    void answerMatchFormat(const MatchChoice& choice);
    // File > New, its dialog answered with choice.
    void newMatch(const MatchChoice& choice = {});
    // File > Open of the match in folder, its open dialog answered with the folder's "ScoreCard.db".
    void openMatch(const QString& folder);
    // Score > New ScoreCard, the card typed into its dialog.
    void typeCard(const TypedCard& card);

    // The program's own start in place of the fixture's window and data module: both are dropped, then made
    // as the program's main makes them (StartProgram: the window, the splash, the data module, the data
    // folders' leftovers cleared) and kept as the fixture's. observer is told each step.
    void startProgram(const StartupObserver& observer = {});
    // The program ended and started again on the same program folder and settings: the window and the
    // data module made anew, as the next start makes them.
    void restart();

    ProgramFolderFixture program;
    TemporaryRegistry registry;
    DialogScript script;
    std::unique_ptr<TMainForm> form;
    std::unique_ptr<TDataModule1> module;
};

} // namespace testsupport
