// What anyone who can write in the shared folders can leave there. A named pipe under any name (a stray
// one, a journal's, a super-journal's, a presence record's, a settings file's) in the data folder and in a
// match folder: the start, File > Open, File > New over the match and a restore each go on within a
// second, never waiting for a writer that never comes. Presence records left by workstations that died
// are waited for once, however many there are.
#include "app/Main.h"
#include "data/MatchData.h"
#include "platform/db/Paths.h"
#include "platform/db/Table.h"
#include "platform/ui/Dialogs.h"
#include "registration/work/MatchBackup.h"
#include "support/PeerProcess.h"
#include "support/StoredRows.h"
#include "support/app/MainWindowFixture.h"
#include "support/ui/GridTyping.h"

#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

#include <functional>

namespace {

[[maybe_unused]] const char* kPipesChild = "VENDRO_PLANTED_PIPES_CHILD";

class PlantedFiles : public testsupport::MainWindowFixture {
protected:
    QString matchFolder() const { return QDir(program.matchesFolder()).filePath("5-3-2004"); }

    void makeMatchWithCard()
    {
        newMatch();
        testsupport::TypedCard card;
        card.number = "1234";
        typeCard(card);
        MainForm->FileCloseItemClick();
    }

    // File > New over the match of the same date, its replacement confirmed.
    void newMatchOver()
    {
        answerMatchFormat({});
        script.expectModal("ConfirmOverwrite", [](QDialog&) { return int(ui::mrYes); });
        MainForm->FileNew1Execute();
    }

    QStringList cards() const
    {
        return testsupport::storedRows(db::resolvePath(matchFolder(), "ScoreCard.db"),
                                       "select TROVAnumber from records");
    }
};

// A pipe in a folder is POSIX's: Windows keeps its named pipes apart from every folder.
#ifndef Q_OS_WIN
void plantPipe(const QString& path)
{
    QFile::remove(path);
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0666), 0) << path.toStdString();
}

// Run in a child, so that a command that waits for good is ended by the parent's time bound: each step
// prints its name and how long it took.
TEST_F(PlantedFiles, DISABLED_PipesChild)
{
    if (qEnvironmentVariableIsEmpty(kPipesChild))
        GTEST_SKIP() << "runs only in the child of PlantedFiles.NoPipeHangsTheProgram";
    makeMatchWithCard();
    const QString archive = QDir(program.programFolder()).filePath("backup.VKA");
    BackupDataFolder(program.matchesFolder(), archive, 0, {});
    for (const QString& folder : {program.matchesFolder(), matchFolder()}) {
        for (const char* name : {"planted", "ScoreCard.db-journal", "Shooters.db-journal", "ScoreCard.db-mj0123456AB",
                                 ".presence-0123456789.lck", "Vendro.ini", "Notes.db"})
            plantPipe(QDir(folder).filePath(name));
    }
    plantPipe(QDir(matchFolder()).filePath("match.ini"));

    const auto step = [](const char* name, const std::function<void()>& run) {
        QElapsedTimer took;
        took.start();
        run();
        std::printf("STEP %s %lld\n", name, static_cast<long long>(took.elapsed()));
        std::fflush(stdout);
    };
    step("start", [&] { startProgram(); });
    step("open", [&] { openMatch(matchFolder()); });
    EXPECT_TRUE(MainForm->MatchIsOpen());
    MainForm->FileCloseItemClick();
    step("new", [&] { newMatchOver(); });
    EXPECT_TRUE(MainForm->MatchIsOpen());
    EXPECT_TRUE(cards().isEmpty());
    MainForm->FileCloseItemClick();
    step("restore", [&] {
        RestoreRequest request;
        request.archivePath = archive;
        request.targetFolder = program.programFolder();
        request.confirmReplace = [] { return true; };
        RestoreArchive(request);
    });
    EXPECT_EQ(cards(), QStringList{"1234"});
}

TEST(PlantedPipes, NoPipeHangsTheProgram)
{
    const testsupport::TestProgramRun run = testsupport::runTestProgram("PlantedFiles.DISABLED_PipesChild",
                                                                        {{kPipesChild, "1"}}, 60000);
    ASSERT_TRUE(run.ended) << "a step waited for good:\n" << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    const QRegularExpression stepLine(QStringLiteral("^STEP (\\w+) (\\d+)$"), QRegularExpression::MultilineOption);
    QStringList steps;
    for (auto it = stepLine.globalMatch(run.output); it.hasNext();) {
        const QRegularExpressionMatch line = it.next();
        steps << line.captured(1);
        EXPECT_LT(line.captured(2).toInt(), 1000) << line.captured(1).toStdString();
    }
    EXPECT_EQ(steps, (QStringList{"start", "open", "new", "restore"})) << run.output.toStdString();
}

#endif

// Twenty records of workstations that died (their counts stopped, their locks free): File > Open waits
// for them once, not once each, then removes them.
TEST_F(PlantedFiles, StalePresenceRecordsAreWaitedForOnce)
{
    makeMatchWithCard();
    QStringList planted;
    for (int i = 0; i < 20; ++i) {
        const QString path = QDir(matchFolder())
                                 .filePath(QStringLiteral(".presence-stale%1.lck").arg(i, 5, 10, QLatin1Char('0')));
        QFile record(path);
        ASSERT_TRUE(record.open(QIODevice::WriteOnly));
        record.write(QByteArray::number(100 + i).leftJustified(20, ' '));
        planted << path;
    }
    QElapsedTimer took;
    took.start();
    openMatch(matchFolder());
    const qint64 elapsed = took.elapsed();
    ASSERT_TRUE(MainForm->MatchIsOpen());
    EXPECT_LT(elapsed, 4000) << "one wait of two seconds, not forty";
    EXPECT_GE(elapsed, 1900) << "the records were watched long enough to tell a live one";
    for (const QString& path : planted)
        EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
}

} // namespace
