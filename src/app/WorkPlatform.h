#pragma once
// What the window-free work (src/<subsystem>/work) takes from the desktop floor it cannot name itself,
// handed in once at start by every main (the program's, the tests', the benchmarks'): the program folder
// that holds the Template tables, and the registry key that keeps the restores under way.

void handPlatformToWork();
