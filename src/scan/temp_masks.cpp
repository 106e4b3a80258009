/*
 * Turns a free-form list of temporary-file masks into one canonical text. ASCII letters are
 * upper-cased, and line breaks and NULs become blanks. The text is then cut into masks, and each
 * mask without a "." gets "*." in front. The masks are sorted, stripped of duplicates and joined.
 * CodePointAt and CanBeginMask decide, one UTF-8 character at a time, where a mask may start, and
 * EndsMask decides byte by byte where it stops.
 */
#include "scan/temp_masks.h"

#include <algorithm>
#include <vector>

#include "core/case_fold.h"

namespace vx {

namespace {

// The code point at `at` and the length of its UTF-8 sequence; a stray byte counts as itself.
std::pair<uint32_t, size_t> CodePointAt(const std::string& text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // A lead byte from 0x80 to 0xBF, or from 0xF8 up, starts no sequence and counts as one byte.
    size_t length = lead < 0x80           ? 1
                    : (lead >> 5) == 0x6  ? 2
                    : (lead >> 4) == 0xE  ? 3
                    : (lead >> 3) == 0x1E ? 4
                                          : 1;
    // A sequence cut off by the end of the text falls back to its lead byte alone.
    if (at + length > text.size()) length = 1;
    uint32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        // A broken sequence also yields just the lead byte: 0xC3 followed by "A" gives 0xC3, which
        // CanBeginMask accepts.
        if ((next & 0xC0) != 0x80) return {lead, 1};
        value = (value << 6) | (next & 0x3F);
    }
    return {value, length};
}

// Letters and digits of any script (from U+00C0 on: the accented Latin letters and every other
// alphabet) and the wildcard and file-name characters a mask may start with.
bool CanBeginMask(uint32_t c) {
    if (c >= '0' && c <= '9') return true;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    // Two-byte characters below U+00C0, such as U+00A9, decode under 0xC0 and are skipped whole.
    if (c >= 0xC0) return true;
    switch (c) {
        case '!':
        case '$':
        case '*':
        case '-':
        case '.':
        case '?':
        case '~':
            return true;
        default:
            return false;
    }
}

bool EndsMask(char c) {
    return c == ' ' || c == ',' || c == '/';
}

}  // namespace

std::string NormalizeTempMasks(const std::string& input) {
    std::string text = input;
    for (char& c : text) {
        if (c == '\r' || c == '\n' || c == '\0') c = ' ';
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    std::vector<std::string> masks;
    size_t at = 0;
    while (at < text.size()) {
        const auto [c, length] = CodePointAt(text, at);
        if (!CanBeginMask(c)) {
            at += length;
            continue;
        }
        // Once begun, a mask takes every byte up to a blank, comma or "/", so "A#B" stays one mask
        // even though "#" cannot begin one.
        size_t end = at;
        while (end < text.size() && !EndsMask(text[end])) ++end;
        std::string mask = text.substr(at, end - at);
        if (mask.find('.') == std::string::npos) mask = "*." + mask;
        masks.push_back(std::move(mask));
        at = end;
    }
    std::stable_sort(masks.begin(), masks.end(),
                     [](const std::string& a, const std::string& b) { return CompareIgnoreCase(a, b) < 0; });
    // Sorting first puts equal masks side by side, because unique removes only neighbours; "X.LOG
    // .LOG X.LOG" leaves two masks.
    masks.erase(
        std::unique(masks.begin(), masks.end(),
                    [](const std::string& a, const std::string& b) { return SameIgnoringCase(a, b); }),
        masks.end());
    std::string result;
    // Every mask, the last one too, is followed by ", "; an input holding no mask gives an empty
    // text.
    for (const auto& mask : masks) result += mask + ", ";
    return result;
}

}  // namespace vx
