#pragma once
// What the import and the export wizard share: the pages (format, file, fields) with Back, Next, Finish
// and Cancel, and the saved specifications: one ini file per name in the specifications folder, made on
// the first save; Load lists them, Delete asks first.
#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace ui {

class IniFile;

class ExchangeWizard : public QDialog {
    Q_OBJECT
public:
    // Where the specifications are kept; empty: they cannot be saved.
    void setSpecsFolder(const QString& folder) { specsFolder_ = folder; }
    QString specsFolder() const { return specsFolder_; }
    // The names of this wizard's saved specifications, sorted.
    QStringList specNames() const;
    // The file of a specification; throws db::Error for a name that is empty or holds a character a file
    // name cannot (so a name never leads out of the folder).
    QString specPath(const QString& name) const;

    void saveSpec();   // under SpecName's text
    void loadSpec();   // the one named in SpecName
    void deleteSpec(); // the one named in SpecName, after "Delete the specification %1?"

    QStackedWidget* Pages = nullptr;
    QListWidget* FormatList = nullptr; // page 1
    QLineEdit* FileName = nullptr;     // page 2
    QPushButton* BrowseButton = nullptr;
    QComboBox* SpecName = nullptr; // editable; lists the saved specifications
    QPushButton* SaveSpecButton = nullptr;
    QPushButton* LoadSpecButton = nullptr;
    QPushButton* DeleteSpecButton = nullptr;
    QPushButton* BackButton = nullptr;
    QPushButton* NextButton = nullptr;
    QPushButton* FinishButton = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    ExchangeWizard(const QString& objectName, const QString& caption, QWidget* parent);
    // The layouts of the three pages, for the wizard's own controls.
    QVBoxLayout* formatPage() const { return pageLayouts_[0]; }
    QVBoxLayout* filePage() const { return pageLayouts_[1]; }
    QVBoxLayout* fieldsPage() const { return pageLayouts_[2]; }
    // Starts on the first page with the saved specifications listed.
    void restart();
    void refreshSpecList();
    // What a specification holds besides the format and the file, written and read by the wizard.
    virtual QString kind() const = 0; // "Import" or "Export"
    virtual void writeSpec(IniFile& spec) const = 0;
    virtual void readSpec(const IniFile& spec) = 0;
    virtual void browse() = 0;

private:
    void showPage(int index);
    QString specsFolder_;
    QVBoxLayout* pageLayouts_[3] = {nullptr, nullptr, nullptr};
    QLabel* pageTitle_ = nullptr;
};

} // namespace ui
