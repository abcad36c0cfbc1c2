#pragma once
// The main of a benchmark that draws (reports, PDF): its options read, an application on the offscreen
// platform unless told otherwise, then every case; returns the exit code (non-zero when a pair's answers
// differ).
#include "Ratio.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <functional>

namespace benchgui {

// after, when given, records the pairs of the cases once they have run.
inline int run(int argc, char** argv, const char* unit = "cards", const std::function<void()>& after = {})
{
    benchsize::start(argc, argv, unit);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (after)
        after();
    benchmark::Shutdown();
    return benchratio::finish();
}

} // namespace benchgui
