#pragma once
// The association's scoring rules: a card's total brought to the 40-round scale, class names as sort
// numbers, and the class that a converted score earns in each family of events.

#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace scoring {

// A total on the 40-round scale for the given rounds factor, a whole number: two thirds of the total
// when the factor lies between 0.6 and 0.9 (divided by three before the doubling, then cut toward
// zero), half of it below 0.6 (so a factor of 0, before any match is loaded, halves), the total itself
// otherwise.
double convertedScore(double total, double roundsFactor);

// "INT" 0, "AAA" 1, "AA" 2, "A" 3, "B" 4, "C" 5, compared exactly; anything else ("UNC", "", "aa") 6.
qint16 classToNumber(const QString& className);

// The class tables. Each takes a converted score, cuts it toward zero and returns the lowest class
// whose upper limit the score does not pass, "INT" above every limit. A negative score (a bad import)
// counts as 0.
enum class ClassTable { PR, U, S, US, FPP, UAS };
QString classFor(ClassTable table, double converted);

// Which class table classifies an event: one row per Kind ("BB", "HS", "SB", "FS", "FP", "AP") and
// event code, in the order the association lists them.
struct EventClassTable {
    const char* kind;
    const char* event;
    ClassTable table;
};
const std::vector<EventClassTable>& eventClassTables();
// The table of a Kind and event; empty for an event that no table classifies.
std::optional<ClassTable> classTableFor(const QString& kind, const QString& event);

// Field Pistol "P" is classified B to INT (its table never gives C) and its awards walk those five classes:
// a card of class C there is placed nowhere. Whether a card of this Kind, event and class is such a card.
bool classTakesNoPlace(const QString& kind, const QString& event, const QString& className);

} // namespace scoring
