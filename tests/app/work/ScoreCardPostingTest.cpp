// Posting, editing and deleting score cards without a window: the registry records, duplicates,
// non-member numbers (also from two processes at once), classification, aggregates and the all-or-nothing
// rule of each command.
#include "app/work/ScoreCardPosting.h"
#include "data/MatchData.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "support/PeerProcess.h"
#include "support/QStringPrint.h"
#include "support/work/MatchOpeningFixture.h"

#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

namespace {

using namespace cards;

// Environment variable that hands the match folder to the second process; DISABLED_Peer reads it
// back.
const char* kPeerFolder = "VENDRO_CARDS_PEER_FOLDER";

// Builds a complete, valid member card, so a test only has to change the fields it is about.
CardEntry memberCard(const char* number, const char* kind, const char* event, const char* cls, int total)
{
    CardEntry e;
    e.number = number;
    e.kindText = kind;
    e.event = event;
    e.className = cls;
    e.lastName = "Smith";
    e.firstName = "Ada";
    e.firearm = "Ruger";
    e.caliber = "44";
    e.homeState = "OH";
    // Spread the total over the banks, ten targets a bank at most.
    QString* banks[] = {&e.chicken, &e.pig, &e.turkey, &e.ram};
    // Filled in this order: 38 gives 10, 10, 10, 8 and 20 gives 10, 10, 0, 0. Banks left over get
    // "0", not a blank, and anything beyond 40 would be dropped.
    for (QString* bank : banks) {
        const int n = std::min(total, 10);
        *bank = QString::number(n);
        total -= n;
    }
    return e;
}

// The number stays empty here; postNonMember fills in the provisional one.
CardEntry nonMemberCard(const char* last, const char* kind = "BB", const char* event = "P")
{
    CardEntry e = memberCard("", kind, event, "A", 20);
    e.trovaMember = false;
    e.lastName = last;
    e.firstName = "Ann";
    return e;
}

// What the score-card dialog leaves for a new non-member: a record in insert with a provisional number.
void startNonMember(TDataModule1& dm, const CardEntry& e, const QString& provisional)
{
    // The record is left in insert on purpose: postNewScoreCard is what stores it, together with
    // the card.
    db::Table& people = *dm.NShooters;
    if (!people.active())
        people.open();
    people.append();
    people.fieldByName("TROVAnumber")->setAsString(provisional);
    people.fieldByName("LastName")->setAsString(e.lastName);
    people.fieldByName("FirstName")->setAsString(e.firstName);
}

// What the dialog leaves for a member number the registry does not hold: a new record in insert.
void startMember(TDataModule1& dm, const char* number)
{
    db::Table& members = *dm.Shooters;
    if (!members.active())
        members.open();
    // Not posted here either, so a test can see whether the posting call keeps or undoes the
    // pending registry record.
    members.append();
    members.fieldByName("TROVAnumber")->setAsString(number);
    members.fieldByName("LastName")->setAsString("Smith");
    members.fieldByName("FirstName")->setAsString("Ada");
}

// Each non-member starts as "N1", whatever numbers are already in use; the number finally given is
// read from the result or the tables. The card is taken by value, so the caller's copy keeps its
// empty number.
PostResult postNonMember(TDataModule1& dm, CardEntry e, const OpenMatch& openMatch)
{
    startNonMember(dm, e, "N1");
    e.number = "N1";
    return postNewScoreCard(dm, e, openMatch);
}

// Field values of every record of a table file, read afresh, as "field=value" texts joined by blanks.
QStringList rows(db::Table& table, const QStringList& fields)
{
    // A table that was closed is closed again. One that was open is refreshed and stays open, but
    // its cursor ends past the last record, so tests must position it again before they edit or
    // delete.
    const bool wasOpen = table.active();
    if (wasOpen)
        table.refresh();
    else
        table.open();
    QStringList out;
    for (table.first(); !table.eof(); table.next()) {
        QStringList values;
        for (const QString& f : fields)
            values << table.fieldByName(f)->asString();
        // Blank fields leave their separators: a blank Class between "Third" and "False" shows as
        // two blanks, and a blank last field as a blank at the end.
        out << values.join(' ');
    }
    if (!wasOpen)
        table.close();
    return out;
}

// Gives each test its own connected module and match settings. Tests change openMatch directly,
// and the next posting call is given the changed settings.
class Posting : public ::testing::Test {
protected:
    TDataModule1& dm() { return *match.module; }
    QStringList cards(const QStringList& fields = {"TROVAnumber", "Kind", "Event", "Class"})
    {
        return rows(*dm().ScoreCards, fields);
    }

