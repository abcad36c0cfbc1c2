// The rules shared by the score-card commands: what the dialog offers, the class-change rule, residency,
// display names, non-member numbers, count parsing and the checks of a new card.
#include "app/work/CardRules.h"
#include "data/MatchData.h"
#include "platform/db/Table.h"
#include "support/QStringPrint.h"
#include "support/data/MatchFolderFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace cards;

// The four flags follow the match's HasBB, HasSB, HasFP and HasAP. With only the second set the
// list still holds FS, so FS comes along with SB, and NS is offered without a flag of its own.
TEST(CardRules, KindsEventsAndClassesOffered)
{
    EXPECT_EQ(kindsOffered(false, true, false, false), (QStringList{"SB", "FS", "NS"}));
    EXPECT_EQ(kindsOffered(true, true, true, true), (QStringList{"BB", "HS", "SB", "FS", "FP", "AP", "NS"}));

    // Slots two and four are blank on purpose. A name's place in the offered list then differs
    // from its slot number, and a mix-up of the two shows in the nsChoice checks below.
    const std::array<QString, 4> names{"Vintage Rifle", "", "Third", ""};
    struct Case {
        const char* kind;
        bool combine;
        QStringList events;
        int columns;
        const char* caliber;
    };
    // Only SB is shown both ways. With combine set it offers the single event P; without it PSS
    // and PA take P's place and the other events stay. The NS row gets its events from the names,
    // with the blank slots left out.
    const Case cases[] = {
        {"BB", false, {"P", "R", "S", "U", "US", "UAS"}, 2, ""},
        {"SB", true, {"P", "R", "S", "U", "US", "UAS"}, 2, "22 LR"},
        {"SB", false, {"PSS", "PA", "R", "S", "U", "US", "UAS"}, 2, "22 LR"},
        {"FS", false, {"UFS", "UASFS"}, 1, "22 LR"},
        {"AP", false, {"P", "R", "S", "U", "US", "USIS", "UAS"}, 2, ".177"},
        {"FP", false, {"P", "PAS"}, 1, ""},
        {"NS", false, {"Vintage Rifle", "Third"}, 1, ""},
    };
    for (const Case& c : cases) {
        const KindRow row = kindRow(c.kind, c.combine, names);
        EXPECT_EQ(row.events, c.events) << c.kind;
        EXPECT_EQ(row.columns, c.columns) << c.kind;
        EXPECT_EQ(row.caliber, QString(c.caliber)) << c.kind;
    }
    EXPECT_EQ(classesFor("SB", "PSS"), (QStringList{"INT", "AAA", "AA", "A", "B", "C", "UNC"}));
    EXPECT_EQ(classesFor("FP", "PAS"), (QStringList{"INT", "AAA", "AA", "A", "B", "UNC"}));
    // Field Pistol "P" has no class C: its class table never gives it and its awards never place it.
    EXPECT_EQ(classesFor("FP", "P"), (QStringList{"INT", "AAA", "AA", "A", "B", "UNC"}));
    EXPECT_EQ(classesFor("BB", "P"), (QStringList{"INT", "AAA", "AA", "A", "B", "C", "UNC"}));
    EXPECT_EQ(classesFor("FS", "UASFS"), (QStringList{"INT", "AAA", "AA", "UNC"}));
    // A non-sanctioned Kind has no classes at all, which is why entryProblem accepts such a card
    // with no class chosen.
    EXPECT_TRUE(classesFor("N1", "Vintage Rifle").isEmpty());

    // The second listed name is the third of the four: Kind "N3".
    const NSChoice second = nsChoice(names, 1);
    EXPECT_EQ(second.kind, "N3");
    EXPECT_EQ(second.event, "Third");
    // Two of the four names are filled, so the valid positions are 0 and 1. Position 2 is past the
    // end and gives an empty Kind instead of falling on a blank slot.
    EXPECT_TRUE(nsChoice(names, 2).kind.isEmpty());
}

