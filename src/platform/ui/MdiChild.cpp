/*
 * Gives MDI children their closing and activation behaviour and arranges them in their area.
 * Cascading and tiling both start from shownChildren, so minimized and hidden children stay out of
 * the arrangement. Both restore maximized children before setting any geometry.
 */
#include "platform/ui/MdiChild.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QStyle>

#include <algorithm>

namespace ui {

MdiChild::MdiChild(QWidget* parent) : QMdiSubWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The signal also comes for other state changes, so both states are compared: only the step
    // from inactive to active is reported.
    connect(this, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates before, Qt::WindowStates now) {
        if ((now & Qt::WindowActive) && !(before & Qt::WindowActive))
            emit activated();
    });
}

void MdiChild::closeEvent(QCloseEvent* event)
{
    // A close() call from code ends here too, so it minimizes the child just as the close box
    // does.
    event->ignore();
    showMinimized();
}

MdiChild* showMdiChild(QMdiArea* area, QWidget* form)
{
    auto* child = new MdiChild;
    child->setWidget(form);
    child->setWindowTitle(form->windowTitle());
    area->addSubWindow(child);
    child->show();
    area->setActiveSubWindow(child);
    return child;
}

QMdiSubWindow* mdiChildOf(const QWidget* form)
{
    // The search starts at the parent, so a form that is itself a child window does not count as
    // its own holder.
    for (QWidget* w = form ? form->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* child = qobject_cast<QMdiSubWindow*>(w))
            return child;
    return nullptr;
}

namespace {

// Creation order keeps each child's place the same whichever one was active last.
QList<QMdiSubWindow*> shownChildren(QMdiArea* area)
{
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* window : area->subWindowList(QMdiArea::CreationOrder))
        if (!window->isMinimized() && !window->isHidden())
            windows << window;
    return windows;
}

// How far a child's contents stand below its top edge: its title bar and frame.
int titleOffset(QMdiSubWindow* window)
{
    // The style's title bar height is the lower bound, for a child without a form or with its form
    // at the very top.
    const int offset = window->widget() ? window->widget()->geometry().top() : 0;
    return std::max(offset, window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window));
}

} // namespace

void cascadeWindows(QMdiArea* area)
{
    QList<QMdiSubWindow*> windows = shownChildren(area);
    if (windows.isEmpty())
        return;
    // Remembered before the children are restored and raised, and activated again at the end if it
    // was among those arranged.
    QMdiSubWindow* active = area->activeSubWindow();
    for (QMdiSubWindow* window : windows)
        if (window->isMaximized())
            window->showNormal();
    const QRect room = area->viewport()->rect();
    const int step = std::max(8, titleOffset(windows.first()));
    // The cascade starts again at the top left when its steps would take more than half the area.
    const int steps = int(std::min<qsizetype>(windows.size(), std::max(1, room.height() / 2 / step + 1)));
    // In an area of 800 by 600 with a step of 30, at most 600 / 2 / 30 + 1 = 11 steps are used.
    // Four children use 4 steps, so each is 710 by 510 and the last ends exactly at the area's
    // corner.
    const QSize size(std::max(room.width() - (steps - 1) * step, windows.first()->minimumWidth()),
                     std::max(room.height() - (steps - 1) * step, windows.first()->minimumHeight()));
    for (int i = 0; i < windows.size(); ++i) {
        const int at = (i % steps) * step;
        windows[i]->setGeometry(QRect(QPoint(room.left() + at, room.top() + at), size));
        windows[i]->raise();
    }
    if (active && windows.contains(active))
        area->setActiveSubWindow(active);
}

void tileWindows(QMdiArea* area, bool horizontally)
{
    QList<QMdiSubWindow*> windows = shownChildren(area);
    if (windows.isEmpty())
        return;
    const QRect room = area->viewport()->rect();
    const int n = int(windows.size());
    // Also needed before the frame heights are measured below.
    for (QMdiSubWindow* window : windows)
        window->showNormal();
    if (!horizontally) {
        for (int i = 0; i < n; ++i) {
            // Both edges are computed from the full width, so rounding leaves no gap: 100 pixels
            // for three children give 33, 33 and 34.
            const int left = room.width() * i / n;
            const int right = room.width() * (i + 1) / n;
            windows[i]->setGeometry(left, 0, right - left, room.height());
        }
        return;
    }
    // One above the other: the children that ask for their own height first, the rest in equal shares.
    QList<int> heights(n, 0);
    int asked = 0;
    int sharing = n;
    for (int i = 0; i < n; ++i) {
        const QWidget* form = windows[i]->widget();
        // A cast across to an unrelated base: the form is a QWidget and may be a WantedHeight as
        // well.
        const auto* wants = dynamic_cast<const WantedHeight*>(form);
        // A single child never asks, so it fills the area. A height left at 0 marks a child that
        // takes a share of the rest.
        if (n > 1 && wants) {
            const int frame = windows[i]->height() - form->height();
            heights[i] = std::min(wants->wantedHeight() + frame, room.height() / 2);
            asked += heights[i];
            --sharing;
        }
    }
    const int rest = room.height() - asked;
    for (int i = 0, shared = 0, top = 0; i < n; ++i) {
        if (heights[i] == 0) {
            // Differences of running totals use up the rest exactly: 401 pixels for two children
            // give 200, then 201.
            heights[i] = rest * (shared + 1) / sharing - rest * shared / sharing;
            ++shared;
        }
        windows[i]->setGeometry(0, top, room.width(), heights[i]);
        top += heights[i];
    }
}

} // namespace ui
