// The converted score and notes as the module's views compute them, group by group, on a few cards.
#include "data/MatchData.h"

#include "platform/db/DataSet.h"
#include "platform/db/Table.h"
#include "support/QStringPrint.h"
#include "support/data/MatchFolderFixture.h"

#include "platform/db/Query.h"

#include <gtest/gtest.h>

namespace {

using Values = QList<QPair<QString, QVariant>>;

// Each test gets its own connected module, adds score cards with addCard() and reads them back
// with column() or notes(). Both readers reopen the view, so a card added or an openMatch setting
// changed since the last read is taken into account. What is compared is the text a view shows, so
// a test covers which cards the view holds as well as what is computed for them.
class CalcFieldsTest : public ::testing::Test {
protected:
    testsupport::ConnectedModule match;
    // dm refers to the module held by match, and members are built in the order they are declared,
    // so match has to stay above this line.
    TDataModule1& dm = *match.module;

    void SetUp() override
    {
        // At 40 rounds the converted score equals the total, as the first case of
        // ConvertedFollowsTheRoundsInEveryView shows (47 stays 47), so tests about notes can leave
        // the rounds alone.
        match.openMatch.Rounds = 40;
        dm.ScoreCards->open();
    }

    // A card of competitor number, Kind and event, in state, neither picked nor a re-entry, plus values.
    void addCard(const QString& number, const QString& kind, const QString& event, const Values& values = {})
    {
        dm.ScoreCards->append();
        const Values base{{"TROVAnumber", number}, {"Kind", kind},     {"Event", event},
                          {"Shooter", "Card " + number}, {"InState", true}, {"ReEntry", false},
                          {"Picked", false}};
        // The caller's values follow the base ones, so a name present in both is set twice and the
        // later value stays: a caller's Picked = true replaces the false above.
        for (const auto& [name, value] : base + values)
            dm.ScoreCards->fieldByName(name)->setValue(value);
        dm.ScoreCards->post();
    }

