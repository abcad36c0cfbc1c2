// Filter texts and select statements: parsing, evaluation over records, ordering.
#include "platform/db/Expr.h"
#include "data/QueryCases.h"
#include "data/TestLayouts.h"

#include <QDate>
#include <QLocale>
#include <algorithm>
#include <gtest/gtest.h>
#include <limits>

using namespace dbtest;

namespace {

// Keeps the fixture's record order, so the expected ids of a filter are in stored order and a
// following sort starts from that order.
QList<QVariantList> filtered(const Fixture& f, const db::Condition& c)
{
    QList<QVariantList> out;
    for (const QVariantList& r : f.rows)
        if (c.matches(r))
            out.append(r);
    return out;
}

// What a query gives over a fixture, without the file: select, then order.
QStringList run(const QString& sql)
{
    // Parsing needs no columns. The names in the condition and in the order are looked up when
    // where() and order() are given the fixture's columns, so an unknown field is reported there
    // and not here.
    const db::SelectStatement st = db::SelectStatement::parse(sql);
    const Fixture f = fixtureFor(st.tableName());
    QList<QVariantList> rows = filtered(f, st.where(f.columns));
    db::sortRecords(rows, st.order(f.columns));
    return f.ids(rows);
}

// Turned into one std::string so that a failed comparison prints the ids as a readable line.
std::string joined(const QStringList& ids)
{
    return ids.join(QLatin1Char(',')).toStdString();
}

// Gives the message of a db::Error, or an empty text when nothing was thrown. A check that the
// result contains some words therefore also fails when the expected error does not come.
// Exceptions of another type pass through and fail the test.
QString errorOf(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const db::Error& e) {
        return e.message();
    }
    return QString();
}

// A function and not a test body, because EveryFilterAndStatementSelectsTheSameOnADayFirstMachine
// runs the same cases again under other locales.
void expectEveryFilterSelectsItsRecords()
{
    for (const FilterCase& c : filterCases()) {
        SCOPED_TRACE(c.filter);
        // The table entry may carry more after a dot; section() keeps what stands before the first
        // dot, or the whole name when there is none.
        const Fixture f = fixtureFor(QString::fromLatin1(c.table).section('.', 0, 0));
        try {
            const db::Condition cond = db::parseFilter(QString::fromUtf8(c.filter), f.columns);
            EXPECT_EQ(joined(f.ids(filtered(f, cond))), joined(c.expected));
        } catch (const db::Error& e) {
            // A filter that does not parse is recorded as a failure of its own case, and the loop
            // goes on with the rest.
            ADD_FAILURE() << e.what();
        }
    }
}

