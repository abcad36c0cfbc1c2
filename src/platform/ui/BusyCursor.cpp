/*
 * Pushes a wait cursor on Qt's override stack and pops it once, by restore or the destructor,
 * whichever comes first.
 */
#include "platform/ui/BusyCursor.h"

#include <QApplication>
#include <QCursor>

namespace ui {

BusyCursor::BusyCursor()
{
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

BusyCursor::~BusyCursor()
{
    restore();
}

void BusyCursor::restore()
{
    if (!active_)
        return;
    active_ = false;
    QApplication::restoreOverrideCursor();
}

} // namespace ui
