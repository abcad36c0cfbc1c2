// Opening a match without a window: the work File > Open does, called as the tests and benchmarks call it.
#include "app/work/MatchOpening.h"
#include "app/work/MatchFiles.h"
#include "data/MatchData.h"
#include "data/TableLayouts.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/db/TableFile.h"
#include "platform/io/SafeFile.h"
#include "support/HandZip.h"
#include "support/data/ProgramFolderFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// A table file of an older layout: the current layout without its last columns.
db::TableLayout olderLayout(db::TableLayout layout, int dropColumns, const QString& fileName)
{
    layout.columns = layout.columns.mid(0, layout.columns.size() - dropColumns);
    layout.fileName = fileName;
    layout.required.clear();
    return layout;
}

bool exists(const QString& folder, const QString& name)
{
    return QFileInfo(QDir(folder).filePath(name)).isFile();
}

class MatchOpeningTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(program.isValid());
        registry = program.matchesFolder();
        folder = program.path("Matches/5-3-2004");
        ASSERT_TRUE(QDir().mkpath(folder));
        // A match as an older version left it: the tables of today's template but the score cards, and no
        // write-up table.
        const QDir templ(program.templateFolder());
        for (const QString& name : templ.entryList(QDir::Files)) {
            if (!name.startsWith("ScoreCard", Qt::CaseInsensitive)
                && !name.startsWith("Shooters", Qt::CaseInsensitive)) {
                ASSERT_TRUE(QFile::copy(templ.filePath(name), QDir(folder).filePath(name))) << name.toStdString();
            }
        }
    }

    // Writes an old table file of layout into folder, each row its first fields by number.
    void makeOldFile(const QString& in, const db::TableLayout& layout, const QList<QVariantList>& rows)
    {
        QFile::remove(QDir(in).filePath(layout.fileName));
        db::createTableFile(QDir(in).filePath(layout.fileName), layout);
        db::Session session("old");
        db::Database database(&session, "old");
        database.setParams({"Path=" + in});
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

    void makeOldMatch()
    {
        makeOldFile(folder, olderLayout(layouts::scoreCard(), 3, "ScoreCard.db"),
                    {{QString("1001"), QString("BB")}, {QString("1002"), QString("N1")}});
        makeOldFile(registry, olderLayout(layouts::shooters(), 1, "Shooters.db"),
                    {{QString("1001"), QString("Smith"), QString("Al")}});
    }

    ProgramFolderFixture program;
    QString registry;
    QString folder;
};

TEST_F(MatchOpeningTest, AMatchOfAnOlderLayoutOpensUpgradedWithItsRecords)
{
    makeOldMatch();
    TDataModule1 module;
    QString found;
    bool hasNSCards = false;
    MatchOpeningSteps steps;
    steps.scanned = [&](bool has) { hasNSCards = has; };
    ASSERT_TRUE(openMatchFiles(module, folder, found, steps));

    // The registry is looked for beside the match's folder.
    EXPECT_EQ(QDir::cleanPath(found), QDir::cleanPath(registry));
    // The old files are kept under their backup names, the tables have today's layout with their records.
    EXPECT_TRUE(exists(folder, "OldscFormat.db"));
    EXPECT_TRUE(exists(registry, "OldshFormat.db"));
    EXPECT_TRUE(exists(folder, "MWriteup.db"));
    ASSERT_TRUE(module.ScoreCards->active());
    EXPECT_EQ(module.ScoreCards->fieldCount(), layouts::scoreCard().columns.size());
    EXPECT_EQ(module.ScoreCards->recordCount(), 2);
    module.ScoreCards->first();
    EXPECT_EQ(module.ScoreCards->fieldByName("TROVAnumber")->asString(), "1001");
    EXPECT_NE(module.ScoreCards->findField("ForceReport"), nullptr);
    ASSERT_TRUE(module.Shooters->active());
    module.Shooters->first();
    EXPECT_EQ(module.Shooters->fieldByName("LastName")->asString(), "Smith");
    EXPECT_TRUE(module.Aggregates->active());
    EXPECT_TRUE(module.NShooters->active());
    EXPECT_TRUE(hasNSCards);

    // The upgraded match opens again as it stands: nothing more is upgraded.
    module.closeDataSets();
    ASSERT_TRUE(openMatchFiles(module, folder, found));
    EXPECT_FALSE(exists(folder, "OldscFormat2.db"));
    EXPECT_FALSE(exists(registry, "OldshFormat2.db"));
}

