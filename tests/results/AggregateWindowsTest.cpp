// Show > Aggregate, Class Changes and Cast Bullets on an open match: the windows in their order with their
// lists, the used scores in lime, the message when there is nothing, the empty windows without one, the
// converted column. With VENDRO_SCREENSHOTS set, the aggregate view is saved as "aggregate-view.png".
#include "app/StandingsFixture.h"
#include "support/QStringPrint.h"

#include "results/windows/AggregateWindows.h"
#include "support/FileLockPeer.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QTemporaryDir>

using namespace standingstest;

namespace {

// A row of "AggScores.db": competitor, Kind, residency and field = value pairs.
struct AggRow {
    QString shooter;
    QString kind;
    bool inState;
    QList<QPair<QString, QVariant>> values;
};

void writeAggregates(const QString& folder, const QList<AggRow>& rows)
{
    db::Session session("AggWriter");
    db::Database database(&session, "AggWriterDb");
    database.setParams({"Path=" + folder});
    db::Table table(&database, "AggScores.db");
    table.open();
    for (const AggRow& r : rows) {
        table.append();
        table.fieldByName("TROVAnumber")->setAsString(r.shooter);
        table.fieldByName("Shooter")->setAsString(r.shooter);
        table.fieldByName("Kind")->setAsString(r.kind);
        table.fieldByName("InState")->setAsBoolean(r.inState);
        for (const auto& [field, value] : r.values)
            table.fieldByName(field)->setValue(value);
        table.post();
    }
}

// The eight Iron Man cards of a competitor (one number for all: the shooter's name).
QList<Card> ironMan(const QString& shooter, int base, bool inState = true)
{
    QList<Card> cards;
    int i = 0;
    for (const char* kind : {"BB", "SB"})
        for (const char* event : {"S", "R", "P", "U"})
            cards << Card{kind, event, "A", shooter, double(base + i++), inState, {{"TROVAnumber", shooter}}};
    return cards;
}

const QColor lime(0, 255, 0);

class AggregateWindows : public StandingsFixture {
protected:
    static QStringList upper(TResultWindow* w) { return w ? column(w->ExDBGrid1) : QStringList{"<no window>"}; }
    static QStringList lower(TResultWindow* w) { return w ? column(w->ExDBGrid2) : QStringList{"<no window>"}; }
    // The background of a cell as drawn when not selected.
    static QColor background(ui::DataGrid* grid, int row, const char* field)
    {
        return grid->cellColors(row, grid->columnOf(field), false).background;
    }

