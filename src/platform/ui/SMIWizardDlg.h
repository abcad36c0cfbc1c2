#pragma once
// The import wizard: records of a delimited text or XML file added to a table, each field of the table
// taken from a column of the file chosen on the mapping page. Every row is checked before anything is
// written; the rows then go in in one transaction, so a bad row writes nothing.
#include "platform/ui/ExchangeFormats.h"
#include "platform/ui/ExchangeWizard.h"

#include <QList>
#include <QStringList>

class QComboBox;
class QLabel;
class QTableWidget;

namespace db {
class Table;
}

namespace ui {

struct ImportOutcome {
    bool ran = false;  // the wizard was finished and the rows written
    int added = 0;     // records added
    int unchanged = 0; // rows whose key the table holds already, left as they are
};

// Adds rows to target: field i of target takes column mapping[i] (counted from 1; 0: left blank) of each
// row, through the value formats. A row whose key fields equal a record of target is counted and not
// written. Throws db::Error "Row %1: %2" for the first row that is refused (a required field blank, a value
// that does not convert, a key given twice in the file), and then nothing is written. Text longer than its
// field and control characters are changed as importedText does; those changes and readNotes (what reading
// the file changed) are put to the user first, and on No nothing is written (ran stays false).
ImportOutcome importRecords(db::Table& target, const QList<QStringList>& rows, const QList<int>& mapping,
                            const QStringList& keyFields, const QStringList& requiredFields,
                            const QStringList& readNotes = {});

class TSMIWizardDlg : public ExchangeWizard {
    Q_OBJECT
public:
    explicit TSMIWizardDlg(QWidget* parent = nullptr);

    // The table the rows are added to, its key and the fields a row must give.
    void setDataSet(db::Table* target);
    void setKeyFields(const QStringList& fields) { keyFields_ = fields; }
    void setRequiredFields(const QStringList& fields) { requiredFields_ = fields; }
    // The fields a file holds in its column order, such as the export wrote them: the mapping the
    // wizard proposes. Without it field i is proposed from column i.
    void setSourceColumns(const QStringList& fields);

    // Shows the wizard; on Finish reads the file and imports it (see importRecords). Throws db::Error when
    // the file cannot be read or a row is refused.
    ImportOutcome Execute();

    ImportFormat chosenFormat() const;
    char chosenDelimiter() const;
    QList<int> mapping() const;                           // per target field, its column (0: none)
    void setMapping(const QString& field, int column);    // for the mapping page and presets

    QComboBox* Delimiter = nullptr;       // page 2: "Comma", "Semicolon", "Tab"
    QTableWidget* MappingGrid = nullptr;  // page 3: one row per field of the table, its column of the file
    QTableWidget* SummaryGrid = nullptr;  // page 4: what the import will do, each field's column as used
    QLabel* SummaryText = nullptr;        // page 4: the format and the file

protected:
    QString kind() const override { return QStringLiteral("Import"); }
    void writePreset(IniFile& preset) const override;
    void readPreset(const IniFile& preset) override;
    void browse() override;
    void pageShown(int index) override;

private:
    void fillMapping();
    void fillSummary();
    // The format the file's name tells, unless the user chose one in this run.
    void followFileKind();
    bool formatChosen_ = false;
    bool settingFormat_ = false;
    db::Table* target_ = nullptr;
    QStringList fields_;
    QStringList keyFields_;
    QStringList requiredFields_;
    QStringList sourceColumns_;
};

} // namespace ui
