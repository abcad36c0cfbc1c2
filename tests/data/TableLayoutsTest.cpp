// The generated Template folder against the layouts in code.
#include "data/TableLayouts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

struct FileColumn {
    QString name;
    QString declared;
    bool notNull = false;
    // Zero for a column outside the primary key; otherwise SQLite's position of the column within
    // the key, counted from 1.
    int pk = 0;
};

QList<FileColumn> fileColumns(const QString& path)
{
    QList<FileColumn> columns;
    sqlite3* db = nullptr;
    // Opened without the create flag, so a missing file is reported as an error and is not made as
    // an empty database.
    EXPECT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA table_info(records)", -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        // Result columns 1, 2, 3 and 5 are name, type, notnull and pk. The text is copied at once,
        // as SQLite may free it on the next step.
        columns.append({QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1))),
                        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2))),
                        sqlite3_column_int(stmt, 3) != 0, sqlite3_column_int(stmt, 5)});
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return columns;
}

// What SQLite stores when "007" is written into each column of a copy of the file.
QStringList storedTypesOf007(const QString& path, const QList<db::ColumnDef>& columns)
{
    // The insert goes into a copy because the other tests read the same Template folder. The copy
    // is deleted with dir, after the database is closed.
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("copy.db"));
    EXPECT_TRUE(QFile::copy(path, copy));
    sqlite3* db = nullptr;
    sqlite3_open_v2(copy.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    QStringList names, values, types;
    for (const auto& column : columns) {
        names << QStringLiteral("\"%1\"").arg(column.name);
        values << QStringLiteral("'007'");
        // typeof reports the storage class after SQLite has applied the column's affinity: a TEXT
        // column keeps '007' as text, while a numeric one turns it into the number 7 and reports
        // integer or real.
        types << QStringLiteral("typeof(\"%1\")").arg(column.name);
    }
    const QString insert = QStringLiteral("INSERT INTO records (%1) VALUES (%2)").arg(names.join(','), values.join(','));
    EXPECT_EQ(sqlite3_exec(db, insert.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, QStringLiteral("SELECT %1 FROM records").arg(types.join(',')).toUtf8().constData(), -1, &stmt, nullptr);
    QStringList result;
    // Reads a single row, which is the inserted one provided the template table is empty. With no
    // row the result stays empty, and the caller's size check reports it.
    if (sqlite3_step(stmt) == SQLITE_ROW)
        for (int i = 0; i < columns.size(); ++i)
            result << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return result;
}

QString readText(const QString& path)
{
    QFile file(path);
    // As text: a descriptor has the line ends of the system it was written on.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

const QString templateFolder = QStringLiteral(VENDRO_BUILD_DIR "/Template");

} // namespace

// Checks the names against templateFileNames and against the folder itself, so a file listed but
// not generated fails as much as one generated but not listed.
TEST(TableLayouts, TemplateHoldsEveryFileUnderItsName)
{
    const QStringList expected{"ScoreCard.db", "ScoreCard.val", "AggScores.db", "AggScores.val", "NShooters.db",
                               "NShooters.px", "NShooters.val", "IMAgg.db", "IMAgg.val", "Relays.db", "Relays.val",
                               "Registered.db", "Registered.px", "Registered.val", "HighScores.db", "HighScores.val",
                               "ShootOff.db", "ShootOff.val", "Shooters.db", "Shooters.px", "Shooters.val",
                               "MailingList.db", "MailingList.px", "MailingList.val"};
    QStringList listed = layouts::templateFileNames();
    QStringList sortedExpected = expected;
    listed.sort();
    sortedExpected.sort();
    EXPECT_EQ(listed, sortedExpected);
    QStringList onDisk = QDir(templateFolder).entryList(QDir::Files);
    // .stamp is no template file; without it the listing can be compared exactly.
    onDisk.removeAll(QStringLiteral(".stamp"));
    onDisk.sort();
    EXPECT_EQ(onDisk, sortedExpected);
}

TEST(TableLayouts, EachTableFileHasExactlyItsColumnsInOrder)
{
    for (const db::TableLayout& layout : layouts::all()) {
        SCOPED_TRACE(layout.fileName.toStdString());
        const QList<FileColumn> columns = fileColumns(QDir(templateFolder).filePath(layout.fileName));
        // ASSERT leaves the test at once, which keeps the index i below valid in both lists.
        ASSERT_EQ(columns.size(), layout.columns.size());
        QStringList key;
        for (int i = 0; i < columns.size(); ++i) {
            EXPECT_EQ(columns[i].name, layout.columns[i].name);
            if (layout.columns[i].type == db::FieldType::String) {
                // A text column of width 9 must be declared TEXT(9); SQLite does not enforce the
                // width itself.
                EXPECT_EQ(columns[i].declared, QStringLiteral("TEXT(%1)").arg(layout.columns[i].size));
            }
            EXPECT_EQ(columns[i].notNull, layout.required.contains(columns[i].name));
            // The key is gathered in column order, not by pk value, so layout.primaryKey is
            // compared in column order too.
            if (columns[i].pk > 0)
                key << columns[i].name;
        }
        EXPECT_EQ(key, layout.primaryKey);
        // Text columns keep what was typed; numbers and logicals take numbers.
        const QStringList stored = storedTypesOf007(QDir(templateFolder).filePath(layout.fileName), layout.columns);
        ASSERT_EQ(stored.size(), layout.columns.size());
        for (int i = 0; i < stored.size(); ++i) {
            // Dates belong with the strings here: '007' must still be text in them, while types
            // such as Float or Boolean must have converted it.
            const db::FieldType type = layout.columns[i].type;
            if (type == db::FieldType::String || type == db::FieldType::Date) {
                EXPECT_EQ(stored[i], QStringLiteral("text")) << layout.columns[i].name.toStdString();
            } else {
                EXPECT_NE(stored[i], QStringLiteral("text")) << layout.columns[i].name.toStdString();
            }
        }
    }
}

// Spot checks against literal values, so an accidental change to a layout is caught even when the
// generated files change along with it.
TEST(TableLayouts, LayoutsHoldTheKnownWidthsAndCounts)
{
    struct Case {
        db::TableLayout layout;
        int columns;
        QString column;
        // Counted from 1, so position 13 is read as columns[12] below.
        int position;
        db::FieldType type;
        int size;
    };
    const QList<Case> cases{
        {layouts::scoreCard(), 43, "Converted", 13, db::FieldType::Float, 0},
        {layouts::scoreCard(), 43, "SORank", 43, db::FieldType::Integer, 0},
        {layouts::highScores(), 46, "Notes", 16, db::FieldType::String, 20},
        {layouts::highScores(), 46, "PickedLady", 44, db::FieldType::Boolean, 0},
        {layouts::highScores(), 46, "PickedJunior", 46, db::FieldType::Boolean, 0},
        {layouts::shooters(), 16, "NRAmbr", 16, db::FieldType::Boolean, 0},
        {layouts::nShooters(), 9, "TROVAnumber", 1, db::FieldType::String, 9},
        {layouts::nShooters(), 9, "HomeState", 9, db::FieldType::String, 2},
        {layouts::aggScores(), 39, "ValidUFS", 39, db::FieldType::Boolean, 0},
        {layouts::imAgg(), 14, "AggScore", 13, db::FieldType::Float, 0},
        {layouts::mailingList(), 11, "Country", 11, db::FieldType::String, 50},
        {layouts::relays(), 23, "Date", 21, db::FieldType::String, 30},
        {layouts::relays(), 23, "Time", 20, db::FieldType::String, 10},
        {layouts::relays(), 23, "Spare4", 23, db::FieldType::Date, 0},
        {layouts::registered(), 18, "Amount", 15, db::FieldType::Currency, 0},
        {layouts::registered(), 18, "Rtick", 13, db::FieldType::SmallInt, 0},
        {layouts::shootOff(), 26, "R10", 18, db::FieldType::Float, 0},
        {layouts::shootOff(), 26, "Ram", 26, db::FieldType::Float, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.layout.fileName + " " + c.column).toStdString());
        ASSERT_EQ(c.layout.columns.size(), c.columns);
        const db::ColumnDef& column = c.layout.columns[c.position - 1];
        EXPECT_EQ(column.name, c.column);
        EXPECT_EQ(column.type, c.type);
        EXPECT_EQ(column.size, c.size);
    }
}

