/*
 * Runs the modal form in which shoot-off stages and ranks are typed, analysed and accepted. The
 * kind and event buttons build a filter text that is put on the shoot-off table and, when it is
 * open, on the SortQ query behind the "Analysis" page. "Analyze" enables "Update"; an edit other
 * than a rank, a removal of ties or a return from the print preview disables it again. Closing
 * passes through done(), which lets the form go only after "Update" or a confirmed "Close" has set
 * MayClose. Both data sets are shared with the main window, so those two commands take the filters
 * off first.
 */
#include "shootoff/SOffScores.h"

#include "data/MatchData.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Types.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormInstance.h"
#include "shootoff/SOReport.h"
#include "shootoff/work/ShootOffAnalysis.h"
#include "shootoff/work/TieRemoval.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

// Made and deleted by the command that shows the form, and null between uses.
TSOffScoreForm* SOffScoreForm = nullptr;

namespace {

db::Table& soffTable() { return *DataModule1->SOffTable; }
db::Query& sortQ() { return *DataModule1->SortQ; }

// A data set shown whole: no filter text, no record filter, filtering off.
void unfilter(db::DataSet& set)
{
    set.setFilter(QString());
    set.setOnFilterRecord(nullptr);
    set.setFiltered(false);
}

// The set is closed while its filter is taken off, then opened again with all its rows.
void reopenUnfiltered(db::DataSet& set)
{
    set.close();
    unfilter(set);
    set.open();
}

// The stage and rank columns take what can be shot or placed; anything else is refused with a word.
bool acceptedValue(const db::Field& field, const QVariant& value)
{
    // A stage is known by the number behind the R. "Ram" also begins with R, but "am" reads as 0,
    // so the animal counts pass unchecked.
    const QString name = field.fieldName();
    const bool rank = name.compare(QLatin1String("Rank"), Qt::CaseInsensitive) == 0;
    const bool stage = !rank && name.size() >= 2 && name.at(0).toUpper() == QLatin1Char('R')
                       && name.mid(1).toInt() >= 1 && name.mid(1).toInt() <= 10;
    if (!rank && !stage)
        return true;
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return true; // a blank stage counts 0, a blank rank is no rank
    bool number = false;
    const double v = text.toDouble(&number);
    const bool fits = number && std::isfinite(v) && v >= 0 && v <= 999 && (!rank || v == std::floor(v));
    if (!fits)
        ui::MessageDlg(rank ? QStringLiteral("A rank must be a whole number from 0 to 999.")
                            : QStringLiteral("A stage must be a number from 0 to 999."),
                       ui::mtWarning, ui::mbOK);
    return fits;
}

// Keeps the grid and its navigator off a table that a long command works through row by row.
class DetachedGrid {
public:
    // The source is noted before the body clears it. The destructor puts it back even when the
    // command throws, so the command needs only a block around it.
    explicit DetachedGrid(ui::DataGrid* grid) : grid_(grid), source_(grid->dataSource()) { grid_->setDataSource(nullptr); }
    ~DetachedGrid() { grid_->setDataSource(source_); }
    // A copy would put the source back at its own end, while the command may still be running.
    DetachedGrid(const DetachedGrid&) = delete;
    DetachedGrid& operator=(const DetachedGrid&) = delete;

private:
    ui::DataGrid* grid_;
    db::DataSource* source_;
};

} // namespace

// What a kind button sets: its Kind, the captions it gives event buttons (by place, 0 to 6) and the
// event buttons it leaves enabled.
struct TSOffScoreForm::KindRule {
    QString kind;
    // A place not listed keeps the caption the previous kind gave it. The caption becomes the
    // event filter, so a rule has to list each place it enables, except place 6, which no rule
    // renames.
    std::vector<std::pair<int, const char*>> captions;
    std::vector<int> enabled;
};

namespace {

// Covers places 0 to 5 in full, because HS, FS and FP rename some of them. The padding spaces are
// trimmed before a caption serves as an event.
const std::vector<std::pair<int, const char*>> rifleCaptions = {{0, "P"}, {1, "R"},  {2, "U"},
                                                                {3, "S"}, {4, "US"}, {5, "   UAS   "}};

} // namespace

