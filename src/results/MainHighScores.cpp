// The main window's high-score operations (the table built, made anew when damaged, the high lady, senior
// and junior picked and marked) and the names of the non-sanctioned events on their cards.
#include "app/Main.h"

#include "data/MatchData.h"
#include "platform/db/Table.h"
#include "platform/sys/ProgramFolder.h"
#include "results/NSEventNames.h"
#include "results/work/HighScores.h"

void TMainForm::BuildHighScoresTable()
{
    highscores::buildHighScoresTable(*DataModule1, MatchFolder, ui::templateFolder());
}

void TMainForm::RebuildHighScoresTable()
{
    highscores::rebuildHighScoresTable(*DataModule1, MatchFolder, ui::templateFolder());
}

// The high-score step of Print and Quick Print > Leaders: HighScore's filter noted and dropped, the table
// built (a damaged one is made anew once; a second failure reaches the caller), the winners picked, the
// lists read, and HighScore given back the filter it had.
void TMainForm::BuildAndPickHighScores(const std::function<void()>& read)
{
    db::Table& high = *DataModule1->HighScore;
    const QString noted = high.active() ? high.filter() : QString();
    high.close();
    high.setFilter({});
    RebuildHighScoresTable();
    PickHighLadySeniorJunior();
    // The lists read the file, so the table lets go of it first.
    high.close();
    read();
    high.setFilter(noted);
    high.setFiltered(false);
    high.open();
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
