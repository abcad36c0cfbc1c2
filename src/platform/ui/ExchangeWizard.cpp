#include "platform/ui/ExchangeWizard.h"

#include "platform/db/Types.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/IniFile.h"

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

const char* const pageTitles[] = {"Step 1 of 3: choose the format", "Step 2 of 3: choose the file",
                                  "Step 3 of 3: choose the fields"};
const QString specSuffix = QStringLiteral(".ini");
const QString specSection = QStringLiteral("Specification");

QPushButton* button(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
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
    for (int i = 0; i < 3; ++i) {
        auto* page = new QWidget(Pages);
        page->setObjectName(QStringList{"FormatPage", "FilePage", "FieldsPage"}[i]);
        pageLayouts_[i] = new QVBoxLayout(page);
        Pages->addWidget(page);
    }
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

    auto* specRow = new QHBoxLayout;
    SpecName = new QComboBox(this);
    SpecName->setObjectName(QStringLiteral("SpecName"));
    SpecName->setEditable(true);
    SpecName->setMinimumWidth(160);
    SaveSpecButton = button(this, "SaveSpecButton", "Save");
    LoadSpecButton = button(this, "LoadSpecButton", "Load");
    DeleteSpecButton = button(this, "DeleteSpecButton", "Delete");
    specRow->addWidget(new QLabel(QStringLiteral("Specification:"), this));
    specRow->addWidget(SpecName, 1);
    specRow->addWidget(SaveSpecButton);
    specRow->addWidget(LoadSpecButton);
    specRow->addWidget(DeleteSpecButton);
    layout->addLayout(specRow);
    // A failed save or load is told and the wizard stays open.
    connect(SaveSpecButton, &QPushButton::clicked, this, [this] { RunCommand([this] { saveSpec(); }); });
    connect(LoadSpecButton, &QPushButton::clicked, this, [this] { RunCommand([this] { loadSpec(); }); });
    connect(DeleteSpecButton, &QPushButton::clicked, this, [this] { RunCommand([this] { deleteSpec(); }); });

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

void ExchangeWizard::showPage(int index)
{
    index = std::clamp(index, 0, Pages->count() - 1);
    Pages->setCurrentIndex(index);
    pageTitle_->setText(QString::fromLatin1(pageTitles[index]));
    BackButton->setEnabled(index > 0);
    NextButton->setEnabled(index < Pages->count() - 1);
}

void ExchangeWizard::restart()
{
    showPage(0);
    refreshSpecList();
}

void ExchangeWizard::refreshSpecList()
{
    const QString typed = SpecName->currentText();
    SpecName->clear();
    SpecName->addItems(specNames());
    SpecName->setCurrentText(typed);
}

QStringList ExchangeWizard::specNames() const
{
    if (specsFolder_.isEmpty())
        return {};
    QStringList names;
    const QStringList files =
        QDir(specsFolder_).entryList({QStringLiteral("*") + specSuffix}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    // Only this wizard's: an export's specification means nothing to the import.
    for (const QString& file : files)
        if (IniFile(QDir(specsFolder_).filePath(file)).ReadString(specSection, QStringLiteral("Wizard"), QString()) == kind())
            names << QFileInfo(file).completeBaseName();
    return names;
}

QString ExchangeWizard::specPath(const QString& name) const
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        throw db::Error(QStringLiteral("Please type a name for the specification."));
    static const QString refused = QStringLiteral("\\/:*?\"<>|");
    for (const QChar c : trimmed)
        if (refused.contains(c) || c.unicode() < 0x20)
            throw db::Error(QStringLiteral("A specification name cannot hold any of \\ / : * ? \" < > |."));
    if (trimmed.startsWith(QLatin1Char('.')))
        throw db::Error(QStringLiteral("A specification name cannot begin with a point."));
    if (specsFolder_.isEmpty())
        throw db::Error(QStringLiteral("There is no folder for specifications."));
    return QDir(specsFolder_).filePath(trimmed + specSuffix);
}

void ExchangeWizard::saveSpec()
{
    const QString path = specPath(SpecName->currentText());
    QDir().mkpath(specsFolder_);
    IniFile spec(path);
    for (const QString& section : spec.ReadSections())
        spec.EraseSection(section);
    spec.WriteString(specSection, QStringLiteral("Wizard"), kind());
    const QListWidgetItem* format = FormatList->currentItem();
    spec.WriteString(specSection, QStringLiteral("Format"), format ? format->text() : QString());
    spec.WriteString(specSection, QStringLiteral("FileName"), FileName->text());
    writeSpec(spec);
    refreshSpecList();
}

void ExchangeWizard::loadSpec()
{
    const QString name = SpecName->currentText().trimmed();
    const QString path = specPath(name);
    if (!QFileInfo::exists(path))
        throw db::Error(QStringLiteral("There is no specification named %1.").arg(name));
    const IniFile spec(path);
    if (spec.ReadString(specSection, QStringLiteral("Wizard"), QString()) != kind())
        throw db::Error(QStringLiteral("The specification %1 is not one of this wizard.").arg(name));
    const QString format = spec.ReadString(specSection, QStringLiteral("Format"), QString());
    const QList<QListWidgetItem*> found = FormatList->findItems(format, Qt::MatchExactly);
    if (!found.isEmpty())
        FormatList->setCurrentItem(found.first());
    FileName->setText(spec.ReadString(specSection, QStringLiteral("FileName"), QString()));
    readSpec(spec);
}

void ExchangeWizard::deleteSpec()
{
    const QString name = SpecName->currentText().trimmed();
    const QString path = specPath(name);
    if (!QFileInfo::exists(path))
        throw db::Error(QStringLiteral("There is no specification named %1.").arg(name));
    if (MessageDlg(QStringLiteral("Delete the specification %1?").arg(name), mtConfirmation, mbYesNo) != mrYes)
        return;
    if (!QFile::remove(path))
        throw db::Error(QStringLiteral("Cannot delete file %1").arg(QDir::toNativeSeparators(path)));
    SpecName->setCurrentText(QString());
    refreshSpecList();
}

} // namespace ui
