#pragma once
// A one-line question: a prompt, an edit, OK and Cancel.
#include <windows.h>

#include <optional>
#include <string>

namespace vx {

// The text typed, or none after Cancel.
std::optional<std::string> InputQuery(HWND owner, const std::string& caption, const std::string& prompt,
                                      const std::string& value = "");

}  // namespace vx
