// Commands of the main window whose work is not built yet: each says so and changes nothing.
#include "app/Main.h"

void TMainForm::NewScoreCard1Execute(QObject*)
{
    CommandNotAvailable();
}

void TMainForm::EditScoreCard1Click(QObject*)
{
    CommandNotAvailable();
}

void TMainForm::DeleteScoreCard1Click(QObject*)
{
    CommandNotAvailable();
}

void TMainForm::ShooterInfo1Click(QObject*)
{
    CommandNotAvailable();
}

void TMainForm::ToolButton6Click(QObject*)
{
    CommandNotAvailable();
}
