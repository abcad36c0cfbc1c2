/*
 * Exercises the upgrade of table files from an older column layout to the current one, on files
 * written into a match folder. A test writes an old table with makeOldFile, declares the current
 * layout with declared, runs upgradeTableFile on the folder, then compares the file list, raw
 * bytes and the records read back. Success must carry the records over and keep the old file pair
 * under a backup name. Failure must leave the file list as it was before the call, so the list is
 * taken after the old file is written and before the upgrade.
 */
#include "app/work/TableUpgrade.h"
#include "data/TableLayouts.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/db/TableFile.h"
#include "support/data/ProgramFolderFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// The open marks (".lck") of the tables in use come and go with them: no command writes them.
QStringList filesIn(const QString& folder)
{
    // Sorted by name, so two lists can be compared directly; hidden files are included so that a
    // leftover of that kind shows up too.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    names.removeIf([](const QString& name) { return name.endsWith(".lck", Qt::CaseInsensitive); });
    return names;
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    // The marker text keeps a file that cannot be opened from comparing equal to an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A table file of an older layout: the current layout without its last columns, with a ".val" file.
db::TableLayout olderLayout(db::TableLayout layout, int dropColumns, const QString& fileName)
{
    // Only trailing columns go, so column i of the old file is column i of the current layout; the
    // record comparisons depend on that.
    layout.columns = layout.columns.mid(0, layout.columns.size() - dropColumns);
    layout.fileName = fileName;
    // With nothing required, the old file can hold records the current layout refuses, such as a
    // competitor without a last name.
    layout.required.clear();
    return layout;
}

class TableUpgradeTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running on a folder that does not exist.
    void SetUp() override
    {
        ASSERT_TRUE(program.isValid());
        folder = program.path("Matches/5-3-2004");
        ASSERT_TRUE(QDir().mkpath(folder));
    }

    // Writes the table and its ".val", then appends the rows through the engine. A row may be
    // shorter than the layout: its remaining columns are simply not set.
    void makeOldFile(const db::TableLayout& layout, const QList<QVariantList>& rows)
    {
        db::createTableFile(QDir(folder).filePath(layout.fileName), layout);
        QFile val(QDir(folder).filePath(QFileInfo(layout.fileName).completeBaseName() + ".val"));
        ASSERT_TRUE(val.open(QIODevice::WriteOnly));
        // A fixed text tells the kept ".val" apart from the one the upgrade takes from the
        // template folder.
        val.write("old val");
        val.close();
        db::Database database(&session, "old");
        database.setParams({"Path=" + folder});
        database.open();
        db::Table table(&database, layout.fileName);
        table.open();
        for (const QVariantList& row : rows) {
            table.append();
            for (int i = 0; i < row.size(); ++i)
                table.field(i)->setValue(row[i]);
            table.post();
        }
    }

    // The data module's declaration of a table: every column, "Converted" calculated where asked.
    std::unique_ptr<db::Table> declared(const db::TableLayout& layout, const QString& calculated = {})
    {
        // The table is never opened; it only carries the declaration to the upgrade. It points to
        // layoutDb, so it must not outlive the fixture.
        auto table = std::make_unique<db::Table>(&layoutDb, layout.fileName);
        for (const db::ColumnDef& c : layout.columns) {
            if (c.name == calculated)
                table->addCalcField(c.name, c.type, c.size);
            else
                table->addField(c, layout.required.contains(c.name));
        }
        return table;
    }

    // Declares no fields before opening, so the columns read are the file's own, in file order.
    // Tests can therefore check the column count as well as the values.
    QList<QVariantList> readAll(const QString& fileName)
    {
        db::Database database(&session, "read");
        database.setParams({"Path=" + folder});
        database.open();
        db::Table table(&database, fileName);
        table.open();
        QList<QVariantList> rows;
        for (table.first(); !table.eof(); table.next()) {
            QVariantList row;
            for (int i = 0; i < table.fieldCount(); ++i)
                row << table.field(i)->value();
            rows << row;
        }
        return rows;
    }

    ProgramFolderFixture program;
    QString folder;
    // Declared before layoutDb, which holds its address, and so destroyed after it.
    db::Session session{"TROVAsession"};
    db::Database layoutDb{&session, "layouts"};
};

