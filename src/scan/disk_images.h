#pragma once
// The images of disks a changes scan compares with: a ZIP archive "<name>.dat" holding one member
// "<name>.tmp", the path map's text. A scan writes its new image as a candidate "<name>.tmp"
// beside the old one, and the candidates become the images, or are deleted, when the scan ends.
#include <atomic>
#include <optional>
#include <string>

#include "platform/file_system.h"
#include "scan/path_map.h"

namespace vx {

// The image of `path` read as a path map; nothing when it is missing, damaged or empty. Reading
// stops once `cancel` is set.
std::optional<PathMap> ReadImage(FileSystem& files, const std::string& path, const std::string& member,
                                 const std::atomic<bool>& cancel);
// The map written as an image; false when it cannot be.
bool WriteImage(FileSystem& files, const std::string& path, const std::string& member, const PathMap& map);

// Finish of a changes scan: every image candidate of the folder ("C-1A2B3C4D.tmp") becomes its
// disk's image, or is deleted. Other ".tmp" files are never touched. A candidate that cannot
// replace its image is deleted and the old image stays in force; the result then tells which
// and why, one line each ("path: reason"), and is empty when all went well.
std::string KeepOrDropNewImages(FileSystem& files, const std::string& folder, bool keep);
bool IsImageCandidateName(const std::string& name);

// The image name of a folder root: its drive's first character (or "F"), "-" and the CRC-32 of
// its full path in eight hex digits.
std::string FolderImageName(const std::string& root);

}  // namespace vx
