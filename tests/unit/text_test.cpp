/*
 * Checks the shared text helpers: splitting and joining CRLF lines, comma lists with quoting,
 * UTF-8 to UTF-16 conversion and cutting by UTF-16 units, case-insensitive comparison and parsing
 * of whole numbers. Each test calls a helper directly with literal input. Most use case tables
 * that stream the input into the failure message, so the failing row is named.
 */
#include <gtest/gtest.h>
#include <optional>

#include "core/text.h"
#include "core/utf.h"
#include "intl/translator.h"

namespace vx {
namespace {

TEST(SplitLines, AcceptsEveryLineBreakAndIgnoresTheLastOne) {
    EXPECT_EQ(SplitLines("C:\r\nD:\r\n"), (std::vector<std::string>{"C:", "D:"}));
    EXPECT_EQ(SplitLines("C:\nD:\rE:"), (std::vector<std::string>{"C:", "D:", "E:"}));
    // The CRLF pair counts as one break, so only the blank line between the two pairs gives an
    // empty item.
    EXPECT_EQ(SplitLines("a\r\n\r\nb"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_TRUE(SplitLines("").empty());
}

TEST(JoinLines, TerminatedAndSeparatedForms) {
    EXPECT_EQ(JoinLinesTerminated({"C:", "D:"}), "C:\r\nD:\r\n");
    EXPECT_EQ(JoinLinesTerminated({}), "");
    EXPECT_EQ(JoinLinesSeparated({"C:\\Data", "\\\\srv\\share"}), "C:\\Data\r\n\\\\srv\\share");
    EXPECT_EQ(JoinLinesSeparated({}), "");
}

TEST(CommaText, ParsesCommasBlanksAndQuotes) {
    struct Case {
        const char* text;
        std::vector<std::string> items;
    };
    // Blanks separate items as commas do and are trimmed around them. Quotes keep blanks and
    // commas inside an item, and a doubled quote inside quotes stands for one quote. A trailing
    // comma adds an empty item, and an unclosed quote runs to the end.
    const Case cases[] = {
        {"C:0,D:1", {"C:0", "D:1"}}, {"", {}},
        {"C:0 D:1", {"C:0", "D:1"}}, {" C:0 , D:1 ", {"C:0", "D:1"}},
        {"\"a b\",c", {"a b", "c"}}, {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"a,", {"a", ""}},           {"\"unterminated", {"unterminated"}},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseCommaText(c.text), c.items) << c.text;
}

TEST(CommaText, RoundTripsItemsThatNeedQuotes) {
    const std::vector<std::string> items{"C:0", "with blank", "comma,inside", "quote\"inside", ""};
    EXPECT_EQ(ParseCommaText(FormatCommaText(items)), items);
    EXPECT_EQ(FormatCommaText({"C:0", "D:1"}), "C:0,D:1");
}

TEST(Utf, RoundTripsThroughUtf16) {
    const std::string text = "Disk \xC3\xA9t\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x92\xBE";
    EXPECT_EQ(Narrow(Widen(text)), text);
    EXPECT_TRUE(IsValidUtf8(text));
}

TEST(Utf, ReplacesInvalidBytesInsteadOfDroppingThem) {
    // The literal is split after each hex escape because an escape takes every hex digit that
    // follows, and "b" is one. The last byte is a lead byte with nothing after it.
    const std::string bad =
        "a\xFF"
        "b\xC3";
    EXPECT_FALSE(IsValidUtf8(bad));
    // Each bad byte becomes one U+FFFD, three bytes in UTF-8, so the count of characters stays the
    // same.
    EXPECT_EQ(Narrow(Widen(bad)),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));      // overlong
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));  // surrogate
    EXPECT_TRUE(IsValidUtf8("\xEF\xBF\xBD"));   // a real U+FFFD
}

TEST(Utf, CountsAndCutsByUtf16UnitsNeverInsideACharacter) {
    const std::string mixed = "a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x92\xBE" "b";  // a é 日 💾 b
    const struct {
        size_t units;
        std::string kept;
    } cases[] = {
        {0, ""},
        {1, "a"},
        {2, "a\xC3\xA9"},
        {3, "a\xC3\xA9\xE6\x97\xA5"},
        {4, "a\xC3\xA9\xE6\x97\xA5"},  // the emoji needs two units: left out whole
        {5, "a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x92\xBE"},
        {6, mixed},
        {60, mixed},
    };
    // Six units: one each for a, é, 日 and b, and two for the emoji, which the case for 4 units
    // relies on.
    EXPECT_EQ(Utf16Length(mixed), 6u);
    for (const auto& c : cases) EXPECT_EQ(FirstUtf16Units(mixed, c.units), c.kept) << c.units;
    // An invalid byte counts as the one character it becomes, and stays as it was.
    EXPECT_EQ(Utf16Length("a\xFF" "b"), 3u);
    EXPECT_EQ(FirstUtf16Units("a\xFF" "b", 2), "a\xFF");
}

TEST(Text, CaseInsensitiveHelpers) {
    EXPECT_TRUE(EqualsIgnoreCase("Visible", "visible"));
    EXPECT_FALSE(EqualsIgnoreCase("Visible", "Visibl"));
    EXPECT_TRUE(StartsWithIgnoreCase("ctrl+F12", "Ctrl+"));
    EXPECT_FALSE(StartsWithIgnoreCase("Ct", "Ctrl+"));
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

// ParseSignedWhole accepts one optional sign and then digits only, with no blanks and no point. It
// fails on values the type cannot hold: 40000 is past int16_t's 32767, while -32768 is its lowest
// value and still parses.
TEST(WholeNumbers, SignedTextsAndTheirLimits) {
    const struct {
        const char* text;
        std::optional<int16_t> value;
    } cases[] = {{"12", 12},          {"+12", 12},       {"-12", -12},      {"0", 0},
                 {"+-12", std::nullopt}, {"", std::nullopt}, {"+", std::nullopt}, {" 12", std::nullopt},
                 {"12 ", std::nullopt},  {"1.5", std::nullopt}, {"40000", std::nullopt}, {"-32768", -32768}};
    for (const auto& c : cases) EXPECT_EQ(ParseSignedWhole<int16_t>(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(ParseSignedWhole<uint8_t>("-1"), std::nullopt);
}

TEST(WholeNumbers, LanguageFileNumbersAllowLeadingBlanksAndStayInRange) {
    const struct {
        const char* text;
        bool ok;
        long long value;
    } cases[] = {{"  204", true, 204},  {"-3", true, -3},       {"+7", true, 7},
                 {"204 ", false, 0},    {"+-3", false, 0},      {"", false, 0},
                 {"1000000000000", true, 1000000000000LL},      {"10000000000000", false, 0},
                 {"99999999999999999999999", false, 0}};
    for (const auto& c : cases) {
        long long value = -99;
        EXPECT_EQ(ParseWholeNumber(c.text, value), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(value, c.value) << '"' << c.text << '"';
        }
    }
}

}  // namespace
}  // namespace vx
