/*
 * Checks the conversion between shortcut codes and their text names, and between a code's modifier
 * flags and two outside bit layouts. A code joins a key value with high flag bits, Ctrl being
 * 0x4000. The tests parse text, print the result and compare it with the input. They also confirm
 * that text naming no key parses to kNoShortCut, and that kNoShortCut and unnamed keys print as
 * empty text.
 */
#include <gtest/gtest.h>

#include "core/shortcut.h"

namespace vx {
namespace {

// Each text is already in printed form, so parsing and then printing must give back the same
// characters, including the Shift, Ctrl, Alt order of the prefixes.
TEST(ShortCutText, RoundTripsEveryNamedForm) {
    const char* texts[] = {"Ctrl+F12",   "Ctrl+F11", "Shift+Ctrl+Alt+A", "Alt+Del",
                           "Shift+F1",   "Ctrl+0",   "Ctrl+Num 5",       "Alt+PgDn",
                           "Ctrl+Space", "F24",      "Ctrl+;",           "Shift+Alt+Esc"};
    for (const char* text : texts) {
        const ShortCut parsed = TextToShortCut(text);
        EXPECT_NE(parsed, kNoShortCut) << text;
        EXPECT_EQ(ShortCutToText(parsed), text);
    }
}

TEST(ShortCutText, CodesMatchTheModifierBits) {
    // F12's key value 0x7B joins Ctrl's flag 0x4000, giving 0x407B.
    EXPECT_EQ(TextToShortCut("Ctrl+F12"), 0x4000 | 0x7B);
    EXPECT_EQ(TextToShortCut("Shift+Ctrl+Alt+A"), 0x2000 | 0x4000 | 0x8000 | 'A');
}

TEST(ShortCutText, ReadsPrefixesInAnyOrderAndCase) {
    // Parsing accepts prefixes in any order and letter case, but printing writes them as Shift,
    // Ctrl, Alt with capitalized names.
    EXPECT_EQ(ShortCutToText(TextToShortCut("alt+shift+x")), "Shift+Alt+X");
    EXPECT_EQ(ShortCutToText(TextToShortCut("CTRL+f12")), "Ctrl+F12");
}

TEST(ShortCutText, TextThatNamesNoKeyGivesNone) {
    // A trailing blank, an unknown prefix, a prefix with no key after it, or a function key past
    // F24 each make the whole text give kNoShortCut.
    const char* texts[] = {"", "Ctrl+", "Ctrl+Banana", "F25", "Shift+Ctrl+", "Hyper+A", "Ctrl+F12 ", "+"};
    for (const char* text : texts) EXPECT_EQ(TextToShortCut(text), kNoShortCut) << '"' << text << '"';
    EXPECT_EQ(ShortCutToText(kNoShortCut), "");
    EXPECT_EQ(ShortCutToText(0x4000 | 0xFF), "");  // a key without a name
}

TEST(ShortCutModifiers, OneConversionServesEveryEncoding) {
    // A hot-key control's bits (Shift 1, Ctrl 2, Alt 4) and RegisterHotKey's (Alt 1, Ctrl 2, Shift 4).
    const ModifierBits control{1, 2, 4};
    // The same three flags with Shift and Alt swapped: Shift+Ctrl+Alt+Z gives 7 in either layout,
    // but Shift alone gives 1 in one layout and 4 in the other.
    const ModifierBits registered{4, 2, 1};
    const struct {
        ShortCut shortCut;
        uint32_t controlBits;
        uint32_t registeredBits;
    } cases[] = {{0x7B, 0, 0},
                 {kShortCutCtrl | 0x7B, 2, 2},
                 {kShortCutShift | 'A', 1, 4},
                 {kShortCutAlt | 'A', 4, 1},
                 {kShortCutShift | kShortCutCtrl | kShortCutAlt | 'Z', 7, 7}};
    for (const auto& c : cases) {
        EXPECT_EQ(ModifiersToBits(c.shortCut, control), c.controlBits) << c.shortCut;
        EXPECT_EQ(ModifiersToBits(c.shortCut, registered), c.registeredBits) << c.shortCut;
        // The key part is masked off because converting back from bits yields only the modifier
        // flags.
        const ShortCut modifiers = c.shortCut & (kShortCutShift | kShortCutCtrl | kShortCutAlt);
        EXPECT_EQ(ModifiersFromBits(c.controlBits, control), modifiers) << c.shortCut;
        EXPECT_EQ(ModifiersFromBits(c.registeredBits, registered), modifiers) << c.shortCut;
    }
}

}  // namespace
}  // namespace vx