TEST(TableLayouts, DescriptorsNameKeysAndRequiredColumns)
{
    for (const db::TableLayout& layout : layouts::all()) {
        SCOPED_TRACE(layout.fileName.toStdString());
        const QString base = QDir(templateFolder).filePath(QFileInfo(layout.fileName).completeBaseName());
        EXPECT_EQ(readText(base + ".val"), layouts::validityDescriptor(layout));
        // Compares both ways, so a .px file beside a table without a key fails too.
        EXPECT_EQ(QFileInfo::exists(base + ".px"), layouts::isKeyed(layout));
        if (layouts::isKeyed(layout)) {
            EXPECT_EQ(readText(base + ".px"), layouts::keyDescriptor(layout));
        }
    }
    // The loop compares the files with the functions in layouts; these literals pin the text
    // format itself, which could otherwise change on both sides unnoticed.
    EXPECT_EQ(layouts::keyDescriptor(layouts::nShooters()), "[Key]\nUnique=LastName;FirstName;TROVAnumber\n");
    EXPECT_EQ(layouts::validityDescriptor(layouts::aggScores()), "[Required]\nFields=TROVAnumber;Shooter\n");
}

TEST(TableLayouts, LookupByFileNameIgnoresCase)
{
    EXPECT_EQ(layouts::byFileName("scorecard.DB").columns.size(), 43);
    EXPECT_EQ(layouts::byFileName("mailinglist.db").fileName, "MailingList.db");
    // MWriteup.db can be looked up though it is not among the Template files; it has as many
    // columns as ScoreCard.db.
    EXPECT_EQ(layouts::byFileName("MWriteup.db").columns.size(), 43);
    EXPECT_THROW(layouts::byFileName("Unknown.db"), db::Error);
}
