#pragma once
// Standard ZIP archives of one member, deflated at level 6: the disk images. Our own small
// writer and reader over zlib; anything the reader does not recognise is no archive.
#include <optional>
#include <string>
#include <string_view>

namespace vx {

// The archive's bytes; empty when the content is too large for a ZIP without extensions (4 GiB).
std::optional<std::string> ZipOneMember(std::string_view memberName, std::string_view content);

// The content of the member of that name (names compared exactly); empty when the bytes are no
// ZIP archive, the member is missing, damaged, or packed by a method other than store or deflate.
std::optional<std::string> UnzipMember(std::string_view archive, std::string_view memberName);

// CRC-32 of ZIP and zlib.
unsigned long Crc32Of(std::string_view bytes);

}  // namespace vx