void expectEveryStatementSelectsAndOrdersItsRows()
{
    for (const SqlCase& c : sqlCases()) {
        SCOPED_TRACE(c.sql);
        try {
            // Compares the order as well as the choice of rows, since run() sorts before it
            // collects the ids.
            EXPECT_EQ(joined(run(QString::fromUtf8(c.sql))), joined(c.expected));
        } catch (const db::Error& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

} // namespace

TEST(FilterTexts, EveryFilterOfTheProgramSelectsItsRecords)
{
    expectEveryFilterSelectsItsRecords();
}

TEST(SqlTexts, EveryStatementOfTheProgramSelectsAndOrdersItsRows)
{
    expectEveryStatementSelectsAndOrdersItsRows();
}

TEST(FilterTexts, BlankAndEmptyFilterAcceptEverything)
{
    const Fixture f = scoreCards();
    // A null text, spaces and a line break must give a condition that reports itself as empty and
    // still accepts each record.
    for (const QString& text : {QString(), QStringLiteral("   "), QStringLiteral("\n")}) {
        const db::Condition c = db::parseFilter(text, f.columns);
        EXPECT_TRUE(c.isEmpty());
        EXPECT_EQ(filtered(f, c).size(), f.rows.size());
    }
}

TEST(FilterTexts, QuotedValuesRoundTripThroughTheQuotingHelper)
{
    const Fixture f = scoreCards();
    // These names hold an apostrophe, a colon and parentheses, characters that could be taken for
    // part of the filter if they were not inside a quoted text.
    for (const QString& name : {QStringLiteral("O'Neil: Pat (2)"), QStringLiteral("Fox: Flo (N8)")}) {
        const QString text = QStringLiteral("(Shooter = %1)").arg(db::quoted(name));
        const QStringList ids = f.ids(filtered(f, db::parseFilter(text, f.columns)));
        ASSERT_EQ(ids.size(), 1) << text.toStdString();
    }
    // a value that tries to close the text and add a condition stays one text value
    const QString attack = QStringLiteral("x') or (Kind = 'BB");
    // Each apostrophe in the value is doubled, so the filter looks for a shooter whose whole name
    // is this text, and no record has one.
    const QString text = QStringLiteral("(Shooter = %1)").arg(db::quoted(attack));
    EXPECT_TRUE(filtered(f, db::parseFilter(text, f.columns)).isEmpty());
    // a string literal is quoted as text, never as a logical
    EXPECT_EQ(db::quoted("O'Neil"), QStringLiteral("'O''Neil'"));
    // numbers written without locale
    EXPECT_EQ(f.ids(filtered(f, db::parseFilter("Total = " + db::quoted(38.0), f.columns))),
              QStringList({"1", "2", "4", "9"}));
}

TEST(FilterTexts, ValuesCompareByTheirFieldsType)
{
    // One column of each type the test needs. The values of the record r below stand in this
    // order.
    const QList<db::ColumnDef> cols = columns("Name:S20 Code:S5 Score:F Flag:B Day:D Count:I");
    // Parses against cols each time, so a filter that is refused shows up as an exception and not
    // as false.
    auto accepts = [&](const QString& filter, const QVariantList& rec) {
        return db::parseFilter(filter, cols).matches(rec);
    };
    // Invalid variants, one per column, which is how a record with nothing filled in looks to the
    // filter.
    const QVariantList blank(cols.size());
    // a blank is 0, false or empty text
    EXPECT_TRUE(accepts("Score = 0", blank));
    EXPECT_TRUE(accepts("Count = 0", blank));
    EXPECT_TRUE(accepts("Flag = false", blank));
    EXPECT_FALSE(accepts("Flag = true", blank));
    EXPECT_TRUE(accepts("Name = ''", blank));
    // A blank text equals both '' and null, and a blank number equals 0, so a filter cannot tell
    // an unfilled score from a score of 0.
    EXPECT_TRUE(accepts("Name = null", blank));
    EXPECT_TRUE(accepts("Day = null", blank));
    EXPECT_FALSE(accepts("Day <> null", blank));
    EXPECT_TRUE(accepts("Score < 1", blank));

    const QVariantList r = {QStringLiteral("Smith"), QStringLiteral("007"), 12.5, true, QDate(2004, 5, 1), 3};
    // text compares exactly: case counts, "007" is not 7
    EXPECT_TRUE(accepts("Name = 'Smith'", r));
    EXPECT_FALSE(accepts("Name = 'SMITH'", r));
    EXPECT_FALSE(accepts("Name = 'Smith '", r));
    EXPECT_TRUE(accepts("Code = '007'", r));
    // A number may be written against a text field, but it is compared as text: 7 is not "007". It
    // gives false here and not an error.
    EXPECT_FALSE(accepts("Code = 7", r));
    EXPECT_FALSE(accepts("Name = null", r));
    // literals take the field's type
    EXPECT_TRUE(accepts("Flag = 'TRUE'", r));
    EXPECT_TRUE(accepts("Flag = 'true'", r));
    EXPECT_FALSE(accepts("Flag = 'False'", r));
    EXPECT_TRUE(accepts("Score = '12.5'", r));
    EXPECT_TRUE(accepts("Score > 12", r));
    EXPECT_TRUE(accepts("Score >= 12.5 and Score <= 12.5", r));
    EXPECT_TRUE(accepts("Count <> 4", r));
    // Both the year-first and the month-first form are read as May 1, 2004.
    EXPECT_TRUE(accepts("Day = '2004-05-01'", r));
    EXPECT_TRUE(accepts("Day = '5/1/2004'", r));
    EXPECT_TRUE(accepts("Day < '2004-05-02'", r));
    EXPECT_TRUE(accepts("12 < Score", r)); // the literal on the left
    // A minus sign belongs to the literal: 12.5 is not -0.5 but is greater than -1, so the second
    // half decides.
    EXPECT_TRUE(accepts("Score = -0.5 or Score > -1", r));
    // keywords and names without regard to case; and binds before or; not
    EXPECT_TRUE(accepts("NAME = 'Smith' AND flag = TRUE", r));
    // Read as (Name = 'x' and Flag = false) or Count = 3; the first half is false and the count
    // makes it true. The parentheses in the next line turn the result round.
    EXPECT_TRUE(accepts("Name = 'x' and Flag = false or Count = 3", r));
    EXPECT_FALSE(accepts("Name = 'x' and (Flag = false or Count = 3)", r));
    EXPECT_TRUE(accepts("not (Name = 'x')", r));
    // not applies to the whole comparison that follows it, so no parentheses are needed.
    EXPECT_FALSE(accepts("NOT Name = 'Smith'", r));
}

TEST(FilterTexts, AnythingOutsideTheGrammarIsAnErrorNamingTheFilter)
{
    const Fixture f = scoreCards();
    // An empty saying marks a filter that must be accepted, which the loop handles as a separate
    // case.
    struct Bad {
        const char* text;
        const char* saying; // part of the message
    };
    // An unquoted word is read as a field name, so Kind = BB complains of a missing field BB. A
    // logical field refuses 1 and 'yes' as literals, and text after a complete condition is
    // refused, so a second statement cannot follow a filter.
    const QList<Bad> bad = {
        {"(Kind = 'BB'", "\")\" expected"},
        {"Kind = 'BB')", "end of the filter"},
        {"Kind == 'BB'", "field name or a value"},
        {"Kind = 'BB", "no closing quote"},
        {"Foo = 1", "no field Foo"},
        {"Kind = BB", "no field BB"},
        {"Total = 'abc'", "not a number"},
        {"InState = 'yes'", "not a logical value"},
        {"InState = 1", "not a logical value"},
        {"Kind = true", "not a text"},
        {"Kind = 'BB'; delete from ScoreCard", "end of the filter"},
        {"Kind", "a comparison"},
        {"= 'BB'", "field name or a value"},
        {"Kind = 'BB' and", "field name or a value"},
        {"Total > null", "null"},
        {"Kind LIKE 'B%'", "a comparison"},
        {"Kind = \"BB\"", "unexpected character"},
        {"Total = 1abc", "unexpected"},
        {"Kind = Event", ""}, // two fields of one type are fine: no error
        {"Kind = Total", "cannot be compared"},
        {"select * from ScoreCard", "a comparison"},
        {"()", "field name or a value"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.text);
        // Parsing alone must raise the error: the types are checked against the columns before
        // there is a record to compare.
        const QString msg = errorOf([&] { db::parseFilter(QString::fromUtf8(b.text), f.columns); });
        if (QByteArray(b.saying).isEmpty()) {
            EXPECT_TRUE(msg.isEmpty()) << msg.toStdString();
            continue;
        }
        // The message quotes the filter with its white space simplified, so the expected text is
        // simplified in the same way.
        EXPECT_TRUE(msg.contains(QString::fromUtf8(b.text).simplified())) << msg.toStdString();
        EXPECT_TRUE(msg.contains(QString::fromUtf8(b.saying))) << msg.toStdString();
    }
    // a date that cannot be read
    const Fixture rel = relays();
    // Spare4 is a date column in the relays fixture. 31/31 is no date in either month-first or
    // day-first reading.
    EXPECT_TRUE(errorOf([&] { db::parseFilter("(Spare4 > '31/31/2004')", rel.columns); }).contains("not a date"));
}

TEST(SqlTexts, AnythingOutsideTheGrammarIsAnErrorNamingTheQuery)
{
    // The grammar is select * from one table, then an optional where and an optional order by.
    // Column lists, joins, grouping and a second statement are refused, and so is order by 0,
    // because column numbers start at 1.
    const QList<const char*> bad = {
        "",
        "select Kind from ScoreCard",
        "select * from",
        "select * ScoreCard",
        "delete from ScoreCard",
        "select * from ScoreCard where",
        "select * from ScoreCard where (Kind = 'BB'",
        "select * from ScoreCard order Kind",
        "select * from ScoreCard order by",
        "select * from ScoreCard order by Kind,",
        "select * from ScoreCard order by Kind ASC DESC",
        "select * from ScoreCard; drop table ScoreCard",
        "select * from ScoreCard, Shooters",
        "select * from ScoreCard where Kind = 'BB' group by Kind",
        "select * from ScoreCard order by 0",
        "select * from where",
    };
    for (const char* sql : bad) {
        SCOPED_TRACE(sql);
        const QString msg = errorOf([&] { db::SelectStatement::parse(QString::fromUtf8(sql)); });
        // These fail while the statement is read, before a table's columns come into play, so the
        // message names the query.
        EXPECT_TRUE(msg.startsWith("Invalid query")) << msg.toStdString();
    }
    // names are bound once the table's columns are known
    const Fixture f = scoreCards();
    // The same statement parses without error. where() and order() then each fail on their own
    // unknown name, which shows that the two parts are bound separately.
    const auto st = db::SelectStatement::parse("select * from ScoreCard where (Foo = 1) order by Bar");
    EXPECT_TRUE(errorOf([&] { st.where(f.columns); }).contains("no field Foo"));
    EXPECT_TRUE(errorOf([&] { st.order(f.columns); }).contains("no field Bar"));
    // A column number is checked against the table's columns at the same late stage as a name.
    const auto byNumber = db::SelectStatement::parse("select * from ScoreCard order by 44");
    EXPECT_TRUE(errorOf([&] { byNumber.order(f.columns); }).contains("no column 44"));
}

TEST(SqlTexts, TableNameAndKeysAreReadWithoutRegardToCase)
{
    const auto st = db::SelectStatement::parse("SELECT * FROM highscores WHERE (lady = TRUE) ORDER BY 3 desc, kind");
    // The table name is kept as it was typed, in lower case here; no casing is applied to it.
    EXPECT_EQ(st.tableName(), QStringLiteral("highscores"));
    EXPECT_TRUE(st.hasWhere());
    const QList<db::SortKey> keys = st.order(layouts::scoreCard().columns);
    ASSERT_EQ(keys.size(), 2);
    // Column 3 in the statement is index 2 in the key, since SQL counts from 1 and the record list
    // from 0.
    EXPECT_EQ(keys[0].column, 2);
    EXPECT_TRUE(keys[0].descending);
    // kind is found whatever its case and becomes index 1. With neither asc nor desc the key sorts
    // upwards.
    EXPECT_EQ(keys[1].column, 1);
    EXPECT_FALSE(keys[1].descending);
    EXPECT_FALSE(db::SelectStatement::parse("select * from Shooters").hasWhere());
}

TEST(Sorting, TextIgnoresCaseThenExactAndEqualKeysKeepStoredOrder)
{
    const QList<db::ColumnDef> cols = columns("Name:S20 Id:S5 Score:F");
    // The second value is the record's id, given in stored order from a to f, so the expected
    // lists show directly where equal keys kept their order.
    QList<QVariantList> rows = {
        {QStringLiteral("smith"), QStringLiteral("a"), 1.0}, {QStringLiteral("Adams"), QStringLiteral("b"), 2.0},
        {QStringLiteral("Smith"), QStringLiteral("c"), 1.0}, {QVariant(), QStringLiteral("d"), QVariant()},
        {QStringLiteral("adams"), QStringLiteral("e"), 2.0}, {QStringLiteral("Smith"), QStringLiteral("f"), 0.0},
    };
    auto ids = [](const QList<QVariantList>& rs) {
        QStringList out;
        for (const auto& r : rs)
            out << r[1].toString();
        return out;
    };
    QList<QVariantList> byName = rows;
    // A key is the column's index, the type to compare by and whether it is descending.
    db::sortRecords(byName, {{0, db::FieldType::String, false}});
    // blank first, then "Adams" before "adams" (exact text breaks the tie), "Smith" (c, f kept) before "smith"
    EXPECT_EQ(ids(byName), QStringList({"d", "b", "e", "c", "f", "a"}));

    // Starts again from the stored rows and not from byName, because the order of equal scores
    // depends on the order the records come in.
    QList<QVariantList> byScore = rows;
    db::sortRecords(byScore, {{2, db::FieldType::Float, true}});
    // 2, 2, 1, 1, then the blank and the 0 together in stored order
    EXPECT_EQ(ids(byScore), QStringList({"b", "e", "a", "c", "d", "f"}));

    // The comparison gives -1, 0 or 1, and a blank equals the zero value of its type, in line with
    // how the filters treat blanks.
    EXPECT_EQ(db::compareForSort(QVariant(), 0.0, db::FieldType::Float), 0);
    EXPECT_EQ(db::compareForSort(QVariant(), false, db::FieldType::Boolean), 0);
    EXPECT_EQ(db::compareForSort(false, true, db::FieldType::Boolean), -1);
    EXPECT_EQ(db::compareForSort(QVariant(), QString(), db::FieldType::String), 0);
    EXPECT_EQ(db::compareForSort(QStringLiteral("b"), QStringLiteral("A"), db::FieldType::String), 1);
}

// The quick sort of many records (each key read once, texts ranked) against the record-by-record
// comparison it stands for: the same order for every kind of key, case, letters outside ASCII (some of
// which fold onto ASCII ones), blanks and values stored in another type than their column's.
TEST(Sorting, ManyRecordsSortAsRecordByRecordComparisonOrdersThem)
{
    const QStringList texts = {QStringLiteral("BB"),
                               QStringLiteral("bb"),
                               QStringLiteral("Bb"),
                               QStringLiteral("B"),
                               QStringLiteral("b_"),
                               QStringLiteral("B["),
                               QStringLiteral("AP"),
                               QString(),
                               QStringLiteral("\u00e9t\u00e9"),
                               QStringLiteral("\u00c9t\u00e9"),
                               QStringLiteral("ete"),
                               QStringLiteral("\u212a"),
                               QStringLiteral("k"),
                               QStringLiteral("K"),
                               QStringLiteral("Stra\u00dfe"),
                               QStringLiteral("STRASSE"),
                               QStringLiteral("z"),
                               QStringLiteral("Z1"),
                               QStringLiteral("\U0001D400x"),
                               QStringLiteral("\u212ax"),
                               QStringLiteral("kz"),
                               QStringLiteral("\u00c0"),
                               QStringLiteral("\u00d7")};
    // Texts order as Qt compares them without regard to case, then exactly.
    auto sign = [](int c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); };
    // Goes through each pair in both directions, and each text against itself, so a comparison
    // that is not symmetrical would show.
    for (const QString& a : texts)
        for (const QString& b : texts) {
            const int folded = sign(QString::compare(a, b, Qt::CaseInsensitive));
            EXPECT_EQ(db::compareForSort(a, b, db::FieldType::String),
                      folded != 0 ? folded : sign(QString::compare(a, b, Qt::CaseSensitive)))
                << a.toStdString() << " against " << b.toStdString();
        }
    // 10.0 and 10 are equal values of different types, and "7" is a number stored as text; all
    // have to sort as the numbers they stand for.
    const QList<QVariant> numbers = {QVariant(), 0.0, -1.5, 10.0, 10, QStringLiteral("7"), 3.25};
    const QList<QVariant> flags = {QVariant(), true, false, 1};
    const QList<QVariant> dates = {QVariant(), QDate(2024, 6, 1), QDate(1999, 12, 31), QDate(2024, 6, 1),
                                   QStringLiteral("2001-02-03")};
    // The quick sort ranks texts beyond ASCII by the locale's collation (the next test): here the texts it
    // ranks as the record-by-record comparison does.
    QStringList plain;
    // The empty text passes the test as well, since all_of() is true for no characters, so blanks
    // stay in the mix.
    for (const QString& text : texts)
        if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; }))
            plain << text;
    QList<QVariantList> rows;
    // 600 records over 15 texts, 7 numbers, 4 flags and 5 dates force many equal keys. The
    // different steps keep the columns from running in parallel, so later keys have ties to break.
    // The last column is the record's number, which is not used as a key and identifies the record
    // afterwards.
    for (int i = 0; i < 600; ++i)
        rows.append({plain[(i * 7) % plain.size()], numbers[(i * 5) % numbers.size()], flags[(i / 3) % flags.size()],
                     dates[(i * 3) % dates.size()], plain[(i * 11 + i / 19) % plain.size()], QString::number(i)});
    using T = db::FieldType;
    // The cases mix one to five keys, both directions and each type. Column 1 is sorted as Float
    // in some cases and as Integer in another, though its values are the same.
    const QList<QList<db::SortKey>> cases = {
        {{0, T::String, false}},
        {{4, T::String, true}, {0, T::String, false}},
        {{1, T::Float, true}, {0, T::String, false}},
        {{2, T::Boolean, false}, {3, T::Date, true}, {4, T::String, false}},
        {{3, T::Date, false}, {1, T::Integer, false}},
        {{0, T::String, false}, {1, T::Float, true}, {2, T::Boolean, true}, {3, T::Date, false}, {4, T::String, true}},
        {{7, T::Float, false}, {0, T::String, true}}, // a column past the record's end reads blank
    };
    for (const QList<db::SortKey>& keys : cases) {
        SCOPED_TRACE(keys.size());
        QList<QVariantList> expected = rows;
        // The reference order: a stable sort that compares two whole records at a time, so records
        // with equal keys stay as stored.
        std::stable_sort(expected.begin(), expected.end(), [&](const QVariantList& a, const QVariantList& b) {
            return db::compareRecords(a, b, keys) < 0;
        });
        QList<QVariantList> sorted = rows;
        db::sortRecords(sorted, keys);
        QStringList want, got;
        for (const QVariantList& r : expected)
            want << r[5].toString();
        for (const QVariantList& r : sorted)
            got << r[5].toString();
        // Compares the record numbers, so two records with equal keys that changed places fail
        // here even though their key values look the same.
        EXPECT_EQ(got, want);
    }
}

