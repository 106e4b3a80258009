/*
 * Encodes and decodes the parts of the install archive: fixed 112-byte entry headers,
 * little-endian 32-bit numbers and the text patch table. IsSafeEntryName and EntryExtension
 * inspect entry names before files are written from them.
 */
#include "install/archive_format.h"

#include <algorithm>

#include "core/text.h"

namespace vx {

void AppendLittleEndian32(std::vector<uint8_t>& bytes, uint32_t value) {
    // Least significant byte first: 0x12345678 is appended as 78 56 34 12.
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint32_t ReadLittleEndian32(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

std::optional<EntryHeader> ParseEntryHeader(std::span<const uint8_t> bytes) {
    if (bytes.size() < kEntryHeaderSize) return std::nullopt;
    const size_t nameLength = bytes[0];
    // A length above the 103-byte field would reach into the size fields.
    if (nameLength > kEntryNameField) return std::nullopt;
    EntryHeader header;
    header.name.assign(reinterpret_cast<const char*>(bytes.data() + 1), nameLength);
    // The name field takes bytes 1 to 103, so the packed size sits at 104 and the unpacked size at
    // 108, ending at 112.
    header.packedSize = static_cast<int32_t>(ReadLittleEndian32(bytes.data() + 104));
    header.unpackedSize = static_cast<int32_t>(ReadLittleEndian32(bytes.data() + 108));
    return header;
}

std::vector<uint8_t> FormatEntryHeader(const EntryHeader& header) {
    std::vector<uint8_t> bytes(1 + kEntryNameField, 0);
    // Longer names are cut to 103 bytes; the zero-filled field makes 104 bytes, and the two 4-byte
    // sizes bring the total to 112.
    const size_t length = std::min(header.name.size(), kEntryNameField);
    bytes[0] = static_cast<uint8_t>(length);
    std::copy_n(header.name.begin(), length, bytes.begin() + 1);
    AppendLittleEndian32(bytes, static_cast<uint32_t>(header.packedSize));
    AppendLittleEndian32(bytes, static_cast<uint32_t>(header.unpackedSize));
    return bytes;
}

bool IsSafeEntryName(std::string_view name) {
    if (name.empty()) return false;
    size_t stepStart = 0;
    // Running one index past the end and treating it as a separator gives the last step the same
    // checks.
    for (size_t i = 0; i <= name.size(); ++i) {
        const bool end = i == name.size();
        const char c = end ? '\\' : name[i];
        if (c == '\\' || c == '/') {
            const std::string_view step = name.substr(stepStart, i - stepStart);
            // An empty first step is a rooted path; an empty later one a doubled separator, and
            // an empty last one leaves no file name. The system drops dots and blanks at the end
            // of a step, so ".. " and "..." climb or stay like "..": a step may not end in either.
            if (step.empty() || step.back() == '.' || step.back() == ' ') return false;
            stepStart = i + 1;
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        // Bytes below 0x20 are control characters; bytes from 0x80 up pass, as the name is in the
        // ANSI code page.
        if (byte < 0x20 || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|') {
            return false;
        }
    }
    return true;
}

std::string EntryExtension(std::string_view name) {
    const size_t step = name.find_last_of("\\/");
    const std::string_view last = step == std::string_view::npos ? name : name.substr(step + 1);
    // Only the last step is searched, so a dot in a folder name does not count: "a.b\c" has no
    // extension, while "x.tar.gz" gives "GZ".
    const size_t dot = last.rfind('.');
    if (dot == std::string_view::npos) return {};
    std::string extension(last.substr(dot + 1));
    for (char& c : extension) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return extension;
}

std::optional<std::vector<Patch>> ParsePatchTable(std::string_view text) {
    std::vector<Patch> patches;
    while (!text.empty()) {
        const size_t lineEnd = text.find('\n');
        std::string_view line = text.substr(0, lineEnd);
        // Without a line break the rest of the text is the last line, and the loop then ends.
        text.remove_prefix(lineEnd == std::string_view::npos ? text.size() : lineEnd + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const size_t equals = line.find('=');
        // A blank line has no "=" and fails the whole table; an empty text gives an empty table,
        // not none.
        if (equals == std::string_view::npos) return std::nullopt;
        const auto offset = ParseWhole<uint32_t>(line.substr(0, equals));
        const auto value = ParseWhole<int32_t>(line.substr(equals + 1));
        if (!offset || !value) return std::nullopt;
        patches.push_back({*offset, *value});
    }
    return patches;
}

std::string FormatPatchTable(const std::vector<Patch>& patches) {
    std::string text;
    for (const Patch& patch : patches) {
        text += std::to_string(patch.offset) + "=" + std::to_string(patch.value) + "\r\n";
    }
    return text;
}

}  // namespace vx
