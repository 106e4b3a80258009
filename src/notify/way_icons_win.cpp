/*
 * Loads the shell's seven small stock icons once, on the first call, and hands out the one for a
 * way number.
 */
#include "notify/way_icons_win.h"

#include <shellapi.h>

#include <array>

namespace vx {

HICON WayIcon(int way) {
    static std::array<HICON, 7> icons{};
    static const bool loaded = [] {
        const SHSTOCKICONID ids[] = {SIID_AUDIOFILES, SIID_INFO, SIID_WORLD, SIID_SERVER, SIID_INFO, SIID_DOCASSOC,
                                     SIID_APPLICATION};
        for (size_t i = 0; i < icons.size(); ++i) {
            SHSTOCKICONINFO info{};
            info.cbSize = sizeof(info);
            if (SUCCEEDED(SHGetStockIconInfo(ids[i], SHGSI_ICON | SHGSI_SMALLICON, &info))) icons[i] = info.hIcon;
        }
        return true;
    }();
    (void)loaded;
    // An icon whose load failed stays null.
    return way >= 0 && way < static_cast<int>(icons.size()) ? icons[static_cast<size_t>(way)] : nullptr;
}

}  // namespace vx
