// File > New over an existing match, ended at every copy, rename and deletion it makes: after the next
// start and Open the match is wholly the old one (its cards with their aggregates) or wholly the new one
// (empty), every table of it present, the old folder's other files kept, and no hidden folder left.
#include "app/Main.h"
#include "app/work/MatchFiles.h"
#include "data/MatchData.h"
#include "platform/db/Paths.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/Dialogs.h"
#include "support/CrashPoints.h"
#include "support/TemporaryRegistry.h"
#include "support/app/MainWindowFixture.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <iostream>
#include <utility>
#include <vector>

namespace {

const char* kChild = "NewMatchCrashChild.DISABLED_Run";
const QDate kDate(2004, 3, 5);
const char* kMatch = "5-3-2004";

// The settings File > New writes for the new match: a State match, so that they differ from the old one's.
void writeNewSettings(const QString& folder)
{
    MatchSettings s;
    s.LocalMatch = false;
    s.StateMatch = true;
    s.HasBB = true;
    s.Rounds = 60;
    s.AwardPlaces = 3;
    s.CurrentMatchDate = kDate;
    ui::IniFile ini(QDir(folder).filePath("match.ini"));
    writeNewMatchSettings(s, [&ini](const QString& section, const QString& key, const QString& value) {
        ini.WriteString(section, key, value);
    });
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A program folder whose "Matches" holds a Local match of a hundred cards, each with its aggregate row,
// the copy an upgrade kept ("OldscFormat.db"), a club's own file, and the tables the match made later.
class NewMatchCrash : public testsupport::MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(form->CreateMatchDirectory(kDate, [](const QString& folder) {
            ui::IniFile ini(QDir(folder).filePath("match.ini"));
            ini.WriteString("Format", "LocalMatch", "True");
            ini.WriteString("Format", "BB", "True");
        }));
        const QString folder = matchFolder();
        ASSERT_TRUE(form->OpenMatchDatabase(folder));
        for (int i = 0; i < 100; ++i) {
            const QString number = QStringLiteral("N%1").arg(i);
            db::Table* cards = DataModule1->ScoreCards;
            cards->append();
            cards->fieldByName("TROVAnumber")->setAsString(number);
            cards->fieldByName("Kind")->setAsString("BB");
            cards->fieldByName("Event")->setAsString("P");
            cards->fieldByName("Total")->setAsFloat(20 + i % 20);
            cards->fieldByName("Shooter")->setAsString(QStringLiteral("Shooter %1 (%2)").arg(i).arg(number));
            cards->post();
            db::Table* aggregates = DataModule1->Aggregates;
            aggregates->append();
            aggregates->fieldByName("TROVAnumber")->setAsString(number);
            aggregates->fieldByName("Kind")->setAsString("BB");
            aggregates->fieldByName("Shooter")->setAsString(QStringLiteral("Shooter %1 (%2)").arg(i).arg(number));
            aggregates->post();
        }
        closeMatch();
        ASSERT_TRUE(QFile::copy(QDir(folder).filePath("ScoreCard.db"), QDir(folder).filePath("OldscFormat.db")));
        ASSERT_TRUE(QFile::copy(QDir(program.templateFolder()).filePath("ScoreCard.val"), QDir(folder).filePath("OldscFormat.val")));
        QFile notes(QDir(folder).filePath("club-notes.txt"));
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly) && notes.write("range officers: Pat, Ann\n") > 0);
        notes.close();
        for (const char* later : {"HighScores.db", "HighScores.val", "ShootOff.db", "ShootOff.val"})
            ASSERT_TRUE(QFile::copy(QDir(program.templateFolder()).filePath(later), QDir(folder).filePath(later)));
    }

    QString matchFolder(const QString& programFolder = {}) const
    {
        return QDir(QDir(programFolder.isEmpty() ? program.programFolder() : programFolder).filePath("Matches")).filePath(kMatch);
    }

    void closeMatch()
    {
        form->CloseScoreDataSets();
        DataModule1->closeDataSets();
        DataModule1->Database2->close();
        DataModule1->Database1->close();
    }

    // What the next start and Open leave: every table of the match folder, its settings file, the names
    // of its files, and the hidden folders of "Matches".
    testsupport::FolderTables afterNextStart(const QString& work)
    {
        ui::setProgramFolder(work);
        const QString matches = QDir(work).filePath("Matches");
        const QString folder = matchFolder(work);
        RemoveDataFolderLeftovers(matches);
        form->ShootersFolder.clear();
        form->MatchFolder = folder;
        QStringList opened;
        try {
            opened << (form->OpenMatchDatabase(folder) ? "opened" : "not opened");
            opened << QString::number(DataModule1->ScoreCards->recordCount());
        } catch (const std::exception& error) {
            opened << QStringLiteral("failed: %1").arg(QString::fromUtf8(error.what()));
        }
        closeMatch();
        ui::setProgramFolder(program.programFolder());

        testsupport::FolderTables tables = testsupport::readFolderTables(folder);
        tables.insert("<OPEN>", opened);
        tables.insert("<MATCH.INI>", QString::fromUtf8(contents(QDir(folder).filePath("match.ini"))).split('\n'));
        tables.insert("<CLUB-NOTES.TXT>", {QString::fromUtf8(contents(QDir(folder).filePath("club-notes.txt")))});
        QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        files.removeIf([](const QString& name) {
            return name.endsWith(".lck", Qt::CaseInsensitive) || name.endsWith("-journal", Qt::CaseInsensitive);
        });
        tables.insert("<FILES>", files);
        tables.insert("<HIDDEN FOLDERS>", QDir(matches).entryList({".*"}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot));
        return tables;
    }
};

