#pragma once
// What the window-free work (src/<subsystem>/work) is handed once at start by every main that keeps the
// user's settings (the program's, the subsystems' tests', the benchmarks'): the registry key that keeps the
// restores under way.

void handPlatformToWork();
