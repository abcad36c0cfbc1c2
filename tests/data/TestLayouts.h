/*
 * Builds table fixtures in memory for tests that filter, sort or query records. A test can spell
 * out columns with columns() and a row with record(), or take a prepared Fixture, whose columns
 * come from the layouts in code so that column numbers match those layouts. fixtureFor() picks a
 * Fixture by table name and builds it afresh on each call, so a test may change its copy. An
 * unknown column or table name throws std::logic_error, so a misspelt name cannot pass as a blank
 * value.
 */
#pragma once
// Small fixtures of the match tables for the filter and query tests of the engine, on the real layouts (the
// file order matters: queries order by column number).

#include "data/TableLayouts.h"
#include "platform/db/Types.h"

#include <QDate>
#include <QHash>
#include <QStringList>
#include <QVariant>
#include <stdexcept>

namespace dbtest {

// "Name:S20 Total:F Picked:B Spare4:D Rank:I Rtick:N Amount:C": S text(width), F number, B logical,
// D date, I long integer, N short integer, C money.
inline QList<db::ColumnDef> columns(const QString& spec)
{
    QList<db::ColumnDef> out;
    for (const QString& item : spec.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList parts = item.split(QLatin1Char(':'));
        db::ColumnDef c;
        c.name = parts[0];
        // A name without a colon counts as text: "S" has no digits after it, so its size becomes
        // 0. A colon must be followed by a letter, as t[0] is read next.
        const QString t = parts.value(1, QStringLiteral("S"));
        switch (t[0].unicode()) {
        case 'S':
            c.type = db::FieldType::String;
            // S20 leaves "20" after the first character, giving size 20.
            c.size = t.mid(1).toInt();
            break;
        case 'F': c.type = db::FieldType::Float; break;
        case 'B': c.type = db::FieldType::Boolean; break;
        case 'D': c.type = db::FieldType::Date; break;
        case 'I': c.type = db::FieldType::Integer; break;
        case 'N': c.type = db::FieldType::SmallInt; break;
        case 'C': c.type = db::FieldType::Currency; break;
        }
        out.append(c);
    }
    return out;
}

// A record of the given columns with the named values set and every other value blank.
inline QVariantList record(const QList<db::ColumnDef>& cols, const QList<QPair<QString, QVariant>>& values)
{
    // Resizing fills the row with invalid QVariants, which stand for blank fields and stay
    // distinct from 0, false or an empty string.
    QVariantList r;
    r.resize(cols.size());
    // Later pairs overwrite earlier ones of the same name, so a caller can append overrides to a
    // list of defaults.
    for (const auto& [name, value] : values) {
        int i = 0;
        // The match is case-sensitive here, unlike Fixture::column, and takes the first column of
        // that name.
        while (i < cols.size() && cols[i].name != name)
            ++i;
        if (i == cols.size())
            throw std::logic_error("fixture names an unknown column: " + name.toStdString());
        r[i] = value;
    }
    return r;
}

} // namespace dbtest

namespace dbtest {

// A small table: its file name, its columns and its records in stored order. The first text column that
// the fixture names as its id column tells the records apart in the tests.
struct Fixture {
    QString fileName;
    QList<db::ColumnDef> columns;
    QList<QVariantList> rows;
    // Must name a column of this fixture, or ids() throws. relays() overrides it, since its
    // numbers are blank or repeated on some rows.
    QString idColumn = QStringLiteral("TROVAnumber");

