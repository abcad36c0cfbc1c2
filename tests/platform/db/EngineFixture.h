/*
 * Gives tests of the table engine a temporary folder with a session and a database set on it. A
 * test writes a table file with make, opens it through the engine with open, fills it with add and
 * reads it back with column, or with raw to see what was really stored. SetUp goes from folder to
 * session to database, and TearDown goes back the other way.
 */
#pragma once
#include "support/StoredRows.h"
// A folder of fresh table files and a session and database on it.
#include "platform/db/DataSet.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/db/TableFile.h"
#include "platform/db/Transaction.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>

namespace enginetest {

// A small layout with one column of every type.
inline db::TableLayout everyTypeLayout(const QString& fileName = QStringLiteral("Every.db"))
{
    db::TableLayout layout;
    layout.fileName = fileName;
    layout.columns = {{"Name", db::FieldType::String, 5},    {"Score", db::FieldType::Float, 0},
                      {"Flag", db::FieldType::Boolean, 0},   {"Count", db::FieldType::Integer, 0},
                      {"Small", db::FieldType::SmallInt, 0}, {"Day", db::FieldType::Date, 0},
                      {"Paid", db::FieldType::Currency, 0}};
    return layout;
}

inline db::TableLayout peopleLayout(const QString& fileName = QStringLiteral("People.db"))
{
    db::TableLayout layout;
    layout.fileName = fileName;
    // SchemaChangeTest.cpp spells this layout out as SQL in peopleTable, where length 20 becomes
    // TEXT(20) and a required column NOT NULL, so change the two together.
    layout.columns = {{"TROVAnumber", db::FieldType::String, 20},
                      {"LastName", db::FieldType::String, 40},
                      {"FirstName", db::FieldType::String, 30},
                      {"Total", db::FieldType::Float, 0}};
    layout.primaryKey = {"TROVAnumber"};
    layout.required = {"TROVAnumber", "LastName", "FirstName"};
    return layout;
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        session = std::make_unique<db::Session>("TestSession");
        database = std::make_unique<db::Database>(session.get(), "TestDatabase");
        database->setParams({"Path=" + dir.path()});
    }
    void TearDown() override
    {
        // The database was built on a raw pointer to the session, so it goes first.
        database.reset();
        session.reset();
    }
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    void make(const db::TableLayout& layout) { db::createTableFile(path(layout.fileName), layout); }
    // The table keeps no ownership of the database; let it go before TearDown. An error from
    // opening reaches the test.
    std::unique_ptr<db::Table> open(const QString& name)
    {
        auto table = std::make_unique<db::Table>(database.get(), name);
        table->open();
        return table;
    }
    // Fits only tables with the columns of peopleLayout. When post throws, the refusal tests call
    // cancel before using the table again.
    static void add(db::Table& table, const QString& number, const QString& last, const QString& first, double total = 0)
    {
        table.append();
        table.fieldByName("TROVAnumber")->setAsString(number);
        table.fieldByName("LastName")->setAsString(last);
        table.fieldByName("FirstName")->setAsString(first);
        table.fieldByName("Total")->setAsFloat(total);
        table.post();
    }
    // Moves the set's own cursor and leaves it at the end.
    static QStringList column(db::DataSet& set, const QString& name)
    {
        QStringList values;
        for (set.first(); !set.eof(); set.next())
            values << set.fieldByName(name)->asString();
        return values;
    }
    // What the file holds, read past the engine.
    QStringList raw(const QString& file, const QString& sql) const { return testsupport::storedRows(path(file), sql); }

    // Declared first, so destroyed last, and ready before SetUp: LeftoversTest already calls path
    // in a member initialiser.
    QTemporaryDir dir;
    std::unique_ptr<db::Session> session;
    std::unique_ptr<db::Database> database;
};

} // namespace enginetest
