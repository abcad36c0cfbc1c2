// Show > Shooter Info: the registry of competitors, opened on its own folder when no match is open.
#include "app/Main.h"
#include "app/ShooterInfo.h"
#include "data/MatchData.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/FormInstance.h"

#include <QDir>

void TMainForm::ShooterInfo1Click(QObject*)
{
    ToolButton6Click(ShooterInfo1);
}

void TMainForm::ToolButton6Click(QObject*)
{
    TDataModule1& dm = *DataModule1;
    const bool shootersWereOpen = dm.Shooters->active();
    const bool nonMembersWereOpen = dm.NShooters->active();
    try {
        if (!dm.Shooters->active())
            dm.Shooters->open();
        if (dm.Database2->connected() && !dm.NShooters->active())
            dm.NShooters->open();
    } catch (const std::exception&) {
        // An open match keeps its folders: the failure is reported and the match left alone.
        if (MatchIsOpen())
            throw;
        // Before any match the registry's database has no folder yet: the data folder of the program.
        const QString matches = QDir(ui::programFolder()).filePath(QStringLiteral("Matches"));
        dm.closeDataSets();
        dm.Database1->close();
        dm.Database2->close();
        const QStringList params{QStringLiteral("Path=") + matches};
        dm.Database1->setParams(params);
        dm.Database2->setParams(params);
        try {
            dm.Shooters->open();
        } catch (const std::exception&) {
            dm.Database1->close();
            UpgradeShootersTable(matches);
            dm.Shooters->open();
        }
    }

    TShooterInfoForm* form = ui::formInstance(ShooterInfoForm, this);
    form->Match = *this;
    form->FormActivate(form);
    ui::ShowModal(*form);
    form->FormClose(form);

    if (!shootersWereOpen)
        dm.Shooters->close();
    if (dm.Database2->connected() && !nonMembersWereOpen)
        dm.NShooters->close();
}
