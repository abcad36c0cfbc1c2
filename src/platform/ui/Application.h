#pragma once
// The program's application object: a failure that leaves an event handler ends that handler and
// reaches the default error box, and the program goes on running.

#include <QApplication>

namespace ui {

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace ui
