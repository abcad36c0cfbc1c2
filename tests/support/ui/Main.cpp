// The main of the test programs of the user interface and the reports: the program's application object,
// so that a failure that leaves an event handler reaches the error box.
#include "support/TestRun.h"
#include "support/ui/GuiApplication.h"

int main(int argc, char** argv)
{
    return testsupport::runTests(argc, argv, testsupport::makeGuiApplication);
}
