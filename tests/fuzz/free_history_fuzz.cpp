// The free-space history file may be cut short or damaged: reading any bytes must never crash,
// and a history that reads writes itself back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "disks/free_history.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto history = vx::FreeHistory::Parse(bytes);
    if (!history) return 0;
    if (history->Serialize() != bytes) std::abort();
    for (const auto& drive : history->Drives()) {
        const int64_t now = drive.samples.empty() ? 0 : drive.samples.back().time;
        (void)history->TimeUntilFull(drive.name, now);
    }
    return 0;
}
