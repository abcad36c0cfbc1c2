#include "platform/ui/DataGrid.h"

#include "platform/db/DataSet.h"
#include "platform/ui/Dialogs.h"

#include <QCache>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace ui {

QColor bgrColor(quint32 value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// ---- DataSetModel -------------------------------------------------------------------------------------

DataSetModel::DataSetModel(QObject* parent) : QAbstractTableModel(parent) {}

db::DataSet* DataSetModel::dataSet() const
{
    return source_ ? source_->dataSet() : nullptr;
}

void DataSetModel::setDataSource(db::DataSource* source)
{
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source_)
        connect(source_, &db::DataSource::dataSetChanged, this, [this] { bind(); });
    bind();
}

void DataSetModel::bind()
{
    for (const QMetaObject::Connection& c : connections_)
        disconnect(c);
    connections_.clear();
    bound_ = dataSet();
    if (bound_) {
        // Every change of the records (open, close, refresh, post, delete) shows at once.
        connections_ << connect(bound_, &db::DataSet::dataChanged, this, [this] { refresh(); });
        connections_ << connect(bound_, &db::DataSet::stateChanged, this, [this] { stateChanged(); });
        connections_ << connect(bound_, &db::DataSet::currentChanged, this, [this] {
            if (!writing_)
                emit cursorMoved(cursorRow());
        });
    }
    reset();
}

int DataSetModel::cursorRow() const
{
    return bound_ && bound_->active() ? bound_->recNo() - 1 : -1;
}

bool DataSetModel::shapeChanged() const
{
    db::DataSet* set = dataSet();
    const bool active = set && set->active();
    if (active != shownActive_ || rowCount() != shownRows_)
        return true;
    for (int c = 0; c < effective_.size() && c < fields_.size(); ++c)
        if (fields_[c] != (active ? set->findField(effective_[c].fieldName) : nullptr))
            return true;
    return false;
}

void DataSetModel::refresh()
{
    if (writing_)
        return; // setData tells the views once the value is written
    if (shapeChanged()) {
        reset();
        return;
    }
    if (shownRows_ > 0 && !effective_.isEmpty())
        emit dataChanged(index(0, 0), index(shownRows_ - 1, int(effective_.size()) - 1));
    emit cursorMoved(cursorRow());
}

void DataSetModel::stateChanged()
{
    // Edit, post and cancel keep the rows: only an open or a close changes them. The record being edited
    // shows its edit buffer, so its row is drawn again.
    if (writing_)
        return;
    if (shapeChanged()) {
        reset();
        return;
    }
    db::DataSet* set = dataSet();
    if (!set || (set->state() != db::DataSetState::Edit && set->state() != db::DataSetState::Insert))
        forgetRefusal(); // posted, or its change dropped
    const int row = cursorRow();
    if (row >= 0 && row < shownRows_ && !effective_.isEmpty())
        emit dataChanged(index(row, 0), index(row, int(effective_.size()) - 1));
}

void DataSetModel::forgetRefusal()
{
    refusalShown_ = false;
    refusedText_ = {};
}

void DataSetModel::reset()
{
    resetQueued_ = false;
    beginResetModel();
    resolveColumns();
    db::DataSet* set = dataSet();
    shownActive_ = set && set->active();
    shownRows_ = rowCount();
    endResetModel();
    emit cursorMoved(cursorRow());
}

void DataSetModel::queueReset()
{
    if (resetQueued_)
        return;
    resetQueued_ = true;
    QMetaObject::invokeMethod(this, [this] {
        if (resetQueued_)
            reset();
    }, Qt::QueuedConnection);
}

void DataSetModel::setColumns(const QList<GridColumn>& columns)
{
    columns_ = columns;
    reset();
}

void DataSetModel::resolveColumns()
{
    effective_ = columns_;
    db::DataSet* set = dataSet();
    if (effective_.isEmpty() && set)
        for (const QString& name : set->fieldNames())
            effective_.append(GridColumn{name});
    fields_.clear();
    const bool open = set && set->active();
    for (const GridColumn& column : effective_)
        fields_.append(open ? set->findField(column.fieldName) : nullptr);
}

