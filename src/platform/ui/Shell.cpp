/*
 * Opens documents and addresses through the desktop, or through a replaceable handler that takes
 * over once the text is not blank, and starts detached programs.
 */
#include "platform/ui/Shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace ui {

namespace {

DocumentOpener& documentOpener()
{
    static DocumentOpener opener;
    return opener;
}

} // namespace

void setDocumentOpener(DocumentOpener opener) { documentOpener() = std::move(opener); }

bool openDocument(const QString& pathOrAddress)
{
    if (pathOrAddress.trimmed().isEmpty())
        return false;
    if (documentOpener())
        return documentOpener()(pathOrAddress);
    // A web address is never taken for a file of the current folder that happens to share its name.
    const QUrl web(pathOrAddress.trimmed(), QUrl::StrictMode);
    if (web.isValid() && (web.scheme() == QLatin1String("http") || web.scheme() == QLatin1String("https")))
        return QDesktopServices::openUrl(web);
    // Uses the text untrimmed, since a file name may begin or end with blanks.
    const QFileInfo info(pathOrAddress);
    if (info.exists())
        return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
    // Reached only when no such file exists; Qt then completes the text to a URL where it can.
    QUrl url = QUrl::fromUserInput(pathOrAddress.trimmed());
    if (!url.isValid())
        return false;
    return QDesktopServices::openUrl(url);
}

bool startProgram(const QString& program, const QStringList& arguments, const QString& folder)
{
    if (program.isEmpty())
        return false;
    // True means that the program started, not that it succeeded.
    return QProcess::startDetached(program, arguments, folder);
}

} // namespace ui
