#pragma once
// The run of a test program, shared by the mains of every floor (Main.cpp here, in support/ui and in
// support/app): each main makes the application object its floor has and sets up what its floor needs.

#include <QCoreApplication>

#include <functional>
#include <memory>

namespace testsupport {

using MakeApplication = std::function<std::unique_ptr<QCoreApplication>(int& argc, char** argv)>;

// Sets the process up as the program's main does, on the offscreen platform so that tests need no display;
// makes the application object; keeps the settings in a folder of the run's own; runs setUp, then every
// test, and fails the run when a test left a file in the build's data folder.
int runTests(int& argc, char** argv, const MakeApplication& makeApplication, const std::function<void()>& setUp = {});

} // namespace testsupport
