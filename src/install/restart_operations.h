#pragma once
// Restart-time file operations, the decisions without the system: the pairs of the registry's
// pending-rename list, the "wininit.ini" form of older systems, the name of a replacement copy
// and the self-deleting batch file.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

// A destination that means "delete the source": "nul" in any case, tested as a prefix.
bool IsDeleteDestination(std::string_view destination);

// One pending operation: the source replaces the destination, or is deleted when the
// destination is empty.
struct PendingRename {
    std::string source;
    std::string destination;
};

// The strings of the REG_MULTI_SZ value, taken two by two (an odd last string is a pair with an
// empty destination).
std::vector<PendingRename> PairPendingRenames(const std::vector<std::string>& strings);
std::vector<std::string> FlattenPendingRenames(const std::vector<PendingRename>& pairs);

// A path of the pending list as the program names it: without the "!" of a replacement and
// without the "\??\" of the native namespace.
std::string PlainPendingPath(std::string_view stored);

// Drops every pair whose source or destination names one of the paths (compared without regard
// to case). Returns the number of pairs dropped.
size_t CancelPendingRenames(std::vector<PendingRename>& pairs, const std::vector<std::string>& paths);

// The name of the copy that replaces `destination` at the next restart: destination + "." + a
// number below 10000 that names no existing file. Empty when every number tried is taken.
std::string ReplacementCopyName(const std::string& destination,
                                const std::function<uint32_t()>& randomBelow10000,
                                const std::function<bool(const std::string&)>& exists);

// "wininit.ini": adds the line destination + "=" + source right after the first "[RENAME]" line
// (any case), or "[RENAME]" and the line at the end when there is none. `destination` "NUL"
// deletes.
std::vector<std::string> AddWininitRename(std::vector<std::string> lines, const std::string& destination,
                                          const std::string& source);
// Drops the lines that begin with "nul=" (any case) and name one of the paths.
std::vector<std::string> CancelWininitRenames(std::vector<std::string> lines,
                                              const std::vector<std::string>& paths);

// The two extra commands after a removal: change to the root folder, remove the program folder
// (given with or without its trailing backslash).
std::vector<std::string> RemoveFolderCommands(std::string_view programFolder);

// The self-deleting batch file: seven lines separated by CR LF, with no line break after the
// last; the fifth holds the extra commands (one line each; an empty line when there are none).
std::string RemoveSelfBatchText(std::string_view programPath, std::string_view batchPath,
                                const std::vector<std::string>& extraCommands);

}  // namespace vx
