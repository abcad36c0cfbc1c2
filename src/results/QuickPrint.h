#pragma once
// The rows of the Quick Print lists, read from the open match, each list under its title. The lists
// with no row are left out. No window, no printer here.

#include "results/work/Awards.h"
#include "results/work/QuickPrintText.h"

#include <functional>

namespace quickprint {

struct TextList {
    QString title;
    TextRows rows;
};
using TextLists = std::vector<TextList>;

// Quick Print > Standings: every card, by Kind, event, class and score; in a State match in-state, then
// out-of-state. Equal totals by the shoot-off place while "ShootOff.db" exists (the out-of-state list
// always by the shoot-off hits). No award flag is picked or cleared.
TextLists standingsLists(TDataModule1& module, bool stateMatch);

// Quick Print > Leaders: picks the leaders, reads the placed cards and clears the flags again, all in one
// transaction (on an error too the flags end cleared).
TextLists leadersLists(TDataModule1& module, const OpenMatch& match);

// The high lady, senior and junior lists of Quick Print > Leaders: the winners of each award as Print >
// Leaders reads them from the built and picked "HighScores.DB", under the titles "High Lady", "High
// Senior" and "High Junior". Lists with no row are left out.
TextLists highScoreLists(TDataModule1& module);

// Quick Print > Tied Scores: marks the ties (kept on the cards) and reads the tied cards, re-entries left
// out; equal totals in the shoot-off order while the shoot-off table exists.
TextLists tiedLists(TDataModule1& module, const OpenMatch& match, const std::function<void()>& applyNSNames);

// Quick Print > Class Changes and Cast Bullets: the award flags cleared, then one list over all cards.
TextRows classChangeRows(TDataModule1& module);
TextRows castBulletRows(TDataModule1& module);

// Quick Print > Aggregate: the lists in print order, each read through RAggs with Print > Aggregate's
// statement: 3 gun, 4 gun, Standing, Half Scale (with Big Bore), Fifth Scale and Iron Man (with Small
// Bore; the Iron Man table rebuilt for the pass), in-state (or all), then in a State match the same out of
// state, then Field Pistol (in-state, out-of-state) last. Only lists with rows.
struct AggregateTextList {
    AggregateList list;
    QString title;
    TextRows rows;
};
std::vector<AggregateTextList> aggregateLists(TDataModule1& module, const OpenMatch& match);

} // namespace quickprint