    // Competitor number -> the text of a field, for every record of the view.
    QMap<QString, QString> column(db::DataSet* view, const QString& field)
    {
        // Closing first makes open() start a fresh read even where the view is already open.
        view->close();
        view->open();
        // The map is keyed by competitor number and a repeated key replaces the earlier entry, so
        // the cards of one test need different numbers.
        QMap<QString, QString> out;
        for (view->first(); !view->eof(); view->next())
            out.insert(view->fieldByName("TROVAnumber")->asString(), view->fieldByName(field)->asString());
        view->close();
        return out;
    }
    QMap<QString, QString> notes(db::DataSet* view) { return column(view, "Notes"); }
};

// Given to a BB card and an SB card alike, so that their two notes differ just by how each group
// treats the cast-bullet mark.
const Values everyMark{{"ReEntry", true},     {"Unclassified", true}, {"ClassFired", "AAA"},
                       {"CastBullets", true}, {"DNF", true},          {"NRAmember", true}};

TEST_F(CalcFieldsTest, EventListsMarkTheCardAndCutAtTwentyCharacters)
{
    addCard("1", "BB", "P", everyMark);
    addCard("2", "BB", "P", {{"MadeLeg", true}, {"JumpClass", true}, {"CastBullets", true}});
    addCard("3", "BB", "P", {{"Unclassified", true}, {"ClassFired", "B"}, {"MadeLeg", true}, {"NRAmember", true}});
    addCard("4", "BB", "P");
    addCard("5", "SB", "P", everyMark);
    addCard("6", "SB", "P", {{"MadeLeg", true}, {"JumpClass", true}, {"CastBullets", true}, {"DNF", true}});
    // Same kind and event as cards 1 to 4, but out of state, which is what moves it from BBP to
    // BBPO.
    addCard("7", "BB", "P", {{"InState", false}, {"CastBullets", true}, {"ReEntry", true}});
    addCard("8", "SB", "PA", {{"CastBullets", true}, {"JumpClass", true}});
    addCard("9", "HS", "UHS", {{"CastBullets", true}, {"NRAmember", true}});
    addCard("10", "FS", "UFS", {{"CastBullets", true}, {"NRAmember", true}});
    addCard("11", "AP", "USOS", {{"DNF", true}});

    const QMap<QString, QString> bb = notes(dm.BBP);
    // "RE-ENTRY " takes 9 characters, "NC: AAA " 8 and "CB " 3, which makes 20, so DNF and NRA are
    // lost.
    EXPECT_EQ(bb.value("1"), "RE-ENTRY NC: AAA CB "); // cast-bullet mark, then the 20 characters are full
    EXPECT_EQ(bb.value("2"), "ML JC CB ");
    EXPECT_EQ(bb.value("3"), "NC: B NRA ");
    EXPECT_EQ(bb.value("4"), "");
    // value() also gives an empty text for a missing key, so this count is what shows that card 4
    // is in the view with a blank note.
    EXPECT_EQ(bb.size(), 4); // the out-of-state card is in the twin
    EXPECT_EQ(notes(dm.BBPO), (QMap<QString, QString>{{"7", "RE-ENTRY CB "}}));

    const QMap<QString, QString> sb = notes(dm.SBP);
    EXPECT_EQ(sb.value("1"), QString());
    // Without "CB " the first two marks take 17 characters and leave 3: DNF fits, its trailing
    // space and NRA do not.
    EXPECT_EQ(sb.value("5"), "RE-ENTRY NC: AAA DNF"); // no cast-bullet mark: the DNF mark is cut
    EXPECT_EQ(sb.value("6"), "ML JC DNF ");
    EXPECT_EQ(notes(dm.SBPA).value("8"), "JC ");
    // The UHS list shows the cast-bullet mark as the BB lists do, while the UFS list below hides
    // it as the SB lists do, though both cards carry the same marks.
    EXPECT_EQ(notes(dm.BBUHS).value("9"), "CB NRA ");
    EXPECT_EQ(notes(dm.SBUFS).value("10"), "NRA ");
    EXPECT_EQ(notes(dm.APUSIS).value("11"), "DNF ");

    // Nothing is stored: the score-card table keeps Notes blank.
    for (dm.ScoreCards->first(); !dm.ScoreCards->eof(); dm.ScoreCards->next())
        EXPECT_TRUE(dm.ScoreCards->fieldByName("Notes")->isNull());
}

TEST_F(CalcFieldsTest, ConvertedFollowsTheRoundsInEveryView)
{
    addCard("1", "BB", "P", {{"Total", 47.0}, {"Picked", true}, {"Unclassified", true}});
    addCard("2", "N1", "Vintage", {{"Total", 39.0}, {"Picked", true}});
    // The expected scores agree with the total times 40 over the rounds, fraction dropped: 47 at
    // 60 rounds is 31.33 and gives 31, 47 at 80 is 23.5 and gives 23, 39 at 80 is 19.5 and gives
    // 19. With 0 rounds the result is the same as with 80.
    const struct {
        int rounds; // 0: no match open
        double bb;
        double ns;
    } cases[] = {{40, 47, 39}, {60, 31, 26}, {80, 23, 19}, {0, 23, 19}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rounds);
        // Set before the views are read, because column() opens them afresh and the score is
        // computed from the rounds in force then.
        match.openMatch.Rounds = c.rounds;
        // The casts to the common base give the braced list one element type. A view that lacks
        // card 1 yields an empty text, which converts to 0 and fails against each expected score.
        for (db::DataSet* view : {static_cast<db::DataSet*>(dm.BBP), static_cast<db::DataSet*>(dm.BBLeaders),
                                  static_cast<db::DataSet*>(dm.BBShootOffs), static_cast<db::DataSet*>(dm.RLead),
                                  static_cast<db::DataSet*>(dm.Stand), static_cast<db::DataSet*>(dm.Clchange)})
            EXPECT_EQ(column(view, "Converted").value("1").toDouble(), c.bb) << view->objectName().toStdString();
        for (db::DataSet* view : {static_cast<db::DataSet*>(dm.NS1), static_cast<db::DataSet*>(dm.NSLeaders),
                                  static_cast<db::DataSet*>(dm.NSShOffs)})
            EXPECT_EQ(column(view, "Converted").value("2").toDouble(), c.ns) << view->objectName().toStdString();
    }
}

