// The main window's tie markers and the shoot-off pruning: each hands the open match to the tie work.
#include "app/Main.h"
#include "data/MatchData.h"
#include "results/work/Awards.h"
#include "results/work/TieMarking.h"

void TMainForm::MarkFPTies() { awards::MarkTies(*DataModule1, AwardSettings(), awards::tieDiscipline("FP")); }
void TMainForm::MarkBBTies() { awards::MarkTies(*DataModule1, AwardSettings(), awards::tieDiscipline("BB")); }
void TMainForm::MarkFSTies() { awards::MarkTies(*DataModule1, AwardSettings(), awards::tieDiscipline("FS")); }
void TMainForm::MarkHSTies() { awards::MarkTies(*DataModule1, AwardSettings(), awards::tieDiscipline("HS")); }
void TMainForm::MarkAPTies() { awards::MarkTies(*DataModule1, AwardSettings(), awards::tieDiscipline("AP")); }
void TMainForm::MarkSBTies() { awards::MarkTies(*DataModule1, AwardSettings(), awards::tieDiscipline("SB")); }
void TMainForm::MarkNSTies()
{
    ApplyNSEventNames();
    awards::MarkTies(*DataModule1, AwardSettings(), awards::tieDiscipline("NS"));
}

// NS tie marking writes the configured NS names into their cards before it compares them.
void TMainForm::MarkTiedScores()
{
    awards::MarkTiedScores(*DataModule1, AwardSettings(), [this] { ApplyNSEventNames(); });
}

void TMainForm::PruneToAwardPlaces(db::Table& table, const QString& event)
{
    awards::PruneToAwardPlaces(*DataModule1, AwardSettings(), table, event);
}