TSOffScoreForm::TSOffScoreForm(const OpenMatch& match, const shootoff::CategoryCells& cells, QWidget* parent)
    : QDialog(parent), match_(match), cells_(cells)
{
    setObjectName(QStringLiteral("SOffScoreForm"));
    setWindowTitle(QStringLiteral("Shoot Off Scores"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    resize(937, 570);

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    // Makes both panels and the two speed buttons, so it runs before the panels are laid out.
    // FormCreate() comes last because it works on the buttons and on the grids.
    buildButtons();
    top->addWidget(Panel4);
    buildPages();
    top->addWidget(PageControl1, 1);
    top->addWidget(Panel1);
    FormCreate();
}

// The data sources live in the data module and outlast the form, so the grids let go of them
// before the widgets are destroyed.
TSOffScoreForm::~TSOffScoreForm()
{
    ExDBGrid1->setDataSource(nullptr);
    ExDBGrid2->setDataSource(nullptr);
}

void TSOffScoreForm::buildButtons()
{
    // The bottom panel: its three buttons are placed by FormResize.
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(35);
    // The panel's own resize drives the placing of its buttons, through eventFilter().
    Panel1->installEventFilter(this);
    // Each row pairs a member pointer with the looks of its button, so the loop can store the new
    // button in the right member.
    const struct {
        QPushButton* TSOffScoreForm::*button;
        const char* name;
        const char* caption;
        const char* hint;
        QStyle::StandardPixmap icon;
    } bottom[] = {
        {&TSOffScoreForm::BitBtn2, "BitBtn2", "Analyze", "Calculate positions -- you can do this manually too.",
         QStyle::SP_DialogApplyButton},
        {&TSOffScoreForm::BitBtn1, "BitBtn1", "Update", "Closes AND updates the program.", QStyle::SP_DialogOkButton},
        {&TSOffScoreForm::BitBtn3, "BitBtn3", "Close", "Closes but does not update the program with shootoff information.",
         QStyle::SP_DialogCloseButton}};
    for (const auto& b : bottom) {
        auto* button = new QPushButton(style()->standardIcon(b.icon), QString::fromLatin1(b.caption), Panel1);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setToolTip(QString::fromLatin1(b.hint));
        button->setGeometry(0, 5, 75, 25);
        button->setAutoDefault(false);
        // A click leaves the focus in the grid, so a value being typed there is posted by the button itself.
        button->setFocusPolicy(Qt::TabFocus);
        this->*b.button = button;
    }
    // There are no analysed places yet; only BitBtn2Click() turns the button on.
    BitBtn1->setEnabled(false);
    // "Update" and "Close" end the form with their modal result, unless the close is refused.
    // An edit that the press itself posts takes "Update" away again: then the press does nothing.
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        if (!PostPendingEdit() || !BitBtn1->isEnabled())
            return;
        // BitBtn1Click() sets MayClose as its last step, without which done() would refuse.
        if (ui::RunCommand([this] { BitBtn1Click(); }))
            done(ui::mrOk);
    });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { press(nullptr, [this] { BitBtn2Click(); }); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] {
        // Answering No leaves MayClose false, and done() then returns without closing, so the
        // answer need not be tested here.
        if (press(nullptr, [this] { BitBtn3Click(); }))
            done(ui::mrCancel);
    });

    // The top panel: the kind buttons above the event buttons.
    Panel4 = new QWidget(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFixedHeight(56);
    auto* rows = new QVBoxLayout(Panel4);
    rows->setContentsMargins(0, 1, 0, 1);
    rows->setSpacing(0);
    auto toolBar = [this, rows](const char* name, const QColor& colour) {
        auto* bar = new QWidget(Panel4);
        bar->setObjectName(QString::fromLatin1(name));
        bar->setFixedHeight(27);
        bar->setAutoFillBackground(true);
        QPalette p = bar->palette();
        p.setColor(QPalette::Window, colour);
        bar->setPalette(p);
        auto* line = new QHBoxLayout(bar);
        line->setContentsMargins(2, 3, 2, 3);
        line->setSpacing(0);
        rows->addWidget(bar);
        return std::pair{bar, line};
    };
    auto [kindBar, kindLine] = toolBar("ToolBar1", QColor(0x00, 0x80, 0x80));
    auto [eventBar, eventLine] = toolBar("ToolBar2", QColor(0x00, 0x80, 0x00));
    ToolBar1 = kindBar;
    ToolBar2 = eventBar;
    KindGroup = new QButtonGroup(this);
    KindGroup->setObjectName(QStringLiteral("KindGroup"));
    KindGroup->setExclusive(true);
    EventGroup = new QButtonGroup(this);
    EventGroup->setObjectName(QStringLiteral("EventGroup"));
    EventGroup->setExclusive(true);
    auto toolButton = [](QWidget* bar, const char* name, const QString& caption, int width) {
        auto* b = new QToolButton(bar);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setFixedSize(width, 21);
        return b;
    };
    // A check button of a group, 4 pixels after the one before it; a press remembers the button that was
    // down, for a press that does nothing.
    auto checkButton = [this, toolButton](QWidget* bar, QHBoxLayout* line, QButtonGroup* group, const char* name,
                                          const char* caption) {
        if (!group->buttons().isEmpty())
            line->addSpacing(4);
        QToolButton* b = toolButton(bar, name, QString::fromLatin1(caption), 44);
        b->setCheckable(true);
        group->addButton(b);
        line->addWidget(b);
        // pressed comes before the click changes the check state, so the group still names the
        // button that was down. It is null when none was.
        connect(b, &QToolButton::pressed, this, [this, group] { pressedBefore_ = group->checkedButton(); });
        return b;
    };
    const struct {
        QToolButton* TSOffScoreForm::*button;
        const char* name;
        const char* caption;
        void (TSOffScoreForm::*handler)();
    } kinds[] = {{&TSOffScoreForm::ToolButton1, "ToolButton1", "   ALL   ", &TSOffScoreForm::ToolButton1Click},
                 {&TSOffScoreForm::ToolButton3, "ToolButton3", "BB", &TSOffScoreForm::ToolButton3Click},
                 {&TSOffScoreForm::ToolButton5, "ToolButton5", "HS", &TSOffScoreForm::ToolButton5Click},
                 {&TSOffScoreForm::ToolButton7, "ToolButton7", "SB", &TSOffScoreForm::ToolButton7Click},
                 {&TSOffScoreForm::ToolButton29, "ToolButton29", "FS", &TSOffScoreForm::ToolButton29Click},
                 {&TSOffScoreForm::ToolButton9, "ToolButton9", "FP", &TSOffScoreForm::ToolButton9Click},
                 {&TSOffScoreForm::ToolButton11, "ToolButton11", "AP", &TSOffScoreForm::ToolButton11Click},
                 {&TSOffScoreForm::ToolButton13, "ToolButton13", "NS", &TSOffScoreForm::ToolButton13Click}};
    for (const auto& k : kinds) {
        QToolButton* b = checkButton(kindBar, kindLine, KindGroup, k.name, k.caption);
        this->*k.button = b;
        // The handler is copied into the lambda because the local table it comes from is gone by
        // the time of a click.
        connect(b, &QToolButton::clicked, this, [this, h = k.handler] { press(KindGroup, [this, h] { (this->*h)(); }); });
    }
    kindLine->addSpacing(60);
    SpeedButton2 = toolButton(kindBar, "SpeedButton2", QStringLiteral("Remove the Reverse Animal Count Ties"), 250);
    SpeedButton2->setAutoRaise(true);
    kindLine->addWidget(SpeedButton2);
    kindLine->addStretch(1);
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { press(nullptr, [this] { SpeedButton2Click(); }); });

    const struct {
        QToolButton* TSOffScoreForm::*button;
        const char* name;
        const char* caption;
    } events[] = {{&TSOffScoreForm::ToolButton14, "ToolButton14", "P"},    {&TSOffScoreForm::ToolButton16, "ToolButton16", "R"},
                  {&TSOffScoreForm::ToolButton18, "ToolButton18", "U"},    {&TSOffScoreForm::ToolButton20, "ToolButton20", "S"},
                  {&TSOffScoreForm::ToolButton22, "ToolButton22", "US"},   {&TSOffScoreForm::ToolButton24, "ToolButton24", "  UAS   "},
                  {&TSOffScoreForm::ToolButton27, "ToolButton27", "USIS"}};
    for (const auto& e : events) {
        QToolButton* b = checkButton(eventBar, eventLine, EventGroup, e.name, e.caption);
        this->*e.button = b;
        // The button itself is passed on, not its event, since the kind buttons change the
        // captions while the form is open.
        connect(b, &QToolButton::clicked, this, [this, b] { press(EventGroup, [this, b] { EventButtonClick(b); }); });
    }
    eventLine->addSpacing(60);
    SpeedButton1 = toolButton(eventBar, "SpeedButton1", QStringLiteral("Print"), 80);
    SpeedButton1->setAutoRaise(true);
    eventLine->addWidget(SpeedButton1);
    eventLine->addStretch(1);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { press(nullptr, [this] { SpeedButton1Click(); }); });
}

