#pragma once
// Where the splash window shows.
#include "core/box.h"

namespace vx {

// The splash picture's client size at 96 DPI.
inline constexpr int kSplashWidth = 363;
inline constexpr int kSplashHeight = 228;

// Centred across the screen, its top at a quarter of the height the window leaves free (never
// above the screen's top when the window is taller than the screen).
Box SplashPlace(int screenWidth, int screenHeight, int windowWidth, int windowHeight);

// Whether start-up shows the splash: it is wanted ("DisplaySplash", true when missing) and the
// program has been started before ("OnceStarted" above 0; -1 when missing).
bool SplashWanted(bool displaySplash, int onceStarted);

}  // namespace vx