void DataSetModel::updateColumn(int column, const GridColumn& value)
{
    if (column < 0 || column >= effective_.size())
        return;
    effective_[column] = value;
    if (!columns_.isEmpty())
        columns_[column] = value;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

int DataSetModel::columnOf(const QString& fieldName) const
{
    const QList<GridColumn>& all = columns();
    for (int c = 0; c < all.size(); ++c)
        if (all[c].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

db::Field* DataSetModel::fieldAt(int column) const
{
    db::DataSet* set = dataSet();
    if (!set || !set->active() || column < 0 || column >= fields_.size())
        return nullptr;
    return fields_[column];
}

int DataSetModel::rowCount(const QModelIndex& parent) const
{
    db::DataSet* set = dataSet();
    if (parent.isValid() || !set || !set->active())
        return 0;
    return set->recordCount();
}

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns().size());
}

void DataSetModel::setCheckBoxes(bool checkBoxes)
{
    checkBoxes_ = checkBoxes;
    if (shownRows_ > 0 && !effective_.isEmpty())
        emit dataChanged(index(0, 0), index(shownRows_ - 1, int(effective_.size()) - 1));
}

bool DataSetModel::isCheckBox(int column) const
{
    db::Field* field = fieldAt(column);
    return checkBoxes_ && field && field->dataType() == db::FieldType::Boolean;
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    db::Field* field = fieldAt(index.column());
    if (!field || index.row() >= rowCount())
        return {};
    if (isCheckBox(index.column())) {
        switch (role) {
        case Qt::CheckStateRole: return field->valueAt(index.row()).toBool() ? Qt::Checked : Qt::Unchecked;
        case Qt::DisplayRole:
        case Qt::EditRole: return {};
        case Qt::TextAlignmentRole: return QVariant::fromValue(effective_[index.column()].alignment);
        default: return {};
        }
    }
    if ((role == Qt::DisplayRole || role == Qt::EditRole) && index.row() == refusedText_.row
        && index.column() == refusedText_.column)
        return refusedText_.text;
    switch (role) {
    case Qt::DisplayRole:
        if (dateText_ && field->dataType() == db::FieldType::Date) {
            const QDate date = field->valueAt(index.row()).toDate();
            return date.isValid() ? dateText_(date) : QString();
        }
        return field->textAt(index.row());
    case Qt::EditRole: return field->textAt(index.row());
    case Qt::TextAlignmentRole: return QVariant::fromValue(effective_[index.column()].alignment);
    default: return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::ForegroundRole) {
        const QColor color = titleColors_.value(effective_.value(section).fieldName.toLower());
        return color.isValid() ? QVariant(color) : QVariant();
    }
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    const GridColumn column = effective_.value(section);
    return column.title.isEmpty() ? column.fieldName : column.title;
}

void DataSetModel::setTitleColor(const QString& fieldName, const QColor& color)
{
    if (color.isValid())
        titleColors_.insert(fieldName.toLower(), color);
    else
        titleColors_.remove(fieldName.toLower());
    const int column = columnOf(fieldName);
    if (column >= 0)
        emit headerDataChanged(Qt::Horizontal, column, column);
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    db::Field* field = fieldAt(index.column());
    if (!readOnly_ && field && !field->calculated() && !effective_.value(index.column()).readOnly)
        f |= isCheckBox(index.column()) ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return f;
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    db::DataSet* set = dataSet();
    db::Field* field = fieldAt(index.column());
    const bool box = isCheckBox(index.column());
    if (role != (box ? Qt::CheckStateRole : Qt::EditRole) || readOnly_ || !set || !field || field->calculated()
        || effective_.value(index.column()).readOnly)
        return false;
    const QVariant typed = box ? QVariant(value.toInt() == Qt::Checked) : value;
    if (validator_ && !validator_(*field, typed)) {
        ++refusedWrites_;
        return false;
    }
    // The cell's editor is open while its value is written: the data set's moves and state changes must
    // not reset the views (that would close the editor and move the view's current row) before the value
    // is in the record.
    bool written = true;
    bool inEdit = false; // the record is in edit, with its earlier values at least
    std::exception_ptr refusal;
    writing_ = true;
    try {
        // Another row's pending change is posted first; the record's own is not (it may be one refused,
        // being mended now).
        if (set->recNo() != index.row() + 1)
            set->setRecNo(index.row() + 1);
        set->edit();
        inEdit = true;
        field->setValue(typed);
        if (refusedText_.row == index.row() && refusedText_.column == index.column())
            refusedText_ = {}; // the field holds what was typed now
        inEdit = false;
        set->post();
    } catch (const std::exception&) {
        // The record stays in edit with the typed value (its row shows it) until the user mends it, or
        // drops the change with Esc. A text the field cannot hold stays in its cell all the same.
        written = false;
        refusal = std::current_exception();
        if (inEdit)
            refusedText_ = {index.row(), index.column(), typed.toString()};
    }
    writing_ = false;
    if (written)
        forgetRefusal();
    if (shapeChanged()) {
        // The record left a filtered view or the rows changed: the views reset once the editor is closed.
        queueReset();
    } else {
        if (shownRows_ > 0 && !effective_.isEmpty())
            emit dataChanged(this->index(0, 0), this->index(shownRows_ - 1, int(effective_.size()) - 1));
        // A record whose sort key was typed moves; the view follows it once the editor is closed.
        if (cursorRow() != index.row())
            QMetaObject::invokeMethod(this, [this] { emit cursorMoved(cursorRow()); }, Qt::QueuedConnection);
    }
    if (!written) {
        ++refusedWrites_;
        try {
            std::rethrow_exception(refusal);
        } catch (const std::exception& error) {
            showRefusal(error);
        }
    }
    return written;
}

void DataSetModel::showRefusal(const std::exception& reason)
{
    refusalShown_ = true;
    if (onRefused_)
        onRefused_(reason);
    else
        ShowException(reason);
}

// ---- DataGrid ----------------------------------------------------------------------------------------

namespace {

// What a cell's picture shows: everything the style draws it from.
struct CellKey {
    QString text;
    QString font; // QFont::key()
    QSize size;
    int state = 0;
    int features = 0;
    int alignment = 0;
    int elide = 0;
    int position = 0;
    int direction = 0;
    int format = 0;
    std::array<QRgb, 8> colors{};
    int backgroundStyle = 0;
    const QStyle* style = nullptr;
    bool operator==(const CellKey&) const = default;
};

size_t qHash(const CellKey& key, size_t seed = 0)
{
    size_t h = qHashMulti(seed, key.text, key.font, key.size.width(), key.size.height(), key.state, key.features,
                          key.alignment, key.elide, key.position, key.direction, key.format);
    for (QRgb c : key.colors)
        h = qHashMulti(h, c);
    return qHashMulti(h, key.backgroundStyle, quintptr(key.style));
}

// Pictures of cells drawn lately, shared by every grid. A window made anew after a post shows nearly the
// cells of the one it replaces, and the other windows show theirs again when the windows are arranged:
// laying out and shaping each cell's text again was most of the cost of painting them. A picture is the
// cell as the style draws it over the grid's own background, so that drawing it is the same as drawing
// the cell (the same painter setup on an image of the same format), only without the text laid out.
QCache<CellKey, QImage>& cellPictures()
{
    static QCache<CellKey, QImage> pictures(16 * 1024); // in KB
    return pictures;
}

bool cellPicturesKept = true;

// Draws each cell with the colours the grid's callback gives it.
class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(DataGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QImage::Format format = pictureFormat(painter, opt);
        if (format == QImage::Format_Invalid) {
            grid_->style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, option.widget);
            return;
        }
        const QBrush base = grid_->viewport()->palette().brush(grid_->viewport()->backgroundRole());
        CellKey key;
        key.text = opt.text;
        if (!(opt.font == keyFont_)) {
            keyFont_ = opt.font;
            keyFontText_ = opt.font.key();
        }
        key.font = keyFontText_;
        key.size = opt.rect.size();
        key.state = int(opt.state);
        key.features = int(opt.features);
        key.alignment = int(opt.displayAlignment);
        key.elide = int(opt.textElideMode);
        key.position = int(opt.viewItemPosition) | (opt.showDecorationSelected ? 0x100 : 0);
        key.direction = int(opt.direction);
        key.format = int(format);
        const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : (opt.state & QStyle::State_Active) ? QPalette::Active
                                                                                : QPalette::Inactive;
        int c = 0;
        for (QPalette::ColorRole role : {QPalette::Text, QPalette::HighlightedText, QPalette::Highlight,
                                         QPalette::AlternateBase, QPalette::Base, QPalette::Window})
            key.colors[size_t(c++)] = opt.palette.color(group, role).rgba();
        key.colors[size_t(c++)] = opt.backgroundBrush.color().rgba();
        key.colors[size_t(c)] = base.color().rgba();
        key.backgroundStyle = int(opt.backgroundBrush.style());
        key.style = grid_->style();
        if (const QImage* picture = cellPictures().object(key)) {
            painter->drawImage(opt.rect.topLeft(), *picture);
            return;
        }
        auto picture = std::make_unique<QImage>(opt.rect.size(), format);
        picture->fill(base.color());
        {
            QPainter on(picture.get());
            on.setRenderHints(painter->renderHints());
            on.setFont(painter->font());
            on.setPen(painter->pen());
            on.setBrush(painter->brush());
            on.setLayoutDirection(painter->layoutDirection());
            QStyleOptionViewItem row = option;
            row.rect.moveTopLeft(QPoint(0, 0));
            QStyleOptionViewItem cell = opt;
            cell.rect.moveTopLeft(QPoint(0, 0));
            // The row's panel (the alternate colour) is under the cell on the grid as well.
            grid_->style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &row, &on, option.widget);
            grid_->style()->drawControl(QStyle::CE_ItemViewItem, &cell, &on, option.widget);
        }
        painter->drawImage(opt.rect.topLeft(), *picture);
        const int kilobytes = int(picture->sizeInBytes() / 1024) + 1;
        cellPictures().insert(key, picture.release(), kilobytes);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const bool selected = option->state & QStyle::State_Selected;
        const CellColors colors = grid_->cellColors(index.row(), index.column(), selected);
        if (colors.background.isValid())
            option->backgroundBrush = colors.background;
        if (colors.text.isValid()) {
            option->palette.setColor(QPalette::Text, colors.text);
            option->palette.setColor(QPalette::HighlightedText, colors.text);
        }
        if (colors.bold)
            option->font.setBold(true);
    }