namespace {

// The machine's locale, as the engine sees it, for the length of one test.
class MachineLocale {
public:
    // saved_ is already filled when this body runs, because members are built before it. It
    // therefore holds the locale in force before the change, and the destructor puts that one back
    // even when a test leaves its scope early.
    explicit MachineLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~MachineLocale() { QLocale::setDefault(saved_); }
    // A copy would set the default locale again at its own end, so copying is ruled out.
    MachineLocale(const MachineLocale&) = delete;
    MachineLocale& operator=(const MachineLocale&) = delete;

private:
    // A default-constructed QLocale is a copy of the current default, which is what makes the
    // saving work without any code.
    QLocale saved_;
};

} // namespace

// Names beyond ASCII stand where the machine's language puts them: "Åberg" and "Öberg" with the A's and O's
// in English, after Z in Swedish. Texts the collation holds equal (but for case) keep the engine's order,
// upper case first, and a list of plain ASCII keeps the order it always had.
TEST(Sorting, TextsBeyondAsciiStandWhereTheLocalesCollationPutsThem)
{
    // "Aberg" stands before "ABERG" here but after it in each expected list, so upper case first
    // has to come from the sort and cannot be left over from the stored order.
    const QStringList names = {"Zeller",     "\u00c5berg", "Abbott", "adams", "Baker",
                               "\u00d6berg", "Aberg",      "O'Neil", "Oakes", "ABERG"};
    const struct {
        QLocale locale;
        QStringList sorted;
    } cases[] = {
#ifdef Q_OS_WIN
        // Windows' word sort passes over an apostrophe: O'Neil stands as ONeil.
        {QLocale(QLocale::English, QLocale::UnitedStates),
         {"Abbott", "ABERG", "Aberg", "\u00c5berg", "adams", "Baker", "Oakes", "\u00d6berg", "O'Neil", "Zeller"}},
        {QLocale(QLocale::Swedish, QLocale::Sweden),
         {"Abbott", "ABERG", "Aberg", "adams", "Baker", "Oakes", "O'Neil", "Zeller", "\u00c5berg", "\u00d6berg"}},
#else
        {QLocale(QLocale::English, QLocale::UnitedStates),
         {"Abbott", "ABERG", "Aberg", "\u00c5berg", "adams", "Baker", "O'Neil", "Oakes", "\u00d6berg", "Zeller"}},
        {QLocale(QLocale::Swedish, QLocale::Sweden),
         {"Abbott", "ABERG", "Aberg", "adams", "Baker", "O'Neil", "Oakes", "Zeller", "\u00c5berg", "\u00d6berg"}},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        // Lives for one pass of the loop, so each case starts from the original locale. It has to
        // be set before the sort, which reads the collation of the default locale.
        MachineLocale machine(c.locale);
        QList<QVariantList> rows;
        for (const QString& name : names)
            rows.append({name});
        db::sortRecords(rows, {{0, db::FieldType::String, false}});
        QStringList sorted;
        for (const QVariantList& row : rows)
            sorted << row[0].toString();
        EXPECT_EQ(sorted, c.sorted);
    }
}

