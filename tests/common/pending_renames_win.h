#pragma once
// What the system holds for the next restart, read straight from the registry, so that tests check
// the program's own reader against it rather than with it.
#include <string>
#include <vector>

namespace vx::tests {

// The strings of PendingFileRenameOperations, in order, as stored (source and destination
// alternating, "\??\" and "!" forms untouched); the closing empty string of the list is not one.
// Empty when the value does not exist.
std::vector<std::string> PendingRenameStrings();

}  // namespace vx::tests
