#pragma once
// The data grid: a table view over the records of a data set, reached through a data source. It follows
// the data set (open, close, refresh, posts, the cursor) and moves the data set's cursor to the row the
// user picks; read-only or editable; cell colours through a callback; alternating row colours; columns
// sized to their contents or given widths, optionally widened to fill the grid. Beside it the
// navigator: first, prior, next and last buttons that move a data source's cursor.

#include <QAbstractTableModel>
#include <QColor>
#include <QPointer>
#include <QTableView>
#include <QWidget>

#include <functional>

class QToolButton;

#include "platform/db/DataSet.h"

namespace ui {

// A colour written as a Windows colour value (0x00BBGGRR): 12255087 is red 0x6F, green 0xFF, blue 0xBA.
QColor bgrColor(quint32 value);
// The light green of the alternate rows.
inline constexpr quint32 AlternateRowColor = 12255087;

struct GridColumn {
    GridColumn(const QString& fieldName = {}, const QString& title = {}, int width = 0,
               Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter, bool visible = true)
        : fieldName(fieldName), title(title), width(width), alignment(alignment), visible(visible)
    {
    }
    QString fieldName;
    QString title;     // empty: the field name
    int width = 0;     // pixels; 0: as wide as the contents
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool visible = true;
    bool readOnly = false; // never typed into, even in a grid that can be edited
};

// One cell as the cell-attribute callback sees it.
struct GridCell {
    const db::Field* field = nullptr;
    int row = 0; // 0-based among the visible records
    bool selected = false;
    QVariant value;
    QString text;
};

// The colours of a cell; an invalid colour keeps the grid's own.
struct CellColors {
    QColor background;
    QColor text;
    bool bold = false; // the cell's text in bold
};

using CellAttributeHandler = std::function<void(const GridCell& cell, CellColors& colors)>;
// Asked before a typed value is posted; false refuses it (the handler says why) and nothing is posted.
using CellValidator = std::function<bool(const db::Field& field, const QVariant& value)>;
// Tells the user why the data set refused to post a record typed into the grid; the default box when unset.
using RefusalHandler = std::function<void(const std::exception& reason)>;

// The records of a data source's data set as a table model: one row per visible record, one column per
// grid column (all of the data set's fields when none are set).
class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(QObject* parent = nullptr);

    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const { return source_; }
    db::DataSet* dataSet() const;

    void setColumns(const QList<GridColumn>& columns);
    // The columns in effect: those set, or one per field of the data set.
    const QList<GridColumn>& columns() const { return effective_; }
    // Changes a column's width or whether it is shown, without re-reading the rows.
    void updateColumn(int column, const GridColumn& value);
    int columnOf(const QString& fieldName) const; // -1 when absent
    db::Field* fieldAt(int column) const;         // nullptr when the data set lacks it or is closed

    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool readOnly() const { return readOnly_; }
    // How date fields are shown (the engine's own text when unset), so that a list shows its dates in
    // the form its filters read.
    void setDateText(std::function<QString(const QDate&)> dateText) { dateText_ = std::move(dateText); }
    // Boolean fields shown as check boxes instead of "True" and "False" (which a narrow column cuts to
    // "T..."); in an editable grid a click on the box or the space bar ticks it.
    void setCheckBoxes(bool checkBoxes);
    bool checkBoxes() const { return checkBoxes_; }
    bool isCheckBox(int column) const;
    // The colour of a column's title (e.g. the columns a list is sorted by); invalid: the header's own.
    // Kept by field name, so it outlives new columns and a reopened data set.
    void setTitleColor(const QString& fieldName, const QColor& color);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Posts the typed value to the record. A post the data set refuses is shown, and the record stays in
    // edit with the typed value, its cursor on that row, for the user to mend.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    void setOnValidate(CellValidator validator) { validator_ = std::move(validator); }
    void setOnRefused(RefusalHandler handler) { onRefused_ = std::move(handler); }
    // Shows why a post was refused, through the handler or the default box; the refused edit counts as
    // shown until the record is posted or its change dropped.
    void showRefusal(const std::exception& reason);
    // Whether a refused edit is shown: the record kept in edit after its post was refused.
    bool refusalShown() const { return refusalShown_; }
    // How many typed values were refused so far (by the validator or the data set).
    int refusedWrites() const { return refusedWrites_; }

signals:
    void cursorMoved(int row); // the data set's cursor stands on row (-1: no record)

private:
    void bind();
    // The records changed: the rows are told again, and the views reset only when the number of rows or
    // the fields changed, so that a post from a cell leaves the view, its current row and its editor be.
    void refresh();
    void stateChanged();
    void reset();
    void queueReset();
    int cursorRow() const;
    bool shapeChanged() const; // the rows or fields the views know of are no longer those of the data set
    void resolveColumns(); // the columns in effect and their fields, after every reset
    QPointer<db::DataSource> source_;
    QPointer<db::DataSet> bound_;
    QList<QMetaObject::Connection> connections_;
    QList<GridColumn> columns_;
    QList<GridColumn> effective_;
    QList<db::Field*> fields_; // of the effective columns while the data set is open (nullptr: absent)
    QHash<QString, QColor> titleColors_; // by lower-case field name
    bool readOnly_ = true;
    std::function<QString(const QDate&)> dateText_;
    bool checkBoxes_ = false;
    CellValidator validator_;
    RefusalHandler onRefused_;
    int refusedWrites_ = 0;
    bool refusalShown_ = false;
    // A typed text the field could not take at all (letters in a number): shown in its cell, where the user
    // typed it, until the record is posted or its change dropped.
    struct TypedCell {
        int row = -1;
        int column = -1;
        QString text;
    };
    TypedCell refusedText_;
    void forgetRefusal();
    // What the views were last told: whether the data set was open, and how many rows it had.
    bool shownActive_ = false;
    int shownRows_ = 0;
    // While a typed value is written the data set's signals wait: the editor that typed it is still open.
    bool writing_ = false;
    bool resetQueued_ = false;
};

