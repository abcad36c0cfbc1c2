#pragma once
// A child window of an MDI frame as the program's windows behave: its close box minimizes it (only the
// program frees a child, by deleting it), and it reports each time it becomes the active child.

#include <QMdiSubWindow>

class QMdiArea;

namespace ui {

class MdiChild : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit MdiChild(QWidget* parent = nullptr);

signals:
    void activated();

protected:
    void closeEvent(QCloseEvent* event) override;
};

// Puts form into the frame's area as a child window, shows it and makes it the active child.
MdiChild* showMdiChild(QMdiArea* area, QWidget* form);

// The child window that holds form (nullptr when form is in none).
QMdiSubWindow* mdiChildOf(const QWidget* form);

// Cascades the area's shown children, in the order they were made, each a title bar below and right of
// the one before, and sizes them to the area less those offsets, so that each one shows as much of its
// contents as the area allows (not just its own size hint). The last one ends on top; the active
// child stays active.
void cascadeWindows(QMdiArea* area);

// A form that knows the height it needs to show what it holds (its contents, without the child
// window's title bar and frame).
class WantedHeight {
public:
    virtual ~WantedHeight() = default;
    virtual int wantedHeight() const = 0;
};

// Tiles the area's shown children one above the other (horizontally) or side by side. Side by side,
// every child gets an equal share; one above the other, a child whose form is a WantedHeight gets the
// height it asks for, up to half the area, and the others share the rest.
void tileWindows(QMdiArea* area, bool horizontally);

} // namespace ui
