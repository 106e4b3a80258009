#pragma once
// Click-through mode: the control square's colours; where its confirmation appears is the Options dialog's.
#include <cstdint>

#include "options/click_through_confirm.h"

namespace vx {

// Each of red, green and blue becomes 255 - v above 224, otherwise v + 30; three times over.
uint32_t ContrastColour(uint32_t rgb);

inline constexpr int kControlSquareSize = 13;

}  // namespace vx
