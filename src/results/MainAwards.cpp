// The main window's award pickers: each hands the open match to the award work.
#include "app/Main.h"
#include "data/MatchData.h"
#include "results/Awards.h"

awards::AwardMatch TMainForm::AwardSettings() const
{
    awards::AwardMatch match;
    // The first level set, as the status line reads it.
    match.level = InternationalMatch ? awards::Level::International
                  : RegionalMatch    ? awards::Level::Regional
                  : StateMatch       ? awards::Level::State
                                     : awards::Level::Local;
    match.HasBB = HasBB;
    match.HasSB = HasSB;
    match.HasFP = HasFP;
    match.HasAP = HasAP;
    match.HasNSCards = HasNSCards;
    match.NSNames = NSNames;
    return match;
}

void TMainForm::ClearAwardFlags() { awards::ClearAwardFlags(*DataModule1); }

void TMainForm::PickBBWinners() { awards::PickWinners(*DataModule1, AwardSettings(), awards::discipline("BB")); }
void TMainForm::PickHSWinners() { awards::PickWinners(*DataModule1, AwardSettings(), awards::discipline("HS")); }
void TMainForm::PickFSWinners() { awards::PickWinners(*DataModule1, AwardSettings(), awards::discipline("FS")); }
void TMainForm::PickSBWinners() { awards::PickWinners(*DataModule1, AwardSettings(), awards::discipline("SB")); }
void TMainForm::PickFPWinners() { awards::PickWinners(*DataModule1, AwardSettings(), awards::discipline("FP")); }
void TMainForm::PickAPWinners() { awards::PickWinners(*DataModule1, AwardSettings(), awards::discipline("AP")); }
void TMainForm::PickNSWinners() { awards::PickWinners(*DataModule1, AwardSettings(), awards::discipline("NS")); }
