#pragma once
// The height of the screen the program's dialogs open on, in pixels; tests set it through the seam.

#include <functional>

namespace ui {

int screenHeight();
// Replaces the screen's height with what handler answers; an empty function restores the screen's own.
void setScreenHeightHandler(std::function<int()> handler);

} // namespace ui
