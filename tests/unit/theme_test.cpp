/*
 * Tests the theme read from the registry and the colours derived from it. ThemeFrom maps the
 * app-theme value in an in-memory registry, together with a high-contrast flag, to a ThemeKind.
 * PaletteFor turns that kind into window colours, and StickerColoursFor adapts the sticker note's
 * colours. ContrastRatio is tested itself and also serves as the yardstick for every dark colour.
 */
#include <gtest/gtest.h>

#include "platform/memory/memory_registry.h"
#include "settings/theme.h"

namespace vx {
namespace {

TEST(Theme, FollowsTheAppThemeValueAndHighContrastWins) {
    struct Case {
        const char* what;
        std::optional<RegValue> value;  // none: the value is missing
        bool highContrast;
        ThemeKind expected;
    };
    // Only an integer 0 selects Dark. The integer 2, the string "0", four zero bytes and a missing
    // value all fall back to Light, and high contrast beats every value.
    RegValue dark{RegType::Integer, "", 0, {}};
    RegValue light{RegType::Integer, "", 1, {}};
    RegValue other{RegType::Integer, "", 2, {}};
    RegValue text{RegType::String, "0", 0, {}};
    RegValue bytes{RegType::Binary, "", 0, {0, 0, 0, 0}};
    const Case cases[] = {
        {"missing", std::nullopt, false, ThemeKind::Light},
        {"0", dark, false, ThemeKind::Dark},
        {"1", light, false, ThemeKind::Light},
        {"2", other, false, ThemeKind::Light},
        {"a string \"0\"", text, false, ThemeKind::Light},
        {"four zero bytes", bytes, false, ThemeKind::Light},
        {"0 under high contrast", dark, true, ThemeKind::HighContrast},
        {"missing under high contrast", std::nullopt, true, ThemeKind::HighContrast},
    };
    for (const Case& c : cases) {
        // A fresh registry for each case keeps one case's value from reaching the next; a case
        // with no value leaves the key unwritten.
        MemoryRegistry registry;
        if (c.value) registry.Put(kPersonalizeKey, kAppsUseLightTheme, *c.value);
        EXPECT_EQ(ThemeFrom(registry, c.highContrast), c.expected) << c.what;
    }
}

TEST(Theme, TheKeyNameIgnoresCaseAsTheRegistryDoes) {
    MemoryRegistry registry;
    // An upper-case key and a lower-case value name still match what ThemeFrom looks up.
    registry.WriteInteger("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Themes\\PERSONALIZE",
                          "appsuselighttheme", 0);
    EXPECT_EQ(ThemeFrom(registry, false), ThemeKind::Dark);
    // Another key's value of the same name is not the app theme.
    MemoryRegistry elsewhere;
    // The same value name one key higher is not read: the lookup needs the exact key, not a
    // parent.
    elsewhere.WriteInteger("Software\\Microsoft\\Windows\\CurrentVersion\\Themes", "AppsUseLightTheme", 0);
    EXPECT_EQ(ThemeFrom(elsewhere, false), ThemeKind::Light);
}

TEST(Theme, LightAndHighContrastOverrideNothing) {
    for (ThemeKind kind : {ThemeKind::Light, ThemeKind::HighContrast}) {
        const Palette palette = PaletteFor(kind);
        EXPECT_FALSE(palette.custom);
        // The results lists keep their blue and red for sizes that grew and shrank.
        EXPECT_EQ(palette.growth, Rgb(0, 0, 255));
        EXPECT_EQ(palette.shrink, Rgb(255, 0, 0));
    }
}

TEST(Theme, DarkColoursAreDarkAndEveryTextOnThemReadable) {
    const Palette p = PaletteFor(ThemeKind::Dark);
    ASSERT_TRUE(p.custom);
    // Grounds are dark: white text on them reads better than black.
    for (uint32_t ground : {p.face, p.window, p.shaded, p.header}) {
        // Comparing each ground with white and with 0, black, shows it is dark, because white must
        // give the higher ratio.
        EXPECT_GT(ContrastRatio(ground, Rgb(255, 255, 255)), ContrastRatio(ground, 0)) << std::hex << ground;
    }
    struct Pair {
        const char* what;
        uint32_t text;
        uint32_t ground;
        double least;
    };
    // Ordinary text on faces, rows and headers needs 7. The selected row, links, and growth and
    // shrink on plain and shaded rows need 4.5. Disabled text on the face needs 3.
    const Pair pairs[] = {
        {"label", p.faceText, p.face, 7},          {"list row", p.windowText, p.window, 7},
        {"shaded row", p.windowText, p.shaded, 7}, {"chosen row", p.highlightText, p.highlight, 4.5},
        {"header", p.headerText, p.header, 7},     {"link", p.link, p.window, 4.5},
        {"growth", p.growth, p.window, 4.5},       {"growth, shaded", p.growth, p.shaded, 4.5},
        {"shrink", p.shrink, p.window, 4.5},       {"shrink, shaded", p.shrink, p.shaded, 4.5},
        {"disabled", p.grayText, p.face, 3},
    };
    for (const Pair& pair : pairs) EXPECT_GE(ContrastRatio(pair.text, pair.ground), pair.least) << pair.what;
    // Shaded rows and separators stand out from the list's ground.
    EXPECT_NE(p.shaded, p.window);
    // Separator lines need only a faint step from the face, a ratio above 1.5.
    EXPECT_GT(ContrastRatio(p.line, p.face), 1.5);
}

TEST(Theme, ContrastRatioOfKnownPairs) {
    // The ratio is symmetric and black on white reaches the top value of 21. Identical colours
    // give the floor of 1, and gray 118 on white sits just above 4.5, the threshold used above.
    EXPECT_NEAR(ContrastRatio(0, Rgb(255, 255, 255)), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(Rgb(255, 255, 255), 0), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(Rgb(118, 118, 118), Rgb(255, 255, 255)), 4.54, 0.01);
    EXPECT_NEAR(ContrastRatio(Rgb(10, 200, 30), Rgb(10, 200, 30)), 1.0, 1e-9);
}

TEST(Theme, StickerFollowsDarkOnlyWithItsDefaultColours) {
    const Options defaults;
    struct Case {
        const char* what;
        uint32_t background;
        uint32_t text;
        ThemeKind kind;
        bool follows;
    };
    // The sticker follows the dark theme only when both its background and its text colour are the
    // defaults. Any colour of its own, or any other kind, keeps both colours exactly as set.
    const Case cases[] = {
        {"defaults, dark", defaults.StickerColor, defaults.StickerFontColor, ThemeKind::Dark, true},
        {"defaults, light", defaults.StickerColor, defaults.StickerFontColor, ThemeKind::Light, false},
        {"defaults, high contrast", defaults.StickerColor, defaults.StickerFontColor, ThemeKind::HighContrast,
         false},
        {"own background, dark", Rgb(200, 220, 255), defaults.StickerFontColor, ThemeKind::Dark, false},
        // A text colour of its own was chosen for the light note: the note stays light to keep it readable.
        {"own text colour, dark", defaults.StickerColor, Rgb(0, 0, 128), ThemeKind::Dark, false},
        {"both chosen, dark", Rgb(0, 0, 0), Rgb(255, 255, 0), ThemeKind::Dark, false},
    };
    for (const Case& c : cases) {
        Options options;
        options.StickerColor = c.background;
        options.StickerFontColor = c.text;
        const StickerColours colours = StickerColoursFor(options, c.kind);
        if (c.follows) {
            // Following means a new background dark enough that white on it passes 7, with the
            // text on it at 7 or more.
            EXPECT_NE(colours.background, c.background) << c.what;
            EXPECT_GT(ContrastRatio(colours.background, Rgb(255, 255, 255)), 7) << c.what;
            EXPECT_GE(ContrastRatio(colours.text, colours.background), 7) << c.what;
        } else {
            EXPECT_EQ(colours.background, c.background) << c.what;
            EXPECT_EQ(colours.text, c.text) << c.what;
        }
    }
}

}  // namespace
}  // namespace vx
