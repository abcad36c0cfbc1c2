// The program's main block.
#include "app/Program.h"
#include "app/WorkPlatform.h"
#include "data/FmxUtils.h"
#include "platform/Startup.h"
#include "platform/ui/Application.h"
#include "platform/ui/Shell.h"

int main(int argc, char** argv)
{
    platform::prepareProcess();
    ui::Application app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("TavrelSoftware"));
    QApplication::setApplicationName(QStringLiteral("Vendro"));
    // The data floor opens documents through the desktop it cannot name itself.
    fmx::setDocumentOpener(ui::openDocument);
    // The work without windows reads the program folder and the registry through the desktop too.
    handPlatformToWork();
    return RunProgram();
}
