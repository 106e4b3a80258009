#pragma once
// Lower case for texts shown to the user, in every script: the simple (one code point to one)
// lower-case mapping of the Unicode character database, so that a translated word written in
// capitals, Latin, Greek, Cyrillic, Armenian, Georgian or any other cased script, comes out small.
#include <cstdint>
#include <string>
#include <string_view>

namespace vx {

// The small letter of a capital (or title-case) letter; every other code point comes back unchanged.
uint32_t SimpleLowerCase(uint32_t codePoint);

// Every letter of a UTF-8 text in lower case; bytes that are not valid UTF-8 are kept as they are.
std::string LowerCaseText(std::string_view utf8);

// The capital of a small (or title-case) letter: the inverse of SimpleLowerCase after case folding
// (so the final sigma gives a capital sigma); where several capitals share a small letter (K and
// the Kelvin sign), the one with the lowest code point.
uint32_t SimpleUpperCase(uint32_t codePoint);
// Every letter of a UTF-8 text in upper case; bytes that are not valid UTF-8 are kept as they are.
std::string UpperCaseText(std::string_view utf8);

}  // namespace vx
