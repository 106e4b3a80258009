#include "mainwindow/window_placement.h"

#include <algorithm>
#include <cstdint>

namespace vx {

namespace {

int64_t OverlapArea(const Box& a, const Box& b) {
    const int64_t width = std::min<int64_t>(a.right, b.right) - std::max<int64_t>(a.left, b.left);
    const int64_t height = std::min<int64_t>(a.bottom, b.bottom) - std::max<int64_t>(a.top, b.top);
    return width > 0 && height > 0 ? width * height : 0;
}

// The gap between two boxes along one axis; 0 where they meet or overlap.
int64_t Gap(int64_t aLow, int64_t aHigh, int64_t bLow, int64_t bHigh) {
    if (aHigh <= bLow) return bLow - aHigh;
    if (bHigh <= aLow) return aLow - bHigh;
    return 0;
}

// The squared distance between the closest points of two boxes.
int64_t SquaredDistance(const Box& a, const Box& b) {
    const int64_t dx = Gap(a.left, a.right, b.left, b.right);
    const int64_t dy = Gap(a.top, a.bottom, b.top, b.bottom);
    return dx * dx + dy * dy;
}

// The start of a span of `length` moved the least so that it lies inside [low, high); a span longer
// than the room starts at `low`.
int Inside(int start, int length, int low, int high) {
    if (length >= high - low) return low;
    return std::clamp(start, low, high - length);
}

}  // namespace

std::optional<size_t> NearestWorkArea(const Box& window, std::span<const Box> workAreas) {
    std::optional<size_t> nearest;
    int64_t bestOverlap = 0;
    int64_t bestDistance = 0;
    for (size_t i = 0; i < workAreas.size(); ++i) {
        const int64_t overlap = OverlapArea(window, workAreas[i]);
        const int64_t distance = SquaredDistance(window, workAreas[i]);
        const bool better = !nearest || (overlap > bestOverlap) ||
                            (overlap == 0 && bestOverlap == 0 && distance < bestDistance);
        if (better) {
            nearest = i;
            bestOverlap = overlap;
            bestDistance = distance;
        }
    }
    return nearest;
}

Box MovedInside(const Box& window, const Box& workArea) {
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    const int left = Inside(window.left, width, workArea.left, workArea.right);
    const int top = Inside(window.top, height, workArea.top, workArea.bottom);
    return {left, top, left + width, top + height};
}

Box KeptInsideNearestWorkArea(const Box& window, std::span<const Box> workAreas) {
    const auto nearest = NearestWorkArea(window, workAreas);
    return nearest ? MovedInside(window, workAreas[*nearest]) : window;
}

}  // namespace vx
