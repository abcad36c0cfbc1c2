/*
 * Checks how records are filtered, how a match folder is named, which factor goes with a number of
 * rounds, and how match and club settings pass through an ini file. The filter rules run as tables
 * of parameters through one shared test body. The settings tests work on an ini file held in
 * memory, whose writer logs each key in order and fills the same map its reader answers from. What
 * one call writes can thus be read back by the next, and both the order of keys and the defaults
 * can be checked without a disk.
 */
#include "app/work/MatchFiles.h"

#include <QMap>
#include <gtest/gtest.h>

namespace {

// The field is a QVariant because the rules are tried on texts, numbers and fields without a
// value.
struct FilterCase {
    FilterRule rule;
    const char* value;
    QVariant field;
    bool accepted;
};

// GoogleTest uses this operator to name the failing parameter; without it a failure would show
// only the raw bytes of the struct. It has to stay in the namespace of FilterCase to be found.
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

// A field without a value. The wildcard rule rejects it whatever the pattern, while the number
// rule takes it as 0.
const QVariant blank;

// Case is ignored throughout. A star that is not at the start is simply dropped: "S*th" looks for
// names beginning with "Sth", so it takes Sthenes and rejects Smith.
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
        FilterCase{FilterRule::Wildcard, "smi", "Smith", true},
        FilterCase{FilterRule::Wildcard, "smi", "Nesmith", false},
        FilterCase{FilterRule::Wildcard, "S*th", "Smith", false},
        FilterCase{FilterRule::Wildcard, "S*th", "Sthenes", true},
        // An empty pattern accepts nothing, not even a blank field.
        FilterCase{FilterRule::Wildcard, "", "Smith", false}, FilterCase{FilterRule::Wildcard, "*", "Smith", false},
        FilterCase{FilterRule::Wildcard, "**", blank, false}, FilterCase{FilterRule::Wildcard, "A", blank, false}));

// The whole text must match, apart from case, and a star is an ordinary character here. An empty
// value accepts nothing, not even an empty field, so it can't be used to find blank records.
INSTANTIATE_TEST_SUITE_P(ExactText, RecordFilterCases,
                         ::testing::Values(FilterCase{FilterRule::ExactText, "BB", "BB", true},
                                           FilterCase{FilterRule::ExactText, "bb", "BB", true},
                                           FilterCase{FilterRule::ExactText, "B", "BB", false},
                                           FilterCase{FilterRule::ExactText, "B*", "BB", false},
                                           FilterCase{FilterRule::ExactText, "", "", false},
                                           FilterCase{FilterRule::ExactText, "US", "USIS", false}));

// Only the whole part of the field counts, cut towards zero: 12.7 matches 12, 11.99 does not, and
// -3.5 matches -3. A text field is read as a number first. An empty value accepts nothing, though
// a blank field does match "0".
INSTANTIATE_TEST_SUITE_P(ExactNumber, RecordFilterCases,
                         ::testing::Values(FilterCase{FilterRule::ExactNumber, "12", 12.0, true},
                                           FilterCase{FilterRule::ExactNumber, "12", 12.7, true},
                                           FilterCase{FilterRule::ExactNumber, "12", 120.0, false},
                                           FilterCase{FilterRule::ExactNumber, "12", 11.99, false},
                                           FilterCase{FilterRule::ExactNumber, "12", QString("12"), true},
                                           FilterCase{FilterRule::ExactNumber, "0", blank, true},
                                           FilterCase{FilterRule::ExactNumber, "", blank, false},
                                           FilterCase{FilterRule::ExactNumber, "-3", -3.5, true}));

