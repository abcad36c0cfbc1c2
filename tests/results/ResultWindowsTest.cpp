// The result views on an open match: Show > Leaders, Show > Tied Scores and Find > SR, JR and Lady
// Competitors, the windows each makes in their order with their lists, captions, title bars, the
// out-of-state part, the "Conv" column and the cell colours; the high scores; a second workstation
// posting while a view is shown.
#include "app/StandingsFixture.h"
#include "support/QStringPrint.h"

#include "platform/db/Paths.h"
#include "results/windows/HighScoreForm.h"
#include "results/windows/ResultWindows.h"
#include "support/PeerProcess.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QHeaderView>
#include <QPointer>
#include <QStyle>
#include <QTabWidget>

using namespace standingstest;

namespace {

// The environment variable that hands the match folder to the second workstation. The tests that
// start the peer and the peer itself have to use the same name, or the peer skips itself.
const char* kPeerFolder = "VENDRO_RESULTS_PEER";

// Opens the result views through the main form's own commands and compares the grids' Shooter
// columns, the captions and the award marks left on the cards.
class ResultWindows : public StandingsFixture {
protected:
    // Three places with minimums of 1 let a handful of cards fill a class. In the Leaders test
    // below, the in-state totals 38, 35, 20 and 19 give three places and leave out the 19. The
    // settings are taken by value, so the caller's own stay as they were.
    static MatchSettings withAwards(MatchSettings s)
    {
        s.AwardPlaces = 3;
        s.SecondPlaceMin = 1;
        s.ThirdPlaceMin = 1;
        return s;
    }

    // The result windows in the MDI area, in the order they were made.
    QList<TResultWindow*> resultWindows() const
    {
        // Subwindows holding a widget of another class are passed over, so the count can be lower
        // than that of children().
        QList<TResultWindow*> found;
        for (QMdiSubWindow* child : children())
            if (auto* w = qobject_cast<TResultWindow*>(child->widget()))
                found << w;
        return found;
    }
    // A window that was not made reads as "<no window>", which differs from the empty list of a
    // window without rows and fails the comparison without a null pointer being followed.
    static QStringList upper(TResultWindow* w) { return w ? column(w->ExDBGrid1) : QStringList{"<no window>"}; }
    static QStringList lower(TResultWindow* w) { return w ? column(w->ExDBGrid2) : QStringList{"<no window>"}; }

