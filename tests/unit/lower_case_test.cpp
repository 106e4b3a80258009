// Lower case for texts shown to the user, in every cased script.
#include <gtest/gtest.h>

#include "core/lower_case.h"

namespace vx {
namespace {

TEST(LowerCase, CapitalsOfEveryScriptBecomeSmall) {
    const struct {
        const char* text;
        const char* lower;
    } cases[] = {
        {"LESS than", "less than"},
        {"ÀÉÎÕÜ ÆØÞ", "àéîõü æøþ"},          // Latin-1
        {"ŠČĽŘŽ ŐŰ ĀĪ Ÿ", "ščľřž őű āī ÿ"},  // Latin Extended-A, capitals and small letters alternate
        {"ȘȚ ǄǅǇ Ɓ", "șț ǆǆǉ ɓ"},            // Latin Extended-B, title-case letters too
        {"İSTANBUL", "istanbul"},            // dotted capital I: the simple mapping drops the dot
        {"ΛΙΓΟΤΕΡΟ ΑΠΟ ΆΈΉ Ϊ", "λιγοτερο απο άέή ϊ"},
        {"МЕНЬШЕ ЧЕМ ЁЇЎ ҐӘ", "меньше чем ёїў ґә"},        // Cyrillic, its extensions
        {"ԱՅՈ", "այո"},                                    // Armenian
        {"ႠႡ", "ⴀⴁ"},                                      // Georgian
        {"ẞ Ω K Å", "ß ω k å"},                            // signs that map into other blocks
        {"ＡＢＣ 𐐀", "ａｂｃ 𐐨"},                          // full-width, and beyond the 16-bit range
        {"less than 日本語 ß ς", "less than 日本語 ß ς"},  // nothing to lower
    };
    for (const auto& c : cases) EXPECT_EQ(LowerCaseText(c.text), c.lower) << c.text;
}

TEST(LowerCase, BytesThatAreNotUtf8AreKept) {
    EXPECT_EQ(LowerCaseText(std::string("A\xC4", 2)), std::string("a\xC4", 2)) << "a cut sequence";
    EXPECT_EQ(LowerCaseText(std::string("\xFF"
                                        "B\x80",
                                        3)),
              std::string("\xFF"
                          "b\x80",
                          3));
    EXPECT_EQ(LowerCaseText(""), "");
}

TEST(LowerCase, OneCodePointAtATime) {
    EXPECT_EQ(SimpleLowerCase('Z'), static_cast<uint32_t>('z'));
    EXPECT_EQ(SimpleLowerCase(0x0100), 0x0101u);
    EXPECT_EQ(SimpleLowerCase(0x0101), 0x0101u) << "a small letter between two capitals of its run";
    EXPECT_EQ(SimpleLowerCase(0x0130), 0x0069u);
    EXPECT_EQ(SimpleLowerCase(0x03A2), 0x03A2u) << "the gap in the Greek capitals";
    EXPECT_EQ(SimpleLowerCase(0x10FFFF), 0x10FFFFu);
    EXPECT_EQ(SimpleLowerCase(0), 0u);
}

}  // namespace
}  // namespace vx
