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

// The files, after the cards: "shootoff.db" and "shootoff.val" in folder deleted when "shootoff.db" is
// there; the high-score table emptied when it exists, then the shoot-off table when it is still there
// (a file that could not be deleted).
void ResetResultFiles(TDataModule1& module, const QString& folder);

} // namespace resetresults
