// "NtfConditions" is untrusted: reading any text must never crash, and what is written back
// from it must read back as the same conditions.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "notify/condition.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    vx::ConditionList first;
    vx::ConditionsFromString(first, text);
    // The days beside the conditions read from the same untrusted text.
    vx::DaysUntilFullFromString(first, text);
    const std::string stored = vx::ConditionsToString(first);
    vx::ConditionList second;
    vx::ConditionsFromString(second, stored);
    if (vx::ConditionsToString(second) != stored) std::abort();
    const vx::NumberFormat format;
    for (const auto& condition : first) {
        (void)vx::ConditionCaption(condition, condition.Measuring, format);
        (void)vx::ConditionMessage(condition, condition.Threshold, 3, format);
    }
    return 0;
}