TEST(CardRules, ClassTableOfEachEvent)
{
    using scoring::ClassTable;
    struct Case {
        const char *kind, *event;
        // No value means that the pair of Kind and event has no class table, so no class can be
        // worked out from a score.
        std::optional<ClassTable> table;
    };
    // Neither the Kind nor the event decides alone: P gives PR for BB but FPP for FP, and USIS
    // gives US for AP but nothing for BB.
    const Case cases[] = {
        {"BB", "P", ClassTable::PR},   {"BB", "US", ClassTable::US},     {"BB", "USIS", std::nullopt},
        {"SB", "PSS", ClassTable::PR}, {"AP", "USIS", ClassTable::US},   {"FP", "P", ClassTable::FPP},
        {"FP", "PAS", ClassTable::US}, {"HS", "UASHS", ClassTable::UAS}, {"FS", "UFS", ClassTable::PR},
        {"N1", "P", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(classTableFor(c.kind, c.event), c.table) << c.kind << " " << c.event;
}

TEST(CardRules, ClassChange)
{
    struct Case {
        const char* fired;
        const char* cls;
        // The jump flag the card already carries before the rule is applied. It is an input,
        // because the class alone can't tell an earlier jump from a leg.
        bool jumped;
        bool jump, leg;
        const char* after;
    };
    // From the lowest up the classes run C, B, A, AA, AAA, INT. AA fired by a B shooter is two up,
    // so the card moves to A with a jump. Afterwards AA against A is only one up and would count
    // as a leg, so the flag has to be passed back in to keep the jump.
    const Case cases[] = {
        {"A", "B", false, false, true, "B"},     // one class up: a leg
        {"AA", "B", false, true, false, "A"},    // two up: one below the class fired
        {"INT", "C", false, true, false, "AAA"}, // five up
        {"B", "AA", false, false, false, "AA"},  // fired below the class
        {"AA", "AA", false, false, false, "AA"}, {"", "B", false, false, false, "B"}, // nothing fired
        {"AA", "A", true, true, false, "A"},  // reclassifying a jumped card keeps the jump
        {"AA", "A", false, false, true, "A"}, // the same without the jump is a leg
        {"A", "A", true, false, false, "A"},  // a lower score later: no jump any more
    };
    for (const Case& c : cases) {
        const ClassChange change = classChange(c.fired, c.cls, c.jumped);
        EXPECT_EQ(change.jumpClass, c.jump) << c.fired << " " << c.cls;
        EXPECT_EQ(change.madeLeg, c.leg) << c.fired << " " << c.cls;
        EXPECT_EQ(change.className, QString(c.after)) << c.fired << " " << c.cls;
        // The number has to move with the name, also when a jump has changed the class.
        EXPECT_EQ(change.classNumber, scoring::classToNumber(c.after));
        // Applying the rule again to its own result changes nothing.
        const ClassChange again = classChange(c.fired, change.className, change.jumpClass);
        // A card may be classified more than once. AA fired in B first gives A with a jump, and
        // the second pass sees AA, A and the jump and must leave them so. Without the flag it
        // would turn the jump into a leg.
        EXPECT_EQ(again.className, change.className) << c.fired << " " << c.cls;
        EXPECT_EQ(again.jumpClass, change.jumpClass) << c.fired << " " << c.cls;
    }
}

// Runs the class-change rule through the fields of a real ScoreCards table. The class fired comes
// from the total and the class table of the Kind and event. An unclassified shooter takes the
// class fired directly, here AA, with neither jump nor leg. N2 has no class table, so ClassFired
// stays blank.
TEST(CardRules, ClassifyACard)
{
    testsupport::ConnectedModule match;
    db::Table& cards = *match.module->ScoreCards;
    cards.open();
    struct Case {
        const char *kind, *event, *cls;
        bool unclassified;
        int total;
        const char *fired, *after;
        bool jump, leg;
    };
    // 40 rounds: the converted score is the total.
    const Case cases[] = {
        {"BB", "P", "B", false, 30, "AA", "A", true, false},
        {"BB", "P", "UNC", true, 30, "AA", "AA", false, false},
        {"FP", "PAS", "B", false, 20, "A", "B", false, true},
        {"N2", "Vintage Rifle", "", false, 40, "", "", false, false},
    };
    for (const Case& c : cases) {
        cards.append();
        cards.fieldByName("Kind")->setAsString(c.kind);
        cards.fieldByName("Event")->setAsString(c.event);
        cards.fieldByName("Class")->setAsString(c.cls);
        // Starts in step with Class. In the first row the class goes from B to A, so the check
        // further down fails if only the name is changed.
        cards.fieldByName("ClassNumber")->setAsInteger(scoring::classToNumber(c.cls));
        cards.fieldByName("Unclassified")->setAsBoolean(c.unclassified);
        cards.fieldByName("Total")->setAsFloat(c.total);
        // Called between append and post, while the new record is still being edited, so that post
        // stores the class fields together with the rest of the card. The factor 1.0 is the one
        // roundsFactorFor gives for 40 rounds.
        classifyCard(cards, 1.0);
        cards.post();
        EXPECT_EQ(cards.fieldByName("ClassFired")->asString(), QString(c.fired)) << c.kind << c.event;
        EXPECT_EQ(cards.fieldByName("Class")->asString(), QString(c.after)) << c.kind << c.event;
        EXPECT_EQ(cards.fieldByName("JumpClass")->asBoolean(), c.jump) << c.kind << c.event;
        EXPECT_EQ(cards.fieldByName("MadeLeg")->asBoolean(), c.leg) << c.kind << c.event;
        if (!QString(c.after).isEmpty()) {
            EXPECT_EQ(cards.fieldByName("ClassNumber")->asInteger(), scoring::classToNumber(c.after));
        }
    }
}

// A name too long for the 50 characters of Shooter: the first name gives way down to its initial, then
// the last name; the number in parentheses always stays whole.
TEST(CardRules, ALongNameIsCutAndTheNumberKept)
{
    // The first name is one capital F followed by 29 small letters, so a name cut down to its
    // initial can be told from one cut anywhere else.
    const QString last40(40, 'L'), first30 = QString(30, 'f').replace(0, 1, 'F');
    // The expected lengths add up to exactly 50. In the third case 30 letters, ", Jr", ": " and "
    // (12)" take 41, which leaves 9 letters of the first name. In the fourth ": F" and " (1234567
    // NRA)" take 17, which leaves 33 for the last name.
    const struct {
        const char* title;
        QString last, first, suffix, number;
        bool nra;
        QString expected;
    } cases[] = {
        {"exactly 50", last40, "F", "", "1234", false, last40 + ": F (1234)"},
        {"one over: the first name", last40, "Fx", "", "1234", false, last40 + ": F (1234)"},
        {"first name cut, suffix kept", QString(30, 'L'), "Abcdefghijklmnopqrst", "Jr", "12", false,
         QString(30, 'L') + ", Jr: Abcdefghi (12)"},
        {"then the last name", last40, first30, "", "1234567", true, QString(33, 'L') + ": F (1234567 NRA)"},
        {"a registry-long number", last40, first30, "Sr", QString(20, '9'), true,
         QString(16, 'L') + ", Sr: F (" + QString(20, '9') + " NRA)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const QString name = ShooterDisplayName(c.last, c.first, c.suffix, c.number, c.nra);
        EXPECT_EQ(name, c.expected);
        EXPECT_LE(name.size(), 50);
    }
}

TEST(CardRules, NamesResidencyAndCounts)
{
    // The suffix belongs to the last name and stands before the colon. The NRA mark goes inside
    // the parentheses after the number.
    EXPECT_EQ(ShooterDisplayName("Smith", "Ada", "Jr", "12345", false), "Smith, Jr: Ada (12345)");
    EXPECT_EQ(ShooterDisplayName("Smith", "Ada", "", "1234567", true), "Smith: Ada (1234567 NRA)");

    // The first argument turns the residency check on. The states are then compared without regard
    // to case or outer spaces, and a blank state is not a resident's. With the check off another
    // state passes too.
    EXPECT_TRUE(cardInState(true, "WA", "wa "));
    EXPECT_TRUE(cardInState(true, " WA", "WA"));
    EXPECT_FALSE(cardInState(true, "WA", "OR"));
    EXPECT_FALSE(cardInState(true, "WA", ""));
    EXPECT_TRUE(cardInState(false, "WA", "OR"));

    struct Case {
        // What the text holds after the call, since ParseCount also rewrites the text it is given.
        const char *typed, *left;
        int value;
    };
    // Characters that don't belong to a number are dropped and the remaining digits join up, so
    // "1x2" gives 12. A minus counts only in front of a digit at the start: "-3" stays, "1-" loses
    // it, and "-" alone becomes "0" like an empty text.
    const Case cases[] = {{"1x2", "12", 12}, {"x", "0", 0},  {"", "0", 0},     {"-", "0", 0},
                          {"7", "7", 7},     {"1-", "1", 1}, {"-3", "-3", -3}, {"9a9b", "99", 99}};
    for (const Case& c : cases) {
        QString text = c.typed;
        EXPECT_EQ(ParseCount(text), c.value) << c.typed;
        EXPECT_EQ(text, QString(c.left)) << c.typed;
    }
}

TEST(CardRules, EntryProblems)
{
    // The member flag is left at its default, which means a member: the row with a blank number
    // below is refused for that reason.
    CardEntry good;
    good.number = "1234";
    good.kindText = "BB";
    good.event = "P";
    good.className = "AA";
    good.chicken = "10";
    good.pig = "9";
    good.shootOff = "";
    EXPECT_EQ(entryProblem(good, 40), QString());

    struct Case {
        const char* what;
        std::function<void(CardEntry&)> change;
        const char* message; // the start of it
    };
    // The second argument of entryProblem is the number of rounds, spread over four banks. With 40
    // rounds a bank has 10 targets, so 11 is refused. Counts are judged as typed text, so "4.5"
    // and "-1" are reported and not corrected.
    const Case cases[] = {
        {"no Kind", [](CardEntry& e) { e.kindText.clear(); }, "Choose the type"},
        {"no event", [](CardEntry& e) { e.event.clear(); }, "Choose the event"},
        {"no class", [](CardEntry& e) { e.className.clear(); }, "Choose the shooter's class"},
        {"member without number", [](CardEntry& e) { e.number = " "; }, "This is a TROVA or NRA competitor"},
        {"count above a bank", [](CardEntry& e) { e.ram = "11"; },
         "The Ram count \"11\" must be a whole number from 0 to 10"},
        {"negative count", [](CardEntry& e) { e.pig = "-1"; }, "The Pig count"},
        {"count not a number", [](CardEntry& e) { e.turkey = "4.5"; }, "The Turkey count"},
        {"shoot-off not a number", [](CardEntry& e) { e.shootOff = "3x"; },
         "The Shoot-off score \"3x\" is not a number."},
    };
    for (const Case& c : cases) {
        // A fresh copy for each row keeps it to a single problem. With two at once the message
        // would depend on the order of the checks.
        CardEntry e = good;
        c.change(e);
        EXPECT_TRUE(entryProblem(e, 40).startsWith(c.message)) << c.what << ": " << entryProblem(e, 40).toStdString();
    }
    // Sixty rounds give 15 targets a bank; a non-sanctioned card needs no class; a non-member no number.
    CardEntry e = good;
    // 60 rounds over four banks make 15, a count that would be refused for 40 rounds.
    e.ram = "15";
    EXPECT_EQ(entryProblem(e, 60), QString());
    e.kindText = "NS";
    e.className.clear();
    e.trovaMember = false;
    e.number.clear();
    EXPECT_EQ(entryProblem(e, 60), QString());
}

// Numbers in use are looked up in both NShooters and ScoreCards, so a number found only on a card
// is not given out a second time.
TEST(CardRules, NonMemberNumbersCountFromTheHighestInUse)
{
    testsupport::ConnectedModule match;
    EXPECT_EQ(highestNonMemberNumber(match.module->Database2), 0);
    // Takes the highest number in use, not the next one, and adds one itself.
    EXPECT_EQ(NonMemberNumber(0), "N1");
    db::Table& people = *match.module->NShooters;
    people.open();
    for (const char* n : {"N1", "N3"}) {
        people.append();
        people.fieldByName("TROVAnumber")->setAsString(n);
        people.fieldByName("LastName")->setAsString(QString("Lee") + n);
        people.fieldByName("FirstName")->setAsString("Ann");
        people.post();
    }
    db::Table& cards = *match.module->ScoreCards;
    cards.open();
    // Only N followed by digits is a non-member number. If 1234 or NRA9 counted, the highest would
    // be 1234 or 9 and not 7.
    for (const char* n : {"N7", "1234", "NRA9"}) {
        cards.append();
        cards.fieldByName("TROVAnumber")->setAsString(n);
        cards.post();
    }
    EXPECT_EQ(highestNonMemberNumber(match.module->Database2), 7);
    // Gaps are not filled: N2 is free here, yet the next number is N8.
    EXPECT_EQ(NonMemberNumber(7), "N8");
}

} // namespace
