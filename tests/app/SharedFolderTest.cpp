// Two workstations on one match folder. Where the locks of the folder reach both, a second workstation
// opens the match and is kept from replacing it while it is open; where they do not (the second one's lock
// layer shares no lock, as a folder mounted twice or through sshfs), the second workstation is told that
// the folder cannot be shared when it opens the match, restores or starts File > New over it, and
// nothing is written. Where the folder's locks do not work at all (every flock fails with ENOLCK, as some
// CIFS, FUSE and lock-less NFS mounts answer), the same three are refused by name.
#include "app/Main.h"
#include "data/MatchData.h"
#include "platform/db/OpenMark.h"
#include "platform/db/Paths.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/io/SafeFile.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/Dialogs.h"
#include "registration/work/MatchBackup.h"
#include "support/PeerProcess.h"
#include "support/StoredRows.h"
#include "support/TemporaryRegistry.h"
#include "support/app/MainWindowFixture.h"
#include "support/ui/GridTyping.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cerrno>
#include <cstring>

#include <gtest/gtest.h>

namespace {

const char* kPeerFolder = "VENDRO_SHARED_FOLDER_PEER";
const char* kUnshared = "VENDRO_SHARED_FOLDER_UNSHARED";
const QDate kDate(2004, 3, 5);
const char* kMatch = "5-3-2004";

void writeSettings(const QString& folder)
{
    ui::IniFile ini(QDir(folder).filePath("match.ini"));
    ini.WriteString("Format", "LocalMatch", "True");
    ini.WriteString("Format", "BB", "True");
}

QString told(const std::exception& error)
{
    return QStringLiteral("refused ") + QString::fromUtf8(error.what());
}

// The second workstation: the program folder of its environment; with kUnshared set its lock layer shares
// no lock with this one. "open" opens the match (and keeps it open), "close" closes it, "new" starts
// File > New over it answering "Yes", "restore <archive>" restores the archive over the data folder.
// "new-paused build" and "new-paused swap" run File > New and stop in it, while the new match is being
// built (the old one's tables marked) or while it takes the old one's place (the match folder missing),
// until the test removes the file "peer-paused" that the peer makes in the program folder then.
TEST(SharedFolderPeer, DISABLED_Peer)
{
    const QString program = qEnvironmentVariable(kPeerFolder);
    if (program.isEmpty())
        GTEST_SKIP() << "runs only as the second workstation of a test";
    testsupport::TemporaryRegistry registry;
    ui::setProgramFolder(program);
    db::setLocksUnshared(!qEnvironmentVariable(kUnshared).isEmpty());
    TMainForm form;
    TDataModule1 module;
    ui::setModalHandler([](QDialog& dialog) { return dialog.objectName() == "ConfirmOverwrite" ? int(ui::mrYes) : int(ui::mrCancel); });
    const QString folder = QDir(QDir(program).filePath("Matches")).filePath(kMatch);
    testsupport::PeerProcess::serve([&](const QString& command) -> QString {
        try {
            if (command == "open") {
                form.MatchFolder = folder;
                return form.OpenMatchDatabase(folder) ? "opened" : "cancelled";
            }
            if (command == "close") {
                form.CloseScoreDataSets();
                module.closeDataSets();
                module.Database2->close();
                module.Database1->close();
                return "closed";
            }
            if (command == "new")
                return form.CreateMatchDirectory(kDate, writeSettings) ? "created" : "declined";
            if (command.startsWith("new-paused ")) {
                const QString paused = QDir(program).filePath("peer-paused");
                const auto pause = [paused] {
                    QFile(paused).open(QIODevice::WriteOnly);
                    for (int waited = 0; QFile::exists(paused) && waited < 15000; waited += 20)
                        QThread::msleep(20);
                };
                const bool atSwap = command.endsWith("swap");
                int stepsOnFolder = 0;
                io::setFileStepHook([&](const QString& path) {
                    // The second step on the folder's own name: the old match has left it, the new one
                    // has not come.
                    if (atSwap && QDir::cleanPath(path) == QDir::cleanPath(folder) && ++stepsOnFolder == 2)
                        pause();
                });
                const bool created = form.CreateMatchDirectory(kDate, [&](const QString& fresh) {
                    writeSettings(fresh);
                    if (!atSwap)
                        pause();
                });
                io::setFileStepHook({});
                return created ? "created" : "declined";
            }
            if (command.startsWith("restore ")) {
                RestoreRequest request;
                request.archivePath = command.mid(8);
                request.targetFolder = program;
                request.confirmReplace = [] { return true; };
                RestoreArchive(request);
                return "restored";
            }
            return "unknown command " + command;
        } catch (const std::exception& error) {
            return told(error);
        }
    });
}

class SharedFolder : public testsupport::MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(form->CreateMatchDirectory(kDate, writeSettings));
        folder = form->MatchFolder;
        // This workstation posts into the match and keeps it open.
        ASSERT_TRUE(form->OpenMatchDatabase(folder));
        db::Table* cards = DataModule1->ScoreCards;
        cards->append();
        cards->fieldByName("TROVAnumber")->setAsString("A1");
        cards->fieldByName("Kind")->setAsString("BB");
        cards->post();
        BackupDataFolder(program.matchesFolder(), archivePath(), 0, {});
    }

    QString archivePath() const { return QDir(spare.path()).filePath("backup.VKA"); }

    // What another workstation's command could have changed: the cards as stored, the files of the match
    // folder and of the data folder, and the hidden folders beside the match.
    QStringList state() const
    {
        QStringList s = testsupport::storedRows(db::resolvePath(folder, "ScoreCard.db"), "select TROVAnumber from records");
        for (const QString& f : {folder, program.matchesFolder()}) {
            QStringList files = QDir(f).entryList(QDir::Files, QDir::Name);
            files.removeIf([](const QString& name) { return name.endsWith(".lck", Qt::CaseInsensitive); });
            s << files;
        }
        s << QDir(program.matchesFolder()).entryList({".*"}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
        return s;
    }

    QString folder;
    QTemporaryDir spare;
};

