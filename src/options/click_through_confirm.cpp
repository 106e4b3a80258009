/*
 * Computes the confirmation's screen box from the work area, its size and the main window's box,
 * with no window calls.
 */
#include "options/click_through_confirm.h"

namespace vx {

Box ConfirmationPlace(const Box& work, int width, int height, const Box& main) {
    Box place{work.right - width, work.bottom - height, work.right, work.bottom};
    const auto inside = [&](int x, int y) {
        return x >= place.left && x < place.right && y >= place.top && y < place.bottom;
    };
    const bool covers = inside(main.left, main.top) || inside(main.right - 1, main.top) ||
                        inside(main.left, main.bottom - 1) || inside(main.right - 1, main.bottom - 1);
    if (!covers) return place;
    // Example: main top 300, height 200: 300 > 220, so top is 80; main top 100 puts it at main
    // bottom + 20.
    place.top = main.top > height + 20 ? main.top - height - 20 : main.bottom + 20;
    place.bottom = place.top + height;
    return place;
}

}  // namespace vx
