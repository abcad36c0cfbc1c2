/*
 * Swaps two directory entries on a thread of its own until it is paused, stopped or out of bounds.
 * paused_, idle_ and stop_ are shared under mutex_ and announced through changed_; swaps_ is
 * atomic because it is read without the lock.
 */
#include "support/SwapRace.h"

#include <QFile>

#include <chrono>
#include <cstdio>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <fcntl.h>
#endif

namespace testsupport {

SwapRace::SwapRace(const QString& a, const QString& b, long maxSwaps, int maxSeconds)
    : a_(QFile::encodeName(a)), b_(QFile::encodeName(b)), maxSwaps_(maxSwaps), maxSeconds_(maxSeconds)
{
    // Started after every member is built; paused_ is still true, so the thread waits for
    // resume().
    thread_ = std::thread([this] { run(); });
    resume();
}

SwapRace::~SwapRace()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void SwapRace::pause()
{
    std::unique_lock<std::mutex> lock(mutex_);
    paused_ = true;
    // The thread sets idle_ only between bursts, so no swap is half done when this returns.
    changed_.wait(lock, [this] { return idle_; });
}

void SwapRace::resume()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        paused_ = false;
    }
    changed_.notify_all();
}

void SwapRace::swap()
{
#ifdef Q_OS_WIN
    // Windows has no exchange of two names in one step: three moves, through a name of the race's own.
    const std::wstring a = QString::fromLocal8Bit(a_).toStdWString(), b = QString::fromLocal8Bit(b_).toStdWString();
    const std::wstring between = a + L".swapping";
    // The other two moves run only if a could be moved aside.
    if (MoveFileExW(a.c_str(), between.c_str(), 0)) {
        MoveFileExW(b.c_str(), a.c_str(), 0);
        MoveFileExW(between.c_str(), b.c_str(), 0);
    }
#else
    ::renameat2(AT_FDCWD, a_.constData(), AT_FDCWD, b_.constData(), RENAME_EXCHANGE);
#endif
}

void SwapRace::run()
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(maxSeconds_);
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            idle_ = true;
            changed_.notify_all();
            changed_.wait(lock, [this] { return stop_ || !paused_; });
            if (stop_)
                return;
            idle_ = false;
        }
        // A burst of swaps between two looks at the flags: no pause that the command could count on.
        for (int i = 0; i < 64 && swaps_ < maxSwaps_; ++i) {
            swap();
            ++swaps_;
        }
        // With maxSwaps 100 the first burst makes 64 swaps and the second 36, then the race is
        // over. The thread stays with idle_ true until stop_, so a later pause() returns at once.
        if (swaps_ >= maxSwaps_ || std::chrono::steady_clock::now() > deadline) {
            std::unique_lock<std::mutex> lock(mutex_);
            idle_ = true;
            changed_.notify_all();
            changed_.wait(lock, [this] { return stop_; });
            return;
        }
    }
}

} // namespace testsupport
