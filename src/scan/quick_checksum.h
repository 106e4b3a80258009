#pragma once
// The checksum of a file's first kilobyte that sorts the duplicates scan's candidates: files whose
// heads differ are never hashed whole. It is compared only within one scan and never stored, so
// each processor takes its fastest kind: CRC-32C in the processor's own instruction where it has
// one, zlib's CRC-32 elsewhere.
#include <cstdint>
#include <string_view>

namespace vx {

uint32_t QuickChecksum(std::string_view bytes);

}  // namespace vx
