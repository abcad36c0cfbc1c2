// A report bound to a table of the table engine.
#include "SampleReports.h"

#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/db/TableFile.h"
#include "platform/report/DataSetRecords.h"

#include <QDir>
#include <gtest/gtest.h>

// Creates a table file in a temporary directory, posts three rows through the engine, then has a
// report read them back by way of DataSetRecords. One report is generated twice: first to compare
// its texts, then with a field the table lacks.
TEST(DataSetRecords, ReportPrintsTheTableRowsWithBlanksEmpty)
{
    QTemporaryDir dir;
    db::TableLayout layout;
    layout.fileName = "Cards.db";
    layout.columns = {{"Kind", db::FieldType::String, 2}, {"Shooter", db::FieldType::String, 40}, {"Total", db::FieldType::Float, 0}};
    db::createTableFile(QDir(dir.path()).filePath("Cards.db"), layout);
    db::Session session("ReportSession");
    db::Database database(&session, "ReportDatabase");
    // Must be the directory the file was created in, since the table is opened by its bare file
    // name.
    database.setParams({"Path=" + dir.path()});
    db::Table table(&database, "Cards.db");
    table.open();
    const QList<QVariantList> rows = {{"BB", "Able", 38.0}, {"BB", "Baker", QVariant()}, {"SB", "Cole", 21.5}};
    for (const QVariantList& row : rows) {
        table.append();
        table.fieldByName("Kind")->setValue(row[0]);
        table.fieldByName("Shooter")->setValue(row[1]);
        table.fieldByName("Total")->setValue(row[2]);
        table.post();
    }
    report::DataSetRecords records(table);
    report::Report r;
    r.dataSet = &records;
    r.addGroup("Kind", "Kind", 16).header->addField("K", QRectF(0, 0, 50, 14), "Kind");
    report::Band& d = r.detail(14);
    d.addField("S", QRectF(20, 0, 100, 14), "Shooter");
    d.addField("T", QRectF(140, 0, 40, 14), "Total").align = report::Align::Right;
    // The Kind header prints when the value changes, so BB stands once above Able and Baker.
    // Baker's null Total leaves no text, not a 0, so SB follows directly.
    EXPECT_EQ(r.generate().pageTexts(0), (QStringList{"BB", "Able", "38", "Baker", "SB", "Cole", "21.5"}));
    // A field the table lacks is the engine's error, with its message.
    d.addField("X", QRectF(200, 0, 40, 14), "NoSuchField");
    EXPECT_THROW(r.generate(), db::Error);
}
