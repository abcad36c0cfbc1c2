#pragma once
// What the data module is made of: its tables, its queries with their design SQL and declared fields,
// the calculated-field group of every data set, and the data sources. The queries come in families
// (event lists, leaders, shoot-off lists, aggregates ...) whose members differ by a few values and by
// small field-set rules; this is the one place that spells them out.

#include <QList>
#include <QString>
#include <QStringList>

namespace querydefs {

// Which handler computes a data set's calculated fields: Converted only (A), the event-list note with
// (B) or without (C) the cast-bullet mark, the leader note (D), the class-change note (E), the report
// note (F), the standings note (G).
enum class CalcGroup { None, A, B, C, D, E, F, G };
QChar groupLetter(CalcGroup group); // ' ' for None

struct FieldDef {
    QString name;            // the column, or the calculated field
    bool calculated = false; // computed by the data set's handler on every record read
    int displayWidth = 0;    // grid width in characters; 0 for the column's own
};

// One data set of the module: a table or a query.
struct DataSetDef {
    QString name;           // component name: "ScoreCards", "BBP"
    QString tableFile;      // the file it reads: "ScoreCard.DB"
    int database = 2;       // 1: the registry folder, 2: the match folder
    QString sql;            // queries: the design SQL; empty for a table
    QString indexFieldNames; // tables: the order it is read and searched in ("" for stored order)
    QList<FieldDef> fields; // declared fields in order; empty: the file's (or result's) own columns
    CalcGroup group = CalcGroup::None;
    QString dataSource;     // the name of the data source that serves it

    bool isQuery() const { return !sql.isEmpty(); }
    bool hasCalculatedFields() const;
    // The declared field of a given component name ("ScoreCardsTotal" is field Total of ScoreCards).
    QString fieldComponentName(const FieldDef& field) const { return name + field.name; }
};

struct DataSourceDef {
    QString name;
    QString dataSet;
};

const QList<DataSetDef>& tables();  // the 11 tables
const QList<DataSetDef>& queries(); // the 124 queries
QList<DataSourceDef> dataSources(); // the 135 data sources, one per data set

// The handler of a data set: its name with "CalcFields" appended ("SBPA" and "SBPS" are written
// "SBPaCalcFields" and "SBPsCalcFields").
QString calcHandlerName(const QString& dataSetName);

} // namespace querydefs
