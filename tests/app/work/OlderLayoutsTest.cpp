// The kept match folders of older table layouts (tests/data/older-layouts), each opened as File > Open
// opens a match: every table of an older layout comes out in today's layout with every record, each old
// column in the column of its number, the columns it lacked blank, and the old files kept.
#include "support/data/OlderLayouts.h"
#include "app/work/MatchOpening.h"
#include "data/MatchData.h"
#include "data/ScoringRules.h"
#include "data/TableLayouts.h"
#include "platform/db/Table.h"
#include "support/data/ProgramFolderFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using olderlayouts::OlderMatch;

QString keptFolder(const OlderMatch& match)
{
    return QDir(QStringLiteral(VENDRO_TEST_DATA_DIR "/older-layouts")).filePath(QString::fromLatin1(match.folder));
}

// Copies the files of from and its folders into to.
bool copyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    bool copied = false;
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(file));
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(file, target))
            return false;
        QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
        copied = true;
    }
    return copied;
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool isBlank(const QVariant& value)
{
    return !value.isValid() || value.isNull();
}

// A value as read back is the one written: numbers by their value, whatever width the engine reads them in.
bool sameValue(const QVariant& got, const QVariant& want)
{
    if (isBlank(want) || isBlank(got))
        return isBlank(want) && isBlank(got);
    if (want.typeId() == QMetaType::Double || want.typeId() == QMetaType::Int)
        return got.toDouble() == want.toDouble();
    if (want.typeId() == QMetaType::Bool)
        return got.typeId() == QMetaType::Bool && got.toBool() == want.toBool();
    return got.toString() == want.toString();
}

// Every record of table, in its order, against rows: the first oldColumns columns of each row (all of them
// when 0), blank beyond; the calculated fields are left to the caller.
void expectRecords(db::DataSet& table, const db::TableLayout& layout, const QList<QVariantList>& rows, int oldColumns)
{
    ASSERT_TRUE(table.active()) << layout.fileName.toStdString();
    EXPECT_EQ(table.recordCount(), rows.size()) << layout.fileName.toStdString();
    int r = 0;
    for (table.first(); !table.eof() && r < rows.size(); table.next(), ++r) {
        for (int c = 0; c < layout.columns.size(); ++c) {
            const db::Field* field = table.fieldByName(layout.columns[c].name);
            if (field->calculated())
                continue;
            const QVariant want = oldColumns == 0 || c < oldColumns ? rows[r].value(c) : QVariant();
            EXPECT_TRUE(sameValue(field->value(), want))
                << layout.fileName.toStdString() << " record " << r << " " << layout.columns[c].name.toStdString()
                << ": " << field->value().toString().toStdString() << ", written " << want.toString().toStdString();
        }
    }
}

} // namespace

namespace olderlayouts {
void PrintTo(const OlderMatch& match, std::ostream* out)
{
    *out << match.folder;
}
} // namespace olderlayouts

namespace {

class OlderLayoutTest : public ::testing::TestWithParam<OlderMatch> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(program.isValid());
        ASSERT_TRUE(copyTree(keptFolder(GetParam()), program.matchesFolder())) << keptFolder(GetParam()).toStdString();
        folder = QDir(program.matchesFolder()).filePath(olderlayouts::matchFolderName);
        match.Rounds = 60;
        module.setOpenMatch(&match);
    }

    // The backup an upgrade keeps of a table of an older layout, the file as it was; none for today's.
    void expectBackup(const QString& in, const QString& table, const QString& backup, int oldColumns)
    {
        const QString kept = QDir(keptFolder(GetParam())).filePath(QDir(program.matchesFolder()).relativeFilePath(in));
        if (oldColumns == 0) {
            EXPECT_FALSE(QFileInfo::exists(QDir(in).filePath(backup + ".db"))) << backup.toStdString();
            EXPECT_EQ(contents(QDir(in).filePath(table + ".db")), contents(QDir(kept).filePath(table + ".db")));
            return;
        }
        EXPECT_EQ(contents(QDir(in).filePath(backup + ".db")), contents(QDir(kept).filePath(table + ".db")));
        EXPECT_EQ(contents(QDir(in).filePath(backup + ".val")), contents(QDir(kept).filePath(table + ".val")));
    }

    ProgramFolderFixture program{false};
    QString folder;
    OpenMatch match = OpenMatch::noMatch();
    TDataModule1 module;
};

TEST_P(OlderLayoutTest, OpensUpgradedWithEveryCard)
{
    const OlderMatch& old = GetParam();
    QString registry;
    bool hasNSCards = false;
    MatchOpeningSteps steps;
    steps.scanned = [&](bool has) { hasNSCards = has; };
    ASSERT_TRUE(openMatchFiles(module, folder, registry, steps));
    EXPECT_EQ(QDir::cleanPath(registry), QDir::cleanPath(program.matchesFolder()));

    expectBackup(folder, "ScoreCard", "OldscFormat", old.scoreCardColumns);
    expectBackup(folder, "AggScores", "OldaFormat", old.aggScoresColumns);
    expectBackup(registry, "Shooters", "OldshFormat", old.shootersColumns);
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath("MWriteup.db")));

    const QList<QVariantList> cards = olderlayouts::cards();
    const QList<db::ColumnDef> columns = layouts::scoreCard().columns;
    const auto total = std::find_if(columns.begin(), columns.end(),
                                    [](const db::ColumnDef& c) { return c.name == "Total"; });
    const int totalColumn = int(total - columns.begin());
    expectRecords(*module.ScoreCards, layouts::scoreCard(), cards, old.scoreCardColumns);
    // The converted score is the card's total as a 60-round match converts it: the total is in its column.
    int r = 0;
    for (module.ScoreCards->first(); !module.ScoreCards->eof() && r < cards.size(); module.ScoreCards->next(), ++r)
        EXPECT_DOUBLE_EQ(module.ScoreCards->fieldByName("Converted")->asFloat(),
                         scoring::convertedScore(cards[r].value(totalColumn).toDouble(), 2.0 / 3.0))
            << "card " << r;
    EXPECT_TRUE(hasNSCards);
    expectRecords(*module.Aggregates, layouts::aggScores(), olderlayouts::aggregates(), old.aggScoresColumns);
    expectRecords(*module.Shooters, layouts::shooters(), olderlayouts::competitors(), old.shootersColumns);
    EXPECT_TRUE(module.NShooters->active());

    // Opened again, the match stands as the upgrade left it: nothing is upgraded twice.
    module.closeDataSets();
    ASSERT_TRUE(openMatchFiles(module, folder, registry));
    for (const char* second : {"OldscFormat2.db", "OldaFormat2.db"})
        EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(second))) << second;
    EXPECT_FALSE(QFileInfo::exists(QDir(registry).filePath("OldshFormat2.db")));
    expectRecords(*module.ScoreCards, layouts::scoreCard(), cards, old.scoreCardColumns);
}

INSTANTIATE_TEST_SUITE_P(KeptFolders, OlderLayoutTest, ::testing::ValuesIn(olderlayouts::olderMatches()),
                         [](const ::testing::TestParamInfo<OlderMatch>& info) {
                             return QString::fromLatin1(info.param.folder).replace('-', '_').toStdString();
                         });

} // namespace
