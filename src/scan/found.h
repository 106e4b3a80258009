#pragma once
// One file found by a scan (TFound), and the kinds of scan.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scan/md5.h"

namespace vx {

enum class ScanKind : int32_t { FreeSpace = 0, Changes = 1, Duplicates = 2 };

struct TFound {
    std::string Path;
    uint64_t LastAccessTime = 0;  // FILETIME values
    uint64_t CreationTime = 0;
    uint64_t LastWriteTime = 0;
    uint64_t Size = 0;
    int64_t SizeDelta = 0;              // changed files: new size minus the size in the image
    std::optional<Md5Digest> Digest;    // duplicates, once computed
    uint32_t QuickCrc = 0;              // duplicates: QuickChecksum of the first kilobyte
    bool DataNotOnDisk = false;         // a placeholder: Size is its logical size, nothing is stored here
};

using FoundList = std::vector<TFound>;

}  // namespace vx
