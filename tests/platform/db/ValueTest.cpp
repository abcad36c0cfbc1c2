// A value already held in its column's type is taken as it is; every other value goes through the
// conversion. Both ways must give the same value a record would hold, and the same refusals.
#include "EngineFixture.h"
#include "platform/db/Values.h"

#include <gtest/gtest.h>

#include <QDate>
#include <cmath>
#include <iterator>
#include <limits>

namespace {

using db::FieldType;

struct Conversion {
    const char* what;
    QVariant value;
    db::ColumnDef column;
    QVariant expected; // invalid: a blank
};

class ConvertValue : public ::testing::TestWithParam<Conversion> {};

TEST_P(ConvertValue, GivesWhatTheColumnHolds)
{
    const Conversion& c = GetParam();
    const QVariant got = db::convertValue(c.value, c.column);
    EXPECT_EQ(got.metaType(), c.expected.metaType()) << c.what;
    EXPECT_TRUE(db::sameValue(got, c.expected)) << c.what << ": " << got.toString().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    HeldAndConverted, ConvertValue,
    ::testing::Values(
        Conversion{"text that fits", QString("Ruger"), {"Pistol", FieldType::String, 10}, QString("Ruger")},
        Conversion{"text of exactly the width", QString("ABCDE"), {"Pistol", FieldType::String, 5}, QString("ABCDE")},
        Conversion{"text too long is cut", QString("ABCDEFG"), {"Pistol", FieldType::String, 5}, QString("ABCDE")},
        Conversion{"empty text is a blank", QString(""), {"Pistol", FieldType::String, 5}, QVariant()},
        Conversion{"a number for a text", 12.5, {"Pistol", FieldType::String, 10}, QString("12.5")},
        Conversion{"a number held", 34.0, {"Total", FieldType::Float, 0}, 34.0},
        Conversion{"a whole number for a number", 34, {"Total", FieldType::Float, 0}, 34.0},
        Conversion{"text for a number", QString(" 7.5 "), {"Total", FieldType::Float, 0}, 7.5},
        Conversion{"a logical held", true, {"Picked", FieldType::Boolean, 0}, true},
        Conversion{"text for a logical", QString("no"), {"Picked", FieldType::Boolean, 0}, false},
        Conversion{"a whole number held", 40, {"Rounds", FieldType::Integer, 0}, 40},
        Conversion{"a fraction for a whole number", 2.6, {"Rounds", FieldType::Integer, 0}, 3},
        Conversion{"a short integer in range", 32767, {"Class", FieldType::SmallInt, 0}, 32767},
        Conversion{"a date held", QDate(2004, 5, 9), {"Date", FieldType::Date, 0}, QDate(2004, 5, 9)},
        Conversion{"a blank stays blank", QVariant(), {"Total", FieldType::Float, 0}, QVariant()}));

TEST(ConvertValueRefuses, WhatTheColumnCannotHoldHeldOrNot)
{
    EXPECT_THROW(db::convertValue(32768, {"Class", FieldType::SmallInt, 0}), db::Error);
    EXPECT_THROW(db::convertValue(-32769, {"Class", FieldType::SmallInt, 0}), db::Error);
    EXPECT_THROW(db::convertValue(QString("ten"), {"Rounds", FieldType::Integer, 0}), db::Error);
    EXPECT_THROW(db::convertValue(QString("maybe"), {"Picked", FieldType::Boolean, 0}), db::Error);
}

struct Comparison {
    const char* what;
    QVariant a;
    QVariant b;
    bool same;
};

class SameValue : public ::testing::TestWithParam<Comparison> {};

TEST_P(SameValue, ComparesAsTheEngineSeesThem)
{
    const Comparison& c = GetParam();
    EXPECT_EQ(db::sameValue(c.a, c.b), c.same) << c.what;
    EXPECT_EQ(db::sameValue(c.b, c.a), c.same) << c.what << " (turned round)";
}

const QString shared = QStringLiteral("Shooter: Number (10001)");

INSTANTIATE_TEST_SUITE_P(
    HeldAndGeneral, SameValue,
    ::testing::Values(Comparison{"one text shared", shared, shared, true},
                      Comparison{"equal texts apart", QString("AA"), QString("A") + QString("A"), true},
                      Comparison{"texts that differ in case", QString("aa"), QString("AA"), false},
                      Comparison{"texts of one length that differ", QString("AB"), QString("AC"), false},
                      Comparison{"equal numbers", 34.0, 34.0, true},
                      Comparison{"numbers that differ", 34.0, 34.5, false},
                      Comparison{"not a number is not itself", std::nan(""), std::nan(""), false},
                      Comparison{"a whole number and its number", 3, 3.0, true},
                      Comparison{"logicals", true, false, false},
                      Comparison{"blank and blank", QVariant(), QVariant(), true},
                      Comparison{"blank and zero", QVariant(), 0.0, false},
                      Comparison{"blank and empty text", QVariant(), QString(""), false}));

} // namespace

