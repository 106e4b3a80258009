#pragma once
// Where the main window may stand so that all of it can be seen: a stored place may lie partly
// off the screen (the first start's place, 370 pixels left of the right edge, is narrower than the
// classic list) or on a monitor that is no longer there.
#include <optional>
#include <span>

#include "core/box.h"

namespace vx {

// The work area a window belongs to: the one it overlaps most (the first of equals), or, when it
// overlaps none, the one closest to it. None when there are no work areas.
std::optional<size_t> NearestWorkArea(const Box& window, std::span<const Box> workAreas);

// The window moved the least, at its size, so that it lies inside the work area. A window wider or
// taller than the work area keeps its left or top edge on the work area's.
Box MovedInside(const Box& window, const Box& workArea);

// The window moved inside the nearest work area; as it is when there are none.
Box KeptInsideNearestWorkArea(const Box& window, std::span<const Box> workAreas);

}  // namespace vx
