// The shoot-off score form offscreen on a small shoot-off table: its filters, the columns of a State
// match, the stage and rank checks, a value typed and a button pressed at once, the way it closes, the
// removal of ties from it, the printed sheet, and Score > "Enter Shootoff Score".
#include "shootoff/SOffScores.h"
#include "GridTyping.h"
#include "app/Main.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/report/ReportPrinter.h"
#include "results/AwardFixture.h"
#include "results/AwardWindowFixture.h"
#include "results/MainPreview.h"
#include "results/windows/CustomPrev.h"
#include "shootoff/SOReport.h"
#include "support/QStringPrint.h"
#include "support/StoredRows.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

using namespace awardtest;

// A shoot-off row as the build stores it: name (also its number), pistol, Kind, event, class, total, rams.
struct Row {
    const char* name;
    const char* kind;
    const char* event;
    const char* cls;
    int total;
    int ram = 0;
};

// Stored in this order; the Big Bore rows are the first, the NS rows have no event or class.
const std::vector<Row> sample = {
    {"Able", "BB", "P", "A", 38},     {"Baker", "BB", "P", "A", 38},  {"Cole", "BB", "R", "AA", 36},
    {"Dunn", "BB", "P", "AA", 40},    {"Eve", "HS", "UASHS", "A", 20}, {"Fay", "HS", "UHS", "A", 21},
    {"Gus", "FP", "PAS", "A", 30},    {"Hal", "FP", "P", "A", 31},     {"Ian", "N1", "", "", 25},
    {"Jo", "N3", "", "", 25},         {"Kim", "SB", "P", "A", 30},     {"Lee", "AP", "USIS", "A", 30}};

// Appends rows to t, an open shoot-off table; module gives their class numbers.
void writeRows(db::Table& t, const std::vector<Row>& rows, const TDataModule1& module)
{
    for (const Row& r : rows) {
        t.append();
        t.fieldByName("TROVAnumber")->setAsString(r.name);
        t.fieldByName("Shooter")->setAsString(r.name);
        t.fieldByName("Pistol")->setAsString(QStringLiteral("%1's pistol").arg(r.name));
        t.fieldByName("Kind")->setAsString(r.kind);
        t.fieldByName("Event")->setAsString(r.event);
        t.fieldByName("Class")->setAsString(r.cls);
        t.fieldByName("ClassNumber")->setAsInteger(module.ClassToNumber(r.cls));
        t.fieldByName("Total")->setAsFloat(r.total);
        t.fieldByName("InState")->setAsBoolean(true);
        t.fieldByName("Ram")->setAsFloat(r.ram);
        t.post();
    }
}

class ScoreForm : public AwardFixture {
protected:
    testsupport::DialogScript script;
    shootoff::EventCells high{};
    shootoff::ClassCells top{}, cut{};
    std::unique_ptr<TSOffScoreForm> form;

    void TearDown() override
    {
        form.reset();
        delete SOReport;
    }

    void startWith(const std::vector<Row>& rows, MatchLevel level = MatchLevel::Local, const std::vector<CardSpec>& cards = {})
    {
        form.reset();
        match.reset(); // the next module becomes DataModule1, which the form works on
        start({level, true, 1, 1, 3}, cards);
        dm->SOffTable->open();
        writeRows(*dm->SOffTable, rows, *dm);
        dm->SOffTable->close();
        shootoff::RefreshCategoryScores(*dm, matchOf(level), {high, top, cut});
        form = std::make_unique<TSOffScoreForm>(matchOf(level), shootoff::CategoryCells{high, top, cut});
        form->FormActivate();
    }

    QToolButton* button(const QString& name) const { return form->findChild<QToolButton*>(name); }

    // The names of the rows the "Data" grid shows, top to bottom.
    QStringList shown() const
    {
        QStringList names;
        const int column = form->ExDBGrid1->columnOf("Shooter");
        for (int row = 0; row < form->ExDBGrid1->model()->rowCount(); ++row)
            names << form->ExDBGrid1->cellText(row, column);
        return names;
    }

    // The event buttons that can be pressed, as "name=caption".
    QStringList enabledEvents() const
    {
        QStringList out;
        for (QToolButton* b : form->eventButtons())
            if (b->isEnabled())
                out << b->objectName() + "=" + b->text();
        return out;
    }