TEST_F(TableUpgradeTest, EveryOldRecordLandsInTheColumnOfTheSameNumberAndTheOldFilesAreKept)
{
    const db::TableLayout current = layouts::scoreCard();
    const db::TableLayout old = olderLayout(current, 3, "ScoreCard.DB"); // no MatReportRank, SORank, ForceReport
    QList<QVariantList> rows;
    for (int r = 0; r < 3; ++r) {
        QVariantList row;
        for (int i = 0; i < old.columns.size(); ++i) {
            // Values depend on both row and column, so a shifted column or swapped record is
            // noticed: in row 2, column 5 a number is 205, a text "2-5" cut to the column size, a
            // Boolean true.
            switch (old.columns[i].type) {
            case db::FieldType::String: row << QString("%1-%2").arg(r).arg(i).left(old.columns[i].size); break;
            case db::FieldType::Boolean: row << bool((r + i) % 2); break;
            default: row << double(r * 100 + i); break;
            }
        }
        rows << row;
    }
    rows[1][0] = QString("007"); // text stays text
    makeOldFile(old, rows);
    const QByteArray oldBytes = contents(QDir(folder).filePath("ScoreCard.DB"));

    auto layout = declared(current, "Converted");
    const QString backup = upgradeTableFile(ScoreCardUpgrade, folder, program.templateFolder(), *layout, &session);

    EXPECT_EQ(backup, "OldscFormat");
    // The list is exact: the old "ScoreCard.DB" has given way to "ScoreCard.db", and a work file
    // left behind would fail the test.
    EXPECT_EQ(filesIn(folder), (QStringList{"OldscFormat.db", "OldscFormat.val", "ScoreCard.db", "ScoreCard.val"}));
    EXPECT_EQ(contents(QDir(folder).filePath("OldscFormat.db")), oldBytes);
    EXPECT_EQ(contents(QDir(folder).filePath("OldscFormat.val")), "old val");
    EXPECT_EQ(contents(QDir(folder).filePath("ScoreCard.val")),
              contents(QDir(program.templateFolder()).filePath("ScoreCard.val")));

    const QList<QVariantList> got = readAll("ScoreCard.db");
    ASSERT_EQ(got.size(), 3);
    // The column declared as calculated above. The old file holds a value there, yet the upgraded
    // file must leave it blank.
    const int convertedColumn = 12;
    for (int r = 0; r < 3; ++r) {
        ASSERT_EQ(got[r].size(), current.columns.size());
        for (int i = 0; i < current.columns.size(); ++i) {
            if (i >= old.columns.size() || i == convertedColumn)
                EXPECT_FALSE(got[r][i].isValid()) << "row " << r << " column " << i;
            else
                EXPECT_EQ(got[r][i], rows[r][i]) << "row " << r << " column " << i;
        }
    }

    // The upgraded file opens with every declared column.
    db::Database database(&session, "check");
    database.setParams({"Path=" + folder});
    database.open();
    // Asked for as ".DB" although the folder now lists ".db": the name must be found in either
    // case.
    auto check = std::make_unique<db::Table>(&database, "ScoreCard.DB");
    for (const db::ColumnDef& c : current.columns)
        check->addField(c);
    EXPECT_NO_THROW(check->open());
}

TEST_F(TableUpgradeTest, AnEarlierBackupIsNeverOverwritten)
{
    const db::TableLayout current = layouts::aggScores();
    makeOldFile(olderLayout(current, 2, "AggScores.db"), {{QString("1"), QString("Smith, Al")}});
    // Differs from "OldaFormat.db" only in case and must still count as taken.
    QFile earlier(QDir(folder).filePath("oldaformat.DB"));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("first backup");
    earlier.close();
    // A lone ".val", even an empty one, also takes its number. With the first name and number 2
    // gone, the next backup is "OldaFormat3".
    QFile earlierVal(QDir(folder).filePath("OldaFormat2.val"));
    ASSERT_TRUE(earlierVal.open(QIODevice::WriteOnly));
    earlierVal.close();

    auto layout = declared(current);
    // Asking for the name reserves nothing: the upgrade on the next line arrives at the same one.
    EXPECT_EQ(upgradeBackupName(AggScoresUpgrade, folder), "OldaFormat3");
    EXPECT_EQ(upgradeTableFile(AggScoresUpgrade, folder, program.templateFolder(), *layout, &session), "OldaFormat3");

    EXPECT_EQ(contents(QDir(folder).filePath("oldaformat.DB")), "first backup");
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath("OldaFormat3.db")));
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath("OldaFormat3.val")));
    ASSERT_EQ(readAll("AggScores.db").size(), 1);
    EXPECT_EQ(readAll("AggScores.db")[0][1], "Smith, Al");
}

// A record the current layout refuses (here a competitor without a last name, now required) fails the
// whole upgrade: the old files stay where they were, unchanged, and nothing of the attempt is left.
TEST_F(TableUpgradeTest, AFailedUpgradeLeavesTheTableAsItWas)
{
    const db::TableLayout current = layouts::shooters();
    const db::TableLayout old = olderLayout(current, 1, "Shooters.db");
    QVariantList good{QString("100"), QString("Smith"), QString("Al")};
    // Placed second, so the refusal comes after a record the layout accepts and there is a partial
    // result to clear away.
    QVariantList bad{QString("101"), QVariant(), QString("Bo")};
    makeOldFile(old, {good, bad});
    const QStringList before = filesIn(folder);
    const QByteArray oldBytes = contents(QDir(folder).filePath("Shooters.db"));

    auto layout = declared(current);
    EXPECT_THROW(upgradeTableFile(ShootersUpgrade, folder, program.templateFolder(), *layout, &session), db::Error);

    EXPECT_EQ(filesIn(folder), before);
    EXPECT_EQ(contents(QDir(folder).filePath("Shooters.db")), oldBytes);
    EXPECT_EQ(readAll("Shooters.db").size(), 2);
}

TEST_F(TableUpgradeTest, AMissingTemplateFailsWithTheCopyMessageAndChangesNothing)
{
    const db::TableLayout current = layouts::scoreCard();
    makeOldFile(olderLayout(current, 1, "ScoreCard.db"), {{QString("1")}});
    // Only the ".val" of the template is removed: one missing file of the pair is enough to stop
    // the upgrade.
    QFile::remove(QDir(program.templateFolder()).filePath("ScoreCard.val"));
    const QStringList before = filesIn(folder);

    auto layout = declared(current, "Converted");
    try {
        upgradeTableFile(ScoreCardUpgrade, folder, program.templateFolder(), *layout, &session);
        // Not fatal, so the file list below is still checked when no error was thrown.
        ADD_FAILURE() << "the upgrade went on without its template";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().startsWith("Cannot open file")) << e.what();
    }
    EXPECT_EQ(filesIn(folder), before);
}

} // namespace
