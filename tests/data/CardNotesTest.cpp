// The marks beside a card's counts, group by group, on small cards.
#include "data/CardNotes.h"
#include "support/QStringPrint.h"

#include <gtest/gtest.h>

using notes::CardMarks;
using notes::CastBulletMark;

namespace {

// A card with no mark set; each case starts from it and names just the marks it is about.
CardMarks card() { return CardMarks{}; }

TEST(EventListNote, MarksInOrder)
{
    // Each row has one set of marks and two expected notes, since the same card is run with the
    // cast-bullet mark shown and hidden. The marks keep a fixed order, and each brings its own
    // trailing space, which is why the expected texts end in one.
    const struct {
        const char* what;
        CardMarks marks;
        const char* bigBore;   // cast-bullet mark shown
        const char* smallBore; // cast-bullet mark hidden
    } cases[] = {
        {"plain card", card(), "", ""},
        {"re-entry", [] { auto c = card(); c.reEntry = true; return c; }(), "RE-ENTRY ", "RE-ENTRY "},
        {"unclassified shows the class fired",
         [] { auto c = card(); c.unclassified = true; c.classFired = "AA"; return c; }(), "NC: AA ", "NC: AA "},
        {"unclassified hides leg and jump",
         [] { auto c = card(); c.unclassified = true; c.classFired = "B"; c.madeLeg = true; c.jumpClass = true; return c; }(),
         "NC: B ", "NC: B "},
        {"leg and jump together", [] { auto c = card(); c.madeLeg = true; c.jumpClass = true; return c; }(),
         "ML JC ", "ML JC "},
        {"jump alone", [] { auto c = card(); c.jumpClass = true; return c; }(), "JC ", "JC "},
        {"cast bullets", [] { auto c = card(); c.castBullets = true; return c; }(), "CB ", ""},
        {"DNF and NRA", [] { auto c = card(); c.dnf = true; c.nraMember = true; return c; }(), "DNF NRA ", "DNF NRA "},
        {"leg, cast bullets, NRA",
         [] { auto c = card(); c.madeLeg = true; c.castBullets = true; c.nraMember = true; return c; }(),
         "ML CB NRA ", "ML NRA "},
        // Every mark of an unclassified re-entry: the note stops at 20 characters.
        {"cut at 20",
         [] {
             // "RE-ENTRY " (9) and "NC: AAA " (8) leave 3 characters. "CB " fills them where it is
             // shown; where it is hidden they go to DNF, whose trailing space is cut.
             auto c = card();
             c.reEntry = c.unclassified = c.castBullets = c.dnf = c.nraMember = true;
             c.classFired = "AAA";
             return c;
         }(),
         "RE-ENTRY NC: AAA CB ", "RE-ENTRY NC: AAA DNF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(notes::eventListNote(c.marks, CastBulletMark::Shown), QString::fromLatin1(c.bigBore)) << c.what;
        EXPECT_EQ(notes::eventListNote(c.marks, CastBulletMark::Hidden), QString::fromLatin1(c.smallBore)) << c.what;
    }
    // Takes the last row, so the row cut at 20 has to stay at the end of the table.
    auto full = cases[std::size(cases) - 1].marks;
    // Ties the 20 characters written out in the expected texts to the constant that the notes are
    // cut to.
    EXPECT_EQ(notes::eventListNote(full, CastBulletMark::Shown).size(), notes::NotesWidth);
}

TEST(LeaderNote, LocalMatchShowsPlaces)
{
    // One place is shown per card, the highest that applies, whether it comes from the plain mark
    // or from its shoot-off twin: uFirst with second gives "1st ". Tied goes before the place and
    // a re-entry before both.
    const struct {
        const char* what;
        CardMarks marks;
        const char* note;
    } cases[] = {
        {"nothing", card(), ""},
        {"tied first", [] { auto c = card(); c.tied = true; c.first = true; return c; }(), "Tied 1st "},
        {"champion wins over first", [] { auto c = card(); c.champion = true; c.first = true; return c; }(), "Champ "},
        {"shoot-off champion", [] { auto c = card(); c.uChamp = true; return c; }(), "Champ "},
        {"shoot-off first", [] { auto c = card(); c.uFirst = true; c.second = true; return c; }(), "1st "},
        {"second by shoot-off, NRA", [] { auto c = card(); c.uSecond = true; c.nraMember = true; return c; }(),
         "2nd NRA "},
        {"third", [] { auto c = card(); c.third = true; return c; }(), "3rd "},
        {"shoot-off third", [] { auto c = card(); c.uThird = true; return c; }(), "3rd "},
        {"re-entry first", [] { auto c = card(); c.reEntry = true; c.first = true; return c; }(), "RE-ENTRY 1st "},
        {"rank and class are not shown",
         [] { auto c = card(); c.matReportRank = 4; c.className = "A"; return c; }(), ""},
    };
    // The second argument selects the local form; the test below passes false for the other one.
    for (const auto& c : cases)
        EXPECT_EQ(notes::leaderNote(c.marks, true), QString::fromLatin1(c.note)) << c.what;
}

TEST(LeaderNote, OtherMatchesShowRankAndClass)
{
    // Here the note is a space, the rank if it is above 0, a space and the class, with Champ
    // standing in place of the space and rank. Rank 2 in A gives " 2 A ", no rank in B gives " B
    // ".
    const struct {
        const char* what;
        CardMarks marks;
        const char* note;
    } cases[] = {
        {"rank 2 in A", [] { auto c = card(); c.matReportRank = 2; c.className = "A"; return c; }(), " 2 A "},
        {"champion of AAA", [] { auto c = card(); c.champion = true; c.matReportRank = 1; c.className = "AAA"; return c; }(),
         "Champ AAA "},
        {"rank 0 in B", [] { auto c = card(); c.className = "B"; return c; }(), " B "},
        {"negative rank reads as none", [] { auto c = card(); c.matReportRank = -3; c.className = "C"; return c; }(),
         " C "},
        {"two-digit rank, NRA",
         [] { auto c = card(); c.matReportRank = 12; c.className = "INT"; c.nraMember = true; return c; }(),
         " 12 INT NRA "},
        {"places and ties are not shown",
         [] { auto c = card(); c.tied = true; c.first = true; c.className = "AA"; return c; }(), " AA "},
        {"re-entry cut at 20",
         [] {
             // "RE-ENTRY " (9), " 123 " (5) and "UNC " (4) make 18 characters, so two letters of
             // NRA remain. The double space comes from the re-entry mark's own space followed by
             // the one before the rank.
             auto c = card();
             c.reEntry = true;
             c.matReportRank = 123;
             c.className = "UNC";
             c.nraMember = true;
             return c;
         }(),
         "RE-ENTRY  123 UNC NR"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(notes::leaderNote(c.marks, false), QString::fromLatin1(c.note)) << c.what;
}

TEST(ClassChangeNote, NoReEntryNoCastBullets)
{
    // reEntry and castBullets are set to show that this note leaves them out; the other two marks
    // come through in order.
    auto c = card();
    c.reEntry = true;
    c.castBullets = true;
    c.madeLeg = true;
    c.dnf = true;
    EXPECT_EQ(notes::classChangeNote(c), "ML DNF ");
    c = card();
    c.unclassified = true;
    c.classFired = "INT";
    // An unclassified card shows the class fired instead of a jump, so JC must not appear.
    c.jumpClass = true;
    c.nraMember = true;
    EXPECT_EQ(notes::classChangeNote(c), "NC: INT NRA ");
    EXPECT_EQ(notes::classChangeNote(card()), "");
}

TEST(ReportNote, RankInParenthesesThenCardMarks)
{
    // In a State match the part in parentheses depends on a rank above 0: a champion without one
    // shows nothing, while rank 1 with uChamp reads "(Champ) ". A local match shows places without
    // parentheses and ignores the rank.
    const struct {
        const char* what;
        bool local;
        CardMarks marks;
        const char* note;
    } cases[] = {
        {"state rank 5, cast bullets", false,
         [] { auto c = card(); c.matReportRank = 5; c.castBullets = true; return c; }(), "(5) CB "},
        {"state rank 0: no rank mark", false, [] { auto c = card(); c.castBullets = true; return c; }(), "CB "},
        {"state champion", false, [] { auto c = card(); c.matReportRank = 1; c.uChamp = true; return c; }(),
         "(Champ) "},
        {"champion without a rank shows nothing", false, [] { auto c = card(); c.champion = true; return c; }(), ""},
        {"local places, no rank", true,
         [] { auto c = card(); c.tied = true; c.third = true; c.matReportRank = 3; return c; }(), "Tied 3rd "},
        {"re-entry at the end", false,
         [] { auto c = card(); c.reEntry = true; c.madeLeg = true; c.matReportRank = 2; return c; }(),
         "(2) ML Re-Entry "},
        {"unclassified, DNF, NRA", true,
         [] { auto c = card(); c.unclassified = true; c.classFired = "A"; c.dnf = true; c.nraMember = true; return c; }(),
         "NC: A DNF NRA "},
        {"cut at 20", true,
         [] {
             auto c = card();
             // "Tied " 5, "Champ " 6, then "CB ", "ML " and "JC " at 3 each make exactly 20, so
             // the re-entry mark, which comes last in this note, is lost whole.
             c.tied = c.champion = c.castBullets = c.madeLeg = c.jumpClass = c.reEntry = true;
             return c;
         }(),
         "Tied Champ CB ML JC "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(notes::reportNote(c.marks, c.local), QString::fromLatin1(c.note)) << c.what;
}

TEST(StandingsNote, NoPlacesReEntryLast)
{
    auto c = card();
    c.castBullets = c.jumpClass = c.nraMember = c.reEntry = true;
    // Places and rank are set to show that the standings ignore them. The expected note has 19
    // characters and is not cut.
    c.first = c.champion = c.tied = true;
    c.matReportRank = 4;
    EXPECT_EQ(notes::standingsNote(c), "CB JC NRA Re-Entry ");
    c = card();
    c.unclassified = true;
    c.classFired = "AAA";
    c.dnf = true;
    c.reEntry = true;
    c.castBullets = true;
    // "CB " (3), "NC: AAA " (8) and "DNF " (4) make 15, which leaves five letters for "Re-Entry ".
    // The cast-bullet mark comes before the class here, but after it in the event lists.
    EXPECT_EQ(notes::standingsNote(c), "CB NC: AAA DNF Re-En");
}

TEST(ReadMarks, BlankAndMissingFieldsReadAsFalseAndZero)
{
    // The values come as different types on purpose: an invalid variant, a typed but null string,
    // the number 1 for a logical and 7.0 for a whole number. JumpClass is left out altogether.
    const QVariantMap record{{"ReEntry", true},          {"Unclassified", QVariant()}, {"ClassFired", "AA"},
                             {"MadeLeg", false},         {"NRAmember", 1},             {"MatReportRank", 7.0},
                             {"Class", QVariant(QMetaType(QMetaType::QString))}};
    // readMarks() asks for each field by name through the function it is given.
    // QVariantMap::value() returns an invalid variant for an absent name, so a missing field and a
    // blank one look the same to it.
    const CardMarks marks = notes::readMarks([&](const QString& name) { return record.value(name); });
    EXPECT_TRUE(marks.reEntry);
    EXPECT_FALSE(marks.unclassified);
    EXPECT_EQ(marks.classFired, "AA");
    EXPECT_FALSE(marks.madeLeg);
    EXPECT_FALSE(marks.jumpClass); // absent
    EXPECT_TRUE(marks.nraMember);
    EXPECT_EQ(marks.matReportRank, 7);
    EXPECT_EQ(marks.className, "");

    const CardMarks blank = notes::readMarks([](const QString&) { return QVariant(); });
    EXPECT_EQ(blank.matReportRank, 0);
    // With neither rank nor class, the space before the rank and the one between rank and class
    // are still written, so the note is two spaces and not empty. In the local form a blank card
    // gives an empty note.
    EXPECT_EQ(notes::leaderNote(blank, false), "  ");
}

} // namespace