void TSOffScoreForm::buildPages()
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet1, QStringLiteral("Data"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Analysis"));
    // Connected after the pages are added, so the signal sent for the first page does not reach
    // the handler while the grids are still missing.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });

    const Qt::Alignment centred = Qt::AlignCenter;
    // The columns of both grids; the animal counts are centred on the "Data" page only.
    auto columns = [centred](bool data) {
        const Qt::Alignment animal = data ? centred : Qt::AlignLeft | Qt::AlignVCenter;
        QList<ui::GridColumn> list{{"TROVAnumber", "TROVA", 50},
                                   {"Kind", {}, 30},
                                   {"Event", {}, 45},
                                   {"ClassNumber", {}, 0, Qt::AlignLeft | Qt::AlignVCenter, false},
                                   {"Class"},
                                   {"Shooter", {}, 120},
                                   {"Pistol", {}, 90},
                                   {"Chicken", {}, 50, animal},
                                   {"Pig", {}, 50, animal},
                                   {"Turkey", {}, 50, animal},
                                   {"Ram", {}, 50, animal},
                                   {"Total", "Score", 50, centred}};
        // The names have to stay R1 to R10, and Rank below, because acceptedValue() recognises the
        // columns it checks by them.
        for (int stage = 1; stage <= 10; ++stage)
            list.append({QStringLiteral("R%1").arg(stage), {}, 50, centred});
        list.append({"Rank", {}, 50, centred});
        list.append({"Champion", {}, 0, Qt::AlignLeft | Qt::AlignVCenter, false});
        list.append({"Include", {}, 0, Qt::AlignLeft | Qt::AlignVCenter, false});
        // Both grids get this column; FormCreate() then shows or hides it according to the kind of
        // match.
        list.append({"InState", {}, data ? 0 : 38});
        return list;
    };
    auto grid = [](QWidget* page, const char* name, db::DataSource* source, const QList<ui::GridColumn>& list) {
        auto* g = new ui::DataGrid(page);
        g->setObjectName(QString::fromLatin1(name));
        g->setRowHeight(17);
        g->setFillWidth(true);
        g->setColumns(list);
        g->setDataSource(source);
        g->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        return g;
    };
    auto* dataLayout = new QVBoxLayout(TabSheet1);
    dataLayout->setContentsMargins(0, 0, 0, 0);
    dataLayout->setSpacing(0);
    ExDBGrid1 = grid(TabSheet1, "ExDBGrid1", DataModule1->SOffTblSrc, columns(true));
    ExDBGrid1->setReadOnly(false);
    ExDBGrid1->setOnValidate([this](const db::Field& field, const QVariant& value) {
        // A refused value changes nothing, so it leaves before "Update" is touched. A rank typed
        // after the analysis is kept and can be taken over as it is.
        if (!acceptedValue(field, value))
            return false;
        // The places stand on the values analysed: any edit but a Rank typed by hand wants a new analysis.
        if (field.fieldName().compare(QLatin1String("Rank"), Qt::CaseInsensitive) != 0)
            BitBtn1->setEnabled(false);
        return true;
    });
    // The cell being edited stands out from its row.
    ExDBGrid1->setOnCellAttribute([this](const ui::GridCell& cell, ui::CellColors& colors) {
        // The index is invalid when the grid has no current cell. Row and column must both match,
        // or the whole row would be coloured.
        const QModelIndex at = ExDBGrid1->currentIndex();
        if (cell.selected && at.isValid() && at.row() == cell.row && cell.field
            && ExDBGrid1->columnOf(cell.field->fieldName()) == at.column()) {
            colors.background = QColor(0x80, 0x00, 0x00);
            colors.text = Qt::white;
        }
    });
    dataLayout->addWidget(ExDBGrid1, 1);
    Panel3 = new QLabel(TabSheet1);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFixedHeight(26);
    Panel3->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel3->setAlignment(Qt::AlignCenter);
    QFont bold = Panel3->font();
    bold.setBold(true);
    Panel3->setFont(bold);
    DBNavigator1 = new ui::DataNavigator(Panel3);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->setDataSource(DataModule1->SOffTblSrc);
    DBNavigator1->setEditButtons(true);
    DBNavigator1->move(24, 2);
    DBNavigator1->setFixedHeight(22);
    DBNavigator1->adjustSize();
    // A deleted row changes the count the panel shows.
    connect(DBNavigator1, &ui::DataNavigator::clicked, this, [this](ui::DataNavigator::Button b) {
        if (b == ui::DataNavigator::Delete)
            ShowRecordCount();
    });
    dataLayout->addWidget(Panel3);

    auto* analysisLayout = new QVBoxLayout(TabSheet2);
    analysisLayout->setContentsMargins(0, 0, 0, 0);
    analysisLayout->setSpacing(0);
    ExDBGrid2 = grid(TabSheet2, "ExDBGrid2", DataModule1->SortQSrc, columns(false));
    // Values are typed on the "Data" page only, where the validator above checks them.
    ExDBGrid2->setReadOnly(true);
    ExDBGrid2->setAlternateRowColor(QColor(0xF7, 0xF4, 0x9F));
    analysisLayout->addWidget(ExDBGrid2, 1);
    Panel5 = new QWidget(TabSheet2);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    Panel5->setFixedHeight(26);
    auto* panel5Layout = new QHBoxLayout(Panel5);
    panel5Layout->setContentsMargins(24, 2, 2, 2);
    DBNavigator2 = new ui::DataNavigator(Panel5);
    DBNavigator2->setObjectName(QStringLiteral("DBNavigator2"));
    DBNavigator2->setDataSource(DataModule1->SortQSrc);
    panel5Layout->addWidget(DBNavigator2);
    panel5Layout->addStretch(1);
    analysisLayout->addWidget(Panel5);
}

