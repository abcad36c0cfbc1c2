// The rows a printout reads from a query: every field of every visible card as the query shows it
// (calculated fields included, a field given one value on every row), still there once the query is
// closed, read again or its cards changed.
#include "results/AwardFixture.h"
#include "results/reports/ReportCommon.h"

namespace {

using namespace awardtest;

// Every field of every visible record of q, by field name, as the data set itself reads it.
std::vector<QHash<QString, QVariant>> fieldsOf(db::DataSet& q)
{
    std::vector<QHash<QString, QVariant>> rows;
    for (q.first(); !q.eof(); q.next()) {
        QHash<QString, QVariant> row;
        for (int i = 0; i < q.fieldCount(); ++i)
            row.insert(q.field(i)->fieldName(), q.field(i)->value());
        rows.push_back(row);
    }
    return rows;
}

// Every field of every row of records, by the same names (asked in lower case, as a form may ask).
std::vector<QHash<QString, QVariant>> fieldsOf(report::MemoryRecords& records, const QStringList& names)
{
    std::vector<QHash<QString, QVariant>> rows;
    for (records.first(); !records.eof(); records.next()) {
        QHash<QString, QVariant> row;
        for (const QString& name : names)
            row.insert(name, records.value(name.toLower()));
        rows.push_back(row);
    }
    return rows;
}

class ReportRows : public AwardFixture {};

} // namespace

TEST_F(ReportRows, AReportReadsEveryFieldOfTheQuerysCardsAndKeepsThemPastItsClose)
{
    start({MatchLevel::Local, false, 1, 1, 3},
          {{"Ann Lee", "BB", "P", "AAA", 38, "re uc"}, {"Bob Cole", "BB", "R", "A", 21, "cb"}, {"Cy Dunn", "HS", "UHS", "B", 30}});
    db::Query& stand = *dm->query(QStringLiteral("Stand"));
    const QString sql = QStringLiteral("select * from ScoreCard where (Kind = 'BB') order by Total DESC;");
    stand.close();
    stand.setSql(sql);
    stand.open();
    std::vector<QHash<QString, QVariant>> expected = fieldsOf(stand);
    QStringList names;
    for (int i = 0; i < stand.fieldCount(); ++i)
        names << stand.field(i)->fieldName();
    ASSERT_EQ(expected.size(), 2u);
    ASSERT_TRUE(names.contains("Notes")); // a calculated field
    ASSERT_FALSE(expected[0].value("Notes").toString().isEmpty());
    ASSERT_TRUE(expected[0].value("UChamp").toBool()); // given false below
    for (auto& row : expected)
        row.insert("UChamp", false);

    const std::unique_ptr<report::MemoryRecords> rows = reports::readRows(stand, sql, {{"UChamp", false}});
    EXPECT_FALSE(stand.active()); // closed once read
    EXPECT_EQ(fieldsOf(*rows, names), expected);

    // The query read again and a card changed and read again: what was read for the report stays.
    stand.setSql(QStringLiteral("select * from ScoreCard order by Total;"));
    stand.open();
    EXPECT_EQ(stand.recordCount(), 3);
    dm->ScoreCards->first();
    dm->ScoreCards->edit();
    dm->ScoreCards->fieldByName("Total")->setAsFloat(12);
    dm->ScoreCards->post();
    stand.close();
    stand.open();
    EXPECT_EQ(fieldsOf(*rows, names), expected);

    // Taken from an open query, the rows leave its cursor past the last, as a walk over them does.
    const std::unique_ptr<report::MemoryRecords> all = reports::copyRows(stand);
    EXPECT_TRUE(stand.eof());
    EXPECT_EQ(all->recordCount(), 3);
    all->first();
    EXPECT_EQ(all->value("total").toDouble(), 12);
    EXPECT_THROW(all->value("NoSuchField"), report::Error);
}
