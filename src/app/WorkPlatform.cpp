#include "app/WorkPlatform.h"

#include "app/work/MatchOpening.h"
#include "platform/ui/ProgramFolder.h"
#include "platform/ui/Registry.h"
#include "registration/work/RestoreJournal.h"

void handPlatformToWork()
{
    setProgramFolderSource(ui::programFolder);
    const QString key = QString::fromLatin1(restoreSettingsKey);
    setRestoreSettings(
        {[key](const QString& name) { return ui::RegistryKey(key).readString(name).value_or(QString()); },
         [key](const QString& name, const QString& text) {
             ui::RegistryKey written(key);
             written.writeString(name, text);
             written.flush();
         }});
}
