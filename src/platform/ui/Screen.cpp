/*
 * Answers the screen height from a replaceable handler when one is set, otherwise from Qt's
 * primary screen, or 0 when there is none.
 */
#include "platform/ui/Screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace ui {

namespace {
std::function<int()>& handler()
{
    static std::function<int()> h;
    return h;
}
} // namespace

int screenHeight()
{
    if (handler())
        return handler()();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

void setScreenHeightHandler(std::function<int()> h)
{
    handler() = std::move(h);
}

} // namespace ui
