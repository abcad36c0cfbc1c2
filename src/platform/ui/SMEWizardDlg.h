#pragma once
// The export wizard: a data set's records written in one of the export formats, through the columns of
// the data set or of a grid showing it.
#include "platform/ui/ExchangeFormats.h"
#include "platform/ui/ExchangeWizard.h"

#include <QList>

namespace db {
class DataSet;
}

namespace ui {

class DataGrid;

class TSMEWizardDlg : public ExchangeWizard {
    Q_OBJECT
public:
    explicit TSMEWizardDlg(QWidget* parent = nullptr);

    // The records to write, and the columns offered: every field of the data set, or the shown columns
    // of a grid (their field names; a column without a field of the data set is left out).
    void setDataSet(db::DataSet* dataSet);
    void setColumnsFromDataSet();
    void setColumnsFromGrid(const DataGrid& grid);
    // The name written into SQL and XML; the data set's name unless set.
    void setTableName(const QString& name) { tableName_ = name; }
    QStringList columnFields() const { return fields_; }

    // Shows the wizard; on Finish writes the records of the data set through the chosen columns and
    // returns true. The data set keeps its record. Throws db::Error when the file cannot be written.
    bool Execute();

    ExportFormat chosenFormat() const;
    QStringList chosenFields() const;
    // The data set's records in the chosen columns, as written.
    ExportTable table() const;

    QListWidget* ColumnList = nullptr; // page 3: the columns, checked when written

protected:
    QString kind() const override { return QStringLiteral("Export"); }
    void writePreset(IniFile& preset) const override;
    void readPreset(const IniFile& preset) override;
    void browse() override;

private:
    void fillColumns();
    db::DataSet* dataSet_ = nullptr;
    QStringList fields_;
    QString tableName_;
};

} // namespace ui
