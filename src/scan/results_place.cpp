/*
 * Loads and saves where the results browser window stands and how wide its list columns are, all
 * under the one settings key. ReadBrowserPlace and WriteBrowserPlace work on the same value names.
 * ReadColumnWidths and WriteColumnWidths name each value by the list name, then "Col", then the
 * column position.
 */
#include "scan/results_place.h"

namespace vx {

namespace {

constexpr int32_t kMissing = -1;

}  // namespace

BrowserPlace ReadBrowserPlace(Registry& settings, int designedWidth, int designedHeight, int screenWidth,
                              int screenHeight) {
    BrowserPlace place;
    place.maximized = ReadInteger(settings, kSettingsKey, "WindowState") == kWindowStateMaximized;
    // All four start at kMissing. A maximized window reads none of them, so it falls through to
    // the designed size and the centred position below.
    int left = kMissing, top = kMissing, width = kMissing, height = kMissing;
    if (!place.maximized) {
        top = ReadInteger(settings, kSettingsKey, "BrowserTop");
        left = ReadInteger(settings, kSettingsKey, "BrowserLeft");
        width = ReadInteger(settings, kSettingsKey, "BrowserWidth");
        height = ReadInteger(settings, kSettingsKey, "BrowserHeight");
    }
    // A width or height of zero or less drops both to the designed size. A stored position is
    // still kept.
    if (width <= 0 || height <= 0) {
        width = designedWidth;
        height = designedHeight;
    }
    // A window may stand at -1 (a pixel beyond the left edge), but both at -1 is the unset value.
    if (place.maximized || (left == kMissing && top == kMissing)) {
        // Example: a 1920x1080 screen and an 800x600 window give left (1920-800)/2 = 560 and top
        // (1080-600)/4 = 120.
        left = (screenWidth - width) / 2;
        top = (screenHeight - height) / 4;
    }
    place.box = {left, top, left + width, top + height};
    return place;
}

void WriteBrowserPlace(Registry& settings, int windowState, const Box& box) {
    settings.WriteInteger(kSettingsKey, "WindowState", windowState);
    // For a maximized window, the rectangle values stored from an earlier normal state are left as
    // they were.
    if (windowState == kWindowStateMaximized) return;
    settings.WriteInteger(kSettingsKey, "BrowserTop", box.top);
    settings.WriteInteger(kSettingsKey, "BrowserLeft", box.left);
    settings.WriteInteger(kSettingsKey, "BrowserWidth", box.right - box.left);
    settings.WriteInteger(kSettingsKey, "BrowserHeight", box.bottom - box.top);
}

std::vector<std::optional<int>> ReadColumnWidths(Registry& settings, const std::string& list, size_t count) {
    std::vector<std::optional<int>> widths(count);
    for (size_t i = 0; i < count; ++i) {
        // For list "lvBiggest" and i = 2, the value read is "lvBiggestCol2".
        const int32_t width = ReadInteger(settings, kSettingsKey, list + "Col" + std::to_string(i));
        // A negative stored value leaves this position empty rather than giving a width.
        if (width >= 0) widths[i] = width;
    }
    return widths;
}

void WriteColumnWidths(Registry& settings, const std::string& list, const std::vector<int>& widths) {
    for (size_t i = 0; i < widths.size(); ++i)
        settings.WriteInteger(kSettingsKey, list + "Col" + std::to_string(i), widths[i]);
}

}  // namespace vx
