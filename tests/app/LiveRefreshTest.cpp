// Two workstations on one match folder: a child process adds and deletes cards while this one shows the
// standings; the timer and idle refresh bring the change in, keep each window's tab, row and place,
// and survive the folder going away.
#include "StandingsFixture.h"

#include "app/BBForm.h"
#include "app/MatchFormat.h"
#include "platform/db/Paths.h"
#include "platform/ui/StatusPanels.h"
#include "results/windows/HighScoreForm.h"
#include "results/work/HighScores.h"
#include "support/PeerProcess.h"
#include "support/StoredRows.h"
#include "support/data/MatchFolderFixture.h"
#include "support/ui/GridTyping.h"
#include "support/work/MatchOpeningFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

using namespace standingstest;

namespace {

const char* kPeerFolder = "VENDRO_STANDINGS_PEER";

// The second workstation's commands: "add kind|event|shooter|total" and "delete shooter" on the match
// folder of its environment (or of a command's "@folder|" prefix).
QString peerCommand(QString command)
{
    QString folder = qEnvironmentVariable(kPeerFolder);
    const QString verb = command.section(' ', 0, 0);
    QStringList args = command.section(' ', 1).split('|');
    if (args.value(0).startsWith('@'))
        folder = args.takeFirst().mid(1);
    if (verb == "add") {
        writeCards(folder, {{args.value(0), args.value(1), "A", args.value(2), args.value(3).toDouble()}});
        return "ok";
    }
    if (verb == "ladycard") {
        // A lady's card, and "HighScores.DB" as that workstation's rebuild leaves it, its row marked so
        // that a rebuild here (which empties Notes) would show.
        const QString kind = args.value(0), event = args.value(1), shooter = args.value(2);
        const double total = args.value(3).toDouble();
        writeCards(folder, {{kind, event, "A", shooter, total, true, {{"Lady", true}}}});
        writeRows(folder, "HighScores.DB",
                  {{{"TROVAnumber", shooter}, {"Kind", kind}, {"Event", event}, {"Class", "A"}, {"Shooter", shooter},
                    {"Total", total}, {"Lady", true}, {"Notes", "from the peer"}}});
        return "ok";
    }
    if (verb == "ladyonly") {
        // A lady's card alone: the committed card before that workstation's rebuild of the high scores.
        writeCards(folder, {{args.value(0), args.value(1), "A", args.value(2), args.value(3).toDouble(), true, {{"Lady", true}}}});
        return "ok";
    }
    if (verb == "rebuild") {
        // That workstation's rebuild of the high scores from the cards, committed after them.
        const OpenMatch match = testsupport::fortyRoundMatch();
        TDataModule1 module(nullptr);
        module.setOpenMatch(&match);
        testsupport::connectDataModule(module, folder);
        module.ScoreCards->open();
        highscores::buildHighScoresTable(module, folder, QDir(testsupport::buildFolder()).filePath("Template"));
        module.closeDataSets();
        return "ok";
    }
    if (verb == "delete") {
        db::Session session("PeerDelete");
        db::Database database(&session, "PeerDeleteDb");
        database.setParams({"Path=" + folder});
        db::Table table(&database, "ScoreCard.db");
        table.open();
        for (table.first(); !table.eof(); table.next())
            if (table.fieldByName("Shooter")->asString() == args.value(0)) {
                table.remove();
                return "ok";
            }
        return "error no card of " + args.value(0);
    }
    return "error unknown command " + command;
}

class LiveRefresh : public StandingsFixture {
protected:
    void startPeer()
    {
        peer = std::make_unique<testsupport::PeerProcess>("LiveRefreshPeer.DISABLED_Peer", kPeerFolder, folder);
        ASSERT_TRUE(peer->started());
    }
    void send(const QString& command) { ASSERT_EQ(peer->send(command), "ok") << command.toStdString(); }
    // One pass of the idle handler, as the event loop runs it.
    void idle() { form->ApplicationIdle(); }

