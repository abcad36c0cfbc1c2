// The standings windows: which open in which order, what their lists hold in which order, their
// layout, colours and handlers, the status line, the arrangement, the rebuilds, Show > Standings and
// File > Change NS Names.
#include "StandingsFixture.h"

#include "app/APForm.h"
#include "app/BBForm.h"
#include "app/FPForm.h"
#include "app/NSChange.h"
#include "app/NSForm.h"
#include "app/SBForm1.h"
#include "app/SBForm2.h"
#include "app/work/ScoreCardPosting.h"
#include "platform/db/Paths.h"
#include "platform/db/Query.h"
#include "platform/ui/StatusPanels.h"
#include "results/windows/HighScoreForm.h"
#include "support/StoredRows.h"
#include "support/ui/GridTyping.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>

using namespace standingstest;

namespace {

class Standings : public StandingsFixture {
protected:
    // A field of the first non-sanctioned card, as the score-card table holds it.
    static QString nsCard(const char* field)
    {
        // The walk uses the data module's own table, so its cursor stays on the card found, or at
        // the end when there is none. The text returned in that case matches no expected value, so
        // a missing card fails the comparison.
        db::Table* cards = DataModule1->ScoreCards;
        for (cards->first(); !cards->eof(); cards->next())
            if (cards->fieldByName("Kind")->asString().startsWith('N'))
                return cards->fieldByName(field)->asString();
        return "<no card>";
    }
};

TEST_F(Standings, WindowsOpenInTheirOrderForTheMatchsDisciplines)
{
    MatchSettings s = state();
    s.HasSB = s.HasFP = s.HasAP = true;
    s.HighScoreAwards = true;
    s.Rounds = 60;
    // One card for each discipline, plus one of kind N1 that brings in the Non-Sanctioned window.
    // Only the first carries Lady, which is why the high scores below list Ann Lee alone, while
    // the status line counts all five entries.
    makeMatch(s, {{"BB", "P", "A", "Ann Lee", 30, true, {{"Lady", true}}},
                  {"SB", "P", "A", "Bo Diaz", 20},
                  {"FP", "P", "B", "Cy Ray", 18},
                  {"AP", "P", "B", "Di Fox", 25},
                  {"N1", "Vintage Rifle", "", "Ed Moe", 12}});
    openMatch();
    // captions follows creation order, so the High Scores window is made first and Big Bore last.
    // The arrangement relies on this: the window made last ends up in front and active.
    EXPECT_EQ(captions(), QStringList({"High Scores", "Non-Sanctioned Events", "Air Pistol Match", "Field Pistol Match",
                                       "Small Bore Match", "Big Bore Match"}));
    EXPECT_NE(window<THighScores>(), nullptr);
    EXPECT_NE(window<TSBMatch1>(), nullptr);
    EXPECT_EQ(form->StatusBar->panelText(1), "State - Rounds: 60 - Entries: 5");
    EXPECT_TRUE(form->Standings1->isChecked());
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_EQ(column(window<THighScores>()->ExDBGrid1), QStringList({"Ann Lee"}));

    // Each discipline alone: only its window.
    struct Case {
        // The flag is a pointer to member, so one loop can switch on a different discipline of
        // MatchSettings in each pass.
        const char* name;
        bool MatchSettings::*flag;
        const char* caption;
    };
    const Case cases[] = {{"AP", &MatchSettings::HasAP, "Air Pistol Match"},
                          {"FP", &MatchSettings::HasFP, "Field Pistol Match"},
                          {"SB", &MatchSettings::HasSB, "Small Bore Match"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->FileCloseItemClick();
        // local(false) leaves Big Bore out, and no N card is written. The default name "Vintage
        // Rifle" is still in Vendro.ini, so this also shows that a name without cards opens no
        // Non-Sanctioned window.
        MatchSettings one = local(false);
        one.*(c.flag) = true;
        makeMatch(one);
        openMatch();
        EXPECT_EQ(captions(), QStringList({c.caption}));
    }
}

TEST_F(Standings, EventListsRankByClassTotalAndTheTieBreakOfTheirTime)
{
    // The tied cards carry opposite orders on purpose: A First leads by shoot-off hits, 5 to 3,
    // but trails by SORank, 2 to 1. Whichever tie-break is in use can therefore be read from the
    // order of the two names. The Small Bore card must not turn up in any Big Bore list.
    makeMatch(state(),
              {{"BB", "P", "AA", "Low Total", 35},
               {"BB", "P", "A", "A Second", 38, true, {{"ShootOff", 3}, {"SORank", 1}}},
               {"BB", "P", "A", "A First", 38, true, {{"ShootOff", 5}, {"SORank", 2}}},
               {"BB", "P", "A", "Visitor", 39, false},
               {"BB", "U", "A", "Other Event", 40},
               {"HS", "UHSAS", "A", "Old Code", 30},
               {"HS", "UASHS", "A", "New Code", 31},
               {"SB", "P", "A", "Small Bore", 30}});
    openMatch();
    auto* bb = window<TBBMatch>();
    ASSERT_NE(bb, nullptr);
    // Class first (AA before A), then the total, then the shoot-off hits.
    EXPECT_EQ(column(bb->grid(0)), QStringList({"Low Total", "A First", "A Second"}));
    // Visitor has the best Production total in class A, 39, but InState is false, so it belongs to
    // the lower grid and must not lead the upper one.
    EXPECT_EQ(column(bb->grid(0, true)), QStringList({"Visitor"}));
    EXPECT_EQ(column(bb->grid(bb->tabIndex("Unlimited"))), QStringList({"Other Event"}));
    // The tab gathers cards under either spelling of the event, UASHS or UHSAS, and ranks them
    // together: 31 before 30.
    EXPECT_EQ(column(bb->grid(bb->tabIndex("UASHS"))), QStringList({"New Code", "Old Code"}));
    // The whole text is compared, because the order of the keys is the ranking: when the shoot-off
    // hits are equal too, the banks decide, from Ram down to Chicken.
    EXPECT_EQ(DataModule1->BBP->sql(),
              "select * from ScoreCard where (Event = 'P') and (Kind = 'BB') and (InState = true) order by Kind ASC, "
              "Event ASC, Classnumber ASC, Total DESC, ShootOff DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;");
    EXPECT_EQ(column(bb->grid(0), "Total"), QStringList({"35", "38", "38"}));

    // Once the shoot-off table exists, ties go by the shoot-off rank.
    ASSERT_TRUE(QFile::copy(QDir(program.templateFolder()).filePath("ShootOff.db"), QDir(folder).filePath("ShootOff.db")));
    // The lists choose their tie-break when the match is opened, so copying the table in changes
    // nothing until this reopen. The window has to be looked up again afterwards, as the standings
    // are built anew.
    form->Standings1Click();
    bb = window<TBBMatch>();
    EXPECT_EQ(column(bb->grid(0)), QStringList({"Low Total", "A Second", "A First"}));
    // The out-of-state list has to change its tie-break as well, though its single card could not
    // show it by order; hence the look at its query.
    EXPECT_TRUE(DataModule1->BBPO->sql().contains("(InState = false) order by Kind ASC, Event ASC, Classnumber ASC, "
                                                  "Total DESC, SOrank ASC"));
}

TEST_F(Standings, StateAndLocalLayoutsAndTheConvertedColumn)
{
    struct Case {
        const char* name;
        bool stateMatch;
        int rounds;
        bool outOfState;
        bool converted;
    };
    // A State match has the out-of-state part and a Local one does not; 60 and 80 rounds have the
    // Converted column and 40 does not. The two are set independently, so neither may be derived
    // from the other.
    const Case cases[] = {{"State 40", true, 40, true, false}, {"Local 60", false, 60, false, true},
                          {"Local 80", false, 80, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (form->MatchIsOpen())
            form->FileCloseItemClick();
        MatchSettings s = c.stateMatch ? state() : local();
        s.Rounds = c.rounds;
        makeMatch(s, {{"BB", "P", "A", "Ann Lee", 38}});
        openMatch();
        auto* bb = window<TBBMatch>();
        ASSERT_NE(bb, nullptr);
        // isVisible is true only when the parents are shown as well, and the heights compared
        // below exist only once the layout has run, so the form is shown and its events are
        // handled first.
        form->show();
        QApplication::processEvents();
        int shown = 0;
        for (int t = 0; t < bb->PageControl1->count(); ++t)
            shown += bb->PageControl1->isTabVisible(t) ? 1 : 0;
        // Hidden tabs stay in the PageControl and keep their index, so the visible ones are
        // counted one by one; count() would take in USHS as well.
        EXPECT_EQ(shown, 8);
        EXPECT_FALSE(bb->PageControl1->isTabVisible(bb->tabIndex("USHS")));
        EXPECT_EQ(bb->outOfStatePart(0)->isVisible(), c.outOfState);
        EXPECT_EQ(DataModule1->BBPO->active(), c.outOfState);
        if (c.outOfState) {
            // The lower part should take about a third of the tab page. The tolerance accepts a
            // share from roughly 0.25 to 0.41, which leaves room for whatever else stands on the
            // page.
            const double share = double(bb->outOfStatePart(0)->height()) / bb->PageControl1->currentWidget()->height();
            EXPECT_NEAR(share, 1.0 / 3, 0.08);
        }
        EXPECT_EQ(bb->grid(0)->columnShown("Converted"), c.converted);
        // Conv, when present, stands between Total and SO; the other columns keep their order.
        const QStringList titles = c.converted
                                       ? QStringList({"Class", "Shooter", "Pistol", "C", "P", "T", "R", "Total", "Conv", "SO", "Notes"})
                                       : QStringList({"Class", "Shooter", "Pistol", "C", "P", "T", "R", "Total", "SO", "Notes"});
        EXPECT_EQ(bb->grid(0)->shownTitles(), titles);
        if (c.converted) {
            // The total is brought to a 40-round scale and shown whole: 38 * 40 / 60 is 25.3,
            // shown as 25, and 38 * 40 / 80 is exactly 19.
            EXPECT_EQ(column(bb->grid(0), "Converted"), QStringList({c.rounds == 60 ? "25" : "19"}));
        }
    }
}

// Each of the six standings windows takes the rounds, the level and the non-sanctioned names from the
// value it is made from, not from the match the main window has open.
TEST_F(Standings, EachStandingsWindowFollowsTheValueItIsMadeFrom)
{
    using Make = std::function<TMatchWindow*(const OpenMatch&)>;
    // The windows are made directly from a value, without the main window's commands, so nothing
    // but that value and the shared data module can reach them.
    const QList<QPair<const char*, Make>> windows = {{"BB", [](const OpenMatch& m) { return new TBBMatch(m); }},
                                                     {"SB1", [](const OpenMatch& m) { return new TSBMatch1(m); }},
                                                     {"SB2", [](const OpenMatch& m) { return new TSBMatch2(m); }},
                                                     {"FP", [](const OpenMatch& m) { return new TFPMatch(m); }},
                                                     {"AP", [](const OpenMatch& m) { return new TAPMatch(m); }},
                                                     {"NS", [](const OpenMatch& m) { return new TNSMatch(m); }}};
    struct Case {
        const char* name;
        bool openState;
        int openRounds;
        bool madeState;
        int madeRounds;
        std::array<QString, 4> madeNames;
    };
    // In each case the open match and the value differ in level, in rounds on either side of 40,
    // and in the first two names. A window that read the main window instead would show the
    // opposite of what is expected.
    const Case cases[] = {
        {"a State 60-round value over a Local 40-round match", false, 40, true, 60, {"", "Pins", "", "Steel"}},
        {"a Local 40-round value over a State 60-round match", true, 60, false, 40, {"Rifle", "", "", ""}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (form->MatchIsOpen())
            form->FileCloseItemClick();
        MatchSettings open = c.openState ? state() : local();
        open.Rounds = c.openRounds;
        makeMatch(open, {}, {"Vintage Rifle", "Bowling Pins", "", ""});
        openMatch();
        // Copies the OpenMatch part of the main window and then changes only the copy. The open
        // match keeps its own settings, so both values exist side by side while the windows are
        // made.
        OpenMatch made = *form;
        made.setLevel(c.madeState ? MatchLevel::State : MatchLevel::Local);
        made.Rounds = c.madeRounds;
        made.NSNames = c.madeNames;
        for (const auto& [name, make] : windows) {
            SCOPED_TRACE(name);
            // Each window is deleted at the end of its pass, so none of them outlives the match
            // that is closed at the start of the next case.
            const std::unique_ptr<TMatchWindow> w(make(made));
            EXPECT_EQ(w->grid(0)->columnShown("Converted"), c.madeRounds > 40);
            if (w->layout().nonSanctioned) {
                for (int t = 0; t < 4; ++t) {
                    EXPECT_EQ(w->PageControl1->tabText(t), c.madeNames[size_t(t)]);
                    // An empty name hides its tab without removing it, so index t stands for the
                    // same NS event whichever names are set.
                    EXPECT_EQ(w->PageControl1->isTabVisible(t), !c.madeNames[size_t(t)].isEmpty());
                }
            } else {
                ASSERT_NE(w->outOfStatePart(0), nullptr);
                // The window is never shown here, so isVisible would be false in both cases.
                // isVisibleTo asks whether the part would show if the window did.
                EXPECT_EQ(w->outOfStatePart(0)->isVisibleTo(w.get()), c.madeState);
            }
        }
    }
}

// The match's settings are read from "match.ini" once, into the main window's own members, and every
// command is handed that one value: a 60-round match takes counts of 15 a bank on a posted card (a
// 40-round match refuses them), the awards see its rounds, award numbers and home state, its standings
// window converts the card's total by the 60-round factor through the data module, which refers to the
// window's members, and its pickers give the places the award numbers allow.
TEST_F(Standings, OneReadOfMatchIniReachesThePostedCardTheAwardsAndTheStandings)
{
    MatchSettings s = local();
    s.Rounds = 60;
    s.AwardPlaces = 2;
    s.SecondPlaceMin = 2;
    s.HomeState = "WV";
    makeMatch(s);
    openMatch();
    ASSERT_EQ(form->Rounds, 60);

    cards::CardEntry entry;
    entry.number = "1234";
    entry.kindText = "BB";
    entry.event = "P";
    entry.className = "A";
    entry.lastName = "Smith";
    entry.firstName = "Ada";
    entry.firearm = "Ruger";
    entry.caliber = "44";
    entry.homeState = "WV";
    // Four banks of 15 make the total of 60 that is read back from the file below.
    entry.chicken = entry.pig = entry.turkey = entry.ram = "15";
    EXPECT_EQ(cards::postNewScoreCard(*DataModule1, entry, OpenMatch()).outcome, cards::PostOutcome::Refused);

    db::Table& members = *DataModule1->Shooters;
    // The table may already be open or not at this point; append needs it open.
    if (!members.active())
        members.open();
    members.append(); // as the score-card dialog leaves a number the registry does not hold
    members.fieldByName("TROVAnumber")->setAsString("1234");
    members.fieldByName("LastName")->setAsString("Smith");
    members.fieldByName("FirstName")->setAsString("Ada");
    // The member record appended above has not been posted by the test; it is still being entered
    // when the card is posted, just as after the dialog. Passing *form hands over the main
    // window's own settings with their 60 rounds.
    ASSERT_EQ(cards::postNewScoreCard(*DataModule1, entry, *form).outcome, cards::PostOutcome::Posted);
    const QString cards = QDir(folder).filePath("ScoreCard.db");
    // The file is read directly instead of through the data module's table, so the check sees what
    // was really stored. The cast drops the decimals, giving "60".
    EXPECT_EQ(testsupport::storedRows(cards, "select cast(Total as integer) from records"), QStringList({"60"}));

    const OpenMatch awards = form->AwardSettings();
    EXPECT_EQ(awards.Rounds, 60);
    EXPECT_EQ(awards.AwardPlaces, 2);
    EXPECT_EQ(awards.SecondPlaceMin, 2);
    EXPECT_EQ(awards.HomeState, "WV");
    EXPECT_EQ(awards.level(), MatchLevel::Local);

    // The addresses are compared, not the values: the data module must refer to the window's own
    // OpenMatch, so that a later change to the window's members reaches the lists without any copy
    // to keep in step.
    EXPECT_EQ(&DataModule1->openMatch(), static_cast<const OpenMatch*>(form.get()));
    form->RefreshBBWindow();
    auto* bb = window<TBBMatch>();
    ASSERT_NE(bb, nullptr);
    // 60 * 40 / 60 gives 40, the highest converted value a 60-round card can reach.
    EXPECT_EQ(column(bb->grid(0), "Converted"), QStringList({"40"}));

    // A second card in the class the first one rose to: "Second" 2 gives it the second place ("Second"
    // 0 gives none).
    entry.number = "1235";
    entry.firstName = "Bea";
    entry.className = "AAA";
    // Four banks of 12 make 48, below the 60 of the first card, so the second card can only come
    // after it within AAA. The fields not set again keep the values of the first entry.
    entry.chicken = entry.pig = entry.turkey = entry.ram = "12";
    members.append();
    members.fieldByName("TROVAnumber")->setAsString("1235");
    members.fieldByName("LastName")->setAsString("Smith");
    members.fieldByName("FirstName")->setAsString("Bea");
    ASSERT_EQ(cards::postNewScoreCard(*DataModule1, entry, *form).outcome, cards::PostOutcome::Posted);
    form->PickBBWinners();
    // Each row joins number, class and the two place marks, with an unset mark read as 0. "1234
    // AAA 10" thus means First set and Second not, and "1235 AAA 01" the reverse. Ordering by
    // number keeps the result independent of the ranking.
    const QString places = "select TROVAnumber || ' ' || Class || ' ' || coalesce(First, 0) || coalesce(Second, 0) "
                           "from records order by TROVAnumber";
    EXPECT_EQ(testsupport::storedRows(cards, places), QStringList({"1234 AAA 10", "1235 AAA 01"}));
}

TEST_F(Standings, SmallBoreSetsAndTheirFifthScaleLists)
{
    MatchSettings split = local(false);
    split.HasSB = true;
    split.Combine = false;
    makeMatch(split, {{"SB", "PA", "A", "Production A", 30}, {"FS", "UFS", "A", "Fifth", 20}});
    // Sets the key in the file itself after makeMatch, so the match is sure to be opened as not
    // combined.
    ui::IniFile(QDir(folder).filePath("match.ini")).WriteString("Format", "Combine", "False");
    openMatch();
    auto* sb = window<TSBMatch2>();
    ASSERT_NE(sb, nullptr);
    EXPECT_EQ(sb->PageControl1->count(), 7);
    // With Combine off the window has no tab for UFS, yet its list is opened and filled. The card
    // is therefore read from the data set by names, as there is no grid to read it from.
    EXPECT_EQ(sb->tabIndex("UFS"), -1);
    EXPECT_TRUE(DataModule1->SBUFS->active());
    EXPECT_EQ(names(DataModule1->SBUFS), QStringList({"Fifth"}));
    EXPECT_EQ(column(sb->grid(sb->tabIndex("Production - A"))), QStringList({"Production A"}));

    form->FileCloseItemClick();
    MatchSettings combined = local(false);
    combined.HasSB = true;
    makeMatch(combined, {{"FS", "UASFS", "A", "Fifth Standing", 20}});
    openMatch();
    // With Combine on the other window class is used, and there the fifth-scale cards do have
    // tabs: a card of kind FS shows in the Small Bore window.
    auto* sb1 = window<TSBMatch1>();
    ASSERT_NE(sb1, nullptr);
    EXPECT_EQ(column(sb1->grid(sb1->tabIndex("UASFS"))), QStringList({"Fifth Standing"}));
}

TEST_F(Standings, StatusLineNamesTheLevelRoundsAndEntries)
{
    struct Case {
        bool MatchSettings::*level;
        int rounds;
        int cards;
        const char* text;
    };
    const Case cases[] = {{&MatchSettings::RegionalMatch, 60, 17, "Regional - Rounds: 60 - Entries: 17"},
                          {&MatchSettings::InternationalMatch, 80, 2, "International - Rounds: 80 - Entries: 2"},
                          {&MatchSettings::LocalMatch, 40, 0, "Local - Rounds: 40 - Entries: 0"}};
    for (const Case& c : cases) {
        if (form->MatchIsOpen())
            form->FileCloseItemClick();
        MatchSettings s = local();
        // Clears the default level before setting the one of the case, so exactly one flag is on.
        // For the Local case the next line simply sets it again.
        s.LocalMatch = false;
        s.*(c.level) = true;
        s.Rounds = c.rounds;
        QList<Card> cards;
        // Every third card is of kind N2, the rest Big Bore: 17 cards are 6 of N2 and 11 of BB.
        // The expected 17 shows that the entries count both kinds.
        for (int i = 0; i < c.cards; ++i)
            cards.append({i % 3 ? "BB" : "N2", "P", "A", QStringLiteral("Shooter %1").arg(i), 30});
        makeMatch(s, cards);
        openMatch();
        EXPECT_EQ(form->StatusBar->panelText(1), c.text);
        EXPECT_EQ(form->StatusBar->panelText(2), QDir::toNativeSeparators(folder));
    }
}

TEST_F(Standings, CellColours)
{
    struct Case {
        const char* field;
        const char* shown;
        bool selected;
        QColor background;
        QColor text;
    };
    // An invalid colour, the same as in a fresh CellColors, so expecting it means that the handler
    // has left that colour alone.
    const QColor none;
    const QColor windowText = form->palette().color(QPalette::WindowText);
    // The order of the rules shows in the mixed rows: a number in brackets turns the name red even
    // when NRA follows, NRA alone turns it blue, and a selected cell gets no colour of its own
    // whatever it holds.
    const Case cases[] = {
        {"Chicken", "9", false, Qt::yellow, none},   {"Ram", "10", false, Qt::yellow, none},
        {"Class", "AA", false, Qt::cyan, none},      {"ShootOff", "3", false, Qt::cyan, none},
        {"Total", "38", false, QColor(0, 255, 0), none}, {"Converted", "25", false, QColor(0, 255, 0), none},
        {"Shooter", "Lee, Ann (N12)", false, none, QColor(255, 0, 0)},
        {"Shooter", "Lee, Ann NRA", false, none, QColor(0, 0, 255)},
        {"Shooter", "Lee, Ann (N12) NRA", false, none, QColor(255, 0, 0)},
        {"Shooter", "Lee, Ann", false, none, windowText},
        {"Pistol", "Ruger", false, none, none},      {"Total", "38", true, none, none},
        {"Shooter", "Lee, Ann (N12)", true, none, none},
    };
    makeMatch(local());
    openMatch();
    const db::DataSet* list = DataModule1->BBP;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.shown);
        ui::GridCell cell;
        // The match has no cards yet. The handler needs only the field and the text, and the
        // fields of an open list exist even when it has no records.
        cell.field = list->fieldByName(c.field);
        cell.text = c.shown;
        cell.selected = c.selected;
        ui::CellColors colors;
        form->MatchGridCellAttribute(cell, colors);
        EXPECT_EQ(colors.background, c.background);
        EXPECT_EQ(colors.text, c.text);
    }
    // The grids draw with it.
    writeCards(folder, {{"BB", "P", "A", "Lee, Ann (N12)", 38}, {"BB", "P", "A", "Zed, Al", 30}});
    form->Standings1Click();
    auto* bb = window<TBBMatch>();
    // Moves the list to Zed, Al, while the cells asked for are in row 0, Lee, Ann. The colours
    // have to follow the text of the cell being drawn, not the record the list stands on.
    DataModule1->BBP->last();
    EXPECT_EQ(bb->grid(0)->cellColors(0, bb->grid(0)->columnOf("Shooter"), false).text, QColor(255, 0, 0));
    EXPECT_EQ(bb->grid(0)->cellColors(0, bb->grid(0)->columnOf("Total"), false).background, QColor(0, 255, 0));
}

TEST_F(Standings, RebuildsReplaceOnlyTheirStandingsWindow)
{
    makeMatch(local(), {{"BB", "P", "A", "Ann Lee", 38}});
    openMatch();
    // Result windows whose captions hold the words of the standings stay.
    auto* leaders = new QWidget;
    leaders->setWindowTitle("Big Bore Leaders");
    form->AddMdiChild(leaders);
    auto* aggregates = new QWidget;
    aggregates->setWindowTitle("Small Bore 3 gun Aggregates");
    form->AddMdiChild(aggregates);
    // A QPointer turns null when its widget is deleted, so it can tell a replaced window from one
    // that was kept, where a plain pointer would be left dangling.
    QPointer<TBBMatch> before = window<TBBMatch>();
    QPointer<QWidget> leadersAlive = leaders;
    QPointer<QWidget> aggregatesAlive = aggregates;

    writeCards(folder, {{"BB", "P", "A", "Bo Diaz", 39}});
    // Every rebuild works whatever the match's disciplines: those absent only reopen their lists.
    form->RefreshBBWindow();
    form->RefreshHSWindow();
    form->RefreshSBWindow();
    form->RefreshFSWindow();
    form->RefreshFPWindow();
    form->RefreshAPWindow();
    form->RefreshNSWindow();
    // Only the Big Bore window was open, and only it is replaced. The new one is created after the
    // two added windows, which is why it comes last in the captions.
    EXPECT_TRUE(before.isNull());
    EXPECT_TRUE(leadersAlive && aggregatesAlive);
    EXPECT_EQ(captions(), QStringList({"Big Bore Leaders", "Small Bore 3 gun Aggregates", "Big Bore Match"}));
    // Both are in class A, so the new card's 39 puts it above the 38; the window shows it only
    // because the list was opened again.
    EXPECT_EQ(column(window<TBBMatch>()->grid(0)), QStringList({"Bo Diaz", "Ann Lee"}));
    EXPECT_TRUE(DataModule1->SBUFS->active());
    EXPECT_TRUE(DataModule1->NS1->active());
    EXPECT_FALSE(DataModule1->NS2->active()) << "no NS name: its list stays closed";

    // Closing the lists empties the grid but leaves the window in place; opening them again fills
    // it with both cards without making a new window.
    form->CloseBBViews();
    EXPECT_FALSE(DataModule1->BBP->active());
    EXPECT_EQ(window<TBBMatch>()->grid(0)->model()->rowCount(), 0);
    form->OpenBBViews();
    EXPECT_EQ(window<TBBMatch>()->grid(0)->model()->rowCount(), 2);
}

TEST_F(Standings, ArrangementTilesAFewWindowsOfALocalMatchAndCascadesOtherwise)
{
    // The geometry checked below depends on real sizes, so the form must be shown and its pending
    // events handled before the first match is opened.
    form->show();
    QApplication::processEvents();
    struct Case {
        const char* name;
        MatchSettings settings;
        bool tiled;
    };
    MatchSettings two = state();
    two.HasSB = true;
    MatchSettings four = local();
    four.HasSB = four.HasFP = four.HasAP = true;
    // A single Local window is tiled. The State match cascades with only two windows, so the level
    // decides there and not the number; the Local match with four cascades because of the number.
    const Case cases[] = {{"Local, one window", local(), true},
                          {"State, two windows", two, false},
                          {"Local, four windows", four, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (form->MatchIsOpen())
            form->FileCloseItemClick();
        makeMatch(c.settings);
        openMatch();
        QApplication::processEvents();
        const QRect area = form->ClientArea->viewport()->rect();
        QList<QMdiSubWindow*> all = children();
        if (c.tiled) {
            // Tiling one window makes it fill the whole area.
            EXPECT_EQ(all.first()->geometry(), area);
            continue;
        }
        // Cascaded: each a title bar below and right of the one before, all of one size, the last
        // reaching the area's bottom right corner, so each shows as much as the area allows.
        ASSERT_GE(all.size(), 2);
        // The first two windows give the step, and the loop checks the others against it: with
        // four windows the corners lie at 0, 1, 2 and 3 steps. Since the last also has to end at
        // the area's corner, each window is the area less three steps in size.
        const QPoint step = all[1]->geometry().topLeft() - all[0]->geometry().topLeft();
        EXPECT_EQ(step.x(), step.y());
        // The top of the inner widget within its child window is the height of the frame and title
        // bar above it.
        EXPECT_GE(step.y(), all[0]->widget()->geometry().top()) << "the title bar above stays in sight";
        for (int i = 0; i < all.size(); ++i) {
            EXPECT_EQ(all[i]->geometry().topLeft(), area.topLeft() + i * step);
            EXPECT_EQ(all[i]->size(), all[0]->size());
        }
        EXPECT_EQ(all.last()->geometry().bottomRight(), area.bottomRight());
        // The window made last is on top of the cascade, so it has to be the active one; otherwise
        // another would cover it.
        EXPECT_EQ(form->ClientArea->activeSubWindow(), all.last());
    }
}

TEST_F(Standings, WindowHandlers)
{
    makeMatch(local(), {{"BB", "P", "A", "Ann Lee", 38}, {"BB", "P", "A", "Bo Diaz", 36}});
    openMatch();
    form->show();
    QApplication::processEvents();
    auto* bb = window<TBBMatch>();
    QMdiSubWindow* child = children().last();
    EXPECT_EQ(bb->Panel1->text(), "Big Bore - Production");
    bb->PageControl1->setCurrentIndex(bb->tabIndex("UAS"));
    EXPECT_EQ(bb->Panel1->text(), "Big Bore - UAS");
    // Called directly, this stands for the window being activated: it goes back to the first tab,
    // whichever was chosen before.
    bb->FormActivate();
    EXPECT_EQ(bb->PageControl1->currentIndex(), 0);
    EXPECT_TRUE(bb->FormCloseQuery());

    // The navigators move the list the grid shows.
    bb->navigator(0)->button(ui::DataNavigator::Last)->click();
    // Bo Diaz has 36 against 38 and so is in row 1. Grid and list are both checked, because the
    // button moves the list and the grid has to follow.
    EXPECT_EQ(bb->grid(0)->currentIndex().row(), 1);
    EXPECT_EQ(DataModule1->BBP->fieldByName("Shooter")->asString(), "Bo Diaz");

    // The header maximizes a window in normal state; the close box only minimizes.
    bb->Panel1->click();
    EXPECT_TRUE(child->isMaximized());
    child->showNormal();
    child->close();
    // Closing must not destroy the window, as bb and child are used again below; the events are
    // handled first so that the new state has settled.
    QApplication::processEvents();
    EXPECT_TRUE(child->isMinimized());
    EXPECT_EQ(children().size(), 1);
    bb->Panel1Click();
    EXPECT_TRUE(child->isMinimized()) << "only a window in normal state is maximized";
}

TEST_F(Standings, NonSanctionedTabsFollowTheNames)
{
    struct Case {
        const char* name;
        QStringList nsNames;
        QStringList visible;
        const char* header;
    };
    // The cards of kinds N2 and N3 are the same in both cases; only the names change. In the first
    // case N2 has a card but no name, so its tab stays hidden.
    const Case cases[] = {
        {"first and third", {"Vintage Rifle", "", "Bowling Pins", ""}, {"Vintage Rifle", "Bowling Pins"},
         "Non Sanctioned - Vintage Rifle"},
        // The first tab hidden: the step forward and back wraps to the last visible one.
        {"second and third", {"", "Pins", "Steel", ""}, {"Pins", "Steel"}, "Non Sanctioned - Steel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (form->MatchIsOpen())
            form->FileCloseItemClick();
        makeMatch(local(false), {{"N2", "Pins", "", "Pin Shooter", 12}, {"N3", "Steel", "", "Steel Shooter", 14}},
                  c.nsNames);
        openMatch();
        auto* ns = window<TNSMatch>();
        ASSERT_NE(ns, nullptr);
        QStringList visible;
        for (int t = 0; t < 4; ++t)
            if (ns->PageControl1->isTabVisible(t))
                visible << ns->PageControl1->tabText(t);
        EXPECT_EQ(visible, c.visible);
        ns->FormActivate();
        EXPECT_EQ(ns->Panel1->text(), c.header);
        // Non-sanctioned lists have no Class or Notes column, and call the firearm column Firearm
        // instead of Pistol.
        EXPECT_EQ(ns->grid(2)->shownTitles(), QStringList({"Shooter", "Firearm", "C", "P", "T", "R", "Total", "SO"}));
        // The kind decides the list, not the event text: Steel Shooter's N3 card is in grid 2 even
        // in the first case, where that tab is named Bowling Pins.
        EXPECT_EQ(column(ns->grid(2)), QStringList({"Steel Shooter"}));
        // These tabs have no out-of-state part, so asking for its grid gives null.
        EXPECT_EQ(ns->grid(2, true), nullptr);
    }
}

TEST_F(Standings, ShowStandingsAndChangeNSNamesReopenTheMatch)
{
    // The card starts with a name the club does not use. Opening the match replaces it with the
    // current NS1 name, so the stored event always starts out as "Vintage Rifle" here.
    makeMatch(local(), {{"BB", "P", "A", "Ann Lee", 38}, {"N1", "Old Name", "", "Pin Shooter", 12}});
    openMatch();
    EXPECT_EQ(names(DataModule1->NS1), QStringList({"Pin Shooter"}));
    EXPECT_EQ(nsCard("Event"), "Vintage Rifle") << "File > Open writes the names";

    // Another view is shown; Show > Standings brings the standings back with File > Open's menus.
    form->Leaders1->setChecked(true);
    form->Standings1->setChecked(false);
    // Stopped and unchecked by hand, so the checks after Standings1Click prove that the click
    // itself set them.
    form->Timer1->stop();
    form->Standings1Click();
    EXPECT_EQ(captions(), QStringList({"Non-Sanctioned Events", "Big Bore Match"}));
    EXPECT_TRUE(form->Standings1->isChecked());
    EXPECT_FALSE(form->Leaders1->isChecked());
    EXPECT_TRUE(form->Floppy1->isEnabled() && form->CurrentMatch1->isEnabled() && form->TROVANews1->isEnabled());
    EXPECT_FALSE(form->FileOpen1->isEnabled());
    EXPECT_TRUE(form->Timer1->isActive());

    // The answer has to be arranged before the command is called, because the command does not
    // return until its dialog is closed.
    script.expectModal("NSChangeN", [](QDialog& dialog) {
        auto& d = static_cast<TNSChangeN&>(dialog);
        EXPECT_EQ(d.Edit1->text(), "Vintage Rifle");
        d.Edit1->setText("Rimfire");
        d.Edit4->setText("Steel");
        d.OKBtn->click();
        return d.result();
    });
    form->ChangeNSNames1Click();
    EXPECT_EQ(form->NSNames[0], "Rimfire");
    // Read through a new IniFile, so this checks what was stored for the club and not only the
    // names held in the window.
    EXPECT_EQ(ui::IniFile(QDir(program.matchesFolder()).filePath("Vendro.ini")).ReadString("NS Names", "NS4", ""), "Steel");
    auto* ns = window<TNSMatch>();
    ASSERT_NE(ns, nullptr);
    EXPECT_EQ(ns->PageControl1->tabText(0), "Rimfire");
    // The fourth name was empty until now; giving it one makes its tab visible, although no card
    // of kind N4 exists.
    EXPECT_TRUE(ns->PageControl1->isTabVisible(3));
    // The new name goes into both Event and Notes of the existing card, which keeps its kind.
    EXPECT_EQ(nsCard("Event"), "Rimfire");
    EXPECT_EQ(nsCard("Notes"), "Rimfire");
    // Rewriting the names must leave the whole table in view: a filter left on would hide the Big
    // Bore card, and the count would not be 2.
    EXPECT_FALSE(DataModule1->ScoreCards->filtered());
    EXPECT_EQ(DataModule1->ScoreCards->recordCount(), 2);
    EXPECT_TRUE(form->Standings1->isChecked());

    // Cancelled: nothing changes.
    script.expectModal("NSChangeN", [](QDialog&) { return int(ui::mrCancel); });
    form->ChangeNSNames1Click();
    EXPECT_EQ(form->NSNames[0], "Rimfire");
    // The same pointer as before: a cancelled dialog does not even rebuild the window.
    EXPECT_EQ(window<TNSMatch>(), ns);
}

TEST_F(Standings, AReopenThatCannotFindTheRegistryLeavesNoMatchOpen)
{
    makeMatch(local(), {{"BB", "P", "A", "Ann Lee", 38}});
    openMatch();
    // Removed only after the match was opened, so the first opening succeeds and the failure falls
    // in the reopen.
    ASSERT_TRUE(QFile::remove(db::resolvePath(program.matchesFolder(), "Shooters.db")));
    script.expectMessage("Could not find the Shooter Information File (Shooters.db).");
    // The failed reopen goes on to ask for a file, and none is given, so it ends there.
    script.expectOpenFile(QString());
    form->Standings1Click();
    // The old match is already closed when the reopen fails, so the main window has to fall back
    // fully: no windows, Show disabled, File > Open available again and the timer stopped.
    EXPECT_FALSE(form->MatchIsOpen());
    EXPECT_TRUE(children().isEmpty());
    EXPECT_FALSE(form->Show1->isEnabled());
    EXPECT_TRUE(form->FileOpen1->isEnabled());
    EXPECT_FALSE(form->Timer1->isActive());
}

TEST_F(Standings, HighScoresThatCannotBeBuiltLeaveTheStandings)
{
    MatchSettings s = local();
    s.HighScoreAwards = true;
    makeMatch(s, {{"BB", "P", "A", "Ann Lee", 38, true, {{"Lady", true}}}});
    // The files are taken from the template after makeMatch has used it and before openMatch
    // builds the high scores, so only that step fails. The Lady card gives the list something to
    // hold.
    for (const char* name : {"HighScores.db", "HighScores.val"})
        ASSERT_TRUE(QFile::remove(QDir(program.templateFolder()).filePath(name)));
    // Only a part of the message is compared, as its full wording is not fixed by this test.
    script.expectMessage(ui::mtError, "HighScores", ui::mrOk, testsupport::TextMatch::Contains);
    openMatch();
    // The error costs only the High Scores window: the Big Bore window still opens and the timer
    // runs.
    EXPECT_EQ(captions(), QStringList({"Big Bore Match"}));
    EXPECT_TRUE(form->Timer1->isActive());
}

} // namespace

namespace {

// Not a check: a picture of a sample State match's standings for a person to look at, run by hand:
//   VENDRO_SCREENSHOT=/tmp/standings.png build/test_app --gtest_also_run_disabled_tests --gtest_filter=Standings.DISABLED_Screenshot
// (drawn offscreen; with QT_QPA_PLATFORM=xcb under xvfb-run it is a real window).
TEST_F(Standings, DISABLED_Screenshot)
{
    // The DISABLED_ prefix keeps this out of normal runs; without the variable it is skipped
    // before any match is made.
    const QString path = qEnvironmentVariable("VENDRO_SCREENSHOT");
    if (path.isEmpty())
        GTEST_SKIP() << "set VENDRO_SCREENSHOT to the picture's path";
    MatchSettings s = state();
    s.HasSB = true;
    s.Rounds = 60;
    s.HighScoreAwards = true;
    // writeCards sets no bank counts, so they are given here and add up to each total, such as 10
    // + 10 + 9 + 9 = 38. The names bring out the red and blue texts, and Moe, Ed fills the
    // out-of-state part.
    makeMatch(s, {{"BB", "P", "AAA", "Lee, Ann (N12)", 38, true, {{"Chicken", 10}, {"Pig", 10}, {"Turkey", 9}, {"Ram", 9}, {"Lady", true}}},
                  {"BB", "P", "AAA", "Diaz, Bo NRA", 38, true, {{"Chicken", 10}, {"Pig", 9}, {"Turkey", 10}, {"Ram", 9}, {"ShootOff", 4}}},
                  {"BB", "P", "AA", "Ray, Cy", 33, true, {{"Chicken", 9}, {"Pig", 8}, {"Turkey", 8}, {"Ram", 8}}},
                  {"BB", "P", "A", "Fox, Di", 30, true, {{"Chicken", 8}, {"Pig", 8}, {"Turkey", 7}, {"Ram", 7}}},
                  {"BB", "P", "AAA", "Moe, Ed", 36, false, {{"Chicken", 10}, {"Pig", 9}, {"Turkey", 9}, {"Ram", 8}}},
                  {"SB", "P", "A", "Small, Al", 31, true, {{"Chicken", 8}, {"Pig", 8}, {"Turkey", 8}, {"Ram", 7}}}});
    openMatch();
    form->resize(1024, 720);
    form->show();
    QApplication::processEvents();
    // The window created last is Big Bore, so that is the one that fills the picture.
    children().last()->showMaximized();
    QApplication::processEvents();
    // The suffix of the path chooses the picture's format.
    ASSERT_TRUE(form->grab().save(path));
}

} // namespace

// The tie marking compares NS cards under the names the match uses now, so both ways into it write the
// names first.
TEST_F(Standings, TieMarkingWritesTheNSNamesBeforeItCompares)
{
    makeMatch(local(), {{"BB", "P", "A", "Ann Lee", 38}, {"N1", "Old Name", "", "Pin Shooter", 12}});
    openMatch();
    // Both commands are run through a pointer to member, so the same checks hold for either way
    // in.
    for (auto mark : {&TMainForm::MarkTiedScores, &TMainForm::MarkNSTies}) {
        // Only the member is changed; Vendro.ini still holds "Vintage Rifle". The commands must
        // therefore take the name from the window. Each pass uses a different name, so the second
        // cannot succeed on what the first one wrote.
        form->NSNames[0] = mark == &TMainForm::MarkTiedScores ? "Rimfire" : "Steel";
        ((*form).*mark)();
        EXPECT_EQ(nsCard("Event"), form->NSNames[0]);
        EXPECT_EQ(nsCard("Notes"), form->NSNames[0]);
    }
}