    QStringList downEvents() const
    {
        QStringList out;
        for (QToolButton* b : form->eventButtons())
            if (b->isChecked())
                out << b->objectName();
        return out;
    }

    // The stored value of a field of the row of name.
    QString stored(const QString& name, const char* field)
    {
        db::Table t(dm->Database2, "ShootOff.db");
        t.open();
        for (t.first(); !t.eof(); t.next())
            if (t.fieldByName("Shooter")->asString() == name)
                return t.fieldByName(field)->asString();
        return "(no row)";
    }

    // Opens the editor of the cell of row and field, as typing into it does, with text typed.
    void type(int row, const char* field, const QString& text)
    {
        shootofftest::typeIntoCell(*form->ExDBGrid1, row, field, text);
    }
};

TEST_F(ScoreForm, OpensOnAllRowsWithTheEventButtonsOff)
{
    startWith(sample);
    EXPECT_EQ(form->windowTitle(), "Shoot Off Scores");
    EXPECT_TRUE(button("ToolButton1")->isChecked());
    EXPECT_EQ(shown().size(), int(sample.size()));
    EXPECT_EQ(form->Panel3->text(), "Records: 12");
    EXPECT_TRUE(enabledEvents().isEmpty());
    EXPECT_TRUE(downEvents().isEmpty());
    EXPECT_FALSE(form->BitBtn1->isEnabled());
    EXPECT_TRUE(form->SpeedButton2->isEnabled());
    EXPECT_EQ(form->PageControl1->currentIndex(), 0);
    EXPECT_EQ(form->ExDBGrid1->shownTitles().mid(0, 3), QStringList({"TROVA", "Kind", "Event"}));
    EXPECT_EQ(form->ExDBGrid1->shownTitles().size(), 22) << "ClassNumber, Champion, Include and InState hidden";
    EXPECT_TRUE(form->ExDBGrid1->shownTitles().contains("Score"));
    form->BitBtn2->click(); // no message: "Analyze" enables "Update" and shows the "Analysis" page
    EXPECT_TRUE(form->BitBtn1->isEnabled());
    EXPECT_EQ(form->PageControl1->currentIndex(), 1);
    form->PageControl1->setCurrentIndex(0);

    // "Update" stands in the middle of the bottom panel, "Analyze" left of it and "Close" right of it.
    form->resize(1000, 600);
    form->show();
    QApplication::processEvents();
    const int w = form->Panel1->width();
    EXPECT_EQ(form->BitBtn1->x(), w / 2 - 37);
    EXPECT_EQ(form->BitBtn2->x(), form->BitBtn1->x() - 75 - 32);
    EXPECT_EQ(form->BitBtn3->x(), form->BitBtn1->x() + 75 + 32);

    // The print and removal buttons belong to the "Data" page.
    form->PageControl1->setCurrentIndex(1);
    EXPECT_FALSE(form->SpeedButton1->isVisible());
    EXPECT_FALSE(form->SpeedButton2->isVisible());
    form->PageControl1->setCurrentIndex(0);
    EXPECT_TRUE(form->SpeedButton1->isVisible());
    form->hide();
}

