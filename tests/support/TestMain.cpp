// The main of every test program: the program's application object on the offscreen platform, so that tests need no display.
#include "platform/ui/Application.h"
#include "platform/ui/Registry.h"
#include "support/FileLockPeer.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdlib>

int main(int argc, char** argv)
{
    // Started by a test as the second workstation that holds a file's lock.
    int peerExit = 0;
    if (testsupport::FileLockPeer::runIfPeer(peerExit))
        return peerExit;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's own application object: a failure that leaves an event handler reaches the error box.
    ui::Application app(argc, argv);
    // No test reads or writes the user's own settings.
    QTemporaryDir registry;
    ui::setRegistryFolder(registry.path());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
