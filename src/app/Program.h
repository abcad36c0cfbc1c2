#pragma once
// The program's start: the main window, the splash window while the data module is made, then the
// message loop.

#include <QString>

#include <functional>

// Each step of the start reports itself by name, for a test to follow: "MainForm", "SplashScreen",
// "DataModule1", "SplashFreed".
using StartupObserver = std::function<void(const QString& step)>;

// Makes the main window, shows the splash window, makes the data module and frees the splash window.
void StartProgram(const StartupObserver& observer = {});

// StartProgram, then the main window maximized and the message loop until it closes.
int RunProgram();
