// Update Match Data with a new number, ended at every write, sync and deletion of its commit: the registry
// in the data folder and every table of the match folder below it are wholly as before or wholly as after,
// and after the next start and Open no super-journal of the killed commit is left.
#include "app/AddShooterForm.h"
#include "app/work/MatchFiles.h"
#include "data/MatchData.h"
#include "platform/db/Leftovers.h"
#include "platform/db/Table.h"
#include "platform/ui/Dialogs.h"
#include "support/CrashPoints.h"
#include "support/QStringPrint.h"
#include "support/ui/GridTyping.h"
#include "support/work/MatchOpeningFixture.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <iostream>

namespace {

const char* kChild = "ShooterUpdateCrashChild.DISABLED_Run";
const char* kMatch = "16-12-2026";

void addRow(db::Table* t, std::initializer_list<std::pair<const char*, QVariant>> values)
{
    t->append();
    for (const auto& [name, value] : values)
        t->fieldByName(name)->setValue(value);
    t->post();
}

// A data folder holding the registry, and a match below it: O'Neil (A1) has two cards, an aggregate row,
// a relay slot and a registration; Smith (B2) a card and a row.
TEST(ShooterUpdateCrash, ANewNumberIsWhollyInTheRegistryAndTheMatchOrWhollyOut)
{
    QTemporaryDir data;
    const QString match = QDir(data.path()).filePath(kMatch);
    {
        testsupport::TemplateMatchFolder made;
        ASSERT_TRUE(QDir(data.path()).mkpath(kMatch));
        testsupport::copyFolderFiles(made.path(), match);
    }
    // The registry's files are the data folder's.
    for (const QString& name : QDir(match).entryList({"Shooters.*"}, QDir::Files))
        ASSERT_TRUE(QFile::rename(QDir(match).filePath(name), QDir(data.path()).filePath(name))) << name.toStdString();
    {
        TDataModule1 module(nullptr);
        testsupport::connectDataModule(module, match, data.path());
        for (db::Table* t : {module.ScoreCards, module.Aggregates, module.Relays, module.Registered, module.Shooters})
            t->open();
        addRow(module.Shooters, {{"TROVAnumber", "A1"}, {"LastName", "O'Neil"}, {"FirstName", "Pat"}, {"NRAmbr", true}});
        addRow(module.Shooters, {{"TROVAnumber", "B2"}, {"LastName", "Smith"}, {"FirstName", "Ann"}});
        for (const char* kind : {"BB", "SB"})
            addRow(module.ScoreCards, {{"TROVAnumber", "A1"}, {"Kind", kind}, {"Event", "P"}, {"Shooter", "O'Neil: Pat (A1 NRA)"}});
        addRow(module.ScoreCards, {{"TROVAnumber", "B2"}, {"Kind", "BB"}, {"Event", "P"}, {"Shooter", "Smith: Ann (B2)"}});
        addRow(module.Aggregates, {{"TROVAnumber", "A1"}, {"Shooter", "O'Neil: Pat (A1 NRA)"}, {"Kind", "BB"}});
        addRow(module.Aggregates, {{"TROVAnumber", "B2"}, {"Shooter", "Smith: Ann (B2)"}, {"Kind", "BB"}});
        addRow(module.Relays, {{"TROVAnumber", "A1"}, {"LastName", "O'Neil"}, {"FirstName", "Pat"}, {"Relay", 1}});
        addRow(module.Registered, {{"TROVAnumber", "A1"}, {"LastName", "O'Neil"}, {"FirstName", "Pat"}});
        module.closeDataSets();
    }

    // What the next start and Open leave: the tables, and any super-journal of the killed commit (none
    // may stay, whatever state its journals were left in).
    const QString prepared = data.path();
    const auto prepare = [&prepared](const QString& work) {
        for (const QString& folder : {work, QDir(work).filePath(kMatch)})
            for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
                QFile::remove(QDir(folder).filePath(name));
        testsupport::copyFolderFiles(prepared, work);
    };
    const auto afterNextStart = [](const QString& work) {
        const QString match = QDir(work).filePath(kMatch);
        RemoveDataFolderLeftovers(work);
        db::removeStaleSuperJournals(match, {work});
        testsupport::FolderTables tables = testsupport::readFolderTables(work);
        QStringList left;
        for (const QString& folder : {work, match})
            for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
                if (db::isSuperJournalName(name))
                    left << name;
        if (!left.isEmpty())
            tables.insert("<SUPER-JOURNALS LEFT>", left);
        return tables;
    };
    const testsupport::CrashSweep result = testsupport::sweepCrashPoints(kChild, prepare, afterNextStart);
    EXPECT_GT(result.events, 5) << "the command wrote almost nothing";
    EXPECT_TRUE(result.problems.isEmpty()) << result.problems.join('\n').toStdString();
    std::cout << "Update Match Data: ended at each of " << result.events << " points, " << result.problems.size()
              << " left a mixed registry and match" << std::endl;
}

// The child: the editor opened on A1 as Edit opens it, "a9" typed into the number box, "Update Match Data"
// clicked, on the parent's copy of the data folder.
TEST(ShooterUpdateCrashChild, DISABLED_Run)
{
    const QString data = testsupport::crashFolder();
    // The tables open before the command, as in the editor: their connections must go through the shim
    // already (opening writes nothing; the count starts again with the command).
    testsupport::armCrashPoints();
    TDataModule1 module(nullptr);
    testsupport::connectDataModule(module, QDir(data).filePath(kMatch), data);
    module.ScoreCards->open();
    module.Aggregates->open();
    module.Shooters->open();
    ASSERT_TRUE(module.Shooters->findKey({"A1"}));
    module.Shooters->edit();
    TAddShooter dialog;
    dialog.Panel3->show();
    testsupport::bringUp(dialog);
    QTest::mouseClick(dialog.DBEdit1, Qt::LeftButton);
    QTest::keyClick(dialog.DBEdit1, Qt::Key_A, Qt::ControlModifier);
    testsupport::typeKeys(dialog, "a9");
    QStringList shown;
    ui::setMessageHandler([&shown](const QString& text, ui::MsgType, ui::Buttons) {
        shown << text;
        return int(ui::mrOk);
    });
    testsupport::runCrashCommand([&] {
        QTest::mouseClick(dialog.Button1, Qt::LeftButton);
        if (!shown.isEmpty())
            throw db::Error(shown.join('\n'));
        if (dialog.result() != int(ui::mrOk))
            throw db::Error("the editor did not close");
    });
}

} // namespace
