/*
 * Builds the three-step dialog on which an exchange wizard rests: format, file and fields pages, a
 * row of preset controls and the Back, Next, Finish and Cancel buttons. Page changes go through
 * showPage, which keeps the title and the Back and Next buttons in step with the stack. Presets
 * are INI files in presetsFolder_, each marked with the kind() of the wizard that saved it.
 * Saving, loading and deleting take the name from PresetName and get their path from presetPath,
 * which throws db::Error for a name it refuses. writePreset and readPreset carry the settings
 * beyond format and file name.
 */
#include "platform/ui/ExchangeWizard.h"

#include "platform/db/Types.h"
#include "platform/sys/IniFile.h"
#include "platform/ui/Dialogs.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace ui {

namespace {

const QString presetSuffix = QStringLiteral(".ini");
const QString presetSection = QStringLiteral("Preset");

QPushButton* button(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter in the file or
    // preset field would press one of them.
    b->setAutoDefault(false);
    return b;
}

} // namespace

ExchangeWizard::ExchangeWizard(const QString& objectName, const QString& caption, QWidget* parent) : QDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    pageTitle_ = new QLabel(this);
    pageTitle_->setObjectName(QStringLiteral("PageTitle"));
    QFont bold = pageTitle_->font();
    bold.setBold(true);
    pageTitle_->setFont(bold);
    layout->addWidget(pageTitle_);

    Pages = new QStackedWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    // The order of these calls is the order of the steps. Pages must exist by now, since addPage
    // makes each page its child.
    addPage(QStringLiteral("FormatPage"), QStringLiteral("choose the format"));
    addPage(QStringLiteral("FilePage"), QStringLiteral("choose the file"));
    addPage(QStringLiteral("FieldsPage"), QStringLiteral("choose the fields"));
    layout->addWidget(Pages, 1);

    FormatList = new QListWidget(this);
    FormatList->setObjectName(QStringLiteral("FormatList"));
    formatPage()->addWidget(FormatList);

    auto* fileRow = new QHBoxLayout;
    FileName = new QLineEdit(this);
    FileName->setObjectName(QStringLiteral("FileName"));
    BrowseButton = button(this, "BrowseButton", "Browse...");
    fileRow->addWidget(new QLabel(QStringLiteral("File:"), this));
    fileRow->addWidget(FileName, 1);
    fileRow->addWidget(BrowseButton);
    filePage()->addLayout(fileRow);
    connect(BrowseButton, &QPushButton::clicked, this, [this] { browse(); });

    auto* presetRow = new QHBoxLayout;
    PresetName = new QComboBox(this);
    PresetName->setObjectName(QStringLiteral("PresetName"));
    PresetName->setEditable(true);
    PresetName->setMinimumWidth(160);
    SavePresetButton = button(this, "SavePresetButton", "Save");
    LoadPresetButton = button(this, "LoadPresetButton", "Load");
    DeletePresetButton = button(this, "DeletePresetButton", "Delete");
    presetRow->addWidget(new QLabel(QStringLiteral("Preset:"), this));
    presetRow->addWidget(PresetName, 1);
    presetRow->addWidget(SavePresetButton);
    presetRow->addWidget(LoadPresetButton);
    presetRow->addWidget(DeletePresetButton);
    layout->addLayout(presetRow);
    // A failed save or load is told and the wizard stays open.
    connect(SavePresetButton, &QPushButton::clicked, this, [this] { RunCommand([this] { savePreset(); }); });
    connect(LoadPresetButton, &QPushButton::clicked, this, [this] { RunCommand([this] { loadPreset(); }); });
    connect(DeletePresetButton, &QPushButton::clicked, this, [this] { RunCommand([this] { deletePreset(); }); });

    auto* buttons = new QHBoxLayout;
    BackButton = button(this, "BackButton", "< Back");
    NextButton = button(this, "NextButton", "Next >");
    FinishButton = button(this, "FinishButton", "Finish");
    CancelButton = button(this, "CancelButton", "Cancel");
    buttons->addStretch(1);
    for (QPushButton* b : {BackButton, NextButton, FinishButton, CancelButton})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(BackButton, &QPushButton::clicked, this, [this] { showPage(Pages->currentIndex() - 1); });
    connect(NextButton, &QPushButton::clicked, this, [this] { showPage(Pages->currentIndex() + 1); });
    connect(FinishButton, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { done(mrCancel); });
    resize(560, 420);
    showPage(0);
}

// Appends to the stack, pageLayouts_ and pageTitles_ together, so one index finds a page, its
// layout and its title. A page added to the stack elsewhere would shift the titles.
QVBoxLayout* ExchangeWizard::addPage(const QString& objectName, const QString& what)
{
    auto* page = new QWidget(Pages);
    page->setObjectName(objectName);
    pageLayouts_ << new QVBoxLayout(page);
    pageTitles_ << what;
    Pages->addWidget(page);
    return pageLayouts_.last();
}

void ExchangeWizard::showPage(int index)
{
    // Back and Next pass the current index less or plus one without checking it. With three pages,
    // 3 becomes 2 and -1 becomes 0. There must be at least one page, or the upper bound falls
    // below the lower.
    index = std::clamp(index, 0, Pages->count() - 1);
    // Called before the switch, so Pages->currentIndex() still gives the page being left while
    // pageShown runs.
    pageShown(index);
    Pages->setCurrentIndex(index);
    // Indexes count from 0 and steps from 1: index 1 of three pages reads "Step 2 of 3: choose the
    // file".
    pageTitle_->setText(QStringLiteral("Step %1 of %2: %3").arg(index + 1).arg(Pages->count()).arg(pageTitles_.value(index)));
    BackButton->setEnabled(index > 0);
    NextButton->setEnabled(index < Pages->count() - 1);
}