private:
    // The format of a picture that draws as the cell does on this painter, or Format_Invalid where the
    // cell is drawn itself: a grid under a style sheet, a painter that is not the raster one on an image of
    // whole pixels (a printer, a scaled screen), a cell with an icon, a check box or the focus frame, a
    // background that is not one plain colour.
    QImage::Format pictureFormat(QPainter* painter, const QStyleOptionViewItem& opt) const
    {
        if (!cellPicturesKept || grid_->testAttribute(Qt::WA_StyleSheet) || !painter->paintEngine()
            || painter->paintEngine()->type() != QPaintEngine::Raster)
            return QImage::Format_Invalid;
        QPaintDevice* device = painter->paintEngine()->paintDevice();
        if (!device || device->devType() != QInternal::Image || device->devicePixelRatio() != 1.0)
            return QImage::Format_Invalid;
        const QImage::Format format = static_cast<QImage*>(device)->format();
        if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied)
            return QImage::Format_Invalid;
        const QTransform transform = painter->deviceTransform();
        if (transform.type() > QTransform::TxTranslate || transform.dx() != std::floor(transform.dx())
            || transform.dy() != std::floor(transform.dy()) || painter->opacity() != 1.0
            || painter->compositionMode() != QPainter::CompositionMode_SourceOver)
            return QImage::Format_Invalid;
        if ((opt.features & (QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasCheckIndicator))
            || (opt.state & QStyle::State_HasFocus) || opt.rect.isEmpty())
            return QImage::Format_Invalid;
        if (opt.backgroundBrush.style() != Qt::NoBrush && opt.backgroundBrush.style() != Qt::SolidPattern)
            return QImage::Format_Invalid;
        const QBrush base = grid_->viewport()->palette().brush(grid_->viewport()->backgroundRole());
        if (!grid_->viewport()->autoFillBackground() || base.style() != Qt::SolidPattern || !base.isOpaque())
            return QImage::Format_Invalid;
        return format;
    }

    DataGrid* grid_;
    mutable QFont keyFont_;
    mutable QString keyFontText_ = QFont().key();
};

} // namespace

