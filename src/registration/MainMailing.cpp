// The main window's "Mailing List" menu.
#include "app/Main.h"
#include "data/FmxUtils.h"
#include "data/MatchData.h"
#include "data/TableLayouts.h"
#include "platform/db/Paths.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/Dialogs.h"
#include "registration/CreateMailLst.h"
#include "registration/MailListEditForm.h"
#include "registration/MailListRep.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The folder of the registry and the mailing list: Database1's, or "Matches" of the program folder while
// no match has given it one.
QString mailingFolder()
{
    db::Database& registry = *DataModule1->Database1;
    if (registry.folder().isEmpty()) {
        const QString folder = db::resolvePath(ui::programFolder(), QStringLiteral("Matches"));
        QDir().mkpath(folder);
        registry.close();
        QStringList params = registry.params();
        if (params.isEmpty())
            params << QString();
        params[0] = QStringLiteral("Path=") + folder;
        registry.setParams(params);
    }
    return registry.folder();
}

// Opens a table of the registry's folder: a missing file is made from the template's files of that
// table; only a missing column is an older layout, upgraded by upgrade.
void openRegistryTable(db::Table& table, const QString& tableFile, const std::function<void(const QString&)>& upgrade)
{
    if (table.active())
        return;
    const QString folder = mailingFolder();
    if (!QFileInfo(db::resolvePath(folder, tableFile)).isFile()) {
        const QString base = QFileInfo(tableFile).completeBaseName();
        const QString templates = ui::templateFolder();
        for (const QString& name : layouts::registryFileNames())
            if (QFileInfo(name).completeBaseName().compare(base, Qt::CaseInsensitive) == 0)
                CopyFileIntoFolder(db::resolvePath(templates, name), folder);
    }
    try {
        table.open();
    } catch (const db::MissingColumnError&) {
        upgrade(folder);
        table.open();
    }
}

struct CloseMailList {
    ~CloseMailList()
    {
        if (DataModule1 != nullptr)
            DataModule1->MailLst->close();
    }
};

} // namespace

void TMainForm::OpenMailingListTable()
{
    openRegistryTable(*DataModule1->MailLst, layouts::mailingList().fileName,
                      [this](const QString& folder) { UpgradeMailingListTable(folder); });
}

void TMainForm::OpenMailingListRegistry()
{
    openRegistryTable(*DataModule1->Shooters, layouts::shooters().fileName,
                      [this](const QString& folder) { UpgradeShootersTable(folder); });
}

void TMainForm::PrintMailingList(bool currentMatchOnly, const QString& title)
{
    if (DataModule1 == nullptr)
        return; // the program makes it at start-up, before any command can run
    TMailList* labels = mailList();
    if (!mailing::runLabelPageSetup(*labels))
        return;
    db::Query& entries = *labels->AMail;
    entries.close();
    entries.setSql(QStringLiteral("Select * from MailingList order by LastName;"));
    entries.setOnFilterRecord({});
    entries.setFilter({});
    entries.setFiltered(false);
    labels->CurrentMatchOnly = currentMatchOnly;
    labels->reportTitle = title;
    CloseMailList closeAfter;
    OpenMailingListTable();
    labels->previewLabels();
}

// "Print Mailing List": every entry, by last name.
void TMainForm::MailingList1Click(QObject*)
{
    PrintMailingList(false, QStringLiteral("Full Mailing List"));
}

// "Current Match": the entries named on a card of the open match.
void TMainForm::CurrentMatch1Click(QObject*)
{
    if (DataModule1 == nullptr || !DataModule1->ScoreCards->active()) {
        ui::MessageDlg(QStringLiteral("You need to open a match first."), ui::mtWarning, ui::mbOK);
        return;
    }
    PrintMailingList(true, QStringLiteral("Current Match Mail List"));
}

// "Create List": competitors copied from the registry into the list.
void TMainForm::CreateList1Click(QObject*)
{
    if (DataModule1 == nullptr)
        return;
    TMailLstCreate* dialog = mailLstCreate(this);
    CloseMailList closeAfter;
    OpenMailingListTable();
    OpenMailingListRegistry();
    dialog->Execute();
}

// "Review List": the list in a grid, each address editable.
void TMainForm::Review1Click(QObject*)
{
    if (DataModule1 == nullptr)
        return;
    TMailListEdit* review = mailListEdit(this);
    CloseMailList closeAfter;
    OpenMailingListTable();
    review->Execute();
}
