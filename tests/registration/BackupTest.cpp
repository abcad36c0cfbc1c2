// Backup Matches, Restore Matches and Save Match to Floppy: the work on a fixture data folder, the
// refusals of a restore, the "Stop" button through the event loop and the commands of the main window.
#include "app/Main.h"
#include "data/MatchData.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/db/Types.h"
#include "platform/sys/DriveA.h"
#include "registration/BkupForm.h"
#include "registration/work/MatchBackup.h"
#include "support/HandZip.h"
#include "support/Links.h"
#include "support/PeerProcess.h"
#include "support/app/MainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <string>

using testsupport::treeHashes;

namespace {

// Names the variable that carries the table's path to the child; parent and child are the same
// program and must agree on it, so both take it from here.
const char* const kOpenTable = "VENDRO_BACKUP_PEER_TABLE";

// Hashes of the data folder are keyed by names below it, while an archive's entries start with
// "Matches/": "Vendro.ini" becomes "Matches/Vendro.ini", and the two maps can then be compared as
// they are.
QMap<QString, QByteArray> prefixed(const QString& prefix, const QMap<QString, QByteArray>& hashes)
{
    QMap<QString, QByteArray> out;
    for (auto it = hashes.begin(); it != hashes.end(); ++it)
        out.insert(prefix + it.key(), it.value());
    return out;
}

// The second workstation: this test program started again, holding one table open through the engine.
class TablePeer {
public:
    // Starts the child and waits for its answer, so the table is already open there when the
    // constructor returns. An answer other than "open" throws nothing here; a test has to ask
    // holding() before it relies on the peer.
    explicit TablePeer(const QString& tablePath) : peer_("BackupPeer.DISABLED_HoldsATableOpen", kOpenTable, tablePath)
    {
        holding_ = peer_.send("open", 20000) == "open";
    }
    bool holding() const { return holding_; }

private:
    // The child is tied to this member: a test ends the peer's hold on the table by letting the
    // TablePeer go out of scope.
    testsupport::PeerProcess peer_;
    bool holding_ = false;
};

} // namespace

// Not a check: the second workstation that TablePeer starts (this test program again, with the table's
// path in its environment), which opens the table when told "open" and keeps it open until "quit"; run
// on its own it skips.
TEST(BackupPeer, DISABLED_HoldsATableOpen)
{
    // The DISABLED_ prefix keeps this out of an ordinary run, and the empty path covers a run in
    // which disabled tests are asked for.
    const QString path = qEnvironmentVariable(kOpenTable);
    if (path.isEmpty())
        GTEST_SKIP() << "runs only as the second workstation of a test";
    // Declared in the order session, database, table, so that they are destroyed in reverse and
    // the table goes before the database and session it was opened through.
    db::Session session("PeerSession");
    db::Database database(&session, "PeerDatabase");
    // The path is split: its folder becomes the database's Path and its last part the table's
    // name, so ".../5-3-2004/ScoreCard.db" is opened as "ScoreCard.db" in ".../5-3-2004".
    database.setParams({"Path=" + QFileInfo(path).absolutePath()});
    db::Table table(&database, QFileInfo(path).fileName());
    testsupport::PeerProcess::serve([&](const QString& command) -> QString {
        if (command != "open")
            return "unknown command " + command;
        // The answer is given after both calls have returned, so "open" tells the parent that the
        // table is held by then, not merely that the command arrived.
        database.open();
        table.open();
        return "open";
    });
}

