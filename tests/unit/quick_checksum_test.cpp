// The checksum of the heads: CRC-32C where the processor computes it, checked bit by bit against
// the polynomial for every length around the eight-byte steps, and zlib's CRC-32 elsewhere.
#include <gtest/gtest.h>

#include <string>

#include "scan/quick_checksum.h"
#include "scan/zip_archive.h"

namespace vx {
namespace {

uint32_t BitwiseCrc32c(std::string_view bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0x82F63B78u & (0u - (crc & 1u)));
    }
    return ~crc;
}

TEST(QuickChecksum, IsCrc32cOrCrc32OfEveryLength) {
    const bool instruction = QuickChecksum("123456789") == 0xE3069283u;
    if (!instruction) {
        EXPECT_EQ(QuickChecksum("123456789"), 0xCBF43926u);
    }
    std::string bytes;
    for (size_t length = 0; length <= 1030; length += length < 40 ? 1 : 97) {
        while (bytes.size() < length) bytes += static_cast<char>((bytes.size() * 131 + 7) & 0xff);
        const std::string_view head(bytes.data(), length);
        EXPECT_EQ(QuickChecksum(head), instruction ? BitwiseCrc32c(head) : static_cast<uint32_t>(Crc32Of(head)))
            << length;
    }
}

TEST(QuickChecksum, HeadsThatDifferInOneByteDiffer) {
    std::string head(1024, 'x');
    const uint32_t plain = QuickChecksum(head);
    for (const size_t at : {size_t{0}, size_t{7}, size_t{8}, size_t{511}, size_t{1023}}) {
        std::string changed = head;
        changed[at] = 'y';
        EXPECT_NE(QuickChecksum(changed), plain) << at;
    }
}

}  // namespace
}  // namespace vx
