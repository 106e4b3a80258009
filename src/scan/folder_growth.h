#pragma once
// Which folders of a disk grew most since its stored image (the changes scan's path map): the
// sizes of the files directly in each folder, now against then. Used to tell the user, when a
// disk runs out of space, where the space went.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "scan/path_map.h"

namespace vx {

struct FolderGrowth {
    std::string folder;  // relative to the root, "" for the root itself
    int64_t grew = 0;    // bytes, more than 0
};

// The folders whose files take more bytes in `now` than in `before`, most growth first, at most
// `count`; folder names are compared with letter case ignored and shown as `now` writes them.
std::vector<FolderGrowth> FoldersThatGrew(const PathMap& before, const PathMap& now, char separator,
                                          size_t count = 3);

// Reads the root's image and walks the root as it is now, for at most `timeLimit`; nothing when
// there is no readable image, when the walk ran out of time or `cancel` was set. Nothing is
// written anywhere.
std::optional<std::vector<FolderGrowth>> FoldersThatGrewSinceImage(FileSystem& files, const std::string& root,
                                                                   const std::string& imagePath,
                                                                   const std::string& imageMember,
                                                                   std::chrono::milliseconds timeLimit,
                                                                   const std::atomic<bool>& cancel);

// "Documents (+1.20 Gb), Downloads (+300.00 Mb)": each folder under the root, its growth written
// by `size`.
std::string GrowthListText(const std::string& root, const std::vector<FolderGrowth>& growth, char separator,
                           const std::function<std::string(int64_t bytes)>& size);

}  // namespace vx