// Only watches: the event is passed on in any case, so Panel1 still handles its own resize.
bool TSOffScoreForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Panel1 && event->type() == QEvent::Resize)
        FormResize();
    return QDialog::eventFilter(watched, event);
}

// FormActivate() has to come before the form is shown, because "Update" and "Close" rely on the
// SortQ state it notes.
int TSOffScoreForm::Execute()
{
    FormActivate();
    setWindowState(windowState() | Qt::WindowMaximized);
    return ui::ShowModal(*this);
}

// The order here is the place number used by KindRule: 0 is ToolButton14 and 6 is ToolButton27.
// Moving an entry would put captions on the wrong buttons.
QList<QToolButton*> TSOffScoreForm::eventButtons() const
{
    return {ToolButton14, ToolButton16, ToolButton18, ToolButton20, ToolButton22, ToolButton24, ToolButton27};
}

void TSOffScoreForm::FormCreate()
{
    ExDBGrid1->setColumnShown(QStringLiteral("InState"), StateMatch());
    ExDBGrid2->setColumnShown(QStringLiteral("InState"), StateMatch());
    FormResize();
    MayClose = false;
    // Setting the check from code sends no clicked signal, so the lines below do by hand what
    // ToolButton1Click() does for the filter and the event buttons.
    ToolButton1->setChecked(true);
    KindFilter.clear();
    EventFilter.clear();
    FilterCaption.clear();
    reopenUnfiltered(soffTable());
    DisableEventButtons();
    RaiseEventButtons();
}

