#pragma once
// What the import and the export wizard share: the pages (format, file, fields) with Back, Next, Finish
// and Cancel, and the saved presets: one ini file per name in the presets folder, made on
// the first save; Load lists them, Delete asks first.
#include <QDialog>
#include <QList>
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
    // Where the presets are kept; empty: they cannot be saved.
    void setPresetsFolder(const QString& folder) { presetsFolder_ = folder; }
    QString presetsFolder() const { return presetsFolder_; }
    // The names of this wizard's saved presets, sorted.
    QStringList presetNames() const;
    // The file of a preset; throws db::Error for a name that is empty or holds a character a file
    // name cannot (so a name never leads out of the folder).
    QString presetPath(const QString& name) const;

    void savePreset();   // under PresetName's text
    void loadPreset();   // the one named in PresetName
    void deletePreset(); // the one named in PresetName, after "Delete the preset %1?"

    QStackedWidget* Pages = nullptr;
    QListWidget* FormatList = nullptr; // page 1
    QLineEdit* FileName = nullptr;     // page 2
    QPushButton* BrowseButton = nullptr;
    QComboBox* PresetName = nullptr; // editable; lists the saved presets
    QPushButton* SavePresetButton = nullptr;
    QPushButton* LoadPresetButton = nullptr;
    QPushButton* DeletePresetButton = nullptr;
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
    // A page after the three, its title "what"; each page's title counts the pages there are.
    QVBoxLayout* addPage(const QString& objectName, const QString& what);
    // Called each time a page is shown, before it is seen.
    virtual void pageShown(int) {}
    // Starts on the first page with the saved presets listed.
    void restart();
    void refreshPresetList();
    // What a preset holds besides the format and the file, written and read by the wizard.
    virtual QString kind() const = 0; // "Import" or "Export"
    virtual void writePreset(IniFile& preset) const = 0;
    virtual void readPreset(const IniFile& preset) = 0;
    virtual void browse() = 0;

private:
    void showPage(int index);
    QString presetsFolder_;
    QList<QVBoxLayout*> pageLayouts_;
    QStringList pageTitles_;
    QLabel* pageTitle_ = nullptr;
};

} // namespace ui