void DataGrid::setCellPicturesKept(bool kept)
{
    cellPicturesKept = kept;
    if (!kept)
        cellPictures().clear();
}

DataGrid::DataGrid(QWidget* parent) : QTableView(parent), model_(new DataSetModel(this))
{
    setModel(model_);
    setItemDelegate(new CellDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    setAlternateRowColor(bgrColor(AlternateRowColor));
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setResizeContentsPrecision(200);
    setWordWrap(false);
    connect(model_, &DataSetModel::cursorMoved, this, &DataGrid::followCursor);
    // The view's own reset runs first (it was connected by setModel) and may make the first row current;
    // the model then tells the cursor's row, which the view takes again, in the column it stood in.
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        resetting_ = true;
        resetColumn_ = qMax(0, currentIndex().column());
    });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        resetting_ = false;
        measured_.clear();
        sizeColumns();
    });
    const auto forgetWidths = [this] { measured_.clear(); };
    connect(model_, &QAbstractItemModel::dataChanged, this, forgetWidths);
    connect(model_, &QAbstractItemModel::headerDataChanged, this, forgetWidths);
    connect(model_, &QAbstractItemModel::rowsInserted, this, forgetWidths);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, forgetWidths);
    connect(model_, &QAbstractItemModel::columnsInserted, this, forgetWidths);
    connect(model_, &QAbstractItemModel::columnsRemoved, this, forgetWidths);
    connect(model_, &QAbstractItemModel::layoutChanged, this, forgetWidths);
}