// Notes whether SortQ is open at this moment, for "Update" and "Close" to go by. It runs again
// after the print preview, so "Update" then needs a new analysis.
void TSOffScoreForm::FormActivate()
{
    SortQWasActive = sortQ().active();
    BitBtn1->setEnabled(false);
    ShowRecordCount();
}

void TSOffScoreForm::ShowRecordCount()
{
    // A closed table is shown as 0 records and not asked for its count.
    Panel3->setText(QStringLiteral("Records: %1").arg(soffTable().active() ? soffTable().recordCount() : 0));
}

// "Update" stands in the middle with the others 32 pixels to each side. In a panel 937 wide, with
// buttons of 75, they start at 431, 324 for "Analyze" and 538 for "Close".
void TSOffScoreForm::FormResize()
{
    const int w = Panel1->width();
    BitBtn1->move(w / 2 - BitBtn1->width() / 2, 5);
    BitBtn2->move(BitBtn1->x() - BitBtn2->width() - 32, 5);
    BitBtn3->move(BitBtn1->x() + BitBtn1->width() + 32, 5);
}

// MayClose is set only by "Update" and by a confirmed "Close", so the close button of the title
// bar and the Escape key are refused.
void TSOffScoreForm::FormCloseQuery(bool& CanClose)
{
    CanClose = MayClose;
    if (sortQ().active())
        sortQ().close();
}

