// The program's main block.
#include "app/Program.h"
#include "platform/Startup.h"
#include "platform/ui/Application.h"

int main(int argc, char** argv)
{
    platform::prepareProcess();
    ui::Application app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("TavrelSoftware"));
    QApplication::setApplicationName(QStringLiteral("Vendro"));
    return RunProgram();
}
