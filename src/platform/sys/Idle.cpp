/*
 * Runs one installed routine whenever Qt's event dispatcher is about to wait. The dispatcher's
 * signal reaches aboutToBlock, which either calls runIdleHandler or, when the last run is too
 * recent, starts a timer that wakes the loop later. Handler, timing and flags sit in one shared
 * state without a lock, so calls belong on one thread. setIdleHandler needs the application's
 * dispatcher to exist already, since without it nothing is connected.
 */
#include "platform/sys/Idle.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <utility>

namespace ui {

namespace {

struct IdleState {
    std::function<void()> handler;
    std::function<void(const std::exception&)> showFailure;
    int interval = 250;
    QElapsedTimer sinceLastRun;
    bool running = false;
    bool pending = false;
    QString lastError;
    QMetaObject::Connection connection;
    QPointer<QTimer> catchUp;
};

IdleState& state()
{
    static IdleState s;
    return s;
}

void aboutToBlock()
{
    IdleState& s = state();
    if (!s.handler || s.running)
        return;
    if (s.sinceLastRun.isValid() && s.sinceLastRun.elapsed() < s.interval) {
        if (!s.pending && s.catchUp) {
            s.pending = true;
            // With an interval of 250 and 100 ms elapsed the timer gets 151 ms; the extra one puts
            // the wake-up past the interval.
            s.catchUp->start(int(s.interval - s.sinceLastRun.elapsed()) + 1);
        }
        return;
    }
    runIdleHandler();
}

} // namespace

void runIdleHandler()
{
    IdleState& s = state();
    if (!s.handler || s.running)
        return;
    s.running = true;
    s.pending = false;
    s.sinceLastRun.start();
    // Copies, because the routine may call setIdleHandler and so replace the function that is
    // still running.
    const std::function<void()> handler = s.handler;
    const std::function<void(const std::exception&)> showFailure = s.showFailure;
    try {
        handler();
        s.lastError.clear();
    } catch (const std::exception& error) {
        const QString message = QString::fromStdString(error.what());
        if (message != s.lastError) {
            s.lastError = message;
            try {
                if (showFailure)
                    showFailure(error);
            } catch (...) {
                // Left set, the flag would block each later run.
                s.running = false;
                throw;
            }
        }
    }
    s.running = false;
}

void setIdleHandler(std::function<void()> handler, std::function<void(const std::exception&)> showFailure,
                    int minimumIntervalMs)
{
    IdleState& s = state();
    s.handler = std::move(handler);
    s.showFailure = std::move(showFailure);
    s.interval = minimumIntervalMs;
    s.lastError.clear();
    s.sinceLastRun.invalidate();
    if (s.connection)
        QObject::disconnect(s.connection);
    if (!s.handler)
        return;
    if (!s.catchUp) {
        s.catchUp = new QTimer(QCoreApplication::instance());
        s.catchUp->setSingleShot(true);
        // The timer only clears the flag; waking the loop brings it back to aboutToBlock, which
        // then runs the routine.
        QObject::connect(s.catchUp, &QTimer::timeout, [] { state().pending = false; });
    }
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        s.connection = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &aboutToBlock);
}

} // namespace ui
