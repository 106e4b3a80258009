#pragma once
// The names stored in a compiled HTML help file: its directory (the "ITSF" header, the "ITSP"
// directory header and the "PMGL" listing chunks) lists every file of the help, "/html/x.htm".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx::test {

// Every name of the directory in listing order, or nothing when the bytes are no help file or
// its directory is damaged.
std::optional<std::vector<std::string>> ChmDirectoryNames(std::string_view file);

}  // namespace vx::test