    // The cards with the award field set, by Shooter.
    QStringList cardsWith(const char* field)
    {
        QStringList names;
        db::Table* cards = DataModule1->ScoreCards;
        // Walks the program's own card table, which must be open, and leaves its cursor past the
        // last card.
        for (cards->first(); !cards->eof(); cards->next())
            if (cards->fieldByName(field)->asBoolean())
                names << cards->fieldByName("Shooter")->asString();
        return names;
    }
};

TEST_F(ResultWindows, LeadersMakeTheWindowsOfTheMatchInOrderWithTheirLists)
{
    MatchSettings s = withAwards(state());
    s.HasSB = s.HasFP = s.HasAP = true;
    s.HighScoreAwards = true;
    s.Rounds = 60;
    // Ed Moe's 36 would be second in the class, but he is out of state and belongs in the lower
    // list. Re Entry's 39 is the highest total and appears in neither. The Fifth Scale card is out
    // of state too, so that window has a lower list only.
    makeMatch(s, {{"BB", "P", "A", "Ann Lee", 38, true, {{"Lady", true}}},
                  {"BB", "P", "A", "Bo Diaz", 35},
                  {"BB", "P", "A", "Gus Low", 20},
                  {"BB", "P", "A", "Hal Few", 19},
                  {"BB", "P", "A", "Ed Moe", 36, false},
                  {"BB", "P", "A", "Re Entry", 39, true, {{"ReEntry", true}}},
                  {"HS", "UHS", "A", "Half One", 30},
                  {"FS", "UFS", "A", "Fifth Out", 20, false},
                  {"SB", "P", "A", "Small Al", 31},
                  {"FP", "P", "B", "Cy Ray", 18},
                  {"AP", "P", "B", "Di Fox", 25},
                  {"N1", "Vintage Rifle", "", "Ed Ns", 12}});
    openMatch();
    // Gives the command a check to take away, which is tested at the end.
    form->Standings1->setChecked(true);
    form->Leaders1Click(form->Leaders1);

    // The windows are compared in the order they were made: the high scores and the non-sanctioned
    // list come first, Big Bore last.
    EXPECT_EQ(captions(), QStringList({"High Scores", "Non-Sanctioned Match Leaders", "AP Leaders", "FP Leaders",
                                       "FSLeaders", "SB Leaders", "HS Leaders", "BB Leaders"}));
    auto* bb = window<TBBLeaders>();
    ASSERT_NE(bb, nullptr);
    EXPECT_EQ(bb->title(), "Big Bore Leaders");
    // The three class places in state, the out-of-state card below; never a re-entry.
    EXPECT_EQ(upper(bb), QStringList({"Ann Lee", "Bo Diaz", "Gus Low"}));
    EXPECT_EQ(lower(bb), QStringList({"Ed Moe"}));
    EXPECT_FALSE(bb->Panel4->isHidden());
    // Fifth Scale cards only out of state: the window with its upper list empty.
    auto* fs = window<TFSLeaders>();
    ASSERT_NE(fs, nullptr);
    EXPECT_EQ(upper(fs), QStringList());
    EXPECT_EQ(lower(fs), QStringList({"Fifth Out"}));
    EXPECT_EQ(upper(window<THSLeaders>()), QStringList({"Half One"}));
    EXPECT_EQ(upper(window<TAPLeaders>()), QStringList({"Di Fox"}));
    auto* ns = window<TNSLeaders>();
    ASSERT_NE(ns, nullptr);
    EXPECT_EQ(upper(ns), QStringList({"Ed Ns"}));
    EXPECT_EQ(ns->Panel4, nullptr); // one list, also in a State match
    EXPECT_EQ(ns->ExDBGrid1->shownTitles(),
              QStringList({"Match", "Shooter", "Firearm", "C", "P", "T", "R", "Total", "Conv", "SO"}));
    auto* high = window<THighScores>();
    ASSERT_NE(high, nullptr);
    // Ann is the one lady among the cards. The other high-score grids have nobody to show in this
    // match.
    EXPECT_EQ(column(high->ExDBGrid1), QStringList({"Ann Lee"}));

    // The picks stay on the cards; the view's menus, Leaders checked.
    EXPECT_TRUE(cardsWith("Picked").contains("Ann Lee"));
    EXPECT_TRUE(form->Leaders1->isChecked());
    EXPECT_FALSE(form->Standings1->isChecked());
    EXPECT_FALSE(form->Find1->isEnabled());
    EXPECT_TRUE(form->Print1->isEnabled());
}

// The two parts depend on different settings: the out-of-state panel on the kind of match, the
// "Conv" column on the rounds, shown at 60 and 80 but not at 40. The four cases cross them, so
// neither can be mistaken for the other.
TEST_F(ResultWindows, TheOutOfStatePartAndTheConvColumnFollowTheMatch)
{
    const struct {
        const char* title;
        bool stateMatch;
        int rounds;
        bool outOfStateShown;
        bool convShown;
    } cases[] = {{"Local, 40 rounds", false, 40, false, false},
                 {"Local, 60 rounds", false, 60, false, true},
                 {"State, 80 rounds", true, 80, true, true},
                 {"State, 40 rounds", true, 40, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        MatchSettings s = withAwards(c.stateMatch ? state() : local());
        s.Rounds = c.rounds;
        s.HasSB = true;
        // Small Al is out of state in both kinds of match. In a Local one he still gets a window,
        // in a State one his window has only the lower list filled, so two windows are expected in
        // each case.
        makeMatch(s, {{"BB", "P", "A", "Ann Lee", 38}, {"SB", "P", "A", "Small Al", 31, false}});
        openMatch();
        form->Leaders1Click();
        const QList<TResultWindow*> windows = resultWindows();
        // Without this count the loop below would pass on an empty list.
        ASSERT_EQ(windows.size(), 2);
        for (TResultWindow* w : windows) {
            SCOPED_TRACE(w->windowTitle().toStdString());
            // isHidden() tells whether the panel itself was hidden. isVisible() would also be
            // false while a window above it is not shown, and so could not tell the cases apart.
            EXPECT_EQ(!w->Panel4->isHidden(), c.outOfStateShown);
            // Both grids follow the setting, the lower one even when its panel is hidden.
            for (ui::DataGrid* grid : {w->ExDBGrid1, w->ExDBGrid2}) {
                EXPECT_EQ(grid->columnShown("Converted"), c.convShown);
                // The index counts from 0 and stays 12 whether the column is shown or hidden, so
                // hiding it does not move the columns after it.
                const int conv = grid->columnOf("Converted");
                EXPECT_EQ(conv, 12); // the 13th column
                if (c.convShown) {
                    EXPECT_EQ(grid->columns()[conv].width, 74);
                }
            }
        }
        // The match is closed at the end of each pass, as the next one makes and opens its own.
        form->FileCloseItemClick();
    }
}

TEST_F(ResultWindows, TiedScoresShowEachDisciplinesTiesUnderItsCaption)
{
    MatchSettings s = withAwards(local());
    s.HasAP = true;
    s.HasSB = true;
    // Five pairs tie: BB on 38, HS on 30, AP on 25, FS on 20 and N1 on 12. They account for the 10
    // marked cards expected below, so the Fifth Scale pair is marked although no window shows it.
    // Cy Ray's 30 and Small Al's 31 stand alone.
    makeMatch(s, {{"BB", "P", "A", "Ann Lee", 38},
                  {"BB", "P", "A", "Bo Diaz", 38},
                  {"BB", "P", "A", "Cy Ray", 30},
                  {"HS", "UASHS", "A", "Half One", 30},
                  {"HS", "UASHS", "A", "Half Two", 30},
                  {"AP", "P", "B", "Di Fox", 25},
                  {"AP", "P", "B", "Ed Moe", 25},
                  {"FS", "UFS", "A", "Fifth One", 20},
                  {"FS", "UFS", "A", "Fifth Two", 20},
                  {"SB", "P", "A", "Small Al", 31},
                  {"N1", "Vintage Rifle", "", "Ns One", 12},
                  {"N1", "Vintage Rifle", "", "Ns Two", 12}});
    openMatch();
    form->ShootOffs5Click();

    // No Fifth Scale window, and Small Bore without a tie has none.
    EXPECT_EQ(captions(), QStringList({"NS Shootoffs", "AP - ALL TIES", "HS - ALL TIES", "BB - ALL TIES"}));
    auto* bb = window<TBBShootoffs>();
    ASSERT_NE(bb, nullptr);
    EXPECT_EQ(bb->title(), "BB - ALL TIES");
    EXPECT_EQ(upper(bb), QStringList({"Ann Lee", "Bo Diaz"}));
    EXPECT_EQ(upper(window<TAPShootoffs>()), QStringList({"Di Fox", "Ed Moe"}));
    EXPECT_EQ(upper(window<THSShootoffs>()), QStringList({"Half One", "Half Two"}));
    auto* ns = window<TNSsoffs>();
    ASSERT_NE(ns, nullptr);
    EXPECT_EQ(ns->title(), "Non-Sanctioned Event Shootoffs");
    EXPECT_EQ(upper(ns), QStringList({"Ns One", "Ns Two"}));
    EXPECT_EQ(ns->ExDBGrid1->shownTitles(), QStringList({"Match", "Shooter", "Firearm", "C", "P", "T", "R", "Total", "SO"}));
    // The tie marks stay; the tied-score windows highlight in maroon.
    EXPECT_EQ(cardsWith("Picked").size(), 10);
    EXPECT_EQ(bb->ExDBGrid1->palette().color(QPalette::Highlight), QColor(128, 0, 0));
    EXPECT_TRUE(form->ShootOffs5->isChecked());
}

TEST_F(ResultWindows, TiedScoresWithoutATieSaySoAndLeaveTheAreaEmpty)
{
    makeMatch(withAwards(local()), {{"BB", "P", "A", "Ann Lee", 38}, {"BB", "P", "A", "Bo Diaz", 37}});
    openMatch();
    // The message has to be scripted before the command, because it is answered while the click is
    // still running. The item is checked afterwards even though no window was made.
    script.expectMessage(ui::mtInformation, "There are no tied scores at present.");
    form->ShootOffs5Click();
    script.verify();
    EXPECT_TRUE(children().isEmpty());
    EXPECT_TRUE(form->ShootOffs5->isChecked());
}

TEST_F(ResultWindows, FindListsTheCompetitorsOfEachDisciplineUnderItsTitle)
{
    // The member pointer is the menu command and the flag is the card field that puts a competitor
    // in the group, so one set of cards serves all three groups.
    const struct {
        void (TMainForm::*command)(QObject*);
        const char* flag;
        const char* title;
    } cases[] = {{&TMainForm::SRCompetitors1Click, "Senior", "SR Competitors"},
                 {&TMainForm::JRCompetitors1Click, "Junior", "JR Competitors"},
                 {&TMainForm::LadyCompetitors1Click, "Lady", "Lady Competitors"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        MatchSettings s = withAwards(state());
        s.HasSB = true;
        s.HasFP = true;
        const QString flag = QString::fromLatin1(c.flag);
        // The competitors of the group only out of state in Big Bore; Fifth Scale and NS never listed.
        makeMatch(s, {{"BB", "P", "A", "Ann Lee", 38},
                      {"BB", "P", "B", "Out Two", 30, false, {{flag, true}}},
                      {"BB", "P", "A", "Out One", 33, false, {{flag, true}}},
                      {"SB", "P", "A", "Small Al", 31, true, {{flag, true}}},
                      {"SB", "P", "A", "Small Re", 35, true, {{flag, true}, {"ReEntry", true}}},
                      {"FS", "UFS", "A", "Fifth Al", 20, true, {{flag, true}}},
                      {"FP", "P", "A", "Field Cy", 20},
                      {"N1", "Vintage Rifle", "", "Ns One", 12, true, {{flag, true}}}});
        openMatch();
        (form.get()->*c.command)(nullptr);

        // Find reuses the window classes and captions of the Leaders view; the group is told by
        // the title inside. Field Cy lacks the flag, so FP has no window although the match has
        // that discipline.
        EXPECT_EQ(captions(), QStringList({"SB Leaders", "BB Leaders"}));
        auto* bb = window<TBBLeaders>();
        ASSERT_NE(bb, nullptr);
        EXPECT_EQ(bb->title(), QStringLiteral("Big Bore - ") + c.title);
        EXPECT_EQ(upper(bb), QStringList());
        // Out Two was entered first but has 30 against 33, so the list is ordered by total and not
        // by entry. Ann Lee lacks the flag and is missing from the upper list.
        EXPECT_EQ(lower(bb), QStringList({"Out One", "Out Two"}));
        auto* sb = window<TSBLeaders>();
        ASSERT_NE(sb, nullptr);
        EXPECT_EQ(sb->title(), QStringLiteral("Small Bore - ") + c.title);
        // Small Re has the flag and the higher total, 35 against 31, but is a re-entry and left
        // out.
        EXPECT_EQ(upper(sb), QStringList({"Small Al"}));
        // Nothing is picked, and no Show item is checked.
        EXPECT_EQ(cardsWith("Picked"), QStringList());
        for (QAction* item : {form->Standings1, form->Leaders1, form->ShootOffs5})
            EXPECT_FALSE(item->isChecked());
        form->FileCloseItemClick();
    }
}

TEST_F(ResultWindows, RowsTakeTheirEventsColoursAndTotalIsBold)
{
    MatchSettings s = withAwards(local());
    s.HasFP = s.HasAP = true;
    // Two Big Bore cards of different events share one window, so rows 0 and 1 of the same grid
    // must come out in different colours.
    makeMatch(s, {{"BB", "P", "A", "Ann Lee", 38},
                  {"BB", "UAS", "AA", "Bo Diaz", 35},
                  {"AP", "USIS", "A", "Cy Ray", 33},
                  {"FP", "PAS", "A", "Di Fox", 25}});
    openMatch();
    form->Leaders1Click();
    // An invalid colour: such a row sets no text colour of its own.
    const QColor none;
    // The windows are looked up while this table is filled, so it has to come after the command
    // that makes them. One that is missing is caught by the check at the top of the loop.
    const struct {
        const char* title;
        TResultWindow* window;
        int row;
        QColor background, text;
    } cases[] = {{"BB P: yellow", window<TBBLeaders>(), 0, QColor(255, 255, 0), none},
                 {"BB UAS: green, white text", window<TBBLeaders>(), 1, QColor(0, 128, 0), Qt::white},
                 {"AP USIS, no rule: white", window<TAPLeaders>(), 0, Qt::white, none},
                 {"FP PAS: green, white text", window<TFPLeaders>(), 0, QColor(0, 128, 0), Qt::white}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        ASSERT_NE(c.window, nullptr);
        ui::DataGrid* grid = c.window->ExDBGrid1;
        for (const char* field : {"Event", "Shooter", "Total"}) {
            // The last argument says whether the cell is selected. Unselected cells of a row share
            // one background and text colour, whichever of the three fields is asked; only "Total"
            // is bold.
            const ui::CellColors colours = grid->cellColors(c.row, grid->columnOf(field), false);
            EXPECT_EQ(colours.background, c.background) << field;
            EXPECT_EQ(colours.text, c.text) << field;
            EXPECT_EQ(colours.bold, qstrcmp(field, "Total") == 0) << field;
        }
        // A selected cell keeps the highlight.
        EXPECT_FALSE(grid->cellColors(c.row, grid->columnOf("Shooter"), true).background.isValid());
    }
}

// The three grids hold the lady, senior and junior awards in that order. Jo's 39 is the highest
// total and also a lady's, yet the lady grid shows Ann's 38. Sue's 36 beats Max's 30 for the
// senior award.
TEST_F(ResultWindows, HighScoresListEachAwardsWinnersByItsOwnMark)
{
    MatchSettings s = withAwards(local());
    s.HighScoreAwards = true;
    // Sue, a senior lady below Ann, wins the senior award only; Jo, a junior lady, the junior one.
    makeMatch(s, {{"BB", "P", "A", "Ann Lee", 38, true, {{"Lady", true}}},
                  {"BB", "P", "A", "Sue Old", 36, true, {{"Lady", true}, {"Senior", true}}},
                  {"BB", "P", "A", "Jo Young", 39, true, {{"Lady", true}, {"Junior", true}}},
                  {"BB", "P", "A", "Max Old", 30, true, {{"Senior", true}}}});
    openMatch();
    // A damaged high-score table is made anew without a word.
    for (db::DataSet* set : std::initializer_list<db::DataSet*>{DataModule1->HiLady, DataModule1->HiSenior,
                                                                 DataModule1->HiJunior, DataModule1->HighScore})
        set->close();
    // The four data sets that use the high scores were closed just before, so the file is
    // overwritten while the program does not have it open, and the Leaders command has to open it
    // again.
    QFile damaged(db::resolvePath(folder, "HighScores.DB"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("not a table at all");
    damaged.close();
    form->Leaders1Click();
    auto* high = window<THighScores>();
    ASSERT_NE(high, nullptr);
    EXPECT_EQ(column(high->ExDBGrid1), QStringList({"Ann Lee"}));
    EXPECT_EQ(column(high->ExDBGrid2), QStringList({"Sue Old"}));
    EXPECT_EQ(column(high->ExDBGrid3), QStringList({"Jo Young"}));
}

// What keeps a director from reading a grid without maximizing its window: a shown column that ends
// beyond the grid's viewport, a title or a text cut short, a grid out of sight.
QStringList unreadable(ui::DataGrid* grid)
{
    // Faults are collected as text and not counted, so a failed comparison with an empty list
    // prints which column or cell is cut and by which width.
    QStringList faults;
    // A grid out of sight has no laid-out widths worth measuring, so it is reported at once and
    // nothing else is checked.
    if (!grid->isVisible() || grid->viewport()->width() <= 0)
        return {grid->objectName() + " is not in sight"};
    // Bold text is wider, so the cells drawn bold, such as the totals, have to be measured in the
    // bold font. Measured plain, a cut total could pass.
    QFont boldCells = grid->font();
    boldCells.setBold(true);
    const QFontMetrics plain(grid->font()), bold(boldCells), titles(grid->horizontalHeader()->font());
    // Qt's styles keep the focus frame margin plus one pixel free on each side of a cell's text.
    // With a frame margin of 2, that is 2 * (2 + 1) = 6 pixels.
    const int cellMargin = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
    const int titleMargin = 2 * grid->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, grid);
    // The viewport is the part that shows cells, without the headers, the frame and any scroll bar
    // that takes up room.
    const int room = grid->viewport()->width();
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        if (grid->isColumnHidden(c))
            continue;
        const QString title = grid->model()->headerData(c, Qt::Horizontal).toString();
        const int left = grid->columnViewportPosition(c);
        const int width = grid->columnWidth(c);
        // A negative left edge means the grid is scrolled sideways. For the right edge, a column
        // at 700 that is 60 wide ends at 760 and is a fault in a viewport of 750, though part of
        // it can still be seen.
        if (left < 0 || left + width > room)
            faults << QStringLiteral("%1 at %2..%3 beyond %4").arg(title).arg(left).arg(left + width).arg(room);
        if (titles.horizontalAdvance(title) + titleMargin > width)
            faults << QStringLiteral("title %1 cut at %2").arg(title).arg(width);
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            const QString text = grid->cellText(row, c);
            const QFontMetrics& metrics = grid->cellColors(row, c, false).bold ? bold : plain;
            // In a column 74 wide with a margin of 6, a text of 68 pixels just fits and one of 69
            // is reported.
            if (metrics.horizontalAdvance(text) + cellMargin > width)
                faults << QStringLiteral("%1 \"%2\" cut at %3").arg(title, text).arg(width);
        }
    }
    return faults;
}

// Every row of the grid in sight below its titles.
bool showsEveryRow(ui::DataGrid* grid)
{
    const int rows = grid->model()->rowCount();
    // Measures the bottom edge of the last row: three rows of 20 pixels end at 60 and need a
    // viewport at least that high. A grid without rows passes, so the caller checks separately
    // that there are some.
    return rows == 0 || grid->rowViewportPosition(rows - 1) + grid->rowHeight(rows - 1) <= grid->viewport()->height();
}

// A State match of every discipline with long names, ladies, seniors and juniors.
QList<Card> sampleCards()
{
    // Builds the four hit counts and appends further fields. The counts add up to the card's
    // total, as 10 + 10 + 9 + 9 = 38 on the first card, and a changed card should keep that.
    const auto hits = [](int c, int p, int t, int r, QList<QPair<QString, QVariant>> more = {}) {
        return QList<QPair<QString, QVariant>>{{"Chicken", c}, {"Pig", p}, {"Turkey", t}, {"Ram", r}} + more;
    };
    const QList<QPair<QString, QVariant>> lady{{"Lady", true}}, senior{{"Senior", true}}, junior{{"Junior", true}};
    // The order is relied on: the first nine cards are the eight Big Bore ones and the Half Scale
    // one, and the Local match below takes just these with mid(0, 9). A card put in among them
    // changes that match and perhaps its number of windows.
    return {
        {"BB", "P", "AAA", "Abernathy-Jones: Elizabeth (20417 NRA)", 38, true, hits(10, 10, 9, 9, lady)},
        {"BB", "P", "AAA", "Williams: Jane (1204)", 36, true, hits(10, 9, 9, 8, lady)},
        {"BB", "P", "AA", "Ray: Cy (88)", 33, true, hits(9, 8, 8, 8, senior)},
        {"BB", "P", "A", "Fox: Di (97)", 30, true, hits(8, 8, 7, 7, junior)},
        {"BB", "U", "AA", "Stone: Florence (3120)", 31, true, hits(8, 8, 8, 7, lady)},
        {"BB", "R", "A", "Vale: Hy (402)", 27, true, hits(7, 7, 7, 6, senior)},
        {"BB", "S", "B", "Hill: Gil (4410)", 22, true, hits(6, 6, 5, 5, junior)},
        {"BB", "P", "AAA", "Moe: Ed (12)", 37, false, hits(10, 9, 9, 9)},
        {"HS", "UHS", "A", "Half: Harriet (5)", 30, true, hits(8, 8, 7, 7, lady)},
        {"SB", "P", "A", "Small: Al (31)", 31, true, hits(8, 8, 8, 7, senior)},
        {"SB", "U", "A", "Grant: Ulysses (1868)", 29, false, hits(8, 7, 7, 7)},
        {"FP", "P", "B", "Field: Flo (6)", 18, true, hits(5, 5, 4, 4, junior)},
        {"AP", "P", "B", "Air: Al (8)", 25, true, hits(7, 6, 6, 6, lady)},
        {"N1", "Vintage Rifle", "", "Ed Ns (77)", 12}};
}

// Goes through each window of each view at two sizes of the main window, measuring the columns
// with unreadable(). The windows are checked as the program lays them out, neither maximized nor
// resized by the test.
TEST_F(ResultWindows, EveryColumnReadsWithoutMaximizingAnyWindow)
{
    const QList<Card> cards = sampleCards();
    MatchSettings stateMatch = withAwards(state());
    stateMatch.HasSB = stateMatch.HasFP = stateMatch.HasAP = true;
    stateMatch.HighScoreAwards = true;
    stateMatch.Rounds = 60;
    MatchSettings localMatch = withAwards(local());
    localMatch.HighScoreAwards = true;
    // The last number is the count of windows expected. The seven of the State leaders are the
    // high scores, the non-sanctioned list and one each for AP, FP, SB, HS and BB; the sample has
    // no Fifth Scale card. The nine Local cards leave the high scores, HS and BB.
    const struct {
        const char* name;
        MatchSettings settings;
        QList<Card> cards;
        void (TMainForm::*view)(QObject*);
        int windows;
    } views[] = {
        {"State match, Standings", stateMatch, cards, &TMainForm::Standings1Click, 6},
        {"State match, Leaders", stateMatch, cards, &TMainForm::Leaders1Click, 7},
        // A Local match of three windows is tiled; the High Scores window takes the rows it holds.
        {"Local match, Leaders", localMatch, cards.mid(0, 9), &TMainForm::Leaders1Click, 3},
    };
    // The main window as it stands maximized on screens of 1600 x 1000 and 1280 x 800.
    for (const QSize frame : {QSize(1600, 960), QSize(1280, 760)}) {
        for (const auto& v : views) {
            SCOPED_TRACE(QStringLiteral("%1 x %2, %3").arg(frame.width()).arg(frame.height()).arg(v.name).toStdString());
            makeMatch(v.settings, v.cards);
            openMatch();
            // The size is set before the view is opened, so the windows are arranged for it. The
            // form also has to be shown, since unreadable() reports a grid that is not visible.
            form->resize(frame);
            form->show();
            (form.get()->*v.view)(nullptr);
            // Lets the pending layout and resize events run; measured earlier, the positions and
            // widths could still be the old ones.
            QApplication::processEvents();
            ASSERT_EQ(children().size(), v.windows) << captions().join(", ").toStdString();
            // A subwindow's geometry is given in the coordinates of the area's viewport, so the
            // two rectangles can be compared directly.
            const QRect area = form->ClientArea->viewport()->rect();
            for (QMdiSubWindow* child : children()) {
                SCOPED_TRACE(child->windowTitle().toStdString());
                EXPECT_FALSE(child->isMaximized());
                EXPECT_TRUE(area.contains(child->geometry())) << child->geometry().width() << " x "
                                                              << child->geometry().height();
                // Brought to the front as a click on its title bar would.
                form->ClientArea->setActiveSubWindow(child);
                QApplication::processEvents();
                // Holds the grids of the leaders and high-score windows, measured together at the
                // end. Those of the standings are measured at once, because each is in sight only
                // while its own tab is open.
                QList<ui::DataGrid*> grids;
                if (auto* standings = qobject_cast<TMatchWindow*>(child->widget())) {
                    for (int t = 0; t < standings->PageControl1->count(); ++t) {
                        if (!standings->PageControl1->isTabVisible(t))
                            continue;
                        // A page has to be the current one for its grids to be visible, and the
                        // events after the switch give it its layout. Tabs that the match hides
                        // are skipped above.
                        standings->PageControl1->setCurrentIndex(t);
                        QApplication::processEvents();
                        for (bool outOfState : {false, true}) {
                            // In a State match the out-of-state list shows under every list.
                            if (ui::DataGrid* g = standings->grid(t, outOfState)) {
                                EXPECT_EQ(unreadable(g), QStringList()) << standings->PageControl1->tabText(t).toStdString();
                            }
                        }
                    }
                } else if (auto* leaders = qobject_cast<TResultWindow*>(child->widget())) {
                    grids << leaders->ExDBGrid1;
                    // Outside a State match the lower grid is hidden and would be reported as not
                    // in sight. The pointer is tested as well, because a window may have a single
                    // list.
                    if (leaders->ExDBGrid2 && v.settings.StateMatch)
                        grids << leaders->ExDBGrid2;
                } else if (auto* high = qobject_cast<THighScores*>(child->widget())) {
                    grids << high->ExDBGrid1 << high->ExDBGrid2 << high->ExDBGrid3;
                    for (ui::DataGrid* g : grids) {
                        // showsEveryRow() and unreadable() find nothing wrong with an empty grid
                        // that is in sight, so rows are asked for first. The sample has ladies,
                        // seniors and juniors to fill all three grids.
                        EXPECT_GT(g->model()->rowCount(), 0) << g->objectName().toStdString();
                        EXPECT_TRUE(showsEveryRow(g)) << g->objectName().toStdString() << " shows "
                                                      << g->viewport()->height() << " px of "
                                                      << g->model()->rowCount() << " rows";
                    }
                }
                for (ui::DataGrid* g : grids)
                    EXPECT_EQ(unreadable(g), QStringList()) << g->objectName().toStdString();
            }
            form->FileCloseItemClick();
        }
    }
}

// Not a check: writes the sample State match into the folder named by VENDRO_SAMPLE_MATCH, for a
// person to open in the program, run by hand:
//   VENDRO_SAMPLE_MATCH=/tmp/sample build/test_results --gtest_also_run_disabled_tests --gtest_filter=ResultWindows.DISABLED_SampleMatch
TEST_F(ResultWindows, DISABLED_SampleMatch)
{
    const QString target = qEnvironmentVariable("VENDRO_SAMPLE_MATCH");
    // The DISABLED_ prefix keeps the test out of a normal run. When disabled tests are run
    // together, the missing variable skips it before anything is written.
    if (target.isEmpty())
        GTEST_SKIP() << "set VENDRO_SAMPLE_MATCH to the folder to write";
    MatchSettings s = withAwards(state());
    s.HasSB = s.HasFP = s.HasAP = true;
    s.HighScoreAwards = true;
    s.Rounds = 60;
    makeMatch(s, sampleCards());
    ASSERT_TRUE(QDir().mkpath(target));
    // QFile::copy() does not overwrite, so a target folder that already holds a file of the same
    // name fails here. Only the files directly in the match folder are copied.
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files))
        ASSERT_TRUE(QFile::copy(file.filePath(), QDir(target).filePath(file.fileName())));
}

