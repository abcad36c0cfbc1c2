#pragma once
// The idle hook: a routine that runs when the event loop has nothing left to do and is about to wait.

#include <exception>
#include <functional>

namespace ui {

// Installs the routine (an empty one removes it). It runs at most once per interval; a run that was
// skipped for the interval happens when the interval is over. A failure of the routine is handed to
// showFailure (the program shows it in the default error box), but the same message is not handed on
// again until a run succeeds or fails otherwise.
void setIdleHandler(std::function<void()> handler, std::function<void(const std::exception&)> showFailure,
                    int minimumIntervalMs = 250);

// Runs the routine now, as the event loop would (tests).
void runIdleHandler();

} // namespace ui
