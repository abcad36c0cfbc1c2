#pragma once
// Score > Reset Match Results: the match taken back to before any shoot-off and award work. The
// scores themselves stay; the placings, shoot-off results and manual awards go. No window here.

#include <QString>

class TDataModule1;

namespace resetresults {

// Every score card: ShootOff 0, GrandTotal its Total, the places, champion, tie and manual award flags
// off, the report and shoot-off ranks 0, and (outside a State match) InState true. One transaction:
// on an error no card is changed. ScoreCards is left open, unfiltered.
void ResetScoreCards(TDataModule1& module, bool stateMatch);

// The files: the high-score and shoot-off tables emptied (when they exist) in one transaction, then
// "shootoff.db" and "shootoff.val" in folder deleted.
void ResetResultFiles(TDataModule1& module, const QString& folder);

// The whole command, on a closed match: the award flags cleared, the cards reset and both tables emptied
// in one transaction (all or nothing, even across a crash), then the shoot-off files deleted.
void ResetMatchResults(TDataModule1& module, const QString& folder, bool stateMatch);

} // namespace resetresults