void DataGrid::setDataSource(db::DataSource* source)
{
    model_->setDataSource(source);
}

void DataGrid::setReadOnly(bool readOnly)
{
    model_->setReadOnly(readOnly);
    setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                             : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                   | QAbstractItemView::AnyKeyPressed);
}

void DataGrid::setCheckBoxes(bool checkBoxes)
{
    model_->setCheckBoxes(checkBoxes);
    sizeColumns();
}

void DataGrid::setColumns(const QList<GridColumn>& columns)
{
    model_->setColumns(columns);
    sizeColumns();
}

void DataGrid::setColumnShown(const QString& fieldName, bool shown)
{
    const int c = model_->columnOf(fieldName);
    if (c < 0)
        return;
    GridColumn column = model_->columns()[c];
    column.visible = shown;
    model_->updateColumn(c, column);
    sizeColumns();
}

bool DataGrid::columnShown(const QString& fieldName) const
{
    const int c = model_->columnOf(fieldName);
    return c >= 0 && model_->columns()[c].visible;
}

void DataGrid::setFieldWidth(const QString& fieldName, int width)
{
    const int c = model_->columnOf(fieldName);
    if (c < 0)
        return;
    GridColumn column = model_->columns()[c];
    column.width = width;
    model_->updateColumn(c, column);
    sizeColumns();
}

QStringList DataGrid::shownTitles() const
{
    QStringList titles;
    const QList<GridColumn>& all = model_->columns();
    for (int c = 0; c < all.size(); ++c)
        if (all[c].visible)
            titles << model_->headerData(c, Qt::Horizontal).toString();
    return titles;
}

void DataGrid::setOnCellAttribute(CellAttributeHandler handler)
{
    onCellAttribute_ = std::move(handler);
    viewport()->update();
}

bool DataGrid::postEdit()
{
    if (state() != QAbstractItemView::EditingState)
        return true;
    const QModelIndex index = currentIndex();
    QWidget* editor = index.isValid() ? indexWidget(index) : nullptr;
    if (!editor)
        return true;
    const int refused = model_->refusedWrites();
    itemDelegateForIndex(index)->setModelData(editor, model_, index);
    if (model_->refusedWrites() != refused)
        return false;
    // A post reopens the rows and with them the editors; one still open is closed as Enter would.
    if (indexWidget(index) == editor)
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

CellColors DataGrid::cellColors(int row, int column, bool selected) const
{
    CellColors colors;
    db::Field* field = model_->fieldAt(column);
    if (!onCellAttribute_ || !field || row < 0 || row >= model_->rowCount())
        return colors;
    GridCell cell;
    cell.field = field;
    cell.row = row;
    cell.selected = selected;
    cell.value = field->valueAt(row);
    cell.text = field->textAt(row);
    onCellAttribute_(cell, colors);
    return colors;
}

QString DataGrid::cellText(int row, int column) const
{
    return model_->data(model_->index(row, column)).toString();
}

void DataGrid::setFillWidth(bool fill)
{
    fillWidth_ = fill;
    sizeColumns();
}

void DataGrid::setFitWidth(bool fit)
{
    fitWidth_ = fit;
    // A narrow window narrows its columns below the header's usual least width.
    if (fit)
        horizontalHeader()->setMinimumSectionSize(4);
    sizeColumns();
}

void DataGrid::setAlternateRowColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::AlternateBase, color);
    setPalette(p);
}

