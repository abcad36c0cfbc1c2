// The main of the test programs of the work without windows: Qt Core's application object alone, so that a
// call from the work into a window or a dialog does not link. A child started by a test plays the
// installation of its parent, as in the subsystems' test programs.
#include "registration/work/RestoreJournal.h"
#include "support/PeerProcess.h"
#include "support/TestRun.h"

#include <QCoreApplication>

namespace {

// The variable that gives a child the installation id of its parent (see InstallationId).
constexpr const char* installationVariable = "VENDRO_TEST_INSTALLATION";

} // namespace

int main(int argc, char** argv)
{
    return testsupport::runTests(
        argc, argv, [](int& count, char** arguments) { return std::make_unique<QCoreApplication>(count, arguments); },
        [] {
            if (qEnvironmentVariableIsSet(installationVariable))
                AdoptInstallationId(qEnvironmentVariable(installationVariable));
            testsupport::setInheritedVariables([] {
                return testsupport::ChildEnvironment{{QString::fromLatin1(installationVariable), InstallationId()}};
            });
        });
}
