// Result, print and Quick Print commands of the main window whose work is not built yet: each says so and
// changes nothing.
#include "app/Main.h"

void TMainForm::MatchRecap1Click(QObject*)
{
    CommandNotAvailable();
}

void TMainForm::emailReport1Click(QObject*)
{
    CommandNotAvailable();
}

void TMainForm::TROVANews1Click(QObject*)
{
    CommandNotAvailable();
}
