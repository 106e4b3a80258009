/*
 * Derives the control square's line colour from its fill colour, one byte per channel.
 */
#include "mainwindow/click_through.h"

namespace vx {

uint32_t ContrastColour(uint32_t rgb) {
    uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        int v = static_cast<int>((rgb >> shift) & 0xFF);
        // For 200: 230, then 25, then 55.
        for (int round = 0; round < 3; ++round) v = v > 224 ? 255 - v : v + 30;
        result |= static_cast<uint32_t>(v) << shift;
    }
    return result;
}

}  // namespace vx
