// The main window's high lady, senior and junior operations and the names of the non-sanctioned events
// on their cards.
#include "app/Main.h"

#include "data/MatchData.h"
#include "platform/db/Paths.h"
#include "platform/ui/ProgramFolder.h"
#include "results/HighScores.h"
#include "results/NSEventNames.h"

void TMainForm::BuildHighScoresTable()
{
    highscores::buildHighScoresTable(*DataModule1, MatchFolder,
                                     db::resolvePath(ui::programFolder(), QStringLiteral("Template")));
}

void TMainForm::PickHighLadySeniorJunior()
{
    highscores::pickHighLadySeniorJunior(*DataModule1);
}

void TMainForm::MarkHighLady(const QString& FilterText)
{
    highscores::markHighLady(*DataModule1, FilterText);
}

void TMainForm::MarkHighSenior(const QString& FilterText)
{
    highscores::markHighFirst(*DataModule1, DataModule1->HiSenior, QStringLiteral("PickedSenior"), FilterText);
}

void TMainForm::MarkHighJunior(const QString& FilterText)
{
    highscores::markHighFirst(*DataModule1, DataModule1->HiJunior, QStringLiteral("PickedJunior"), FilterText);
}

void TMainForm::ApplyNSEventNames()
{
    applyNSEventNames(*DataModule1->ScoreCards, QStringList(NSNames.begin(), NSNames.end()));
}
