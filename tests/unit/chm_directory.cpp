/*
 * Reads the file names out of a compiled HTML help file's directory. It checks the ITSF header,
 * follows the 64-bit offset at 0x48 to the ITSP header, and then walks the chain of PMGL listing
 * chunks from the first chunk index stored there until the end marker 0xFFFFFFFF. Reader bounds
 * every fixed-size read, and EncInt decodes the variable-length numbers inside each entry. Any
 * check that fails returns nullopt rather than a partial list.
 */
#include "chm_directory.h"

#include <cstdint>

namespace vx::test {

namespace {

class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    bool Has(uint64_t offset, uint64_t size) const {
        // Compares size with the bytes left after offset instead of computing offset + size, so a
        // huge offset or size cannot wrap around and pass.
        return offset <= bytes_.size() && size <= bytes_.size() - offset;
    }
    // Little-endian: the highest byte is shifted in first, so the bytes 01 02 read with size 2
    // give 0x0201. The caller must already have checked the range with Has.
    uint64_t Le(uint64_t offset, int size) const {
        uint64_t value = 0;
        for (int i = size - 1; i >= 0; --i)
            value = (value << 8) | static_cast<unsigned char>(bytes_[offset + i]);
        return value;
    }
    std::string_view At(uint64_t offset, uint64_t size) const { return bytes_.substr(offset, size); }

private:
    std::string_view bytes_;
};

// A directory number: seven bits a byte, most significant first, the top bit marks "more".
bool EncInt(std::string_view chunk, size_t& pos, size_t end, uint64_t& value) {
    value = 0;
    // At most ten bytes (70 bits) are taken. An endless run of bytes with the "more" bit set
    // therefore fails instead of reading on, and so does reaching end before a final byte.
    for (int count = 0; pos < end && count < 10; ++count) {
        const auto byte = static_cast<unsigned char>(chunk[pos++]);
        value = (value << 7) | (byte & 0x7F);
        if (!(byte & 0x80)) return true;
    }
    return false;
}

}  // namespace

std::optional<std::vector<std::string>> ChmDirectoryNames(std::string_view file) {
    const Reader r(file);
    if (!r.Has(0, 0x58) || r.At(0, 4) != "ITSF") return std::nullopt;
    const uint64_t directory = r.Le(0x48, 8);
    if (!r.Has(directory, 0x54) || r.At(directory, 4) != "ITSP") return std::nullopt;
    const uint64_t headerSize = r.Le(directory + 0x08, 4);
    const uint64_t chunkSize = r.Le(directory + 0x10, 4);
    const uint64_t chunkCount = r.Le(directory + 0x2C, 4);
    // Below 0x14 a chunk could not hold its own PMGL header, and the upper limit stops a damaged
    // size from asking for a huge range.
    if (chunkSize < 0x14 || chunkSize > 0x100000) return std::nullopt;
    uint64_t chunk = r.Le(directory + 0x20, 4);  // the first listing chunk
    std::vector<std::string> names;
    // Counting the visits against chunkCount stops a chain that loops back on itself.
    for (uint64_t visited = 0; chunk != 0xFFFFFFFF; ++visited) {
        const uint64_t offset = directory + headerSize + chunk * chunkSize;
        if (visited >= chunkCount || chunk >= chunkCount || !r.Has(offset, chunkSize)) return std::nullopt;
        const std::string_view data = r.At(offset, chunkSize);
        if (data.substr(0, 4) != "PMGL") return std::nullopt;
        const uint64_t freeSpace = Reader(data).Le(4, 4);
        // The free space is the unused tail of the chunk. Entries lie between the 0x14-byte header
        // and chunkSize - freeSpace, so a free space larger than chunkSize - 0x14 is impossible.
        if (freeSpace > chunkSize - 0x14) return std::nullopt;
        const size_t end = chunkSize - freeSpace;
        size_t pos = 0x14;
        while (pos < end) {
            uint64_t length = 0, section = 0, start = 0, size = 0;
            // Each entry is a name length, the name, then section, start and size numbers. Those
            // three are read only to step past them, and each must end before end.
            if (!EncInt(data, pos, end, length) || length > end - pos) return std::nullopt;
            names.emplace_back(data.substr(pos, length));
            pos += length;
            if (!EncInt(data, pos, end, section) || !EncInt(data, pos, end, start) ||
                !EncInt(data, pos, end, size))
                return std::nullopt;
        }
        // The index of the next chunk sits at 0x10 in the PMGL header, and 0xFFFFFFFF ends the
        // loop.
        chunk = Reader(data).Le(0x10, 4);
    }
    return names;
}

}  // namespace vx::test
