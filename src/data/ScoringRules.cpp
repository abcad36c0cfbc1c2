/*
 * Turns a card's total into a score on a common scale, and that score into a class name. An event
 * is first matched to a class table by classTableFor, and classFor then walks that table's limits
 * with the converted score. The two tables of data in this file hold the rules; the functions only
 * search them.
 */
#include "data/ScoringRules.h"

#include <cmath>

namespace scoring {

namespace {

struct ClassLimit {
    const char* className;
    int upTo; // highest converted score that still belongs to the class
};

// Lowest class first; a family that has no "C" (or no "C" to "A") starts higher.
struct LimitRow {
    ClassTable table;
    std::initializer_list<ClassLimit> limits;
};

// classFor takes the first limit that is not passed, so the limits of a row must rise from left to
// right.
const LimitRow limitRows[] = {
    {ClassTable::PR, {{"C", 10}, {"B", 17}, {"A", 23}, {"AA", 32}, {"AAA", 37}}},
    {ClassTable::U, {{"C", 17}, {"B", 24}, {"A", 29}, {"AA", 36}, {"AAA", 39}}},
    {ClassTable::S, {{"B", 7}, {"A", 15}, {"AA", 21}, {"AAA", 27}}},
    {ClassTable::US, {{"B", 14}, {"A", 21}, {"AA", 29}, {"AAA", 35}}},
    {ClassTable::FPP, {{"B", 7}, {"A", 15}, {"AA", 22}, {"AAA", 29}}},
    {ClassTable::UAS, {{"AA", 36}, {"AAA", 39}}},
};

} // namespace

double convertedScore(double total, double roundsFactor)
{
    if (std::isnan(total))
        return 0.0;
    // The cut comes last: a total of 50 gives 33.33 and then 33.
    if (roundsFactor > 0.6 && roundsFactor < 0.9)
        return std::trunc(total / 3.0 * 2.0);
    if (roundsFactor < 0.6)
        return std::trunc(total / 2.0);
    return std::trunc(total);
}

// Unknown names get 6, so in ascending order they come after "C".
qint16 classToNumber(const QString& className)
{
    static const char* const order[] = {"INT", "AAA", "AA", "A", "B", "C"};
    for (qint16 i = 0; i < 6; ++i)
        if (className == QLatin1String(order[i]))
            return i;
    return 6;
}

QString classFor(ClassTable table, double converted)
{
    // With PR, 17.9 is cut to 17 and is still "B", while 18 is "A" and 38 passes the last limit
    // and is "INT". Not-a-number counts as 0, which earns the first class of the row: "AA" for
    // UAS.
    const double cut = std::trunc(converted);
    const double score = (std::isnan(cut) || cut < 0) ? 0.0 : cut;
    for (const LimitRow& row : limitRows) {
        if (row.table != table)
            continue;
        for (const ClassLimit& limit : row.limits)
            if (score <= limit.upTo)
                return QString::fromLatin1(limit.className);
        break;
    }
    return QStringLiteral("INT");
}

// Kind and event are needed together: "P" uses FPP under "FP" but PR under "BB", "SB" and "AP".
const std::vector<EventClassTable>& eventClassTables()
{
    static const std::vector<EventClassTable> rows = {
        {"BB", "P", ClassTable::PR},    {"BB", "R", ClassTable::PR},     {"SB", "P", ClassTable::PR},
        {"SB", "R", ClassTable::PR},    {"AP", "P", ClassTable::PR},     {"AP", "R", ClassTable::PR},
        {"SB", "PA", ClassTable::PR},   {"SB", "PSS", ClassTable::PR},   {"HS", "UHS", ClassTable::PR},
        {"FS", "UFS", ClassTable::PR},  {"BB", "U", ClassTable::U},      {"SB", "U", ClassTable::U},
        {"AP", "U", ClassTable::U},     {"BB", "S", ClassTable::S},      {"SB", "S", ClassTable::S},
        {"AP", "S", ClassTable::S},     {"BB", "US", ClassTable::US},    {"SB", "US", ClassTable::US},
        {"AP", "US", ClassTable::US},   {"AP", "USIS", ClassTable::US},  {"FP", "PAS", ClassTable::US},
        {"FP", "P", ClassTable::FPP},   {"BB", "UAS", ClassTable::UAS},  {"SB", "UAS", ClassTable::UAS},
        {"AP", "UAS", ClassTable::UAS}, {"HS", "UASHS", ClassTable::UAS}, {"FS", "UASFS", ClassTable::UAS},
    };
    return rows;
}

// The match is exact, so padded or lower-case codes find no table.
std::optional<ClassTable> classTableFor(const QString& kind, const QString& event)
{
    for (const EventClassTable& row : eventClassTables())
        if (kind == QLatin1String(row.kind) && event == QLatin1String(row.event))
            return row.table;
    return std::nullopt;
}

// Unlike classTableFor, this ignores blanks around all three texts, and the case of the class.
bool classTakesNoPlace(const QString& kind, const QString& event, const QString& className)
{
    return kind.trimmed() == QLatin1String("FP") && event.trimmed() == QLatin1String("P")
           && className.trimmed().compare(QLatin1String("C"), Qt::CaseInsensitive) == 0;
}

} // namespace scoring