TEST_F(ScoreForm, KindAndEventButtonsFilterTheRowsAndTitleTheSheet)
{
    const QStringList bbEvents = {"ToolButton14=P",  "ToolButton16=R",  "ToolButton18=U",
                                  "ToolButton20=S",  "ToolButton22=US", "ToolButton24=   UAS   "};
    struct FilterCase {
        const char* title;
        QStringList presses; // buttons by name, in order
        QStringList rows;    // shown, in stored order
        QStringList events;  // enabled event buttons
        bool removal;
        QString sheetTitle;
        QString kindDown;
        QString eventDown; // empty: every event button up
    };
    const QStringList all = {"Able", "Baker", "Cole", "Dunn", "Eve", "Fay", "Gus", "Hal", "Ian", "Jo", "Kim", "Lee"};
    const QStringList fpEvents = {"ToolButton20=P", "ToolButton22= PAS "};
    const std::vector<FilterCase> cases = {
        {"BB, P", {"ToolButton3", "ToolButton14"}, {"Able", "Baker", "Dunn"}, bbEvents, false, "Shoot Offs: BB: P",
         "ToolButton3", "ToolButton14"},
        {"BB, P, R: the event replaced, the title grown", {"ToolButton3", "ToolButton14", "ToolButton16"}, {"Cole"},
         bbEvents, false, "Shoot Offs: BB: P: R", "ToolButton3", "ToolButton16"},
        {"HS then UASHS: the blanks of the caption are no part of the event", {"ToolButton5", "ToolButton24"},
         {"Eve"}, {"ToolButton14=UHS", "ToolButton24= UASHS "}, false, "Shoot Offs: HS: UASHS", "ToolButton5",
         "ToolButton24"},
        {"FP: the buttons in the places of S and US read P and PAS", {"ToolButton9"}, {"Gus", "Hal"}, fpEvents, false,
         "Shoot Offs: FP", "ToolButton9", {}},
        {"FP, PAS", {"ToolButton9", "ToolButton22"}, {"Gus"}, fpEvents, false, "Shoot Offs: FP: PAS", "ToolButton9",
         "ToolButton22"},
        {"AP can narrow to USIS as well", {"ToolButton11", "ToolButton27"}, {"Lee"},
         bbEvents + QStringList{"ToolButton27=USIS"}, false, "Shoot Offs: AP: USIS", "ToolButton11", "ToolButton27"},
        {"NS after BB shows the rows of N1 to N4", {"ToolButton3", "ToolButton14", "ToolButton13"}, {"Ian", "Jo"}, {},
         false, "Shoot Offs: NS", "ToolButton13", {}},
        {"ALL after BB, P: every row, the removal back", {"ToolButton3", "ToolButton14", "ToolButton1"}, all, {}, true,
         "Shoot Offs: ", "ToolButton1", {}},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.title);
        startWith(sample);
        report::PreviewRecorder previews;
        for (const QString& name : c.presses)
            button(name)->click();
        EXPECT_EQ(shown(), c.rows);
        EXPECT_EQ(form->Panel3->text(), QStringLiteral("Records: %1").arg(c.rows.size()));
        EXPECT_EQ(enabledEvents(), c.events);
        EXPECT_EQ(form->SpeedButton2->isEnabled(), c.removal);
        EXPECT_EQ(form->KindGroup->checkedButton(), button(c.kindDown));
        EXPECT_EQ(downEvents(), c.eventDown.isEmpty() ? QStringList{} : QStringList{c.eventDown});
        form->SpeedButton1->click();
        ASSERT_EQ(previews.previews.size(), 1u);
        EXPECT_EQ(previews.previews[0].title, c.sheetTitle);
    }
}

// The values the director types: a stage from 0 to 999, a rank a whole number from 0 to 999, a blank
// for either; everything else is refused with a warning and nothing is posted.
TEST_F(ScoreForm, StagesAndRanksAreCheckedBeforeTheyArePosted)
{
    const QString stageMessage = "A stage must be a number from 0 to 999.";
    const QString rankMessage = "A rank must be a whole number from 0 to 999.";
    struct ValueCase {
        const char* field;
        const char* typed;
        QString message; // empty: accepted
        const char* stored;
    };
    const std::vector<ValueCase> cases = {
        {"R1", "9", {}, "9"},          {"R1", "9.6", {}, "9.6"},        {"R10", "0", {}, "0"},
        {"R1", "999", {}, "999"},      {"R1", "", {}, ""},              {"R1", "ten", stageMessage, "5"},
        {"R1", "1000", stageMessage, "5"}, {"R1", "-1", stageMessage, "5"}, {"R10", "1e9", stageMessage, "5"},
        {"Rank", "2", {}, "2"},        {"Rank", "2.5", rankMessage, "5"}, {"Rank", "x", rankMessage, "5"},
        {"Rank", "1000", rankMessage, "5"}, {"Pistol", "S&W 29", {}, "S&W 29"}};
    startWith({{"Able", "BB", "P", "A", 38}, {"Baker", "BB", "P", "A", 38}});
    QAbstractItemModel* model = form->ExDBGrid1->model();
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- " + c.typed);
        const QModelIndex cell = model->index(0, form->ExDBGrid1->columnOf(c.field));
        ASSERT_TRUE(model->setData(cell, "5"));
        if (!c.message.isEmpty())
            script.expectMessage(ui::mtWarning, c.message);
        EXPECT_EQ(model->setData(cell, QString::fromLatin1(c.typed)), c.message.isEmpty());
        script.verify();
        EXPECT_EQ(stored("Able", c.field), QString::fromLatin1(c.stored));
        EXPECT_EQ(dm->SOffTable->state(), db::DataSetState::Browse);
    }
}

