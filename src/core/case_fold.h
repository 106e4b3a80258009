#pragma once
// Letter case ignored in file names, as the system the program runs on ignores it: on Windows the
// system's ordinal comparison ignoring case (case_fold_win.cpp), elsewhere Unicode's simple case
// folding of every script (case_fold_posix.cpp). Text is UTF-8.
#include <cstdint>
#include <string>
#include <string_view>

namespace vx {

// Unicode's simple case folding of a code point (Σ, σ and ς all give σ); others come back unchanged.
uint32_t FoldCodePoint(uint32_t codePoint);

// Decodes the code point at `at` and moves past it; invalid bytes come back one by one as themselves.
uint32_t NextCodePoint(std::string_view text, size_t& at);

// The portable comparison: code point by code point after simple case folding.
int CompareBySimpleFolding(std::string_view a, std::string_view b);
std::u32string SimpleFolded(std::string_view text);

// <0, 0 or >0 as `a` sorts before, with or after `b`, letter case ignored as the system ignores it.
// The order is a total one within one program (sorted lists stay searchable); it differs between
// systems.
int CompareIgnoreCase(std::string_view a, std::string_view b);
inline bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return CompareIgnoreCase(a, b) == 0;
}
// The code points of `text` with letter case folded as CompareIgnoreCase folds it, for matching
// character by character (the masks of temporary files).
std::u32string FoldCase(std::string_view text);

}  // namespace vx
