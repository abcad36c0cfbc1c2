#pragma once
// The instructions a piece of work runs, counted by callgrind: unlike a time, they do not change with the
// load of the machine, so a ratio of them (and its growth from one size to the next) holds from one run to
// the next. A benchmark program counts them when it runs under callgrind with its out file named in
// BENCH_CALLGRIND_OUT as well:
//
//   export BENCH_CALLGRIND_OUT=/tmp/cg
//   valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file=/tmp/cg build/card_bench --cards 5000
//
// Each count zeroes callgrind's costs, runs the work, has callgrind write them to the next numbered file
// ("/tmp/cg.1", "/tmp/cg.2", ...) and reads its total back. Callgrind starts its instrumentation at the
// first count, so that the match is built at the speed of an uninstrumented run. Outside callgrind
// nothing is counted, and where valgrind's header is missing (the Windows build) nothing can be.
#include <QByteArray>
#include <QFile>
#include <cstdlib>
#include <functional>
#include <utility>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define RUNNING_ON_VALGRIND 0
#define CALLGRIND_START_INSTRUMENTATION                                                                                \
    do {                                                                                                               \
    } while (0)
#define CALLGRIND_STOP_INSTRUMENTATION                                                                                 \
    do {                                                                                                               \
    } while (0)
#define CALLGRIND_ZERO_STATS                                                                                           \
    do {                                                                                                               \
    } while (0)
#define CALLGRIND_DUMP_STATS_AT(text)                                                                                  \
    do {                                                                                                               \
        (void)(text);                                                                                                  \
    } while (0)
#endif

namespace benchratio {

// Whether this run counts instructions.
inline bool countingInstructions()
{
    static const bool counting = RUNNING_ON_VALGRIND && !qEnvironmentVariableIsEmpty("BENCH_CALLGRIND_OUT");
    return counting;
}

// Zeroes the count (nothing outside callgrind).
inline void startCounting()
{
    if (!countingInstructions())
        return;
    static bool instrumented = false;
    if (!std::exchange(instrumented, true))
        CALLGRIND_START_INSTRUMENTATION;
    CALLGRIND_ZERO_STATS;
}

// The instructions run since startCounting(); 0 when not counting.
inline long long stopCounting()
{
    if (!countingInstructions())
        return 0;
    static int dumps = 0;
    CALLGRIND_DUMP_STATS_AT("bench count");
    const QString path = qEnvironmentVariable("BENCH_CALLGRIND_OUT") + QLatin1Char('.') + QString::number(++dumps);
    QFile file(path);
    long long total = 0;
    if (file.open(QIODevice::ReadOnly)) {
        for (QByteArray line = file.readLine(); !line.isEmpty(); line = file.readLine())
            if (line.startsWith("totals:"))
                total = line.mid(7).trimmed().toLongLong();
        file.close();
        file.remove();
    }
    return total;
}

// The instructions of work; 0 when not counting.
inline long long instructionsOf(const std::function<void()>& work)
{
    startCounting();
    work();
    return stopCounting();
}

} // namespace benchratio
