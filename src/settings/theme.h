#pragma once
// Light or dark: which colours the program's windows take, from the user's app theme and the
// system's high-contrast switch.
#include <cstdint>
#include <string_view>

#include "platform/registry.h"
#include "settings/options.h"

namespace vx {

enum class ThemeKind { Light, Dark, HighContrast };

// Below the current user's hive; "AppsUseLightTheme" (DWORD) is 0 when apps are to be dark.
inline constexpr std::string_view kPersonalizeKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
inline constexpr std::string_view kAppsUseLightTheme = "AppsUseLightTheme";

// Dark only when the value is the integer 0; a missing or unreadable value is light. High contrast
// wins over both: its colours are the user's own and must stay.
ThemeKind ThemeFrom(Registry& currentUser, bool highContrast);

// The colours of the program's windows. Without `custom`, the windows keep the system's colours
// and nothing is overridden (light and high contrast).
struct Palette {
    bool custom = false;
    uint32_t face = 0;      // dialogs, panels, the frame of the main window
    uint32_t faceText = 0;  // labels, check boxes, group box captions
    uint32_t window = 0;    // lists, trees, edits, combo boxes
    uint32_t windowText = 0;
    uint32_t grayText = 0;   // disabled items
    uint32_t highlight = 0;  // the chosen row
    uint32_t highlightText = 0;
    uint32_t shaded = 0;  // every other row where a list shades them
    uint32_t header = 0;  // column headers
    uint32_t headerText = 0;
    uint32_t line = 0;  // separators and frames
    uint32_t link = 0;
    uint32_t growth = 0;  // sizes that grew and shrank in the results lists
    uint32_t shrink = 0;
};

Palette PaletteFor(ThemeKind kind);

// The sticker's background and text. Colours the user chose stay as chosen; the defaults follow
// a dark theme.
struct StickerColours {
    uint32_t background = 0;
    uint32_t text = 0;
};
StickerColours StickerColoursFor(const Options& options, ThemeKind kind);

// The contrast ratio of two colours (1 to 21), by the relative luminance of sRGB colours.
double ContrastRatio(uint32_t first, uint32_t second);

}  // namespace vx
