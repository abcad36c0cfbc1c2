#pragma once
// The match folders of older table layouts kept in tests/data/older-layouts: what each one holds, written
// once by tools/make_older_layouts and read back by the tests of opening a match. An older layout is
// today's layout of a table without the columns added to its end since (columns are only ever added at
// the end, since records are copied between layouts by column number).

#include "data/TableLayouts.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace olderlayouts {

// The match's own folder inside each folder of a case; the registry ("Shooters.db") sits beside it.
inline const QString matchFolderName = QStringLiteral("5-3-2004");

// One kept match folder: how many of today's columns each of its upgradable tables has (0: today's
// layout, not upgraded).
struct OlderMatch {
    const char* folder; // below tests/data/older-layouts
    int scoreCardColumns = 0;
    int aggScoresColumns = 0;
    int shootersColumns = 0;
};

inline QList<OlderMatch> olderMatches()
{
    return {
        {"scorecard-without-shootoff-rank", 42, 0, 0},       // no SORank
        {"scorecard-without-report-ranks", 40, 0, 0},        // no ForceReport, MatReportRank, SORank
        {"scorecard-without-unclassified-awards", 35, 0, 0}, // no UChamp ... NRAmember and the ranks
        {"aggscores-without-fifth-scale", 0, 35, 0},         // no UFS, UFSAS, UFAgg, ValidUFS
        {"aggscores-without-air-pistol", 0, 33, 0},          // no APUSIS, UsedUSIS and the Fifth Scale
        {"aggscores-without-used-flags", 0, 23, 0},          // no UsedP3 ... UsedUS4 and what came after
        {"aggscores-without-half-scale", 0, 19, 0},          // no UHS ... ValidHS and what came after
        {"shooters-without-memberships", 0, 0, 14},          // no TROVAmbr, NRAmbr
        {"shooters-without-suffix-and-country", 0, 0, 12},   // no Suffix, Country and the memberships
        {"every-table-at-its-oldest", 35, 19, 12},
    };
}

// The layout of table a file of `columns` columns has: today's first columns, the keys and required
// columns among them.
inline db::TableLayout olderLayout(db::TableLayout layout, int columns)
{
    if (columns <= 0)
        return layout;
    layout.columns = layout.columns.mid(0, columns);
    const auto kept = [&layout](QStringList names) {
        names.removeIf([&layout](const QString& name) {
            for (const db::ColumnDef& c : layout.columns)
                if (c.name == name)
                    return false;
            return true;
        });
        return names;
    };
    layout.primaryKey = kept(layout.primaryKey);
    layout.uniqueIndex = kept(layout.uniqueIndex);
    layout.required = kept(layout.required);
    return layout;
}

// A record of layout in column order: the named values, every other column blank.
inline QVariantList row(const db::TableLayout& layout, const QVariantMap& values)
{
    QVariantList record;
    for (const db::ColumnDef& c : layout.columns)
        record << values.value(c.name);
    return record;
}