// A stage typed and a button pressed before leaving the cell: the stage is posted before the button
// works; a value that is refused leaves the button undone.
// A stage typed on any row is stored, whichever row comes first and however the cell is entered; the
// grid stays on the row typed.
TEST_F(ScoreForm, EveryRowTakesTheStagesTyped)
{
    startWith(sample);
    form->resize(1200, 700);
    using testsupport::CellEntry;
    ui::DataGrid* grid = form->ExDBGrid1;
    const int last = grid->model()->rowCount() - 1;
    const QString file = dm->SOffTable->filePath();
    const struct {
        int row;
        const char* field;
        const char* text;
        CellEntry how;
    } steps[] = {{last, "R1", "4", CellEntry::Return}, {1, "R1", "6", CellEntry::Tab},
                 {0, "R1", "5", CellEntry::DoubleClick}, {1, "R2", "3", CellEntry::Return},
                 {last, "R10", "9", CellEntry::Tab},     {last, "Rank", "2", CellEntry::Return}};
    QMap<QString, QString> expected; // "name field" -> stored text
    for (const auto& step : steps) {
        const QString name = grid->cellText(step.row, grid->columnOf("Shooter"));
        SCOPED_TRACE(QStringLiteral("%1 of %2").arg(step.field, name).toStdString());
        testsupport::typeIntoCell(*grid, step.row, grid->columnOf(step.field), step.text, step.how);
        if (step.how == CellEntry::Tab)
            testsupport::pressKey(*grid, Qt::Key_Escape); // the next cell's editor, left empty
        expected[name + " " + step.field] = step.text;
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            const QString who = it.key().section(' ', 0, 0), field = it.key().section(' ', 1);
            EXPECT_EQ(testsupport::storedRows(file, "select " + field + " from records where Shooter = '" + who + "'"),
                      QStringList{it.value() + ".0"})
                << it.key().toStdString();
        }
        EXPECT_EQ(grid->cellText(step.row, grid->columnOf(step.field)), step.text);
        EXPECT_EQ(dm->SOffTable->state(), db::DataSetState::Browse);
        if (step.how != CellEntry::Tab) {
            EXPECT_EQ(grid->currentIndex().row(), step.row);
            EXPECT_EQ(dm->SOffTable->fieldByName("Shooter")->asString(), name);
        }
    }
}

TEST_F(ScoreForm, AValueStillBeingTypedIsPostedBeforeAButton)
{
    startWith(sample);
    form->show();
    type(0, "R1", "9");
    button("ToolButton3")->click();
    EXPECT_EQ(stored("Able", "R1"), "9");
    EXPECT_EQ(form->KindFilter, "(Kind = 'BB')");
    EXPECT_EQ(shown(), QStringList({"Able", "Baker", "Cole", "Dunn"}));

    type(1, "R2", "twelve");
    script.expectMessage(ui::mtWarning, "A stage must be a number from 0 to 999.");
    button("ToolButton5")->click();
    script.verify();
    EXPECT_EQ(form->KindFilter, "(Kind = 'BB')") << "the HS button did nothing";
    EXPECT_EQ(form->KindGroup->checkedButton(), button("ToolButton3"));
    EXPECT_EQ(shown().size(), 4);
    EXPECT_EQ(stored("Baker", "R2"), "");

    // Mended, the same value goes in with the next button; an event button refused stays up.
    type(1, "R2", "7");
    button("ToolButton14")->click();
    EXPECT_EQ(stored("Baker", "R2"), "7");
    EXPECT_EQ(downEvents(), QStringList({"ToolButton14"}));
    type(0, "R3", "x");
    script.expectMessage(ui::mtWarning, "A stage must be a number from 0 to 999.");
    button("ToolButton16")->click();
    script.verify();
    EXPECT_EQ(downEvents(), QStringList({"ToolButton14"}));
    EXPECT_EQ(form->FilterCaption, "BB: P");

    // "Close" with a refused value: no question, the form stays.
    script.expectMessage(ui::mtWarning, "A stage must be a number from 0 to 999.");
    form->BitBtn3->click();
    script.verify();
    EXPECT_TRUE(form->isVisible());
    form->ExDBGrid1->model()->revert();
    type(0, "R3", "8");
    script.expectMessage(ui::mtWarning, "Are you sure? (Closing won't update the match standings.)", ui::mrYes);
    form->BitBtn3->click();
    script.verify();
    EXPECT_EQ(stored("Able", "R3"), "8");
    EXPECT_FALSE(form->isVisible());
}