    // A State match with Big Bore, Small Bore and Air Pistol aggregates and two Iron Men.
    void makeAggregateMatch(bool stateMatch)
    {
        MatchSettings s = stateMatch ? state() : local();
        s.HasSB = s.HasAP = true;
        QList<Card> cards = ironMan("Ida Iron", 30) + ironMan("Olly Out", 10, false) + ironMan("Ivan Iron", 20);
        makeMatch(s, cards);
        writeAggregates(folder,
                        {{"Ann Lee", "BB", true,
                          {{"Valid3gun", true}, {"Standing", 38}, {"UsedS3", true}, {"Revolver", 20},
                           {"Production", 35}, {"UsedP3", true}, {"Unlimited", 30}, {"UsedU3", true}, {"US", 10},
                           {"Gun3", 103}}},
                         {"Cal Bay", "BB", true,
                          {{"Valid3gun", true}, {"Standing", 40}, {"UsedS3", true}, {"Revolver", 39}, {"UsedR3", true},
                           {"Production", 36}, {"UsedP3", true}, {"Unlimited", 20}, {"US", 25}, {"UsedUS3", true},
                           {"Gun3", 140}}},
                         {"Bo Far", "BB", false, {{"Valid3gun", true}, {"Standing", 30}, {"UsedS3", true}, {"Gun3", 90}}},
                         {"Al Air", "AP", true,
                          {{"ValidStanding", true}, {"Standing", 30}, {"US", 20}, {"APUSIS", 25}, {"UsedUSIS", true},
                           {"StAgg", 55}}},
                         {"Cy Air", "AP", true,
                          {{"ValidStanding", true}, {"Standing", 28}, {"US", 22}, {"APUSIS", 5}, {"StAgg", 50}}}});
    }
};

TEST_F(AggregateWindows, TheWindowsOfAStateMatchInOrderWithTheirListsAndUsedScores)
{
    makeAggregateMatch(true);
    openMatch();
    form->Aggregate1Click(form->Aggregate1);

    EXPECT_EQ(captions(), QStringList({"Iron Man Aggregates", "AP Standing Aggregates", "Big Bore 3 gun Aggregates"}));
    EXPECT_TRUE(form->Aggregate1->isChecked());
    EXPECT_FALSE(form->Standings1->isChecked());
    EXPECT_FALSE(form->Score1->isEnabled());

    // Iron Man: in-state highest first above, out-of-state below; white cells; the window's own titles.
    auto* im = window<TIMAgg>();
    ASSERT_NE(im, nullptr);
    EXPECT_EQ(im->title(), "Iron Man Aggregates");
    EXPECT_EQ(upper(im), QStringList({"Ida Iron", "Ivan Iron"}));
    EXPECT_EQ(column(im->ExDBGrid1, "AggScore"), QStringList({"268", "188"}));
    EXPECT_EQ(lower(im), QStringList({"Olly Out"}));
    EXPECT_FALSE(im->Panel4->isHidden());
    EXPECT_EQ(im->ExDBGrid1->shownTitles(), QStringList({"Shooter", "BB - S", "BB - R", "BB- P", "BB - U", "SB - S",
                                                         "SB - R", "SB - P", "SB - U", "Agg"}));
    EXPECT_EQ(im->ExDBGrid2->shownTitles()[3], "BB - P");
    EXPECT_EQ(background(im->ExDBGrid1, 0, "BBstanding"), QColor(Qt::white));
    EXPECT_EQ(background(im->ExDBGrid2, 0, "Shooter"), QColor(Qt::white));

    // Big Bore 3 gun: the used scores lime, the others as the grid paints them.
    auto* bb = window<TBBAggs>();
    ASSERT_NE(bb, nullptr);
    EXPECT_EQ(upper(bb), QStringList({"Cal Bay", "Ann Lee"}));
    EXPECT_EQ(lower(bb), QStringList({"Bo Far"}));
    EXPECT_EQ(bb->ExDBGrid1->shownTitles(), QStringList({"Shooter", "S", "R", "P", "U", "US", "Agg"}));
    for (const char* used : {"Standing", "Production", "Unlimited"})
        EXPECT_EQ(background(bb->ExDBGrid1, 1, used), lime) << used;
    for (const char* unused : {"Revolver", "US", "Gun3", "Shooter"})
        EXPECT_NE(background(bb->ExDBGrid1, 1, unused), lime) << unused;
    EXPECT_EQ(background(bb->ExDBGrid1, 0, "Revolver"), lime);
    EXPECT_NE(background(bb->ExDBGrid1, 0, "Unlimited"), lime);
    EXPECT_EQ(background(bb->ExDBGrid2, 0, "Standing"), lime);
    EXPECT_NE(background(bb->ExDBGrid2, 0, "Revolver"), lime);
    // A selected cell keeps the grid's highlight.
    EXPECT_NE(bb->ExDBGrid1->cellColors(0, bb->ExDBGrid1->columnOf("Standing"), true).background, lime);

    // Air Pistol standing: Standing always, and the one of US and USIS that counts.
    auto* ap = window<TAPStandAgg>();
    ASSERT_NE(ap, nullptr);
    EXPECT_EQ(ap->title(), "Air Pistol Standing Aggregates");
    ASSERT_EQ(upper(ap), QStringList({"Al Air", "Cy Air"}));
    EXPECT_EQ(background(ap->ExDBGrid1, 0, "Standing"), lime);
    EXPECT_EQ(background(ap->ExDBGrid1, 0, "APUSIS"), lime);
    EXPECT_NE(background(ap->ExDBGrid1, 0, "US"), lime);
    EXPECT_EQ(background(ap->ExDBGrid1, 1, "US"), lime);
    EXPECT_NE(background(ap->ExDBGrid1, 1, "APUSIS"), lime);
    EXPECT_EQ(background(ap->ExDBGrid1, 1, "Shooter"), QColor(Qt::white));

    if (const QString keep = qEnvironmentVariable("VENDRO_SCREENSHOTS"); !keep.isEmpty()) {
        form->show();
        QElapsedTimer wait;
        wait.start();
        while (wait.elapsed() < 300)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_TRUE(QDir().mkpath(keep));
        EXPECT_TRUE(form->grab().save(QDir(keep).filePath("aggregate-view.png")));
        // The Big Bore window alone at its designed size.
        for (QMdiSubWindow* child : children())
            if (child->widget() == bb) {
                child->resize(760, 420);
                form->ClientArea->setActiveSubWindow(child);
                wait.restart();
                while (wait.elapsed() < 300)
                    QApplication::processEvents(QEventLoop::AllEvents, 50);
                EXPECT_TRUE(child->grab().save(QDir(keep).filePath("aggregate-window.png")));
            }
    }
}

TEST_F(AggregateWindows, OutsideAStateMatchOneListOfEveryone)
{
    makeAggregateMatch(false);
    openMatch();
    form->Aggregate1Click(form->Aggregate1);
    auto* im = window<TIMAgg>();
    ASSERT_NE(im, nullptr);
    EXPECT_EQ(upper(im), QStringList({"Ida Iron", "Ivan Iron", "Olly Out"}));
    EXPECT_TRUE(im->Panel4->isHidden());
    EXPECT_EQ(upper(window<TBBAggs>()), QStringList({"Cal Bay", "Ann Lee", "Bo Far"}));
}

TEST_F(AggregateWindows, NoAggregatesSaySoAndMakeNoWindow)
{
    MatchSettings s = state();
    s.HasSB = s.HasAP = s.HasFP = true;
    // Seven of the eight Iron Man events: no Iron Man either.
    QList<Card> cards = ironMan("Ida Iron", 30);
    cards.removeLast();
    makeMatch(s, cards);
    openMatch();
    script.expectMessage(ui::mtInformation, "There are no Aggregate scores yet.");
    form->Aggregate1Click(form->Aggregate1);
    script.verify();
    EXPECT_TRUE(children().isEmpty());
    EXPECT_TRUE(form->Aggregate1->isChecked());
    EXPECT_TRUE(form->Print1->isEnabled());
}

// An Iron Man table that another workstation holds: the error reaches the caller (the event loop's error
// box), the previous table stays, and the view's menus are set all the same.
TEST_F(AggregateWindows, ATableThatCannotBeRebuiltReachesTheUserWithTheMenusSet)
{
    makeAggregateMatch(true);
    openMatch();
    form->Aggregate1Click(form->Aggregate1);
    form->Standings1Click(form->Standings1);
    ASSERT_FALSE(form->Aggregate1->isChecked());
    {
        testsupport::FileLockPeer peer(DataModule1->IMAgg->filePath());
        ASSERT_TRUE(peer.holding());
        EXPECT_THROW(form->Aggregate1Click(form->Aggregate1), db::Error);
    }
    EXPECT_TRUE(form->Aggregate1->isChecked());
    EXPECT_TRUE(form->Print1->isEnabled());
    EXPECT_FALSE(form->Score1->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    DataModule1->IMAgg->open();
    EXPECT_EQ(DataModule1->IMAgg->recordCount(), 3);
}

TEST_F(AggregateWindows, ClassChangesAndCastBulletsOpenTheirWindowsEvenEmpty)
{
    using Handler = void (TMainForm::*)(QObject*);
    struct Case {
        const char* name;
        Handler handler;
        const char* caption;
        const char* item;
        const char* field; // the card field that puts a card in the list
    };
    const Case cases[] = {
        {"Class Changes", &TMainForm::ClassChanges1Click, "Class Changes", "ClassChanges1", "MadeLeg"},
        {"Cast Bullets", &TMainForm::CastBullets1Click, "Cast Bullet Shooters", "CastBullets1", "CastBullets"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int rounds : {40, 60}) {
            // Empty: the window all the same, without a message (an unexpected one fails the script).
            MatchSettings s = local();
            s.Rounds = rounds;
            makeMatch(s, {{"BB", "P", "A", "Ann Lee", 38}});
            openMatch();
            (form.get()->*c.handler)(nullptr);
            ASSERT_EQ(captions(), QStringList({c.caption}));
            auto* w = window<TClassChanges>();
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(column(w->DBGrid1), QStringList());
            EXPECT_EQ(w->DBGrid1->columnShown("Converted"), rounds > 40);
            EXPECT_TRUE(form->findChild<QAction*>(c.item)->isChecked());
            EXPECT_EQ(w->DBGrid1->shownTitles().mid(0, 8),
                      QStringList({"TROVA #", "Kind", "Event", "Class", "Shooter", "Pistol", "Total", "Notes"}));
        }
        // With a card of the list: its row.
        makeMatch(local(), {{"BB", "P", "A", "Ann Lee", 38}, {"BB", "S", "A", "Bo Day", 30, true, {{c.field, true}}}});
        openMatch();
        (form.get()->*c.handler)(nullptr);
        auto* w = window<TClassChanges>();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(column(w->DBGrid1), QStringList({"Bo Day"}));
    }
}

} // namespace
