/*
 * Computes the splash window's place and whether start-up shows it, from plain numbers without
 * window calls.
 */
#include "auxiliary/splash.h"

#include <algorithm>

namespace vx {

Box SplashPlace(int screenWidth, int screenHeight, int windowWidth, int windowHeight) {
    const int left = (screenWidth - windowWidth) / 2;
    // A screen 1080 high and a window 300 high give a top of 780 / 4 = 195.
    const int top = std::max(0, (screenHeight - windowHeight) / 4);
    return {left, top, left + windowWidth, top + windowHeight};
}

bool SplashWanted(bool displaySplash, int onceStarted) {
    return displaySplash && onceStarted > 0;
}

}  // namespace vx