void DataGrid::setRowHeight(int pixels)
{
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(pixels);
}

int DataGrid::contentsWidth(int column) const
{
    if (font() != measuredFont_ || horizontalHeader()->font() != measuredTitleFont_) {
        measured_.clear();
        measuredFont_ = font();
        measuredTitleFont_ = horizontalHeader()->font();
    }
    if (measured_.size() != model_->columnCount())
        measured_ = QList<int>(model_->columnCount(), -1);
    if (column < 0 || column >= measured_.size())
        return 0;
    int& measured = measured_[column];
    if (measured >= 0)
        return measured;
    // The widest of the title and the texts of the first rows (a long list is not read whole for it).
    const QFontMetrics metrics(font());
    // The advance of each text measured in this font, kept for every grid: a window made again after a
    // card is posted shows the texts it showed before, and their shaping is the dear part of the measure.
    static QHash<QString, QHash<QString, int>> advancesByFont;
    QHash<QString, int>& advances = advancesByFont[font().key()];
    if (advances.size() > 50000) // the texts in sight, not every text ever shown
        advances.clear();
    const int margin = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 8;
    int widest = horizontalHeader()->sectionSizeHint(column);
    const int rows = qMin(model_->rowCount(), 200);
    for (int row = 0; row < rows; ++row) {
        const QString text = cellText(row, column);
        auto known = advances.constFind(text);
        if (known == advances.constEnd())
            known = advances.insert(text, metrics.horizontalAdvance(text));
        widest = qMax(widest, *known + margin);
    }
    measured = widest;
    return widest;
}

void DataGrid::sizeColumns()
{
    // A grid out of sight (another tab) sizes its columns when it comes into view.
    if (!isVisible()) {
        sizePending_ = true;
        for (int c = 0; c < model_->columns().size(); ++c)
            setColumnHidden(c, !model_->columns()[c].visible);
        return;
    }
    sizePending_ = false;
    const QList<GridColumn>& all = model_->columns();
    QList<int> widths;
    int total = 0;
    for (int c = 0; c < all.size(); ++c) {
        setColumnHidden(c, !all[c].visible);
        int w = all[c].width;
        if (w <= 0 && all[c].visible)
            w = contentsWidth(c);
        widths << w;
        if (all[c].visible)
            total += w;
    }
    const int room = viewport()->width();
    if (fitWidth_ && room > 0) {
        // A column narrower than its title or texts is widened to them first (while the grid has
        // room); when the grid has too little room for the widths, it is taken first from what
        // columns have beyond their titles and texts, so that no text is cut while all of them fit.
        QList<int> needs;
        int needed = 0;
        total = 0;
        for (int c = 0; c < all.size(); ++c) {
            const int need = all[c].visible ? contentsWidth(c) : 0;
            needs << need;
            needed += need;
            widths[c] = std::max(widths[c], need);
            if (all[c].visible)
                total += widths[c];
        }
        if (total > room && needed < total) {
            const double share = needed <= room ? double(room - needed) / (total - needed) : 0.0;
            const double squeeze = needed <= room ? 1.0 : double(room) / needed;
            total = 0;
            for (int c = 0; c < all.size(); ++c) {
                if (!all[c].visible)
                    continue;
                widths[c] = int(std::floor(needs[c] * squeeze + (widths[c] - needs[c]) * share));
                total += widths[c];
            }
        }
    }
    const bool scale = total > 0 && ((fillWidth_ && room > total) || (fitWidth_ && room != total));
    const double factor = scale ? double(room) / total : 1.0;
    int used = 0;
    int lastShown = -1;
    for (int c = 0; c < all.size(); ++c) {
        if (!all[c].visible)
            continue;
        const int w = int(std::floor(widths[c] * factor));
        setColumnWidth(c, w);
        used += w;
        lastShown = c;
    }
    // What rounding left over goes to the last column, so the columns end at the grid's edge.
    if ((factor != 1.0 || fitWidth_) && lastShown >= 0 && used < room)
        setColumnWidth(lastShown, columnWidth(lastShown) + room - used);
}

void DataGrid::showEvent(QShowEvent* event)
{
    QTableView::showEvent(event);
    if (sizePending_)
        sizeColumns();
}

void DataGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    if (fillWidth_ || fitWidth_)
        sizeColumns();
}

