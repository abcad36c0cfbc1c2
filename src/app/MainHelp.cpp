// The Help menu: the help pages in the program's help window, and the maker's and the association's
// web pages in the desktop's browser.
#include "app/Main.h"
#include "platform/db/Types.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/sys/Registry.h"
#include "platform/ui/HelpWindow.h"
#include "platform/ui/Shell.h"

#include <QDir>
#include <QRegularExpression>
#include <QUrl>

namespace {

// The help pages sit in "help" of the program folder.
void showHelpFile(const QString& fileName)
{
    const QString path = QDir(ui::programFolder()).filePath(QStringLiteral("help/") + fileName);
    if (!ui::helpWindow()->showPage(path))
        throw db::Error(QStringLiteral("Cannot open file %1").arg(QDir::toNativeSeparators(path)));
}

// The web address of a setting as the browser gets it: an http or https address, "https://" put in front
// of one written without a scheme; empty for anything else (another scheme, a file, no host), so that a
// setting can never make the program start something other than the browser.
QString webAddress(const QString& value)
{
    QString text = value.trimmed();
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    if (!scheme.match(text).hasMatch())
        text.prepend(QStringLiteral("https://"));
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return {};
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))
        return {};
    return url.toString(QUrl::FullyEncoded);
}

// The two pages are settings of key "Web"; the program carries no address of its own.
void openWebPage(const char* settingName)
{
    const std::optional<QString> value = ui::RegistryKey(QStringLiteral("Web")).readString(QString::fromLatin1(settingName));
    if (!value || value->trimmed().isEmpty()) {
        ui::ShowMessage(QStringLiteral("No web address is set for this page."));
        return;
    }
    const QString address = webAddress(*value);
    if (address.isEmpty() || !ui::openDocument(address))
        ui::ShowMessage(QStringLiteral("Was not able to start your Web Browser."));
}

} // namespace

void TMainForm::QuickStartGuide1Click(QObject*)
{
    showHelpFile(QStringLiteral("VendroQS.html"));
}

void TMainForm::Manual1Click(QObject*)
{
    showHelpFile(QStringLiteral("Vendro.html"));
}

void TMainForm::ToolButton33Click(QObject*)
{
    showHelpFile(QStringLiteral("Vendro.html"));
}

void TMainForm::WebPage1Click(QObject*)
{
    openWebPage("MakerPage");
}

void TMainForm::TROVAWebPage1Click(QObject*)
{
    openWebPage("AssociationPage");
}