    // Gives the zero-based index of the first column with this name, ignoring case: "converted",
    // the 13th column of the score cards, gives 12.
    int column(const QString& name) const
    {
        for (int i = 0; i < columns.size(); ++i)
            if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        throw std::logic_error("no such column: " + name.toStdString());
    }
    // Reduces records to their id texts in the given order, so a result can be compared with a
    // short list of strings. A blank id comes out as an empty string.
    QStringList ids(const QList<QVariantList>& records) const
    {
        QStringList out;
        const int c = column(idColumn);
        for (const QVariantList& r : records)
            out.append(r[c].toString());
        return out;
    }
};

using V = QList<QPair<QString, QVariant>>;

// Score cards. Cards 1, 2 and 4 tie on Total 38 in Big Bore P; 3 is a re-entry with a blank InState; 5 and
// 12 are equal on every sort key but ShootOff, blank on 5 and 0 on 12; 9 has a blank ReEntry.
inline Fixture scoreCards(const QString& fileName = QStringLiteral("ScoreCard.db"))
{
    Fixture f{fileName, layouts::scoreCard().columns, {}};
    // Captures f by reference and appends one row per call, so the order of the calls below is the
    // stored order.
    auto card = [&](const QString& id, const QString& kind, const QString& event, const QString& cls, double cn,
                    const QString& shooter, double chicken, double pig, double turkey, double ram, V more) {
        // Total and GrandTotal are both computed from the four scores, so they cannot disagree
        // with them: card 1 gives 9 + 9 + 10 + 10 = 38.
        V v{{"TROVAnumber", id},
            {"Kind", kind},
            {"Event", event},
            {"Class", cls},
            {"ClassNumber", cn},
            {"Shooter", shooter},
            {"Chicken", chicken},
            {"Pig", pig},
            {"Turkey", turkey},
            {"Ram", ram},
            {"Total", chicken + pig + turkey + ram},
            {"GrandTotal", chicken + pig + turkey + ram}};
        // Appended last so that values in more win over the ones above; columns named in neither
        // stay blank.
        v.append(more);
        f.rows.append(record(f.columns, v));
    };
    // Among the tied cards 1, 2 and 4, SORank gives the order 4, 1, 2 and MatReportRank gives 2,
    // 1, 4, while ShootOff has 2 on both 1 and 4. A test can therefore tell which column was
    // sorted by.
    card("1", "BB", "P", "INT", 0, "Able: Ann (1)", 9, 9, 10, 10,
         {{"ShootOff", 2.0},
          {"SORank", 2},
          {"MatReportRank", 2},
          {"InState", true},
          {"ReEntry", false},
          {"Picked", true},
          {"TROVAmember", true},
          {"Lady", true},
          {"Junior", false},
          {"Senior", false}});
    // The apostrophe in the shooter's name needs escaping wherever the name is put into a quoted
    // literal.
    card("2", "BB", "P", "AAA", 1, "O'Neil: Pat (2)", 9, 9, 10, 10,
         {{"ShootOff", 3.0},
          {"SORank", 3},
          {"MatReportRank", 1},
          {"InState", false},
          {"ReEntry", false},
          {"Picked", true},
          {"TROVAmember", true},
          {"Senior", true},
          {"MadeLeg", true}});
    // The last name matches card 5's but for its lower-case first letter, so sorting with and
    // without regard to case gives different orders. The total is 35.
    card("3", "BB", "P", "INT", 0, "baker: Bob (3)", 8, 9, 9, 9,
         {{"ReEntry", true}, {"TROVAmember", false}, {"Junior", true}, {"CastBullets", true}});
    card("4", "BB", "P", "INT", 0, "Cole: Cy (4)", 9, 10, 9, 10,
         {{"ShootOff", 2.0},
          {"SORank", 1},
          {"MatReportRank", 3},
          {"InState", true},
          {"ReEntry", false},
          {"Picked", true},
          {"TROVAmember", true},
          {"JumpClass", true}});
    card("5", "HS", "UASHS", "INT", 0, "Baker: Bea (5)", 7, 8, 7, 8,
         {{"InState", true},
          {"ReEntry", false},
          {"Picked", true},
          {"TROVAmember", true},
          {"Lady", true},
          {"Junior", true}});
    card("6", "HS", "UHSAS", "INT", 0, "Dunn: Dee (6)", 8, 7, 7, 8,
         {{"InState", false}, {"ReEntry", false}, {"Picked", false}, {"TROVAmember", true}});
    card("7", "FP", "PAS", "A", 3, "Eads: Ed (7)", 5, 5, 5, 5,
         {{"InState", true},
          {"ReEntry", false},
          {"Picked", false},
          {"TROVAmember", false},
          {"CastBullets", true},
          {"Unclassified", true}});
    // An id with a letter: TROVAnumber is text, so it cannot be handled as a number. As text, "10"
    // also sorts before "2".
    card("N8", "N1", "Vintage Rifle", "UNC", 6, "Fox: Flo (N8)", 6, 6, 6, 7,
         {{"InState", true}, {"ReEntry", false}, {"Picked", true}, {"TROVAmember", false}, {"MadeLeg", true}});
    card("9", "AP", "P", "INT", 0, "Gray: Gus (9)", 9, 9, 10, 10,
         {{"InState", false}, {"Picked", false}, {"TROVAmember", true}, {"Senior", true}, {"JumpClass", true}});
    card("10", "SB", "PSS", "B", 4, "Hill: Hy (10)", 3, 3, 3, 3,
         {{"InState", true}, {"ReEntry", false}, {"Picked", false}, {"TROVAmember", true}});
    card("11", "N2", "Black Powder", "UNC", 6, "Ives: Ida (11)", 6, 6, 7, 6,
         {{"InState", true}, {"ReEntry", false}, {"Picked", true}, {"TROVAmember", false}});
    card("12", "HS", "UASHS", "INT", 0, "Egan: Em (12)", 7, 8, 7, 8,
         {{"ShootOff", 0.0}, {"InState", true}, {"ReEntry", false}, {"Picked", false}, {"TROVAmember", true}});
    return f;
}

// Columns a row does not name stay blank. On the rows for HS, FP and FS the aggregate is the sum
// of its two parts, as in 20 + 22 = 42 on row 12.
inline Fixture aggScores()
{
    Fixture f{QStringLiteral("AggScores.db"), layouts::aggScores().columns, {}};
    auto agg = [&](const QString& id, const QString& shooter, const QString& kind, V more) {
        V v{{"TROVAnumber", id}, {"Shooter", shooter}, {"Kind", kind}};
        v.append(more);
        f.rows.append(record(f.columns, v));
    };
    agg("1", "Able: Ann (1)", "BB",
        {{"Gun3", 100.0},
         {"Gun4", 130.0},
         {"StAgg", 60.0},
         {"Valid3gun", true},
         {"Valid4gun", true},
         {"ValidStanding", true},
         {"InState", true}});
    agg("2", "O'Neil: Pat (2)", "BB", {{"Gun3", 110.0}, {"Valid3gun", true}, {"Valid4gun", false}, {"InState", false}});
    agg("4", "Cole: Cy (4)", "BB",
        {{"Gun3", 100.0}, {"Gun4", 140.0}, {"Valid3gun", true}, {"Valid4gun", true}, {"InState", true}});
    agg("5", "Baker: Bea (5)", "HS",
        {{"UHS", 30.0}, {"UHSAS", 30.0}, {"HsAgg", 60.0}, {"ValidHS", true}, {"InState", true}});
    agg("7", "Eads: Ed (7)", "FP",
        {{"FPP", 20.0}, {"FPAS", 20.0}, {"FP2gun", 40.0}, {"ValidFP", true}, {"InState", true}});
    // Valid4gun is not set, which leaves it blank and not false as on row 2.
    agg("9", "Gray: Gus (9)", "AP", {{"Gun3", 90.0}, {"Valid3gun", true}, {"InState", false}});
    agg("12", "Egan: Em (12)", "FS",
        {{"UFS", 20.0}, {"UFSAS", 22.0}, {"UFAgg", 42.0}, {"ValidUFS", true}, {"InState", true}});
    // Has a Gun3 score of 80 though Valid3gun is false, so a filter on the flag and one on the
    // presence of a score give different rows. Only the standing aggregate is valid.
    agg("13", "Kane: Kay (13)", "SB",
        {{"Gun3", 80.0},
         {"Valid3gun", false},
         {"Valid4gun", false},
         {"ValidStanding", true},
         {"StAgg", 50.0},
         {"InState", true}});
    agg("16", "Lamb: Lu (16)", "SB", {{"Gun4", 120.0}, {"Valid3gun", false}, {"Valid4gun", true}, {"InState", true}});
    return f;
}

// Rows 1 and 4 tie at 200, below row 2 at 210.
inline Fixture imAgg()
{
    Fixture f{QStringLiteral("IMAgg.DB"), layouts::imAgg().columns, {}};
    f.rows.append(record(f.columns, {{"TROVAnumber", "1"}, {"AggScore", 200.0}, {"InState", true}}));
    f.rows.append(record(f.columns, {{"TROVAnumber", "2"}, {"AggScore", 210.0}, {"InState", false}}));
    f.rows.append(record(f.columns, {{"TROVAnumber", "4"}, {"AggScore", 200.0}, {"InState", true}}));
    // AggScore and InState are blank here, which shows where blanks sort and whether a filter on
    // false also takes a blank.
    f.rows.append(record(f.columns, {{"TROVAnumber", "13"}}));
    return f;
}

// Stored out of order by both number and name. Rows 2 and 14 share last name and state; first name
// puts 2 before 14, while city puts 14 before 2, Abilene before Austin.
inline Fixture shooters()
{
    Fixture f{QStringLiteral("Shooters.db"), layouts::shooters().columns, {}};
    f.rows.append(record(
        f.columns,
        {{"TROVAnumber", "2"}, {"LastName", "O'Neil"}, {"FirstName", "Pat"}, {"State", "TX"}, {"City", "Austin"}}));
    f.rows.append(
        record(f.columns,
               {{"TROVAnumber", "1"}, {"LastName", "Able"}, {"FirstName", "Ann"}, {"State", "OK"}, {"City", "Tulsa"}}));
    f.rows.append(record(
        f.columns,
        {{"TROVAnumber", "14"}, {"LastName", "O'Neil"}, {"FirstName", "Sean"}, {"State", "TX"}, {"City", "Abilene"}}));
    return f;
}

inline Fixture mailingList()
{
    Fixture f{QStringLiteral("MailingList.db"), layouts::mailingList().columns, {}};
    f.rows.append(record(f.columns, {{"TROVAnumber", "2"}, {"LastName", "O'Neil"}, {"FirstName", "Pat"}}));
    f.rows.append(record(f.columns, {{"TROVAnumber", "1"}, {"LastName", "Able"}, {"FirstName", "Ann"}}));
    return f;
}

// Slots, told apart by their Notes. r2 and r6 are free (blank number).
inline Fixture relays()
{
    // Number 2 occurs on r1 and r5 and is blank on r2 and r6, so only Notes identifies a slot.
    Fixture f{QStringLiteral("Relays.db"), layouts::relays().columns, {}, QStringLiteral("Notes")};
    auto slot = [&](const QString& id, V v) {
        v.append({"Notes", id});
        f.rows.append(record(f.columns, v));
    };
    // Date is a text column and keeps the string as typed; Spare4 is a true date column and takes
    // a QDate. They order the slots differently: the earliest Date is on r5, the earliest Spare4
    // on r3.
    slot("r1", {{"TROVAnumber", "2"},
                {"LastName", "O'Neil"},
                {"FirstName", "Pat"},
                {"Kind", "BB"},
                {"Event", "P"},
                {"Class", "INT"},
                {"Relay", 1},
                {"Position", 3},
                {"Time", "09:00"},
                {"Date", "5/15/2004"},
                {"Spare4", QDate(2004, 5, 1)}});
    slot("r2", {{"Kind", "BB"}, {"Relay", 1}, {"Position", 2}, {"Time", "09:00"}, {"Date", "5/15/2004"}});
    slot("r3", {{"TROVAnumber", "1"},
                {"LastName", "Able"},
                {"FirstName", "Ann"},
                {"Kind", "SB"},
                {"Event", "P"},
                {"Class", "AAA"},
                {"Relay", 2},
                {"Position", 1},
                {"Time", "10:30"},
                {"Date", "5/15/2004"},
                {"Spare4", QDate(2004, 4, 20)}});
    slot("r4", {{"TROVAnumber", "4"},
                {"LastName", "Cole"},
                {"FirstName", "Cy"},
                {"Kind", "BB"},
                {"Event", "P"},
                {"Class", "INT"},
                {"Relay", 1},
                {"Position", 1},
                {"Time", "08:00"},
                {"Date", "5/16/2004"},
                {"Spare4", QDate(2004, 5, 10)}});
    slot("r5", {{"TROVAnumber", "2"},
                {"LastName", "O'Neil"},
                {"FirstName", "Pat"},
                {"Suffix", "Jr"},
                {"Kind", "FP"},
                {"Relay", 3},
                {"Position", 4},
                {"Time", "13:00"},
                {"Date", "5/14/2004"},
                {"Spare4", QDate(2004, 5, 1)}});
    slot("r6", {{"Kind", "SB"}, {"Relay", 2}, {"Position", 2}, {"Time", "10:30"}, {"Date", "5/15/2004"}});
    return f;
}

inline Fixture registered()
{
    Fixture f{QStringLiteral("Registered.db"), layouts::registered().columns, {}};
    f.rows.append(record(f.columns, {{"TROVAnumber", "1"},
                                     {"LastName", "Able"},
                                     {"FirstName", "Ann"},
                                     {"BQtickA", 2},
                                     {"BQtickJ", 0},
                                     {"Rtick", 0},
                                     {"Processed", QDate(2004, 4, 20)}}));
    f.rows.append(record(f.columns, {{"TROVAnumber", "2"},
                                     {"LastName", "O'Neil"},
                                     {"FirstName", "Pat"},
                                     {"BQtickA", 0},
                                     {"BQtickJ", 1},
                                     {"Rtick", 5},
                                     {"Processed", QDate(2004, 5, 1)}}));
    f.rows.append(
        record(f.columns,
               {{"TROVAnumber", "4"}, {"LastName", "Cole"}, {"FirstName", "Cy"}, {"Processed", QDate(2004, 5, 10)}}));
    // The three ticks are 0 and Processed is blank, the opposite of row 4, which has a Processed
    // date and blank ticks. A test can thus tell 0 from blank.
    f.rows.append(record(f.columns, {{"TROVAnumber", "14"},
                                     {"LastName", "O'Neil"},
                                     {"FirstName", "Sean"},
                                     {"BQtickA", 0},
                                     {"BQtickJ", 0},
                                     {"Rtick", 0}}));
    return f;
}

// The total of a row is passed in by hand and equals the sum of its four scores, so a changed
// score needs its total changed too.
inline Fixture shootOffs()
{
    Fixture f{QStringLiteral("ShootOff.db"), layouts::shootOff().columns, {}};
    // ClassNumber comes before Class here, the reverse of card in scoreCards(), so rows cannot be
    // copied between the two unchanged.
    auto row = [&](const QString& id, const QString& kind, const QString& event, double cn, const QString& cls,
                   double total, double chicken, double pig, double turkey, double ram, V more) {
        V v{{"TROVAnumber", id}, {"Kind", kind},       {"Event", event}, {"ClassNumber", cn}, {"Class", cls},
            {"Total", total},    {"Chicken", chicken}, {"Pig", pig},     {"Turkey", turkey},  {"Ram", ram}};
        v.append(more);
        f.rows.append(record(f.columns, v));
    };
    // Rank starts again in each class of BB: rows 1 and 4 have ranks 1 and 2 in INT, with R1 of 5
    // and 3, while row 2 is rank 1 in AAA.
    row("1", "BB", "P", 0, "INT", 38, 9, 9, 10, 10, {{"R1", 5.0}, {"Rank", 1.0}, {"InState", true}});
    row("4", "BB", "P", 0, "INT", 38, 9, 10, 9, 10, {{"R1", 3.0}, {"Rank", 2.0}, {"InState", true}});
    row("2", "BB", "P", 1, "AAA", 38, 9, 9, 10, 10, {{"R1", 4.0}, {"Rank", 1.0}, {"InState", false}});
    row("9", "AP", "P", 0, "INT", 38, 9, 9, 10, 10, {{"Rank", 1.0}, {"InState", false}});
    row("15", "AP", "P", 0, "INT", 38, 9, 10, 10, 9, {{"InState", true}});
    row("5", "HS", "UASHS", 0, "INT", 30, 7, 8, 7, 8, {{"Rank", 1.0}, {"InState", true}});
    row("6", "HS", "UHSAS", 0, "INT", 30, 8, 7, 7, 8, {{"Rank", 2.0}, {"InState", false}});
    return f;
}

// The fixture a query's table name stands for (names without extension, without regard to case).
inline Fixture fixtureFor(const QString& table)
{
    // Lower-cased once, so the names compared below must be written in lower case too; "IMAgg"
    // arrives as "imagg".
    const QString t = table.toLower();
    if (t == QLatin1String("scorecard"))
        return scoreCards();
    // HighScores and MWriteup reuse the score card rows and columns under their own file names, so
    // column numbers found this way are ScoreCard's.
    if (t == QLatin1String("highscores"))
        return scoreCards(QStringLiteral("HighScores.DB"));
    if (t == QLatin1String("mwriteup"))
        return scoreCards(QStringLiteral("MWriteup.db"));
    if (t == QLatin1String("aggscores"))
        return aggScores();
    if (t == QLatin1String("imagg"))
        return imAgg();
    if (t == QLatin1String("shooters"))
        return shooters();
    if (t == QLatin1String("mailinglist"))
        return mailingList();
    if (t == QLatin1String("relays"))
        return relays();
    if (t == QLatin1String("registered"))
        return registered();
    if (t == QLatin1String("shootoff"))
        return shootOffs();
    // An extension is not stripped: "ScoreCard.db" matches nothing and ends here.
    throw std::logic_error("no fixture for table " + table.toStdString());
}

} // namespace dbtest
