#include <gtest/gtest.h>

#include "intl/catalogue.h"
#include "intl/reading_order.h"
#include "intl/translator.h"

namespace vx {
namespace {

TEST(ReadingOrder, HebrewAndArabicReadFromRightToLeft) {
    struct Case {
        int charset;
        bool rightToLeft;
    };
    const Case cases[] = {
        {177, true},  {178, true},  // Hebrew, Arabic
        {0, false},   {1, false},   {2, false},
        {161, false}, {162, false},  // Western, default, Greek, Turkish
        {176, false}, {179, false}, {186, false},
        {204, false}, {238, false},  // neighbours, Baltic, Cyrillic
        {-1, false},  {255, false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsRightToLeftCharset(c.charset), c.rightToLeft) << c.charset;
}

// The direction follows the charset as the reading pass leaves it from one file to the next.
TEST(ReadingOrder, FollowsTheCharsetOfTheFilesLoaded) {
    PublishCatalogue({});
    LanguageFonts fonts;
    const ApplicationComponents none;
    const auto load = [&](std::vector<std::string> lines) {
        TranslateForm(lines, fonts, none, nullptr);
        return IsRightToLeftCharset(fonts.charset);
    };
    EXPECT_FALSE(load({"[Intl File 4.0]", "Language=English", "Charset=1", "Font=Tahoma"}));
    EXPECT_TRUE(load({"[Intl File 4.0]", "Language=Arabic", "Charset=178", "Font=MS Sans Serif"}));
    // A file that names no charset keeps the earlier file's, and with it the direction.
    EXPECT_TRUE(load({"[Intl File 4.0]", "Language=Arabic", "Font=Tahoma"}));
    // The line right after the header line is never read, whatever it holds.
    EXPECT_TRUE(load({"[Intl File 4.0]", "Charset=1"}));
    EXPECT_FALSE(load({"[Intl File 4.0]", "Language=Russian", "Charset=204"}));
    EXPECT_TRUE(load({"[Intl File 4.0]", "Language=Hebrew", "Charset=177"}));
    // A charset that is no number reads as the default set: left to right.
    EXPECT_FALSE(load({"[Intl File 4.0]", "Language=x", "Charset=Arabic"}));
    PublishCatalogue({});
}

}  // namespace
}  // namespace vx
