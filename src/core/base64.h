#pragma once
// Base64 (RFC 4648) for the mail client: authentication and encoded texts.
#include <string>
#include <string_view>

namespace vx {

std::string Base64Encode(std::string_view bytes);

}  // namespace vx