TEST_F(SharedFolder, AWorkstationWhoseLocksDoNotReachThisOneIsToldAndWritesNothing)
{
    const QStringList before = state();
    testsupport::PeerProcess peer("SharedFolderPeer.DISABLED_Peer", kPeerFolder, program.programFolder());
    ASSERT_TRUE(peer.started());
    // The peer's environment: the program folder, and a lock layer of its own.
    testsupport::PeerProcess unshared("SharedFolderPeer.DISABLED_Peer",
                                      {{kPeerFolder, program.programFolder()}, {kUnshared, "1"}});
    ASSERT_TRUE(unshared.started());

    for (const QString& command : {QStringLiteral("open"), QStringLiteral("new"), "restore " + archivePath()}) {
        SCOPED_TRACE(command.toStdString());
        const QString answer = unshared.send(command);
        EXPECT_TRUE(answer.startsWith("refused ") && answer.contains("cannot be shared by several workstations")) << answer.toStdString();
        EXPECT_EQ(state(), before);
    }
    // The cards this workstation posts are its own still.
    db::Table* cards = DataModule1->ScoreCards;
    cards->append();
    cards->fieldByName("TROVAnumber")->setAsString("B2");
    cards->fieldByName("Kind")->setAsString("BB");
    cards->post();
    EXPECT_EQ(testsupport::storedRows(db::resolvePath(folder, "ScoreCard.db"), "select TROVAnumber from records"),
              (QStringList{"A1", "B2"}));

    // Where the locks reach both, the second workstation opens the match; and neither replaces it while
    // the other has it open.
    EXPECT_EQ(peer.send("open"), "opened");
    EXPECT_TRUE(peer.send("new").contains("is open on another workstation"));
    form->CloseScoreDataSets();
    DataModule1->closeDataSets();
    DataModule1->Database2->close();
    DataModule1->Database1->close();
    script.expectModal("ConfirmOverwrite", [](QDialog&) { return int(ui::mrYes); });
    try {
        form->CreateMatchDirectory(kDate, writeSettings);
        ADD_FAILURE() << "File > New replaced a match open on another workstation";
    } catch (const db::Error& error) {
        EXPECT_TRUE(error.message().contains("is open on another workstation")) << error.what();
    }
    EXPECT_EQ(testsupport::storedRows(db::resolvePath(folder, "ScoreCard.db"), "select TROVAnumber from records"),
              (QStringList{"A1", "B2"}));
    EXPECT_EQ(peer.send("close"), "closed");
}

