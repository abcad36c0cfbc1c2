// The main of the test program of the work without windows: Qt Core's application object alone, so that
// a call from the work into a window or a dialog does not link.
#include "app/work/MatchOpening.h"
#include "platform/Startup.h"
#include "registration/work/RestoreJournal.h"
#include "support/BuildDataFolderGuard.h"
#include "support/PeerProcess.h"
#include "support/ProgramFolderFixture.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

QString& pointedFolder()
{
    static QString folder;
    return folder;
}

} // namespace

namespace testsupport {

void pointProgramFolderAt(const QString& path)
{
    pointedFolder() = path;
}

} // namespace testsupport

int main(int argc, char** argv)
{
    platform::prepareProcess();
    QCoreApplication app(argc, argv);
    // The program folder is the test's own while a fixture points at one, the build folder otherwise, as
    // the program's main hands in the one it runs from. The restores under way and the installation's id
    // are kept in the process (no test here reads the registry).
    setProgramFolderSource(
        [] { return pointedFolder().isEmpty() ? QCoreApplication::applicationDirPath() : pointedFolder(); });
    // A child started by a test plays the installation of its parent.
    if (qEnvironmentVariableIsSet(testsupport::installationVariable))
        AdoptInstallationId(qEnvironmentVariable(testsupport::installationVariable));
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new testsupport::BuildDataFolderGuard);
    return RUN_ALL_TESTS();
}
