// Temporary-file masks come from a setting the user types: every text must parse, and every mask
// must match any name in bounded time; the masks dialog's normal form is its own normal form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "scan/masks.h"
#include "scan/temp_masks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const size_t split = bytes.find('\n');
    const std::string_view setting = bytes.substr(0, split);
    const std::string_view name = split == std::string_view::npos ? bytes : bytes.substr(split + 1);
    for (const auto& mask : vx::ParseTempMasks(setting)) vx::MaskMatches(mask, name);
    vx::MaskMatches(setting, name);
    const std::string normal = vx::NormalizeTempMasks(std::string(setting));
    if (vx::NormalizeTempMasks(normal) != normal) std::abort();
    return 0;
}
