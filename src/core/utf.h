#pragma once
// UTF-8 inside the program, UTF-16 at the Win32 boundary.
#include <string>
#include <string_view>

namespace vx {

// Invalid UTF-8 sequences become U+FFFD; nothing is dropped silently.
std::wstring Widen(std::string_view utf8);
// Unpaired surrogates become U+FFFD.
std::string Narrow(std::wstring_view utf16);
bool IsValidUtf8(std::string_view bytes);

// Length in UTF-16 units, as the system counts a text's characters: two for a character past
// U+FFFF, one for every other character and for each invalid byte (it becomes U+FFFD).
size_t Utf16Length(std::string_view utf8);
// The longest beginning of `utf8` that takes at most `units` UTF-16 units; it never ends inside a
// character, so a character of two units that would straddle the limit is left out whole.
std::string_view FirstUtf16Units(std::string_view utf8, size_t units);

}  // namespace vx
