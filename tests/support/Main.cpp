// The main of the test programs of the core floor and the data module: no desktop, Qt Core's application
// object alone.
#include "support/TestRun.h"

int main(int argc, char** argv)
{
    return testsupport::runTests(
        argc, argv, [](int& count, char** arguments) { return std::make_unique<QCoreApplication>(count, arguments); });
}
