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

} // namespace ui
