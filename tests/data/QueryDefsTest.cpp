// The module's queries and data sources against their listing, and the tables' declared fields.
#include "data/QueryDefs.h"
#include "data/TableLayouts.h"
#include "data/ModuleListing.h"
#include "support/QStringPrint.h"

#include <QMap>
#include <QSet>
#include <gtest/gtest.h>

using querydefs::CalcGroup;
using querydefs::DataSetDef;

namespace {

// Checks the query, table and data source definitions against a text listing and against the table
// layouts. The two listing tests each call readListing, which turns every line into either a
// ListedQuery or a source entry, and then look up each definition by name. Equal counts, no
// duplicates and a match for each definition together prove that both sides hold the same names.
// The other tests do without the listing: they count calculation handlers by group, compare
// declared fields with file columns, and pin the display widths.
struct ListedQuery {
    QString file;
    QChar group;
    QStringList calculated;
    QStringList fields;
    QString sql;
};

QStringList cardColumnNames()
{
    QStringList names;
    for (const db::ColumnDef& c : layouts::scoreCard().columns)
        names << c.name;
    return names;
}

// "1-24, DNF" -> the names of score-card columns 1 to 24, then DNF.
QStringList expandFields(const QString& text)
{
    // Tested before the split, because "-" would otherwise split into two empty parts, fail as a
    // number and end up in the list as a field called "-".
    if (text == "-")
        return {};
    // Built on the first call and kept, as the column names do not change between listing lines.
    static const QStringList card = cardColumnNames();
    QStringList out;
    for (const QString& raw : text.split(',')) {
        const QString token = raw.trimmed();
        const QStringList range = token.split('-');
        bool isNumber = false;
        const int from = range[0].toInt(&isNumber);
        // A token is a field name unless the part before its first dash is a number, and it is
        // then kept whole, dashes included.
        if (!isNumber) {
            out << token;
            continue;
        }
        // A lone number is a range of one, so "5" gives from = to = 5. The listing counts from 1
        // and the list from 0: "1-3, DNF" appends card.at(0), card.at(1) and card.at(2), then
        // "DNF". A number outside the card's columns breaks the precondition of at().
        const int to = range.size() == 2 ? range[1].toInt() : from;
        for (int i = from; i <= to; ++i)
            out << card.at(i - 1);
    }
    return out;
}

struct Listing {
    QMap<QString, ListedQuery> queries;
    QMap<QString, QString> sources; // data source -> data set
    // Names met a second time, of queries and sources alike. Inserting into a map replaces the
    // earlier entry, so without this list a repeated line would show only as a wrong count.
    QStringList duplicates;
};

Listing readListing()
{
    Listing listing;
    for (const QString& line : QString::fromUtf8(moduleListing).split('\n', Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(" | ");
        // Source lines read "src name | data set" and have fewer parts than query lines, so they
        // are dealt with before the check for six parts. mid(4) drops the "src " prefix.
        if (line.startsWith("src ")) {
            const QString name = parts[0].mid(4);
            if (listing.sources.contains(name))
                listing.duplicates << name;
            listing.sources.insert(name, parts[1]);
            continue;
        }
        // ASSERT_EQ needs a function returning void, so the failure is recorded here and the check
        // below skips the line, which keeps parts[5] within range.
        EXPECT_EQ(parts.size(), 6) << line.toStdString();
        if (parts.size() != 6)
            continue;
        ListedQuery q;
        q.file = parts[1];
        // A dash becomes a space, and the test compares it with groupLetter(), so a query without
        // a group has to yield a space there too.
        q.group = parts[2] == "-" ? QChar(' ') : parts[2].at(0);
        q.calculated = parts[3] == "-" ? QStringList() : parts[3].split(' ');
        q.fields = expandFields(parts[4]);
        q.sql = parts[5];
        if (listing.queries.contains(parts[0]))
            listing.duplicates << parts[0];
        listing.queries.insert(parts[0], q);
    }
    return listing;
}

// Keeps the order of declaration, so comparing two results also compares positions.
QStringList names(const QList<querydefs::FieldDef>& fields, bool calculatedOnly)
{
    QStringList out;
    for (const auto& f : fields)
        if (!calculatedOnly || f.calculated)
            out << f.name;
    return out;
}

TEST(QueryDefs, EveryQueryMatchesItsListing)
{
    const Listing listing = readListing();
    EXPECT_TRUE(listing.duplicates.isEmpty()) << listing.duplicates.join(' ').toStdString();
    ASSERT_EQ(listing.queries.size(), 124);
    ASSERT_EQ(querydefs::queries().size(), 124);

    QSet<QString> seen;
    for (const DataSetDef& def : querydefs::queries()) {
        SCOPED_TRACE(def.name.toStdString());
        EXPECT_FALSE(seen.contains(def.name)) << "defined twice";
        seen.insert(def.name);
        // Stops the test here, since the lookup below would give an empty entry for an unlisted
        // name and each comparison after it would fail for no reason of its own.
        ASSERT_TRUE(listing.queries.contains(def.name)) << "not in the listing";
        const ListedQuery& expected = listing.queries[def.name];
        EXPECT_EQ(def.sql, expected.sql);
        EXPECT_EQ(def.tableFile, expected.file);
        EXPECT_EQ(def.database, 2);
        EXPECT_EQ(querydefs::groupLetter(def.group), expected.group);
        EXPECT_EQ(names(def.fields, false), expected.fields);
        EXPECT_EQ(names(def.fields, true), expected.calculated);
        EXPECT_TRUE(def.isQuery());
    }
}

TEST(QueryDefs, EveryDataSourceServesItsDataSet)
{
    const Listing listing = readListing();
    EXPECT_TRUE(listing.duplicates.isEmpty()) << listing.duplicates.join(' ').toStdString();
    ASSERT_EQ(listing.sources.size(), 135);
    const auto sources = querydefs::dataSources();
    ASSERT_EQ(sources.size(), 135);
    QSet<QString> seen;
    for (const auto& source : sources) {
        SCOPED_TRACE(source.name.toStdString());
        EXPECT_FALSE(seen.contains(source.name));
        seen.insert(source.name);
        // value() gives an empty string for an unlisted source, which then shows up as a mismatch
        // with its data set.
        EXPECT_EQ(source.dataSet, listing.sources.value(source.name));
    }
}

TEST(QueryDefs, HandlersFallIntoSevenGroups)
{
    QMap<QChar, int> perGroup;
    QSet<QString> handlers;
    for (const DataSetDef& def : querydefs::tables() + querydefs::queries()) {
        // A data set outside the groups is not counted and must not declare calculated fields.
        if (def.group == CalcGroup::None) {
            EXPECT_FALSE(def.hasCalculatedFields()) << def.name.toStdString();
            continue;
        }
        ++perGroup[querydefs::groupLetter(def.group)];
        handlers.insert(querydefs::calcHandlerName(def.name));
    }
    // The group counts below add up to 91 as well (19 + 22 + 34 + 12 + 2 + 1 + 1), which means one
    // distinct handler name for each grouped data set.
    EXPECT_EQ(handlers.size(), 91);
    EXPECT_EQ(perGroup.value('A'), 19);
    EXPECT_EQ(perGroup.value('B'), 22);
    EXPECT_EQ(perGroup.value('C'), 34);
    EXPECT_EQ(perGroup.value('D'), 12);
    EXPECT_EQ(perGroup.value('E'), 2);
    EXPECT_EQ(perGroup.value('F'), 1);
    EXPECT_EQ(perGroup.value('G'), 1);
    EXPECT_TRUE(handlers.contains("SBPaCalcFields"));
    EXPECT_TRUE(handlers.contains("SBPsCalcFields"));
    EXPECT_TRUE(handlers.contains("ScoreCardsCalcFields"));
    // The set compares with regard to case, so this name must stay absent although
    // "SBPaCalcFields" is present.
    EXPECT_FALSE(handlers.contains("SBPACalcFields"));
}

// Throws for an unknown name, so a renamed table fails at the lookup and not in a later
// comparison.
const DataSetDef& tableDef(const QString& name)
{
    for (const DataSetDef& def : querydefs::tables())
        if (def.name == name)
            return def;
    throw std::runtime_error("no table " + name.toStdString());
}

TEST(QueryDefs, TablesDeclareTheirColumnsInFileOrder)
{
    const struct {
        const char* name;
        const char* file;
        int database;
        const char* source;
        db::TableLayout layout;
    } rows[] = {
        {"Shooters", "Shooters.db", 1, "ShooterSrc", layouts::shooters()},
        {"ScoreCards", "ScoreCard.DB", 2, "ScoreSrc", layouts::scoreCard()},
        {"NShooters", "NShooters.DB", 2, "NShootersSrc", layouts::nShooters()},
        {"Aggregates", "AggScores.db", 2, "AggSource", layouts::aggScores()},
        {"IMAgg", "IMAgg.DB", 2, "IMAggSrc", layouts::imAgg()},
        {"MailLst", "mailinglist.db", 1, "MailLstSrc", layouts::mailingList()},
        {"HighScore", "HighScores.DB", 2, "HiScSrc", layouts::highScores()},
        {"SOffTable", "ShootOff.db", 2, "SOffTblSrc", layouts::shootOff()},
    };
    // Eight tables are compared with their layouts; the other three, Relays, Registered and
    // MWriteup, are checked by hand at the end.
    ASSERT_EQ(querydefs::tables().size(), 11);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const DataSetDef& def = tableDef(row.name);
        EXPECT_FALSE(def.isQuery());
        EXPECT_EQ(def.tableFile, row.file);
        EXPECT_EQ(def.database, row.database);
        EXPECT_EQ(def.dataSource, row.source);
        QStringList columns;
        for (const auto& c : row.layout.columns)
            columns << c.name;
        // Calculated fields are included here, so "Converted" must be a column of the score-card
        // layout as well as a declared field.
        EXPECT_EQ(names(def.fields, false), columns);
    }
    // Only the score-card table computes its converted score; the high-score table stores it.
    EXPECT_EQ(names(tableDef("ScoreCards").fields, true), QStringList{"Converted"});
    EXPECT_EQ(tableDef("ScoreCards").fields[12].name, "Converted");
    EXPECT_EQ(tableDef("ScoreCards").group, CalcGroup::A);
    EXPECT_TRUE(names(tableDef("HighScore").fields, true).isEmpty());
    EXPECT_EQ(tableDef("NShooters").indexFieldNames, "LastName;FirstName;TROVAnumber");

    const QStringList relays = names(tableDef("Relays").fields, false);
    ASSERT_EQ(relays.size(), 23);
    // Fields 19 to 22 of 23, so one more field follows "Notes".
    EXPECT_EQ(relays.mid(18, 4), (QStringList{"Position", "Date", "Time", "Notes"}));
    const QStringList registered = names(tableDef("Registered").fields, false);
    EXPECT_EQ(registered.size(), 17);
    EXPECT_FALSE(registered.contains("Spare"));
    EXPECT_EQ(registered.last(), "Ccard");
    EXPECT_TRUE(tableDef("MWriteup").fields.isEmpty());
    EXPECT_EQ(tableDef("MWriteup").tableFile, "MWriteup.db");
}

TEST(QueryDefs, GridWidthsOfTheCompetitorNumber)
{
    for (const DataSetDef& def : querydefs::tables()) {
        for (const auto& field : def.fields) {
            if (field.name == "TROVAnumber") {
                // The number is 10 wide except in these two tables, where the width stays 0.
                // Fields other than this one and "CheckNo" must have 0, so giving another field a
                // width means adding a branch here.
                const bool narrow = def.name != "NShooters" && def.name != "SOffTable";
                EXPECT_EQ(field.displayWidth, narrow ? 10 : 0) << def.name.toStdString();
            } else if (field.name == "CheckNo") {
                EXPECT_EQ(field.displayWidth, 15);
            } else {
                EXPECT_EQ(field.displayWidth, 0) << def.name.toStdString() << " " << field.name.toStdString();
            }
        }
    }
}

} // namespace
