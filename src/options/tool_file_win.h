#pragma once
// What a program file tells about itself, for a new row of the tools list.
#include <string>

namespace vx {

// The file description of the program's version resource; its file name when it has none.
std::string ToolNameOf(const std::string& path);

}  // namespace vx
