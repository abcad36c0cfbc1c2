#pragma once
// Runs a benchmark program's cases and prints the ratio of the program's fastest repetition to the
// direct SQLite one: other work on the machine only adds time, so the fastest runs are compared.
// Fastest keeps the fastest repetition of every case, in seconds, for the programs that pair their own.
#include "Ratio.h"

#include <QCoreApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace benchratio {

inline double fastest(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

// The fastest run of each side, in seconds, when both sides run in turn.
struct InTurn {
    double program = 1e300;
    double direct = 1e300;
};

// Runs the program's side and the direct side in turn, rounds times each, the side that goes first
// changing every round, and keeps the fastest run of each. A machine's speed can change by a third
// within a minute (other work, its clock): a pair that ran all of one side and then all of the other
// would compare one side's fast minute with the other's slow one.
inline InTurn fastestInTurn(int rounds, const std::function<void()>& program, const std::function<void()>& direct)
{
    InTurn best;
    auto timed = [](const std::function<void()>& side, double& fastest) {
        const auto start = std::chrono::steady_clock::now();
        side();
        fastest = std::min(fastest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    };
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0) {
            timed(program, best.program);
            timed(direct, best.direct);
        } else {
            timed(direct, best.direct);
            timed(program, best.program);
        }
    }
    return best;
}

// One benchmark case's pair run in turn: both sides' fastest shown as the case's counters and recorded
// under what, with its goal.
inline void recordInTurn(benchmark::State& state, const std::string& what, double goal, int rounds,
                         const std::function<void()>& program, const std::function<void()>& direct)
{
    for (auto _ : state) {
        const InTurn best = fastestInTurn(rounds, program, direct);
        state.counters["program_ms"] = best.program * 1e3;
        state.counters["direct_ms"] = best.direct * 1e3;
        result(what, best.program, best.direct, goal);
    }
}

// The fastest repetition (or, without repetitions, the one run) of every case, in seconds.
struct Fastest : benchmark::ConsoleReporter {
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const std::string name = run.run_name.function_name;
            const double s = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (!seconds.count(name) || s < seconds[name])
                seconds[name] = s;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Records the pair of cases under what, with its goal.
    void pair(const char* engineCase, const char* directCase, const std::string& what, double goal)
    {
        if (seconds.count(engineCase) && seconds.count(directCase))
            result(what, seconds[engineCase], seconds[directCase], goal);
    }
};

// The main of a benchmark program with one pair of cases: its options read, every case run, the pair's
// times recorded, then check() run to hand in both sides' answers; returns the exit code.
inline int run(int argc, char** argv, const char* engineCase, const char* directCase, const std::string& what,
               double goal, const std::function<void()>& check)
{
    benchsize::start(argc, argv);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Fastest runs;
    benchmark::RunSpecifiedBenchmarks(&runs);
    runs.pair(engineCase, directCase, what, goal);
    check();
    benchmark::Shutdown();
    return finish();
}

} // namespace benchratio
