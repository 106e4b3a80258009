#pragma once
// Restart-time file operations on Windows, the removal of the running program file and the
// restart of the computer. Paths are UTF-8. Every operation reports its success as its result.
#include <string>
#include <vector>

namespace vx {

// At the next restart: `source` replaces `destination`, or is deleted when the destination is
// "nul" (any case, a prefix) or empty. A replacement copies the source next to the destination
// first (destination + "." + number), so that the source may go away meanwhile.
bool ScheduleAtRestart(const std::string& source, const std::string& destination);

// Removes the pending operations that name one of the paths.
void CancelScheduled(const std::vector<std::string>& paths);

// Writes and starts the batch file that deletes the running program file once its process has
// ended, then runs the extra commands and deletes itself.
bool RemoveSelfLater(const std::vector<std::string>& extraCommands);

// Asks the system to restart; enables the shutdown privilege and asks again when refused.
bool RestartComputer();

}  // namespace vx
