// The shoot-off commands of the main window.
#include "app/Main.h"

// Score > "Build S Off Table".
void TMainForm::BuildSOffTableALL1Click(QObject* Sender)
{
    BuildSOffTableInClass1Click(Sender);
}

// Not built yet: each says so and changes nothing.
void TMainForm::BuildSOffTableInClass1Click(QObject*)
{
    CommandNotAvailable();
}

void TMainForm::EnterShootoff1Click(QObject*)
{
    CommandNotAvailable();
}
