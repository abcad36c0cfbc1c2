/*
 * Runs the export of a data set from choice to written file. The offered fields become check boxes
 * on the fields page, and from then on the check boxes, not the stored field list, decide what is
 * written. Execute shows the pages, validates the choices, lets table() collect names, columns and
 * rows, and passes the result to writeExport. The data set has to be given before the columns are
 * taken from a grid, because giving it offers all its fields again.
 */
#include "platform/ui/SMEWizardDlg.h"

#include "platform/db/DataSet.h"
#include "platform/db/Table.h"
#include "platform/sys/IniFile.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace ui {

namespace {

const QString columnsSection = QStringLiteral("Columns");

// The file dialog's filter and extension for a format.
std::pair<QString, QString> fileKind(ExportFormat format)
{
    // Clipboard has no file kind, so it leaves the switch for the general filter with an empty
    // extension.
    switch (format) {
    case ExportFormat::Text: return {QStringLiteral("Text files|*.csv;*.txt"), QStringLiteral("csv")};
    case ExportFormat::Html: return {QStringLiteral("HTML files|*.html;*.htm"), QStringLiteral("html")};
    case ExportFormat::Xml: return {QStringLiteral("XML files|*.xml"), QStringLiteral("xml")};
    case ExportFormat::Rtf: return {QStringLiteral("Rich text files|*.rtf"), QStringLiteral("rtf")};
    case ExportFormat::Sql: return {QStringLiteral("SQL files|*.sql"), QStringLiteral("sql")};
    case ExportFormat::Xlsx: return {QStringLiteral("Excel files|*.xlsx"), QStringLiteral("xlsx")};
    case ExportFormat::Clipboard: break;
    }
    return {QStringLiteral("All files|*.*"), QString()};
}

} // namespace

TSMEWizardDlg::TSMEWizardDlg(QWidget* parent)
    : ExchangeWizard(QStringLiteral("SMEWizardDlg1"), QStringLiteral("Export Wizard"), parent)
{
    // The rows follow the order of exportFormats(); chosenFormat() turns a row back into a format
    // by that same index.
    for (ExportFormat format : exportFormats())
        FormatList->addItem(exportFormatName(format));
    FormatList->setCurrentRow(0);
    formatPage()->insertWidget(0, new QLabel(QStringLiteral("Export the records as:"), this));
    filePage()->addWidget(new QLabel(QStringLiteral("Records are separated by CR LF; no title row is written. "
                                                    "The Clipboard format needs no file."),
                                     this));
    filePage()->addStretch(1);
    ColumnList = new QListWidget(this);
    ColumnList->setObjectName(QStringLiteral("ColumnList"));
    fieldsPage()->addWidget(new QLabel(QStringLiteral("Columns written, in this order:"), this));
    fieldsPage()->addWidget(ColumnList);
}

void TSMEWizardDlg::setDataSet(db::DataSet* dataSet)
{
    dataSet_ = dataSet;
    setColumnsFromDataSet();
}

void TSMEWizardDlg::setColumnsFromDataSet()
{
    fields_ = dataSet_ ? dataSet_->fieldNames() : QStringList();
    fillColumns();
}

// Keeps the order of grid.columns() and skips hidden ones. Without a data set there is nothing to
// check the names against, so each visible column is taken.
void TSMEWizardDlg::setColumnsFromGrid(const DataGrid& grid)
{
    fields_.clear();
    for (const GridColumn& column : grid.columns())
        if (column.visible && (!dataSet_ || dataSet_->findField(column.fieldName)))
            fields_ << column.fieldName;
    fillColumns();
}

// Rebuilds the list with everything checked, so earlier check marks are lost; a preset has to be
// read after the columns are set.
void TSMEWizardDlg::fillColumns()
{
    ColumnList->clear();
    for (const QString& field : fields_) {
        auto* item = new QListWidgetItem(field, ColumnList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
}

ExportFormat TSMEWizardDlg::chosenFormat() const
{
    const int row = FormatList->currentRow();
    const QList<ExportFormat> formats = exportFormats();
    return row >= 0 && row < formats.size() ? formats[row] : ExportFormat::Text;
}

QStringList TSMEWizardDlg::chosenFields() const
{
    QStringList out;
    for (int i = 0; i < ColumnList->count(); ++i)
        if (ColumnList->item(i)->checkState() == Qt::Checked)
            out << ColumnList->item(i)->text();
    return out;
}

// Walks the live data set and so moves its current record while it runs; a missing data set gives
// an empty table.
ExportTable TSMEWizardDlg::table() const
{
    ExportTable out;
    if (!dataSet_)
        return out;
    out.name = tableName_;
    if (out.name.isEmpty()) {
        // A table is named after its file without the last suffix, so "data/orders.db" gives
        // "orders"; another data set gives its object name.
        const auto* table = qobject_cast<const db::Table*>(dataSet_);
        out.name = table ? QFileInfo(table->tableName()).completeBaseName() : dataSet_->objectName();
    }
    // The fields are looked up once here, and each row then reads them in the same order as
    // out.columns.
    QList<db::Field*> fields;
    for (const QString& name : chosenFields()) {
        db::Field* field = dataSet_->fieldByName(name);
        fields << field;
        out.columns << ExportColumn{field->fieldName(), field->dataType()};
    }
    const db::Bookmark mark = dataSet_->bookmark();
    for (dataSet_->first(); !dataSet_->eof(); dataSet_->next()) {
        QVariantList row;
        for (const db::Field* field : fields)
            row << field->value();
        out.rows << row;
    }
    // Returns to the record that was current; if its bookmark is no longer valid, the first record
    // becomes current.
    if (mark.isValid() && dataSet_->bookmarkValid(mark))
        dataSet_->gotoBookmark(mark);
    else
        dataSet_->first();
    return out;
}

bool TSMEWizardDlg::Execute()
{
    restart();
    if (ShowModal(*this) != mrOk)
        return false;
    const ExportFormat format = chosenFormat();
    const QString path = FileName->text().trimmed();
    // The choices are checked after the dialog has closed, so a refusal ends this run with false
    // instead of returning to the pages.
    if (format != ExportFormat::Clipboard && path.isEmpty()) {
        MessageDlg(QStringLiteral("Please choose the file to write."), mtWarning, mbOK);
        return false;
    }
    if (chosenFields().isEmpty()) {
        MessageDlg(QStringLiteral("Please choose at least one column."), mtWarning, mbOK);
        return false;
    }
    BusyCursor busy;
    writeExport(format, table(), path);
    return true;
}

void TSMEWizardDlg::writePreset(IniFile& preset) const
{
    for (int i = 0; i < ColumnList->count(); ++i)
        preset.WriteBool(columnsSection, ColumnList->item(i)->text(), ColumnList->item(i)->checkState() == Qt::Checked);
}

// A column the preset does not mention is checked, so a field added after the preset was saved is
// still exported.
void TSMEWizardDlg::readPreset(const IniFile& preset)
{
    for (int i = 0; i < ColumnList->count(); ++i) {
        QListWidgetItem* item = ColumnList->item(i);
        item->setCheckState(preset.ReadBool(columnsSection, item->text(), true) ? Qt::Checked : Qt::Unchecked);
    }
}

void TSMEWizardDlg::browse()
{
    const auto [filter, extension] = fileKind(chosenFormat());
    FileDialogOptions options;
    options.title = QStringLiteral("Export to");
    options.fileName = FileName->text();
    options.filter = filter;
    options.defaultExt = extension;
    const QString path = GetSaveFileName(options, this);
    // An empty path leaves the name already entered.
    if (!path.isEmpty())
        FileName->setText(path);
}

} // namespace ui