void ExchangeWizard::restart()
{
    showPage(0);
    refreshPresetList();
}

void ExchangeWizard::refreshPresetList()
{
    // Clearing the combo box also empties its edit field, so the typed name is kept aside and put
    // back, whether or not a preset has that name.
    const QString typed = PresetName->currentText();
    PresetName->clear();
    PresetName->addItems(presetNames());
    PresetName->setCurrentText(typed);
}

QStringList ExchangeWizard::presetNames() const
{
    // An empty path would make QDir mean the current directory, and INI files there would be
    // looked through.
    if (presetsFolder_.isEmpty())
        return {};
    QStringList names;
    const QStringList files =
        QDir(presetsFolder_).entryList({QStringLiteral("*") + presetSuffix}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    // Only this wizard's: an export's preset means nothing to the import.
    for (const QString& file : files)
        if (IniFile(QDir(presetsFolder_).filePath(file)).ReadString(presetSection, QStringLiteral("Wizard"), QString()) == kind())
            names << QFileInfo(file).completeBaseName();
    // Only the last suffix is dropped, so "Orders.2.ini" is listed as "Orders.2", the name
    // presetPath turns back into the same file.
    return names;
}

// Turns a typed name into its file path, so " Daily " gives "Daily.ini" in presetsFolder_. It does
// not look whether the file exists; loadPreset and deletePreset do that themselves.
QString ExchangeWizard::presetPath(const QString& name) const
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        throw db::Error(QStringLiteral("Please type a name for the preset."));
    // A slash, backslash or colon could make the name a path to somewhere else, and Windows allows
    // none of these characters in a file name.
    static const QString refused = QStringLiteral("\\/:*?\"<>|");
    for (const QChar c : trimmed)
        if (refused.contains(c) || c.unicode() < 0x20)
            throw db::Error(QStringLiteral("A preset name cannot hold any of \\ / : * ? \" < > |."));
    // On Unix a leading point hides a file, and presetNames, which does not ask for hidden files,
    // would not list it.
    if (trimmed.startsWith(QLatin1Char('.')))
        throw db::Error(QStringLiteral("A preset name cannot begin with a point."));
    if (presetsFolder_.isEmpty())
        throw db::Error(QStringLiteral("There is no folder for presets."));
    return QDir(presetsFolder_).filePath(trimmed + presetSuffix);
}

void ExchangeWizard::savePreset()
{
    // Comes first, so a refused name or a missing folder setting throws before a folder is made or
    // a file touched.
    const QString path = presetPath(PresetName->currentText());
    QDir().mkpath(presetsFolder_);
    IniFile preset(path);
    // A preset of the same name is replaced whole: keys left from the earlier one would otherwise
    // be read back with the new ones. This has to come before the first WriteString.
    for (const QString& section : preset.ReadSections())
        preset.EraseSection(section);
    preset.WriteString(presetSection, QStringLiteral("Wizard"), kind());
    const QListWidgetItem* format = FormatList->currentItem();
    // The format is kept by its shown text, not its row, so reordering the list does not change
    // what a preset means. With no row selected the text is empty.
    preset.WriteString(presetSection, QStringLiteral("Format"), format ? format->text() : QString());
    preset.WriteString(presetSection, QStringLiteral("FileName"), FileName->text());
    writePreset(preset);
    refreshPresetList();
}

void ExchangeWizard::loadPreset()
{
    const QString name = PresetName->currentText().trimmed();
    const QString path = presetPath(name);
    if (!QFileInfo::exists(path))
        throw db::Error(QStringLiteral("There is no preset named %1.").arg(name));
    const IniFile preset(path);
    // Checked before any control is changed, so a preset of another wizard leaves the choices as
    // they were.
    if (preset.ReadString(presetSection, QStringLiteral("Wizard"), QString()) != kind())
        throw db::Error(QStringLiteral("The preset %1 is not one of this wizard.").arg(name));
    const QString format = preset.ReadString(presetSection, QStringLiteral("Format"), QString());
    const QList<QListWidgetItem*> found = FormatList->findItems(format, Qt::MatchExactly);
    // When no row has the stored text, the present selection stays and the rest of the preset is
    // still loaded.
    if (!found.isEmpty())
        FormatList->setCurrentItem(found.first());
    FileName->setText(preset.ReadString(presetSection, QStringLiteral("FileName"), QString()));
    // Comes last, so the format and file name are already in place when the remaining settings are
    // read.
    readPreset(preset);
}

void ExchangeWizard::deletePreset()
{
    const QString name = PresetName->currentText().trimmed();
    const QString path = presetPath(name);
    if (!QFileInfo::exists(path))
        throw db::Error(QStringLiteral("There is no preset named %1.").arg(name));
    if (MessageDlg(QStringLiteral("Delete the preset %1?").arg(name), mtConfirmation, mbYesNo) != mrYes)
        return;
    if (!QFile::remove(path))
        throw db::Error(QStringLiteral("Cannot delete file %1").arg(QDir::toNativeSeparators(path)));
    // refreshPresetList puts back whatever text it finds, so the deleted name must be cleared
    // first or it would stay in the field.
    PresetName->setCurrentText(QString());
    refreshPresetList();
}

} // namespace ui
