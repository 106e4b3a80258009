/*
 * Gathers each attached monitor's work area and applies the placement rules to a RECT, converting
 * it to and from Box on the way.
 */
#include "mainwindow/window_placement_win.h"

#include <vector>

#include "mainwindow/window_placement.h"

namespace vx {

namespace {

// A monitor whose info cannot be read is skipped, and returning TRUE keeps the enumeration going.
BOOL CALLBACK AddWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (GetMonitorInfoW(monitor, &info)) {
        const RECT& work = info.rcWork;
        reinterpret_cast<std::vector<Box>*>(data)->push_back({work.left, work.top, work.right, work.bottom});
    }
    return TRUE;
}

}  // namespace

RECT KeptOnScreen(const RECT& window) {
    std::vector<Box> workAreas;
    // With no monitors found, the window comes back unchanged.
    EnumDisplayMonitors(nullptr, nullptr, AddWorkArea, reinterpret_cast<LPARAM>(&workAreas));
    const Box kept =
        KeptInsideNearestWorkArea({window.left, window.top, window.right, window.bottom}, workAreas);
    return {kept.left, kept.top, kept.right, kept.bottom};
}

}  // namespace vx
