// The program folder of the test programs that link the windows: the one the windows read too.
#include "support/ProgramFolderFixture.h"

#include "platform/ui/ProgramFolder.h"

namespace testsupport {

void pointProgramFolderAt(const QString& path)
{
    ui::setProgramFolder(path);
}

} // namespace testsupport