class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);

    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const { return model_->dataSource(); }
    db::DataSet* dataSet() const { return model_->dataSet(); }
    DataSetModel* dataModel() const { return model_; }

    void setReadOnly(bool readOnly);
    bool readOnly() const { return model_->readOnly(); }
    void setCheckBoxes(bool checkBoxes);

    void setColumns(const QList<GridColumn>& columns);
    QList<GridColumn> columns() const { return model_->columns(); }
    int columnOf(const QString& fieldName) const { return model_->columnOf(fieldName); }
    void setColumnShown(const QString& fieldName, bool shown);
    void setTitleColor(const QString& fieldName, const QColor& color) { model_->setTitleColor(fieldName, color); }
    void setDateText(std::function<QString(const QDate&)> dateText) { model_->setDateText(std::move(dateText)); }
    bool columnShown(const QString& fieldName) const;
    // Sets a column's width in pixels; 0 sizes it to its contents.
    void setFieldWidth(const QString& fieldName, int width);
    // Titles of the shown columns, left to right.
    QStringList shownTitles() const;

    void setOnCellAttribute(CellAttributeHandler handler);
    void setOnValidate(CellValidator validator) { model_->setOnValidate(std::move(validator)); }
    // How a refused post is shown (the default error box when unset): of a typed cell, or of the record
    // left for another row.
    void setOnRefused(RefusalHandler handler) { model_->setOnRefused(std::move(handler)); }
    // Posts the value typed into an open cell editor, as leaving the cell would. False when the post is
    // refused: the editor then stays open with the typed text. True when nothing was being typed.
    bool postEdit();
    bool editing() const { return state() == QAbstractItemView::EditingState; }
    // The colours a cell is drawn with: the callback's, over the grid's own.
    CellColors cellColors(int row, int column, bool selected) const;
    QString cellText(int row, int column) const;
    // Every grid draws a cell it drew lately again from a picture of it (the default). Off, each cell is
    // laid out and drawn through the style every time, and the pictures kept are dropped.
    static void setCellPicturesKept(bool kept);

    // Widens the columns in proportion to their widths to fill the grid (never narrows them).
    void setFillWidth(bool fill);
    // Widens or narrows the columns so that they end at the grid's edge: for a grid without a horizontal
    // scroll bar, whose columns must all be in sight. Widening is in proportion to the widths; narrowing
    // takes first what columns have beyond their titles and texts, and cuts texts only when even those
    // do not fit.
    void setFitWidth(bool fit);
    void setAlternateRowColor(const QColor& color);
    void setRowHeight(int pixels);
    // Sizes the columns again (contents, given widths, fill).
    void sizeColumns();
    // The width a column needs for its title and the texts of its first rows.
    int contentsWidth(int column) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    // Esc, while no cell is being typed into and a refused edit is shown, drops the changes of the record
    // kept in edit; otherwise it is left to the window (a dialog closes).
    void keyPressEvent(QKeyEvent* event) override;

private:
    void followCursor(int row);
    DataSetModel* model_;
    // While the model resets, the view's own current row (it falls back to the first) is not the cursor's.
    bool resetting_ = false;
    int resetColumn_ = 0;
    CellAttributeHandler onCellAttribute_;
    bool fillWidth_ = false;
    bool fitWidth_ = false;
    bool following_ = false;
    bool sizePending_ = false;
    // What contentsWidth measured, by column (-1: not yet), in the fonts it measured with: a window
    // resized or arranged sizes its columns again and again, over texts that have not changed. Dropped
    // whenever the model tells of a change of its rows, texts or titles.
    mutable QList<int> measured_;
    mutable QFont measuredFont_, measuredTitleFont_;
};

class DataNavigator : public QWidget {
    Q_OBJECT
public:
    // The moving buttons are shown from the start; the editing ones (Delete after the question
    // "Delete record?", Edit, Post, Cancel) only when asked for.
    enum Button { First, Prior, Next, Last, Delete, Edit, Post, Cancel };
    static constexpr int ButtonCount = Cancel + 1;
    explicit DataNavigator(QWidget* parent = nullptr);
    void setEditButtons(bool shown);

    void setDataSource(db::DataSource* source) { source_ = source; }
    db::DataSource* dataSource() const { return source_; }
    QToolButton* button(Button which) const { return buttons_[which]; }
    // Moves the cursor (or edits the record) as the button does, then reports the click.
    void click(Button which);

signals:
    void clicked(ui::DataNavigator::Button button);

private:
    QPointer<db::DataSource> source_;
    QToolButton* buttons_[ButtonCount] = {};
};

} // namespace ui