TEST_F(MatchOpeningTest, AMissingRegistryIsAskedForUntilFoundOrGivenUp)
{
    makeOldMatch();
    const QString elsewhere = program.path("Elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QDir().rename(registry + "/Shooters.db", elsewhere + "/Shooters.db"));

    TDataModule1 module;
    QStringList asked;
    MatchOpeningSteps steps;
    steps.locateRegistry = [&](const QString& at) -> std::optional<QString> {
        asked << QDir::cleanPath(at);
        if (asked.size() == 1)
            return at; // asked again, as after a refused folder
        if (asked.size() == 2)
            return elsewhere;
        return std::nullopt;
    };
    QString found;
    ASSERT_TRUE(openMatchFiles(module, folder, found, steps));
    EXPECT_EQ(asked, (QStringList{QDir::cleanPath(registry), QDir::cleanPath(registry)}));
    EXPECT_EQ(found, elsewhere);
    EXPECT_TRUE(exists(elsewhere, "OldshFormat.db"));
    EXPECT_TRUE(module.Shooters->active());

    // Given up: false, and no table of the module left open.
    module.closeDataSets();
    QString nowhere = program.path("Nowhere");
    steps.locateRegistry = [](const QString&) -> std::optional<QString> { return std::nullopt; };
    EXPECT_FALSE(openMatchFiles(module, folder, nowhere, steps));
    EXPECT_FALSE(module.ScoreCards->active());
    EXPECT_FALSE(module.Shooters->active());
    // With no one to ask, the opening is given up as well.
    EXPECT_FALSE(openMatchFiles(module, folder, nowhere));
}

// A folder of a match's files alone, as the tests and benchmarks make them: taken without its registry
// when told so, nobody asked, the match's tables open (an older one upgraded) and the registry's closed.
TEST_F(MatchOpeningTest, WithoutRegistryTheMatchOpensAndTheRegistryStaysClosed)
{
    makeOldMatch();
    TDataModule1 module;
    int asked = 0;
    MatchOpeningSteps steps;
    steps.withoutRegistry = true;
    steps.locateRegistry = [&](const QString&) -> std::optional<QString> {
        ++asked;
        return std::nullopt;
    };
    QString own = folder;
    ASSERT_TRUE(openMatchFiles(module, folder, own, steps));
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(own, folder);
    EXPECT_EQ(QDir::cleanPath(module.Database1->folder()), QDir::cleanPath(folder));
    EXPECT_TRUE(module.Database1->connected());
    EXPECT_FALSE(module.Shooters->active());
    ASSERT_TRUE(module.ScoreCards->active());
    EXPECT_EQ(module.ScoreCards->recordCount(), 2);
    EXPECT_NE(module.ScoreCards->findField("ForceReport"), nullptr);
    EXPECT_TRUE(module.Aggregates->active());
    EXPECT_TRUE(module.NShooters->active());
    EXPECT_TRUE(exists(folder, "MWriteup.db"));

    // A registry that is there is opened all the same.
    module.closeDataSets();
    QString beside = registry;
    ASSERT_TRUE(openMatchFiles(module, folder, beside, steps));
    EXPECT_TRUE(module.Shooters->active());
    EXPECT_EQ(asked, 0);
}

// What file writes killed part way left (their named temporaries, as on Windows) goes when the match is
// opened, beside its tables and beside the registry, and when the program starts, in the data folder; a
// write still running keeps its temporary, and the user's files of similar names stay.
TEST_F(MatchOpeningTest, TheTemporariesOfKilledWritesGoAtTheNextOpenOrStart)
{
    makeOldMatch();
    struct Named {
        Named() { io::setNamedTemporaries(true); }
        ~Named() { io::setNamedTemporaries(false); }
    } named;
    const QString killedInMatch = QDir(folder).filePath(".match.ini.k3x9q2.vendro-write");
    const QString killedBesideRegistry = QDir(registry).filePath(".club.ini.a1b2c3.vendro-write");
    const QStringList users = {QDir(folder).filePath("match.ini.AbCdEf"),
                               QDir(registry).filePath(".club.ini.Q1W2E3.vendro-write")};
    for (const QString& path : QStringList{killedInMatch, killedInMatch + ".lck", killedBesideRegistry} + users)
        testsupport::writeTestFile(path, "planted");
    const auto runningTemporaries = [this] {
        return QDir(folder).entryList({".notes.txt.*.vendro-write"}, QDir::Files | QDir::Hidden);
    };
    {
        io::SafeFile running(QDir(folder).filePath("notes.txt"));
        running.open();
        running.write("being written");
        ASSERT_EQ(runningTemporaries().size(), 1);

        TDataModule1 module;
        QString found;
        ASSERT_TRUE(openMatchFiles(module, folder, found));
        EXPECT_FALSE(QFileInfo::exists(killedInMatch));
        EXPECT_FALSE(QFileInfo::exists(killedInMatch + ".lck"));
        EXPECT_FALSE(QFileInfo::exists(killedBesideRegistry));
        EXPECT_EQ(runningTemporaries().size(), 1);
        running.commit();
    }
    EXPECT_TRUE(runningTemporaries().isEmpty());
    EXPECT_EQ(testsupport::readTestFile(QDir(folder).filePath("notes.txt")), "being written");

    const QString killedInDataFolder = QDir(registry).filePath(".Options.ini.z9y8x7.vendro-write");
    testsupport::writeTestFile(killedInDataFolder, "planted");
    RemoveDataFolderLeftovers(registry);
    EXPECT_FALSE(QFileInfo::exists(killedInDataFolder));
    for (const QString& path : users)
        EXPECT_EQ(testsupport::readTestFile(path), "planted") << path.toStdString();
}

} // namespace