namespace {

// A number field reads as the shortest text of 15 digits, whole numbers too (the short way for them must
// give the very same text), the read records and the one being typed alike.
class NumberText : public enginetest::EngineTest {};

TEST_F(NumberText, IsTheFifteenDigitTextOfEveryNumber)
{
    const double numbers[] = {0.0,    -0.0,    34.0,   -34.0,  2.5,    1e14,   999999999999999.0, 1e15,
                              -1e15,  1e16,    123456789012345.0, 0.1 + 0.2, 1.0 / 3.0, 65536.0, -7.25};
    make(enginetest::everyTypeLayout());
    auto table = open("Every.db");
    for (double number : numbers) {
        table->append();
        table->fieldByName("Score")->setAsFloat(number);
        EXPECT_EQ(table->fieldByName("Score")->asString(), QString::number(number, 'g', 15)) << "typed " << number;
        table->post();
    }
    table->close();
    table->open();
    int row = 0;
    for (table->first(); !table->eof(); table->next(), ++row)
        EXPECT_EQ(table->fieldByName("Score")->asString(), QString::number(numbers[row], 'g', 15)) << "read " << numbers[row];
    EXPECT_EQ(row, int(std::size(numbers)));
}

// A row may be judged by what it would hold before it is written (the shoot-off build leaves out a row
// below its class's cut so): the field's reading of a value not yet set must be its reading once set, the
// text cut to the column and a number given as text read as the number, and a value it refuses refused.
TEST_F(NumberText, AFieldReadsAValueBeforeItIsSetAsItWillOnceSet)
{
    const struct {
        const char* field;
        QVariant value;
    } cases[] = {
        {"Name", QStringLiteral("ABCDEFG")},
        {"Name", QString()},
        {"Name", 12.0},
        {"Score", QStringLiteral(" 12.5 ")},
        {"Score", 3},
        {"Score", QVariant()},
        {"Small", 7.6},
        {"Count", QStringLiteral("42")},
        {"Flag", QStringLiteral("yes")},
        {"Paid", 2.25},
    };
    make(enginetest::everyTypeLayout());
    auto table = open("Every.db");
    for (const auto& c : cases) {
        db::Field* field = table->fieldByName(QString::fromLatin1(c.field));
        const QString text = field->textOnceSet(c.value);
        const double number = field->floatOnceSet(c.value);
        table->append();
        field->setValue(c.value);
        EXPECT_EQ(text, field->asString()) << c.field << " " << c.value.toString().toStdString();
        EXPECT_EQ(number, field->asFloat()) << c.field << " " << c.value.toString().toStdString();
        table->cancel();
    }
    db::Field* count = table->fieldByName(QStringLiteral("Count"));
    EXPECT_THROW(count->textOnceSet(QStringLiteral("twelve")), db::Error);
    EXPECT_THROW(count->floatOnceSet(QStringLiteral("twelve")), db::Error);
}

} // namespace
