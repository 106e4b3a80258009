#pragma once
// The stored form of the SMTP password: its characters reversed, each byte written as two
// letters "A" to "P" (low half first). It keeps the password from being read at a glance only.
#include <string>
#include <string_view>

namespace vx {

std::string NibbleEncode(std::string_view bytes);
// Characters below "A" are skipped one at a time; a lone last character is ignored.
std::string NibbleDecode(std::string_view text);

std::string StoredPassword(std::string_view clear);
std::string ClearPassword(std::string_view stored);

}  // namespace vx
