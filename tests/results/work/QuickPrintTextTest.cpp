// The Quick Print texts, line by line against texts written out by hand, the clock fixed.
#include "results/work/QuickPrintText.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quickprint;

namespace {

// Every list function here takes the time as an argument, so the expected heading, stamp then five
// blanks then title, stays the same on each run.
const QString stamp = "12/16/2026 9:30 AM";

// Pairs field and text by position. A list of texts that is too short leaves the remaining fields
// set to an empty string, since value() returns one past the end.
TextRow row(const QStringList& fields, const QStringList& texts)
{
    TextRow r;
    for (qsizetype i = 0; i < fields.size(); ++i)
        r.set(fields[i], texts.value(i));
    return r;
}

// The order is what gives the texts passed to card() their meaning. Twelve texts leave State
// empty; a thirteenth fills it.
const QStringList scoreFields{"Kind",   "Event", "Class", "Shooter",  "Pistol", "Chicken", "Pig",
                              "Turkey", "Ram",   "Total", "ShootOff", "Notes",  "State"};
TextRow card(const QStringList& texts)
{
    return row(scoreFields, texts);
}

// Every line ends with CR LF; the lines without them.
QStringList linesOf(const QString& text)
{
    EXPECT_TRUE(text.endsWith("\r\n"));
    // Equal counts mean that no LF stands without its CR.
    EXPECT_EQ(text.count('\n'), text.count("\r\n"));
    QStringList lines = text.split("\r\n");
    // The final CR LF leaves an empty piece after the split: "a\r\nb\r\n" gives "a", "b" and "".
    // Without this step each text would seem to end with one more blank line.
    lines.removeLast();
    return lines;
}

void expectLines(const QString& text, const QStringList& expected)
{
    const QStringList got = linesOf(text);
    // Runs to the longer of the two lists, so a surplus or missing line with text in it fails
    // under its own number, compared with an empty string.
    for (qsizetype i = 0; i < std::max(got.size(), expected.size()); ++i)
        EXPECT_EQ(got.value(i).toStdString(), expected.value(i).toStdString()) << "line " << i + 1;
}

// Stars part one Kind from the next, after its "Entries" line; dashes part two events within a
// Kind.
const QString stars(70, '*');
const QString dashes(50, '-');

// A small Local match: two Kinds, three events, two NS events sharing their first five letters, a card
// without SO, a name without "(", an Event column whose longest text is 8 and a Class column's of 7.
TextRows localCards()
{
    // Bob Hunt's blank ShootOff must print as nothing, while the "0" of the fourth card must print
    // as 0.
    return {card({"BB", "Standing", "AA", "Ann Oakley (101)", "Colt", "10", "10", "9", "8", "37", "2", ""}),
            card({"BB", "Standing", "B", "Bob Hunt (102)", "Ruger", "9", "8", "7", "6", "30", "", "Re-entry"}),
            card({"BB", "Revolver", "AA", "Cy Young", "S&W 29", "8", "8", "8", "8", "32", "1", ""}),
            card({"SB", "NSLongA", "AA", "Ann Oakley (101)", "Ruger MK", "10", "10", "10", "10", "40", "0", ""}),
            card({"SB", "NSLongB", "Unclass", "Dee Dee (103)", "Buckmark", "9", "9", "9", "9", "36", "3", ""})};
}

TEST(QuickPrintText, ScoreListsOfALocalMatch)
{
    // Standings and Leaders share one tab rule: the card without SO keeps its columns in place.
    for (const QString title : {"Standings", "Match Leaders"}) {
        SCOPED_TRACE(title.toStdString());
        // Columns line up on tab stops of eight. "Buckmark" fills one stop, so Pistol is two stops
        // wide and "Colt" takes two tabs. NSLongA and NSLongB get no dashes between them because
        // their first five letters agree. Empty Notes print as two blanks.
        expectLines(scoreListText(localCards(), title, stamp, false),
                    {stamp + "     " + title, "",
                     "Kind\tEvent\t\tClass\tShooter\t\tPistol\t\tC\tP\tT\tR\tTotal\tSO\tNotes\t\t",
                     "BB\tStanding\tAA\tAnn Oakley\tColt\t\t10\t10\t9\t8\t37\t2\t  \t\t",
                     "BB\tStanding\tB\tBob Hunt\tRuger\t\t9\t8\t7\t6\t30\t\tRe-entry\t", dashes,
                     "BB\tRevolver\tAA\tCy Young\tS&W 29\t\t8\t8\t8\t8\t32\t1\t  \t\t", "Entries: 3", stars, "",
                     "SB\tNSLongA\t\tAA\tAnn Oakley\tRuger MK\t10\t10\t10\t10\t40\t0\t  \t\t",
                     "SB\tNSLongB\t\tUnclass\tDee Dee\t\tBuckmark\t9\t9\t9\t9\t36\t3\t  \t\t", "Entries: 2", ""});
    }
}

// The last argument, true here, puts State in the place that is an empty column in the Local
// lists. The longest pistol is "Ruger", so one tab is enough after Pistol.
TEST(QuickPrintText, StateMatchStandingsCarryTheStateColumn)
{
    struct Case {
        QString title;
        TextRow card;
        QString line;
    };
    const Case cases[] = {
        {"Standings (In State)",
         card({"BB", "Standing", "AA", "Ann Oakley (101)", "Colt", "10", "10", "9", "8", "37", "2", "", "TX"}),
         "BB\tStanding\tAA\tAnn Oakley\tColt\t10\t10\t9\t8\t37\t2\t  \tTX\t"},
        {"Standings (Out of State)",
         card({"BB", "Standing", "A", "Bob Hunt (102)", "Ruger", "9", "9", "9", "9", "36", "", "", "OK"}),
         "BB\tStanding\tA\tBob Hunt\tRuger\t9\t9\t9\t9\t36\t\t  \tOK\t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        // With a single Kind the list ends at its count and a blank line; no stars follow the last
        // Kind.
        expectLines(scoreListText({c.card}, c.title, stamp, true),
                    {stamp + "     " + c.title, "",
                     "Kind\tEvent\t\tClass\tShooter\t\tPistol\tC\tP\tT\tR\tTotal\tSO\tNotes\tState\t", c.line,
                     "Entries: 1", ""});
    }
}

// The two rows differ in Kind and event, yet neither stars, dashes nor "Entries" may appear. Empty
// Notes print as nothing here, not as the two blanks of the score lists.
TEST(QuickPrintText, ClassChangesAndHighScoreListsAreTheRowsAlone)
{
    const TextRows rows{
        card({"BB", "Standing", "AA", "Ann Oakley (101)", "Colt", "10", "10", "9", "8", "37", "", "Made leg"}),
        card({"SB", "Revolver", "B", "Cy Young", "Ruger", "9", "9", "9", "9", "36", "1", ""})};
    const QStringList body{"Kind\tEvent\t\tClass\tShooter\t\tPistol\tC\tP\tT\tR\tTotal\tSO\tNotes\t\t",
                           "BB\tStanding\tAA\tAnn Oakley\tColt\t10\t10\t9\t8\t37\t\tMade leg\t",
                           "SB\tRevolver\tB\tCy Young\tRuger\t9\t9\t9\t9\t36\t1\t\t\t"};
    expectLines(classChangesText(rows, "Class Changes", stamp, false),
                QStringList{stamp + "     Class Changes", ""} + body + QStringList{""});
    expectLines(highScoreText(rows, "High Lady", stamp, false),
                QStringList{stamp + "     High Lady", ""} + body + QStringList{""});
}

TEST(QuickPrintText, AggregateLists)
{
    // Gun3 is the printed aggregate and the Used fields decide the stars. In the first case 38 +
    // 35 + 30 = 103, and 28 stays plain because UsedU3 is False. The flags are spelled in three
    // ways to show that case does not matter.
    const QStringList gunFields{"Shooter",   "Kind",   "Standing", "Revolver", "Production",
                                "Unlimited", "US",     "APUSIS",   "Gun3",     "UsedS3",
                                "UsedR3",    "UsedP3", "UsedU3",   "UsedUS3",  "UsedUSIS"};
    // StAgg is Standing plus the starred score: 50 + 45 = 95 with UsedUSIS True, 38 + 30 = 68 with
    // it False.
    const QStringList standFields{"Shooter", "Kind", "Standing", "US", "APUSIS", "StAgg", "UsedUSIS"};
    // AggScore is the sum of the eight scores, 131 + 132 = 263; there are no flags, so no stars.
    const QStringList ironFields{"Shooter",    "BBstanding", "BBrevolver",   "BBproduction", "BBunlimited",
                                 "SBstanding", "SBrevolver", "SBproduction", "SBunlimited",  "AggScore"};
    struct Case {
        const char* name;
        AggregateList list;
        TextRows rows;
        QStringList table; // header and rows
    };
    // These lists keep the number after the name. "Ann Oakley (101)" has 16 characters and fills
    // two tab stops, so its header needs three tabs after Shooter; "Bo Li (7)" needs two.
    const Case cases[] = {
        {"3 gun without AP: four blanks head the USIS column",
         AggregateList::ThreeGun,
         {row(gunFields, {"Ann Oakley (101)", "BB", "38", "35", "30", "28", "", "", "103", "True", "TRUE", "true",
                          "False", "False", "False"})},
         {"Shooter\t\t\tKind\tStanding\tRevolver\tProduction\tUnlimited\tUS\t    \tAggregate\t",
          "Ann Oakley (101)\tBB\t38*\t\t35*\t\t30*\t\t28\t\t\t\t103\t"}},
        {"3 gun with AP first",
         AggregateList::ThreeGun,
         {row(gunFields, {"Bo Li (7)", "AP", "50", "48", "47", "", "", "45", "145", "True", "True", "True", "False",
                          "False", "True"})},
         {"Shooter\t\tKind\tStanding\tRevolver\tProduction\tUnlimited\tUS\tUSIS\tAggregate\t",
          "Bo Li (7)\tAP\t50*\t\t48*\t\t47*\t\t\t\t\t45*\t145\t"}},
        {"Standing: a star always on Standing, on US or on USIS by the USIS flag",
         AggregateList::Standing,
         {row(standFields, {"Bo Li (7)", "AP", "50", "40", "45", "95", "True"}),
          row(standFields, {"Cy Young", "BB", "38", "30", "", "68", "False"})},
         {"Shooter\t\tKind\tStanding\tUS\tUSIS\tAggregate\t", "Bo Li (7)\tAP\t50*\t\t40\t45*\t95\t",
          "Cy Young\tBB\t38*\t\t30*\t\t68\t"}},
        {"Iron Man",
         AggregateList::IronMan,
         {row(ironFields, {"Ann Oakley (101)", "38", "35", "30", "28", "36", "34", "32", "30", "263"})},
         {"Shooter\t\t\tBBS\tBBR\tBBP\tBBU\tSBS\tSBR\tSBP\tSBU\tAggregate\t",
          "Ann Oakley (101)\t38\t35\t30\t28\t36\t34\t32\t30\t263\t\t"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Unlike the other lists, these start with a blank line and end at the last row.
        expectLines(aggregateText(c.list, c.rows, "Aggregates", stamp),
                    QStringList{"", stamp + "     Aggregates", ""} + c.table);
    }
}

TEST(QuickPrintText, AFileIsReplacedOnlyWhenWrittenWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Standings.txt");
    EXPECT_EQ(writeTextFile(path, "old\r\n"), "");
    // An empty result means success. The second write must replace the first text, not add to it.
    EXPECT_EQ(writeTextFile(path, "new\r\n"), "");
    QFile f(path);
    // Opened without the Text flag, so the CR LF is compared byte for byte.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "new\r\n");
    f.close();
    // A folder that is not there: the system's text, and nothing left behind.
    const QString missing = dir.filePath("gone/Standings.txt");
    // Only the presence of an error text is checked, as its wording comes from the system.
    EXPECT_FALSE(writeTextFile(missing, "x").isEmpty());
    EXPECT_FALSE(QFile::exists(missing));
}

} // namespace
