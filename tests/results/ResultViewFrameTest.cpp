// The frame of a result view: the marks made before the match is reopened, the work after, the view's
// menus on success and failure, and a reopen that fails.
#include "app/Main.h"
#include "data/MatchData.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "support/app/MainWindowFixture.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Runs each test on a newly made, open match and closes it again before the base fixture is taken
// down.
class ResultViewFrame : public testsupport::MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        newMatch();
        // A fatal failure in SetUp keeps googletest from running the test body, so no test goes on
        // without an open match.
        ASSERT_TRUE(form->MatchIsOpen());
    }
    void TearDown() override
    {
        form->FileCloseItemClick();
        MainWindowFixture::TearDown();
    }

    // The view's menus: what is on and off, and which Show item is checked.
    void expectViewMenus(QAction* checked)
    {
        EXPECT_FALSE(form->Score1->isEnabled());
        EXPECT_FALSE(form->Find1->isEnabled());
        EXPECT_FALSE(form->FileOpen1->isEnabled());
        EXPECT_FALSE(form->FileNew1->isEnabled());
        EXPECT_FALSE(form->emailReport1->isEnabled());
        EXPECT_FALSE(form->TROVANews1->isEnabled());
        for (QMenu* menu : {form->Show1, form->Print1, form->QuickPrint1, form->MatchReports1})
            EXPECT_TRUE(menu->isEnabled()) << menu->objectName().toStdString();
        EXPECT_TRUE(form->MatchRecap1->isEnabled());
        EXPECT_TRUE(form->ToolButton6->isEnabled());
        // Compares each Show item with the one expected, so an item left checked by an earlier
        // view fails as surely as the right one left unchecked.
        for (QAction* item : {form->Standings1, form->Leaders1, form->Aggregate1, form->ShootOffs5,
                              form->ClassChanges1, form->CastBullets1})
            EXPECT_EQ(item->isChecked(), item == checked) << item->objectName().toStdString();
    }
};

} // namespace

TEST_F(ResultViewFrame, MarksBeforeTheReopenWorksAfterItAndEndsInTheViewsMenus)
{
    // Another view is checked beforehand, so the menus have to move the check to Leaders and not
    // just add it.
    form->Standings1->setChecked(true);
    QStringList steps;
    // The first function marks the cards, the second does the view's work after the match was
    // reopened. Each notes whether the cards were open when it ran, so the list compared below
    // shows the order and that each ran once.
    form->RunResultView(
        nullptr, form->Leaders1,
        [&] {
            steps << (module->ScoreCards->active() ? "mark on the open match" : "mark on a closed match");
        },
        [&] {
            steps << (module->ScoreCards->active() ? "work on the reopened match" : "work on a closed match");
            EXPECT_FALSE(form->Leaders1->isChecked()); // the menus come after the work
            return false;
        });
    EXPECT_EQ(steps, QStringList({"mark on the open match", "work on the reopened match"}));
    expectViewMenus(form->Leaders1);
    EXPECT_TRUE(module->Database2->connected());
}

TEST_F(ResultViewFrame, AFailedWorkStillSetsTheMenusOrHadThemSetBefore)
{
    const struct {
        const char* title;
        ResultViewSteps steps;
        QAction* TMainForm::*item;
    } cases[] = {{"menus after the work (Leaders, Find, aggregates)", {false, false}, &TMainForm::Aggregate1},
                 {"menus before the work (Tied Scores)", {true, true}, &TMainForm::ShootOffs5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // The table holds pointers to members, because the actions exist only on the form made for
        // this test.
        QAction* item = (*form).*(c.item);
        // Set by the work just before it throws: it records whether the view's item was already
        // checked at that moment.
        bool menusAtWork = false;
        // The error has to reach the caller, and the menus have to be those of the view all the
        // same. In the second pass the check also has to move from Aggregate1, left by the first,
        // to ShootOffs5.
        EXPECT_THROW(form->RunResultView(
                         nullptr, item, [] {},
                         [&]() -> bool {
                             menusAtWork = item->isChecked();
                             throw db::Error("the list cannot be read");
                         },
                         c.steps),
                     db::Error);
        EXPECT_EQ(menusAtWork, c.steps.menusBeforeWork);
        expectViewMenus(item);
    }
}

TEST_F(ResultViewFrame, AReopenThatFailsLeavesTheNoMatchMenusAndRunsNoWork)
{
    // A folder that does not exist makes the reopen ask for the shooter file. The empty file name
    // scripted below answers that the user gave up.
    form->ShootersFolder = QDir(form->MatchFolder).filePath("gone");
    script.expectMessage("Could not find the Shooter Information File");
    script.expectOpenFile(QString()); // given up
    bool worked = false;
    // No exception is expected here: the call returns normally, the work is skipped, and Leaders
    // stays unchecked because the view was not reached.
    form->RunResultView(nullptr, form->Leaders1, [] {}, [&] { return worked = true; });
    EXPECT_FALSE(worked);
    EXPECT_FALSE(form->Show1->isEnabled());
    EXPECT_FALSE(form->Print1->isEnabled());
    EXPECT_FALSE(form->Leaders1->isChecked());
}
