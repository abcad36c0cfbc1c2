// Commands of the Print menu.
#include "app/Main.h"
#include "platform/ui/Registry.h"

#include <QAction>

// Print > Show State: whether the printed lists of a State match are split by residency. The setting
// outlives the run only where the start-up made its key; a missing key is never created here.
void TMainForm::ShowState1Click(QObject*)
{
    ShowState1->setChecked(!ShowState1->isChecked());
    const QString key = QStringLiteral("Print");
    if (!ui::RegistryKey::exists(key))
        return;
    ui::RegistryKey print(key);
    print.writeBool(QStringLiteral("ShowState"), ShowState1->isChecked());
}
