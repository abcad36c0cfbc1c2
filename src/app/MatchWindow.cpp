/*
 * Builds and runs the frame of a standings window from a layout row and the open match. The
 * constructor calls build, which makes a page with grids and navigators for each tab, and then
 * FormCreate, which sets columns, tab names and visibility from the match. Entries of
 * layout_.tabs, tabs_ and the pages of PageControl1 share one index, and the methods rely on it.
 * Once shown inside an MDI child, the window follows that child's activation, and tab changes and
 * activation both lead to PageControl1Change, which writes the header.
 */
#include "app/MatchWindow.h"

#include "app/Main.h"
#include "data/MatchData.h"
#include "platform/db/DataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MdiChild.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;

// FormCreate looks up the column named "Converted" to show, hide or size it, so that name has to
// stay in both column lists.
QList<ui::GridColumn> standingsColumns()
{
    return {{"Class"},
            {"Shooter", {}, 200},
            {"Pistol"},
            {"Chicken", "C", 0, right},
            {"Pig", "P", 0, right},
            {"Turkey", "T", 0, right},
            {"Ram", "R", 0, right},
            {"Total", {}, 0, right},
            {"Converted", "Conv", 74, right},
            {"ShootOff", "SO"},
            {"Notes"}};
}

QList<ui::GridColumn> nonSanctionedColumns()
{
    return {{"Shooter", {}, 200},      {"Pistol", "Firearm", 179}, {"Chicken", "C", 74, right},
            {"Pig", "P", 74, right},   {"Turkey", "T", 74, right}, {"Ram", "R", 74, right},
            {"Total", {}, 74, right},  {"Converted", "Conv", 74, right}, {"ShootOff", "SO", 74}};
}

} // namespace

// Layout and match are kept as copies, so later changes to the caller's objects don't reach this
// window. build must come before FormCreate, which walks the tabs_ that build fills.
TMatchWindow::TMatchWindow(const StandingsLayout& layout, const OpenMatch& match, QWidget* parent)
    : QWidget(parent),
      layout_(layout),
      match_(match)
{
    setObjectName(layout_.objectName);
    setWindowTitle(layout_.caption);
    build();
    FormCreate(this);
}

TMatchWindow::~TMatchWindow() = default;

void TMatchWindow::build()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    Panel1 = new QPushButton(layout_.header, this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFlat(true);
    QFont headerFont(QStringLiteral("Arial"), 12);
    headerFont.setBold(true);
    Panel1->setFont(headerFont);
    Panel1->setMinimumHeight(28);
    connect(Panel1, &QPushButton::clicked, this, [this] { Panel1Click(Panel1); });
    outer->addWidget(Panel1);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // A narrow window scrolls its tabs rather than widening itself for them.
    PageControl1->setUsesScrollButtons(true);
    outer->addWidget(PageControl1, 1);

    // Numbers the grid and navigator pairs through the whole window, while TabSheet and OutOfState
    // names follow the tab. If each tab has an out-of-state part, tab 1 holds ExDBGrid1 and
    // ExDBGrid2, and tab 2 starts at ExDBGrid3.
    int number = 1;
    for (int t = 0; t < layout_.tabs.size(); ++t) {
        const StandingsTab& tab = layout_.tabs[t];
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("TabSheet%1").arg(t + 1));
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(2, 2, 2, 2);
        pageLayout->setSpacing(2);
        TabWidgets widgets;
        widgets.grid = makeGrid(page, tab.source, number);
        // The number goes up only here, after the grid has used it, so a grid and its navigator
        // carry the same one.
        widgets.navigator = makeNavigator(page, widgets.grid, number++);
        pageLayout->addWidget(widgets.grid, 2);
        pageLayout->addWidget(widgets.navigator);
        // Without an out-of-state source the three out pointers stay null, and code that walks
        // tabs_ has to allow for that.
        if (!tab.outOfStateSource.isEmpty()) {
            widgets.outPart = new QWidget(page);
            widgets.outPart->setObjectName(QStringLiteral("OutOfState%1").arg(t + 1));
            auto* outLayout = new QVBoxLayout(widgets.outPart);
            outLayout->setContentsMargins(0, 0, 0, 0);
            outLayout->setSpacing(2);
            auto* caption = new QLabel(QStringLiteral("Out of State"), widgets.outPart);
            QFont bold = caption->font();
            bold.setBold(true);
            caption->setFont(bold);
            outLayout->addWidget(caption);
            widgets.outGrid = makeGrid(widgets.outPart, tab.outOfStateSource, number);
            widgets.outNavigator = makeNavigator(widgets.outPart, widgets.outGrid, number++);
            outLayout->addWidget(widgets.outGrid, 1);
            outLayout->addWidget(widgets.outNavigator);
            // Stretch 1 against the 2 of the main grid: with both showing, the main grid gets
            // about two thirds of the spare height.
            pageLayout->addWidget(widgets.outPart, 1);
        }
        // Appended in step with addTab, which keeps the index in tabs_ equal to the page index.
        tabs_.append(widgets);
        PageControl1->addTab(page, tab.caption);
    }
    // Connected after the loop, because adding the first tab makes it current and would replace
    // the header's starting caption at once.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(PageControl1); });
    // Tiled in a small frame, a window may be narrower than its columns: the grids then scroll.
    setMinimumSize(240, 160);
    resize(760, 420);
}

