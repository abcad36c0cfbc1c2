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

void TMainForm::USResidentTROVAMembership1Click(QObject*)
{
    CommandNotAvailable();
}

void TMainForm::NonUSResidentTROVAMembership1Click(QObject*)
{
    CommandNotAvailable();
}

void TMainForm::MembershipRenewal1Click(QObject*)
{
    CommandNotAvailable();
}

void TMainForm::MatchPackageOrderForm1Click(QObject*)
{
    CommandNotAvailable();
}

void TMainForm::APRecordsForm1Click(QObject*)
{
    CommandNotAvailable();
}

void TMainForm::BBRecordsForm1Click(QObject*)
{
    CommandNotAvailable();
}

void TMainForm::SBRecordsForm1Click(QObject*)
{
    CommandNotAvailable();
}

void TMainForm::FPRecordsForm1Click(QObject*)
{
    CommandNotAvailable();
}

void TMainForm::HSRecordsForm1Click(QObject*)
{
    CommandNotAvailable();
}

void TMainForm::BBRecordsProgramInstructionSheet1Click(QObject*)
{
    CommandNotAvailable();
}

void TMainForm::InstructionsforHostingaMatch1Click(QObject*)
{
    CommandNotAvailable();
}

void TMainForm::BidforStateorRegionalChampionship1Click(QObject*)
{
    CommandNotAvailable();
}

void TMainForm::OfficialProtestForm1Click(QObject*)
{
    CommandNotAvailable();
}

void TMainForm::ScoreConversionChart1Click(QObject*)
{
    CommandNotAvailable();
}

void TMainForm::MatchSignupSheet1Click(QObject*)
{
    CommandNotAvailable();
}

void TMainForm::ToolButton4Click(QObject*)
{
    CommandNotAvailable();
}

void TMainForm::ToolButton6Click(QObject*)
{
    CommandNotAvailable();
}

void TMainForm::ToolButton12Click(QObject*)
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
