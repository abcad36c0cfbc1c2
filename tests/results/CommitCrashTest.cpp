// A command that writes several table files, ended at every write, sync and deletion of its commit (and
// killed at random moments while posting): every table of the match folder is wholly as before the
// command or wholly as after it.
#include "app/work/ScoreCardPosting.h"
#include "registration/ScoreCardImport.h"
#include "results/work/ResetResults.h"
#include "shootoff/ShootOffFixture.h"
#include "shootoff/work/ShootOffWriteBack.h"
#include "support/CrashPoints.h"
#include "support/PeerProcess.h"
#include "support/QStringPrint.h"
#include "support/work/MatchOpeningFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>

#include <iostream>
#include <sqlite3.h>

namespace {

using shootofftest::RowSpec;

const char* kCommand = "VENDRO_CRASH_COMMAND";
const char* kSource = "VENDRO_CRASH_SOURCE";
const char* kChild = "CommitCrashChild.DISABLED_Run";

cards::CardEntry memberCard(const QString& number, const char* cls, int total)
{
    cards::CardEntry e;
    e.number = number;
    e.kindText = "BB";
    e.event = "P";
    e.className = cls;
    e.lastName = "Member" + number;
    e.firstName = "Ann";
    e.firearm = "Ruger";
    e.caliber = "44";
    e.homeState = "OH";
    QString* banks[] = {&e.chicken, &e.pig, &e.turkey, &e.ram};
    for (QString* bank : banks) {
        const int n = std::min(total, 10);
        *bank = QString::number(n);
        total -= n;
    }
    return e;
}

// Three tied in AAA with their shoot-off typed and ranked, a card placed by hand, cards in two classes,
// members with aggregates, a high score: every command below has something to change.
const std::vector<RowSpec> tiedRows{{"A", "BB", "P", "AAA", 38, {5, 3}, "rank=2 card=m"},
                                    {"B", "BB", "P", "AAA", 38, {5, 4}, "rank=1 card=m"},
                                    {"C", "BB", "P", "AAA", 38, {4, 2}, "rank=3"}};
const std::vector<awardtest::CardSpec> otherCards{{"D", "BB", "P", "AAA", 30, "u2 m"}, {"E", "BB", "P", "A", 25, "C 1 #1"},
                                                  {"F", "BB", "P", "A", 22}, {"G", "BB", "S", "AA", 35, "m"},
                                                  {"H", "BB", "C", "B", 18, "re"}};

class CommitCrash : public shootofftest::ShootOffFixture {
protected:
    void SetUp() override
    {
        startTable(MatchLevel::Local, tiedRows, otherCards);
        addAggregates({{"A", "BB", true, {{"Production", 38}}}, {"B", "BB", true, {{"Production", 38}}},
                       {"D", "BB", true, {{"Production", 30}}}, {"G", "BB", true, {{"Standing", 35}}}});
        dm->HighScore->open();
        dm->HighScore->append();
        dm->HighScore->fieldByName("Shooter")->setAsString("B");
        dm->HighScore->fieldByName("Total")->setAsFloat(38);
        dm->HighScore->post();
        dm->HighScore->close();
        dm->closeDataSets();
    }

    QString folder() const { return match->folder.path(); }

