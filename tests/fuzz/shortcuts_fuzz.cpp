// Shortcuts are stored as 16-bit codes and shown and typed as texts ("Ctrl+F12"): any code and
// any text must convert, and a shortcut must read back as itself from the text it is shown as.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/shortcut.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr vx::ShortCut kKnownBits = vx::kShortCutShift | vx::kShortCutCtrl | vx::kShortCutAlt | 0xFF;
    if (size >= 2) {
        // A code as a damaged or foreign settings key may hold it.
        const auto code = static_cast<vx::ShortCut>(data[0] | (data[1] << 8));
        const std::string text = vx::ShortCutToText(code);
        if (!text.empty() && vx::TextToShortCut(text) != (code & kKnownBits)) std::abort();
    }
    // A text as a user or a language file may give it.
    const std::string_view typed(reinterpret_cast<const char*>(data), size);
    const vx::ShortCut parsed = vx::TextToShortCut(typed);
    const std::string shown = vx::ShortCutToText(parsed);
    if (parsed != vx::kNoShortCut && shown.empty()) std::abort();  // every key it accepts has a name
    if (vx::TextToShortCut(shown) != parsed) std::abort();
    return 0;
}
