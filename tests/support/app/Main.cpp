// The main of the subsystems' test programs: the program's application object, documents opened through
// the desktop's opener as the program's main has them, and the children a test starts playing the
// installation of their parent.
#include "app/WorkPlatform.h"
#include "data/FmxUtils.h"
#include "platform/ui/Shell.h"
#include "registration/work/RestoreJournal.h"
#include "support/PeerProcess.h"
#include "support/TestRun.h"
#include "support/ui/GuiApplication.h"

namespace {

// The variable that gives a child the installation id of its parent (see InstallationId).
constexpr const char* installationVariable = "VENDRO_TEST_INSTALLATION";

} // namespace

int main(int argc, char** argv)
{
    return testsupport::runTests(argc, argv, testsupport::makeGuiApplication, [] {
        // The work keeps the restores under way in the (temporary) registry, as the program's main has it;
        // handed in first, so that the installation a child adopts below is kept there.
        handPlatformToWork();
        // A child started by a test is this installation, unless the test says otherwise: what it
        // leaves half done (a restore, a floppy copy) is finished by the parent as its own.
        if (qEnvironmentVariableIsSet(installationVariable))
            AdoptInstallationId(qEnvironmentVariable(installationVariable));
        testsupport::setInheritedVariables([] {
            return testsupport::ChildEnvironment{{QString::fromLatin1(installationVariable), InstallationId()}};
        });
        fmx::setDocumentOpener(ui::openDocument);
    });
}
