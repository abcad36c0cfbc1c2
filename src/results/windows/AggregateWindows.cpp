/*
 * Turns the descriptions in aggregates::aggregateViews() into result windows, and builds two plain
 * grid windows beside them. For an aggregate window the class name selects its view,
 * aggregateWindowLayout() translates that into a ResultWindowLayout, and TResultWindow is
 * constructed from it. newAggregateWindow() goes the other way, from a view to the class that
 * shows it. TClassChanges and TCastB share one constructor and differ in name, caption and data
 * source.
 */
#include "results/windows/AggregateWindows.h"

#include "data/MatchData.h"
#include "platform/db/DataSet.h"

#include <QGuiApplication>
#include <QPalette>
#include <QVBoxLayout>

namespace {

// The match is exact, including case. The result refers into the list of aggregateViews(), and
// TAggregateWindow keeps its address, so that list must stay in place as long as a window is open.
const aggregates::AggregateView& viewOf(const QString& className)
{
    for (const aggregates::AggregateView& v : aggregates::aggregateViews())
        if (v.className == className)
            return v;
    throw db::Error(QStringLiteral("There is no aggregate window %1.").arg(className));
}

QList<ui::GridColumn> gridColumns(const QList<aggregates::AggregateColumn>& columns, bool lower)
{
    QList<ui::GridColumn> out;
    for (const aggregates::AggregateColumn& c : columns) {
        // Every column except Shooter counts as a score and is aligned right; the name is aligned
        // left.
        const bool score = c.field.compare(QLatin1String("Shooter"), Qt::CaseInsensitive) != 0;
        // The lower grid uses the column's own lower title where it has one and falls back to the
        // common title, so a view needs to give only the titles that differ.
        ui::GridColumn g(c.field, lower && !c.lowerTitle.isEmpty() ? c.lowerTitle : c.title, c.width,
                         score ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter, c.visible);
        out << g;
    }
    return out;
}

} // namespace

ui::CellAttributeHandler aggregateCellColours(aggregates::AggColouring colouring)
{
    // The colouring is captured by value, because the handler is called long after this function
    // has returned.
    return [colouring](const ui::GridCell& cell, ui::CellColors& colors) {
        // Selected cells keep their selection colours, and a cell without a field has no flags to
        // go by.
        if (!cell.field || cell.selected)
            return;
        const db::DataSet* set = cell.field->dataSet();
        const int row = cell.row;
        // The flags are read by row number with valueAt(), so painting does not move the data
        // set's cursor. A flag field that the set lacks counts as false.
        const aggregates::CellPaint paint = aggregates::aggregateCellPaint(
            colouring, cell.field->fieldName(), [set, row](const QString& flag) {
                const db::Field* f = set ? set->findField(flag) : nullptr;
                return f && f->valueAt(row).toBool();
            });
        switch (paint) {
        case aggregates::CellPaint::Grid: break;
        case aggregates::CellPaint::Lime: colors.background = QColor(0, 255, 0); break;
        // White sets the text colour too, while Lime changes the background alone and Grid leaves
        // both as they were.
        case aggregates::CellPaint::White:
            colors.background = Qt::white;
            colors.text = QGuiApplication::palette().color(QPalette::WindowText);
            break;
        }
    };
}

ResultWindowLayout aggregateWindowLayout(const aggregates::AggregateView& view)
{
    ResultWindowLayout layout;
    // The object name is the class name without its first letter: "TIMAgg" becomes "IMAgg".
    layout.objectName = view.className.mid(1);
    layout.caption = view.caption;
    layout.title = view.titleBar;
    layout.upperList = view.upper;
    layout.lowerList = view.lower;
    layout.columns = gridColumns(view.columns, false);
    layout.lowerColumns = gridColumns(view.columns, true);
    layout.convertedColumn = false;
    layout.upperColours = aggregateCellColours(view.colouring);
    return layout;
}

