#pragma once
// Letter case ignored in file names: a simple case folding of UTF-8 text that covers ASCII, Latin-1,
// Latin Extended-A, Greek and Cyrillic, the scripts whose capitals the file systems fold alike.
#include <cstdint>
#include <string>
#include <string_view>

namespace vx {

// The lower-case form of a code point; others come back unchanged.
uint32_t FoldCodePoint(uint32_t codePoint);

// Decodes the code point at `at` and moves past it; invalid bytes come back one by one as themselves.
uint32_t NextCodePoint(std::string_view text, size_t& at);

// <0, 0 or >0 as `a` sorts before, with or after `b`, letter case ignored.
int CompareIgnoreCase(std::string_view a, std::string_view b);
inline bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return CompareIgnoreCase(a, b) == 0;
}

}  // namespace vx
