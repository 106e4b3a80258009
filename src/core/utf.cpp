/*
 * Converts between the program's UTF-8 strings and wide strings, measures UTF-8 text in UTF-16
 * units, and checks whether bytes are valid UTF-8. Every public function walks its input through
 * DecodeUtf8. DecodeUtf8 turns each bad sequence into U+FFFD and always advances by at least one
 * byte, so the loops over it end. AppendUtf8 does the opposite direction, for Narrow. Wide strings
 * are read as UTF-16 when wchar_t has two bytes and as UTF-32 otherwise.
 */
#include "core/utf.h"

#include <cstdint>

namespace vx {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at text[pos]; advances pos. Returns kReplacement for bad input.
char32_t DecodeUtf8(std::string_view text, size_t& pos) {
    // pos moves past the lead byte even when it is rejected, so a stray byte costs exactly one
    // replacement.
    const auto lead = static_cast<uint8_t>(text[pos++]);
    if (lead < 0x80) return lead;
    int extra;
    char32_t cp;
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        return kReplacement;
    }
    // A bad continuation byte is not consumed. For C3 followed by 'A', the C3 yields U+FFFD and
    // the next call decodes the 'A' on its own.
    for (int i = 0; i < extra; ++i) {
        if (pos >= text.size()) return kReplacement;
        const auto next = static_cast<uint8_t>(text[pos]);
        if ((next & 0xC0) != 0x80) return kReplacement;
        cp = (cp << 6) | (next & 0x3F);
        ++pos;
    }
    // Overlong forms, surrogates and values past U+10FFFF are not valid UTF-8.
    if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
        return kReplacement;
    }
    return cp;
}

// Narrow passes only values up to U+10FFFF that are not surrogates, so the four-byte branch never
// meets a larger value.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::wstring Widen(std::string_view utf8) {
    std::wstring out;
    out.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size()) {
        const char32_t cp = DecodeUtf8(utf8, pos);
        // With two-byte wchar_t, a character past U+FFFF becomes a surrogate pair. U+1F600 gives
        // 0xF600 after the subtraction, so the high unit is 0xD800 + 0x3D and the low unit is
        // 0xDC00 + 0x200.
        if constexpr (sizeof(wchar_t) == 2) {
            if (cp >= 0x10000) {
                out += static_cast<wchar_t>(0xD800 + ((cp - 0x10000) >> 10));
                out += static_cast<wchar_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
                continue;
            }
        }
        out += static_cast<wchar_t>(cp);
    }
    return out;
}

std::string Narrow(std::wstring_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t cp = static_cast<char32_t>(utf16[i]);
        if constexpr (sizeof(wchar_t) == 2) {
            // A high surrogate combines only with a low one directly after it, and the ++i skips
            // that low half. Any other surrogate stands alone and becomes U+FFFD.
            if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
                utf16[i + 1] <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<char32_t>(utf16[i + 1]) - 0xDC00);
                ++i;
            } else if (cp >= 0xD800 && cp <= 0xDFFF) {
                cp = kReplacement;
            }
        } else if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            cp = kReplacement;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

size_t Utf16Length(std::string_view utf8) {
    // Each decode step counts the way the system does: a four-byte sequence is two units, and
    // everything else, bad bytes included, is one.
    size_t units = 0;
    size_t pos = 0;
    while (pos < utf8.size()) units += DecodeUtf8(utf8, pos) >= 0x10000 ? 2 : 1;
    return units;
}

std::string_view FirstUtf16Units(std::string_view utf8, size_t units) {
    size_t taken = 0;
    size_t pos = 0;
    while (pos < utf8.size()) {
        // Decoding into a copy lets the loop stop before a character that does not fit, with pos
        // still at that character's start. With units 3 and "ab" followed by a four-byte
        // character, taken reaches 2, the next width of 2 would make 4, and "ab" is returned.
        size_t next = pos;
        const size_t width = DecodeUtf8(utf8, next) >= 0x10000 ? 2 : 1;
        if (taken + width > units) break;
        taken += width;
        pos = next;
    }
    return utf8.substr(0, pos);
}

bool IsValidUtf8(std::string_view bytes) {
    size_t pos = 0;
    while (pos < bytes.size()) {
        const size_t start = pos;
        if (DecodeUtf8(bytes, pos) == kReplacement) {
            // A literal U+FFFD (EF BF BD) is valid; anything else that decoded to it is not.
            if (pos - start != 3 || bytes.substr(start, 3) != "\xEF\xBF\xBD") return false;
        }
    }
    return true;
}

}  // namespace vx
