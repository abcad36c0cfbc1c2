/*
 * Builds a result window from a ResultWindowLayout: a title bar, an upper list and, if the layout
 * names one, a lower "Out of State" list, each a grid with its navigator. The constructor stores
 * the layout and match settings, build() makes the widgets, and FormCreate() then applies the
 * match settings to them. A list name is resolved to a data source that grid and navigator share,
 * so both work on the same records. Resizing runs FormResize(), which shows and sizes the lower
 * list for a state match and hides it otherwise.
 */
#include "results/windows/ResultWindow.h"

#include "data/MatchData.h"
#include "platform/db/DataSet.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;

// The data source of one of the data module's queries (nullptr without a module or such a query).
db::DataSource* sourceOf(const QString& list)
{
    // An empty name or a missing data module ends in nullptr, so a window can be built with an
    // empty grid.
    db::DataSet* set = DataModule1 && !list.isEmpty() ? DataModule1->dataSet(list) : nullptr;
    if (!set)
        return nullptr;
    // The module is asked for the query by name, but its source is found by identity: the first
    // one attached to that same data set.
    for (db::DataSource* source : DataModule1->dataSources())
        if (source->dataSet() == set)
            return source;
    return nullptr;
}

QLabel* panelLabel(QWidget* parent, const char* name, const QString& text, const QColor& back, const QColor& fore)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    // A label does not paint its own background by default, so without this the back colour set
    // below would not show.
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, back);
    p.setColor(QPalette::WindowText, fore);
    label->setPalette(p);
    QFont font(QStringLiteral("Arial"), 10);
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

// The column set for a list whose layout gives no columns of its own. Hidden columns stay in the
// set but are not displayed.
QList<ui::GridColumn> leadersColumns()
{
    const auto hidden = [](const char* field) { return ui::GridColumn(field, {}, 0, Qt::AlignLeft, false); };
    QList<ui::GridColumn> columns{hidden("TROVAnumber"),
                                  hidden("Kind"),
                                  {"Event"},
                                  hidden("ClassNumber"),
                                  {"Class", {}, 36},
                                  {"Shooter", {}, 200},
                                  {"Pistol", {}, 179},
                                  {"Chicken", "C", 74, right},
                                  {"Pig", "P", 74, right},
                                  {"Turkey", "T", 74, right},
                                  {"Ram", "R", 74, right},
                                  {"Total", {}, 74, right},
                                  {"Converted", "Conv", 74, right},
                                  {"ShootOff", "SO", 74, right},
                                  hidden("GrandTotal"),
                                  {"Notes"}};
    for (const char* flag : {"TROVAmember", "InState", "CastBullets", "ReEntry", "ClassFired", "Unclassified",
                             "MadeLeg", "JumpClass", "Second", "Third", "Tied"})
        columns << hidden(flag);
    return columns;
}

ui::CellAttributeHandler leadersCellColours(awards::Colourer colourer)
{
    // The handler captures its own copy of the colourer, so it stays valid after this function
    // returns, for as long as a grid holds it.
    return [colourer](const ui::GridCell& cell, ui::CellColors& colors) {
        if (!cell.field)
            return;
        // Set before the test for selection, so the Total stays bold in a selected row, while the
        // return below leaves that row its highlight colours.
        colors.bold = cell.field->fieldName().compare(QLatin1String("Total"), Qt::CaseInsensitive) == 0;
        if (cell.selected)
            return;
        // The row takes the colours of its event, whichever of its cells is painted.
        db::DataSet* set = cell.field->dataSet();
        // The event is looked up through the cell's data set and read at the cell's row. A list
        // without an Event field passes an empty text to the colourer.
        db::Field* event = set ? set->findField(QStringLiteral("Event")) : nullptr;
        const awards::RowColours row = awards::eventColours(colourer, event ? event->textAt(cell.row) : QString());
        colors.background = row.background;
        colors.text = row.font;
    };
}

TResultWindow::TResultWindow(const ResultWindowLayout& layout, const MatchSettings& match, QWidget* parent)
    : QWidget(parent),
      layout_(layout),
      match_(match)
{
    setObjectName(layout_.objectName);
    setWindowTitle(layout_.caption);
    // build() reads layout_, and FormCreate() works on the grids that build() makes, so this order
    // must be kept.
    build();
    FormCreate(this);
}