TEST_F(NewMatchCrash, EveryCopyRenameAndDeletionLeavesTheOldMatchOrTheNewOne)
{
    const QString prepared = program.programFolder();
    const auto prepare = [&prepared](const QString& work) {
        for (const QString& name : QDir(work).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            const QString path = QDir(work).filePath(name);
            if (QFileInfo(path).isDir())
                QDir(path).removeRecursively();
            else
                QFile::remove(path);
        }
        testsupport::copyFolderFiles(prepared, work);
    };
    // The states the sweep compares with: the old match (a hundred cards) and the new one (none).
    QTemporaryDir probe;
    prepare(probe.path());
    const testsupport::FolderTables before = afterNextStart(probe.path());
    ASSERT_EQ(before.value("<OPEN>"), (QStringList{"opened", "100"}));
    ASSERT_EQ(before.value("AGGSCORES.DB").size(), 100);

    // The files File > New writes whole go through the system's own temporaries, and through named ones
    // as on Windows (where the system's own are named), which a kill leaves for the next start and Open.
    const std::vector<std::pair<const char*, QMap<QString, QString>>> writers = {
#ifndef Q_OS_WIN
        {"the system's own temporaries", {}},
#endif
        {"named temporaries", testsupport::namedTemporariesInChild()},
    };
    for (const auto& [writer, environment] : writers) {
        SCOPED_TRACE(writer);
        const testsupport::CrashSweep result = testsupport::sweepCrashPoints(
            kChild, prepare, [this](const QString& work) { return afterNextStart(work); }, environment);
        EXPECT_GT(result.events, 20) << "the command made almost no step";
        EXPECT_TRUE(result.problems.isEmpty()) << result.problems.join('\n').toStdString();
        std::cout << "File > New over a match of 100 cards, " << writer << ": ended at each of " << result.events
                  << " copies, renames and deletions, " << result.problems.size()
                  << " left neither the old match nor the new one" << std::endl;
    }

    // The new match as a finished command leaves it: empty, the old folder's other files carried over.
    prepare(probe.path());
    const testsupport::CrashRun whole = testsupport::runCrashChild(kChild, probe.path(), 0);
    ASSERT_TRUE(whole.finished) << whole.output.toStdString();
    const testsupport::FolderTables after = afterNextStart(probe.path());
    EXPECT_EQ(after.value("<OPEN>"), (QStringList{"opened", "0"}));
    EXPECT_TRUE(after.value("AGGSCORES.DB").isEmpty());
    EXPECT_EQ(after.value("OLDSCFORMAT.DB"), before.value("OLDSCFORMAT.DB"));
    EXPECT_EQ(after.value("<CLUB-NOTES.TXT>"), before.value("<CLUB-NOTES.TXT>"));
    EXPECT_TRUE(after.value("<FILES>").contains("OldscFormat.val"));
    for (const char* gone : {"HighScores.db", "ShootOff.db", "ShootOff.val"})
        EXPECT_FALSE(after.value("<FILES>").contains(gone)) << gone;
    EXPECT_TRUE(after.value("<MATCH.INI>").join("\n").contains("StateMatch=True")) << after.value("<MATCH.INI>").join("\n").toStdString();
    EXPECT_TRUE(after.value("<HIDDEN FOLDERS>").isEmpty());
}

// A work folder a killed File > New left while the match folder was set aside in it: the next start puts
// the old match back when the new one was not whole yet, and the new one in place when it was. Neither is
// removed before its match folder holds it.
TEST_F(NewMatchCrash, TheNextStartUndoesOrFinishesASwapCutShort)
{
    const QString matches = program.matchesFolder();
    const QString folder = matchFolder();
    const QByteArray oldCards = contents(QDir(folder).filePath("ScoreCard.db"));
    const QByteArray newCards = contents(QDir(program.templateFolder()).filePath("ScoreCard.db"));
    ASSERT_NE(oldCards, newCards);
    for (bool whole : {false, true}) {
        SCOPED_TRACE(whole ? "the new match whole" : "the new match half built");
        const QString work = QDir(matches).filePath(QStringLiteral(".%1%2abcdef").arg(kMatch, newMatchWorkInfix));
        ASSERT_TRUE(QDir().mkpath(QDir(work).filePath(newMatchBuilt)));
        ASSERT_TRUE(QFile::copy(QDir(program.templateFolder()).filePath("ScoreCard.db"), QDir(work).filePath("new/ScoreCard.db")));
        if (whole) {
            ASSERT_TRUE(QFile(QDir(work).filePath(newMatchWhole)).open(QIODevice::WriteOnly));
        }
        ASSERT_TRUE(QDir().rename(folder, QDir(work).filePath(newMatchReplaced)));

        RemoveDataFolderLeftovers(matches);
        EXPECT_FALSE(QFileInfo::exists(work));
        EXPECT_EQ(contents(QDir(folder).filePath("ScoreCard.db")), whole ? newCards : oldCards);
        EXPECT_EQ(QFileInfo::exists(QDir(folder).filePath("club-notes.txt")), !whole);
    }
}

// The child: File > New's replacement of the folder, "Yes" answered to "Confirm Match Restart", on the
// parent's copy of the program folder.
TEST(NewMatchCrashChild, DISABLED_Run)
{
    const QString work = testsupport::crashFolder();
    testsupport::TemporaryRegistry registry;
    ui::setProgramFolder(work);
    TMainForm form;
    TDataModule1 module;
    ui::setModalHandler([](QDialog& dialog) { return dialog.objectName() == "ConfirmOverwrite" ? int(ui::mrYes) : int(ui::mrCancel); });
    testsupport::runCrashCommand([&] {
        if (!form.CreateMatchDirectory(kDate, writeNewSettings))
            throw db::Error("File > New was declined");
    });
}

} // namespace
