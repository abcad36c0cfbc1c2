#pragma once
// Another user of a shared folder swapping two of its entries without pause, as renameat2 with
// RENAME_EXCHANGE lets anyone who can write there: a folder and a link to a folder elsewhere trade places
// again and again, so that a name checked one moment is the other the next. A thread of the test does it
// while a command runs beside it; between the rounds of a test it is paused, and the test puts the two
// entries back as it wants them.
#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace testsupport {

class SwapRace {
public:
    // Starts swapping a and b. At most maxSwaps swaps, and none after maxSeconds: the race is bounded
    // even when a test hangs.
    SwapRace(const QString& a, const QString& b, long maxSwaps = 50'000'000, int maxSeconds = 300);
    ~SwapRace();
    SwapRace(const SwapRace&) = delete;
    SwapRace& operator=(const SwapRace&) = delete;

    // Stops swapping; returns once no swap is under way.
    void pause();
    void resume();
    // The swaps made so far (whether they found both entries or not).
    long swaps() const { return swaps_; }

private:
    void run();
    void swap();

    QByteArray a_;
    QByteArray b_;
    long maxSwaps_;
    int maxSeconds_;
    std::atomic<long> swaps_{0};
    std::mutex mutex_;
    std::condition_variable changed_;
    bool paused_ = true;
    bool idle_ = true;
    bool stop_ = false;
    std::thread thread_;
};

} // namespace testsupport