void TSOffScoreForm::FormClose()
{
    hide();
}

// QDialog ends accept(), reject() and a close from the title bar here, which makes this the one
// gate. Returning early keeps the modal loop running.
void TSOffScoreForm::done(int result)
{
    bool canClose = false;
    FormCloseQuery(canClose);
    if (!canClose)
        return;
    FormClose();
    QDialog::done(result);
}

// A false result makes the calling button drop its command, so no command runs while a refused
// value is still in the grid.
bool TSOffScoreForm::PostPendingEdit()
{
    return ExDBGrid1->postEdit();
}

// The edit is posted first because most handlers close and reopen the table under the grid. If it
// is refused, the click has already checked the new button, so the group goes back to the one that
// was down. The result tells whether the command ran through.
bool TSOffScoreForm::press(QButtonGroup* group, const std::function<void()>& handler)
{
    if (!PostPendingEdit()) {
        if (group)
            restoreButton(group, pressedBefore_);
        return false;
    }
    return ui::RunCommand(handler);
}

void TSOffScoreForm::restoreButton(QButtonGroup* group, QAbstractButton* before)
{
    if (before) {
        before->setChecked(true);
        return;
    }
    // An exclusive group does not let its checked button be unchecked, so the rule is lifted for
    // the loop and set again after it.
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons())
        b->setChecked(false);
    group->setExclusive(true);
}

void TSOffScoreForm::ApplyFilter(const QString& Text)
{
    for (db::DataSet* set : {static_cast<db::DataSet*>(&soffTable()), static_cast<db::DataSet*>(&sortQ())}) {
        // SortQ is filtered only when it is already open: opening it here would run whatever query
        // text it happens to hold. The table is opened in any case.
        if (set != &soffTable() && !set->active())
            continue;
        set->close();
        set->setFilter(Text);
        set->setOnFilterRecord(nullptr);
        set->setFiltered(true);
        set->open();
    }
}

void TSOffScoreForm::DisableEventButtons()
{
    for (QToolButton* b : eventButtons())
        b->setEnabled(false);
}

void TSOffScoreForm::EnableEventButtons()
{
    for (QToolButton* b : eventButtons())
        b->setEnabled(true);
}

void TSOffScoreForm::RaiseEventButtons()
{
    restoreButton(EventGroup, nullptr);
}

