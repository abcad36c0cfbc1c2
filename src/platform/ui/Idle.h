#pragma once
// The idle hook: a routine that runs when the event loop has nothing left to do and is about to wait.

#include <functional>

namespace ui {

// Installs the routine (an empty one removes it). It runs at most once per interval; a run that was
// skipped for the interval happens when the interval is over. A failure of the routine is shown in the
// default error box, but the same message is not shown again until a run succeeds or fails otherwise.
void setIdleHandler(std::function<void()> handler, int minimumIntervalMs = 250);

// Runs the routine now, as the event loop would (tests).
void runIdleHandler();

} // namespace ui