    testsupport::ConnectedModule match;
    OpenMatch openMatch;
};

TEST_F(Posting, MemberCardWithRegistryAggregatesAndClass)
{
    startMember(dm(), "1234");

    CardEntry e = memberCard("1234", "BB", "P", "B", 30);
    e.suffix = "Jr";
    // Shoot-off hits are stored apart from the score: the row expected below has Total 30 and
    // GrandTotal 30 beside ShootOff 2.
    e.shootOff = "2";
    const PostResult r = postNewScoreCard(dm(), e, openMatch);
    ASSERT_EQ(r.outcome, PostOutcome::Posted) << r.message.toStdString();
    // The record startMember left in insert has been stored by the same call that posted the card.
    EXPECT_EQ(rows(*dm().Shooters, {"TROVAnumber", "LastName"}), QStringList{"1234 Smith"});
    // B fired AA: one class below the class fired, a jump.
    EXPECT_EQ(cards({"Shooter", "Pistol", "Total", "GrandTotal", "ShootOff", "ClassFired", "Class", "ClassNumber",
                     "JumpClass", "MadeLeg", "InState"}),
              QStringList{"Smith, Jr: Ada (1234) Ruger: 44 30 30 2 AA A 3 True False True"});
    EXPECT_EQ(rows(*dm().Aggregates, {"TROVAnumber", "Kind", "Production", "Shooter"}),
              QStringList{"1234 BB 30 Smith, Jr: Ada (1234)"});
}

TEST_F(Posting, DuplicateRefusedReEntryStored)
{
    ASSERT_EQ(postNewScoreCard(dm(), memberCard("1234", "BB", "P", "A", 20), openMatch).outcome, PostOutcome::Posted);

    // The registry change that came with the refused card stays.
    startMember(dm(), "1234");
    // The total differs from the first card's, so the check for "20" below also shows that the
    // refused card did not overwrite the stored one.
    const PostResult dup = postNewScoreCard(dm(), memberCard("1234", "BB", "P", "A", 38), openMatch);
    EXPECT_EQ(dup.outcome, PostOutcome::Duplicate);
    EXPECT_TRUE(duplicateMessage(dup.number, "BB", "P").startsWith("1234 already has a BB P score."));
    EXPECT_EQ(rows(*dm().Shooters, {"TROVAnumber"}), QStringList{"1234"});
    EXPECT_EQ(cards({"Total"}), QStringList{"20"});

    CardEntry again = memberCard("1234", "BB", "P", "A", 38);
    // This flag alone turns the card refused above into one that is accepted.
    again.reEntry = true;
    ASSERT_EQ(postNewScoreCard(dm(), again, openMatch).outcome, PostOutcome::Posted);
    // Stored and classified like any card; the aggregate keeps the first card's score.
    EXPECT_EQ(cards({"Total", "ReEntry", "ClassFired"}), (QStringList{"20 False A", "38 True INT"}));
    EXPECT_EQ(rows(*dm().Aggregates, {"Production"}), QStringList{"20"});
    // Another event of the same Kind is no duplicate.
    EXPECT_EQ(postNewScoreCard(dm(), memberCard("1234", "BB", "R", "A", 20), openMatch).outcome, PostOutcome::Posted);
}

TEST_F(Posting, NonSanctionedCardsTakeTheirNameAndAreCheckedByIt)
{
    openMatch.NSNames = {"Vintage Rifle", "", "Third", ""};
    CardEntry ns = memberCard("1234", "NS", "Third", "", 30);
    // The index counts only the names that are filled in: 0 is "Vintage Rifle", 1 is "Third". The
    // stored Kind follows the slot instead, and "Third" sits in the third one, hence "N3".
    ns.eventIndex = 1;
    ASSERT_EQ(postNewScoreCard(dm(), ns, openMatch).outcome, PostOutcome::Posted);
    EXPECT_EQ(cards({"Kind", "Event", "Class", "Unclassified", "InState", "ClassFired"}),
              QStringList{"N3 Third  False True "});
    EXPECT_EQ(postNewScoreCard(dm(), ns, openMatch).outcome, PostOutcome::Duplicate);
    // Non-sanctioned cards produce no aggregate record, even when posted.
    EXPECT_TRUE(rows(*dm().Aggregates, {"Kind"}).isEmpty());
    // A name the match does not have is refused before anything is written.
    ns.eventIndex = 2;
    // Only two names are filled in, so index 2 is past the end, although the event text still says
    // "Third".
    EXPECT_EQ(postNewScoreCard(dm(), ns, openMatch).outcome, PostOutcome::Refused);
    EXPECT_EQ(cards().size(), 1);
}

TEST_F(Posting, NonMemberNumbersAreNeverGivenTwice)
{
    for (const char* name : {"Lee", "Kim", "Roe"})
        ASSERT_EQ(postNonMember(dm(), nonMemberCard(name), openMatch).outcome, PostOutcome::Posted);
    EXPECT_EQ(cards({"TROVAnumber"}), (QStringList{"N1", "N2", "N3"}));
    // The registry comes back in name order, not in order of entry, so Kim's N2 stands before
    // Lee's N1.
    EXPECT_EQ(rows(*dm().NShooters, {"LastName", "TROVAnumber"}), (QStringList{"Kim N2", "Lee N1", "Roe N3"}));

    // N2's card and registry record deleted: the next one is N4, never N2 or N3 again.
    db::Table& all = *dm().ScoreCards;
    // Stops with the cursor on N2's card, because deleteScoreCard works on the current record.
    for (all.first(); !all.eof(); all.next())
        if (all.fieldByName("TROVAnumber")->asString() == "N2")
            break;
    deleteScoreCard(dm(), openMatch);
    // The key is last name, then first name. Finding it also places the cursor on the record that
    // remove then deletes.
    ASSERT_TRUE(dm().NShooters->findKey({"Kim", "Ann"}));
    dm().NShooters->remove();
    const PostResult r = postNonMember(dm(), nonMemberCard("Ode"), openMatch);
    EXPECT_EQ(r.number, "N4");
    EXPECT_EQ(cards({"TROVAnumber"}), (QStringList{"N1", "N3", "N4"}));
}

TEST_F(Posting, Residency)
{
    struct Case {
        bool state;
        const char *matchHome, *cardHome;
        bool inState;
    };
    // With StateMatch set, the states are compared without regard to case or trailing blanks, so
    // "wa " is resident in "WA" and "OR" is not. Without it, a card from "OR" counts as in state
    // too.
    const Case cases[] = {{true, "WA", "wa ", true}, {true, "WA", "OR", false}, {false, "WA", "OR", true}};
    int n = 0;
    for (const Case& c : cases) {
        openMatch.StateMatch = c.state;
        openMatch.HomeState = c.matchHome;
        // A new number for each case keeps the second and third cards from being refused as
        // duplicates. The numbers rise, so the last row read back is the case just posted.
        CardEntry e = memberCard(QByteArray::number(++n).constData(), "BB", "S", "A", 20);
        e.homeState = c.cardHome;
        ASSERT_EQ(postNewScoreCard(dm(), e, openMatch).outcome, PostOutcome::Posted);
        EXPECT_EQ(cards({"InState"}).last(), c.inState ? "True" : "False") << c.matchHome << "/" << c.cardHome;
        EXPECT_EQ(rows(*dm().Aggregates, {"InState"}).last(), c.inState ? "True" : "False");
    }
}

TEST_F(Posting, BadInputWritesNothing)
{
    struct Case {
        const char* what;
        std::function<void(CardEntry&)> change;
    };
    const Case cases[] = {
        {"count above a bank", [](CardEntry& e) { e.pig = "12"; }},
        {"shoot-off not a number", [](CardEntry& e) { e.shootOff = "two"; }},
        {"no event", [](CardEntry& e) { e.event.clear(); }},
        {"no class", [](CardEntry& e) { e.className.clear(); }},
        {"member without number", [](CardEntry& e) { e.number.clear(); }},
    };
    for (const Case& c : cases) {
        // Starts from a fresh valid card, so each refusal is due to the one change the case makes.
        CardEntry e = memberCard("1234", "BB", "P", "A", 20);
        c.change(e);
        const PostResult r = postNewScoreCard(dm(), e, openMatch);
        EXPECT_EQ(r.outcome, PostOutcome::Refused) << c.what;
        EXPECT_FALSE(r.message.isEmpty()) << c.what;
    }
    // Checked once after the loop: a row written by an earlier case would still be here.
    EXPECT_TRUE(cards().isEmpty());
    EXPECT_TRUE(rows(*dm().Aggregates, {"Kind"}).isEmpty());
}

TEST_F(Posting, AFailureHalfwayLeavesNothing)
{
    // The aggregate table cannot be opened: the registry record, the non-member and the card all go.
    startMember(dm(), "1234");
    startNonMember(dm(), nonMemberCard("Lee"), "N1");
    // Removed only after both registry records are pending, so the posting call has work of its
    // own to undo when it fails.
    ASSERT_TRUE(QFile::remove(match.folder.filePath("AggScores.db")));
    EXPECT_THROW(postNewScoreCard(dm(), memberCard("1234", "BB", "P", "A", 20), openMatch), db::Error);
    EXPECT_TRUE(cards().isEmpty());
    // Unlike a refused duplicate, which leaves its registry change in place, an error takes the
    // pending member record back as well.
    EXPECT_TRUE(rows(*dm().Shooters, {"TROVAnumber"}).isEmpty());
    EXPECT_TRUE(rows(*dm().NShooters, {"TROVAnumber"}).isEmpty());
}

TEST_F(Posting, GridPostsRecomputeTheCard)
{
    ASSERT_EQ(postNewScoreCard(dm(), memberCard("1234", "BB", "P", "B", 30), openMatch).outcome, PostOutcome::Posted);
    // Set after posting, so the card's "OH" no longer fits the match; the state typed further down
    // has to make it resident.
    openMatch.StateMatch = true;
    openMatch.HomeState = "WA";
    db::Table& card = *dm().ScoreCards;
    card.first();

    struct Case {
        const char* what;
        std::function<void()> change;
        const char* problem; // empty: posted
    };
    const Case cases[] = {
        {"a bad class", [&] { card.fieldByName("Class")->setAsString("X"); }, "Competitor's Classification is bad!"},
        {"a count above a bank", [&] { card.fieldByName("Ram")->setAsFloat(11); }, "The Ram count 11 must be"},
        {"a count with a fraction", [&] { card.fieldByName("Pig")->setAsFloat(2.5); }, "The Pig count"},
    };
    // A refused change must leave the card in edit, with the reason in the returned text, so that
    // the user can correct it. The cancel at the end of each round drops the bad value before the
    // next case begins.
    for (const Case& c : cases) {
        card.edit();
        c.change();
        const GridProblem p = postCardChange(card, openMatch);
        EXPECT_TRUE(p.text.startsWith(c.problem)) << c.what << ": " << p.text.toStdString();
        EXPECT_EQ(p.caption, " Warning ");
        EXPECT_EQ(card.state(), db::DataSetState::Edit) << c.what;
        card.cancel();
    }
    // None of the refused values was stored. The class is "A" although "B" was entered, because
    // posting had already moved the card up.
    EXPECT_EQ(cards({"Class", "Total"}), QStringList{"A 30"});

    // A 38 with 3 shoot-off hits stands as 38; the class typed in lower case is stored upper-cased.
    card.edit();
    // 10 + 10 + 10 + 8 makes 38. The test never sets Total, GrandTotal or ClassNumber: they have
    // to come from postCardChange.
    card.fieldByName("Chicken")->setAsFloat(10);
    card.fieldByName("Pig")->setAsFloat(10);
    card.fieldByName("Turkey")->setAsFloat(10);
    card.fieldByName("Ram")->setAsFloat(8);
    card.fieldByName("ShootOff")->setAsFloat(3);
    card.fieldByName("Class")->setAsString("aa");
    card.fieldByName("State")->setAsString("wa ");
    // An empty problem means the change was posted, which the return to Browse confirms.
    EXPECT_TRUE(postCardChange(card, openMatch).isEmpty());
    EXPECT_EQ(card.state(), db::DataSetState::Browse);
    EXPECT_EQ(cards({"Total", "GrandTotal", "Class", "ClassNumber", "InState"}), QStringList{"38 38 AA 2 True"});
}

TEST_F(Posting, EditKeepsAJumpAndRewritesAggregates)
{
    ASSERT_EQ(postNewScoreCard(dm(), memberCard("1234", "BB", "P", "B", 30), openMatch).outcome, PostOutcome::Posted);
    ASSERT_EQ(postNewScoreCard(dm(), memberCard("1234", "BB", "S", "B", 20), openMatch).outcome, PostOutcome::Posted);
    CardEntry other = nonMemberCard("Lee");
    // A non-member's card joins in, to show at the end that it gets no aggregate record.
    ASSERT_EQ(postNonMember(dm(), other, openMatch).outcome, PostOutcome::Posted);
    const QStringList before = cards({"Class", "ClassNumber", "JumpClass", "MadeLeg"});

    // Reclassifying gives the same classes again, however often.
    for (int pass = 0; pass < 2; ++pass) {
        // The stored "A" is already the result of a jump from "B". A further pass must not take it
        // for the class entered, or the jump mark could be lost.
        updateEditedCards(dm(), openMatch);
        EXPECT_EQ(cards({"Class", "ClassNumber", "JumpClass", "MadeLeg"}), before);
    }
    EXPECT_EQ(before.first(), "A 3 True False");

    // An edited total reaches the member's record and the classification.
    db::Table& card = *dm().ScoreCards;
    card.first();
    card.edit();
    // The posted 30 lay as 10, 10, 10, 0, so Ram was 0 already; clearing Turkey is what brings the
    // total down to 20.
    card.fieldByName("Ram")->setAsFloat(0);
    card.fieldByName("Turkey")->setAsFloat(0);
    ASSERT_TRUE(postCardChange(card, openMatch).isEmpty());
    // postCardChange is handed only the card table. This call gets the whole module and brings the
    // aggregates in line with the edited card.
    updateEditedCards(dm(), openMatch);
    EXPECT_EQ(cards({"Total", "ClassFired"}).first(), "20 A");
    // One row only, the member's: Production has followed the edit from 30 to 20, and Standing
    // comes from the unedited second card.
    EXPECT_EQ(rows(*dm().Aggregates, {"Production", "Standing"}), QStringList{"20 20"});
}

TEST_F(Posting, DeletingBacksOutOnlyMembersFirstCards)
{
    ASSERT_EQ(postNewScoreCard(dm(), memberCard("1234", "BB", "S", "A", 30), openMatch).outcome, PostOutcome::Posted);
    CardEntry again = memberCard("1234", "BB", "S", "A", 10);
    again.reEntry = true;
    ASSERT_EQ(postNewScoreCard(dm(), again, openMatch).outcome, PostOutcome::Posted);
    db::Table& card = *dm().ScoreCards;
    card.last(); // the re-entry
    deleteScoreCard(dm(), openMatch);
    // The re-entry's 10 was never counted, so deleting it must not subtract it: the result is 30,
    // not 20.
    EXPECT_EQ(rows(*dm().Aggregates, {"Standing"}), QStringList{"30"});
    card.first();
    deleteScoreCard(dm(), openMatch);
    // The member's aggregate record stays after the last card is gone, with its scores back at 0.
    EXPECT_EQ(rows(*dm().Aggregates, {"Standing", "StAgg"}), QStringList{"0 0"});
    EXPECT_TRUE(cards().isEmpty());
}

// Two workstations entering non-members into one match at once: every number given once.
TEST(PostingWorkstations, NonMemberNumbersFromTwoProcesses)
{
    // Declared outside the block below, so the folder outlives both the second process and the
    // first module.
    testsupport::TemplateMatchFolder folder;
    {
        // Runs the DISABLED_Peer test as a second process and passes it the folder through the
        // environment variable.
        testsupport::PeerProcess peer("PostingWorkstations.DISABLED_Peer", kPeerFolder, folder.path());
        ASSERT_TRUE(peer.started());
        TDataModule1 module;
        testsupport::connectDataModule(module, folder.path());
        // Both start entering at the same moment.
        ASSERT_EQ(peer.send("ready", 20000), "ready") << "the second workstation did not start";
        // Does not wait for the answer, which is fetched after the loop. That lets the two
        // processes post at the same time.
        peer.request("post");
        for (int i = 0; i < 40; ++i)
            ASSERT_EQ(
                postNonMember(module, nonMemberCard(QByteArray("Here").append(QByteArray::number(i)).constData()), {})
                    .outcome,
                PostOutcome::Posted);
        module.closeDataSets();
        // On a failed card the peer answers with its index and message instead, so the mismatch
        // printed here names the cause.
        EXPECT_EQ(peer.answer(60000), "posted");
        EXPECT_EQ(peer.finish(60000), 0) << peer.output().toStdString();
    }

    TDataModule1 module;
    testsupport::connectDataModule(module, folder.path());
    const QStringList numbers = rows(*module.ScoreCards, {"TROVAnumber"});
    // 80 rows whose set of numbers is exactly N1 to N80 can hold neither a duplicate nor a gap.
    // The set alone would hide a number given twice.
    EXPECT_EQ(numbers.size(), 80);
    QSet<QString> expected;
    for (int i = 1; i <= 80; ++i)
        expected << QStringLiteral("N%1").arg(i);
    EXPECT_EQ(QSet<QString>(numbers.begin(), numbers.end()), expected);
    EXPECT_EQ(rows(*module.NShooters, {"TROVAnumber"}).size(), 80);
    module.closeDataSets();
}

// The second workstation of the test above: connected, it answers "ready"; "post" enters its forty
// non-members.
TEST(PostingWorkstations, DISABLED_Peer)
{
    // The DISABLED_ prefix keeps this test out of ordinary runs. Started by hand without the
    // variable, it stops at the next check.
    const QString folder = qEnvironmentVariable(kPeerFolder);
    ASSERT_FALSE(folder.isEmpty());
    TDataModule1 module;
    testsupport::connectDataModule(module, folder);
    testsupport::PeerProcess::serve([&](const QString& command) -> QString {
        if (command == "ready")
            return "ready";
        if (command != "post")
            return "unknown command " + command;
        // The last names "Peer0" to "Peer39" differ from the "Here" names of the first process, so
        // no two non-members share a registry key.
        for (int i = 0; i < 40; ++i) {
            const PostResult result = postNonMember(
                module, nonMemberCard(QByteArray("Peer").append(QByteArray::number(i)).constData()), {});
            // Failures go back as text: a fatal gtest assertion cannot be used in a lambda that
            // returns a value.
            if (result.outcome != PostOutcome::Posted)
                return QStringLiteral("card %1 not posted: %2").arg(i).arg(result.message);
        }
        return "posted";
    });
    module.closeDataSets();
}

} // namespace