// The second workstation: "add kind|event|shooter|total" on the match folder of its environment.
TEST(ResultWindowsPeer, DISABLED_Peer)
{
    // Started by PeerProcess as a program of its own, with the folder in its environment. Run by
    // hand with the other disabled tests, it has no folder and skips.
    if (qEnvironmentVariable(kPeerFolder).isEmpty())
        GTEST_SKIP() << "runs only as the second workstation of a test";
    testsupport::PeerProcess::serve([](const QString& command) -> QString {
        // Only the first space separates the command, so names may contain spaces: "add N1|Vintage
        // Rifle|Ed Ns|12" gives the four parts N1, Vintage Rifle, Ed Ns and 12. The card's class
        // is fixed as "A".
        const QStringList args = command.section(' ', 1).split('|');
        if (command.section(' ', 0, 0) != "add" || args.size() != 4)
            return "error unknown command " + command;
        // An exception becomes an "error ..." reply, so the test that compares the answer with
        // "ok" shows the reason in its own output.
        try {
            writeCards(qEnvironmentVariable(kPeerFolder), {{args[0], args[1], "A", args[2], args[3].toDouble()}});
        } catch (const std::exception& error) {
            return QString("error ") + error.what();
        }
        return "ok";
    });
}

// Each view is opened, a second process posts a card, and the refresh is run. The window must be
// the same object with the same rows, although the new card would change a list made afresh.
TEST_F(ResultWindows, AnotherWorkstationPostingLeavesTheViewsWindowsInPlace)
{
    const struct {
        const char* title;
        void (TMainForm::*command)(QObject*);
        QStringList captions;
    } cases[] = {{"Leaders", &TMainForm::Leaders1Click, {"BB Leaders"}},
                 {"Tied Scores", &TMainForm::ShootOffs5Click, {"BB - ALL TIES"}},
                 {"Find > SR Competitors", &TMainForm::SRCompetitors1Click, {"BB Leaders"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Two seniors tied on 38 suit all three views: they are leaders, a tie and senior
        // competitors, so each view makes exactly one Big Bore window.
        makeMatch(withAwards(local()), {{"BB", "P", "A", "Ann Lee", 38, true, {{"Senior", true}}},
                                        {"BB", "P", "A", "Bo Diaz", 38, true, {{"Senior", true}}}});
        openMatch();
        form->show();
        (form.get()->*c.command)(nullptr);
        ASSERT_EQ(captions(), c.captions);
        // A QPointer turns null when its window is destroyed. It therefore catches a refresh that
        // closes the window and makes another with the same caption and rows.
        QPointer<TResultWindow> shown = resultWindows().value(0);
        const QStringList listed = upper(shown);

        testsupport::PeerProcess peer("ResultWindowsPeer.DISABLED_Peer", kPeerFolder, folder);
        ASSERT_TRUE(peer.started());
        // Cy Ray's 40 beats both 38s in the same event and class, so a Leaders list picked again
        // would begin with him.
        ASSERT_EQ(peer.send("add BB|P|Cy Ray|40"), "ok");
        // The timer and idle handlers are called directly, so the test does not depend on waiting
        // for the real timer. The second idle call, after the events have run, gives work left
        // over from the first a chance to show.
        form->Timer1Timer();
        form->ApplicationIdle();
        QApplication::processEvents();
        form->ApplicationIdle();

        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(captions(), c.captions);
        EXPECT_EQ(upper(shown), listed);
        form->FileCloseItemClick();
        form->hide();
    }
}

// Not a check: a picture of a sample State match's leaders for a person to look at, run by hand:
//   VENDRO_SCREENSHOT=/tmp/leaders.png build/test_results --gtest_also_run_disabled_tests --gtest_filter=ResultWindows.DISABLED_Screenshot
// (drawn offscreen; with QT_QPA_PLATFORM=xcb under xvfb-run it is a real window).
TEST_F(ResultWindows, DISABLED_Screenshot)
{
    const QString path = qEnvironmentVariable("VENDRO_SCREENSHOT");
    if (path.isEmpty())
        GTEST_SKIP() << "set VENDRO_SCREENSHOT to the picture's path";
    MatchSettings s = withAwards(state());
    s.HasSB = true;
    s.Rounds = 60;
    // As in the sample cards above, the four counts of each card add up to its total, so the
    // picture shows consistent rows: 8 + 7 + 7 + 7 = 29 for the UAS card.
    const auto hits = [](int c, int p, int t, int r) {
        return QList<QPair<QString, QVariant>>{{"Chicken", c}, {"Pig", p}, {"Turkey", t}, {"Ram", r}};
    };
    makeMatch(s, {{"BB", "P", "AAA", "Lee, Ann", 38, true, hits(10, 10, 9, 9)},
                  {"BB", "P", "AAA", "Diaz, Bo", 36, true, hits(10, 9, 9, 8)},
                  {"BB", "P", "AA", "Ray, Cy", 33, true, hits(9, 8, 8, 8)},
                  {"BB", "P", "A", "Fox, Di", 30, true, hits(8, 8, 7, 7)},
                  {"BB", "UAS", "A", "Hill, Gil", 29, true, hits(8, 7, 7, 7)},
                  {"BB", "U", "AA", "Stone, Flo", 31, true, hits(8, 8, 8, 7)},
                  {"BB", "R", "A", "Vale, Hy", 27, true, hits(7, 7, 7, 6)},
                  {"BB", "P", "AAA", "Moe, Ed", 37, false, hits(10, 9, 9, 9)},
                  {"BB", "U", "A", "Nash, Ivy", 25, false, hits(7, 6, 6, 6)},
                  {"SB", "P", "A", "Small, Al", 31, true, hits(8, 8, 8, 7)}});
    openMatch();
    form->resize(1024, 720);
    form->show();
    form->Leaders1Click();
    // The windows get their normal layout before one of them is maximized, and the events are run
    // once more afterwards so that the picture shows the finished layout.
    QApplication::processEvents();
    // The maximized widget is the MDI subwindow around the leaders, not the result window itself,
    // so it fills the main form's client area.
    ui::mdiChildOf(window<TBBLeaders>())->showMaximized();
    QApplication::processEvents();
    // The picture format follows the suffix of the path; a path without a known one makes save()
    // return false and the test fail.
    ASSERT_TRUE(form->grab().save(path));
}

} // namespace

// Another workstation enters the match's first non-sanctioned cards after it was opened here: the refresh
// between workstations takes them in, and Show > Leaders picks them and shows their window the first
// time, as it does once the match is opened again.
TEST_F(ResultWindows, AnotherWorkstationsFirstNonSanctionedCardsArePickedAtTheFirstLeaders)
{
    // The cards have to be found on both ways in: in the first pass the refresh notices them and
    // sets HasNSCards, in the second no refresh runs and the Leaders command is the first to meet
    // them.
    for (const bool refreshed : {true, false}) {
        SCOPED_TRACE(refreshed ? "after the refresh" : "before the refresh came round");
        makeMatch(withAwards(local()), {{"BB", "P", "A", "Ann Lee", 38}, {"BB", "P", "A", "Bo Diaz", 35}});
        openMatch();
        // Makes sure the match really starts without such cards; otherwise their window would
        // appear for the wrong reason.
        ASSERT_FALSE(form->HasNSCards);
        testsupport::PeerProcess peer("ResultWindowsPeer.DISABLED_Peer", kPeerFolder, folder);
        ASSERT_TRUE(peer.started());
        ASSERT_EQ(peer.send("add N1|Vintage Rifle|Ed Ns|12"), "ok");
        ASSERT_EQ(peer.send("add N1|Vintage Rifle|Fay Ns|10"), "ok");
        if (refreshed) {
            form->Timer1Timer();
            form->ApplicationIdle();
            QApplication::processEvents();
            form->ApplicationIdle();
            EXPECT_TRUE(form->HasNSCards);
        }
        form->Leaders1Click(form->Leaders1);
        EXPECT_TRUE(captions().contains("Non-Sanctioned Match Leaders")) << captions().join(", ").toStdString();
        // A query of the test's own reads the stored cards, apart from the lists in the window.
        // Ordered by Total, its first record is Ed Ns with 12, ahead of Fay Ns with 10, and the
        // Picked mark is read from that one.
        db::Query cards(DataModule1->Database2);
        cards.setSql("select * from ScoreCard where (Kind = 'N1') order by Total DESC");
        cards.open();
        ASSERT_EQ(cards.recordCount(), 2);
        EXPECT_TRUE(cards.fieldByName("Picked")->asBoolean());
        // Closed before the match is, so that no query of the test is still open on its tables.
        cards.close();
        form->FileCloseItemClick();
    }
}
