#pragma once
// Where the results browser stands and how wide its columns are, as the settings key keeps them:
// "WindowState" (0 normal, 1 minimized, 2 maximized), "BrowserTop", "BrowserLeft",
// "BrowserWidth", "BrowserHeight", and per list "lvBiggestCol" + position (widths in pixels).
#include <optional>
#include <string>
#include <vector>

#include "core/box.h"
#include "platform/registry.h"

namespace vx {

inline constexpr int kWindowStateNormal = 0;
inline constexpr int kWindowStateMinimized = 1;
inline constexpr int kWindowStateMaximized = 2;

struct BrowserPlace {
    bool maximized = false;
    Box box;  // the window's rectangle in screen pixels
};

// The stored place. Without a stored position (and not maximized) the window, at `designed` size,
// stands centred across and a quarter down the screen. A stored place that would be empty keeps the
// designed size.
BrowserPlace ReadBrowserPlace(Registry& settings, int designedWidth, int designedHeight, int screenWidth,
                              int screenHeight);
// The state always; the rectangle only when the window is not maximized.
void WriteBrowserPlace(Registry& settings, int windowState, const Box& box);

// The widths stored for positions 0 to count - 1; none where nothing usable is stored.
std::vector<std::optional<int>> ReadColumnWidths(Registry& settings, const std::string& list, size_t count);
void WriteColumnWidths(Registry& settings, const std::string& list, const std::vector<int>& widths);

}  // namespace vx
