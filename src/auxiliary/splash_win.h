#pragma once
// The splash window (TdlgSplash): the picture "SPLASHBMP" on a topmost pop-up while the program starts.
#include <windows.h>

#include <memory>

#include "mainwindow/upper_windows_win.h"

namespace vx {

// Created, shown and painted at once; null when the window cannot be made.
std::unique_ptr<SplashScreen> ShowSplash();

}  // namespace vx
