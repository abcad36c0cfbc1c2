// The converted score, the class numbers and the six class tables, as one table of cases.
#include "data/ScoringRules.h"
#include "support/QStringPrint.h"

#include <gtest/gtest.h>

using scoring::ClassTable;

namespace {

struct ConversionCase {
    int rounds;     // 0: no match loaded yet
    double total;
    double converted;
};

// The award setting of a match of that many rounds (0: none loaded).
double factorFor(int rounds)
{
    switch (rounds) {
    case 0: return 0.0;
    case 40: return 1.0;
    case 60: return 0.6666666666666666;
    default: return 0.5;
    }
}

class ConvertedScoreTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ConvertedScoreTest, BringsTheTotalToFortyRounds)
{
    const ConversionCase c = GetParam();
    const double factor = factorFor(c.rounds);
    EXPECT_EQ(scoring::convertedScore(c.total, factor), c.converted)
        << c.rounds << " rounds, total " << c.total;
}

INSTANTIATE_TEST_SUITE_P(Rounds, ConvertedScoreTest,
                         ::testing::Values(
                             // 40 rounds keep the total.
                             ConversionCase{40, 39, 39}, ConversionCase{40, 37, 37}, ConversionCase{40, 0, 0},
                             ConversionCase{40, 40, 40},
                             // 60 rounds keep two thirds, cut toward zero.
                             ConversionCase{60, 45, 30}, ConversionCase{60, 46, 30}, ConversionCase{60, 47, 31},
                             ConversionCase{60, 60, 40}, ConversionCase{60, 1, 0}, ConversionCase{60, 2, 1},
                             // 80 and 50 rounds (any other number) keep half, cut.
                             ConversionCase{80, 75, 37}, ConversionCase{80, 80, 40}, ConversionCase{50, 49, 24},
                             ConversionCase{50, 50, 25}, ConversionCase{50, 1, 0},
                             // Before any match the factor is 0, which halves.
                             ConversionCase{0, 39, 19}, ConversionCase{0, 40, 20},
                             // A negative total (a bad import) is cut toward zero, not down.
                             ConversionCase{60, -47, -31}, ConversionCase{80, -3, -1}));

TEST(ConvertedScore, FollowsTheFactorBands)
{
    // Between 0.6 and 0.9 two thirds; below 0.6 half; from 0.9 up, and at 0.6 itself, the total.
    EXPECT_EQ(scoring::convertedScore(30, 0.61), 20);
    EXPECT_EQ(scoring::convertedScore(30, 0.89), 20);
    EXPECT_EQ(scoring::convertedScore(30, 0.59), 15);
    EXPECT_EQ(scoring::convertedScore(30, 0.6), 30);
    EXPECT_EQ(scoring::convertedScore(30, 0.9), 30);
    EXPECT_EQ(scoring::convertedScore(30.7, 1.0), 30);
}

TEST(ClassToNumber, ComparesExactly)
{
    const struct {
        const char* className;
        int number;
    } cases[] = {{"INT", 0}, {"AAA", 1}, {"AA", 2}, {"A", 3}, {"B", 4}, {"C", 5},
                 {"aa", 6}, {"UNC", 6}, {"", 6},  {"int", 6}, {"AA ", 6}};
    for (const auto& c : cases)
        EXPECT_EQ(scoring::classToNumber(QString::fromLatin1(c.className)), c.number) << c.className;
}

struct LimitCase {
    ClassTable table;
    double score;
    const char* className;
};

class ClassTableTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(ClassTableTest, ScoreOnALimitBelongsToTheLowerClass)
{
    const LimitCase c = GetParam();
    EXPECT_EQ(scoring::classFor(c.table, c.score), QString::fromLatin1(c.className)) << "score " << c.score;
}