TEST(FilterTexts, DateLiteralsReadOneWayOnEveryMachine)
{
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale uk(QLocale::English, QLocale::UnitedKingdom); // dd/MM/yyyy
    const QLocale de(QLocale::German, QLocale::Germany);        // dd.MM.yy
    struct Case {
        QLocale machine;
        const char* literal;
        QDate date; // invalid: the literal is refused
    };
    // The engine's own forms, month/day/year and year-month-day, are tried before the machine's.
    // 12/10/2004 is therefore December 10 on a British machine too, while 31/10/2004, having no
    // month 31, falls through to the British day-first form and is refused on an American one. A
    // form with other separators than the machine's, as 12-10-2004 in German, is refused.
    const QList<Case> cases = {
        {us, "12/10/2004", QDate(2004, 12, 10)},
        {uk, "12/10/2004", QDate(2004, 12, 10)}, // the engine's own form before the machine's
        {de, "12/10/2004", QDate(2004, 12, 10)},
        {uk, "5/1/2004", QDate(2004, 5, 1)},
        {uk, "2004-10-12", QDate(2004, 10, 12)},
        {de, "2004-10-12", QDate(2004, 10, 12)},
        {uk, "31/10/2004", QDate(2004, 10, 31)}, // only the machine's form reads it
        {de, "24.12.2004", QDate(2004, 12, 24)},
        {de, "24.12.04", QDate(2004, 12, 24)},
        {us, "31/10/2004", QDate()},
        {uk, "31/31/2004", QDate()},
        {de, "12-10-2004", QDate()},
        {uk, "tomorrow", QDate()},
    };
    const QList<db::ColumnDef> cols = columns("Day:D");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.machine.name().toStdString() + " " + c.literal);
        // Set before parsing, because it is there that the literal is turned into a date.
        const MachineLocale machine(c.machine);
        const QString filter = QStringLiteral("Day = '%1'").arg(QLatin1String(c.literal));
        if (!c.date.isValid()) {
            // A refused literal must raise an error that names it, and must not be taken for a
            // blank date.
            const QString msg = errorOf([&] { db::parseFilter(filter, cols); });
            EXPECT_TRUE(msg.contains(QLatin1String(c.literal)) && msg.contains("not a date")) << msg.toStdString();
            continue;
        }
        try {
            const db::Condition cond = db::parseFilter(filter, cols);
            EXPECT_TRUE(cond.matches({c.date}));
            // The day after must not match, which rules out a condition that accepts any date.
            EXPECT_FALSE(cond.matches({c.date.addDays(1)}));
        } catch (const db::Error& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

TEST(FilterTexts, EveryFilterAndStatementSelectsTheSameOnADayFirstMachine)
{
    // Both locales write the day first, so a date literal in the shared cases that was read in the
    // machine's form first would select other records here than under the default locale.
    for (const QLocale& locale :
         {QLocale(QLocale::English, QLocale::UnitedKingdom), QLocale(QLocale::French, QLocale::France)}) {
        SCOPED_TRACE(locale.name().toStdString());
        const MachineLocale machine(locale);
        expectEveryFilterSelectsItsRecords();
        expectEveryStatementSelectsAndOrdersItsRows();
    }
}

TEST(FilterTexts, QuotedNumbersReadBackAsTheSameNumber)
{
    const QList<db::ColumnDef> cols = columns("Score:F");
    struct Case {
        // The value as the program holds it; the written form has to parse back to exactly this
        // double.
        double number;
        const char* written; // "" where only the round trip matters
    };
    // Large and small values are in the list because common number formatting turns to an exponent
    // there: 1234567 would become 1.23457e+06 at six digits, and 1e-7 has to be written out as
    // 0.0000001.
    const QList<Case> cases = {
        {38, "38"},          {100000, "100000"}, {1234567, "1234567"}, {0.5, "0.5"},        {-0.5, "-0.5"},
        {1e-7, "0.0000001"}, {2.0 / 3.0, ""},    {1e21, ""},           {-123456789.25, ""}, {0, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const QString text = db::quoted(c.number);
        if (*c.written) {
            EXPECT_EQ(text, QLatin1String(c.written));
        }
        // No exponent may be written, even though the parser reads one, as the next test shows.
        EXPECT_FALSE(text.contains('e') || text.contains('E')) << text.toStdString();
        try {
            const db::Condition cond = db::parseFilter("Score = " + text, cols);
            // Equality with the original double needs enough digits: 2/3 cut to six digits would
            // read back as another number and not match.
            EXPECT_TRUE(cond.matches({c.number})) << text.toStdString();
        } catch (const db::Error& e) {
            ADD_FAILURE() << e.what();
        }
    }
    // Neither NaN nor infinity can be written as a number literal, so quoting them raises an error
    // instead of giving a text that would not parse.
    EXPECT_THROW(db::quoted(std::numeric_limits<double>::quiet_NaN()), db::Error);
    EXPECT_THROW(db::quoted(std::numeric_limits<double>::infinity()), db::Error);
}

TEST(FilterTexts, NumbersWithAnExponentAreRead)
{
    const QList<db::ColumnDef> cols = columns("Score:F");
    struct Case {
        const char* literal;
        double value;
        const char* fault; // part of the message; "" when the literal is read
    };
    // An exponent needs at least one digit after its optional sign, and nothing may be joined on
    // behind it: 1e, 1e+ and 1e5x are refused. The digit before the point may be missing, so -.5E1
    // is -5.
    const QList<Case> cases = {
        {"1e5", 100000, ""},      {"2E+05", 200000, ""},     {"1.5e-3", 0.0015, ""},  {"-2e2", -200, ""},
        {".5e1", 5, ""},          {"-.5E1", -5, ""},         {"1e", 0, "unexpected"}, {"1e5x", 0, "unexpected"},
        {"1e+", 0, "unexpected"}, {"2e-x", 0, "unexpected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.literal);
        const QString filter = QStringLiteral("Score = %1").arg(QLatin1String(c.literal));
        if (*c.fault) {
            const QString msg = errorOf([&] { db::parseFilter(filter, cols); });
            // The message must hold the whole filter too, so that the user of a long condition can
            // see which one was refused.
            EXPECT_TRUE(msg.contains(QLatin1String(c.fault)) && msg.contains(filter)) << msg.toStdString();
            continue;
        }
        try {
            // The literal has to equal the value exactly; 1.5e-3 is compared with the double
            // 0.0015, with no tolerance.
            EXPECT_TRUE(db::parseFilter(filter, cols).matches({c.value}));
        } catch (const db::Error& e) {
            ADD_FAILURE() << e.what();
        }
    }
}
