// The idle hook runs the routine when the event loop waits; how its failures reach the error box is
// tested with the boxes (tests/platform/ui/DialogsTest.cpp).
#include "platform/sys/Idle.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

TEST(IdleHook, RunsWhenTheEventLoopWaitsAtMostOncePerInterval)
{
    int runs = 0;
    ui::setIdleHandler([&] { ++runs; }, {}, 200);
    QEventLoop loop;
    // Many events within a short time, then a wait.
    for (int i = 0; i < 20; ++i)
        QTimer::singleShot(i * 5, &loop, [] {});
    QTimer::singleShot(120, &loop, [] {});
    QTimer::singleShot(700, &loop, &QEventLoop::quit);
    loop.exec();
    ui::setIdleHandler({}, {});
    // The first wait runs it, the rest of the burst is folded into one catch-up run.
    EXPECT_GE(runs, 1);
    EXPECT_LE(runs, 4);
}