TEST_F(ScoreForm, CloseAsksTheCloseBoxIsRefusedAndUpdateReturnsOk)
{
    startWith(sample);
    dm->SortQ->setSql("select * from ShootOff");
    dm->SortQ->open();
    form->FormActivate();
    EXPECT_TRUE(form->SortQWasActive);
    form->show();
    EXPECT_EQ(form->ExDBGrid2->model()->rowCount(), 12) << "the Analysis page shows SortQ as it was";

    // The close box and Escape before "Update": refused, and the Analysis grid empties with SortQ.
    form->close();
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(dm->SortQ->active());
    EXPECT_EQ(form->ExDBGrid2->model()->rowCount(), 0);
    form->reject();
    EXPECT_TRUE(form->isVisible());

    // "Close" answered No: the form stays, with the table unfiltered though BB is still down.
    button("ToolButton3")->click();
    script.expectMessage(ui::mtWarning, "Are you sure? (Closing won't update the match standings.)", ui::mrNo);
    form->BitBtn3->click();
    script.verify();
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->MayClose);
    EXPECT_EQ(shown().size(), 12);
    EXPECT_TRUE(button("ToolButton3")->isChecked());
    EXPECT_FALSE(dm->SortQ->active());

    // "Update" (enabled as the analysis does): OK, SOffTable open and unfiltered, SortQ closed with its SQL.
    button("ToolButton9")->click();
    form->BitBtn1->setEnabled(true);
    form->BitBtn1->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), ui::mrOk);
    EXPECT_TRUE(dm->SOffTable->active());
    EXPECT_FALSE(dm->SOffTable->filtered());
    EXPECT_EQ(dm->SOffTable->recordCount(), 12);
    EXPECT_FALSE(dm->SortQ->active());
    EXPECT_EQ(dm->SortQ->sql(), "Select * from shootoff order by Kind ASC, Event ASC, Total DESC, Rank ASC");

    // A second use: "Close" answered Yes ends it with Cancel.
    startWith(sample);
    form->show();
    script.expectMessage(ui::mtWarning, "Are you sure? (Closing won't update the match standings.)", ui::mrYes);
    form->BitBtn3->click();
    script.verify();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), ui::mrCancel);
}

TEST_F(ScoreForm, TheInStateColumnShowsInAStateMatchOnly)
{
    for (MatchLevel level : {MatchLevel::Local, MatchLevel::Regional, MatchLevel::State, MatchLevel::International}) {
        SCOPED_TRACE(int(level));
        startWith(sample, level);
        EXPECT_EQ(form->ExDBGrid1->columnShown("InState"), level == MatchLevel::State);
        EXPECT_EQ(form->ExDBGrid2->columnShown("InState"), level == MatchLevel::State);
    }
}

// The record filter the analysis installs: exact text, case aside, asterisks dropped, nothing for an
// empty pattern.
TEST_F(ScoreForm, FilterExactTextPassesTheExactValueOnly)
{
    startWith(sample);
    struct ExactCase {
        const char* field;
        const char* value;
        QStringList passed;
    };
    const std::vector<ExactCase> cases = {{"Total", "38", {"Able", "Baker"}},
                                          {"Total", "*38*", {"Able", "Baker"}},
                                          {"Total", "3", {}},
                                          {"Total", "", {}},
                                          {"Total", "**", {}},
                                          {"Shooter", "aBLE", {"Able"}}};
    for (const ExactCase& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value);
        form->FilterField = c.field;
        form->FilterValue = c.value;
        db::Table& t = *dm->SOffTable;
        QStringList passed;
        for (t.first(); !t.eof(); t.next())
            if (form->FilterExactText(t))
                passed << t.fieldByName("Shooter")->asString();
        EXPECT_EQ(passed, c.passed);
    }
}

