#pragma once
// The main of a benchmark that draws (reports, PDF): an application on the offscreen platform unless told
// otherwise, then every case.
#include "platform/Startup.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace benchgui {

inline int run(int argc, char** argv)
{
    platform::prepareProcess();
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace benchgui