ui::DataGrid* TMatchWindow::makeGrid(QWidget* parent, const QString& source, int number)
{
    auto* grid = new ui::DataGrid(parent);
    grid->setObjectName(QStringLiteral("ExDBGrid%1").arg(number));
    QFont font(QStringLiteral("Arial"), 9);
    grid->setFont(font);
    QFont titles = font;
    titles.setBold(true);
    grid->horizontalHeader()->setFont(titles);
    grid->setRowHeight(layout_.nonSanctioned ? 17 : 19);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette palette = grid->palette();
    palette.setColor(QPalette::Highlight, QColor(0, 0, 128));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    // Gives the cells the window's own background, so the grid blends into its page.
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    grid->setPalette(palette);
    grid->setFillWidth(true);
    grid->setColumns(layout_.nonSanctioned ? nonSanctionedColumns() : standingsColumns());
    // With no data module the grid gets a null source, and its navigator, which copies the source
    // from the grid, gets the same.
    grid->setDataSource(DataModule1 ? DataModule1->dataSource(source) : nullptr);
    return grid;
}

ui::DataNavigator* TMatchWindow::makeNavigator(QWidget* parent, ui::DataGrid* grid, int number)
{
    auto* navigator = new ui::DataNavigator(parent);
    navigator->setObjectName(QStringLiteral("DBNavigator%1").arg(number));
    navigator->setDataSource(grid->dataSource());
    connect(navigator, &ui::DataNavigator::clicked, this, [this, navigator] { NavigatorClick(navigator); });
    return navigator;
}

ui::DataGrid* TMatchWindow::grid(int tab, bool outOfState) const
{
    // An index outside the tabs gives nullptr, and so does a tab without an out-of-state part when
    // that part is asked for.
    if (tab < 0 || tab >= tabs_.size())
        return nullptr;
    return outOfState ? tabs_[tab].outGrid : tabs_[tab].grid;
}

ui::DataNavigator* TMatchWindow::navigator(int tab, bool outOfState) const
{
    if (tab < 0 || tab >= tabs_.size())
        return nullptr;
    return outOfState ? tabs_[tab].outNavigator : tabs_[tab].navigator;
}

QWidget* TMatchWindow::outOfStatePart(int tab) const
{
    return tab >= 0 && tab < tabs_.size() ? tabs_[tab].outPart : nullptr;
}

// Lists the grids in tab order, each main grid followed by its out-of-state twin where there is
// one.
QList<ui::DataGrid*> TMatchWindow::grids() const
{
    QList<ui::DataGrid*> all;
    for (const TabWidgets& t : tabs_) {
        all << t.grid;
        if (t.outGrid)
            all << t.outGrid;
    }
    return all;
}

int TMatchWindow::tabIndex(const QString& caption) const
{
    for (int t = 0; t < PageControl1->count(); ++t)
        if (PageControl1->tabText(t) == caption)
            return t;
    return -1;
}

