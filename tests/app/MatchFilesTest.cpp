/*
 * Checks record filtering, match folder names and the rounds factor through plain calls, with no
 * database or files involved. The three filter suites share one parameterized test: a table row
 * supplies the rule, pattern, field value and expected verdict, and the test body passes them to
 * filterAccepts. The remaining tests stand alone and no test depends on another having run first.
 */
#include "app/MatchFiles.h"

#include <gtest/gtest.h>

namespace {

struct FilterCase {
    FilterRule rule;
    // A raw pointer is enough here because the rows use string literals, which live for the whole
    // program.
    const char* value;
    QVariant field;
    bool accepted;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FilterCase; without it a failing row would be printed as raw bytes.
std::ostream& operator<<(std::ostream& os, const FilterCase& c)
{
    return os << int(c.rule) << " '" << c.value << "' on '" << c.field.toString().toStdString() << "'";
}

class RecordFilterCases : public ::testing::TestWithParam<FilterCase> {};

TEST_P(RecordFilterCases, AcceptOrReject)
{
    const FilterCase& c = GetParam();
    EXPECT_EQ(filterAccepts(c.rule, QString::fromUtf8(c.value), c.field), c.accepted);
}

// An invalid QVariant, unlike the "" field in the ExactText rows, which holds an empty string.
const QVariant blank;

INSTANTIATE_TEST_SUITE_P(
    Wildcard, RecordFilterCases,
    ::testing::Values(
        // The non-sanctioned Kinds of a match.
        FilterCase{FilterRule::Wildcard, "N*", "N1", true}, FilterCase{FilterRule::Wildcard, "N*", "N4", true},
        FilterCase{FilterRule::Wildcard, "N*", "BB", false}, FilterCase{FilterRule::Wildcard, "n*", "N2", true},
        // A leading star: the name ends with the rest.
        FilterCase{FilterRule::Wildcard, "*son", "Carson", true},
        FilterCase{FilterRule::Wildcard, "*son", "Sonny", false},
        // Stars at both ends: the name contains the rest.
        FilterCase{FilterRule::Wildcard, "*ann*", "Leanne", true},
        FilterCase{FilterRule::Wildcard, "*ann*", "Lee", false},
        // No star, or a star only inside or at the end: the name begins with the rest.
        FilterCase{FilterRule::Wildcard, "smi", "Smith", true}, FilterCase{FilterRule::Wildcard, "smi", "Nesmith", false},
        FilterCase{FilterRule::Wildcard, "S*th", "Smith", false}, FilterCase{FilterRule::Wildcard, "S*th", "Sthenes", true},
        // An empty pattern accepts nothing, not even a blank field.
        FilterCase{FilterRule::Wildcard, "", "Smith", false}, FilterCase{FilterRule::Wildcard, "*", "Smith", false},
        FilterCase{FilterRule::Wildcard, "**", blank, false}, FilterCase{FilterRule::Wildcard, "A", blank, false}));

// Case is ignored but the whole text must match, and a star is an ordinary character here. An
// empty value rejects even an empty field.
INSTANTIATE_TEST_SUITE_P(
    ExactText, RecordFilterCases,
    ::testing::Values(FilterCase{FilterRule::ExactText, "BB", "BB", true}, FilterCase{FilterRule::ExactText, "bb", "BB", true},
                      FilterCase{FilterRule::ExactText, "B", "BB", false}, FilterCase{FilterRule::ExactText, "B*", "BB", false},
                      FilterCase{FilterRule::ExactText, "", "", false}, FilterCase{FilterRule::ExactText, "US", "USIS", false}));

// The field loses its fraction toward zero before the comparison: 12.7 becomes 12 and -3.5 becomes
// -3, where rounding down would give -4. A blank field counts as 0, yet an empty value does not
// match it.
INSTANTIATE_TEST_SUITE_P(
    ExactNumber, RecordFilterCases,
    ::testing::Values(FilterCase{FilterRule::ExactNumber, "12", 12.0, true}, FilterCase{FilterRule::ExactNumber, "12", 12.7, true},
                      FilterCase{FilterRule::ExactNumber, "12", 120.0, false}, FilterCase{FilterRule::ExactNumber, "12", 11.99, false},
                      FilterCase{FilterRule::ExactNumber, "12", QString("12"), true},
                      FilterCase{FilterRule::ExactNumber, "0", blank, true}, FilterCase{FilterRule::ExactNumber, "", blank, false},
                      FilterCase{FilterRule::ExactNumber, "-3", -3.5, true}));

// Reassigning both locals after construction proves the filter holds its own copies; if it
// followed them, "Smith" would pass under "Smi".
TEST(RecordFilter, KeepsTheValueItWasMadeWith)
{
    QString field = "Kind";
    QString value = "N*";
    const RecordFilter installed{FilterRule::Wildcard, field, value};
    field = "LastName";
    value = "Smi";
    EXPECT_TRUE(installed.accepts("N3"));
    EXPECT_FALSE(installed.accepts("Smith"));
    EXPECT_EQ(installed.field, "Kind");
}

TEST(MatchFolderName, DayMonthYearWithoutLeadingZeros)
{
    struct Case {
        QDate date;
        const char* name;
    };
    const Case cases[] = {
        {QDate(2004, 3, 5), "5-3-2004"},  {QDate(2004, 12, 31), "31-12-2004"}, {QDate(2010, 1, 1), "1-1-2010"},
        {QDate(1999, 10, 9), "9-10-1999"}, {QDate(2024, 2, 29), "29-2-2024"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matchFolderName(c.date), c.name);
}

// The comparison is exact, so 60 needs the full double nearest 40/60. The zero row pins the
// fallback of 0.5, which a plain 40/count could not give.
TEST(RoundsFactor, FortySixtyAndEveryOtherCount)
{
    EXPECT_EQ(roundsFactorFor(40), 1.0);
    EXPECT_EQ(roundsFactorFor(60), 0.6666666666666666);
    EXPECT_EQ(roundsFactorFor(80), 0.5);
    EXPECT_EQ(roundsFactorFor(0), 0.5);
}

} // namespace