// Back to all rows and no Kind. The event buttons go off because EventFilter starts with " AND "
// and makes a valid filter only behind a Kind.
void TSOffScoreForm::ToolButton1Click()
{
    KindFilter.clear();
    EventFilter.clear();
    FilterCaption.clear();
    reopenUnfiltered(soffTable());
    if (sortQ().active())
        reopenUnfiltered(sortQ());
    // Removing ties is offered only while all rows are shown; choosing a kind turns it off.
    SpeedButton2->setEnabled(true);
    ShowRecordCount();
    DisableEventButtons();
    RaiseEventButtons();
}

// Shared by the six kind buttons of the sanctioned disciplines. The captions are set before a
// button can be pressed, since EventButtonClick() reads the event from them.
void TSOffScoreForm::kindClick(const KindRule& rule)
{
    const QList<QToolButton*> buttons = eventButtons();
    for (const auto& [place, caption] : rule.captions)
        buttons[place]->setText(QString::fromLatin1(caption));
    // Goes over every place, so what the previous kind enabled and this rule does not list is
    // turned off.
    for (int place = 0; place < buttons.size(); ++place)
        buttons[place]->setEnabled(std::find(rule.enabled.begin(), rule.enabled.end(), place) != rule.enabled.end());
    // A new kind starts without an event: the buttons are raised here and EventFilter is emptied
    // below, and the two have to agree.
    RaiseEventButtons();
    SpeedButton2->setEnabled(false);
    KindFilter = QStringLiteral("(Kind = %1)").arg(db::quoted(rule.kind));
    EventFilter.clear();
    FilterCaption = rule.kind;
    ApplyFilter(KindFilter);
    ShowRecordCount();
}

void TSOffScoreForm::ToolButton3Click() { kindClick({QStringLiteral("BB"), rifleCaptions, {0, 1, 2, 3, 4, 5}}); }
void TSOffScoreForm::ToolButton7Click() { kindClick({QStringLiteral("SB"), rifleCaptions, {0, 1, 2, 3, 4, 5}}); }
// The only kind that enables place 6, the USIS button.
void TSOffScoreForm::ToolButton11Click() { kindClick({QStringLiteral("AP"), rifleCaptions, {0, 1, 2, 3, 4, 5, 6}}); }
void TSOffScoreForm::ToolButton5Click() { kindClick({QStringLiteral("HS"), {{0, "UHS"}, {5, " UASHS "}}, {0, 5}}); }
void TSOffScoreForm::ToolButton29Click() { kindClick({QStringLiteral("FS"), {{0, "UFS"}, {5, " UASFS "}}, {0, 5}}); }
// P and PAS sit on the fourth and fifth buttons here, so the first button, which reads P for BB,
// stays off.
void TSOffScoreForm::ToolButton9Click() { kindClick({QStringLiteral("FP"), {{3, "P"}, {4, " PAS "}}, {3, 4}}); }

// The rows of the non-sanctioned events: their Kinds are N1 to N4 and they have no event to narrow to.
void TSOffScoreForm::ToolButton13Click()
{
    QStringList kinds;
    for (int n = 1; n <= 4; ++n)
        kinds << QStringLiteral("(Kind = %1)").arg(db::quoted(QStringLiteral("N%1").arg(n)));
    SpeedButton2->setEnabled(false);
    // The outer brackets keep the four alternatives one term if another condition is joined to
    // them.
    KindFilter = QLatin1Char('(') + kinds.join(QLatin1String(" or ")) + QLatin1Char(')');
    EventFilter.clear();
    FilterCaption = QStringLiteral("NS");
    DisableEventButtons();
    RaiseEventButtons();
    ApplyFilter(KindFilter);
    ShowRecordCount();
}

// Narrows the chosen Kind: with BB down, the U button leaves the rows whose Kind is BB and whose
// Event is U. The caption must therefore be the exact event name once trimmed.
void TSOffScoreForm::EventButtonClick(QToolButton* button)
{
    const QString event = button->text().trimmed();
    EventFilter = QStringLiteral(" AND (Event = %1)").arg(db::quoted(event));
    FilterCaption += QStringLiteral(": ") + event;
    ApplyFilter(KindFilter + EventFilter);
    ShowRecordCount();
}

