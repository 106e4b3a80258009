// Letter case ignored on Windows: the system's ordinal comparison ignoring case, which upper-cases
// each UTF-16 unit with the system's table and compares the units.
#include <windows.h>

#include <algorithm>

#include "core/case_fold.h"
#include "core/utf.h"

namespace vx {

namespace {

bool IsAscii(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

unsigned char UpperAscii(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 'a' && u <= 'z' ? static_cast<unsigned char>(u - 32) : u;
}

int Sign(int value) {
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

}  // namespace

int CompareIgnoreCase(std::string_view a, std::string_view b) {
    // ASCII on both sides: the order of upper-cased units, the same as the system's below.
    if (IsAscii(a) && IsAscii(b)) {
        const size_t common = std::min(a.size(), b.size());
        for (size_t i = 0; i < common; ++i) {
            const unsigned char x = UpperAscii(a[i]), y = UpperAscii(b[i]);
            if (x != y) return x < y ? -1 : 1;
        }
        return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
    }
    const std::wstring wa = Widen(a), wb = Widen(b);
    const int result = CompareStringOrdinal(wa.c_str(), static_cast<int>(wa.size()), wb.c_str(),
                                            static_cast<int>(wb.size()), TRUE);
    if (result != CSTR_EQUAL && result != 0) return result == CSTR_LESS_THAN ? -1 : 1;
    // Invalid UTF-8 (a hand-edited image) widens to U+FFFD: such texts stay apart, after the valid
    // text they would otherwise equal.
    const bool validA = IsValidUtf8(a), validB = IsValidUtf8(b);
    if (validA && validB) return 0;
    if (validA != validB) return validA ? -1 : 1;
    return Sign(a.compare(b));
}

std::u32string FoldCase(std::string_view text) {
    if (IsAscii(text)) {
        std::u32string out;
        for (const char c : text) out += static_cast<char32_t>(UpperAscii(c));
        return out;
    }
    std::wstring wide = Widen(text);
    if (!wide.empty()) {
        std::wstring upper(wide.size(), L'\0');
        // Unit by unit, as the ordinal comparison upper-cases them.
        if (LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, wide.c_str(), static_cast<int>(wide.size()),
                          upper.data(), static_cast<int>(upper.size()), nullptr, nullptr,
                          0) == static_cast<int>(wide.size()))
            wide = upper;
    }
    std::u32string out;
    for (size_t i = 0; i < wide.size(); ++i) {
        const wchar_t unit = wide[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 &&
            wide[i + 1] <= 0xDFFF) {
            out += static_cast<char32_t>(0x10000 + ((unit - 0xD800) << 10) + (wide[i + 1] - 0xDC00));
            ++i;
        } else {
            out += static_cast<char32_t>(unit);
        }
    }
    return out;
}

}  // namespace vx
