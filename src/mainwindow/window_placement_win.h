#pragma once
// The main window's place checked against the monitors that are there now.
#include <windows.h>

namespace vx {

// `window` (screen coordinates) moved inside the work area of the monitor it overlaps most, or of
// the closest one when it is on none (a monitor it was on is gone); as it is when it lies inside.
RECT KeptOnScreen(const RECT& window);

}  // namespace vx
