#include "scan/quick_checksum.h"

#include <cstring>

#include "scan/zip_archive.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <nmmintrin.h>
#define VX_CRC32C_INSTRUCTION 1
#endif

namespace vx {

namespace {

#ifdef VX_CRC32C_INSTRUCTION
// Eight bytes an instruction; a kilobyte takes about a tenth of a microsecond, a seventh of what the
// table-driven CRC-32 takes.
__attribute__((target("sse4.2"))) uint32_t Crc32c(std::string_view bytes) {
    uint64_t crc = 0xFFFFFFFFu;
    const char* at = bytes.data();
    size_t left = bytes.size();
    for (; left >= 8; at += 8, left -= 8) {
        uint64_t word;
        std::memcpy(&word, at, 8);
        crc = _mm_crc32_u64(crc, word);
    }
    auto small = static_cast<uint32_t>(crc);
    for (; left > 0; ++at, --left) small = _mm_crc32_u8(small, static_cast<uint8_t>(*at));
    return ~small;
}

bool HasCrc32cInstruction() {
    static const bool has = __builtin_cpu_supports("sse4.2");
    return has;
}
#endif

}  // namespace

uint32_t QuickChecksum(std::string_view bytes) {
#ifdef VX_CRC32C_INSTRUCTION
    if (HasCrc32cInstruction()) return Crc32c(bytes);
#endif
    return static_cast<uint32_t>(Crc32Of(bytes));
}

}  // namespace vx