#ifdef VENDRO_FAILING_FLOCK
// A workstation on a share whose locks do not work: the peer runs with a flock that always fails. Beside
// a workstation that has the match open (whose presence record it cannot lock), and alone, its restore,
// File > New and File > Open are refused with the folder's name and the reason, and nothing is lost.
TEST_F(SharedFolder, AWorkstationWhoseLocksDoNotWorkIsToldAndWritesNothing)
{
    testsupport::PeerProcess broken("SharedFolderPeer.DISABLED_Peer",
                                    {{kPeerFolder, program.programFolder()}, {"LD_PRELOAD", VENDRO_FAILING_FLOCK}});
    ASSERT_TRUE(broken.started());
    const QStringList commands = {"restore " + archivePath(), "new", "open"};
    const auto refusedEach = [&](const char* when) {
        const QStringList before = state();
        for (const QString& command : commands) {
            SCOPED_TRACE(std::string(when) + ": " + command.toStdString());
            const QString answer = broken.send(command);
            EXPECT_TRUE(answer.startsWith("refused The locks of the folder ") && answer.contains("do not work (") &&
                        answer.contains(QString::fromLocal8Bit(strerror(ENOLCK))))
                << answer.toStdString();
            EXPECT_EQ(state(), before);
        }
    };
    refusedEach("beside a workstation that has the match open");
    db::Table* cards = DataModule1->ScoreCards;
    cards->append();
    cards->fieldByName("TROVAnumber")->setAsString("B2");
    cards->fieldByName("Kind")->setAsString("BB");
    cards->post();

    form->CloseScoreDataSets();
    DataModule1->closeDataSets();
    DataModule1->Database2->close();
    DataModule1->Database1->close();
    refusedEach("alone");
    EXPECT_EQ(testsupport::storedRows(db::resolvePath(folder, "ScoreCard.db"), "select TROVAnumber from records"),
              (QStringList{"A1", "B2"}));
}
#endif

// File > Open while another workstation runs File > New over the match says so, whether the old match's
// tables are marked for the replacement or the match folder is out of its place for a moment; and once
// that is done the new match opens.
TEST_F(SharedFolder, OpenWhileAnotherWorkstationMakesTheMatchAnewSaysSo)
{
    form->CloseScoreDataSets();
    DataModule1->closeDataSets();
    DataModule1->Database2->close();
    DataModule1->Database1->close();
    testsupport::PeerProcess peer("SharedFolderPeer.DISABLED_Peer", kPeerFolder, program.programFolder());
    ASSERT_TRUE(peer.started());
    const QString paused = QDir(program.programFolder()).filePath("peer-paused");
    for (const char* where : {"build", "swap"}) {
        SCOPED_TRACE(where);
        peer.request(QStringLiteral("new-paused ") + where);
        // The command reaches the peer as this process's events run.
        for (int waited = 0; !QFile::exists(paused) && waited < 15000; waited += 20)
            QTest::qWait(20);
        ASSERT_TRUE(QFile::exists(paused)) << peer.answer(2000).toStdString() << peer.output().toStdString();
        try {
            form->MatchFolder = folder;
            form->OpenMatchDatabase(folder);
            ADD_FAILURE() << "the match opened while it was being made anew";
        } catch (const db::Error& error) {
            EXPECT_EQ(error.message(),
                      QStringLiteral("The match %1 is being made anew (File > New) on another "
                                     "workstation; it cannot be opened until that is done. Try "
                                     "again in a moment.")
                          .arg(QDir::toNativeSeparators(folder)));
        }
        form->CloseScoreDataSets();
        DataModule1->closeDataSets();
        QFile::remove(paused);
        EXPECT_EQ(peer.answer(), "created");
    }
    form->MatchFolder = folder;
    EXPECT_TRUE(form->OpenMatchDatabase(folder));
    EXPECT_TRUE(
        testsupport::storedRows(db::resolvePath(folder, "ScoreCard.db"), "select TROVAnumber from records").isEmpty());
}

} // namespace
