#pragma once
// The layout of the install archive behind the program image: the start marker, the entries
// (a 112-byte header, then the LZHUF data), the archive's start offset and the end marker.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

inline constexpr size_t kEntryHeaderSize = 112;
inline constexpr size_t kEntryNameField = 103;
// The entry that holds the program copy's patch table, matched exactly.
inline constexpr std::string_view kPatchTableName = "offsets%.dat";
inline constexpr size_t kPatchTableLimit = 8196;

struct EntryHeader {
    std::string name;  // bytes of the ANSI code page, as stored
    int32_t packedSize = 0;
    int32_t unpackedSize = 0;
};

// Empty when `bytes` is shorter than a header or the name length is above 103.
std::optional<EntryHeader> ParseEntryHeader(std::span<const uint8_t> bytes);
// The 112 header bytes of an entry; the name must be at most 103 bytes.
std::vector<uint8_t> FormatEntryHeader(const EntryHeader& header);

// A name that stays inside the installation folder: relative, without a drive or stream (":"),
// without "." or ".." steps (nor steps ending in a dot or blank, which the system trims), without
// empty steps or characters that a file name cannot hold.
// "\" and "/" both separate folders, as the system reads them.
bool IsSafeEntryName(std::string_view name);

// The extension without its dot, in ASCII upper case; empty when the last step has none.
std::string EntryExtension(std::string_view name);

struct Patch {
    uint32_t offset = 0;
    int32_t value = 0;
};

// "offset=value" lines ending with CR LF (LF alone and a last line without a break are
// accepted). Empty when a line is malformed or a number does not fit.
std::optional<std::vector<Patch>> ParsePatchTable(std::string_view text);
std::string FormatPatchTable(const std::vector<Patch>& patches);

void AppendLittleEndian32(std::vector<uint8_t>& bytes, uint32_t value);
uint32_t ReadLittleEndian32(const uint8_t* bytes);

}  // namespace vx