namespace {

// The main window on a data folder as a club has it: the registry files, the club settings, two matches
// (one of them read-only), a folder inside a match, a journal and a lock file, a hidden folder, a link,
// and the floppy folder holding an earlier archive's parts.
class BackupTest : public testsupport::MainWindowFixture {
protected:
    // Lays out both what a backup must take and what it must leave out. The base class goes first,
    // because the folders of `program` are used from the next line on, and the read-only mark goes
    // last, because files are still being put into that match before it.
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        data = program.matchesFolder();
        testsupport::writeTestFile(path("Vendro.ini"), "[Club]\nClubName=Rimfire\n");
        QDir().mkpath(path("5-3-2004"));
        for (const char* name : {"ScoreCard.db", "ScoreCard.val", "NShooters.db"})
            ASSERT_TRUE(QFile::copy(QDir(program.templateFolder()).filePath(name), path(QString("5-3-2004/") + name)));
        testsupport::writeTestFile(path("5-3-2004/match.ini"), "[Format]\nBB=True\n");
        // This journal, the lock file and the Reports folder sit inside a match that is packed,
        // yet none of them is in packedFiles(): a backup that took the match folder whole would
        // fail the tests.
        testsupport::writeTestFile(path("5-3-2004/HighScores.DB-journal"), "a journal of a write in progress");
        testsupport::writeTestFile(path("5-3-2004/PDOXUSRS.LCK"), "lock");
        testsupport::writeTestFile(path("5-3-2004/Reports/notes.txt"), "a folder inside a match");
        QDir().mkpath(path("14-5-2004"));
        // The copy ends in ".DB" while the template ends in ".db"; packedFiles() expects the name
        // in the archive with its case kept.
        ASSERT_TRUE(QFile::copy(QDir(program.templateFolder()).filePath("ScoreCard.db"), path("14-5-2004/ScoreCard.DB")));
        testsupport::writeTestFile(path("14-5-2004/match.ini"), "[Format]\nSB=True\n");
        testsupport::writeTestFile(path(".hidden/secret.txt"), "not a match");
        // Where QFile::link makes a shortcut file (Windows), that is a plain file of the folder, packed as any.
        if (testsupport::linksAreMade()) {
            // The link is missing from packedFiles(), so a backup that followed it would pack one
            // file too many.
            ASSERT_TRUE(QFile::link(path("Shooters.db"), path("link.db")));
        }
        // The floppy folder lies inside the data folder, as "Floppy". For this reason the backups
        // below name it as a folder to leave out; otherwise old.vka and the archive being written
        // would count as data.
        floppy = ui::driveAFolder(data);
        testsupport::writeTestFile(QDir(floppy).filePath("old.vka"), "part one of an earlier archive");
        testsupport::writeTestFile(QDir(floppy).filePath("old.vka.2"), "part two");
        setReadOnly(path("14-5-2004"), true);
    }
    void TearDown() override
    {
        // Files in a folder without write permission cannot be deleted on Unix, so the permission
        // is given back before the base class tears down.
        setReadOnly(path("14-5-2004"), false);
        MainWindowFixture::TearDown();
    }
    // The two sets differ in the owner's write permission alone. Read and execute stay in both, so
    // a read-only match can still be listed and its files read.
    static void setReadOnly(const QString& folder, bool readOnly)
    {
        QFile::setPermissions(folder, readOnly ? QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                               : QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
    }
    QString path(const QString& relative) const { return QDir(data).filePath(relative); }

    // The files a backup of the fixture holds, below the data folder.
    static QStringList packedFiles()
    {
        // Thirteen names: six registry files, Vendro.ini, two files of 14-5-2004 and four of
        // 5-3-2004. The size of this list is also the file count the tests expect, so a packed
        // file added to SetUp has to be added here too.
        return {"MailingList.db", "MailingList.px", "MailingList.val", "Shooters.db", "Shooters.px", "Shooters.val",
                "Vendro.ini", "14-5-2004/ScoreCard.DB", "14-5-2004/match.ini", "5-3-2004/NShooters.db",
                "5-3-2004/ScoreCard.db", "5-3-2004/ScoreCard.val", "5-3-2004/match.ini"};
    }
    // Hashes the whole data folder and picks out the packed names. A packed file that is missing
    // on disk keeps its key with an empty value, so its loss shows in a comparison instead of
    // shortening both sides.
    QMap<QString, QByteArray> packedHashes() const
    {
        QMap<QString, QByteArray> all = prefixed("Matches/", treeHashes(data));
        QMap<QString, QByteArray> packed;
        for (const QString& name : packedFiles())
            packed.insert("Matches/" + name, all.value("Matches/" + name));
        return packed;
    }
    // Backs the fixture up into an archive outside the data folder.
    QString backup(const QString& name = "backup.vka")
    {
        // The archive goes outside the data folder, so writing it does not change the tree that is
        // packed and hashed. The part size is 0 here, where the floppy test passes FloppyPartSize,
        // and unzip can then read the result as one file.
        const QString archivePath = QDir(outside.path()).filePath(name);
        const archive::PackResult result = BackupDataFolder(data, archivePath, 0, {}, {floppy});
        EXPECT_EQ(result.files, packedFiles().size());
        return archivePath;
    }
    // The request asks its question through the fixture: each call adds to `questions` and returns
    // `answer` as it stands at that moment, so a test sets `answer` before it restores. The
    // callback holds `this`, so a request must not outlive its test. Part size and closeOwnTables
    // are left for the test to set.
    RestoreRequest restoreOf(const QString& archivePath, const QString& target)
    {
        RestoreRequest request;
        request.archivePath = archivePath;
        request.targetFolder = target;
        request.confirmReplace = [this] {
            ++questions;
            return answer;
        };
        return request;
    }

    QTemporaryDir outside;
    QString data;
    QString floppy;
    // Counts over a whole test, not over one restore. GoogleTest makes a new fixture object for
    // each test, so the count starts from zero there.
    int questions = 0;
    bool answer = true;
};

TEST(BackupArchiveName, MonthDayYearWithoutLeadingZeros)
{
    // The case of 12 November tells the order apart: month first gives 11-12-2003, day first would
    // give 12-11-2003. The other two show that single digits get no zero, 5 January 2004 being
    // 1-5-2004.
    const struct {
        QDate date;
        const char* name;
    } cases[] = {
        {QDate(2003, 7, 4), "7-4-2003-TROVA matches.VKA"},
        {QDate(2003, 11, 12), "11-12-2003-TROVA matches.VKA"},
        {QDate(2004, 1, 5), "1-5-2004-TROVA matches.VKA"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BackupArchiveName(c.date), c.name) << c.date.toString(Qt::ISODate).toStdString();
}

TEST_F(BackupTest, BackupHoldsExactlyTheDataFolderAndRestoresByteForByte)
{
    const QString archivePath = backup();
    // An outside program checks the archive before the restore does, so a mistake shared by the
    // packing and unpacking code would still show: -t tests each entry's checksum, -Z1 lists the
    // bare names, one to a line.
    auto [code, output] = testsupport::runUnzip({"-t", archivePath});
    EXPECT_EQ(code, 0) << output.toStdString();
    auto [listCode, listing] = testsupport::runUnzip({"-Z1", archivePath});
    QStringList entries = listing.split('\n', Qt::SkipEmptyParts);
    // Both lists are sorted before they are compared, since the order of entries in the archive is
    // not part of what is tested.
    entries.sort();
    QStringList expected;
    for (const QString& name : packedFiles())
        expected << "Matches/" + name;
    expected.sort();
    EXPECT_EQ(entries, expected);

    // Into an empty folder: the data folder comes back below it.
    const QMap<QString, QByteArray> original = packedHashes();
    QTemporaryDir elsewhere;
    const RestoreResult fresh = RestoreArchive(restoreOf(archivePath, elsewhere.path()));
    EXPECT_EQ(fresh.files, packedFiles().size());
    EXPECT_EQ(questions, 0) << "nothing to replace, nothing asked";
    // The whole target is hashed, not just the packed names, so a file too many fails here as well
    // as one missing or changed.
    EXPECT_EQ(treeHashes(elsewhere.path()), original);

    // Over the data folder itself, after changes: every packed file as it was, the rest left alone.
    setReadOnly(path("14-5-2004"), false);
    // One packed file is altered, one removed and one unknown to the archive is added: the restore
    // has to undo the first two and leave the third.
    testsupport::writeTestFile(path("Shooters.db"), "damaged by a crash");
    QFile::remove(path("5-3-2004/match.ini"));
    testsupport::writeTestFile(path("5-3-2004/added later.txt"), "kept");
    // The target is the program folder and not the data folder, because the entries carry
    // "Matches/" themselves: "Matches/Shooters.db" restored there lands on the data folder's own
    // Shooters.db.
    const RestoreResult over = RestoreArchive(restoreOf(archivePath, program.programFolder()));
    EXPECT_EQ(over.files, packedFiles().size());
    // The count includes the first restore, which asked nothing, so this one asked a single time
    // for all the files it replaced.
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(packedHashes(), original);
    // packedHashes() looks at packed names alone, so the files the archive does not hold are
    // checked here by name.
    for (const char* kept : {"5-3-2004/added later.txt", "5-3-2004/PDOXUSRS.LCK", "5-3-2004/HighScores.DB-journal", "Floppy/old.vka.2"})
        EXPECT_TRUE(QFile::exists(path(kept))) << kept;
    // The name starts with a dot, so without QDir::Hidden a folder left behind would not be listed
    // on Unix and the check would pass.
    EXPECT_TRUE(QDir(program.programFolder()).entryList({".restore*"}, QDir::AllEntries | QDir::Hidden).isEmpty()) << "the staging folder goes";
}

TEST_F(BackupTest, IncompressibleFileInFloppyPartsIsRestored)
{
    // Random bytes hardly compress, so the archive stays at about 4 MiB and has to be split; a
    // file of repeated bytes could shrink into a single part. The fixed seed makes the same bytes
    // in each run. The array starts uninitialised, and the loop fills every byte.
    QByteArray noise(4 * 1024 * 1024, Qt::Uninitialized);
    QRandomGenerator generator(4);
    for (char& c : noise)
        c = char(generator.bounded(256));
    testsupport::writeTestFile(path("5-3-2004/photo.bin"), noise);
    const QString archivePath = QDir(floppy).filePath(BackupArchiveName(QDate(2004, 1, 5)));
    // Makes sure the path counts as being on drive A. The archive is then written inside the data
    // folder it packs, so the floppy folder must be among those left out.
    ASSERT_TRUE(ui::isOnDriveA(archivePath, data));
    BackupDataFolder(data, archivePath, FloppyPartSize, {}, {floppy});
    const QStringList parts = archive::existingParts(archivePath);
    EXPECT_GE(parts.size(), 3);
    for (const QString& part : parts)
        EXPECT_LE(QFileInfo(part).size(), FloppyPartSize) << part.toStdString();

    QTemporaryDir elsewhere;
    // The restore gets the path of the archive, not the list of its parts, and is told the same
    // part size the backup was cut with.
    RestoreRequest request = restoreOf(archivePath, elsewhere.path());
    request.partSize = FloppyPartSize;
    RestoreArchive(request);
    // Compared inside EXPECT_TRUE, so a failure does not print both arrays of 4 MiB.
    EXPECT_TRUE(testsupport::readTestFile(QDir(elsewhere.path()).filePath("Matches/5-3-2004/photo.bin")) == noise);
}

// Every archive a restore must refuse: the reason in "Cannot read archive: %1", the target as it was and
// nothing written beside it.
TEST_F(BackupTest, RefusedArchivesChangeNothing)
{
    for (const testsupport::BadArchive& bad : testsupport::badArchives()) {
        SCOPED_TRACE(bad.label);
        // Each archive gets an area of its own, with the archive under "in" and the data under
        // "target", so nothing one case leaves behind can reach the next.
        QTemporaryDir area;
        const QString archivePath = QDir(area.path()).filePath("in/backup.vka");
        QDir().mkpath(QFileInfo(archivePath).absolutePath());
        bad.make(archivePath);
        const QString target = QDir(area.path()).filePath("target");
        testsupport::writeTestFile(QDir(target).filePath("Data/x.txt"), "the match as it is");
        testsupport::writeTestFile(QDir(target).filePath("Data/5-3-2004/ScoreCard.db"), "cards");
        // Taken once the bad archive exists and over the whole area, so the later comparison
        // covers the archive, the target and whatever was written beside them.
        const auto before = treeHashes(area.path());
        RestoreRequest request = restoreOf(archivePath, target);
        request.partSize = FloppyPartSize;
        try {
            RestoreArchive(request);
            // Records the failure without leaving the loop, so the state of the target is still
            // checked and the remaining archives are still tried.
            ADD_FAILURE() << "was restored";
        } catch (const db::Error& error) {
            EXPECT_TRUE(error.message().startsWith("Cannot read archive: ")) << error.what();
            EXPECT_NE(error.message().indexOf(bad.reason), -1) << error.what();
        }
        EXPECT_EQ(treeHashes(area.path()), before);
        // Lists folders too, hidden ones included, so a staging folder left in the target shows
        // even when it is empty.
        EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList({"Data"}));
        // The archive has to be refused before the user is asked about replacing: the target holds
        // data, and yet no question may have come.
        EXPECT_EQ(questions, 0);
    }
}

TEST_F(BackupTest, AnsweringNoOrATableOpenElsewhereRestoresNothing)
{
    const QString archivePath = backup();
    setReadOnly(path("14-5-2004"), false);
    // Changed after the backup, so a restore leaves a trace: the first two attempts must keep
    // "Changed since", and the last one must bring "Rimfire" back.
    testsupport::writeTestFile(path("Vendro.ini"), "[Club]\nClubName=Changed since\n");
    const auto before = treeHashes(program.programFolder());

    answer = false;
    const RestoreResult declined = RestoreArchive(restoreOf(archivePath, program.programFolder()));
    // A "no" is an ordinary result with `declined` set, not an error; the table in use below is
    // reported by an exception instead.
    EXPECT_TRUE(declined.declined);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(treeHashes(program.programFolder()), before);

    answer = true;
    {
        // The block bounds the peer's life. It must hold the table during the refused restore and
        // be gone before the restore that follows the block.
        TablePeer peer(path("5-3-2004/ScoreCard.db"));
        ASSERT_TRUE(peer.holding());
        const auto withPeer = treeHashes(program.programFolder()); // the peer's open mark is there now
        bool closedOwn = false;
        RestoreRequest request = restoreOf(archivePath, program.programFolder());
        // The flag shows that the program was asked to close its own tables although the restore
        // was then refused, so the table named in the error is one held elsewhere.
        request.closeOwnTables = [&closedOwn] { closedOwn = true; };
        try {
            RestoreArchive(request);
            ADD_FAILURE() << "restored over a table in use";
        } catch (const db::Error& error) {
            EXPECT_EQ(error.message(), QString("Cannot restore: %1 is open on another workstation.")
                                           .arg(QDir::toNativeSeparators(path("5-3-2004/ScoreCard.db"))));
        }
        EXPECT_TRUE(closedOwn);
        EXPECT_EQ(treeHashes(program.programFolder()), withPeer);
    }
    RestoreArchive(restoreOf(archivePath, program.programFolder()));
    EXPECT_EQ(testsupport::readTestFile(path("Vendro.ini")), "[Club]\nClubName=Rimfire\n") << "once the other workstation is gone";
}

// "Stop" clicked while the work runs: the question comes through the event loop of the running window.
TEST_F(BackupTest, StopAsksAndYesEndsTheWorkWhileNoLetsItGoOn)
{
    // The archive for the two restore passes is made up front, outside the program folder, so it
    // does not show in the hashes taken there.
    const QString archivePath = backup("earlier.vka");
    setReadOnly(path("14-5-2004"), false);
    for (bool restore : {false, true}) {
        for (bool stop : {true, false}) {
            SCOPED_TRACE(std::string(restore ? "restore" : "backup") + (stop ? ", Yes" : ", No"));
            // Hashed anew in each pass, after what the pass before it did, so the comparison
            // covers this pass alone.
            const auto before = treeHashes(program.programFolder());
            const QString written = QDir(floppy).filePath("new.vka");
            if (restore) {
                // A restore opens two file dialogs, the archive first and then a save dialog for
                // the target. What counts in the second is the folder of the name given: the end
                // message below names the program folder, not mailinglist.db.
                script.expectOpenFile(archivePath);
                script.expectSaveFile(QDir(program.programFolder()).filePath("mailinglist.db"));
            } else {
                script.expectSaveFile(written);
            }
            QPixmap midway;
            script.expectModal("BackupForm", [&](QDialog& dialog) {
                auto& form = static_cast<TBackupForm&>(dialog);
                EXPECT_EQ(form.windowTitle(), restore ? "Restore Match Data" : "Backup Match Data");
                // isVisibleTo asks whether the label would show if the form did, so the check also
                // holds when the form itself is not on screen.
                EXPECT_FALSE(form.Label3->isVisibleTo(&form));
                // Queued before the start button is clicked, because that click returns when the
                // work is over. The timer can fire in between only if the work lets the event loop
                // run, so this catches the form while it is busy. With the form as context, the
                // timer is dropped if the form is destroyed first.
                QTimer::singleShot(0, &form, [&form, &midway] {
                    EXPECT_TRUE(form.BackupFile1.Busy);
                    EXPECT_FALSE(form.BitBtn1->isEnabled());
                    midway = form.grab();
                    // The same button that is looked at as "Stop" here raises the question about
                    // aborting, whose answer is scripted below.
                    form.BitBtn2->click();
                });
                form.BitBtn1->click();
                return form.result();
            });
            script.expectMessage(ui::mtConfirmation, "Do you want to abort the operation", stop ? ui::mrYes : ui::mrNo);
            if (restore && !stop) {
                // These are expected only when the work goes on. After a Yes to the abort
                // question, neither the question about replacing nor an end message may come.
                script.expectModal("SureDlgForm", [](QDialog&) { return int(ui::mrYes); });
                script.expectMessage(ui::mtInformation, QString("%1 files restored into %2.").arg(packedFiles().size())
                                                            .arg(QDir::toNativeSeparators(program.programFolder())));
            } else if (!stop) {
                script.expectMessage(ui::mtInformation, QString("Backup complete: %1 files in %2.").arg(packedFiles().size())
                                                            .arg(QDir::toNativeSeparators(written)));
            }
            TBackupForm form;
            if (restore)
                form.PrepareRestore(data);
            else
                form.PrepareBackup(data);
            ui::ShowModal(form);
            script.verify();
            // A picture exists only if the queued step ran, so this proves that the checks inside
            // it were made at all.
            EXPECT_FALSE(midway.isNull());
            // The picture is kept on request: the variable's value is the file to save to, and of
            // the four passes only the backup that goes on writes it.
            if (!restore && !stop && qEnvironmentVariableIsSet("VENDRO_BACKUP_SCREENSHOT"))
                midway.save(qEnvironmentVariable("VENDRO_BACKUP_SCREENSHOT"));
            if (stop) {
                EXPECT_EQ(treeHashes(program.programFolder()), before) << "stopped: no archive, nothing restored";
            } else if (!restore) {
                EXPECT_TRUE(QFile::exists(written));
            }
            // Leaves the floppy folder without new.vka for the next pass. After a stopped backup
            // or a restore there is no such file, and the removal just returns false.
            QFile::remove(written);
        }
    }
}

// The archive's path shown large, in smaller type while it does not fit, never below 8 points.
TEST_F(BackupTest, ArchivePathIsCentredAndShrunkToFit)
{
    TBackupForm form;
    // Paths of 8, 72 and 412 characters: one that is short, one in between and one too long even
    // at the smallest type. The longest has to come last, because the check after the loop reads
    // what the label still shows.
    const QString names[] = {"/A/B.VKA", "/" + QString(60, 'x') + "/backup.vka", "/" + QString(400, 'y') + "/backup.vka"};
    for (const QString& name : names) {
        form.ShowArchivePath(name);
        EXPECT_TRUE(form.Label3->isVisibleTo(&form));
        // The label keeps a margin of 7 on both sides of Panel2: its left edge lies beyond 7 and
        // its right edge at most at the panel's width less 7.
        EXPECT_GT(form.Label3->x(), 7) << name.size();
        EXPECT_LE(form.Label3->x() + form.Label3->width(), form.Panel2->width() - 7) << name.size();
        // QFontInfo tells the size of the font really used, which can differ from the size that
        // was asked for.
        EXPECT_GE(QFontInfo(form.Label3->font()).pointSizeF(), 8);
        EXPECT_TRUE(form.Label3->text().startsWith(QDir::toNativeSeparators("/"))) << "upper-cased path, elided in the middle at most";
    }
    // U+2026 is the ellipsis: the path of 412 characters had to be cut, since the type may not
    // shrink any further.
    EXPECT_TRUE(form.Label3->text().contains(QChar(0x2026)));
}

// The main window's commands: Save Match to Floppy on an open match, Backup and Restore Matches after
// File > Close, each running to its end message.
class BackupCommands : public BackupTest {
protected:
    // Adds a newly made and opened match to the fixture. The folder's path is read after the match
    // is open, and the lock, the journal and the subfolder put into it are there to be left out of
    // a copy.
    void SetUp() override
    {
        BackupTest::SetUp();
        setReadOnly(path("14-5-2004"), false);
        testsupport::MatchChoice choice;
        choice.date = "2004-06-12";
        newMatch(choice);
        ASSERT_TRUE(MainForm->MatchIsOpen());
        matchFolder = MainForm->MatchFolder;
        testsupport::writeTestFile(QDir(matchFolder).filePath("PDOXUSRS.LCK"), "lock");
        testsupport::writeTestFile(QDir(matchFolder).filePath("Relays.db-journal"), "journal");
        testsupport::writeTestFile(QDir(matchFolder).filePath("Reports/sheet.txt"), "a folder");
    }
    // The files a floppy copy takes from the match folder.
    QStringList matchFiles() const
    {
        // QDir::Files drops the Reports folder, and the filter then drops PDOXUSRS.LCK, whose
        // ending is matched in either case, and Relays.db-journal. The folder is read at each
        // call, so a file added later is counted by the next call.
        QStringList names = QDir(matchFolder).entryList(QDir::Files, QDir::Name);
        names.removeIf([](const QString& n) { return n.endsWith(".lck", Qt::CaseInsensitive) || n.endsWith("-journal"); });
        return names;
    }
    // Through the menu item, as the user clicks it.
    void copyToFloppy(const QString& target)
    {
        // The dialog's answer is queued before the command is triggered, because the command runs
        // to its end inside trigger(). Messages and questions must likewise be queued by the test
        // before it calls this.
        script.expectSaveFile(QDir(target).filePath("ScoreCard.db"));
        // A failed ASSERT leaves this helper and not the test that called it, so the test goes on
        // with its own checks.
        ASSERT_TRUE(MainForm->SaveMatchtoFloppy1->isEnabled());
        MainForm->SaveMatchtoFloppy1->trigger();
    }

