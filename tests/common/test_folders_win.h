#pragma once
// Clearing away what a test put on disk.
#include <string>

namespace vx::tests {

// Deletes a folder with everything in it, read-only files included; what cannot go stays.
void RemoveTree(const std::wstring& folder);

}  // namespace vx::tests