// Every limit of every table: the score on the limit and the one above it.
INSTANTIATE_TEST_SUITE_P(
    Limits, ClassTableTest,
    ::testing::Values(
        LimitCase{ClassTable::PR, 0, "C"}, LimitCase{ClassTable::PR, 10, "C"}, LimitCase{ClassTable::PR, 11, "B"},
        LimitCase{ClassTable::PR, 17, "B"}, LimitCase{ClassTable::PR, 18, "A"}, LimitCase{ClassTable::PR, 23, "A"},
        LimitCase{ClassTable::PR, 24, "AA"}, LimitCase{ClassTable::PR, 32, "AA"},
        LimitCase{ClassTable::PR, 33, "AAA"}, LimitCase{ClassTable::PR, 37, "AAA"},
        LimitCase{ClassTable::PR, 38, "INT"}, LimitCase{ClassTable::PR, 39, "INT"},

        LimitCase{ClassTable::U, 0, "C"}, LimitCase{ClassTable::U, 17, "C"}, LimitCase{ClassTable::U, 18, "B"},
        LimitCase{ClassTable::U, 24, "B"}, LimitCase{ClassTable::U, 25, "A"}, LimitCase{ClassTable::U, 29, "A"},
        LimitCase{ClassTable::U, 30, "AA"}, LimitCase{ClassTable::U, 36, "AA"}, LimitCase{ClassTable::U, 37, "AAA"},
        LimitCase{ClassTable::U, 39, "AAA"}, LimitCase{ClassTable::U, 40, "INT"},

        LimitCase{ClassTable::S, 0, "B"}, LimitCase{ClassTable::S, 7, "B"}, LimitCase{ClassTable::S, 8, "A"},
        LimitCase{ClassTable::S, 15, "A"}, LimitCase{ClassTable::S, 16, "AA"}, LimitCase{ClassTable::S, 21, "AA"},
        LimitCase{ClassTable::S, 22, "AAA"}, LimitCase{ClassTable::S, 27, "AAA"},
        LimitCase{ClassTable::S, 28, "INT"}, LimitCase{ClassTable::S, 39, "INT"},

        LimitCase{ClassTable::US, 0, "B"}, LimitCase{ClassTable::US, 14, "B"}, LimitCase{ClassTable::US, 15, "A"},
        LimitCase{ClassTable::US, 21, "A"}, LimitCase{ClassTable::US, 22, "AA"},
        LimitCase{ClassTable::US, 29, "AA"}, LimitCase{ClassTable::US, 30, "AAA"},
        LimitCase{ClassTable::US, 35, "AAA"}, LimitCase{ClassTable::US, 36, "INT"},

        LimitCase{ClassTable::FPP, 0, "B"}, LimitCase{ClassTable::FPP, 7, "B"}, LimitCase{ClassTable::FPP, 8, "A"},
        LimitCase{ClassTable::FPP, 15, "A"}, LimitCase{ClassTable::FPP, 16, "AA"},
        LimitCase{ClassTable::FPP, 22, "AA"}, LimitCase{ClassTable::FPP, 23, "AAA"},
        LimitCase{ClassTable::FPP, 29, "AAA"}, LimitCase{ClassTable::FPP, 30, "INT"},

        LimitCase{ClassTable::UAS, 0, "AA"}, LimitCase{ClassTable::UAS, 36, "AA"},
        LimitCase{ClassTable::UAS, 37, "AAA"}, LimitCase{ClassTable::UAS, 39, "AAA"},
        LimitCase{ClassTable::UAS, 40, "INT"},

        // The caller's converted score is cut toward zero, so 10.9 is still "C".
        LimitCase{ClassTable::PR, 10.9, "C"}, LimitCase{ClassTable::U, 29.99, "A"},
        // A negative converted score (a bad import) counts as 0, never as a high class.
        LimitCase{ClassTable::PR, -1, "C"}, LimitCase{ClassTable::U, -32768, "C"},
        LimitCase{ClassTable::S, -5, "B"}, LimitCase{ClassTable::UAS, -0.5, "AA"},
        // Far above every limit.
        LimitCase{ClassTable::PR, 65535, "INT"}, LimitCase{ClassTable::FPP, 100000, "INT"}));

TEST(ClassTables, FortyRoundCardOfThirtyNine)
{
    const double converted = scoring::convertedScore(39, factorFor(40));
    EXPECT_EQ(scoring::classFor(ClassTable::PR, converted), "INT");
    EXPECT_EQ(scoring::classFor(ClassTable::U, converted), "AAA");
    EXPECT_EQ(scoring::classFor(ClassTable::UAS, converted), "AAA");
    EXPECT_EQ(scoring::classFor(ClassTable::S, converted), "INT");
    EXPECT_EQ(scoring::classFor(ClassTable::PR, scoring::convertedScore(37, 1.0)), "AAA");
}

} // namespace