// The base class is constructed before view_ exists, so the view is looked up once for the layout
// and again for the pointer. An unknown class name throws in the first lookup, before the window
// is built.
TAggregateWindow::TAggregateWindow(const QString& className, const MatchSettings& match, QWidget* parent)
    : TResultWindow(aggregateWindowLayout(viewOf(className)), match, parent),
      view_(&viewOf(className))
{}

// The class name decides which type is made, so a new view needs a branch here as well as its
// entry in the list. A name without a branch gives nullptr, which the caller must check for,
// whereas viewOf() throws.
TResultWindow* newAggregateWindow(const aggregates::AggregateView& view, const MatchSettings& match)
{
    const QString& c = view.className;
    if (c == QLatin1String("TIMAgg"))
        return new TIMAgg(match);
    if (c == QLatin1String("TAPStandAgg"))
        return new TAPStandAgg(match);
    if (c == QLatin1String("TAP4Agg"))
        return new TAP4Agg(match);
    if (c == QLatin1String("TAPAggs"))
        return new TAPAggs(match);
    if (c == QLatin1String("TFPAgg"))
        return new TFPAgg(match);
    if (c == QLatin1String("TSBStandAgg"))
        return new TSBStandAgg(match);
    if (c == QLatin1String("TSB4Agg"))
        return new TSB4Agg(match);
    if (c == QLatin1String("TSBAgg"))
        return new TSBAgg(match);
    if (c == QLatin1String("TBBStandAgg"))
        return new TBBStandAgg(match);
    if (c == QLatin1String("TBB4Agg"))
        return new TBB4Agg(match);
    if (c == QLatin1String("TBBAggs"))
        return new TBBAggs(match);
    if (c == QLatin1String("THSAgg"))
        return new THSAgg(match);
    if (c == QLatin1String("TFSAgg"))
        return new TFSAgg(match);
    return nullptr;
}

TClassChanges::TClassChanges(const MatchSettings& match, QWidget* parent)
    : TClassChanges(QStringLiteral("ClassChanges"), QStringLiteral("Class Changes"), QStringLiteral("ClchangeSrc"),
                    match, parent)
{}

// Both windows are set up here. The grid is read only and selects whole rows, and all its columns
// are aligned left, numbers included.
TClassChanges::TClassChanges(const QString& name, const QString& caption, const QString& source,
                             const MatchSettings& match, QWidget* parent)
    : QWidget(parent),
      match_(match)
{
    setObjectName(name);
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setReadOnly(true);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    QList<ui::GridColumn> columns;
    for (const aggregates::AggregateColumn& c : aggregates::classChangeColumns(0))
        columns << ui::GridColumn(c.field, c.title, c.width, Qt::AlignLeft | Qt::AlignVCenter, c.visible);
    DBGrid1->setColumns(columns);
    // Without a data module the grid is given no source. The source is looked up once, so the
    // module has to exist before the window is made for rows to appear.
    DBGrid1->setDataSource(DataModule1 ? DataModule1->dataSource(source) : nullptr);
    layout->addWidget(DBGrid1);
    resize(760, 420);
    // Called last, because it changes the Converted column, which exists only after setColumns(),
    // and reads match_, which the initializer has set.
    FormCreate(this);
}

// Converted is shown only for matches of more than 40 rounds: 40 hides it and 41 shows it. The
// width is set only when the column is visible. The QObject argument is not used.
void TClassChanges::FormCreate(QObject*)
{
    const bool shown = match_.Rounds > 40;
    DBGrid1->setColumnShown(QStringLiteral("Converted"), shown);
    if (shown)
        DBGrid1->setFieldWidth(QStringLiteral("Converted"), 74);
}

// Takes over the grid, the columns and the rule for Converted unchanged; only the rows come from
// another source.
TCastB::TCastB(const MatchSettings& match, QWidget* parent)
    : TClassChanges(QStringLiteral("CastB"), QStringLiteral("Cast Bullet Shooters"), QStringLiteral("CastBsrc"), match,
                    parent)
{}