void DataGrid::followCursor(int row)
{
    if (following_)
        return;
    following_ = true;
    if (row >= 0 && row < model_->rowCount()) {
        const int column = currentIndex().isValid() ? currentIndex().column() : resetColumn_;
        const QModelIndex index = model_->index(row, qMax(0, column));
        // The whole row of the cursor is the selection, drawn in the highlight colours.
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(index);
    } else {
        setCurrentIndex(QModelIndex());
    }
    following_ = false;
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (following_ || resetting_ || !current.isValid() || current.row() == previous.row())
        return;
    db::DataSet* set = dataSet();
    if (!set || !set->active() || set->recNo() == current.row() + 1)
        return;
    following_ = true;
    try {
        // Leaving a record posts what was typed into it.
        set->setRecNo(current.row() + 1);
    } catch (const std::exception& error) {
        following_ = false;
        // The refused record keeps the cursor: the view goes back to it.
        QMetaObject::invokeMethod(this, [this] { followCursor(model_->dataSet() && model_->dataSet()->active()
                                                                 ? model_->dataSet()->recNo() - 1 : -1); },
                                  Qt::QueuedConnection);
        model_->showRefusal(error);
        return;
    }
    following_ = false;
}

void DataGrid::keyPressEvent(QKeyEvent* event)
{
    db::DataSet* set = dataSet();
    if (event->key() == Qt::Key_Escape && state() != QAbstractItemView::EditingState) {
        if (model_->refusalShown() && set && set->active()
            && (set->state() == db::DataSetState::Edit || set->state() == db::DataSetState::Insert)) {
            RunCommand([set] { set->cancel(); });
            event->accept();
        } else {
            event->ignore(); // the window's: a dialog closes
        }
        return;
    }
    QTableView::keyPressEvent(event);
}

// ---- DataNavigator -------------------------------------------------------------------------------------

DataNavigator::DataNavigator(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const struct {
        Button which;
        Qt::ArrowType arrow;
        const char* name;
        const char* hint;
    } buttons[] = {{First, Qt::UpArrow, "First", "First record"},
                   {Prior, Qt::LeftArrow, "Prior", "Prior record"},
                   {Next, Qt::RightArrow, "Next", "Next record"},
                   {Last, Qt::DownArrow, "Last", "Last record"},
                   {Delete, Qt::NoArrow, "Delete", "Delete record"},
                   {Edit, Qt::NoArrow, "Edit", "Edit record"},
                   {Post, Qt::NoArrow, "Post", "Post edit"},
                   {Cancel, Qt::NoArrow, "Cancel", "Cancel edit"}};
    const QHash<int, QString> glyphs{{Delete, QStringLiteral("\u2212")}, {Edit, QStringLiteral("\u270E")},
                                     {Post, QStringLiteral("\u2713")}, {Cancel, QStringLiteral("\u2717")}};
    for (const auto& b : buttons) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(b.name));
        if (b.arrow != Qt::NoArrow)
            button->setArrowType(b.arrow);
        else
            button->setText(glyphs.value(b.which));
        button->setVisible(b.arrow != Qt::NoArrow);
        button->setToolTip(QString::fromLatin1(b.hint));
        button->setAutoRaise(false);
        button->setMinimumWidth(24);
        layout->addWidget(button);
        buttons_[b.which] = button;
        connect(button, &QToolButton::clicked, this, [this, which = b.which] { RunCommand([&] { click(which); }); });
    }
    layout->addStretch(1);
}

void DataNavigator::click(Button which)
{
    db::DataSet* set = source_ ? source_->dataSet() : nullptr;
    if (set && set->active()) {
        switch (which) {
        case First: set->first(); break;
        case Prior: set->prior(); break;
        case Next: set->next(); break;
        case Last: set->last(); break;
        case Delete:
            if (!set->isEmpty() && MessageDlg(QStringLiteral("Delete record?"), mtConfirmation, mbOKCancel) == mrOk)
                set->remove();
            break;
        case Edit: set->edit(); break;
        case Post: set->post(); break;
        case Cancel: set->cancel(); break;
        }
    }
    emit clicked(which);
}

void DataNavigator::setEditButtons(bool shown)
{
    for (Button which : {Delete, Edit, Post, Cancel})
        buttons_[which]->setVisible(shown);
}

} // namespace ui
