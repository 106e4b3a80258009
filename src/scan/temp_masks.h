#pragma once
// The temporary-file masks as the masks dialog stores them: upper-case, each with an extension
// part, sorted, each once, every one followed by ", ".
#include <string>

namespace vx {

// "bak tmp,~*" -> "*.BAK, *.TMP, *.~*, ". Line breaks and NULs separate like blanks; a mask
// starts at a digit, a letter or one of ! $ * - . ? ~ (other characters before it are dropped)
// and ends at a blank, comma or "/"; a mask without "." gets "*." in front.
std::string NormalizeTempMasks(const std::string& text);

}  // namespace vx
