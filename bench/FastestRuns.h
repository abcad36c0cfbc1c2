#pragma once
// Runs a benchmark program's cases and prints the ratio of the program's fastest repetition to the
// direct SQLite one: other work on the machine only adds time, so the fastest runs are compared.
#include <QCoreApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace benchratio {

inline double fastest(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

struct FastestRuns : benchmark::ConsoleReporter {
    const char *engine, *direct, *label;
    std::map<std::string, double> fastestTime;
    FastestRuns(const char* engineCase, const char* directCase, const char* what)
        : engine(engineCase), direct(directCase), label(what)
    {
    }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.aggregate_name == "min")
                fastestTime[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    ~FastestRuns() override
    {
        const double e = fastestTime[engine], d = fastestTime[direct];
        if (e > 0 && d > 0)
            std::printf("%s: program / SQLite = %.2f (goal: at most 3)\n", label, e / d);
    }
};

// The main of a benchmark program.
inline int run(int argc, char** argv, const char* engineCase, const char* directCase, const char* what)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    {
        FastestRuns runs(engineCase, directCase, what); // prints the ratio as it goes
        benchmark::RunSpecifiedBenchmarks(&runs);
    }
    benchmark::Shutdown();
    return 0;
}

} // namespace benchratio
