#pragma once
// vxscan: the scan engine from the command line, for administrators' scripts and benchmarks.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "disks/drive_record.h"
#include "platform/file_system.h"
#include "scan/md5.h"

namespace vx {

struct VxScanPlatform {
    FileSystem* files = nullptr;
    // The full path of a root as the engine takes it: no trailing separator ("C:" for a drive).
    std::function<std::string(const std::string& path)> absolute;
    // A letter and a colon ("C:") names a drive's root (Windows), not the drive's current folder.
    bool driveLetters = false;
    // The Windows folder, skipped unless system files are included; none when empty or unset.
    std::function<std::string()> windowsFolder;
    std::function<bool(const std::string& path)> isFolder;
    std::function<DriveRecord(const std::string& root)> measure;
    std::function<std::string(const std::string& root)> imageName;
    std::function<std::string()> now;
    std::function<uint64_t(uint64_t fileTime)> toLocalTime;
    std::function<void(const std::string& text)> writeError;  // standard error, no line break added
    // The digest library, when there is one (vxc.dll beside vxscan.exe).
    std::function<std::optional<Md5Digest>(const std::string& path)> calcFile;
};

// Exit codes: 0 done, 1 the report could not be written, 2 bad arguments (with the usage text).
int RunVxScan(const std::vector<std::string>& arguments, VxScanPlatform& platform);

}  // namespace vx