TEST(RecordFilter, KeepsTheValueItWasMadeWith)
{
    QString field = "Kind";
    QString value = "N*";
    // The filter must hold its own copies, since the two variables it was made from change right
    // after. If it followed them it would accept Smith and reject N3.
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
    // QDate takes year, month, day, the reverse of the folder name: QDate(2004, 3, 5) becomes
    // "5-3-2004".
    const Case cases[] = {
        {QDate(2004, 3, 5), "5-3-2004"},   {QDate(2004, 12, 31), "31-12-2004"}, {QDate(2010, 1, 1), "1-1-2010"},
        {QDate(1999, 10, 9), "9-10-1999"}, {QDate(2024, 2, 29), "29-2-2024"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matchFolderName(c.date), c.name);
}

TEST(RoundsFactor, FortySixtyAndEveryOtherCount)
{
    EXPECT_EQ(roundsFactorFor(40), 1.0);
    // Compared without tolerance, so the factor must be the very double nearest to two thirds. It
    // brings a total over 60 rounds to the scale of 40, just as 0.5 does for 80.
    EXPECT_EQ(roundsFactorFor(60), 0.6666666666666666);
    EXPECT_EQ(roundsFactorFor(80), 0.5);
    // A count of zero takes the same branch as 80 and needs no special care, as the factor is not
    // found by dividing by the rounds.
    EXPECT_EQ(roundsFactorFor(0), 0.5);
}

} // namespace

namespace {

// An ini file in memory: sections and keys without regard to case, the written order kept.
struct MemoryIni {
    // Kept apart from the map because a QMap sorts by key and would lose the order of writing.
    QList<QStringList> written; // section, key, value
    QMap<QString, QString> values;