void TResultWindow::build()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    Panel1 = panelLabel(this, "Panel1", layout_.title, layout_.titleColour, layout_.titleTextColour);
    Panel1->setFixedHeight(25);
    outer->addWidget(Panel1);

    // One list with its navigator on a black strip below it.
    auto addList = [this](QWidget* parent, QVBoxLayout* into, int number, const QString& list,
                          const QList<ui::GridColumn>& columns, const ui::CellAttributeHandler& colours,
                          QWidget*& strip, ui::DataNavigator*& navigator) {
        // Adds the grid and its strip to the given layout and returns the grid; the strip and the
        // navigator go back through the reference parameters into the window's members.
        auto* grid = new ui::DataGrid(parent);
        grid->setObjectName(QStringLiteral("ExDBGrid%1").arg(number));
        const QFont font(QStringLiteral("Arial"), 9);
        grid->setFont(font);
        QFont titles = font;
        titles.setBold(true);
        grid->horizontalHeader()->setFont(titles);
        grid->setRowHeight(19);
        grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QPalette palette = grid->palette();
        palette.setColor(QPalette::Highlight, layout_.highlight);
        palette.setColor(QPalette::HighlightedText, Qt::white);
        // Gives the rows the window's own background, so the grid blends in where no cell colour
        // is set.
        palette.setColor(QPalette::Base, palette.color(QPalette::Window));
        grid->setPalette(palette);
        grid->setFitWidth(true); // no scroll bars: every column in sight
        grid->setColumns(columns.isEmpty() ? leadersColumns() : columns);
        grid->setOnCellAttribute(colours);
        grid->setDataSource(sourceOf(list));
        into->addWidget(grid, 1);

        strip = new QWidget(parent);
        // List 1 gets Panel2 and list 2 gets Panel5, since Panel3 and Panel4 are the names of the
        // containers around the lists.
        strip->setObjectName(QStringLiteral("Panel%1").arg(number == 1 ? 2 : 5));
        strip->setAutoFillBackground(true);
        QPalette black = strip->palette();
        black.setColor(QPalette::Window, Qt::black);
        strip->setPalette(black);
        auto* stripLayout = new QHBoxLayout(strip);
        stripLayout->setContentsMargins(2, 2, 2, 2);
        navigator = new ui::DataNavigator(strip);
        navigator->setObjectName(QStringLiteral("DBNavigator%1").arg(number));
        // Takes the grid's source, so the buttons move through the list shown above them.
        navigator->setDataSource(grid->dataSource());
        stripLayout->addWidget(navigator);
        into->addWidget(strip);
        return grid;
    };

    Panel3 = new QWidget(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto* upper = new QVBoxLayout(Panel3);
    upper->setContentsMargins(0, 0, 0, 0);
    upper->setSpacing(0);
    ExDBGrid1 = addList(Panel3, upper, 1, layout_.upperList, layout_.columns, layout_.upperColours, Panel2,
                        DBNavigator1);
    connect(DBNavigator1, &ui::DataNavigator::clicked, this, [this] { DBNavigator1Click(DBNavigator1); });
    // The stretch of 1 gives the upper list all the height that the title and the lower panel
    // leave.
    outer->addWidget(Panel3, 1);

    // Without a lower list none of these widgets is made, so code that runs for every window has
    // to test Panel4 or ExDBGrid2 first.
    if (!layout_.lowerList.isEmpty()) {
        Panel4 = new QWidget(this);
        Panel4->setObjectName(QStringLiteral("Panel4"));
        auto* lower = new QVBoxLayout(Panel4);
        lower->setContentsMargins(0, 0, 0, 0);
        lower->setSpacing(0);
        Panel6 = panelLabel(Panel4, "Panel6", QStringLiteral("Out of State"), palette().color(QPalette::Window),
                            palette().color(QPalette::WindowText));
        Panel6->setFixedHeight(22);
        lower->addWidget(Panel6);
        // Columns and colours left out for the lower list are taken from the upper one; if the
        // upper columns are empty too, addList falls back to leadersColumns().
        ExDBGrid2 = addList(Panel4, lower, 2, layout_.lowerList,
                            layout_.lowerColumns.isEmpty() ? layout_.columns : layout_.lowerColumns,
                            layout_.lowerColours ? layout_.lowerColours : layout_.upperColours, Panel5, DBNavigator2);
        connect(DBNavigator2, &ui::DataNavigator::clicked, this, [this] { DBNavigator2Click(DBNavigator2); });
        outer->addWidget(Panel4);
    }
    setMinimumSize(240, 160);
    resize(760, 420);
}

QString TResultWindow::title() const
{
    return Panel1->text();
}

void TResultWindow::setTitle(const QString& title)
{
    Panel1->setText(title);
}

void TResultWindow::FormCreate(QObject*)
{
    if (layout_.convertedColumn) {
        // The converted score shows above 40 rounds: at 40 the column is hidden, at 41 it is
        // shown.
        const bool shown = match_.Rounds > 40;
        for (ui::DataGrid* grid : {ExDBGrid1, ExDBGrid2}) {
            // The second grid is null in a window with one list.
            if (!grid)
                continue;
            grid->setColumnShown(QStringLiteral("Converted"), shown);
            if (shown)
                grid->setFieldWidth(QStringLiteral("Converted"), 74);
        }
    }
    FormResize(this);
}

void TResultWindow::FormResize(QObject*)
{
    if (!Panel4)
        return;
    // The lower list belongs to state matches; when hidden, its room goes to the upper list.
    Panel4->setVisible(match_.StateMatch);
    // A third of the whole window, title included: at the starting height of 420 the lower panel
    // gets 140.
    if (match_.StateMatch)
        Panel4->setFixedHeight(height() / 3);
}

bool TResultWindow::FormCloseQuery(QObject*)
{
    return true;
}

void TResultWindow::DBNavigator1Click(QObject*)
{
    // The cells are painted on the viewport, so that is what must be updated. The whole list is
    // redrawn, not just the row moved to.
    ExDBGrid1->viewport()->update();
}

void TResultWindow::DBNavigator2Click(QObject*)
{
    if (ExDBGrid2)
        ExDBGrid2->viewport()->update();
}

void TResultWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Recomputes the lower panel's fixed height, which the layout would otherwise leave at its old
    // value.
    FormResize(this);
}