// The removal from its button: the status panel counts the rows left.
TEST_F(ScoreForm, RemovalFromTheFormCountsTheRowsLeft)
{
    // Two at the event top stay whatever their counts; the two at the cut-off below differ in rams and go.
    startWith({{"A", "BB", "P", "A", 40, 10}, {"B", "BB", "P", "A", 40, 9}, {"C", "BB", "P", "A", 38, 10},
               {"D", "BB", "P", "A", 38, 9}},
              MatchLevel::Local,
              {{"A", "BB", "P", "A", 40, "ram=10"},
               {"B", "BB", "P", "A", 40, "ram=9"},
               {"C", "BB", "P", "A", 38, "ram=10"},
               {"D", "BB", "P", "A", 38, "ram=9"},
               {"E", "BB", "P", "A", 37}});
    form->show();
    form->SpeedButton2->click();
    EXPECT_EQ(form->Panel3->text(), "Records: 2");
    EXPECT_EQ(shown(), QStringList({"A", "B"}));
    EXPECT_TRUE(dm->SOffTable->active());

    startWith({});
    form->SpeedButton2->click();
    EXPECT_EQ(form->Panel3->text(), "Records: 0");
}

// The sheet: the rows the form shows, in stored order, each with its competitor, pistol, Kind, event,
// class and score, and nothing in the stage, rank and champion columns.
TEST_F(ScoreForm, TheSheetPrintsTheShownRowsWithBlankStages)
{
    startWith(sample);
    report::PreviewRecorder previews;
    button("ToolButton3")->click();
    button("ToolButton14")->click();
    dm->SOffTable->last();
    form->SpeedButton1->click();
    ASSERT_EQ(previews.previews.size(), 1u);
    const report::PageModel& sheet = previews.previews[0].pages;
    EXPECT_EQ(previews.previews[0].title, "Shoot Offs: BB: P");
    ASSERT_EQ(sheet.pageCount(), 1);
    EXPECT_EQ(dm->SOffTable->fieldByName("Shooter")->asString(), "Dunn") << "the cursor is back";
    const QStringList header = {"Competitor", "Pistol", "Stages", "Kind", "Event", "Class", "Score Fired",
                                "1",          "2",      "3",      "4",    "5",     "6",     "7",
                                "8",          "9",      "10",     "rank", "Champ"};
    QStringList expected = header;
    for (const char* name : {"Able", "Baker", "Dunn"}) {
        const Row& r = *std::find_if(sample.begin(), sample.end(), [name](const Row& s) { return qstrcmp(s.name, name) == 0; });
        expected << r.name << QStringLiteral("%1's pistol").arg(r.name) << r.kind << r.event << r.cls
                 << QString::number(r.total);
    }
    EXPECT_EQ(sheet.pageTexts(0), expected);
    EXPECT_EQ(sheet.page(0).size.width(), 792) << "Letter, landscape";

    // Landscape Letter, half-inch margins, and an empty table still prints its headers.
    startWith({});
    form->SpeedButton1->click();
    ASSERT_EQ(previews.previews.size(), 2u);
    EXPECT_EQ(previews.previews[1].title, "Shoot Offs: ");
    ASSERT_EQ(previews.previews[1].pages.pageCount(), 1);
    EXPECT_EQ(previews.previews[1].pages.pageTexts(0), header);
}

// Clicks a widget through the window system, as the mouse does: a window that a modal one blocks never
// sees the click.
void clickThroughWindow(QWidget* widget)
{
    QWidget* window = widget->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      widget->mapTo(window, widget->rect().center()));
}