// A card of every Kind, a re-entry, a non-sanctioned card, and values in the columns added last.
inline QList<QVariantList> cards()
{
    const db::TableLayout layout = layouts::scoreCard();
    const auto card = [&layout](const char* number, const char* kind, const char* event, const char* shooter,
                                QList<double> banks, QVariantMap more) {
        more.insert("TROVAnumber", QString::fromLatin1(number));
        more.insert("Kind", QString::fromLatin1(kind));
        more.insert("Event", QString::fromLatin1(event));
        more.insert("Shooter", QString::fromLatin1(shooter));
        more.insert("Chicken", banks[0]);
        more.insert("Pig", banks[1]);
        more.insert("Turkey", banks[2]);
        more.insert("Ram", banks[3]);
        more.insert("Total", banks[0] + banks[1] + banks[2] + banks[3]);
        more.insert("GrandTotal", banks[0] + banks[1] + banks[2] + banks[3]);
        return row(layout, more);
    };
    return {
        card("0101", "BB", "P", "Acker, Ann", {9, 8, 7, 6},
             {{"ClassNumber", 3.0},
              {"Class", "AA"},
              {"Pistol", "Ruger"},
              {"Notes", "leg"},
              {"TROVAmember", true},
              {"InState", true},
              {"ClassFired", "AAA"},
              {"MadeLeg", true},
              {"Picked", true},
              {"First", true},
              {"State", "Ohio"},
              {"Lady", true},
              {"NRAmember", true},
              {"ForceReport", true},
              {"MatReportRank", 2},
              {"SORank", 1}}),
        card("0101", "BB", "P", "Acker, Ann", {5, 5, 5, 5},
             {{"ClassNumber", 3.0}, {"Class", "AA"}, {"ReEntry", true}, {"InState", true}}),
        card("0202", "SB", "R", "Brand, Bo", {10, 10, 9, 8},
             {{"ClassNumber", 5.0},
              {"Class", "A"},
              {"ShootOff", 7.0},
              {"Tied", true},
              {"CastBullets", true},
              {"Senior", true},
              {"UChamp", true},
              {"UFirst", true},
              {"MatReportRank", 4}}),
        card("0303", "HS", "UHS", "Cole, Cy", {6, 4, 3, 2},
             {{"ClassNumber", 7.0},
              {"Class", "UNC"},
              {"Unclassified", true},
              {"JumpClass", true},
              {"Junior", true},
              {"USecond", true}}),
        card("0404", "FS", "UFS", "Dunn, Di", {10, 9, 10, 9}, {{"Class", "INT"}, {"Champion", true}, {"SORank", 3}}),
        card("0505", "FP", "PAS", "Eads, Ed", {8, 8, 6, 4}, {{"Class", "B"}, {"DNF", true}, {"UThird", true}}),
        card("0606", "AP", "USIS", "Falk, Flo", {7, 6, 5, 4}, {{"Class", "C"}, {"Second", true}, {"Third", true}}),
        card("0707", "N1", "Rimfire Fun", "Gray, Gus", {3, 2, 1, 0}, {{"Notes", "NS"}, {"ForceReport", true}}),
    };
}

inline QList<QVariantList> aggregates()
{
    const db::TableLayout layout = layouts::aggScores();
    return {
        row(layout, {{"TROVAnumber", "0101"}, {"Shooter", "Acker, Ann"}, {"Kind", "BB"},      {"Standing", 30.0},
                     {"Revolver", 28.0},      {"Production", 30.0},      {"Unlimited", 33.0}, {"US", 25.0},
                     {"Gun3", 91.0},          {"Gun4", 121.0},           {"StAgg", 55.0},     {"Valid3gun", true},
                     {"Valid4gun", true},     {"ValidStanding", true},   {"InState", true},   {"UHS", 31.0},
                     {"UHSAS", 29.0},         {"HsAgg", 60.0},           {"ValidHS", true},   {"UsedP3", true},
                     {"UsedR3", true},        {"UsedU3", true},          {"UsedP4", true},    {"UsedS4", true},
                     {"UsedR4", true},        {"UsedU4", true}}),
        row(layout, {{"TROVAnumber", "0202"},
                     {"Shooter", "Brand, Bo"},
                     {"Kind", "SB"},
                     {"Revolver", 37.0},
                     {"FPP", 26.0},
                     {"FPAS", 22.0},
                     {"FP2gun", 48.0},
                     {"ValidFP", true},
                     {"UsedS3", true},
                     {"UsedUS3", true},
                     {"UsedUS4", true},
                     {"APUSIS", 22.0},
                     {"UsedUSIS", true},
                     {"UFS", 38.0},
                     {"UFSAS", 36.0},
                     {"UFAgg", 74.0},
                     {"ValidUFS", true}}),
        row(layout, {{"TROVAnumber", "0303"}, {"Shooter", "Cole, Cy"}, {"Kind", "HS"}}),
    };
}

inline QList<QVariantList> competitors()
{
    const db::TableLayout layout = layouts::shooters();
    return {
        row(layout, {{"TROVAnumber", "0101"},
                     {"LastName", "Acker"},
                     {"FirstName", "Ann"},
                     {"Address", "1 Elm St"},
                     {"City", "Akron"},
                     {"State", "Ohio"},
                     {"Zip", "44301"},
                     {"Telephone", "330-555-0101"},
                     {"HomeState", "Ohio"},
                     {"Lady", true},
                     {"Suffix", "III"},
                     {"Country", "USA"},
                     {"TROVAmbr", true},
                     {"NRAmbr", true}}),
        row(layout, {{"TROVAnumber", "0202"},
                     {"LastName", "Brand"},
                     {"FirstName", "Bo"},
                     {"Senior", true},
                     {"Country", "Canada"},
                     {"NRAmbr", true}}),
        row(layout,
            {{"TROVAnumber", "0303"}, {"LastName", "Cole"}, {"FirstName", "Cy"}, {"Junior", true}, {"Suffix", "Jr"}}),
    };
}

} // namespace olderlayouts