TEST_F(CalcFieldsTest, LeaderNotesOfAStateMatchShowRankAndClass)
{
    const Values picked{{"Picked", true}};
    // LocalMatch is left as the fixture has it, which gives the State form: a space, the rank, the
    // class. Rank 2 in class A reads " 2 A ".
    addCard("1", "BB", "P", picked + Values{{"MatReportRank", 2}, {"Class", "A"}});
    addCard("2", "BB", "P", picked + Values{{"Champion", true}, {"MatReportRank", 1}, {"Class", "AAA"}});
    // First and Tied have no effect in this form, and with no rank set just the space before it
    // remains: " B ".
    addCard("3", "BB", "P", picked + Values{{"Class", "B"}, {"First", true}, {"Tied", true}});
    addCard("4", "BB", "P", picked + Values{{"UChamp", true}, {"Class", "AA"}, {"NRAmember", true}});
    addCard("5", "AP", "P", picked + Values{{"InState", false}, {"MatReportRank", 3}, {"Class", "C"}});
    const QMap<QString, QString> leaders = notes(dm.BBLeaders);
    EXPECT_EQ(leaders.value("1"), " 2 A ");
    EXPECT_EQ(leaders.value("2"), "Champ AAA ");
    EXPECT_EQ(leaders.value("3"), " B ");
    EXPECT_EQ(leaders.value("4"), "Champ AA NRA ");
    EXPECT_EQ(notes(dm.APLO).value("5"), " 3 C ");
}

TEST_F(CalcFieldsTest, LeaderAndReportNotesOfALocalMatchShowPlaces)
{
    // All five cards carry a class and a rank, so their absence from the local notes shows that a
    // local match ignores them, and card 5 ends up with an empty note.
    const Values picked{{"Picked", true}, {"Class", "AA"}, {"MatReportRank", 3}};
    addCard("1", "BB", "P", picked + Values{{"Tied", true}, {"First", true}});
    addCard("2", "BB", "P", picked + Values{{"USecond", true}, {"NRAmember", true}});
    // Champion wins over First, so one place is shown. The leader list leaves out the cast-bullet
    // mark that the report shows for the same card.
    addCard("3", "BB", "P", picked + Values{{"Champion", true}, {"First", true}, {"CastBullets", true}});
    addCard("4", "BB", "P", picked + Values{{"UThird", true}, {"Tied", true}, {"MadeLeg", true}});
    addCard("5", "BB", "P", picked);

    // Read before LocalMatch is switched on and compared again after it is switched off, so a
    // level remembered from an earlier read would make the later comparisons fail.
    const QMap<QString, QString> stateLeaders = notes(dm.BBLeaders);
    const QMap<QString, QString> stateReport = notes(dm.RLead);

    match.openMatch.LocalMatch = true;
    const QMap<QString, QString> leaders = notes(dm.BBLeaders);
    EXPECT_EQ(leaders.value("1"), "Tied 1st ");
    EXPECT_EQ(leaders.value("2"), "2nd NRA ");
    EXPECT_EQ(leaders.value("3"), "Champ ");
    EXPECT_EQ(leaders.value("4"), "Tied 3rd ");
    EXPECT_EQ(leaders.value("5"), "");
    const QMap<QString, QString> report = notes(dm.RLead);
    EXPECT_EQ(report.value("1"), "Tied 1st ");
    EXPECT_EQ(report.value("3"), "Champ CB ");
    EXPECT_EQ(report.value("4"), "Tied 3rd ML ");
    EXPECT_EQ(report.value("5"), "");
    // The event lists and the standings read no level.
    EXPECT_EQ(notes(dm.Stand).value("3"), "CB ");

    // The same cards in a State match, read while the module's open match says so.
    match.openMatch.LocalMatch = false;
    EXPECT_EQ(notes(dm.BBLeaders), stateLeaders);
    EXPECT_EQ(notes(dm.RLead), stateReport);
    EXPECT_EQ(stateLeaders.value("1"), " 3 AA ");
    EXPECT_EQ(stateLeaders.value("3"), "Champ AA ");
    // The report puts the rank in parentheses and has no class; First and Tied are left out here
    // just as in the leader list.
    EXPECT_EQ(stateReport.value("1"), "(3) ");
    EXPECT_EQ(stateReport.value("3"), "(Champ) CB ");
}