    // The single form under which values are stored and found, such as "format/high lady". Tests
    // that reach into values directly must use this lower-case form.
    static QString slot(const QString& section, const QString& key) { return (section + "/" + key).toLower(); }
    // The returned function holds a pointer to this object and looks the value up at each call. It
    // sees later changes, and the object must outlive it.
    IniRead reader() const
    {
        return [this](const QString& section, const QString& key, const QString& def) {
            return values.value(slot(section, key), def);
        };
    }
    // Writing a key again replaces its value but adds another entry to the log, so a key written
    // twice would show up in keys().
    IniWrite writer()
    {
        return [this](const QString& section, const QString& key, const QString& value) {
            written.append({section, key, value});
            values[slot(section, key)] = value;
        };
    }
    // Leaves the log alone, so keys() lists only what the code under test has written.
    void set(const QString& key, const QString& value) { values[slot("Format", key)] = value; }
    QStringList keys() const
    {
        QStringList k;
        for (const QStringList& w : written)
            k << w[1];
        return k;
    }
};

TEST(MatchIni, OnlyBigBoreTrueIsALocalBigBoreMatchOfToday)
{
    // With BB as the only key, all the other values checked here are defaults of the reader.
    MemoryIni ini;
    ini.set("BB", "true");
    const MatchSettings s = readMatchSettings(ini.reader());
    // A file that names no level is a local match, so LocalMatch is the one level that is on when
    // its key is missing.
    EXPECT_TRUE(s.LocalMatch);
    EXPECT_FALSE(s.StateMatch || s.RegionalMatch || s.InternationalMatch);
    EXPECT_TRUE(s.HasBB);
    EXPECT_FALSE(s.HasSB || s.HasFP || s.HasAP || s.Combine || s.HighScoreAwards);
    EXPECT_EQ(s.Rounds, 40);
    EXPECT_EQ(s.AwardPlaces, 1);
    EXPECT_EQ(s.SecondPlaceMin, 0);
    EXPECT_EQ(s.ThirdPlaceMin, 0);
    EXPECT_EQ(s.HomeState, " ");
    EXPECT_EQ(s.CurrentMatchDate, QDate::currentDate());
    // A missing date is not an unreadable one: today is used and there is no text to report.
    EXPECT_TRUE(s.unreadableDate.isEmpty());
}

TEST(MatchIni, NoLevelSetGivesNoAwardPlacesWhateverAwardsSays)
{
    MemoryIni ini;
    // LocalMatch has to be switched off in so many words, because without its key it would read as
    // true and the match would have a level.
    for (const char* key : {"LocalMatch", "StateMatch", "RegionalMatch", "InternationalMatch"})
        ini.set(key, "False");
    ini.set("Awards", "7");
    EXPECT_EQ(readMatchSettings(ini.reader()).AwardPlaces, 0);
}

TEST(MatchIni, OnlyTrueInAnyCaseIsTrue)
{
    // Outer spaces and case don't matter, but other common ways to say yes, such as "1", read as
    // false.
    const struct {
        const char* text;
        bool value;
    } cases[] = {{"True", true}, {"TRUE", true}, {"true", true}, {" tRuE ", true},
                 {"yes", false}, {"1", false},   {"", false}};
    for (const auto& c : cases) {
        MemoryIni ini;
        ini.set("High Lady", c.text);
        EXPECT_EQ(readMatchSettings(ini.reader()).HighScoreAwards, c.value) << c.text;
    }
}

struct LevelCase {
    const char* name;
    // Exactly one of the four is set in each row.
    bool local, state, regional, international;
    int rounds, second, third, awards;
    int awardsDefault; // what a file without "Awards" gives for this level
};

class MatchIniLevels : public ::testing::TestWithParam<LevelCase> {};

// Follows a new match through the writer and back through the reader, then removes the awards key
// to see the default that goes with the level.
TEST_P(MatchIniLevels, WrittenByNewAndReadBackWithTheDefaultsOfItsLevel)
{
    const LevelCase& c = GetParam();
    MatchSettings s;
    s.LocalMatch = c.local;
    s.StateMatch = c.state;
    s.RegionalMatch = c.regional;
    s.InternationalMatch = c.international;
    s.HomeState = "OH";
    // Two Kinds on and two off, so that keys swapped between the writer and the reader would show.
    s.HasBB = s.HasAP = true;
    s.HighScoreAwards = true;
    s.Rounds = c.rounds;
    s.SecondPlaceMin = c.second;
    s.ThirdPlaceMin = c.third;
    s.AwardPlaces = c.awards;
    s.CurrentMatchDate = QDate(2004, 3, 5);

    MemoryIni ini;
    writeNewMatchSettings(s, ini.writer());

    QStringList expected = {"LocalMatch", "StateMatch", "HomeState", "RegionalMatch", "InternationalMatch"};
    // These two keys are left out of an international match. They come between the levels and the
    // Kinds, and the comparison below includes the order.
    if (!c.international)
        expected << "DBname"
                 << "TableName";
    expected << "BB"
             << "SB"
             << "FP"
             << "AP"
             << "Combine"
             << "High Lady"
             << "Rounds"
             << "Second"
             << "Third"
             << "Awards"
             << "Date";
    EXPECT_EQ(ini.keys(), expected);
    EXPECT_EQ(ini.values.value("format/date"), "2004-03-05");
    // The test never sets Combine, yet a new match is written with it on. A file that lacks the
    // key reads as off, so the key has to be written.
    EXPECT_EQ(ini.values.value("format/combine"), "True");

    const MatchSettings back = readMatchSettings(ini.reader());
    EXPECT_EQ(back.LocalMatch, c.local);
    EXPECT_EQ(back.StateMatch, c.state);
    EXPECT_EQ(back.RegionalMatch, c.regional);
    EXPECT_EQ(back.InternationalMatch, c.international);
    EXPECT_EQ(back.HomeState, "OH");
    EXPECT_TRUE(back.HasBB && back.HasAP && back.Combine && back.HighScoreAwards);
    EXPECT_FALSE(back.HasSB || back.HasFP);
    EXPECT_EQ(back.Rounds, c.rounds);
    EXPECT_EQ(back.SecondPlaceMin, c.second);
    EXPECT_EQ(back.ThirdPlaceMin, c.third);
    EXPECT_EQ(back.AwardPlaces, c.awards);
    EXPECT_EQ(back.CurrentMatchDate, QDate(2004, 3, 5));

    // Removed from the map in its stored form, so the next read finds no key and falls back on the
    // level: 1 place for local, 3 for state and regional, 10 for international.
    ini.values.remove("format/awards");
    EXPECT_EQ(readMatchSettings(ini.reader()).AwardPlaces, c.awardsDefault);
}

// The regional row is written with 4 places while its default is 3, so it alone tells a value read
// from the file from a default. The last argument makes the test names, in which GoogleTest allows
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Levels, MatchIniLevels,
                         ::testing::Values(LevelCase{"Local", true, false, false, false, 40, 0, 0, 1, 1},
                                           LevelCase{"State", false, true, false, false, 60, 2, 0, 3, 3},
                                           LevelCase{"Regional", false, false, true, false, 60, 2, 0, 4, 3},
                                           LevelCase{"International", false, false, false, true, 80, 2, 3, 10, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

// Saving writes fewer keys than making a new match. A change to the awards or the regional level
// in the settings passed in therefore never reaches the file, while the high score awards do.
TEST(MatchIni, SavingKeepsTheLevelAndAwardsOfTheNewMatch)
{
    MatchSettings s;
    s.LocalMatch = false;
    s.RegionalMatch = true;
    s.AwardPlaces = 5;
    s.CurrentMatchDate = QDate(2010, 7, 4);
    MemoryIni ini;
    writeNewMatchSettings(s, ini.writer());
    // Empties only the log. The values of the new match stay, so keys() will show what the save
    // writes and nothing else.
    ini.written.clear();

    MatchSettings changed = readMatchSettings(ini.reader());
    changed.HighScoreAwards = true;
    changed.AwardPlaces = 9;
    changed.RegionalMatch = false;
    writeSavedMatchSettings(changed, ini.writer());

    // StateMatch is the only level among the saved keys, and Awards is missing. What the new match
    // wrote for the others is left as it was.
    EXPECT_EQ(ini.keys(), (QStringList{"StateMatch", "HomeState", "BB", "SB", "FP", "AP", "Combine", "High Lady",
                                       "Rounds", "Second", "Third", "Date"}));
    const MatchSettings back = readMatchSettings(ini.reader());
    EXPECT_TRUE(back.RegionalMatch);
    // Still the 5 of the new match and not the 9 set before saving.
    EXPECT_EQ(back.AwardPlaces, 5);
    EXPECT_TRUE(back.HighScoreAwards);
}

TEST(MatchIni, DatesReadAsIsoThenShortDateElseTodayWithTheTextKept)
{
    const QDate day(2004, 3, 5);
    // The second row uses the program's own short date text, so whatever shortDateText produces
    // must be readable again. The last text fits neither form: today is used and the text is kept
    // in unreadableDate, while an empty text counts as no date at all.
    const struct {
        QString text;
        QDate date;
        bool unreadable;
    } cases[] = {
        {"2004-03-05", day, false},
        {shortDateText(day), day, false},
        {"", QDate::currentDate(), false},
        {"31.31.31x", QDate::currentDate(), true},
    };
    for (const auto& c : cases) {
        MemoryIni ini;
        ini.set("Date", c.text);
        const MatchSettings s = readMatchSettings(ini.reader());
        EXPECT_EQ(s.CurrentMatchDate, c.date) << c.text.toStdString();
        EXPECT_EQ(!s.unreadableDate.isEmpty(), c.unreadable) << c.text.toStdString();
    }
}

TEST(ClubIni, EveryKeyInOrderAndTheFirstEventNameDefault)
{
    MemoryIni ini;
    const ClubSettings empty = readClubSettings(ini.reader());
    // There are four names even when the file has none, and only the first has a default.
    EXPECT_EQ(empty.NSNames, (QStringList{"Vintage Rifle", "", "", ""}));
    EXPECT_TRUE(empty.ClubName.isEmpty() && empty.DirectorEMail.isEmpty());

    ClubSettings s;
    s.ClubName = "Rimfire Club";
    s.DirectorDayAC = "555";
    s.DirectorEMail = "md@example.org";
    // The blank third name must survive the round trip. The position of a name decides its Kind,
    // so if blanks were dropped "Air" would move from N4 to N3.
    s.NSNames = {"Rifle", "Hunter", "", "Air"};
    writeClubSettings(s, ini.writer());
    QStringList order;
    for (const QStringList& w : ini.written)
        order << w[0] + "/" + w[1];
    // Every key is written, also for fields left empty here such as the club's city.
    EXPECT_EQ(order,
              (QStringList{"Club/Name", "Club/City", "Club/State", "Match Director/Name", "Match Director/Address",
                           "Match Director/City", "Match Director/State", "Match Director/Zip", "Match Director/TROVA",
                           "Match Director/Day AC", "Match Director/Day Phone", "Match Director/Eve AC",
                           "Match Director/Eve Phone", "Match Director/eMail", "NS Names/NS1", "NS Names/NS2",
                           "NS Names/NS3", "NS Names/NS4"}));
    const ClubSettings back = readClubSettings(ini.reader());
    EXPECT_EQ(back.ClubName, "Rimfire Club");
    EXPECT_EQ(back.DirectorDayAC, "555");
    EXPECT_EQ(back.DirectorEMail, "md@example.org");
    EXPECT_EQ(back.NSNames, s.NSNames);
}

} // namespace
