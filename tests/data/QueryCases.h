/*
 * Two tables of test data pair a query text with the ids of the records it must yield, so one test
 * loop can run a whole family of cases. The first table holds bare conditions that are applied to
 * a named fixture; the second holds complete statements that carry their own table name and sort
 * keys. Nothing here opens a fixture or runs a query: a caller walks a table, runs the text and
 * compares the ids it gets with the expected list. That comparison has to respect order in both
 * tables, because a filter must leave the stored order alone and a statement must produce the
 * order it asks for.
 */
#pragma once
// Every filter text and every select statement that the program gives the engine, with what each must
// select (and, for a statement, in which order) from the fixtures of TestLayouts.h. Family members that
// differ only in a Kind, event or class code are represented by one or two of their members.

#include <QStringList>

namespace dbtest {

// One condition together with the fixture it runs on. The entries below are filled by position
// inside braces, so the members must stay in the order table, filter, expected; swapping the first
// two would still compile, since both are plain C strings, and would hand the engine a table name
// as its condition. A filter may drop records but must not move them: (Kind = 'BB') on ShootOff
// expects 1, 4, 2, which is the order in which that fixture stores them and not a sorted one.
struct FilterCase {
    // The filter text alone does not identify a case, because the same text is run against several
    // fixtures with different answers. Kind = 'BB' gives 1, 2, 4 on AggScores, 1, 4, 2 on ShootOff
    // and r1, r2, r4 on Relays, so a failure report needs the table name as well as the text. The
    // pointer refers to a string literal, which lives as long as the program and needs no owner; a
    // pointer into a temporary string must not be stored here.
    const char* table; // fixture, see fixtureFor()
    // This is the condition alone, with no select or where in front. Spacing is part of the case:
    // doubled and trailing blanks come from pieces joined at run time, so tidying them would
    // weaken the test. Field names are matched without regard to case, as InState, instate and
    // Instate all occur. Inside quotes a doubled quote stands for one, so 'O''Neil: Pat (2)' means
    // O'Neil: Pat (2), and the parentheses within it belong to the value and must not be read as
    // grouping.
    const char* filter;
    // Ids are kept as text because some are not numbers, such as N8 and r1. An empty list is a
    // real expectation: the filter must be accepted and select nothing, as with (Kind = 'FP') AND
    // (Event = 'P'), while the same Kind with Event 'PAS' selects 7. A test that skipped entries
    // with an empty list would lose those checks. An id has meaning only within its own fixture,
    // so 2 in Shooters and 2 in ScoreCard are separate records.
    QStringList expected; // ids of the accepted records, in stored order
};

// The function is inline so that several test sources can include this header without clashing
// definitions at link time, and they then share a single table. It hands out a const reference, so
// calling it again costs no copy and a caller cannot change the cases for a later test. A new case
// is one more entry in the list; its ids must be written in the order the fixture stores them,
// even where another order would read better.
inline const QList<FilterCase>& filterCases()
{
    // The list is built on the first call and kept until the program ends. Many cases check one
    // another. (Spare4 < '2004-05-01') on Relays gives r2, r3, r6, but with (Spare4 <> null) added
    // just r3 remains, so r2 and r6 have no date and an empty date compares as earlier than a real
    // one. Grouping is checked on Kind 'HS': 5, 6 and 12 pass when Event may be 'UHSAS' or
    // 'UASHS', and splitting by residency gives 5, 12 for true and 6 for false, so the OR must be
    // settled before the AND around it.
    static const QList<FilterCase> cases = {
        // names and numbers of one competitor; quotes doubled
        {"ScoreCard", "(Shooter = 'O''Neil: Pat (2)')", {"2"}},
        {"AggScores", "(Shooter = 'O''Neil: Pat (2)')", {"2"}},
        {"ScoreCard", "(TROVAnumber = '2')", {"2"}},
        {"AggScores", "(TROVAnumber = '2')", {"2"}},
        {"ScoreCard", "TROVAnumber = '2'", {"2"}},
        {"Shooters", "TROVAnumber = '2'", {"2"}},
        {"MailingList", "TROVAnumber = '2'", {"2"}},
        {"Registered", "TROVAnumber = '2'", {"2"}},
        {"Shooters", "LastName = 'O''Neil'", {"2", "14"}},
        {"Relays", "(LastName = 'O''Neil') and (FirstName = 'Pat') and (Suffix = '')", {"r1"}},
        {"Relays", "(TROVAnumber = '2')", {"r1", "r5"}},
        {"Relays", "TROVAnumber = '2'", {"r1", "r5"}},
        // award picking: filter head, residency, event and class pieces as they are joined
        {"ScoreCard", "(Kind = 'BB') and (ReEntry = False) ", {"1", "2", "4"}},
        {"ScoreCard", "(Kind = 'BB') and (ReEntry = False)  and (InState = false)  and (Event = 'P')  ", {"2"}},
        {"ScoreCard", "(Kind = 'BB') and (ReEntry = False)  and (InState = true)  and (Event = 'P')  ", {"1", "4"}},
        {"ScoreCard", "(Kind = 'BB') and (ReEntry = False)  and (Event = 'P')  ", {"1", "2", "4"}},
        {"ScoreCard", "(Kind = 'BB') and (ReEntry = False)  and (Event = 'P')   AND (Class = 'INT') ", {"1", "4"}},
        {"ScoreCard", "(Kind = 'BB') and (ReEntry = False) and (Event = 'UAS')  AND (Class = 'AA') ", {}},
        {"ScoreCard", "(Kind = 'AP') and (ReEntry = False)  and (InState = false)  and (Event = 'P')  ", {"9"}},
        {"ScoreCard", "(Kind = 'N1') and (ReEntry = False)", {"N8"}},
        {"ScoreCard", "Total = 38", {"1", "2", "4", "9"}},
        {"ScoreCard", "Total = 38 and (SORank = 1)", {"4"}},
        // class places
        {"ScoreCard", "(Kind = 'BB') and (ReEntry = False) AND (Event = 'P') AND (Class = 'INT')", {"1", "4"}},
        {"ScoreCard",
         "(Kind = 'SB') and (ReEntry = False) AND ((Event = 'PSS') OR (Event = 'PA')) AND (Class = 'B')",
         {"10"}},
        {"ScoreCard",
         "(Kind = 'HS') and (ReEntry = False) AND ((Event = 'UHSAS') OR (Event = 'UASHS')) AND (Class = 'INT')",
         {"5", "6", "12"}},
        // tie marking; a blank InState counts as out of state
        {"ScoreCard", "(Kind = 'FP') AND (Event = 'P')", {}},
        {"ScoreCard", "(Kind = 'FP') and (InState = True) AND (Event = 'P')", {}},
        {"ScoreCard", "(Kind = 'FP') and (InState = False) AND (Event = 'P')", {}},
        {"ScoreCard", "(Kind = 'FP') AND (Event = 'PAS')", {"7"}},
        {"ScoreCard", "(Kind = 'FP') and (instate = true) AND (Event = 'PAS')", {"7"}},
        {"ScoreCard", "(Kind = 'FP') and (instate = false) AND (Event = 'PAS')", {}},
        {"ScoreCard", "(Kind = 'BB') AND (Event = 'P')", {"1", "2", "3", "4"}},
        {"ScoreCard", "(Kind = 'BB') and (InState = False) AND (Event = 'P')", {"2", "3"}},
        {"ScoreCard", "(Kind = 'HS') AND ((Event = 'UHSAS') OR (Event = 'UASHS'))", {"5", "6", "12"}},
        {"ScoreCard", "(Kind = 'HS') and (instate = true) AND ((Event = 'UHSAS') OR (Event = 'UASHS'))", {"5", "12"}},
        {"ScoreCard", "(Kind = 'HS') and (instate = false) AND ((Event = 'UHSAS') OR (Event = 'UASHS'))", {"6"}},
        {"ScoreCard", "(Kind = 'N1')", {"N8"}},
        {"ScoreCard", "(Kind = 'N4')", {}},
        // event high scores
        {"ScoreCard", "(Kind = 'AP') and (Event = 'P') and (InState = True)", {}},
        {"ScoreCard", "(Kind = 'AP') and (Event = 'P')", {"9"}},
        {"ScoreCard", "(Kind = 'AP') and (Event = 'P') and (InState = false)", {"9"}},
        {"ScoreCard", "(Kind = 'N1') and (InState = true)", {"N8"}},
        {"ScoreCard", "(Kind = 'N1') and (InState = false)", {}},
        {"ScoreCard", "(Kind = 'AP') and (Event = 'P') and (Class = 'INT')", {"9"}},
        // high lady, senior and junior
        {"HighScores", "(Kind = 'BB') and (Event = 'P') and (Junior = False)", {"1", "2", "4"}},
        {"HighScores", "(Lady = True) and (Kind = 'BB') and (Event = 'P') and (Junior = False)", {"1"}},
        {"HighScores", "(Kind = 'BB') and (Event = 'P')", {"1", "2", "3", "4"}},
        {"HighScores", "(Kind = 'HS') and (Event = 'UASHS')", {"5", "12"}},
        {"HighScores", "(Lady = True) and (Kind = 'HS') and (Event = 'UASHS') and (Junior = False)", {}},
        {"HighScores", "Shooter = 'O''Neil: Pat (2)'", {"2"}},
        {"HighScores", "Picked = True", {"1", "2", "4", "5", "N8", "11"}},
        // a literal takes its field's type
        {"ScoreCard", "(TROVAmember = 'TRUE')", {"1", "2", "4", "5", "6", "9", "10", "12"}},
        {"ScoreCard", "(Kind = 'BB') and (Junior = 'False')", {"1", "2", "4"}},
        // aggregates of one competitor and Kind
        {"AggScores", "Kind = 'BB'", {"1", "2", "4"}},
        {"AggScores", "Kind = 'HS'", {"5"}},
        {"AggScores", "Kind = 'SB'", {"13", "16"}},
        {"AggScores", "Kind = 'FS'", {"12"}},
        {"AggScores", "Kind = 'FP'", {"7"}},
        {"AggScores", "Kind = 'AP'", {"9"}},
        // shoot-off table
        {"ShootOff", "(Kind = 'AP') and (InState = False)", {"9"}},
        {"ShootOff", "(Kind = 'AP') and (InState = True)", {"15"}},
        {"ShootOff", "(Kind = 'AP')", {"9", "15"}},
        {"ShootOff", "(Kind = 'AP') and (InState = False) and (Event = 'P') and (Class = 'INT')", {"9"}},
        {"ShootOff", "(Kind = 'BB') and (Event = 'P') and (Total = 38) and (Rank = 1)", {"1", "2"}},
        {"ShootOff",
         "(Kind = 'AP') and (Event = 'P') and (Class = 'INT') and (InState = true) and (Total = 38)",
         {"15"}},
        {"ShootOff",
         "(Kind = 'AP') and (Event = 'P') and (Class = 'INT') and (InState = false) and (Total = 38)",
         {"9"}},
        {"ShootOff", "(Kind = 'BB')", {"1", "4", "2"}},
        {"ShootOff", "(Kind = 'BB') AND (Event = 'P')", {"1", "4", "2"}},
        {"ShootOff", "(Kind = 'BB') and (Instate = true) AND (Event = 'P')", {"1", "4"}},
        {"ShootOff", "(Kind = 'BB') and (Instate = false) AND (Event = 'P')", {"2"}},
        {"ShootOff", "(Kind = 'BB') and (Instate = true) AND (Event = 'P') and (Class = 'INT')", {"1", "4"}},
        {"ShootOff", "(Kind = 'BB') and (Instate = false) AND (Event = 'P') and (Class = 'INT')", {}},
        {"ShootOff", "(Kind = 'BB') AND (Event = 'P') and (Class = 'INT')", {"1", "4"}},
        {"ShootOff", "(Kind = 'HS') AND ((Event = 'UHSAS') OR (Event = 'UASHS')) and (Class = 'INT')", {"5", "6"}},
        {"ShootOff", "(Kind = 'AP') and (Event = 'P') and (Class = 'INT')", {"9", "15"}},
        // slot book, counts and chart
        {"Relays", "Kind = 'BB'", {"r1", "r2", "r4"}},
        {"Relays", "Kind = 'HS'", {}},
        {"Relays", "Kind = 'FP'", {"r5"}},
        {"Relays", "Kind = 'SB'", {"r3", "r6"}},
        {"Relays", "(Spare4 > '2004-05-01')", {"r4"}},
        {"Relays", "(Spare4 > '5/1/2004')", {"r4"}},
        {"Relays", "(Spare4 > '5/2/2004')", {"r4"}}, // on a day-first machine too: 2 May, not 5 February
        {"Relays", "(Spare4 = '5/10/2004')", {"r4"}},
        {"Relays", "(Spare4 < '10/05/2004')", {"r1", "r2", "r3", "r4", "r5", "r6"}}, // 5 October, never 10 May
        {"Relays", "(Spare4 < '2004-05-01') and (Spare4 <> null)", {"r3"}},
        {"Relays", "(Spare4 < '2004-05-01')", {"r2", "r3", "r6"}},
        {"Relays", "Kind = 'BB' and Event = 'P' and Class = 'INT'", {"r1", "r4"}},
        // registered competitors
        {"Registered", "LastName = 'O''Neil'", {"2", "14"}},
        {"Registered", "LastName = 'O''Neil' AND FirstName = 'Pat'", {"2"}},
        {"Registered", "(Processed >= '2004-05-01')", {"2", "4"}},
        {"Registered", "BQtickA > 0 or BQtickJ > 0", {"1", "2"}},
        {"Registered", "Rtick > 0", {"2"}},
    };
    // The reference stays valid for the rest of the run, since the list is a function static and
    // not a local copy. Because the list is const, a range-based for loop over it reads the shared
    // data without detaching it. An entry's position has no meaning of its own, so cases may be
    // added within a group, but a test that labels its rows by index will then show shifted
    // labels.
    return cases;
}

// One complete statement and its result. There is no table member as in FilterCase, because the
// from clause names the table, and it does so in varying case: ScoreCard, Scorecard and scorecard
// must all reach the same fixture. The two members have different types, so mixing them up in an
// entry does not compile. What this type adds over a filter case is the sort: records that pass
// the same where clause can be expected in different orders, depending on the keys that follow.
struct SqlCase {
    // Long statements are split into adjacent literals, which the compiler joins with nothing
    // between them. The blank at the end of a piece is therefore part of the statement, and losing
    // it when lines are rewrapped would fuse two words, for instance Turkey and DESC. Where a text
    // reads (Kind = 'BB')order by, the absence of a blank is itself what is tested. Some texts end
    // in a semicolon and some do not, and one contains line breaks; the engine has to accept these
    // forms alike.
    const char* sql;
    // The order is binding even where the sort keys are equal. On IMAgg with InState true, sorting
    // by AggScore expects 1, 4 both ascending and descending, which is possible only if the two
    // scores are equal and equal records keep the order they had. An unstable sort, or a
    // descending sort made by reversing an ascending one, would break such cases. Comparing the
    // ids as a set would hide those errors, so the lists must be compared element by element.
    QStringList expected; // ids of the result, in order
};

// Built and shared in the same way as filterCases(), but each text is a whole statement, so a case
// covers parsing, selection and sorting together. Statements that look alike are kept because one
// changed key changes the answer. For Kind 'BB', Event 'P' and InState true, records 1 and 4 both
// have Total 38; with SOrank ASC next the result is 4, 1, since 4 has rank 1, while with ShootOff
// DESC next it is 1, 4. Merging such near duplicates would lose the check on the tie-breaking key.
inline const QList<SqlCase>& sqlCases()
{
    // The filter table helps to explain these orders. For picked 'BB' records that are no
    // re-entries, 1, 2 and 4 all have Total 38: with ClassNumber among the keys the result is 1,
    // 4, 2, and without it 2, 1, 4. False sorts before true: ordering by Valid3gun ASC puts 16
    // first, although its Kind 'SB' comes after 'BB'. Numbered keys work as tie-breakers too: on
    // Relays, 21 and 20 leave r1 before r2, and adding 15 and 19 turns them round, so r1 and r2
    // are equal in the first two columns.
    static const QList<SqlCase> cases = {
        // design texts of the data module
        {"select * from ScoreCard where (Event = 'P') and (Kind = 'BB') and (InState = true) order by ClassNumber ASC, "
         "GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC",
         {"1", "4"}},
        {"select * from ScoreCard where (Event = 'P') and (Kind = 'BB') and (InState = false) order by ClassNumber "
         "ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC",
         {"3", "2"}},
        {"select * from ScoreCard where (Kind = 'N1') order by GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, "
         "Chicken DESC, ShootOff DESC",
         {"N8"}},
        {"select * from ScoreCard where (Kind = 'N2') order by GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, "
         "Chicken DESC, ShootOff DESC",
         {"11"}},
        {"select * from ScoreCard where (Kind = 'BB') and (Picked = TRUE) and (InState = true) and (reentry = false) "
         "order by Event ASC, ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC",
         {"1", "4"}},
        {"select * from ScoreCard where (Kind = 'BB') and (Picked = TRUE) and (InState = false) and (reentry = false) "
         "order by Event ASC, ClassNumber ASC, MatReportRank ASC",
         {"2"}},
        {"select * from ScoreCard where ((Kind = 'N1') or (Kind = 'N2') or (Kind = 'N3') or (Kind = 'N4')) and (Picked "
         "= TRUE) and (reentry = false) order by GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC",
         {"N8", "11"}},
        {"select * from ScoreCard\n  where ((Kind = 'N1') or (Kind = 'N2') or (Kind = 'N3') or (Kind = 'N4')) and "
         "(Picked = True) and (reentry = false)\n  order by GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken "
         "DESC",
         {"N8", "11"}},
        {"select * from AggScores where (Kind = 'BB') and (Valid3Gun = TRUE) and (InState = true) order by Gun3 DESC",
         {"1", "4"}},
        {"select * from AggScores where (Kind = 'BB') and (Valid3Gun = TRUE) and (InState = false) order by Gun3 DESC",
         {"2"}},
        {"select * from IMAgg order by AggScore DESC;", {"2", "1", "4", "13"}},
        {"select * from IMAgg where (InState = true) order by AggScore", {"1", "4"}},
        {"select * from IMAgg where (InState = false) order by AggScore", {"13", "2"}},
        {"select * from ScoreCard where (Picked = TRUE) and (InState = true) and (reentry = false) order by Kind ASC, "
         "Event ASC, ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;",
         {"1", "4", "5", "N8", "11"}},
        {"select * from AggScores where ((Valid3gun = true) or (Valid4gun = true)) and (InState = true) order by "
         "Valid3gun ASC, Kind ASC, Gun3 DESC, Gun4 DESC",
         {"16", "4", "1"}},
        {"select * from ScoreCard where (Unclassified = true) or (MadeLeg = true) or (JumpClass = true) order by "
         "Shooter;",
         {"4", "7", "N8", "9", "2"}},
        {"select * from ScoreCard where (CastBullets = true)", {"3", "7"}},
        {"select * from highscores where (Lady = true) order by Event ASC, Kind ASC, Classnumber ASC, Total DESC;",
         {"1", "5"}},
        {"select * from highscores where (Senior = true) order by Kind, Total DESC;", {"9", "2"}},
        {"select * from highscores where (Junior = true) order by Kind, Total DESC;", {"3", "5"}},
        {"Select * from Scorecard", {"1", "2", "3", "4", "5", "6", "7", "N8", "9", "10", "11", "12"}},
        {"Select * from scorecard", {"1", "2", "3", "4", "5", "6", "7", "N8", "9", "10", "11", "12"}},
        {"select * from registered order by TROVAnumber", {"1", "14", "2", "4"}},
        // standings windows
        {"select * from ScoreCard where (Event = 'P') and (Kind = 'BB') and (InState = true) order by Kind ASC, Event "
         "ASC, Classnumber ASC, Total DESC, SOrank ASC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;",
         {"4", "1"}},
        {"select * from ScoreCard where (Event = 'P') and (Kind = 'BB') and (InState = true) order by Kind ASC, Event "
         "ASC, Classnumber ASC, Total DESC, ShootOff DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;",
         {"1", "4"}},
        {"select * from ScoreCard where ((Event = 'UHSAS') OR (Event = 'UASHS')) and (Kind = 'HS') and (InState = "
         "true) order by Kind ASC, Event ASC, Classnumber ASC, Total DESC, ShootOff DESC, Ram DESC, Turkey DESC, Pig "
         "DESC, Chicken DESC;",
         {"5", "12"}},
        {"select * from ScoreCard where ((Event = 'UHSAS') OR (Event = 'UASHS')) and (Kind = 'HS') and (InState = "
         "false) order by Kind ASC, Event ASC, Classnumber ASC, Total DESC, ShootOff DESC, Ram DESC, Turkey DESC, Pig "
         "DESC, Chicken DESC;",
         {"6"}},
        {"select * from ScoreCard where ((Event = 'UHSAS') OR (Event = 'UASHS')) and (Kind = 'HS') order by Kind ASC, "
         "Event ASC, Classnumber ASC, Total DESC, ShootOff DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;",
         {"5", "12", "6"}},
        {"select * from highscores where (Lady = TRUE) order by Kind ASC, Event ASC, Classnumber ASC, Total DESC, "
         "ShootOff DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;",
         {"1", "5"}},
        {"select * from highscores where (Senior = TRUE) order by Kind ASC, Event ASC, Classnumber ASC, Total DESC, "
         "ShootOff DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;",
         {"9", "2"}},
        {"select * from highscores where (Junior = TRUE) order by Kind ASC, Event ASC, Classnumber ASC, Total DESC, "
         "SOrank ASC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;",
         {"3", "5"}},
        // competitor registry
        {"select * from Shooters order by LastName;", {"1", "2", "14"}},
        {"select * from Shooters order by State, City;", {"1", "14", "2"}},
        {"Select * from Shooters order by LastName;", {"1", "2", "14"}},
        // award picking
        {"Select * from scorecard where (Kind = 'BB') and (ReEntry = False)  and (InState = true)  and (Event = 'P')   "
         "order by Total DESC, SORank ASC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;",
         {"4", "1"}},
        {"Select * from scorecard where (Kind = 'BB') and (ReEntry = False)  and (Event = 'P')   order by Total DESC, "
         "ShootOff DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;",
         {"2", "1", "4"}},
        {"Select * from scorecard where (Kind = 'BB') and (ReEntry = False)  and (InState = false) and (Event = 'UAS') "
         " order by Total DESC, ShootOff DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;",
         {}},
        {"Select * from scorecard where (Kind = 'N1') and (ReEntry = False)  order by Total DESC, Ram DESC, Turkey "
         "DESC, Pig DESC, Chicken DESC, Shootoff DESC;",
         {"N8"}},
        {"Select * from scorecard where (Kind = 'BB') and (ReEntry = False) AND (Event = 'P') AND (Class = 'INT') "
         "order by ClassNumber ASC, Total DESC, SORank ASC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;",
         {"4", "1"}},
        {"Select * from scorecard where (Kind = 'BB') and (ReEntry = False) AND (Event = 'P') AND (Class = 'INT') "
         "order by ClassNumber ASC, Total DESC, ShootOff DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;",
         {"1", "4"}},
        {"Select * from scorecard where (Kind = 'HS') and (ReEntry = False) AND ((Event = 'UHSAS') OR (Event = "
         "'UASHS')) AND (Class = 'INT') order by ClassNumber ASC, Total DESC, ShootOff DESC, Ram DESC, Turkey DESC, "
         "Pig DESC, Chicken DESC;",
         {"5", "12", "6"}},
        {"Select * from scorecard where (Kind = 'SB') and (ReEntry = False) AND ((Event = 'PSS') OR (Event = 'PA')) "
         "AND (Class = 'B') order by ClassNumber ASC, Total DESC, ShootOff DESC, Ram DESC, Turkey DESC, Pig DESC, "
         "Chicken DESC;",
         {"10"}},
        // tie marking
        {"select * from ScoreCard where (Kind = 'FP') and (Event = 'P') and (reentry = false) order by Event ASC, "
         "ClassNumber ASC, Total DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;",
         {}},
        {"select * from ScoreCard where (Kind = 'FP') and (Event = 'P') and (InState = true) and (reentry = false) "
         "order by Event ASC, Total DESC, ClassNumber ASC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;",
         {}},
        {"select * from ScoreCard where (Kind = 'FP') and (instate = false) and (Event = 'P') and (reentry = false) "
         "order by Event ASC, ClassNumber ASC, Total DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;",
         {}},
        {"select * from ScoreCard where (Kind = 'FP') and (Event = 'PAS') and (reentry = false) order by Event ASC, "
         "ClassNumber ASC, Total DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;",
         {"7"}},
        {"select * from ScoreCard where (Kind = 'FP') and (Event = 'PAS') and (InState = true) and (reentry = false) "
         "order by Event ASC, ClassNumber ASC, Total DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;",
         {"7"}},
        {"select * from ScoreCard where (Kind = 'FP') and (instate = false) and (Event = 'PAS') and (reentry = false) "
         "order by Event ASC, ClassNumber ASC, Total DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;",
         {}},
        {"select * from ScoreCard where (Kind = 'BB') and (Event = 'P') and (reentry = false) order by Event ASC, "
         "ClassNumber ASC, Total DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;",
         {"1", "4", "2"}},
        {"select * from ScoreCard where (Kind = 'BB') and (Event = 'P') and (InState = true) and (reentry = false) "
         "order by Event ASC, Total DESC, ClassNumber ASC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;",
         {"1", "4"}},
        {"select * from ScoreCard where (Kind = 'HS') and (Event = 'UASHS') and (reentry = false) order by Event ASC, "
         "ClassNumber ASC, Total DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;",
         {"5", "12"}},
        {"select * from ScoreCard order by Event ASC, ClassNumber ASC, Total DESC, Ram DESC, Turkey DESC, Pig DESC, "
         "Chicken DESC;",
         {"11", "1", "9", "4", "3", "2", "7", "10", "5", "12", "6", "N8"}},
        // result views
        {"select * from highscores where ((Lady = TRUE) and (Junior = False) and (Picked = TRUE)) order by TOTAL DESC, "
         "Shootoff DESC, RAM DESC, TURKEY DESC, PIG DESC, CHICKEN DESC;",
         {"1"}},
        {"select * from highscores where ((Senior = TRUE) and (Picked = TRUE)) order by TOTAL DESC, Shootoff DESC, RAM "
         "DESC, TURKEY DESC, PIG DESC, CHICKEN DESC;",
         {"2"}},
        {"select * from highscores where ((Junior = TRUE) and (Picked = TRUE)) order by TOTAL DESC, Shootoff DESC, RAM "
         "DESC, TURKEY DESC, PIG DESC, CHICKEN DESC;",
         {"5"}},
        {"select * from ScoreCard where (Kind = 'BB') and  (Picked = TRUE) and (InState = true) and (reentry = false) "
         "order by Event ASC, ClassNumber ASC, TOTAL DESC, SORank ASC, RAM DESC, TURKEY DESC, PIG DESC, CHICKEN DESC;",
         {"4", "1"}},
        {"select * from ScoreCard where (Kind = 'BB') and  (Picked = TRUE) and (reentry = false) order by Event ASC, "
         "ClassNumber ASC, TOTAL DESC, ShootOff DESC, RAM DESC, TURKEY DESC, PIG DESC, CHICKEN DESC;",
         {"1", "4", "2"}},
        {"select * from ScoreCard where (Kind = 'BB') and (Picked = True) and (InState = true) and (reentry = false) "
         "order by Event ASC, Total DESC, ClassNumber ASC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;",
         {"1", "4"}},
        {"select * from ScoreCard where (Kind = 'HS') and (Picked = True) and (InState = false) and (reentry = false) "
         "order by Event ASC, ClassNumber ASC, ShootOff DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;",
         {}},
        {"select * from ScoreCard where (Kind = 'BB') and  (Senior = TRUE) and (InState = true) and (reentry = false) "
         "order by Event ASC, ClassNumber ASC, Total DESC, MatReportRank ASC;",
         {}},
        {"select * from ScoreCard where (Kind = 'BB') and  (Senior = TRUE) and (reentry = false) order by Event ASC, "
         "ClassNumber ASC, Total DESC, MatReportRank ASC;",
         {"2"}},
        {"select * from ScoreCard where (Kind = 'BB') and  (Lady = TRUE) and (reentry = false) order by Event ASC, "
         "ClassNumber ASC, Total DESC, Total DESC, MatReportRank ASC;",
         {"1"}},
        {"select * from IMAgg where (InState = true) order by AggScore DESC;", {"1", "4"}},
        {"select * from AggScores where (Kind = 'AP') and (Valid3Gun = TRUE) and (InState = true) order by Gun3 DESC;",
         {}},
        {"select * from AggScores where (Kind = 'AP') and (Valid3Gun = TRUE) order by Gun3 DESC;", {"9"}},
        {"select * from AggScores where (Kind = 'AP') and (Valid3Gun = TRUE) and (InState = false) order by Gun3 DESC;",
         {"9"}},
        {"select * from scorecard where ((kind = 'BB') or (kind = 'SB')) order by TROVAnumber ASC, Kind ASC;",
         {"1", "10", "2", "3", "4"}},
        {"select * from scorecard where ((kind = 'BB') or (kind = 'SB')) and (InState = True) order by TROVAnumber "
         "ASC, Kind ASC;",
         {"1", "10", "4"}},
        {"select * from scorecard where ((kind = 'BB') or (kind = 'SB')) and (InState = False) order by TROVAnumber "
         "ASC, Kind ASC;",
         {"2", "3"}},
        // quick print lists
        {"select * from ScoreCard where (InState = true) order by Kind ASC, Event ASC, ClassNumber ASC, total DESC, "
         "ShootOff DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;",
         {"1", "4", "7", "5", "12", "N8", "11", "10"}},
        {"select * from ScoreCard order by Kind ASC, Event ASC, ClassNumber ASC, total DESC, ShootOff DESC, Ram DESC, "
         "Turkey DESC, Pig DESC, Chicken DESC;",
         {"9", "1", "4", "3", "2", "7", "5", "12", "6", "N8", "11", "10"}},
        {"Select * from MWriteup", {"1", "2", "3", "4", "5", "6", "7", "N8", "9", "10", "11", "12"}},
        {"select * from ScoreCard where (InState = false) order by Kind ASC, Event ASC, ClassNumber ASC, Total DESC, "
         "ShootOff DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;",
         {"9", "3", "2", "6"}},
        {"select * from ScoreCard where (Picked = TRUE) and (InState = true) order by Kind ASC, Event ASC, ClassNumber "
         "ASC, total DESC, MatReportRank ASC, ShootOff DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;",
         {"1", "4", "5", "N8", "11"}},
        {"select * from ScoreCard where (Picked = TRUE) order by Kind ASC, Event ASC, ClassNumber ASC, total DESC, "
         "MatReportRank ASC, ShootOff DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;",
         {"1", "4", "2", "5", "N8", "11"}},
        {"select * from ScoreCard where (Picked = TRUE) and (InState = false) order by Kind ASC, Event ASC, "
         "ClassNumber ASC, Total DESC, MatReportRank ASC, ShootOff DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken "
         "DESC;",
         {"2"}},
        {"select * from highscores where ((Lady = TRUE) and (Picked = TRUE))", {"1", "5"}},
        {"select * from highscores where ((Senior = TRUE) and (Picked = TRUE))", {"2"}},
        {"select * from highscores where ((Junior = TRUE) and (Picked = TRUE))", {"5"}},
        {"select * from AggScores where (Kind = 'HS') and (ValidHS = true) and (InState = true) order by Kind ASC, "
         "HsAgg DESC;",
         {"5"}},
        {"select * from AggScores where (Kind = 'HS') and (ValidHS = true) order by Kind ASC, HsAgg DESC;", {"5"}},
        {"select * from ScoreCard where (Picked = TRUE) and (InState = true) order by Kind ASC, Event ASC, ClassNumber "
         "ASC, Total DESC, ShootOff DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;",
         {"1", "4", "5", "N8", "11"}},
        {"select * from ScoreCard where (Picked = TRUE) order by Kind ASC, Event ASC, ClassNumber ASC, Total DESC, "
         "ShootOff DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;",
         {"1", "4", "2", "5", "N8", "11"}},
        {"select * from ScoreCard where (Picked = TRUE) and (InState = false) order by Kind ASC, Event ASC, "
         "ClassNumber ASC, Total DESC, ShootOff DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;",
         {"2"}},
        {"select * from ScoreCard where (Unclassified = true) or (MadeLeg = true) or (JumpClass = true) order by "
         "Shooter, Kind;",
         {"4", "7", "N8", "9", "2"}},
        {"select * from ScoreCard where (CastBullets = true) order by Kind ASC, Event ASC, ClassNumber ASC, total "
         "DESC, ShootOff DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;",
         {"3", "7"}},
        // association news and write-up
        {"select * from ScoreCard where (Picked = True) order by Kind ASC, Event ASC, ClassNumber ASC, total DESC, "
         "SORank ASC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;",
         {"4", "1", "2", "5", "N8", "11"}},
        {"select * from ScoreCard where (Picked = True) order by Kind ASC, Event ASC, ClassNumber ASC, total DESC, "
         "ShootOff DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;",
         {"1", "4", "2", "5", "N8", "11"}},
        {"select * from ScoreCard order by Kind ASC, Event ASC, ClassNumber ASC, total DESC, SORank ASC, Ram DESC, "
         "Turkey DESC, Pig DESC, Chicken DESC;",
         {"9", "4", "1", "3", "2", "7", "5", "12", "6", "N8", "11", "10"}},
        {"select * from AggScores where (Kind <> 'HS') and (Kind <> 'FP') and (Valid3gun = true) order by Kind ASC, "
         "Gun3 DESC;",
         {"9", "2", "1", "4"}},
        {"select * from AggScores where (Kind <> 'HS') and (Kind <> 'FP') and (Valid4gun = true) order by Kind ASC, "
         "Gun4 DESC;",
         {"4", "1", "16"}},
        {"select * from AggScores where (Kind <> 'HS') and (Kind <> 'FP') and (ValidStanding = true) order by Kind "
         "ASC, StAgg DESC;",
         {"1", "13"}},
        {"select * from AggScores where (Kind = 'HS') and (ValidHS = TRUE) order by HSAgg DESC;", {"5"}},
        {"select * from AggScores where (Kind = 'FP') and (ValidFP = true) order by FP2Gun DESC;", {"7"}},
        {"select * from highscores where ((Lady = TRUE) and (Junior = False) and (Picked = True)) order by Kind, Event "
         "ASC, ClassNumber ASC, Total DESC, ShootOff DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, SORank ASC;",
         {"1"}},
        {"select * from highscores where ((Senior = TRUE) and (Picked = True)) order by Kind, Event ASC, ClassNumber "
         "ASC, Total DESC, ShootOff DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, SORank ASC;",
         {"2"}},
        {"select * from highscores where ((Junior = TRUE) and (Picked = True)) order by Kind, Event ASC, ClassNumber "
         "ASC, Total DESC, ShootOff DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, SORank ASC;",
         {"5"}},
        // high lady, senior and junior picking
        {"select * from highscores where (Lady = TRUE) and (ReEntry = False) order by Kind, Event ASC, Total DESC, "
         "ShootOff DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, SORank ASC;",
         {"1", "5"}},
        {"select * from highscores where (Senior = TRUE) and (ReEntry = False) order by Kind, Event ASC, Total DESC, "
         "ShootOff DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, SORank ASC;",
         {"9", "2"}},
        {"select * from highscores where (Junior = TRUE) and (ReEntry = False) order by Kind, Event ASC, Total DESC, "
         "ShootOff DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, SORank ASC;",
         {"5"}},
        // printed reports; the order clause is sometimes joined without a blank
        {"select * from ScoreCard where (Picked = TRUE) and (InState = true) and (Kind = 'BB') order by Event ASC, "
         "ClassNumber ASC, TOTAL DESC, SORank ASC, RAM DESC, TURKEY DESC, PIG DESC, CHICKEN DESC;",
         {"4", "1"}},
        {"select * from ScoreCard where (Picked = TRUE) and (Kind = 'BB') order by Event ASC, ClassNumber ASC, TOTAL "
         "DESC, ShootOff DESC, RAM DESC, TURKEY DESC, PIG DESC, CHICKEN DESC;",
         {"1", "4", "2"}},
        {"select * from ScoreCard where (Picked = TRUE) and (InState = false) and (Kind = 'BB')order by Event ASC, "
         "ClassNumber ASC, TOTAL DESC, ShootOff DESC, RAM DESC, TURKEY DESC, PIG DESC, CHICKEN DESC;",
         {"2"}},
        {"select * from highscores where (Lady = TRUE)order by TOTAL DESC, Shootoff DESC, RAM DESC, TURKEY DESC, PIG "
         "DESC, CHICKEN DESC;",
         {"1", "5"}},
        {"select * from highscores where (Senior = TRUE)order by TOTAL DESC, Shootoff DESC, RAM DESC, TURKEY DESC, PIG "
         "DESC, CHICKEN DESC;",
         {"2", "9"}},
        {"select * from highscores where (Junior = TRUE)order by TOTAL DESC, Shootoff DESC, RAM DESC, TURKEY DESC, PIG "
         "DESC, CHICKEN DESC;",
         {"3", "5"}},
        {"select * from ScoreCard where (InState = true) and (Kind = 'BB')  order by Kind ASC, Event ASC, Classnumber "
         "ASC, Total DESC, SOrank ASC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;",
         {"4", "1"}},
        {"select * from ScoreCard where (Kind = 'BB')  order by Kind ASC, Event ASC, Classnumber ASC, Total DESC, "
         "ShootOff DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;",
         {"1", "4", "3", "2"}},
        {"select * from ScoreCard where (InState = false) and (Kind = 'BB') order by Event ASC, ClassNumber ASC, Total "
         "DESC, ShootOff DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;",
         {"3", "2"}},
        {"select * from AggScores where (Kind <> 'HS') and (Kind <> 'FP') and (Kind <> 'FS') and (Valid3gun = true) "
         "and (InState = true) order by Kind ASC, Gun3 DESC;",
         {"1", "4"}},
        {"select * from AggScores where (Kind <> 'HS') and (Kind <> 'FP') and (Kind <> 'FS') and (Valid4gun = true) "
         "and (InState = true) order by Kind ASC, Gun4 DESC;",
         {"4", "1", "16"}},
        {"select * from AggScores where (Kind <> 'HS') and (Kind <> 'FP') and (Kind <> 'FS') and (ValidStanding = "
         "true) and (InState = true) order by Kind ASC, StAgg DESC;",
         {"1", "13"}},
        {"select * from AggScores where (Kind = 'HS') and (ValidHS = true) and (InState = true) order by Kind ASC, "
         "HSAgg DESC;",
         {"5"}},
        {"select * from AggScores where (Kind = 'FS') and (ValidUFS = true) and (InState = true) order by Kind ASC, "
         "UFAgg DESC;",
         {"12"}},
        {"select * from AggScores where (Kind = 'FP') and (ValidFP = true) and (InState = true) order by FP2Gun DESC;",
         {"7"}},
        {"select * from AggScores where (Kind <> 'FP') and (Kind <> 'HS') and (Kind <> 'FS') and (Valid3gun = true) "
         "and (InState = false) order by Kind ASC, Gun3 DESC;",
         {"9", "2"}},
        {"select * from AggScores where (Kind <> 'FP') and (Kind <> 'HS') and (Kind <> 'FS') and (Valid4gun = true) "
         "and (InState = false) order by Kind ASC, Gun4 DESC;",
         {}},
        {"select * from AggScores where (Kind <> 'FP') and (Kind <> 'HS') and (Kind <> 'FS') and (ValidStanding = "
         "true) and (InState = false) order by Kind ASC, StAgg DESC;",
         {}},
        {"select * from AggScores where (Kind = 'HS') and (ValidHS = true) and (InState = false) order by Kind ASC, "
         "HSAgg DESC;",
         {}},
        {"select * from AggScores where (Kind = 'FS') and (ValidUFS = true) and (InState = false) order by Kind ASC, "
         "UFAgg DESC;",
         {}},
        {"select * from AggScores where (Kind = 'FP') and (ValidFP = true) and (InState = false) order by FP2Gun DESC;",
         {}},
        {"select * from ScoreCard where (Picked = TRUE) and (InState = true) order by Kind ASC, Event ASC, Total DESC, "
         "ShootOff DESC, ClassNumber ASC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;",
         {"1", "4", "5", "N8", "11"}},
        {"select * from ScoreCard where (Picked = TRUE) order by Kind ASC, Event ASC, Total DESC, ShootOff DESC, "
         "ClassNumber ASC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;",
         {"2", "1", "4", "5", "N8", "11"}},
        {"select * from ScoreCard where (Picked = TRUE) and (InState = false) order by Kind ASC, Event ASC, Total "
         "DESC, ShootOff DESC, ClassNumber ASC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;",
         {"2"}},
        {"select * from ScoreCard where (CastBullets = true) order by Kind ASC, Event ASC, ClassNumber ASC, Total "
         "DESC, ShootOff DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;",
         {"3", "7"}},
        {"select * from ScoreCard where (Kind = 'BB') and (TROVAmember = 'TRUE');", {"1", "2", "4"}},
        {"select * from ScoreCard where (Kind = 'BB') and (TROVAmember = 'TRUE') and (Junior = 'False');",
         {"1", "2", "4"}},
        // award cut-offs and class tops
        {"select * from scorecard where (Kind = 'AP') and (Event = 'P') and (InState = True) and (Class = 'INT') order "
         "by TOTAL DESC, RAM DESC, TURKEY DESC, PIG DESC, CHICKEN DESC;",
         {}},
        {"select * from scorecard where (Kind = 'AP') and (Event = 'P') and (Class = 'INT') order by TOTAL DESC, RAM "
         "DESC, TURKEY DESC, PIG DESC, CHICKEN DESC;",
         {"9"}},
        {"select * from scorecard where (Kind = 'AP') and (Event = 'P') and (InState = false) and (Class = 'INT') "
         "order by TOTAL DESC, RAM DESC, TURKEY DESC, PIG DESC, CHICKEN DESC;",
         {"9"}},
        {"select * from scorecard where (Kind = 'BB') and (Event = 'P') and (Class = 'INT') order by TOTAL DESC, RAM "
         "DESC, TURKEY DESC, PIG DESC, CHICKEN DESC;",
         {"1", "4", "3"}},
        {"select * from scorecard where (Kind = 'N1') and (InState = true) order by TOTAL DESC, RAM DESC, TURKEY DESC, "
         "PIG DESC, CHICKEN DESC;",
         {"N8"}},
        {"select * from scorecard where (Kind = 'N1') order by TOTAL DESC, RAM DESC, TURKEY DESC, PIG DESC, CHICKEN "
         "DESC;",
         {"N8"}},
        {"select * from scorecard where (Kind = 'N1') and (InState = false) order by TOTAL DESC, RAM DESC, TURKEY "
         "DESC, PIG DESC, CHICKEN DESC;",
         {}},
        // shoot-off build and form
        {"select * from ScoreCard where (Kind = 'AP') and (Picked = True) and (InState = true) and (reentry = false) "
         "order by Event ASC, Total DESC, ClassNumber ASC, ShootOff DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken "
         "DESC;",
         {}},
        {"select * from ScoreCard where (Kind = 'BB') and (Picked = True) and (reentry = false) order by Event ASC, "
         "ClassNumber ASC, Total DESC, ShootOff DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;",
         {"1", "4", "2"}},
        {"select * from ScoreCard where (Kind = 'BB') and (Picked = True) and (reentry = false) order by Event ASC, "
         "Total DESC, ClassNumber ASC, ShootOff DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;",
         {"1", "4", "2"}},
        {"select * from ScoreCard where (Kind = 'BB') and (Picked = True) and (reentry = false) order by Event ASC, "
         "Total DESC, ShootOff DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;",
         {"2", "1", "4"}},
        {"select * from ScoreCard where (Kind = 'BB') and (Picked = True) and (InState = false) and (reentry = false) "
         "order by Event ASC, ClassNumber ASC, Total DESC, ShootOff DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken "
         "DESC;",
         {"2"}},
        {"Select * from shootoff order by Kind ASC, Event ASC, Total DESC, Rank ASC",
         {"15", "9", "1", "2", "4", "5", "6"}},
        {"Select * from shootoff order by Total DESC, R1 DESC, R2 DESC, R3 DESC, R4 DESC, R5 DESC, R6 DESC, R7 DESC, "
         "R8 DESC, R9 DESC, R10 DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC",
         {"1", "2", "4", "9", "15", "5", "6"}},
        {"Select * from shootoff order by Kind ASC, Event ASC, Total DESC, ClassNumber ASC, R1 DESC, R2 DESC, R3 DESC, "
         "R4 DESC, R5 DESC, R6 DESC, R7 DESC, R8 DESC, R9 DESC, R10 DESC, Rank ASC, Ram DESC, Turkey DESC, Pig DESC, "
         "Chicken DESC",
         {"15", "9", "1", "4", "2", "5", "6"}},
        {"select * from ScoreCard where (Kind = 'BB') and (Event = 'P') and (Class = 'INT') order by Ram DESC, Turkey "
         "DESC, Pig DESC, Chicken DESC;",
         {"1", "4", "3"}},
        {"select * from ShootOff where (Kind = 'BB') and (Event = 'P') and (Class = 'INT') order by Ram DESC, Turkey "
         "DESC, Pig DESC, Chicken DESC, Rank ASC;",
         {"1", "4"}},
        // slot book, letters, labels and counts: column numbers count the file's columns
        {"select * from Relays order by 21 ASC, 20 ASC;", {"r5", "r1", "r2", "r3", "r6", "r4"}},
        {"select * from relays  order by 21 ASC, 20 ASC, 15 ASC, 19 ASC;", {"r5", "r2", "r1", "r3", "r6", "r4"}},
        {"select * from relays where ((TROVANUMBER = '2') OR (TROVANUMBER = '4')) order by 21 ASC, 20 ASC, 15 ASC, 19 "
         "ASC;",
         {"r5", "r1", "r4"}},
        {"select * from relays where ((TROVANUMBER = 'O''Neil') OR (TROVANUMBER = '4')) order by 21 ASC, 20 ASC, 15 "
         "ASC, 19 ASC;",
         {"r4"}},
        {"select * from relays where ((kind = 'BB') or (kind = 'SB')) and (TROVAnumber <> '') order by TROVAnumber "
         "ASC, Kind ASC;",
         {"r3", "r1", "r4"}},
        {"Select * from Relays order by LastName ASC, FirstName ASC;", {"r2", "r6", "r3", "r4", "r1", "r5"}},
        {"select * from registered order by lastname", {"1", "4", "2", "14"}},
        {"select * from registered order by trovanumber", {"1", "14", "2", "4"}},
        {"select * from registered order by Processed ASC, LastName ASC", {"14", "1", "2", "4"}},
        // mailing lists
        {"Select * from MailingList order by LastName;", {"1", "2"}},
        {"select * from MailingList order by LastName;", {"1", "2"}},
    };
    // These lists depend closely on the fixtures. The statements without a where clause name all
    // the records of a table, twelve ids for ScoreCard, so adding, removing or reordering a
    // fixture record means working through both tables and not just the case at hand. Changing one
    // field can matter as much: a different Total for record 1, 2 or 4 would end the ties that the
    // SORank, ShootOff and ClassNumber cases rely on, and those cases would then no longer show
    // which key decided the order.
    return cases;
}

} // namespace dbtest