    std::unique_ptr<testsupport::PeerProcess> peer;
};

// Not a check: the second workstation that startPeer() starts (this test program again, with the match
// folder in its environment), answering one command a line; run on its own it skips.
TEST(LiveRefreshPeer, DISABLED_Peer)
{
    if (qEnvironmentVariable(kPeerFolder).isEmpty())
        GTEST_SKIP() << "runs only as the second workstation of a test";
    testsupport::PeerProcess::serve([](const QString& command) {
        try {
            return peerCommand(command);
        } catch (const std::exception& error) {
            return QString("error ") + error.what();
        }
    });
}

TEST_F(LiveRefresh, AnotherWorkstationsCardsAppearWithTabRowAndPlaceKept)
{
    makeMatch(local(), {{"BB", "P", "A", "Ann Lee", 38},
                        {"HS", "UHS", "A", "Half One", 30},
                        {"HS", "UHS", "A", "Half Two", 28},
                        {"HS", "UHS", "A", "Half Three", 26}});
    openMatch();
    form->show();
    auto* leaders = new QWidget;
    leaders->setWindowTitle("Big Bore Leaders");
    form->AddMdiChild(leaders);
    QPointer<QWidget> leadersAlive = leaders;
    QApplication::processEvents();

    auto* bb = window<TBBMatch>();
    QMdiSubWindow* child = ui::mdiChildOf(bb);
    child->setGeometry(10, 20, 600, 400);
    const int uhs = bb->tabIndex("UHS");
    bb->PageControl1->setCurrentIndex(uhs);
    DataModule1->BBUHS->setRecNo(2); // "Half Two"
    form->ClientArea->setActiveSubWindow(ui::mdiChildOf(leaders));
    startPeer();
    EXPECT_EQ(form->StatusBar->panelText(1), "Local - Rounds: 40 - Entries: 4");

    send("add HS|UHS|Half Top|40");
    idle();
    // The status line counts the other workstation's card too.
    EXPECT_EQ(form->StatusBar->panelText(1), "Local - Rounds: 40 - Entries: 5");
    bb = window<TBBMatch>();
    ASSERT_NE(bb, nullptr);
    EXPECT_EQ(column(bb->grid(uhs)), QStringList({"Half Top", "Half One", "Half Two", "Half Three"}));
    EXPECT_EQ(bb->PageControl1->currentIndex(), uhs);
    EXPECT_EQ(DataModule1->BBUHS->fieldByName("Shooter")->asString(), "Half Two");
    EXPECT_EQ(bb->grid(uhs)->currentIndex().row(), 2);
    EXPECT_EQ(ui::mdiChildOf(bb)->geometry(), QRect(10, 20, 600, 400));
    EXPECT_TRUE(leadersAlive);
    EXPECT_EQ(form->ClientArea->activeSubWindow(), ui::mdiChildOf(leaders));
    EXPECT_FALSE(RefreshPending);

    // The card under the cursor goes: the row moves to the one that took its place.
    send("delete Half Two");
    idle();
    bb = window<TBBMatch>();
    EXPECT_EQ(column(bb->grid(uhs)), QStringList({"Half Top", "Half One", "Half Three"}));
    EXPECT_EQ(DataModule1->BBUHS->fieldByName("Shooter")->asString(), "Half Three");
    EXPECT_EQ(form->StatusBar->panelText(1), "Local - Rounds: 40 - Entries: 4");

    // The score-card cursor on a card deleted elsewhere is repaired.
    DataModule1->ScoreCards->last();
    const QString lastShooter = DataModule1->ScoreCards->fieldByName("Shooter")->asString();
    send("delete " + lastShooter);
    idle();
    EXPECT_EQ(DataModule1->ScoreCards->recordCount(), 3);
    EXPECT_NE(DataModule1->ScoreCards->fieldByName("Shooter")->asString(), lastShooter);

    // Nothing changed: nothing is rebuilt.
    QPointer<TBBMatch> same = window<TBBMatch>();
    idle();
    form->Timer1Timer();
    idle();
    EXPECT_FALSE(same.isNull());
}

// Another workstation posts a lady's card and makes "HighScores.DB" anew: the High Scores window here
// reads the file as that workstation left it, without making it again.
TEST_F(LiveRefresh, TheHighScoresWindowReadsTheOtherWorkstationsTable)
{
    MatchSettings s = local();
    s.HighScoreAwards = true;
    makeMatch(s, {{"BB", "P", "A", "Ann Lee", 38, true, {{"Lady", true}}}});
    openMatch();
    auto* high = window<THighScores>();
    ASSERT_NE(high, nullptr);
    ui::mdiChildOf(high)->setGeometry(30, 40, 500, 300);
    EXPECT_EQ(column(high->ExDBGrid1), QStringList({"Ann Lee"}));
    startPeer();
    send("ladycard BB|P|Bea Bell|39");
    idle();
    high = window<THighScores>();
    ASSERT_NE(high, nullptr);
    EXPECT_EQ(column(high->ExDBGrid1), QStringList({"Bea Bell", "Ann Lee"}));
    EXPECT_EQ(column(high->ExDBGrid1, "Notes"), QStringList({"from the peer", ""})) << "read, not rebuilt";
    EXPECT_EQ(ui::mdiChildOf(high)->geometry(), QRect(30, 40, 500, 300));
    EXPECT_EQ(testsupport::storedRows(DataModule1->Database2->resolve("HighScores.DB"),
                                      "select Shooter from records where Notes = 'from the peer'"),
              QStringList({"Bea Bell"}));
}

// Another workstation posts a lady's card, then rebuilds "HighScores.DB" from the cards in a transaction of
// its own, as its card commands do: the High Scores window here shows the new rows at the refresh after the rebuild, not only at the
// next change of the cards, and stays shown whatever the table holds.
TEST_F(LiveRefresh, TheHighScoresWindowFollowsTheOtherWorkstationsRebuildAndIsNeverClosed)
{
    MatchSettings s = local();
    s.HighScoreAwards = true;
    makeMatch(s, {{"BB", "P", "A", "Ann Lee", 38, true, {{"Lady", true}}}});
    openMatch();
    auto* high = window<THighScores>();
    ASSERT_NE(high, nullptr);
    ui::mdiChildOf(high)->setGeometry(30, 40, 500, 300);
    startPeer();

    // The cards first: the table still holds what it held.
    send("ladyonly BB|P|Bea Bell|39");
    form->Timer1Timer();
    idle();
    high = window<THighScores>();
    ASSERT_NE(high, nullptr) << "closed by the change of the cards";
    EXPECT_EQ(column(high->ExDBGrid1), QStringList({"Ann Lee"}));

    // Then the other workstation's rebuild: seen at the next refresh, the cards unchanged.
    send("rebuild");
    form->Timer1Timer();
    idle();
    high = window<THighScores>();
    ASSERT_NE(high, nullptr);
    EXPECT_EQ(column(high->ExDBGrid1), QStringList({"Bea Bell", "Ann Lee"}));
    EXPECT_EQ(ui::mdiChildOf(high)->geometry(), QRect(30, 40, 500, 300));

    // No lady card left: the table the rebuild leaves empty keeps its window.
    send("delete Ann Lee");
    send("delete Bea Bell");
    form->Timer1Timer();
    idle();
    send("rebuild");
    form->Timer1Timer();
    idle();
    high = window<THighScores>();
    ASSERT_NE(high, nullptr) << "closed by a table read empty";
    EXPECT_EQ(column(high->ExDBGrid1), QStringList());
}

TEST_F(LiveRefresh, RefreshGoesOnAfterShowStandingsAndFileNew)
{
    makeMatch(local(), {{"BB", "P", "A", "Ann Lee", 38}});
    openMatch();
    form->Standings1Click();
    startPeer();
    send("add BB|P|Bo Diaz|39");
    idle();
    EXPECT_EQ(column(window<TBBMatch>()->grid(0)), QStringList({"Bo Diaz", "Ann Lee"}));

    form->FileCloseItemClick();
    script.expectModal("MatFormat", [](QDialog& dialog) {
        auto& f = static_cast<TMatFormat&>(dialog);
        f.MatchTypeButtons[TMatFormat::Local]->click();
        if (!f.BBMatch->isChecked())
            f.BBMatch->click();
        f.MatchDate->setText("2024-07-02");
        f.AwardLSJ->setChecked(false);
        return int(ui::mrOk);
    });
    form->FileNew1Execute();
    ASSERT_TRUE(form->MatchIsOpen());
    EXPECT_TRUE(form->Timer1->isActive());
    send("add @" + form->MatchFolder + "|BB|U|New Match Card|33");
    idle();
    auto* bb = window<TBBMatch>();
    ASSERT_NE(bb, nullptr);
    EXPECT_EQ(column(bb->grid(bb->tabIndex("Unlimited"))), QStringList({"New Match Card"}));
}

TEST_F(LiveRefresh, AFolderThatGoesAwayIsReportedOnceAndRefreshResumesWhenItIsBack)
{
    makeMatch(local(), {{"BB", "P", "A", "Ann Lee", 38}});
    openMatch();
    startPeer();
    const QString away = folder + "-away";
    ASSERT_TRUE(QFile::rename(folder, away));
    script.expectMessage(ui::mtError, "cannot be reached", ui::mrOk, testsupport::TextMatch::Contains);
    form->Timer1Timer();
    script.verify();
    // No second box: not from the idle passes, not from the next timer passes.
    for (int i = 0; i < 3; ++i) {
        idle();
        form->Timer1Timer();
        idle();
    }
    EXPECT_EQ(script.messages().size(), 1);
    EXPECT_TRUE(window<TBBMatch>() != nullptr) << "the windows stay while the folder is away";

    ASSERT_TRUE(QFile::rename(away, folder));
    send("add BB|P|Back Again|40");
    form->Timer1Timer();
    idle();
    EXPECT_EQ(column(window<TBBMatch>()->grid(0)), QStringList({"Back Again", "Ann Lee"}));

    // A later outage is reported again.
    ASSERT_TRUE(QFile::rename(folder, away));
    script.expectMessage(ui::mtError, "cannot be reached", ui::mrOk, testsupport::TextMatch::Contains);
    idle();
    script.verify();
    ASSERT_TRUE(QFile::rename(away, folder));
}

TEST_F(LiveRefresh, TheTimerRunsTheRefreshCheck)
{
    makeMatch(local(), {{"BB", "P", "A", "Ann Lee", 38}});
    openMatch();
    EXPECT_EQ(form->Timer1->interval(), 20000);
    startPeer();
    send("add BB|P|Bo Diaz|39");
    RefreshPending = false;
    form->Timer1Timer();
    EXPECT_TRUE(RefreshPending);
    idle();
    EXPECT_FALSE(RefreshPending);
    EXPECT_EQ(column(window<TBBMatch>()->grid(0)), QStringList({"Bo Diaz", "Ann Lee"}));
}

} // namespace