void TMatchWindow::FormCreate(QObject*)
{
    // True for 60 and 80 rounds, false for 40.
    const bool showConverted = match_.Rounds > 40;
    for (int t = 0; t < tabs_.size(); ++t) {
        for (ui::DataGrid* g : {tabs_[t].grid, tabs_[t].outGrid}) {
            if (!g)
                continue;
            // MainForm is tested at each call rather than once here, since the grid keeps the
            // handler and may call it when no main form exists.
            g->setOnCellAttribute([](const ui::GridCell& cell, ui::CellColors& colors) {
                if (MainForm)
                    MainForm->MatchGridCellAttribute(cell, colors);
            });
            if (!layout_.tabs[t].alwaysHidden) {
                g->setColumnShown(QStringLiteral("Converted"), showConverted);
                if (showConverted)
                    g->setFieldWidth(QStringLiteral("Converted"), 74);
            } else {
                g->setColumnShown(QStringLiteral("Converted"), false);
            }
        }
    }
    if (layout_.nonSanctioned) {
        // Only the first four tabs have a club name. With the names "Vintage Rifle" and three
        // empty ones, the first tab is shown and the next three are hidden.
        for (int t = 0; t < tabs_.size() && t < 4; ++t) {
            const QString& name = match_.NSNames[size_t(t)];
            PageControl1->setTabText(t, name);
            PageControl1->setTabVisible(t, !name.isEmpty());
        }
    }
    // Comes last so that its hiding of alwaysHidden tabs wins over the visibility just set from
    // the names.
    FormResize(this);
}

// Applies the visibility that depends on the match and layout, not on the size, so it can be
// repeated without harm to the result.
void TMatchWindow::FormResize(QObject*)
{
    for (const TabWidgets& t : tabs_)
        if (t.outPart)
            t.outPart->setVisible(match_.StateMatch);
    for (int t = 0; t < layout_.tabs.size(); ++t)
        if (layout_.tabs[t].alwaysHidden)
            PageControl1->setTabVisible(t, false);
}

void TMatchWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A non-sanctioned window skips this on resizing; FormCreate has already run it once.
    if (!layout_.nonSanctioned)
        FormResize(this);
}

void TMatchWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The constructor can't do this binding, as the window is put into its MDI child later. The
    // flag is set only when a child is found, so a show before that leaves the next one to try
    // again, and later shows don't connect twice.
    if (activationBound_)
        return;
    if (auto* child = qobject_cast<ui::MdiChild*>(ui::mdiChildOf(this))) {
        activationBound_ = true;
        connect(child, &ui::MdiChild::activated, this, [this] { FormActivate(this); });
        // A child that is already active sent its signal before the connection was made, so the
        // first activation is run by hand.
        if (child->windowState() & Qt::WindowActive)
            FormActivate(this);
    }
}

void TMatchWindow::FormActivate(QObject*)
{
    PageControl1Change(this);
}

bool TMatchWindow::FormCloseQuery(QObject*)
{
    return true;
}

void TMatchWindow::PageControl1Change(QObject*)
{
    // The index is -1 when there is no current tab; the header then keeps its text. Otherwise the
    // prefix "Big Bore - " and a tab "Production" give "Big Bore - Production".
    const int t = PageControl1->currentIndex();
    if (t >= 0)
        Panel1->setText(layout_.headerPrefix + PageControl1->tabText(t));
}

void TMatchWindow::Panel1Click(QObject*)
{
    QMdiSubWindow* child = ui::mdiChildOf(this);
    // Only a window in its normal state is maximized; a click in a maximized or minimized one
    // changes nothing, nor does one outside an MDI child.
    if (child && !(child->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)))
        child->showMaximized();
}

void TMatchWindow::NavigatorClick(ui::DataNavigator* navigator)
{
    for (const TabWidgets& t : tabs_) {
        // The cells are painted on the viewport of the scroll area, so that is what has to be
        // updated.
        if (t.navigator == navigator)
            t.grid->viewport()->update();
        if (t.outNavigator == navigator)
            t.outGrid->viewport()->update();
    }
}

void TMatchWindow::selectNextVisibleTab(bool forward)
{
    const int count = PageControl1->count();
    const int from = PageControl1->currentIndex();
    // Runs up to count so that the last step comes back to the current tab, which is found again
    // if it is the only visible one. With no tabs the loop doesn't start, so nothing is divided by
    // zero.
    for (int step = 1; step <= count; ++step) {
        // In C++ the remainder of a negative number is negative, hence the added count: going back
        // from tab 0 of 5 gives -1, then 4, and 4 % 5 is 4.
        const int t = ((from + (forward ? step : -step)) % count + count) % count;
        if (PageControl1->isTabVisible(t)) {
            PageControl1->setCurrentIndex(t);
            // setCurrentIndex sends no signal when the tab stays the same, so the header is
            // written here in either case.
            PageControl1Change(this);
            return;
        }
    }
}
