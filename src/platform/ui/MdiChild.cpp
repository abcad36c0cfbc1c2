#include "platform/ui/MdiChild.h"

#include <QCloseEvent>
#include <QMdiArea>

namespace ui {

MdiChild::MdiChild(QWidget* parent) : QMdiSubWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    connect(this, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates before, Qt::WindowStates now) {
        if ((now & Qt::WindowActive) && !(before & Qt::WindowActive))
            emit activated();
    });
}

void MdiChild::closeEvent(QCloseEvent* event)
{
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
    for (QWidget* w = form ? form->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* child = qobject_cast<QMdiSubWindow*>(w))
            return child;
    return nullptr;
}

} // namespace ui
