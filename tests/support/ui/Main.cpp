// The main of the test programs of the user interface and the reports: the program's application object,
// so that a failure that leaves an event handler reaches the error box.
#include "platform/ui/Application.h"
#include "support/TestRun.h"

int main(int argc, char** argv)
{
    return testsupport::runTests(
        argc, argv, [](int& count, char** arguments) { return std::make_unique<ui::Application>(count, arguments); });
}