    QString matchFolder;
};

TEST_F(BackupCommands, FloppyCopyLeavesOutLocksAndJournalsAndAsksBeforeReplacing)
{
    QTemporaryDir disk;
    const QStringList files = matchFiles();
    // Checks the helper itself first: a list that was empty or held the lock file would make the
    // comparisons below worthless.
    ASSERT_TRUE(files.contains("ScoreCard.db") && !files.contains("PDOXUSRS.LCK"));
    // The three files added are Shooters.db, .px and .val, which go beside "Match". With 20 files
    // in the match folder the message would say 23.
    script.expectMessage(ui::mtInformation, QString("%1 files copied to %2.").arg(files.size() + 3).arg(QDir::toNativeSeparators(disk.path())));
    copyToFloppy(disk.path());
    EXPECT_EQ(script.saveDialogs().last().initialDir, floppy);
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files, QDir::Name), QStringList({"Shooters.db", "Shooters.px", "Shooters.val"}));
    // Folders are listed as well, so a copied Reports folder would show as one name too many.
    EXPECT_EQ(QDir(QDir(disk.path()).filePath("Match")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name), files);
    EXPECT_EQ(testsupport::readTestFile(QDir(disk.path()).filePath("Match/ScoreCard.db")), testsupport::readTestFile(QDir(matchFolder).filePath("ScoreCard.db")));

    // A second copy asks first: No copies nothing, Yes replaces "Match" whole.
    testsupport::writeTestFile(QDir(matchFolder).filePath("notes.txt"), "added since");
    const auto before = treeHashes(disk.path());
    // After a No there is no end message to expect; the copy just ends and the disk keeps its
    // hashes.
    script.expectModal("SureDlgForm", [](QDialog&) { return int(ui::mrNo); });
    copyToFloppy(disk.path());
    EXPECT_EQ(treeHashes(disk.path()), before);

    script.expectModal("SureDlgForm", [](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Are You Sure?");
        return int(ui::mrYes);
    });
    // `files` was read before notes.txt was added, so the count is now three registry files and
    // one more: 24 where the first copy said 23.
    script.expectMessage(ui::mtInformation, QString("%1 files copied to %2.").arg(files.size() + 4).arg(QDir::toNativeSeparators(disk.path())));
    copyToFloppy(disk.path());
    // Reads the match folder afresh, so the list includes notes.txt and shows that the new copy
    // took the place of the old one.
    EXPECT_EQ(QDir(QDir(disk.path()).filePath("Match")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name), matchFiles());
    // Hidden entries are listed too, since a work folder of the copy has a name that starts with a
    // dot and would otherwise go unseen.
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              QStringList({"Match", "Shooters.db", "Shooters.px", "Shooters.val"}))
        << "no temporary folder stays";
}

