#pragma once
// Which way a language reads. Its file's character set tells: Hebrew and Arabic text runs from
// right to left, and so do the windows that show it.

namespace vx {

inline constexpr int kHebrewCharset = 177;
inline constexpr int kArabicCharset = 178;

bool IsRightToLeftCharset(int charset);

}  // namespace vx