TEST_F(CalcFieldsTest, ClassChangeAndCastBulletListsLeaveOutReEntryAndCastBullets)
{
    addCard("1", "BB", "P", {{"Unclassified", true}, {"ClassFired", "AA"}, {"CastBullets", true}, {"ReEntry", true}});
    addCard("2", "SB", "R", {{"MadeLeg", true}, {"NRAmember", true}});
    addCard("3", "AP", "S", {{"JumpClass", true}, {"DNF", true}, {"CastBullets", true}});
    addCard("4", "N2", "Long Range Rifle Event", {{"CastBullets", true}});
    // This card has none of the marks that bring a card into either list, so it must be missing
    // from both maps below.
    addCard("5", "BB", "U");
    const QMap<QString, QString> changes = notes(dm.Clchange);
    // Comparing the whole map checks membership too: card 4, with nothing but cast bullets, is not
    // a class change.
    EXPECT_EQ(changes, (QMap<QString, QString>{{"1", "NC: AA "}, {"2", "ML NRA "}, {"3", "JC DNF "}}));
    const QMap<QString, QString> cast = notes(dm.CastB);
    // Being in this list already says cast bullets, so the note omits the mark and card 4 is left
    // with an empty text.
    EXPECT_EQ(cast, (QMap<QString, QString>{{"1", "NC: AA "}, {"3", "JC DNF "}, {"4", ""}}));
    // A non-sanctioned event's whole name shows in the list.
    dm.CastB->open();
    // The list's order puts the N2 card last; its event name has 22 characters.
    dm.CastB->last();
    EXPECT_EQ(dm.CastB->fieldByName("Event")->asString(), "Long Range Rifle Event");
}

TEST_F(CalcFieldsTest, ReportAndStandingsNotes)
{
    const Values picked{{"Picked", true}};
    addCard("1", "BB", "P", picked + Values{{"MatReportRank", 5}, {"CastBullets", true}});
    // With no rank there are no parentheses. The report puts CB before ML, whereas the event lists
    // put ML before CB.
    addCard("2", "BB", "P", picked + Values{{"CastBullets", true}, {"MadeLeg", true}});
    addCard("3", "SB", "P", picked + Values{{"Champion", true}, {"MatReportRank", 1}, {"NRAmember", true}});
    addCard("4", "SB", "U",
            picked + Values{{"Unclassified", true}, {"ClassFired", "INT"}, {"DNF", true}, {"MatReportRank", 12}});
    const QMap<QString, QString> report = notes(dm.RLead);
    EXPECT_EQ(report.value("1"), "(5) CB ");
    EXPECT_EQ(report.value("2"), "CB ML ");
    EXPECT_EQ(report.value("3"), "(Champ) NRA ");
    EXPECT_EQ(report.value("4"), "(12) NC: INT DNF ");
    // The standings use the same marks as the report but drop the rank and the champion.
    const QMap<QString, QString> standings = notes(dm.Stand);
    EXPECT_EQ(standings.value("1"), "CB ");
    EXPECT_EQ(standings.value("3"), "NRA ");
    EXPECT_EQ(standings.value("4"), "NC: INT DNF ");

    // With a run-time SQL that keeps re-entries, the report notes put "Re-Entry " last.
    addCard("5", "BB", "R", picked + Values{{"ReEntry", true}, {"JumpClass", true}, {"MatReportRank", 2}});
    // Both queries were left closed by column(), so the new text is what its next open() runs. The
    // where clause keeps picked cards and says nothing of re-entries, which lets card 5 in.
    for (db::Query* q : {dm.RLead, dm.Stand})
        q->setSql("select * from ScoreCard where (Picked = TRUE) order by Kind ASC");
    EXPECT_EQ(notes(dm.RLead).value("5"), "(2) JC Re-Entry ");
    EXPECT_EQ(notes(dm.Stand).value("5"), "JC Re-Entry ");
}