// The warning of Save Match to Floppy: every hidden work folder of the target that this installation did
// not leave there is named with the reason, before the copy's own end message, and stays as it was.
TEST_F(BackupCommands, FloppyCopyNamesTheWorkFoldersItLeftAlone)
{
    QTemporaryDir disk;
    // The two folders differ in why they are left alone: this one has no mark file, while the
    // other has a mark that names a different installation.
    const QString plain = QDir(disk.path()).filePath(".Match-plain");
    const QString other = QDir(disk.path()).filePath(".Match-other");
    testsupport::writeTestFile(QDir(plain).filePath("notes.txt"), "a file of someone's, no mark");
    // With its mark, a copied table and the file `whole`, this folder looks like the work of a
    // copy; the reason given in the warning is the installation named in the mark.
    testsupport::writeTestFile(QDir(other).filePath("mark"), "Vendro floppy copy 1\ninstallation another-installation\n");
    testsupport::writeTestFile(QDir(other).filePath("new/Shooters.db"), "another installation's copy");
    testsupport::writeTestFile(QDir(other).filePath("whole"), "whole\n");
    const auto plainBefore = treeHashes(plain);
    const auto otherBefore = treeHashes(other);
    // The folder ".Match-other" is listed before ".Match-plain", although it was made second. All
    // three paths go into one arg() call, so a "%1" inside a path would not be taken for a
    // placeholder.
    script.expectMessage(ui::mtWarning,
                         QString("These folders in %1 were not left there by this program and were not touched; they may be deleted:\n"
                                 "%2 (it was left by a copy of another installation)\n"
                                 "%3 (it holds no mark of a copy of this program's)")
                             .arg(QDir::toNativeSeparators(disk.path()), QDir::toNativeSeparators(other), QDir::toNativeSeparators(plain)));
    // The count is the usual one, match files and three registry files: the folders left alone
    // neither stop the copy nor add to it.
    script.expectMessage(ui::mtInformation, QString("%1 files copied to %2.").arg(matchFiles().size() + 3).arg(QDir::toNativeSeparators(disk.path())));
    copyToFloppy(disk.path());
    EXPECT_EQ(treeHashes(plain), plainBefore);
    EXPECT_EQ(treeHashes(other), otherBefore);
    EXPECT_EQ(testsupport::readTestFile(QDir(disk.path()).filePath("Match/ScoreCard.db")),
              testsupport::readTestFile(QDir(matchFolder).filePath("ScoreCard.db")));
}

