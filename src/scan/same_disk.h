#pragma once
// A duplicates scan must not read the same files twice under two names: each file would be
// reported as a copy of itself, and deleting "the other copy" would delete the only one. A disk
// or folder is refused when, once network drives and substituted drives are resolved to what
// they point to, it is the same place as a root already chosen, or one holds the other.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "disks/drive_record.h"

namespace vx {

struct DiskResolution {
    // The remote name of a network drive's connection ("N:" -> "\\server\share"); none when the
    // drive has none.
    std::function<std::optional<std::string>(const std::string& drive)> remoteName;
    // The device name the system reports for a drive letter ("X:" -> "\??\C:\Dir"); none when it
    // cannot say.
    std::function<std::optional<std::string>(const std::string& drive)> deviceName;
};

// A path of at most three characters that is a drive of the list: a network drive becomes its
// connection's remote name, a fixed drive that is a substitute becomes its target (the device
// name from the character before its colon). Every other path stays as it is.
std::string ResolveDiskPath(const std::string& path, const std::vector<DriveRecord>& drives,
                            const DiskResolution& resolution);

// The message refusing `candidate` beside the chosen roots, or none when it may be ticked.
std::optional<std::string> SameDiskRefusal(const std::string& candidate,
                                           const std::vector<std::string>& chosen,
                                           const std::vector<DriveRecord>& drives,
                                           const DiskResolution& resolution);

}  // namespace vx
