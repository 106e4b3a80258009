/*
 * Builds the distribution file: the program image, then an archive of LZHUF-compressed entries
 * ending with a patch table, then a trailer. PackDistribution first validates the image through
 * ComputeProgramPatches, which reads the PE headers and records the checksum and certificate-table
 * fields. Each file then goes through Append, which compresses it and writes its entry header and
 * packed bytes. The patch table is appended last along the same path, under its reserved name.
 */
#include "vxpack.h"

#include <limits>

#include "install/archive_locator.h"
#include "install/lzhuf.h"

namespace vx {

namespace {

bool Append(std::vector<uint8_t>& out, const std::string& name, std::span<const uint8_t> bytes,
            std::string& problem) {
    // Entry headers hold both sizes as int32_t, so the original and the packed length are each
    // capped at 2,147,483,647 bytes before the casts below.
    constexpr auto kLimit = static_cast<size_t>(std::numeric_limits<int32_t>::max());
    if (bytes.size() > kLimit) {
        problem = name + " is too large for the archive";
        return false;
    }
    const auto packed = LzhufEncode(bytes);
    if (packed.size() > kLimit) {
        problem = name + " is too large for the archive";
        return false;
    }
    EntryHeader header{name, static_cast<int32_t>(packed.size()), static_cast<int32_t>(bytes.size())};
    const auto head = FormatEntryHeader(header);
    out.insert(out.end(), head.begin(), head.end());
    out.insert(out.end(), packed.begin(), packed.end());
    return true;
}

bool IsAscii(const std::string& text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

}  // namespace

uint32_t PeChecksum(std::span<const uint8_t> image, size_t checksumOffset) {
    uint64_t sum = 0;
    // Sums little-endian 16-bit words, and an odd last byte counts with a zero high byte. When the
    // offset is even, skipping i in [offset, offset+4) drops both words of the checksum field.
    // Example: bytes 01 02 03 give 0x0201 + 0x0003 = 0x0204, plus length 3 = 0x0207.
    for (size_t i = 0; i < image.size(); i += 2) {
        if (i >= checksumOffset && i < checksumOffset + 4) continue;
        uint32_t word = image[i];
        if (i + 1 < image.size()) word |= static_cast<uint32_t>(image[i + 1]) << 8;
        sum += word;
        // Folding the carry after every word keeps the running sum at most 0x10000, and the fold
        // after the loop brings it to 16 bits.
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<uint32_t>(sum + image.size());
}

std::optional<std::vector<Patch>> ComputeProgramPatches(std::span<const uint8_t> image,
                                                        std::string& problem) {
    // Set first so every early return carries the reason; cleared only on success.
    problem = "The program file is no PE image";
    if (image.size() < 0x40 || image[0] != 'M' || image[1] != 'Z') return std::nullopt;
    const uint32_t peOffset = ReadLittleEndian32(image.data() + 0x3C);
    // The signature, the 20-byte file header and the optional header up to its data directories.
    if (peOffset > image.size() || image.size() - peOffset < 24 + 2) return std::nullopt;
    if (image[peOffset] != 'P' || image[peOffset + 1] != 'E' || image[peOffset + 2] != 0 ||
        image[peOffset + 3] != 0) {
        return std::nullopt;
    }
    // Example: a PE32 image with peOffset 0x80 gives the optional header at 0x98, the checksum at
    // 0xD8, the directories at 0xF8 and the certificate entry at 0x118.
    const size_t optional = peOffset + 24;
    const unsigned magic = image[optional] | (image[optional + 1] << 8);
    size_t directories = 0;
    if (magic == 0x10B) {
        directories = optional + 96;
    } else if (magic == 0x20B) {
        directories = optional + 112;
    } else {
        return std::nullopt;
    }
    const size_t checksum = optional + 64;
    const size_t certificates = directories + 4 * 8;  // the fifth data directory
    // This bound also covers the checksum field, which lies before it, and keeps every offset
    // within the uint32_t of a patch.
    if (certificates + 8 > image.size() || certificates + 8 > std::numeric_limits<uint32_t>::max())
        return std::nullopt;
    problem.clear();
    return std::vector<Patch>{
        {static_cast<uint32_t>(checksum), static_cast<int32_t>(PeChecksum(image, checksum))},
        {static_cast<uint32_t>(certificates),
         static_cast<int32_t>(ReadLittleEndian32(image.data() + certificates))},
        {static_cast<uint32_t>(certificates + 4),
         static_cast<int32_t>(ReadLittleEndian32(image.data() + certificates + 4))},
    };
}

std::optional<std::vector<uint8_t>> PackDistribution(std::span<const uint8_t> image,
                                                     const std::vector<PackFile>& files,
                                                     std::string& problem) {
    const auto patches = ComputeProgramPatches(image, problem);
    if (!patches) return std::nullopt;
    std::vector<uint8_t> out(image.begin(), image.end());
    AppendLittleEndian32(out, kNoArchiveMarker);
    // The first entry starts here, and the trailer stores this offset as a uint32_t, hence the
    // limit.
    const uint64_t start = out.size();
    if (start > std::numeric_limits<uint32_t>::max()) {
        problem = "The program file is too large";
        return std::nullopt;
    }
    for (const PackFile& file : files) {
        // Refusing kPatchTableName keeps any file from posing as the patch table.
        if (!IsAscii(file.name) || file.name.size() > kEntryNameField || !IsSafeEntryName(file.name) ||
            file.name == kPatchTableName) {
            problem = "The archive cannot hold a file named \"" + file.name + "\"";
            return std::nullopt;
        }
        if (!Append(out, file.name, file.bytes, problem)) return std::nullopt;
    }
    // The table is compressed and gets an entry header like any file, and it is always the last
    // entry.
    const std::string table = FormatPatchTable(*patches);
    if (!Append(out, std::string(kPatchTableName),
                std::span(reinterpret_cast<const uint8_t*>(table.data()), table.size()), problem)) {
        return std::nullopt;
    }
    AppendLittleEndian32(out, static_cast<uint32_t>(start));
    AppendLittleEndian32(out, kArchivePresentMarker);
    return out;
}

}  // namespace vx
