#pragma once
// Runs a benchmark program's cases and prints the ratio of the program's fastest repetition to the
// direct SQLite one: other work on the machine only adds time, so the fastest runs are compared.
// Fastest keeps the fastest repetition of every case, in seconds, for the programs that pair their own.
// Under callgrind (Instructions.h) each side's instructions a run are counted as well.
#include "Instructions.h"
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
    // The fewest instructions of a run of each side, when counted.
    double programInstructions = 0, directInstructions = 0;
};

// Runs the program's side and the direct side in turn, rounds times each, the side that goes first
// changing every round, and keeps the fastest run of each. A machine's speed can change by a third
// within a minute (other work, its clock): a pair that ran all of one side and then all of the other
// would compare one side's fast minute with the other's slow one.
// Under callgrind, where a time means nothing, one round is run and its instructions counted.
inline InTurn fastestInTurn(int rounds, const std::function<void()>& program, const std::function<void()>& direct)
{
    InTurn best;
    auto timed = [](const std::function<void()>& side, double& fastest, double& instructions) {
        const auto start = std::chrono::steady_clock::now();
        startCounting();
        side();
        const double counted = double(stopCounting());
        fastest = std::min(fastest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (counted > 0 && (instructions == 0 || counted < instructions))
            instructions = counted;
    };
    if (countingInstructions())
        rounds = 1;
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0) {
            timed(program, best.program, best.programInstructions);
            timed(direct, best.direct, best.directInstructions);
        } else {
            timed(direct, best.direct, best.directInstructions);
            timed(program, best.program, best.programInstructions);
        }
    }
    return best;
}

// Records a pair run in turn under what: both sides' fastest, their runs (rounds of one iteration) and,
// when counted, their instructions.
inline void recordTurns(const std::string& what, const InTurn& best, double goal, int rounds)
{
    result(what, best.program, best.direct, goal, runsText(countingInstructions() ? 1 : rounds, 1));
    instructions(what, best.programInstructions, best.directInstructions);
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
        recordTurns(what, best, goal, rounds);
    }
}

// Every case of a pair runs kRepetitions repetitions of the same fixed number of iterations, both sides
// alike: left to Google Benchmark's minimum time, a side whose iteration takes longer than it gets one
// iteration a repetition while the other gets many, and the first of them (a cold start) counts.
constexpr int kRepetitions = 5;

// A pair's case is registered as BENCHMARK(Case)->Iterations(n)->Apply(benchratio::sameRepetitions), n the
// same on both sides: milliseconds, kRepetitions repetitions. The RATIO line prints both sides' runs, and
// a pair whose sides ran differently counts as failed. Under callgrind, where a time means nothing, one
// repetition is run before the one whose instructions are counted (below).
inline void sameRepetitions(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)->Repetitions(countingInstructions() ? 1 : kRepetitions);
}

// Under callgrind, Google Benchmark runs each case once more after its timed runs (min(16, its
// iterations) iterations, through the memory manager's seam): their instructions are counted there, an
// iteration's share of them given. What the case does before and after its iterations is counted with
// them, spread over the iterations counted.
struct InstructionCounter : benchmark::MemoryManager {
    void Start() override { startCounting(); }
    void Stop(Result* result) override { result->num_allocs = stopCounting(); }
    void Stop(Result& result) override { result.num_allocs = stopCounting(); }
};

// The fastest repetition (or, without repetitions, the one run) of every case, in seconds, and how many
// repetitions of how many iterations each case ran.
struct Fastest : benchmark::ConsoleReporter {
    Fastest()
    {
        static InstructionCounter counter;
        if (countingInstructions())
            benchmark::RegisterMemoryManager(&counter);
    }
    std::map<std::string, double> seconds;
    std::map<std::string, double> counted; // instructions an iteration, under callgrind
    std::map<std::string, long long> repetitions;
    std::map<std::string, std::vector<long long>> iterations; // of every repetition
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const std::string name = run.run_name.function_name;
            const double s = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (!seconds.count(name) || s < seconds[name])
                seconds[name] = s;
            ++repetitions[name];
            iterations[name].push_back(static_cast<long long>(run.iterations));
            if (run.memory_result && run.allocs_per_iter > 0)
                counted[name] = run.allocs_per_iter;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // "5 repetitions of 3 iterations" (or of every repetition's count when they differ).
    std::string runsOf(const std::string& name)
    {
        const std::vector<long long>& its = iterations[name];
        if (its.empty())
            return {};
        if (std::all_of(its.begin(), its.end(), [&](long long n) { return n == its.front(); }))
            return runsText(repetitions[name], its.front());
        std::string text = std::to_string(repetitions[name]) + " repetitions of";
        for (long long n : its)
            text.append(" ").append(std::to_string(n));
        return text + " iterations";
    }
    // Records the pair of cases under what, with its goal and both cases' runs.
    void pair(const char* engineCase, const char* directCase, const std::string& what, double goal)
    {
        if (seconds.count(engineCase) && seconds.count(directCase))
            result(what, seconds[engineCase], seconds[directCase], goal, runsOf(engineCase), runsOf(directCase));
        if (counted.count(engineCase) && counted.count(directCase))
            instructions(what, counted[engineCase], counted[directCase]);
    }
};

// The main of a benchmark program with one pair of cases: its options read, prepare() run (the shared
// match built before any case is timed), every case run, the pair's times recorded, then check() run to
// hand in both sides' answers; returns the exit code.
inline int run(int argc, char** argv, const char* engineCase, const char* directCase, const std::string& what,
               double goal, const std::function<void()>& check, const std::function<void()>& prepare)
{
    benchsize::start(argc, argv);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    prepare();
    Fastest runs;
    benchmark::RunSpecifiedBenchmarks(&runs);
    runs.pair(engineCase, directCase, what, goal);
    check();
    benchmark::Shutdown();
    return finish();
}

} // namespace benchratio
