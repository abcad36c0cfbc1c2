#pragma once
// What an award pick tells the user when it is done: each event champion that the ten shoot-off rounds
// left undecided (awards::PickContext::undecided), one error box each, in the order the pick met them.

#include <QStringList>

namespace awards {

void showUndecidedChampions(const QStringList& texts);

} // namespace awards
