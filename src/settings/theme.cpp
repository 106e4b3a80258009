/*
 * Picks the theme from the high-contrast switch and the user's app-theme value, then builds the
 * window palette and the sticker colours for it and measures the contrast of two colours. The
 * ThemeKind from ThemeFrom is what PaletteFor and StickerColoursFor take; all colours use Rgb's
 * layout, red in the low byte.
 */
#include "settings/theme.h"

#include <algorithm>
#include <cmath>

namespace vx {

ThemeKind ThemeFrom(Registry& currentUser, bool highContrast) {
    if (highContrast) return ThemeKind::HighContrast;
    const auto value = currentUser.Read(kPersonalizeKey, kAppsUseLightTheme);
    // Only a stored integer 0 is dark: a value of 1, a string "0" or no value at all falls through
    // to light.
    if (value && value->type == RegType::Integer && value->integer == 0) return ThemeKind::Dark;
    return ThemeKind::Light;
}

Palette PaletteFor(ThemeKind kind) {
    Palette p;
    // Light and high contrast keep the system's colours; the two size colours are the lists' own.
    p.growth = Rgb(0, 0, 255);
    p.shrink = Rgb(255, 0, 0);
    if (kind != ThemeKind::Dark) return p;
    p.custom = true;
    p.face = Rgb(43, 43, 43);
    p.faceText = Rgb(240, 240, 240);
    p.window = Rgb(30, 30, 30);
    p.windowText = Rgb(240, 240, 240);
    p.grayText = Rgb(150, 150, 150);
    p.highlight = Rgb(0, 90, 158);
    p.highlightText = Rgb(255, 255, 255);
    p.shaded = Rgb(40, 40, 40);
    p.header = Rgb(56, 56, 56);
    p.headerText = Rgb(240, 240, 240);
    p.line = Rgb(90, 90, 90);
    p.link = Rgb(120, 180, 255);
    p.growth = Rgb(120, 170, 255);
    p.shrink = Rgb(255, 125, 110);
    return p;
}

StickerColours StickerColoursFor(const Options& options, ThemeKind kind) {
    // A default-built Options holds the stock sticker colours; if either colour differs, both are
    // kept as stored.
    const Options defaults;
    const bool chosen = options.StickerColor != defaults.StickerColor ||
                        options.StickerFontColor != defaults.StickerFontColor;
    if (kind != ThemeKind::Dark || chosen) return {options.StickerColor, options.StickerFontColor};
    // A dark note of the same hue as the light one.
    return {Rgb(56, 54, 38), Rgb(240, 238, 220)};
}

namespace {

double Channel(uint32_t value) {
    const double c = static_cast<double>(value & 0xFF) / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(uint32_t rgb) {
    return 0.2126 * Channel(rgb) + 0.7152 * Channel(rgb >> 8) + 0.0722 * Channel(rgb >> 16);
}

}  // namespace

double ContrastRatio(uint32_t first, uint32_t second) {
    const double a = Luminance(first);
    const double b = Luminance(second);
    // The lighter luminance goes on top, so argument order does not matter: white on black gives
    // (1 + 0.05) / (0 + 0.05) = 21, and two equal colours give 1.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

}  // namespace vx
