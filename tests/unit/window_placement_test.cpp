/*
 * Tests where a window is put back so it lies in a work area. MovedInside shifts a box the least
 * distance into one area, keeping its size; a box too large for the area gets its left or top edge
 * on the area's. NearestWorkArea picks one area from a list: the one holding most of the box, or
 * the closest, with ties going to the first listed. KeptInsideNearestWorkArea moves the box into
 * that area.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mainwindow/window_placement.h"

namespace vx {
namespace {

// Boxes are compared as text, so a failure shows all four sides at once.
std::string Text(const Box& box) {
    return "{" + std::to_string(box.left) + ", " + std::to_string(box.top) + ", " +
           std::to_string(box.right) + ", " + std::to_string(box.bottom) + "}";
}

// A 1280 x 1024 screen with its task bar at the bottom.
const Box kPrimary{0, 0, 1280, 994};

TEST(WindowPlacement, OneWorkAreaTheWindowMovesTheLeastToLieInside) {
    struct Case {
        const char* what;
        Box window;
        Box workArea;
        Box expected;
    };
    // "The first start's place" goes 70 past the right edge 1280, so it moves left 70 to
    // 840..1280. "Under the task bar" ends 86 below 994, so its top becomes 900 - 86 = 814. The
    // 1400-wide box puts its left on 0 and leaves its right at 1400.
    const Case cases[] = {
        {"inside stays", {100, 100, 540, 280}, kPrimary, {100, 100, 540, 280}},
        {"touching every edge stays", {0, 0, 1280, 994}, kPrimary, {0, 0, 1280, 994}},
        {"the first start's place, 370 from the right edge",
         {910, 0, 1350, 180},
         kPrimary,
         {840, 0, 1280, 180}},
        {"off the left edge", {-60, 300, 380, 480}, kPrimary, {0, 300, 440, 480}},
        {"above the top", {200, -40, 640, 140}, kPrimary, {200, 0, 640, 180}},
        {"under the task bar", {200, 900, 640, 1080}, kPrimary, {200, 814, 640, 994}},
        {"off the right and the bottom at once", {1000, 950, 1440, 1130}, kPrimary, {840, 814, 1280, 994}},
        {"wider than the work area keeps its left edge on it",
         {300, 100, 1700, 280},
         kPrimary,
         {0, 100, 1400, 280}},
        {"taller than the work area keeps its top edge on it",
         {100, 200, 540, 1300},
         kPrimary,
         {100, 0, 540, 1100}},
        {"larger both ways, already left of the work area",
         {-300, -200, 1500, 1200},
         kPrimary,
         {0, 0, 1800, 1400}},
        {"a task bar at the top: below it", {50, 0, 490, 180}, {0, 30, 1280, 1024}, {50, 30, 490, 210}},
        {"a work area left of the primary", {-100, 700, 340, 880}, {-1024, 0, 0, 738}, {-440, 558, 0, 738}},
        {"a small screen", {430, 0, 870, 180}, {0, 0, 800, 600}, {360, 0, 800, 180}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Text(MovedInside(c.window, c.workArea)), Text(c.expected)) << c.what;
        // With a list of one area, the nearest-area path must give what MovedInside gives.
        const std::vector<Box> only{c.workArea};
        EXPECT_EQ(Text(KeptInsideNearestWorkArea(c.window, only)), Text(c.expected)) << c.what;
    }
}

// A second screen right of the primary, 1024 x 738, its top aligned with the primary's.
TEST(WindowPlacement, SeveralWorkAreasTheNearestOneTakesTheWindow) {
    // The secondary spans x 1280..2304 and y 0..738.
    const Box secondary{1280, 0, 2304, 738};
    const std::vector<Box> both{kPrimary, secondary};
    struct Case {
        const char* what;
        Box window;
        std::vector<Box> workAreas;
        Box expected;
    };
    // 1000..1440 has 280 on the primary and 160 on the secondary, so it moves onto the primary, to
    // 840..1280. 1060..1500 has 220 on each and goes to the first listed. 5000, 5000 ends in the
    // secondary's bottom-right corner.
    const Case cases[] = {
        {"inside the second stays there", {1500, 100, 1940, 280}, both, {1500, 100, 1940, 280}},
        {"across the seam, mostly on the primary", {1000, 100, 1440, 280}, both, {840, 100, 1280, 280}},
        {"across the seam, mostly on the second", {1200, 100, 1640, 280}, both, {1280, 100, 1720, 280}},
        {"below the second's bottom, beside the primary's",
         {1500, 700, 1940, 880},
         both,
         {1500, 558, 1940, 738}},
        {"the second gone: a place on it comes to the primary",
         {1500, 100, 1940, 280},
         {kPrimary},
         {840, 100, 1280, 280}},
        {"far away on no screen: the closest one", {5000, 5000, 5440, 5180}, both, {1864, 558, 2304, 738}},
        {"far left of both: the primary", {-3000, 400, -2560, 580}, both, {0, 400, 440, 580}},
        {"the primary gone, a place on it comes to the second",
         {100, 100, 540, 280},
         {secondary},
         {1280, 100, 1720, 280}},
        {"equally on both: the first listed", {1060, 100, 1500, 280}, both, {840, 100, 1280, 280}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Text(KeptInsideNearestWorkArea(c.window, c.workAreas)), Text(c.expected)) << c.what;
    }
}

TEST(WindowPlacement, NoWorkAreaLeavesTheWindowWhereItIs) {
    const Box window{5000, 5000, 5440, 5180};
    // With no work areas there is no nearest one, and the window comes back as it was.
    EXPECT_FALSE(NearestWorkArea(window, {}).has_value());
    EXPECT_EQ(Text(KeptInsideNearestWorkArea(window, {})), Text(window));
}

}  // namespace
}  // namespace vx
