#include "platform/ui/Shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace ui {

bool openDocument(const QString& pathOrAddress)
{
    if (pathOrAddress.trimmed().isEmpty())
        return false;
    const QFileInfo info(pathOrAddress);
    if (info.exists())
        return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
    QUrl url = QUrl::fromUserInput(pathOrAddress.trimmed());
    if (!url.isValid())
        return false;
    return QDesktopServices::openUrl(url);
}

bool startProgram(const QString& program, const QStringList& arguments, const QString& folder)
{
    if (program.isEmpty())
        return false;
    return QProcess::startDetached(program, arguments, folder);
}

} // namespace ui