TEST_F(BackupCommands, FloppyCopyOntoTheRegistryFolderStopsBeforeMakingMatch)
{
    // Here the target is the folder the Shooters files are copied from, so each would be written
    // over itself. Only a part of the error text is compared.
    script.expectMessage(ui::mtError, "onto itself", ui::mrOk, testsupport::TextMatch::Contains);
    copyToFloppy(MainForm->ShootersFolder);
    // The refusal has to come before any folder is made, or a useless "Match" would stay in the
    // registry folder.
    EXPECT_FALSE(QFileInfo::exists(QDir(MainForm->ShootersFolder).filePath("Match")));
}

TEST_F(BackupCommands, TheCommandsRunFromTheMenus)
{
    QTemporaryDir disk;
    script.expectMessage(ui::mtInformation, QString("%1 files copied to %2.").arg(matchFiles().size() + 3).arg(QDir::toNativeSeparators(disk.path())));
    copyToFloppy(disk.path());

    // The match is closed first, and the next line checks that the backup command can then be
    // used.
    MainForm->FileCloseItemClick();
    ASSERT_TRUE(MainForm->BackupMatches1->isEnabled());
    const QString archivePath = QDir(floppy).filePath("menu.vka");
    // Counted with the program's own file list instead of packedFiles(), because the match made in
    // SetUp adds files the fixed list does not know.
    const int packed = int(BackupFileList(data, {floppy}).size());
    script.expectModal("BackupForm", [](QDialog& dialog) {
        static_cast<TBackupForm&>(dialog).BitBtn1->click();
        return dialog.result();
    });
    script.expectSaveFile(archivePath);
    script.expectMessage(ui::mtInformation, QString("Backup complete: %1 files in %2.").arg(packed).arg(QDir::toNativeSeparators(archivePath)));
    MainForm->BackupMatches1->trigger();
    EXPECT_EQ(script.saveDialogs().last().fileName, BackupArchiveName(QDate::currentDate()));
    EXPECT_EQ(script.saveDialogs().last().initialDir, floppy);

    QTemporaryDir elsewhere;
    script.expectModal("BackupForm", [](QDialog& dialog) {
        static_cast<TBackupForm&>(dialog).BitBtn1->click();
        return dialog.result();
    });
    script.expectOpenFile(archivePath);
    // An empty folder is chosen as the target, so there is nothing to replace and no question is
    // scripted.
    script.expectSaveFile(QDir(elsewhere.path()).filePath("mailinglist.db"));
    script.expectMessage(ui::mtInformation, QString("%1 files restored into %2.").arg(packed).arg(QDir::toNativeSeparators(elsewhere.path())));
    ASSERT_TRUE(MainForm->RestoreMatches1->isEnabled());
    MainForm->RestoreMatches1->trigger();
    EXPECT_EQ(script.openDialogs().last().title, "Pick Backup File..");
    // The target dialog starts in the program folder, the place where an archive's "Matches/"
    // entries fall back onto the data folder; here another folder was chosen instead.
    EXPECT_EQ(script.saveDialogs().last().initialDir, program.programFolder());
    EXPECT_EQ(treeHashes(QDir(elsewhere.path()).filePath("Matches")).size(), packed);
}

