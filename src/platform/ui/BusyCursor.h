#pragma once
// The hourglass for a long command: shown while the guard lives, restored on every way out.

namespace ui {

class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

    // Gives the normal cursor back before the guard ends (before a message or a modal form).
    void restore();

private:
    bool active_ = true;
};

} // namespace ui
