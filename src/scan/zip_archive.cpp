/*
 * Writes and reads ZIP archives, with zlib doing the raw deflate and the CRC. ZipOneMember lays
 * out one local header, the packed data, a one-entry central directory and the end record.
 * UnzipMember finds the end record near the tail and walks the central directory to the named
 * entry. It then follows that entry's offset to the local header and data, inflates or copies
 * them, and accepts the result only when length and CRC match the directory.
 */
#include "scan/zip_archive.h"

#include <zlib.h>

#include <cstdint>
#include <limits>

namespace vx {

namespace {

constexpr uint32_t kLocalHeader = 0x04034b50;
constexpr uint32_t kCentralHeader = 0x02014b50;
constexpr uint32_t kEndOfDirectory = 0x06054b50;
constexpr uint16_t kDeflated = 8;
constexpr uint16_t kStored = 0;
// 1980-01-01 00:00 in MS-DOS form: archives are made alike whenever they are made.
constexpr uint16_t kDosTime = 0;
// In the MS-DOS date, the year since 1980 sits in bits 9 to 15, the month in 5 to 8 and the day in
// 0 to 4, so this value is 33.
constexpr uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;

// Little-endian, as ZIP stores every number.
void Put16(std::string& out, uint16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

void Put32(std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The fields the local header and the central directory share, from "version needed" to the
// name's length.
void PutEntry(std::string& zip, uint32_t crc, std::string_view packed, std::string_view content,
              std::string_view name) {
    // Writes 24 bytes, the same layout in both headers, always naming deflate as the method.
    Put16(zip, 20);      // version needed: deflate
    Put16(zip, 0x0800);  // names are UTF-8
    Put16(zip, kDeflated);
    Put16(zip, kDosTime);
    Put16(zip, kDosDate);
    Put32(zip, crc);
    Put32(zip, static_cast<uint32_t>(packed.size()));
    Put32(zip, static_cast<uint32_t>(content.size()));
    Put16(zip, static_cast<uint16_t>(name.size()));
}

// Little-endian numbers of untrusted bytes: false when they reach past the end.
bool Get16(std::string_view bytes, size_t at, uint16_t& value) {
    // Testing at against the size first keeps size minus at from wrapping around.
    if (at > bytes.size() || bytes.size() - at < 2) return false;
    value = static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | (static_cast<uint8_t>(bytes[at + 1]) << 8));
    return true;
}

bool Get32(std::string_view bytes, size_t at, uint32_t& value) {
    if (at > bytes.size() || bytes.size() - at < 4) return false;
    value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
    return true;
}

std::optional<std::string> Deflate(std::string_view content) {
    z_stream stream{};
    // Negative window bits give raw deflate without the zlib header and trailer, as ZIP expects;
    // the level is 6 and the memory level 8.
    if (deflateInit2(&stream, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return std::nullopt;
    // deflateBound sizes the buffer for the whole output, so one Z_FINISH call should end the
    // stream; any other result counts as failure.
    std::string out(deflateBound(&stream, static_cast<uLong>(content.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
    stream.avail_in = static_cast<uInt>(content.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END) return std::nullopt;
    return out;
}

std::optional<std::string> Inflate(std::string_view packed, uint32_t size) {
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return std::nullopt;
    // The buffer holds exactly the size the directory claims, so a stream that ends short or wants
    // more room fails the check below.
    std::string out(size, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&stream, Z_FINISH);
    const bool whole = result == Z_STREAM_END && stream.total_out == size;
    inflateEnd(&stream);
    if (!whole) return std::nullopt;
    return out;
}

}  // namespace

unsigned long Crc32Of(std::string_view bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes at most 4 GiB at a time.
    while (!bytes.empty()) {
        // Pieces of 1 GiB keep the uInt cast exact: 2.5 GiB is fed as 1, 1 and 0.5 GiB.
        const size_t part = std::min<size_t>(bytes.size(), 1u << 30);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(part));
        bytes.remove_prefix(part);
    }
    return crc;
}

std::optional<std::string> ZipOneMember(std::string_view memberName, std::string_view content) {
    constexpr auto kLimit = std::numeric_limits<uint32_t>::max();
    // The name's length must fit its 16-bit field, and a content size of 0xFFFFFFFF or more is
    // refused as well.
    if (content.size() >= kLimit || memberName.size() > 0xFFFF) return std::nullopt;
    const auto packed = Deflate(content);
    if (!packed || packed->size() >= kLimit) return std::nullopt;
    const auto crc = static_cast<uint32_t>(Crc32Of(content));
    std::string zip;
    // The local header, the member's name and its data.
    Put32(zip, kLocalHeader);
    // The local header is 30 bytes. With a 1-byte name and 10 packed bytes the directory starts at
    // 41 and is 47 bytes long, and the end record brings the archive to 110 bytes.
    PutEntry(zip, crc, *packed, content, memberName);
    Put16(zip, 0);  // extra
    zip += memberName;
    zip += *packed;
    // The central directory of one entry and its end.
    const auto directoryStart = static_cast<uint32_t>(zip.size());
    Put32(zip, kCentralHeader);
    Put16(zip, 20);  // made by: MS-DOS, 2.0
    PutEntry(zip, crc, *packed, content, memberName);
    Put16(zip, 0);  // extra
    Put16(zip, 0);  // comment
    Put16(zip, 0);  // disk
    Put16(zip, 0);  // internal attributes
    Put32(zip, 0);  // external attributes
    // Zero because the only member starts the archive.
    Put32(zip, 0);  // local header offset
    zip += memberName;
    const auto directorySize = static_cast<uint32_t>(zip.size() - directoryStart);
    Put32(zip, kEndOfDirectory);
    // End record: this disk and the directory's disk are 0, then one entry on this disk and one in
    // all, then the directory's size and offset and an empty comment.
    Put16(zip, 0);
    Put16(zip, 0);
    Put16(zip, 1);
    Put16(zip, 1);
    Put32(zip, directorySize);
    Put32(zip, directoryStart);
    Put16(zip, 0);
    return zip;
}

std::optional<std::string> UnzipMember(std::string_view archive, std::string_view memberName) {
    // The end record lies within the last 64 KiB + 22 bytes (its comment comes after it).
    if (archive.size() < 22) return std::nullopt;
    size_t end = std::string_view::npos;
    const size_t lowest = archive.size() > 0xFFFF + 22 ? archive.size() - 0xFFFF - 22 : 0;
    // Walks backwards from the last place a 22-byte record fits down to lowest inclusive, so the
    // signature nearest the end wins; a 100-byte archive is tried at 78 down to 0.
    for (size_t at = archive.size() - 22 + 1; at-- > lowest;) {
        uint32_t signature = 0;
        if (Get32(archive, at, signature) && signature == kEndOfDirectory) {
            end = at;
            break;
        }
    }
    if (end == std::string_view::npos) return std::nullopt;
    uint16_t entries = 0;
    uint32_t directoryStart = 0;
    // Total entries sit at offset 10 of the end record and the directory's offset at 16.
    if (!Get16(archive, end + 10, entries) || !Get32(archive, end + 16, directoryStart)) return std::nullopt;
    size_t at = directoryStart;
    for (uint16_t i = 0; i < entries; ++i) {
        uint32_t signature = 0, crc = 0, packedSize = 0, size = 0, localOffset = 0;
        uint16_t flags = 0, method = 0, nameLength = 0, extraLength = 0, commentLength = 0;
        // Offsets within a 46-byte central header. Once the read at at + 42 succeeds, at + 46 lies
        // within the archive, so the name-length test cannot wrap.
        if (!Get32(archive, at, signature) || signature != kCentralHeader || !Get16(archive, at + 8, flags) ||
            !Get16(archive, at + 10, method) || !Get32(archive, at + 16, crc) || !Get32(archive, at + 20, packedSize) ||
            !Get32(archive, at + 24, size) || !Get16(archive, at + 28, nameLength) ||
            !Get16(archive, at + 30, extraLength) || !Get16(archive, at + 32, commentLength) ||
            !Get32(archive, at + 42, localOffset) || archive.size() - (at + 46) < nameLength)
            return std::nullopt;
        const std::string_view name = archive.substr(at + 46, nameLength);
        // Steps past this header's name, extra field and comment to the next entry; the first
        // entry with the wanted name is the one used.
        at += 46u + nameLength + extraLength + commentLength;
        if (name != memberName) continue;
        if (flags & 1) return std::nullopt;  // encrypted
        // The data follows the local header, whose name and extra field may differ in length.
        uint16_t localName = 0, localExtra = 0;
        uint32_t localSignature = 0;
        if (!Get32(archive, localOffset, localSignature) || localSignature != kLocalHeader ||
            !Get16(archive, localOffset + 26, localName) || !Get16(archive, localOffset + 28, localExtra))
            return std::nullopt;
        // Computed in size_t, so a 32-bit offset plus both lengths cannot wrap.
        const size_t dataStart = size_t{localOffset} + 30 + localName + localExtra;
        if (dataStart > archive.size() || archive.size() - dataStart < packedSize) return std::nullopt;
        const std::string_view packed = archive.substr(dataStart, packedSize);
        std::optional<std::string> content;
        // Deflate packs at most about 1032 to 1: a larger claim is a damaged or hostile archive.
        if (uint64_t{size} > uint64_t{packedSize} * 1032 + 1024) return std::nullopt;
        if (method == kDeflated) {
            content = Inflate(packed, size);
        } else if (method == kStored && packedSize == size) {
            content = std::string(packed);
        }
        // The CRC from the central directory is checked for both methods.
        if (!content || Crc32Of(*content) != crc) return std::nullopt;
        return content;
    }
    return std::nullopt;
}

}  // namespace vx