// The sheet's preview over the form, which is modal: the preview's Close works while the form is open,
// and Print returns once the preview is closed.
TEST_F(ScoreForm, TheSheetPreviewIsClosedWhileTheFormIsOpen)
{
    startWith(sample);
    TQRmyPreviewInterface::Register();
    form->resize(1000, 600);
    bool printReturned = false, formOpenAfter = false;
    int tries = 0;
    QString title;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        TCustomPreview* preview = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<TCustomPreview*>(w);
                p && p->isVisible() && p->reportPrinter()->status() == report::ReportPrinter::Status::Finished)
                preview = p;
        if (!preview)
            return;
        title = preview->windowTitle();
        if (++tries <= 20) {
            clickThroughWindow(preview->SpeedButton1);
        } else {
            ADD_FAILURE() << "the preview's Close did nothing while the form was open";
            preview->close();
        }
    });
    QTimer::singleShot(0, form.get(), [&] {
        poll.start(20);
        clickThroughWindow(form->SpeedButton1); // Print: returns when the preview is closed
        printReturned = true;
        formOpenAfter = form->isVisible();
        script.expectMessage(ui::mtWarning, "Are you sure? (Closing won't update the match standings.)", ui::mrYes);
        form->BitBtn3->click();
    });
    form->setWindowModality(Qt::ApplicationModal);
    form->exec();
    poll.stop();
    report::registerPreviewInterface({});
    EXPECT_TRUE(printReturned);
    EXPECT_TRUE(formOpenAfter);
    EXPECT_EQ(title, "Shoot Offs: ");
    EXPECT_LE(tries, 1) << "closed by its first click";
}

// Score > "Enter Shootoff Score" on the open match: without a table it says what to do first; with one
// it refreshes the category cells, shows the form and frees it afterwards. The match is made and opened as
// the director opens one, and its shoot-off rows are written as another workstation writes them.
class EnterCommand : public AwardWindow {
protected:
    void TearDown() override
    {
        delete SOReport;
        AwardWindow::TearDown();
    }

    // Makes and opens a Local Big Bore match of cards, with an empty shoot-off table, then writes rows into
    // that table through a connection of its own.
    void openWithRows(const std::vector<CardSpec>& cards, const std::vector<Row>& rows)
    {
        MatchSettings s = settingsOf({MatchLevel::Local, true, 1, 1, 3});
        s.HasBB = true;
        openMatchOf(s, true, cards);
        db::Session session("ShootOffRowWriter");
        db::Database database(&session, "ShootOffRowWriterDb");
        database.setParams({"Path=" + folder});
        db::Table t(&database, "ShootOff.db");
        t.open();
        writeRows(t, rows, *dm);
    }
};

TEST_F(EnterCommand, ShowsTheFormOnTheShootOffTable)
{
    openWithRows({{"Able", "BB", "P", "A", 38}, {"Baker", "BB", "P", "A", 38}}, sample);
    TMainForm& main = *form;

    QString records;
    bool updateEnabled = true;
    script.expectModal("SOffScoreForm", [&](QDialog& d) {
        auto& f = static_cast<TSOffScoreForm&>(d);
        records = f.Panel3->text();
        updateEnabled = f.BitBtn1->isEnabled();
        EXPECT_EQ(f.windowState() & Qt::WindowMaximized, Qt::WindowMaximized);
        // A look at the form on the sample table, kept when a folder for screenshots is named.
        f.showNormal();
        f.resize(1100, 420);
        f.findChild<QToolButton*>("ToolButton3")->click();
        f.show();
        QApplication::processEvents();
        QTemporaryDir scratch;
        const QString named = qEnvironmentVariable("VENDRO_SCREENSHOTS");
        const QString folder = named.isEmpty() ? scratch.path() : named;
        EXPECT_TRUE(named.isEmpty() ? scratch.isValid() : QDir().mkpath(folder));
        EXPECT_TRUE(f.grab().save(QDir(folder).filePath(QStringLiteral("shootoff-scores.png"))));
        f.findChild<QToolButton*>("ToolButton1")->click();
        script.expectMessage(ui::mtWarning, "Are you sure? (Closing won't update the match standings.)", ui::mrYes);
        f.BitBtn3->click();
        return f.result();
    });
    main.EnterShootoff1Click(main.EnterShootoff1);
    script.verify();
    EXPECT_EQ(records, "Records: 12");
    EXPECT_FALSE(updateEnabled);
    EXPECT_EQ(main.EventHighScores[10][0], 38) << "the cells were refreshed from the cards";
    EXPECT_EQ(SOffScoreForm, nullptr);
    EXPECT_FALSE(dm->SOffTable->active());

    ASSERT_TRUE(QFile::remove(dm->SOffTable->filePath()));
    script.expectMessage(ui::mtWarning, "You need to build the shoot off table first.");
    main.EnterShootoff1Click();
    script.verify();
}

} // namespace
