#pragma once
// High lady, senior and junior: "HighScores.DB" holds a copy of every card of a lady, a senior or a
// junior; the picking marks the winners' rows of each sanctioned Kind and event with Picked and the
// flag of their award (PickedLady, PickedSenior, PickedJunior).

#include <QList>
#include <QString>

class TDataModule1;
namespace db {
class Query;
}

namespace highscores {

// The Kind and event pairs that give high-score awards, in the order they are picked.
struct AwardPair {
    const char* kind;
    const char* event;
};
const QList<AwardPair>& awardPairs();
// "(Kind = 'BB') and (Event = 'P')"
QString pairFilter(const AwardPair& pair);

// The three awards with the list that shows each and the mark its winners carry. Every list of an
// award's winners (window, print, text, news) selects on that mark, never on the shared Picked: one
// row may win one award and not another (a senior lady who is High Senior but not High Lady).
struct AwardList {
    const char* query; // "HiLady", "HiSenior", "HiJunior"
    const char* mark;  // "PickedLady", "PickedSenior", "PickedJunior"
};
const QList<AwardList>& awardLists();
// "select * from highscores where (PickedLady = TRUE)" followed by order.
QString winnersSql(const AwardList& award, const QString& order);

// Empties "HighScores.DB" of the match folder and fills it with the lady, senior and junior cards, every
// row unmarked, in one transaction: another workstation reads the old rows or the new ones. The file is
// taken from the template only where it is missing or of an older layout. All or nothing: a failure
// leaves the rows as they were and reaches the caller. The cards are read once (not at all when
// ScoreCards holds them as the file has them); ScoreCards ends open with its filter switch as before,
// on its first card.
void buildHighScoresTable(TDataModule1& dm, const QString& matchFolder, const QString& templateFolder);
// buildHighScoresTable, and when it fails, without a word, the table made anew once: HighScore closed,
// "highscores.db" and "highscores.val" deleted from the match folder (one that cannot be deleted stays),
// and the table built again. A second failure reaches the caller.
void rebuildHighScoresTable(TDataModule1& dm, const QString& matchFolder, const QString& templateFolder);

// Gives the three winner lists their SQL and marks the winners of every pair. The table and the lists
// end unfiltered.
void pickHighLadySeniorJunior(TDataModule1& dm);
// Every lady (not a junior) at the pair's top total; never a re-entry.
void markHighLady(TDataModule1& dm, const QString& filterText);
// The first of the list of the pair (the order breaks ties); never a re-entry. list is HiSenior or
// HiJunior, flag the award's field ("PickedSenior", "PickedJunior").
void markHighFirst(TDataModule1& dm, db::Query* list, const QString& flag, const QString& filterText);

} // namespace highscores
