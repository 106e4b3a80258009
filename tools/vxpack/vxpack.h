#pragma once
// vxpack: appends the install archive to the program file. Every file goes in as an LZHUF entry,
// followed by the patch table that gives the installed copy of the program its own checksum and
// certificate-table fields back once the whole distribution file has been signed.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "install/archive_format.h"

namespace vx {

struct PackFile {
    std::string name;  // relative to the installation folder, "\" between folders, ASCII
    std::vector<uint8_t> bytes;
};

// The PE checksum of the file: 16-bit sums with the carry folded back, the checksum field
// itself counted as zero, plus the file's length.
uint32_t PeChecksum(std::span<const uint8_t> image, size_t checksumOffset);

// The three patches of a PE image: its checksum, computed, and the offset and size of its
// certificate table as the headers hold them. Empty, with the reason, when it is no PE image.
std::optional<std::vector<Patch>> ComputeProgramPatches(std::span<const uint8_t> image, std::string& problem);

// The distribution file: the image, the start marker, one entry per file and the patch table
// last, the archive's start offset and the end marker. Empty, with the reason, for a name the
// archive cannot hold (not ASCII, too long, leaving the folder) or a file too large for it.
std::optional<std::vector<uint8_t>> PackDistribution(std::span<const uint8_t> image,
                                                     const std::vector<PackFile>& files,
                                                     std::string& problem);

}  // namespace vx
