#pragma once
// The uninstaller role of the program on Windows.
#include <string>
#include <vector>

namespace vx {

class InstanceMutex;

// "/UnInstall": confirmation and rights checks, clean-up, removal of what "Install.alg" names, and
// the end (restart pending, or the batch file that deletes the program file and its folder).
// Returns the exit code. The process's instance mutex is released before an elevated copy starts.
int RunUninstaller(const std::vector<std::string>& arguments, InstanceMutex& instanceMutex);

// "/removeapp" at the next logon: the batch file that deletes the program file and its folder.
int FinishRemovalAtLogon();

}  // namespace vx
