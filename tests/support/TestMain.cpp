// The main of every test program: the program's application object on the offscreen platform, so that tests need no display.
#include "app/WorkPlatform.h"
#include "data/FmxUtils.h"
#include "platform/Startup.h"
#include "platform/ui/Application.h"
#include "platform/ui/Registry.h"
#include "platform/ui/Shell.h"
#include "registration/work/RestoreJournal.h"
#include "support/BuildDataFolderGuard.h"
#include "support/PeerProcess.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdlib>

int main(int argc, char** argv)
{
    // The process set up as the program's main sets it up.
    platform::prepareProcess();
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's own application object: a failure that leaves an event handler reaches the error box.
    ui::Application app(argc, argv);
    // No test reads or writes the user's own settings.
    QTemporaryDir registry;
    ui::setRegistryFolder(registry.path());
    // The work reads the program folder and the registry as the program's main hands them in.
    handPlatformToWork();
    // A child started by a test plays the installation of its parent.
    if (qEnvironmentVariableIsSet(testsupport::installationVariable))
        AdoptInstallationId(qEnvironmentVariable(testsupport::installationVariable));
    // Documents open as the program's main has them open: through the desktop's opener.
    fmx::setDocumentOpener(ui::openDocument);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new testsupport::BuildDataFolderGuard);
    return RUN_ALL_TESTS();
}