    void sweep(const char* command, const QMap<QString, QString>& extra = {}, const QStringList& removedAfterCommit = {})
    {
        QMap<QString, QString> environment = extra;
        environment.insert(kCommand, command);
        const testsupport::CrashSweep result =
            testsupport::sweepCrashPoints(kChild, folder(), environment, removedAfterCommit);
        EXPECT_GT(result.events, 5) << "the command wrote almost nothing";
        EXPECT_TRUE(result.problems.isEmpty()) << result.problems.join('\n').toStdString();
        std::cout << command << ": ended at each of " << result.events << " points, " << result.problems.size()
                  << " left a mixed folder" << std::endl;
    }
};

TEST_F(CommitCrash, PostingACardKeepsTheCardAndItsAggregatesTogether) { sweep("post"); }

TEST_F(CommitCrash, ImportScorecardDbIsWhollyInOrWhollyOut)
{
    QTemporaryDir source;
    testsupport::copyFolderFiles(folder(), source.path());
    sweep("import", {{kSource, source.path()}});
}

TEST_F(CommitCrash, AwardPickingIsWhollyInOrWhollyOut) { sweep("pick"); }

TEST_F(CommitCrash, ShootOffUpdateIsWhollyInOrWhollyOut) { sweep("shootoff"); }

// The shoot-off file is deleted after the commit (a file cannot be deleted inside a transaction), so a
// stop after the commit point and before the deletion leaves it, emptied by the commit.
TEST_F(CommitCrash, ResetMatchResultsIsWhollyInOrWhollyOut) { sweep("reset", {}, {"SHOOTOFF.DB"}); }

// The child: the match folder of the parent's copy, one command, ended by the shim where the parent says.
TEST(CommitCrashChild, DISABLED_Run)
{
    const QString folder = testsupport::crashFolder();
    const QString command = qEnvironmentVariable(kCommand);
    const OpenMatch forty = testsupport::fortyRoundMatch();
    TDataModule1 module(nullptr);
    module.setOpenMatch(&forty);
    testsupport::connectDataModule(module, folder);
    OpenMatch match;
    match.setLevel(MatchLevel::Local);
    match.HasBB = true;
    match.SecondPlaceMin = 1;
    match.ThirdPlaceMin = 1;
    match.AwardPlaces = 3;
    testsupport::runCrashCommand([&] {
        if (command == "post") {
            const cards::PostResult result = cards::postNewScoreCard(module, memberCard("77", "AA", 31), {});
            if (result.outcome != cards::PostOutcome::Posted)
                throw db::Error("not posted: " + result.message);
        } else if (command == "import") {
            exchange::ScoreCardImport import(module);
            for (int t = 0; t < exchange::ImportTableCount; ++t)
                import.read(t, qEnvironmentVariable(kSource));
            import.settle();
            import.write();
        } else if (command == "pick") {
            awards::PickLeaders(module, match);
        } else if (command == "shootoff") {
            shootoff::WriteShootOffResults(module, match);
        } else if (command == "reset") {
            resetresults::ResetMatchResults(module, folder, false);
        } else if (command == "post loop") {
            // Posts until the parent kills the process.
            std::cout << "POSTING" << std::endl;
            for (int i = 100; i < 100000; ++i)
                if (cards::postNewScoreCard(module, memberCard(QString::number(i), "A", 20 + i % 10), {}).outcome
                    != cards::PostOutcome::Posted)
                    throw db::Error("not posted");
        }
    });
}

// The TROVAnumber of every record of a table file.
QSet<QString> numbersIn(const QString& path)
{
    QSet<QString> numbers;
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, "SELECT TROVAnumber FROM records", -1, &stmt, nullptr) == SQLITE_OK)
        while (sqlite3_step(stmt) == SQLITE_ROW)
            numbers << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    else
        numbers << QStringLiteral("<cannot read %1>").arg(path);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return numbers;
}

TEST(CommitCrashKills, RandomKillsOfThePostingLoopLeaveNoCardWithoutItsAggregate)
{
    testsupport::TemplateMatchFolder empty;
    QTemporaryDir work;
    int kills = 0, mixed = 0, posted = 0;
    for (int run = 0; run < 40; ++run) {
        testsupport::copyFolderFiles(empty.path(), work.path());
        QProcess child;
        child.setProcessChannelMode(QProcess::MergedChannels);
        ASSERT_TRUE(testsupport::startTestProgram(
            child, kChild, {{"VENDRO_CRASH_AT", "0"}, {"VENDRO_CRASH_FOLDER", work.path()}, {kCommand, "post loop"}}));
        // Once it posts, at a random moment of the next half second: SIGKILL, as a power cut ends it.
        QByteArray output;
        while (!output.contains("POSTING") && child.waitForReadyRead(10000))
            output += child.readAll();
        ASSERT_TRUE(output.contains("POSTING")) << output.toStdString();
        QThread::usleep(QRandomGenerator::global()->bounded(500000));
        child.kill();
        child.waitForFinished(10000);
        ++kills;
        const QSet<QString> cards = numbersIn(QDir(work.path()).filePath("ScoreCard.db"));
        const QSet<QString> aggregates = numbersIn(QDir(work.path()).filePath("AggScores.db"));
        posted += int(cards.size());
        if (cards != aggregates) {
            ++mixed;
            ADD_FAILURE() << "run " << run << ": cards without aggregates "
                          << QStringList((cards - aggregates).values()).join(' ').toStdString() << "; aggregates without cards "
                          << QStringList((aggregates - cards).values()).join(' ').toStdString();
        }
    }
    std::cout << kills << " posting loops killed at random, " << posted << " cards posted, " << mixed
              << " left a card without its aggregate or the other way round" << std::endl;
    EXPECT_GT(posted, kills) << "the kills came before the posts";
    EXPECT_EQ(mixed, 0);
}

} // namespace
