/*
 * Passes events on to Qt and shows a std::exception thrown by a handler, returning false for that
 * event; other exception types pass through.
 */
#include "platform/ui/Application.h"

#include "platform/ui/Dialogs.h"

namespace ui {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowException(error);
    }
    return false;
}

} // namespace ui
