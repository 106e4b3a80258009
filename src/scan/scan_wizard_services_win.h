#pragma once
// What the scan wizard asks of Windows: subfolders for its tree, where drive letters really point
// (network connections, substituted drives), the time of a disk's stored image and whether the
// changes report says anything.
#include <optional>
#include <string>

#include "disks/drive_record.h"
#include "platform/volumes.h"
#include "scan/disk_tree.h"
#include "scan/found.h"
#include "scan/same_disk.h"

namespace vx {

// The subfolders of a path, as the system lists them.
std::vector<FolderEntry> ListSubfolders(const std::string& path);
// WNetGetConnection for network drives, QueryDosDevice for substitutes.
DiskResolution SystemDiskResolution();
// The local modification time of the disk's image in the data folder (or beside the program);
// none when there is no image or its time cannot be read.
std::optional<std::string> StoredImageTime(Volumes& volumes, const DriveRecord& drive);
// The report of the kind, empty or missing.
bool ReportIsEmpty(ScanKind kind);

}  // namespace vx