TEST_F(CalcFieldsTest, ShootOffAndNonSanctionedListsShowTheStoredNotes)
{
    // CastBullets is set so that a view which computed its notes as the event lists do would show
    // something other than the stored text.
    const Values picked{{"Picked", true}, {"Notes", "stored text"}, {"ReEntry", false}, {"CastBullets", true}};
    addCard("1", "BB", "P", picked);
    addCard("2", "AP", "P", picked);
    addCard("3", "FS", "UFS", picked);
    addCard("4", "N3", "Black Powder", Values{{"Picked", true}, {"Notes", "Black Powder"}});
    // This view does compute Converted, as the rounds test shows, yet its Notes come from the
    // table.
    EXPECT_EQ(notes(dm.BBShootOffs).value("1"), "stored text");
    // The Air Pistol lists compute Notes and leave it empty.
    EXPECT_EQ(notes(dm.APShootOffs).value("2"), "");
    // The Fifth Scale lists compute nothing: both columns as stored (Converted is never stored).
    EXPECT_EQ(notes(dm.FSShootOffs).value("3"), "stored text");
    dm.FSShootOffs->open();
    EXPECT_FALSE(dm.FSShootOffs->fieldByName("Converted")->calculated());
    EXPECT_TRUE(dm.FSShootOffs->fieldByName("Converted")->isNull());
    dm.FSShootOffs->close();
    EXPECT_EQ(notes(dm.NSLeaders).value("4"), "Black Powder");
    EXPECT_EQ(notes(dm.NSShOffs).value("4"), "Black Powder");
    dm.NS3->open();
    // findField() gives a null pointer for a name the view does not have, so this event list has
    // no Notes column at all.
    EXPECT_EQ(dm.NS3->findField("Notes"), nullptr);
}

TEST_F(CalcFieldsTest, EachNamedHandlerRunsItsGroup)
{
    // The marks are chosen so that the seven handlers below each give a different text for this
    // one card.
    addCard("1", "SB", "PA", {{"CastBullets", true}, {"MadeLeg", true}, {"Picked", true}, {"MatReportRank", 4},
                              {"Class", "A"}, {"ReEntry", true}});
    // Any view that declares both calculated fields can be handed to another group's handler.
    dm.RLead->setSql("select * from ScoreCard");
    // The view's own handler is removed before opening, so that the notes come from the handler
    // under test.
    dm.RLead->setOnCalcFields({});
    dm.RLead->open();
    struct {
        void (TDataModule1::*handler)(db::DataSet*);
        const char* note;
    } cases[] = {{&TDataModule1::BBUHSCalcFields, "RE-ENTRY ML CB "}, {&TDataModule1::SBPaCalcFields, "RE-ENTRY ML "},
                 {&TDataModule1::FSLOCalcFields, "RE-ENTRY  4 A "},   {&TDataModule1::CastBCalcFields, "ML "},
                 {&TDataModule1::RLeadCalcFields, "(4) CB ML Re-Entry "},
                 {&TDataModule1::StandCalcFields, "CB ML Re-Entry "},
                 {&TDataModule1::ScoreCardsCalcFields, ""}};
    for (const auto& c : cases) {
        // The view stays open while the handler is swapped, so reading Notes right after depends
        // on the new handler being run for the current record. The last case expects an empty
        // text, which would fail if the previous handler's note were still there.
        dm.RLead->setOnCalcFields([&](db::DataSet& ds) { (dm.*c.handler)(&ds); });
        EXPECT_EQ(dm.RLead->fieldByName("Notes")->asString(), c.note);
    }
}

} // namespace
