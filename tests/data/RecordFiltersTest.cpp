// The rules of the record filters: what the slot book's exact number filter and the long or accented
// values do.
#include "data/RecordFilters.h"

#include <gtest/gtest.h>

namespace {

TEST(RecordFilters, ExactMatchLongValuesAndAccents)
{
    const QString longValue = QString(256, QLatin1Char('A'));
    struct Case {
        FilterRule rule;
        QString value;
        QVariant field;
        bool accepted;
    } cases[] = {
        {FilterRule::MatchExact, "AB12", "ab12", true},
        {FilterRule::MatchExact, "AB1", "AB12", false},
        {FilterRule::MatchExact, "", "", false},
        {FilterRule::MatchExact, "*", "*", false},
        {FilterRule::Wildcard, QString::fromUtf8("é*"), QString::fromUtf8("ÉCOLE"), true},
        {FilterRule::Wildcard, longValue, longValue, false},
        {FilterRule::Wildcard, QString(255, QLatin1Char('A')), longValue, true},
        {FilterRule::MatchExact, longValue, longValue, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(filterAccepts(c.rule, c.value, c.field), c.accepted) << c.value.left(10).toStdString();
}

} // namespace
