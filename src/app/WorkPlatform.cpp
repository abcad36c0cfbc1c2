/*
 * Hands the restore journal two callbacks that read and write named texts under one registry key.
 */
#include "app/WorkPlatform.h"

#include "platform/sys/Registry.h"
#include "registration/work/RestoreJournal.h"

void handPlatformToWork()
{
    const QString key = QString::fromLatin1(restoreSettingsKey);
    // A missing value reads as an empty string, just like a stored empty one.
    setRestoreSettings(
        {[key](const QString& name) { return ui::RegistryKey(key).readString(name).value_or(QString()); },
         [key](const QString& name, const QString& text) {
             ui::RegistryKey written(key);
             written.writeString(name, text);
             written.flush();
         }});
}
