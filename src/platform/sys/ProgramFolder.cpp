/*
 * Gives the executable's folder, or the override when one is set, and finds the template folder
 * from it; an empty override restores the default.
 */
#include "platform/sys/ProgramFolder.h"

#include "platform/db/Paths.h"

#include <QCoreApplication>

namespace ui {

namespace {
QString& overriddenFolder()
{
    static QString folder;
    return folder;
}
} // namespace

QString programFolder()
{
    if (!overriddenFolder().isEmpty())
        return overriddenFolder();
    // Qt needs the application object to exist here.
    return QCoreApplication::applicationDirPath();
}

void setProgramFolder(const QString& path)
{
    overriddenFolder() = path;
}

QString templateFolder()
{
    return db::resolvePath(programFolder(), QStringLiteral("Template"));
}

} // namespace ui
