#pragma once
// Line and list texts as the settings store them.
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

// Splits at CR LF, LF or CR; a line break at the very end does not start an empty last line.
std::vector<std::string> SplitLines(std::string_view text);
// Every line followed by CR LF, the last one too; empty for no lines.
std::string JoinLinesTerminated(const std::vector<std::string>& lines);
// Lines separated by CR LF, with nothing after the last one.
std::string JoinLinesSeparated(const std::vector<std::string>& lines);

// Comma text: items separated by commas or blanks (control characters count as blanks);
// an item in double quotes may hold both, with "" standing for one quote.
std::vector<std::string> ParseCommaText(std::string_view text);
std::string FormatCommaText(const std::vector<std::string>& items);

// A decimal number that is the whole text (a leading "-" for signed types); none otherwise,
// also when it does not fit the type.
template <typename Int>
std::optional<Int> ParseWhole(std::string_view text) {
    Int value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The same with an optional "+" in front ("-" is read by ParseWhole for signed types).
template <typename Int>
std::optional<Int> ParseSignedWhole(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    return ParseWhole<Int>(text);
}

// Without leading and trailing blanks and control characters.
std::string Trim(std::string_view text);

// ASCII case folding, as registry and switch comparisons need.
std::string AsciiLower(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix);

}  // namespace vx