// Stars are dropped, not used as wildcards: "*uas*" accepts a field that reads exactly UAS, in
// upper or lower case. A pattern with nothing left in it accepts no row.
bool TSOffScoreForm::FilterExactText(db::DataSet& DataSet) const
{
    QString pattern = FilterValue;
    pattern.remove(QLatin1Char('*'));
    pattern = pattern.left(255).toUpper();
    if (pattern.isEmpty())
        return false;
    return DataSet.fieldByName(FilterField)->asString().toUpper() == pattern;
}

// Writes no results itself: the command that called Execute() does that after mrOk. Here the table
// is brought back to all its rows, so that no kind or event filter still lies on it.
void TSOffScoreForm::BitBtn1Click()
{
    if (sortQ().active())
        sortQ().close();
    sortQ().setSql(QStringLiteral("Select * from shootoff order by Kind ASC, Event ASC, Total DESC, Rank ASC"));
    unfilter(sortQ());
    if (SortQWasActive)
        sortQ().open();
    reopenUnfiltered(soffTable());
    // Set last, so an error in the steps above leaves the form open.
    MayClose = true;
}

void TSOffScoreForm::BitBtn2Click()
{
    {
        ui::BusyCursor busy;
        // The block ends before the filters and pages are changed, so the grid has its source back
        // by then.
        DetachedGrid detached(ExDBGrid1);
        // With no button down but ALL, the text is empty and asks for no narrowing.
        const QString filter = EventFilter.isEmpty() ? KindFilter : KindFilter + EventFilter;
        shootoff::AnalyzeShootOffs(*DataModule1, match_, cells_.EventHighScores, filter);
    }
    // Without a Kind, this puts the table and an open SortQ back to all rows and brings the event
    // buttons in line.
    if (KindFilter.isEmpty())
        ToolButton1Click();
    ShowRecordCount();
    // Reached only when the analysis returned without an error.
    BitBtn1->setEnabled(true);
    PageControl1->setCurrentWidget(TabSheet2);
    // Called directly because the page sends its signal only on a change, and "Analysis" may
    // already be the current page.
    PageControl1Change();
}

// press() has posted any value still being typed, so the edits stay in the shoot-off table;
// closing this way only leaves the score cards untouched.
void TSOffScoreForm::BitBtn3Click()
{
    const bool reopen = SortQWasActive;
    if (sortQ().active())
        sortQ().close();
    unfilter(sortQ());
    if (reopen)
        sortQ().open();
    reopenUnfiltered(soffTable());
    // Any result but Yes keeps the form open.
    MayClose = ui::MessageDlg(QStringLiteral("Are you sure? (Closing won't update the match standings.)"),
                              ui::mtWarning, ui::mbYesNo)
               == ui::mrYes;
}

// Print and the removal of ties work on the shoot-off table, which the first page shows, so both
// buttons are hidden on the other.
void TSOffScoreForm::PageControl1Change()
{
    const bool data = PageControl1->currentIndex() == 0;
    SpeedButton1->setVisible(data);
    SpeedButton2->setVisible(data);
}

void TSOffScoreForm::SpeedButton1Click()
{
    TSOReport* sheet = ui::formInstance(SOReport, parentWidget());
    // The title names the filter in force, "BB: U" for example, and the sheet gets the rows that
    // same filter leaves.
    sheet->reportTitle = QStringLiteral("Shoot Offs: ") + FilterCaption;
    sheet->setTable(soffTable());
    sheet->show();
    // The form has the focus back from the preview.
    FormActivate();
}

void TSOffScoreForm::SpeedButton2Click()
{
    // Declared outside the block so that the count outlives it; the grid has its source back
    // before the panel is updated.
    int left = 0;
    {
        ui::BusyCursor busy;
        DetachedGrid detached(ExDBGrid1);
        left = shootoff::RemoveAnimalCountTies(*DataModule1, match_, cells_);
    }
    BitBtn1->setEnabled(false); // the places analysed may stand on rows now gone
    Panel3->setText(QStringLiteral("Records: %1").arg(left));
}
