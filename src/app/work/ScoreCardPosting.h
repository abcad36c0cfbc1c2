#pragma once
// The work of the score-card commands, without a window: posting a new card with its registry records,
// aggregates and classification; the posts of the edit grid; the reclassification and aggregate upkeep
// after an edit; and the deletion of a card. Each command's writes to one database run in one
// transaction: all or nothing.

#include "app/work/CardRules.h"
#include "data/MatchSettings.h"

#include <QString>

#include <array>

class TDataModule1;

namespace db {
class Database;
class DataSet;
class Table;
} // namespace db

namespace cards {

enum class PostOutcome {
    Posted,    // the card and everything with it is stored
    Duplicate, // a card of the number, Kind and event exists: only the registry changes are stored
    Refused,   // the entry failed a check: nothing is stored
};

struct PostResult {
    PostOutcome outcome = PostOutcome::Refused;
    QString message; // the check that failed (Refused)
    QString number;  // the card's number as stored (a new non-member's is given at the post)
    QString kind;    // the stored Kind ("N1" to "N4" for a non-sanctioned card)
    QString event;   // the stored event
};

// The text of the warning that refuses a duplicate card.
QString duplicateMessage(const QString& number, const QString& kindText, const QString& event);

// Whether a stored card has the number, Kind and event, each compared exactly.
bool FindDuplicateScoreCard(db::Database* matchDatabase, const QString& number, const QString& kind,
                            const QString& event);

// Posts a new card from the dialog's values. The registry records the dialog left in edit or insert (the
// member's in Shooters, the non-member's in NShooters) are posted first; a new non-member gets the next
// free N-number under the locks of NShooters and the score cards. Under the score-card lock the
// duplicate check runs; a duplicate that is not a re-entry keeps the registry changes and stores nothing
// else. Then the card, the member's aggregates and its classification. Any failure undoes every write.
PostResult postNewScoreCard(TDataModule1& dm, CardEntry entry, const OpenMatch& openMatch);

// A post from the edit grid, on the current card in edit or insert: the counts checked, Total summed,
// GrandTotal := Total, residency by the match's rule, the class upper-cased and checked, ClassNumber and
// the class-change rule. The first problem found is returned and nothing is posted (the card stays in
// edit); an empty text when the card was posted (or was not being edited).
struct GridProblem {
    QString caption; // of the message box
    QString text;
    bool isEmpty() const { return text.isEmpty(); }
};
GridProblem postCardChange(db::DataSet& card, const OpenMatch& openMatch);
// Its two halves: the checks (the first problem, or none) and the recomputation made before the post.
GridProblem cardChangeProblem(const db::DataSet& card, const OpenMatch& openMatch);
void applyCardChange(db::DataSet& card, const OpenMatch& openMatch);

// After Edit ScoreCard: every card of the filtered score-card table, in one transaction: a member's card
// that is not a re-entry rewrites the member's aggregate record of its Kind (when there is one), and every
// sanctioned card is classified again by its Kind and event.
void updateEditedCards(TDataModule1& dm, const OpenMatch& openMatch);

// Deletes the current card, backing a member's non-re-entry score out of the aggregates, in one
// transaction.
void deleteScoreCard(TDataModule1& dm, const OpenMatch& openMatch);

// The reclassification family: the current score card, in browse, classified again and posted.
void ReclassifyBBCard(db::DataSet& card, double roundsFactor);
void ReclassifyHSCard(db::DataSet& card, double roundsFactor);
void ReclassifySBCard(db::DataSet& card, double roundsFactor);
void ReclassifyFSCard(db::DataSet& card, double roundsFactor);
void ReclassifyFPCard(db::DataSet& card, double roundsFactor);
void ReclassifyAPCard(db::DataSet& card, double roundsFactor);

} // namespace cards