// The boxes that end a backup and a restore belong to the window that ran it, whichever window is active
// when they come: a window manager stacks a box above the window it belongs to, and that window stays on
// top of the program's others. Real boxes and a really shown window, with the main window made active.
TEST_F(BackupCommands, TheBoxThatEndsABackupOrARestoreBelongsToItsWindow)
{
    MainForm->FileCloseItemClick();
    // From here on message boxes run their own event loop and wait for a click, which the timer
    // below gives. The forms and file dialogs still come from the script.
    ui::setMessageHandler({}); // the real boxes
    struct Box {
        QString text;
        QWidget* owner;
        QWidget* window; // the window that ran the command
    };
    QList<Box> boxes;
    // Set when a form is started and read when a box appears, which ties each box to the command
    // that raised it.
    QWidget* running = nullptr;
    QTimer answering;
    // Ticks also arrive inside a box's own event loop. A tick that finds a box notes it and clicks
    // its default button, which lets the command go on; any other tick makes the main window
    // active again, so that the active window is not the owner a box should have.
    QObject::connect(&answering, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // Noted before the click, since the box may be gone once it has been answered.
            boxes << Box{box->text(), box->parentWidget(), running};
            box->defaultButton()->click();
        } else {
            QApplication::setActiveWindow(MainForm);
        }
    });
    answering.start(10);
    // Shows the form for real, gives the main window the focus and then starts the work, in that
    // order: showing a window can make it active, which would hide a box that simply goes to the
    // active window.
    const auto shownAndStarted = [&](QDialog& dialog) {
        running = &dialog;
        dialog.show();
        QApplication::setActiveWindow(MainForm);
        static_cast<TBackupForm&>(dialog).BitBtn1->click();
        return dialog.result();
    };
    const QString archivePath = QDir(floppy).filePath("owned.vka");
    script.expectModal("BackupForm", shownAndStarted);
    script.expectSaveFile(archivePath);
    MainForm->BackupMatches1->trigger();
    QTemporaryDir elsewhere;
    script.expectModal("BackupForm", shownAndStarted);
    script.expectOpenFile(archivePath);
    script.expectSaveFile(QDir(elsewhere.path()).filePath("mailinglist.db"));
    MainForm->RestoreMatches1->trigger();
    answering.stop();

    // Fatal on purpose, as the lines below index both entries. Two boxes are due, one from the
    // backup and one from the restore.
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes[0].text.startsWith("Backup complete:")) << boxes[0].text.toStdString();
    EXPECT_TRUE(boxes[1].text.endsWith(QString("files restored into %1.").arg(QDir::toNativeSeparators(elsewhere.path()))))
        << boxes[1].text.toStdString();
    for (const Box& box : boxes) {
        // Without this check a box with no owner would pass against a window that was never noted,
        // null being equal to null. The pointers are compared and not followed, so it does not
        // matter whether the forms still exist.
        EXPECT_NE(box.window, nullptr);
        EXPECT_EQ(box.owner, box.window) << box.text.toStdString();
    }
}

} // namespace
