// Restore Matches against hand-made archives: what it refuses (changing nothing), names in any
// language, a restore that fails or dies at each of its steps and what the next start or the next
// restore makes of it; and Backup Matches asking once before it replaces an archive.
#include "app/Main.h"
#include "app/Program.h"
#include "data/MatchData.h"
#include "platform/db/Types.h"
#include "platform/sys/Registry.h"
#include "registration/BkupForm.h"
#include "registration/work/MatchBackup.h"
#include "registration/work/RestoreJournal.h"
#include "support/FullDisk.h"
#include "support/HandZip.h"
#include "support/Links.h"
#include "support/PeerProcess.h"
#include "support/QStringPrint.h"
#include "support/SwapRace.h"
#include "support/TemporaryRegistry.h"
#include "support/data/ProgramFolderFixture.h"
#include "support/ui/DialogScript.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <cerrno>

#include <unistd.h>

#include <clocale>
#include <optional>

#include <iostream>

using testsupport::writeTestFile;

namespace {

// The files below a folder with the start of the hash of each: what a failure prints of two trees.
std::string treeHashes(const QString& folder)
{
    QString listing;
    const auto hashes = testsupport::treeHashes(folder);
    for (auto it = hashes.begin(); it != hashes.end(); ++it)
        listing += it.key() + ' ' + QString::fromLatin1(it.value().toHex().left(8)) + '\n';
    return listing.toStdString();
}

const char* const kChildArchive = "VENDRO_RESTORE_CHILD_ARCHIVE";
const char* const kChildTarget = "VENDRO_RESTORE_CHILD_TARGET";
const char* const kChildRegistry = "VENDRO_RESTORE_CHILD_REGISTRY";
const char* const kChildKillAt = "VENDRO_RESTORE_CHILD_KILL_AT";
const char* const kChildFailAt = "VENDRO_RESTORE_CHILD_FAIL_AT";
constexpr int kKilled = 7;

QStringList stagingFolders(const QString& folder)
{
    return QDir(folder).entryList({".restore*"}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// A key pressed and let go on the widget, as the keyboard sends it.
void typeKey(QWidget* widget, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

QString pendingRecord()
{
    return ui::RegistryKey("Restore").readString("Pending").value_or(QString());
}

// Fails (db::Error "injected failure at ...") at the step named failAt, and ends the process at killAt.
void hookSteps(const QString& killAt, const QString& failAt, const QString& secondFailAt = {})
{
    setRestoreStepHook([=](const QString& step) {
        if (step == killAt) {
            std::cout.flush();
            ::_exit(kKilled);
        }
        if (step == failAt || (!secondFailAt.isEmpty() && step == secondFailAt))
            throw db::Error("injected failure at " + step);
    });
}

} // namespace

// The restore in a process of its own, which a test ends at a named step as a crash or power cut would.
TEST(RestoreChild, DISABLED_RunsARestore)
{
    const QString archivePath = qEnvironmentVariable(kChildArchive);
    if (archivePath.isEmpty())
        GTEST_SKIP() << "runs only as the child of a test";
    ui::setRegistryFolder(qEnvironmentVariable(kChildRegistry));
    hookSteps(qEnvironmentVariable(kChildKillAt), qEnvironmentVariable(kChildFailAt));
    RestoreRequest request;
    request.archivePath = archivePath;
    request.targetFolder = qEnvironmentVariable(kChildTarget);
    request.confirmReplace = [] { return true; };
    try {
        const RestoreResult result = RestoreArchive(request);
        std::cout << "CHILD:restored " << result.files << std::endl;
    } catch (const db::Error& error) {
        std::cout << "CHILD:error " << error.what() << std::endl;
    }
    setRestoreStepHook({});
}

namespace {

// A data folder with a match that another workstation might have open, the club settings and the
// registry; the program folder's Template beside it.
class RestoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(program.isValid());
        ASSERT_TRUE(registry.isValid());
        data = program.matchesFolder();
        writeTestFile(path("Vendro.ini"), "[Club]\nName=Rimfire\n");
        QDir().mkpath(path("12-6-2004"));
        for (const char* name : {"ScoreCard.db", "ScoreCard.val", "AggScores.db", "AggScores.val", "NShooters.db"})
            ASSERT_TRUE(QFile::copy(QDir(program.templateFolder()).filePath(name), path(QString("12-6-2004/") + name)));
        writeTestFile(path("12-6-2004/match.ini"), "[Format]\nBB=True\n");
    }
    void TearDown() override
    {
        setRestoreStepHook({});
        script.verify();
    }
    QString path(const QString& relative) const { return QDir(data).filePath(relative); }
    RestoreRequest restoreOf(const QString& archivePath, const QString& target)
    {
        RestoreRequest request;
        request.archivePath = archivePath;
        request.targetFolder = target;
        request.confirmReplace = [this] {
            ++questions;
            return true;
        };
        request.tell = [this](const QString& message) { told << message; };
        return request;
    }
    QString handZip(const QList<testsupport::HandEntry>& entries)
    {
        const QString archivePath = QDir(outside.path()).filePath(QString("hand%1.vka").arg(++archives));
        EXPECT_TRUE(testsupport::writeHandZip(archivePath, entries));
        return archivePath;
    }
    // Backs the data folder up as it is now, into an archive outside it.
    QString backup()
    {
        const QString archivePath = QDir(outside.path()).filePath(QString("backup%1.vka").arg(++archives));
        BackupDataFolder(data, archivePath, 0, {});
        return archivePath;
    }

    ProgramFolderFixture program;
    testsupport::TemporaryRegistry registry;
    testsupport::DialogScript script;
    QTemporaryDir outside;
    QString data;
    int archives = 0;
    int questions = 0;
    QStringList told;
};

// Each archive holds a harmless file first, so a restore that took any part of it would show.
TEST_F(RestoreTest, OnlyFilesOfTheDataFolderComeInAndARefusalChangesNothing)
{
    ASSERT_TRUE(QFile::link(QDir(outside.path()).filePath("elsewhere.ini"), path("link.ini")));
    QDir().mkpath(QDir(outside.path()).filePath("elsewhere"));
    ASSERT_TRUE(QFile::link(QDir(outside.path()).filePath("elsewhere"), path("linked")));
    const QByteArray bytes = "[Club]\nName=From the archive\n";
    const struct {
        const char* label;
        QList<testsupport::HandEntry> entries;
        const char* reason;
    } cases[] = {
        {"a file over a match folder", {{"Matches/Vendro.ini", bytes}, {"Matches/12-6-2004", bytes}},
         "12-6-2004 is a folder, and the archive holds a file of that name."},
        {"a file over a link", {{"Matches/Vendro.ini", bytes}, {"Matches/link.ini", bytes}}, "link.ini is not a regular file."},
        {"a file into a linked folder", {{"Matches/Vendro.ini", bytes}, {"Matches/linked/x.ini", bytes}}, "linked is not a folder."},
        {"the program's template", {{"Matches/Vendro.ini", bytes}, {"Template/ScoreCard.db", bytes}},
         "the entry \"Template/ScoreCard.db\" lies outside the folder Matches"},
        {"a hidden folder beside the data folder", {{"Matches/Vendro.ini", bytes}, {".replaced/0", bytes}},
         "the entry \".replaced/0\" lies outside the folder Matches"},
        {"a hidden folder in the data folder", {{"Matches/Vendro.ini", bytes}, {"Matches/.replaced/0", bytes}},
         "the entry \"Matches/.replaced/0\" lies in a hidden folder"},
        {"a table's journal", {{"Matches/Vendro.ini", bytes}, {"Matches/12-6-2004/ScoreCard.db-journal", bytes}},
         "is a working file of the database engine"},
        {"an open mark", {{"Matches/Vendro.ini", bytes}, {"Matches/12-6-2004/ScoreCard.LCK", bytes}},
         "is a working file of the database engine"},
        {"one file twice", {{"Matches/Vendro.ini", bytes}, {"Matches/Vendro.ini", "[Club]\n"}},
         "the archive holds \"Matches/Vendro.ini\" twice"},
        {"one file under two spellings", {{"Matches/Vendro.ini", bytes}, {"matches/VENDRO.INI", "[Club]\n"}},
         "the archive holds \"Matches/Vendro.ini\" and \"matches/VENDRO.INI\", one file under two spellings"},
        {"a file and a folder of one name", {{"Matches/Vendro.ini", bytes}, {"Matches/Vendro.ini/x", bytes}},
         "the entry \"Matches/Vendro.ini\" is both a file and a folder"},
    };
    const auto before = treeHashes(program.programFolder());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        if (testsupport::plantsALink(c.label) && !testsupport::linksAreMade())
            continue;
        const QString archivePath = handZip(c.entries);
        try {
            RestoreArchive(restoreOf(archivePath, program.programFolder()));
            ADD_FAILURE() << "was restored";
        } catch (const db::Error& error) {
            EXPECT_NE(error.message().indexOf(c.reason), -1) << error.what();
        }
        EXPECT_EQ(treeHashes(program.programFolder()), before);
        EXPECT_TRUE(stagingFolders(data).isEmpty());
        EXPECT_EQ(questions, 0);
    }
    EXPECT_TRUE(pendingRecord().isEmpty());
    EXPECT_TRUE(told.isEmpty());

    // Into a folder without "Matches": a refused archive leaves it as empty as it was.
    QTemporaryDir empty;
    EXPECT_THROW(RestoreArchive(restoreOf(handZip(cases[3].entries), empty.path())), db::Error);
    EXPECT_TRUE(QDir(empty.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

// "Müller.txt" in the archive, "Clé" as the target: packed, restored into an empty folder and again
// over itself, whatever the locale of the process.
TEST_F(RestoreTest, NamesInAnyLanguageRestoreIntoAFolderInAnyLanguage)
{
    // As a program started without a language setting runs: the C locale.
    struct CLocale {
        std::string previous = setlocale(LC_ALL, nullptr);
        CLocale() { setlocale(LC_ALL, "C"); }
        ~CLocale() { setlocale(LC_ALL, previous.c_str()); }
    } cLocale;
    writeTestFile(path(QString::fromUtf8("12-6-2004/Müller.txt")), "lady 1\n");
    writeTestFile(path(QString::fromUtf8("Clé.ini")), "[Club]\n");
    const QString archivePath = backup();
    const std::string original = treeHashes(data);
    const int files = int(testsupport::treeHashes(data).size());

    const QString target = QDir(outside.path()).filePath(QString::fromUtf8("Clé"));
    ASSERT_TRUE(QDir().mkpath(target));
    const RestoreResult fresh = RestoreArchive(restoreOf(archivePath, target));
    EXPECT_EQ(fresh.files, files);
    EXPECT_EQ(treeHashes(QDir(target).filePath("Matches")), original);

    writeTestFile(QDir(target).filePath(QString::fromUtf8("Matches/12-6-2004/Müller.txt")), "changed\n");
    const RestoreResult over = RestoreArchive(restoreOf(archivePath, target));
    EXPECT_EQ(over.files, files);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(treeHashes(QDir(target).filePath("Matches")), original);
    EXPECT_TRUE(stagingFolders(QDir(target).filePath("Matches")).isEmpty());
}

// A stale journal beside a table that is replaced would be rolled into the new table at its next open.
TEST_F(RestoreTest, AReplacedTableTakesItsStaleJournalWithIt)
{
    const QString archivePath = backup();
    const int files = int(testsupport::treeHashes(data).size());
    writeTestFile(path("12-6-2004/ScoreCard.db-journal"), "left by a writer that died");
    const RestoreResult result = RestoreArchive(restoreOf(archivePath, program.programFolder()));
    EXPECT_EQ(result.files, files) << "the journal is not counted as restored";
    EXPECT_FALSE(QFileInfo::exists(path("12-6-2004/ScoreCard.db-journal")));
}

// The data folder before the restore differs from the archive in every file: one changed, one gone, one
// added since; "wholly before" and "wholly after" can each be told from the other.
class InterruptedRestore : public RestoreTest {
protected:
    void SetUp() override
    {
        RestoreTest::SetUp();
        archivePath = backup();
        auto packed = testsupport::treeHashes(data);
        files = packed.size();
        for (const QString& name : packed.keys())
            writeTestFile(path(name), "changed since the backup: " + name.toUtf8());
        QFile::remove(path("12-6-2004/AggScores.val"));
        writeTestFile(path("12-6-2004/added.txt"), "made after the backup");
        changed = testsupport::treeHashes(data).keys();
        before = treeHashes(data);
        packed.insert("12-6-2004/added.txt", testsupport::treeHashes(data).value("12-6-2004/added.txt"));
        after.clear();
        for (auto it = packed.begin(); it != packed.end(); ++it)
            after += (it.key() + ' ' + QString::fromLatin1(it.value().toHex().left(8)) + '\n').toStdString();
    }
    // Runs the restore in a child process that fails at failAt and ends itself at killAt.
    int runChild(const QString& killAt, const QString& failAt = {})
    {
        const testsupport::ChildEnvironment environment{{kChildArchive, archivePath},
                                                        {kChildTarget, program.programFolder()},
                                                        {kChildRegistry, registry.folder()},
                                                        {kChildKillAt, killAt},
                                                        {kChildFailAt, failAt}};
        const testsupport::TestProgramRun run = testsupport::runTestProgram("RestoreChild.DISABLED_RunsARestore",
                                                                            environment);
        EXPECT_TRUE(run.ended);
        childOutput = run.output;
        return run.exitCode;
    }
    // The next start of the program, as main() makes it, with its messages answered by the script.
    void nextStart()
    {
        StartProgram();
        delete DataModule1;
        delete MainForm;
    }
    QString archivePath;
    int files = 0;         // the files of the archive
    QStringList changed;   // the files of the data folder before the restore
    std::string before;
    std::string after;
    QString childOutput;
};

TEST_F(InterruptedRestore, DiedAtAnyStepIsWhollyUndoneOrFinishedAtTheNextStart)
{
    const QString from = QString("A restore from %1 into %2").arg(QDir::toNativeSeparators(archivePath),
                                                                  QDir::toNativeSeparators(program.programFolder()));
    const QString nothing = from + " stopped before it changed anything; its temporary files were removed.";
    const QString finished = from + QString(" was interrupted; it has now been finished: %1 files restored.").arg(files);
    const struct {
        QString step;
        bool wholeAfter;
        QString message;
    } cases[] = {
        {"staged", false, nothing},
        {"read", false, nothing},
        {"journal written", true, finished},
        {"aside 1", true, finished},
        {"moved 1", true, finished},
        {"aside 4", true, finished},
        {"moved 6", true, finished},
        {QString("aside %1").arg(files), true, finished}, // the last file of the archive
        {"placed", true, finished},
        {"done", true, from + QString(" was finished: %1 files restored.").arg(files)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step.toStdString());
        ASSERT_EQ(runChild(c.step), kKilled) << childOutput.toStdString();
        EXPECT_FALSE(pendingRecord().isEmpty()) << "the staging folder is recorded for the next start";
        script.expectMessage(ui::mtWarning, c.message);
        nextStart();
        script.verify();
        EXPECT_EQ(treeHashes(data), c.wholeAfter ? after : before);
        EXPECT_TRUE(stagingFolders(data).isEmpty());
        EXPECT_TRUE(pendingRecord().isEmpty());
        // The same start again: nothing left to tell.
        nextStart();
        // Back to the state before for the next case.
        for (const QString& name : testsupport::treeHashes(data).keys())
            QFile::remove(path(name));
        for (const QString& name : changed)
            writeTestFile(path(name), name == "12-6-2004/added.txt" ? QByteArray("made after the backup")
                                                                     : "changed since the backup: " + name.toUtf8());
        ASSERT_EQ(treeHashes(data), before);
    }
}

// A failure part way (here injected while the third file is being set aside) puts every file back; a
// failure of that undoing too leaves the journal, and the next start finishes the undoing.
TEST_F(InterruptedRestore, AFailurePartWayPutsEveryFileBack)
{
    hookSteps({}, "aside 3");
    try {
        RestoreArchive(restoreOf(archivePath, program.programFolder()));
        ADD_FAILURE() << "restored";
    } catch (const db::Error& error) {
        EXPECT_EQ(error.message().toStdString(), "injected failure at aside 3");
    }
    EXPECT_EQ(treeHashes(data), before);
    EXPECT_TRUE(stagingFolders(data).isEmpty());
    EXPECT_TRUE(pendingRecord().isEmpty());

    hookSteps({}, "aside 3", "undone 2");
    try {
        RestoreArchive(restoreOf(archivePath, program.programFolder()));
        ADD_FAILURE() << "restored";
    } catch (const db::Error& error) {
        EXPECT_EQ(error.message().toStdString(), "injected failure at aside 3. Not every file could be put back "
                                   "(injected failure at undone 2); that is done at the next start.");
    }
    EXPECT_NE(treeHashes(data), before);
    EXPECT_EQ(stagingFolders(data).size(), 1);
    setRestoreStepHook({});
    script.expectMessage(ui::mtWarning, QString("A restore from %1 into %2 failed and was interrupted while it was being undone; "
                                                "it has now been undone: nothing was restored.")
                                            .arg(QDir::toNativeSeparators(archivePath), QDir::toNativeSeparators(program.programFolder())));
    nextStart();
    EXPECT_EQ(treeHashes(data), before);
    EXPECT_TRUE(stagingFolders(data).isEmpty());
    EXPECT_TRUE(pendingRecord().isEmpty());
}

// The next restore into the same data folder finishes the one that died first and says so, then does
// its own; a restore running in another process is left to it.
TEST_F(InterruptedRestore, TheNextRestoreFinishesTheEarlierOneFirst)
{
    ASSERT_EQ(runChild("moved 2"), kKilled);
    ui::RegistryKey("Restore").writeString("Pending", {}); // found in the data folder even without its record
    writeTestFile(path("Vendro.ini"), "[Club]\nName=Changed before the second restore\n");
    const RestoreResult result = RestoreArchive(restoreOf(archivePath, program.programFolder()));
    EXPECT_EQ(told, QStringList({QString("A restore from %1 into %2 was interrupted; it has now been finished: %3 files restored.")
                                     .arg(QDir::toNativeSeparators(archivePath), QDir::toNativeSeparators(program.programFolder()))
                                     .arg(files)}));
    EXPECT_EQ(result.files, files);
    EXPECT_EQ(treeHashes(data), after);
    EXPECT_TRUE(stagingFolders(data).isEmpty());

    // A restore alive in another process is not touched: its staging folder is marked as its own.
    {
        std::unique_ptr<RestoreJournal> running = std::make_unique<RestoreJournal>(data, archivePath, program.programFolder());
        told.clear();
        EXPECT_TRUE(RecoverInterruptedRestores({data}).messages.isEmpty());
        EXPECT_EQ(stagingFolders(data).size(), 1);
        try {
            RestoreArchive(restoreOf(archivePath, program.programFolder()));
            ADD_FAILURE() << "restored beside a running restore";
        } catch (const db::Error& error) {
            EXPECT_EQ(error.message().toStdString(), QString("Cannot restore: an earlier restore into %1 is not finished.").arg(QDir::toNativeSeparators(data)).toStdString());
        }
    }
    EXPECT_TRUE(stagingFolders(data).isEmpty());
}

// The window of Restore Matches tells what an earlier restore became before its own end message, and
// counts only the files it put in place.
TEST_F(InterruptedRestore, TheRestoreWindowTellsBothOutcomes)
{
    ASSERT_EQ(runChild("aside 2"), kKilled);
    script.expectOpenFile(archivePath);
    script.expectSaveFile(QDir(program.programFolder()).filePath("mailinglist.db"));
    script.expectModal("BackupForm", [](QDialog& dialog) {
        static_cast<TBackupForm&>(dialog).BitBtn1->click();
        return dialog.result();
    });
    script.expectMessage(ui::mtWarning, "it has now been finished", ui::mrOk, testsupport::TextMatch::Contains);
    script.expectModal("SureDlgForm", [](QDialog&) { return int(ui::mrYes); });
    script.expectMessage(ui::mtInformation, QString("%1 files restored into %2.").arg(files).arg(QDir::toNativeSeparators(program.programFolder())));
    TBackupForm form;
    form.PrepareRestore(data);
    ui::ShowModal(form);
    EXPECT_EQ(treeHashes(data), after);
}

namespace {

// A journal written by the test into a staging folder of its own: what a folder planted in the data
// folder, or copied in from elsewhere, may hold.
struct PlantedMove {
    QString fresh;       // below the staging folder's "new"
    QString destination; // absolute
};

class PlantedJournal : public RestoreTest {
protected:
    void SetUp() override
    {
        RestoreTest::SetUp();
        writeTestFile(QDir(outside.path()).filePath("victim.txt"), "a file of the user's, outside the data folder");
        writeTestFile(QDir(outside.path()).filePath("folder/held.txt"), "inside a folder outside");
    }
    // The staging folder "<Matches>/.restore-planted" with its new files and its journal.
    // The journal carries this installation's id unless another is given.
    QString plant(const QString& state, const QString& target, const QList<PlantedMove>& moves, const QStringList& folders = {},
                  const std::optional<QString>& installation = {})
    {
        const QString staging = path(".restore-planted");
        QDir().mkpath(QDir(staging).filePath("old"));
        QByteArray text = "Vendro restore journal 1\nstate " + state.toUtf8() + "\ninstallation "
                          + QUrl::toPercentEncoding(installation.value_or(InstallationId())) + "\narchive -\ntarget "
                          + QUrl::toPercentEncoding(target) + "\n";
        for (const QString& made : folders)
            text += "folder " + QUrl::toPercentEncoding(made) + "\n";
        for (const PlantedMove& move : moves) {
            const QString fresh = QDir(QDir(staging).filePath("new")).filePath(move.fresh);
            if (!QFileInfo::exists(fresh))
                writeTestFile(fresh, "planted " + move.fresh.toUtf8());
            text += "move 1 " + QUrl::toPercentEncoding(move.fresh) + ' ' + QUrl::toPercentEncoding(move.destination) + "\n";
        }
        writeTestFile(QDir(staging).filePath("journal"), text);
        return staging;
    }
    void nextStart()
    {
        StartProgram();
        delete DataModule1;
        delete MainForm;
    }
    // The next start refuses the journal of staging with its message, and nothing changes in the data
    // folder, in the journal's folder or outside.
    void expectRefusedAtNextStart(const QString& staging)
    {
        const auto outsideBefore = testsupport::treeHashes(outside.path());
        const auto dataBefore = testsupport::treeHashes(data);
        const auto stagingBefore = testsupport::treeHashes(staging);
        script.expectMessage(ui::mtWarning, QString("The folder %1 holds a restore journal that was not made by a restore into this "
                                                    "data folder. It was left as it is and no file was moved; the folder may be deleted.")
                                                .arg(QDir::toNativeSeparators(staging)));
        nextStart();
        script.verify();
        EXPECT_EQ(testsupport::treeHashes(outside.path()), outsideBefore) << "no file outside changed";
        EXPECT_EQ(testsupport::treeHashes(data), dataBefore) << "nothing in the data folder moved either";
        EXPECT_EQ(testsupport::treeHashes(staging), stagingBefore) << "the journal's folder is left as it is";
    }
};

} // namespace

// A journal acts only inside the data folder that holds it: one that names a file outside, directly or
// through a link, or that was made for another folder, moves nothing and is named to the user.
TEST_F(PlantedJournal, AJournalThatReachesOutsideTheDataFolderMovesNothing)
{
    const QString out = outside.path();
    const QString program = this->program.programFolder();
    ASSERT_TRUE(QFile::link(QDir(out).filePath("folder"), path("linked")));
    const struct {
        const char* label;
        std::function<QString()> make; // plants the journal, returns its folder
    } cases[] = {
        {"destination outside", [&] { return plant("moving", program, {{"Matches/a.txt", path("a.txt")}, {"Matches/b.txt", QDir(out).filePath("victim.txt")}}); }},
        {"destination through a linked folder", [&] { return plant("moving", program, {{"Matches/held.txt", path("linked/held.txt")}}); }},
        {"destination climbing out", [&] { return plant("moving", program, {{"Matches/x.txt", path("12-6-2004/../../x.txt")}}); }},
        {"destination is a link", [&] {
             EXPECT_TRUE(QFile::link(QDir(out).filePath("victim.txt"), path("12-6-2004/victim.lnk")));
             return plant("moving", program, {{"Matches/v.txt", path("12-6-2004/victim.lnk")}});
         }},
        {"new file through a link", [&] {
             QDir().mkpath(path(".restore-planted/new"));
             EXPECT_TRUE(QFile::link(QDir(out).filePath("folder"), path(".restore-planted/new/sub")));
             return plant("moving", program, {{"sub/held.txt", path("12-6-2004/held.txt")}});
         }},
        {"set-aside files through a link", [&] {
             QDir().mkpath(path(".restore-planted"));
             EXPECT_TRUE(QFile::link(QDir(out).filePath("folder"), path(".restore-planted/old")));
             return plant("moving", program, {{"Matches/ScoreCard.db", path("12-6-2004/ScoreCard.db")}});
         }},
        {"a folder made outside", [&] { return plant("moving", program, {{"Matches/n.txt", path("n.txt")}}, {QDir(out).filePath("made")}); }},
        {"target another folder", [&] { return plant("moving", out, {{"Matches/ScoreCard.db", path("12-6-2004/ScoreCard.db")}}); }},
        {"target another folder, reading", [&] { return plant("reading", out, {}); }},
        {"undoing outside", [&] { return plant("undoing", program, {{"Matches/b.txt", QDir(out).filePath("victim.txt")}}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        if (testsupport::plantsALink(c.label) && !testsupport::linksAreMade())
            continue;
        const QString staging = c.make();
        expectRefusedAtNextStart(staging);
        EXPECT_FALSE(QFileInfo::exists(QDir(out).filePath("made")));
        QDir(staging).removeRecursively();
        QFile::remove(path("12-6-2004/victim.lnk"));
    }
}

// The same check lets a genuine journal through: a restore killed while moving is finished at the next
// start, also when the program folder is reached through a link.
TEST_F(PlantedJournal, AGenuineJournalIsStillFinished)
{
    writeTestFile(QDir(outside.path()).filePath("restored.txt"), "");
    // Through a link where the system makes one; on Windows the journal names the program folder itself.
    const QString linkedProgram = testsupport::linksAreMade() ? QDir(outside.path()).filePath("program-link")
                                                              : program.programFolder();
    if (testsupport::linksAreMade()) {
        ASSERT_TRUE(QFile::link(program.programFolder(), linkedProgram));
    }
    const QString linkedData = QDir(linkedProgram).filePath("Matches");
    plant("moving", linkedProgram, {{"Matches/new.txt", QDir(linkedData).filePath("12-6-2004/new.txt")},
                                    {"Matches/Vendro.ini", QDir(linkedData).filePath("Vendro.ini")}},
          {QDir(linkedData).filePath("12-6-2004")});
    script.expectMessage(ui::mtWarning, "it has now been finished: 2 files restored.", ui::mrOk, testsupport::TextMatch::Contains);
    nextStart();
    EXPECT_EQ(testsupport::readTestFile(path("12-6-2004/new.txt")), "planted Matches/new.txt");
    EXPECT_EQ(testsupport::readTestFile(path("Vendro.ini")), "planted Matches/Vendro.ini");
    EXPECT_TRUE(stagingFolders(data).isEmpty());
}

// Only the installation that began a restore finishes it by itself. One that another installation (or
// anyone who can write in the data folder) left is named with the question: No leaves it as it is, Yes
// finishes it. A staging folder without a journal is removed only when this installation recorded it.
TEST_F(PlantedJournal, AJournalOfAnotherInstallationIsFinishedOnlyWhenTheUserSaysSo)
{
    const auto plantOther = [&](const QString& installation) {
        return plant("moving", program.programFolder(), {{"Matches/Vendro.ini", path("Vendro.ini")}}, {}, installation);
    };
    const QString before = testsupport::readTestFile(path("Vendro.ini"));
    for (const QString& installation : {QString("another-installation"), QString()}) {
        SCOPED_TRACE(installation.toStdString());
        const QString staging = plantOther(installation);
        const auto stagingBefore = testsupport::treeHashes(staging);
        const QString question = QString("A restore from  into %1 was not begun by this installation: another installation, or anyone "
                                         "who can write in the data folder, left its journal in %2. Finish it now? No leaves it as it "
                                         "is; the folder may then be deleted.")
                                     .arg(QDir::toNativeSeparators(program.programFolder()), QDir::toNativeSeparators(staging));
        script.expectMessage(ui::mtConfirmation, question, ui::mrNo);
        nextStart();
        script.verify();
        EXPECT_EQ(testsupport::readTestFile(path("Vendro.ini")), before);
        EXPECT_EQ(testsupport::treeHashes(staging), stagingBefore) << "left as it is";

        // During a restore into the data folder no one is asked: it is named and left.
        EXPECT_EQ(RecoverInterruptedRestores({data}).messages,
                  QStringList(question.left(question.indexOf(" Finish it now?"))
                              + " It was left as it is and no file was moved; the folder may be deleted."));
        EXPECT_EQ(testsupport::treeHashes(staging), stagingBefore);

        script.expectMessage(ui::mtConfirmation, question, ui::mrYes);
        script.expectMessage(ui::mtWarning, "it has now been finished: 1 files restored.", ui::mrOk, testsupport::TextMatch::Contains);
        nextStart();
        script.verify();
        EXPECT_EQ(testsupport::readTestFile(path("Vendro.ini")), "planted Matches/Vendro.ini");
        EXPECT_TRUE(stagingFolders(data).isEmpty());
        writeTestFile(path("Vendro.ini"), before.toUtf8());
    }

    // A staging folder with no journal: this installation's own (recorded) goes; any other is named.
    const QString bare = path(".restore-bare");
    writeTestFile(QDir(bare).filePath("new/Matches/notes.txt"), "someone's files");
    script.expectMessage(ui::mtWarning, QString("The folder %1 holds no restore journal of this installation. It was left as it is; "
                                                "the folder may be deleted.")
                                            .arg(QDir::toNativeSeparators(bare)));
    nextStart();
    script.verify();
    EXPECT_TRUE(QFileInfo::exists(QDir(bare).filePath("new/Matches/notes.txt")));
    ui::RegistryKey("Restore").writeString("Pending", bare);
    nextStart();
    EXPECT_FALSE(QFileInfo::exists(bare));
}

// A journal's own moves must not open a way out: a staged folder holding a link, moved in by one move,
// would let a later move delete or write a file wherever the link points. A staged tree holding a link
// anywhere is refused as a whole before anything moves.
TEST_F(PlantedJournal, AStagedLinkMovedInIsNeverFollowed)
{
    const QString out = outside.path();
    const QString program = this->program.programFolder();
    const QString staging = path(".restore-planted");
    const auto journalOf = [&](const QList<QByteArray>& moves) {
        QByteArray text = "Vendro restore journal 1\nstate moving\narchive -\ntarget " + QUrl::toPercentEncoding(program) + "\n";
        for (const QByteArray& move : moves)
            text += "move " + move + "\n";
        writeTestFile(QDir(staging).filePath("journal"), text);
    };
    const auto stagedFolderWithLink = [&] {
        QDir().mkpath(QDir(staging).filePath("old"));
        QDir().mkpath(QDir(staging).filePath("new/Matches/d"));
        EXPECT_TRUE(QFile::link(QDir(out).filePath("folder"), QDir(staging).filePath("new/Matches/d/x")));
    };
    const auto encoded = [](const QString& text) { return QUrl::toPercentEncoding(text); };
    const struct {
        const char* label;
        std::function<void()> make;
    } cases[] = {
        {"the link's folder moved in, then a file deleted through it", [&] {
             stagedFolderWithLink();
             journalOf({"0 " + encoded("Matches/d") + ' ' + encoded(path("d")), "1 - " + encoded(path("d/x/held.txt"))});
         }},
        {"the link's folder moved in, then a file written through it", [&] {
             stagedFolderWithLink();
             writeTestFile(QDir(staging).filePath("new/Matches/w.txt"), "written through the link");
             journalOf({"0 " + encoded("Matches/d") + ' ' + encoded(path("d")),
                        "0 " + encoded("Matches/w.txt") + ' ' + encoded(path("d/x/written.txt"))});
         }},
        {"a staged file that is a link", [&] {
             QDir().mkpath(QDir(staging).filePath("old"));
             QDir().mkpath(QDir(staging).filePath("new/Matches"));
             EXPECT_TRUE(QFile::link(QDir(out).filePath("victim.txt"), QDir(staging).filePath("new/Matches/v.txt")));
             journalOf({"0 " + encoded("Matches/v.txt") + ' ' + encoded(path("12-6-2004/v.txt"))});
         }},
        {"a link among the files set aside", [&] {
             QDir().mkpath(QDir(staging).filePath("old"));
             EXPECT_TRUE(QFile::link(QDir(out).filePath("victim.txt"), QDir(staging).filePath("old/0")));
             writeTestFile(QDir(staging).filePath("new/Matches/Vendro.ini"), "planted");
             journalOf({"1 " + encoded("Matches/Vendro.ini") + ' ' + encoded(path("Vendro.ini"))});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        c.make();
        expectRefusedAtNextStart(staging);
        EXPECT_EQ(testsupport::readTestFile(QDir(out).filePath("folder/held.txt")), "inside a folder outside");
        EXPECT_FALSE(QFileInfo::exists(QDir(out).filePath("folder/written.txt")));
        EXPECT_FALSE(QFileInfo::exists(path("d")) || QFileInfo(path("d")).isSymLink()) << "nothing was moved in";
        QDir(staging).removeRecursively();
    }
}

// Each move is checked just before it is made, with the links of that moment: a link that appears on the
// way of a later move (here after the first move) stops the restore, which is undone, before anything is
// written outside.
TEST_F(RestoreTest, AMoveThroughALinkThatAppearedMeanwhileIsRefusedAndUndone)
{
    writeTestFile(QDir(outside.path()).filePath("folder/held.txt"), "inside a folder outside");
    const auto outsideBefore = testsupport::treeHashes(outside.path());
    const QString before = testsupport::readTestFile(path("Vendro.ini"));
    {
        RestoreJournal journal(data, QDir(outside.path()).filePath("some.vka"), program.programFolder());
        writeTestFile(QDir(journal.freshFolder()).filePath("Matches/Vendro.ini"), "restored settings");
        writeTestFile(QDir(journal.freshFolder()).filePath("Matches/sub/held.txt"), "written through the link");
        QDir().mkpath(path("sub"));
        setRestoreStepHook([&](const QString& step) {
            if (step == "moved 1") {
                QDir(path("sub")).removeRecursively();
                EXPECT_TRUE(QFile::link(QDir(outside.path()).filePath("folder"), path("sub")));
            }
        });
        try {
            journal.place({{path("Vendro.ini"), "Matches/Vendro.ini", true}, {path("sub/held.txt"), "Matches/sub/held.txt", false}});
            ADD_FAILURE() << "the move through the link was made";
        } catch (const db::Error& error) {
            EXPECT_TRUE(error.message().contains(QDir::toNativeSeparators(path("sub/held.txt")))) << error.what();
        }
        setRestoreStepHook({});
    }
    EXPECT_EQ(testsupport::treeHashes(outside.path()), outsideBefore);
    EXPECT_EQ(testsupport::readTestFile(path("Vendro.ini")), before) << "the first move was undone";
    EXPECT_TRUE(stagingFolders(data).isEmpty());
}

// The save dialog asks whether an existing archive is to be replaced; the program does not ask again.
TEST_F(RestoreTest, BackupOverAnExistingArchiveAsksOnce)
{
    const QString archivePath = QDir(outside.path()).filePath("weekly.vka");
    writeTestFile(archivePath, "an earlier archive");
    ui::setSaveFileHandler({}); // the real save dialog
    QStringList questionsAsked;
    QTimer driver;
    bool typed = false;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            if (!typed) {
                typed = true;
                name->selectAll();
                typeKey(name, 0, archivePath);
            }
            // Return from a timer of its own: the question it brings up runs an event loop of its own,
            // in which this timer goes on answering. A first Return may only close the completion list.
            QTimer::singleShot(0, name, [name] { typeKey(name, Qt::Key_Return, "\r"); });
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            questionsAsked << box->text();
            box->button(QMessageBox::Yes)->click();
        }
    });
    driver.start(50);
    script.expectModal("BackupForm", [](QDialog& dialog) {
        static_cast<TBackupForm&>(dialog).BitBtn1->click();
        return dialog.result();
    });
    script.expectMessage(ui::mtInformation, "Backup complete:", ui::mrOk, testsupport::TextMatch::Prefix);
    TBackupForm form;
    form.PrepareBackup(data);
    ui::ShowModal(form);
    driver.stop();
    EXPECT_TRUE(typed);
    ASSERT_EQ(questionsAsked.size(), 1) << questionsAsked.join(" | ").toStdString();
    EXPECT_NE(questionsAsked.first().indexOf("already exists"), -1) << questionsAsked.first().toStdString();
    auto [code, output] = testsupport::runUnzip({"-t", archivePath});
    EXPECT_EQ(code, 0) << output.toStdString();
}

// A restore that meets a full disk says so, without the hidden folder it unpacks into, and changes nothing.
TEST_F(RestoreTest, AFullDiskInTheUnpackSaysSoAndChangesNothing)
{
    const QString archivePath = backup();
    const auto before = treeHashes(program.programFolder());
    testsupport::FailingWrites failing;
    try {
        RestoreArchive(restoreOf(archivePath, program.programFolder()));
        ADD_FAILURE() << "restored onto a full disk";
    } catch (const db::Error& error) {
        EXPECT_TRUE(
            error.message().startsWith("Cannot restore: The disk is full: " + QDir::toNativeSeparators("Matches/")))
            << error.what();
        EXPECT_TRUE(error.message().endsWith(" cannot be unpacked. Nothing was changed.")) << error.what();
        EXPECT_FALSE(error.message().contains(".restore")) << error.what();
    }
    EXPECT_EQ(treeHashes(program.programFolder()), before);
    EXPECT_EQ(questions, 0);
}

// The same on a real disk with no byte free: the system's own words for it are not shown, nor is any
// path of the hidden folder the restore stages its files in.
TEST_F(RestoreTest, ARestoreOntoADiskWithNoByteFreeSaysTheDiskIsFull)
{
    const QString archivePath = backup();
    testsupport::SmallDisk disk(256 * 1024);
    if (!disk.isMounted())
        GTEST_SKIP() << "a tmpfs cannot be mounted here";
    ASSERT_TRUE(QDir().mkpath(QDir(disk.folder()).filePath("Matches")));
    disk.fill(0);
    const auto before = treeHashes(disk.folder());
    try {
        RestoreArchive(restoreOf(archivePath, disk.folder()));
        ADD_FAILURE() << "restored onto a full disk";
    } catch (const db::Error& error) {
        EXPECT_TRUE(error.message().contains("The disk is full")) << error.what();
        EXPECT_FALSE(error.message().contains(qt_error_string(ENOSPC))) << error.what();
        EXPECT_FALSE(error.message().contains(".restore")) << error.what();
    }
    EXPECT_EQ(treeHashes(disk.folder()), before);
}

// An archive that holds no folder "Matches" on top is not a backup: the refusal says what one holds.
TEST_F(RestoreTest, AnArchiveWithoutTheDataFolderIsRefusedSayingWhatABackupHolds)
{
    const QString holds = "A backup holds the folder Matches: the competitor registry and one folder for each match.";
    const struct {
        const char* label;
        QList<testsupport::HandEntry> entries;
        QString message;
    } cases[] = {
        {"files at the top", {{"Vendro.ini", "[Club]\n"}, {"ScoreCard.db", "cards"}},
         "Cannot read archive: the entry \"Vendro.ini\" lies outside the folder Matches. " + holds},
        {"another folder", {{"Backup/Vendro.ini", "[Club]\n"}},
         "Cannot read archive: the entry \"Backup/Vendro.ini\" lies outside the folder Matches. " + holds},
        {"a file named Matches", {{"Matches", "[Club]\n"}},
         "Cannot read archive: the entry \"Matches\" lies outside the folder Matches. " + holds},
    };
    const auto before = treeHashes(program.programFolder());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        try {
            RestoreArchive(restoreOf(handZip(c.entries), program.programFolder()));
            ADD_FAILURE() << "was restored";
        } catch (const db::Error& error) {
            EXPECT_EQ(error.message(), c.message);
        }
        EXPECT_EQ(treeHashes(program.programFolder()), before);
    }
}

} // namespace

namespace {

// A folder d/x of the data folder and a link d/y to a folder outside it trade places without pause, and
// a journal of this installation (its id copied, its folder recorded: what anyone who can write in the
// data folder could plant after a restore of ours died) has one move through d/x. Whichever the moment,
// the recovery moves nothing outside, and each time names what became of the journal.
TEST_F(RestoreTest, AJournalWhoseWayALinkKeepsSwappingIntoNeverActsOutside)
{
    const QString out = QDir(outside.path()).filePath("private");
    writeTestFile(QDir(out).filePath("f.txt"), "the director's own file");
    const auto outsideBefore = testsupport::treeHashes(outside.path());
    const QString staging = path(".restore-race");
    const QString archive = QDir(outside.path()).filePath("race.vka");
    QDir().mkpath(path("d/x"));
    ASSERT_TRUE(QFile::link(out, path("d/y")));
    const auto plant = [&] {
        QDir(staging).removeRecursively();
        QDir().mkpath(QDir(staging).filePath("old"));
        writeTestFile(QDir(staging).filePath("new/Matches/d/x/f.txt"), "restored");
        writeTestFile(path("d/x/f.txt"), "inside the data folder");
        writeTestFile(QDir(staging).filePath("journal"),
                      "Vendro restore journal 1\nstate moving\ninstallation " + QUrl::toPercentEncoding(InstallationId())
                          + "\narchive " + QUrl::toPercentEncoding(archive) + "\ntarget "
                          + QUrl::toPercentEncoding(program.programFolder()) + "\nmove 1 "
                          + QUrl::toPercentEncoding("Matches/d/x/f.txt") + ' ' + QUrl::toPercentEncoding(path("d/x/f.txt"))
                          + "\n");
        ui::RegistryKey("Restore").writeString("Pending", staging);
    };
    // Between rounds: d/x the folder, d/y the link, whatever the last swap left.
    const auto putBack = [&] {
        for (const char* name : {"d/x", "d/y"}) {
            if (QFileInfo(path(name)).isSymLink())
                QFile::remove(path(name));
        }
        if (QFileInfo(path("d/y")).isDir()) {
            ASSERT_TRUE(QDir().rename(path("d/y"), path("d/x")));
        }
        QDir().mkpath(path("d/x"));
        ASSERT_TRUE(QFile::link(out, path("d/y")));
    };
    int finished = 0, stopped = 0, refused = 0;
    testsupport::SwapRace race(path("d/x"), path("d/y"));
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        race.pause();
        putBack();
        plant();
        race.resume();
        const RecoveryReport report = RecoverInterruptedRestores({data});
        race.pause();
        ASSERT_EQ(testsupport::treeHashes(outside.path()), outsideBefore) << "a file outside was touched";
        ASSERT_EQ(report.messages.size(), 1) << report.messages.join(" | ").toStdString();
        const QString message = report.messages.first();
        if (message.contains("it has now been finished"))
            ++finished;
        else if (message.contains("could not be finished"))
            ++stopped;
        else if (message.startsWith(QString("The folder %1 holds a restore journal").arg(QDir::toNativeSeparators(staging))))
            ++refused;
        else
            ADD_FAILURE() << message.toStdString();
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(archive)) || message.contains(QDir::toNativeSeparators(staging)))
            << message.toStdString();
    }
    std::cout << "[ race     ] " << race.swaps() << " swaps; finished inside " << finished << ", stopped at the link " << stopped
              << ", refused before moving " << refused << std::endl;
}

} // namespace
