// Commands of the main window whose work is not built yet: each says so and changes nothing.
#include "app/Main.h"

void TMainForm::ChangeNSNames1Click(QObject*)
{
    CommandNotAvailable();
}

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

void TMainForm::Standings1Click(QObject*)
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

// The refresh between workstations and the match settings file: nothing to do until matches open.
void TMainForm::ApplicationIdle() {}

void TMainForm::Timer1Timer(QObject*) {}

// The standings windows: until they are built, opening a match opens its tables and sets its menus.
void TMainForm::ShowMatchStatus() {}

void TMainForm::OpenMatchViews() {}

void TMainForm::ArrangeMatchWindows() {}
