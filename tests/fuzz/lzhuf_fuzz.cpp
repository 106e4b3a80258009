// Packed entry data is untrusted: any bytes, with any announced size, must decode without a read
// or write out of bounds and end. The encoder must read back whatever it is given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "install/lzhuf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    // The first two bytes announce the size, up to 64 KiB; the rest is the packed data.
    const uint64_t announced = static_cast<uint64_t>(data[0]) | (static_cast<uint64_t>(data[1]) << 8);
    const std::span<const uint8_t> packed(data + 2, size - 2);
    for (const bool strict : {false, true}) {
        vx::LzhufDecodeOptions options;
        options.stopPastEnd = strict;
        uint64_t produced = 0;
        const auto result = vx::LzhufDecode(
            packed, announced,
            [&](const uint8_t*, size_t count) {
                if (count == 0 || count > vx::kLzhufOutputBlock) std::abort();
                produced += count;
                return true;
            },
            options);
        if (produced != result.produced || produced > announced) std::abort();
        if (result.status == vx::LzhufStatus::Done && produced != announced) std::abort();
        if (!strict && result.status != vx::LzhufStatus::Done) std::abort();
    }
    const auto encoded = vx::LzhufEncode(packed);
    vx::LzhufDecodeOptions strict;
    strict.stopPastEnd = true;
    const auto decoded = vx::LzhufDecodeToMemory(encoded, packed.size(), strict);
    if (decoded.size() != packed.size() || !std::equal(decoded.begin(), decoded.end(), packed.begin()))
        std::abort();
    return 0;
}
