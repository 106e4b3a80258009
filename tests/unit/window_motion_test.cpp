/*
 * Tests the window's motion rules. SnapToWorkArea moves a proposed box onto any work-area edge it
 * comes near and keeps its size; a margin pushes the box past that edge by the margin. FadeStep
 * gives the step for an opacity level. StartFade and FadeTick share one Fade state: ticks raise
 * the shown opacity to 100 while the mouse is over the window, then lower it back to the set level
 * and turn the timer off.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "mainwindow/window_motion.h"

namespace vx {
namespace {

// The work area is 1280 by 994, starting at 0, 0.
const Box kWorkArea{0, 0, 1280, 994};

TEST(Snapping, EdgesCloserThan20PixelsJumpToTheWorkArea) {
    struct Case {
        const char* what;
        Box proposed;
        int margin;
        Box expected;
    };
    // For example, "near the right" ends at 1270, 10 short of 1280, so the box moves right 10 to
    // 880..1280; with margin 4 it goes 4 further, to 884..1284. Left 20 stays put while 19 snaps,
    // so a side snaps only when its distance is under 20.
    const Case cases[] = {
        {"15 from the left edge", {15, 300, 415, 500}, 0, {0, 300, 400, 500}},
        {"25 from the left edge stays", {25, 300, 425, 500}, 0, {25, 300, 425, 500}},
        {"19 left of the left edge", {-19, 300, 381, 500}, 0, {0, 300, 400, 500}},
        {"20 from the left edge stays", {20, 300, 420, 500}, 0, {20, 300, 420, 500}},
        {"near the top", {300, 10, 700, 210}, 0, {300, 0, 700, 200}},
        {"near the right", {870, 300, 1270, 500}, 0, {880, 300, 1280, 500}},
        {"near the bottom", {300, 780, 700, 980}, 0, {300, 794, 700, 994}},
        {"into a corner", {8, 790, 408, 990}, 0, {0, 794, 400, 994}},
        {"with the click-through margin", {12, 300, 412, 500}, 4, {-4, 300, 396, 500}},
        {"right with the margin", {870, 300, 1270, 500}, 4, {884, 300, 1284, 500}},
        {"in the middle nothing moves", {500, 400, 900, 600}, 0, {500, 400, 900, 600}},
    };
    for (const auto& c : cases) {
        // Each side is checked on its own, so a failure names the side that differs.
        const Box snapped = SnapToWorkArea(c.proposed, kWorkArea, c.margin);
        EXPECT_EQ(snapped.left, c.expected.left) << c.what;
        EXPECT_EQ(snapped.top, c.expected.top) << c.what;
        EXPECT_EQ(snapped.right, c.expected.right) << c.what;
        EXPECT_EQ(snapped.bottom, c.expected.bottom) << c.what;
    }
}

// With click-through on, the margin is the frame around the list: the frame goes past whichever
// edge the window snaps to, so the list itself meets the edge on every side alike (the control
// square, in the list's corner, stays whole on the screen at the right and bottom edges).
TEST(Snapping, TheClickThroughMarginPutsTheListOnEveryEdgeAlike) {
    const int margin = 5;
    const Box proposals[] = {
        {10, 300, 410, 500},     // near the left
        {300, -8, 700, 192},     // near the top
        {866, 300, 1266, 500},   // near the right
        {300, 790, 700, 990},    // near the bottom
        {885, 800, 1285, 1000},  // a little beyond the bottom-right corner
        {-15, -15, 385, 185},    // a little beyond the top-left corner
    };
    for (const Box& proposed : proposals) {
        const Box snapped = SnapToWorkArea(proposed, kWorkArea, margin);
        // The list is the snapped box shrunk by the margin on every side.
        const Box list{snapped.left + margin, snapped.top + margin, snapped.right - margin,
                       snapped.bottom - margin};
        // Snapping only shifts the box: the width stays 400 and the height 200.
        EXPECT_EQ(snapped.right - snapped.left, 400);
        EXPECT_EQ(snapped.bottom - snapped.top, 200);
        // The test works out from the proposal which sides snap, using a strict distance under
        // kSnapDistance. {885, 800, 1285, 1000} is 5 past the right and 6 past the bottom, so both
        // sides must meet the edge.
        const bool left = std::abs(proposed.left - kWorkArea.left) < kSnapDistance;
        const bool top = std::abs(proposed.top - kWorkArea.top) < kSnapDistance;
        const bool right = std::abs(proposed.right - kWorkArea.right) < kSnapDistance;
        const bool bottom = std::abs(proposed.bottom - kWorkArea.bottom) < kSnapDistance;
        // Each proposal must lie near some edge, or the checks below would test nothing.
        ASSERT_TRUE(left || top || right || bottom);
        if (left) {
            EXPECT_EQ(list.left, kWorkArea.left);
        }
        if (top) {
            EXPECT_EQ(list.top, kWorkArea.top);
        }
        if (right) {
            EXPECT_EQ(list.right, kWorkArea.right);
        }
        if (bottom) {
            EXPECT_EQ(list.bottom, kWorkArea.bottom);
        }
    }
}

TEST(Fade, StepsByTheLevelTable) {
    // The expected steps are 2 for 70 through 99, 3 for 40 through 60, and 4 for 0 through 30.
    const std::pair<int, int> cases[] = {{90, 2}, {80, 2}, {70, 2}, {60, 3}, {50, 3}, {40, 3},
                                         {30, 4}, {20, 4}, {10, 4}, {95, 2}, {99, 2}, {0, 4}};
    for (const auto& [opacity, step] : cases) EXPECT_EQ(FadeStep(opacity), step) << opacity;
}

TEST(Fade, Opacity70RisesBy2EveryTickToOpaqueAndFallsBackWhenTheMouseLeaves) {
    Fade fade;
    // StartFade returns true only when no fade is running.
    ASSERT_TRUE(StartFade(fade, 70));
    EXPECT_FALSE(StartFade(fade, 70)) << "one fade at a time";
    int shown = 70;
    int ticks = 0;
    // From 70 in steps of 2, 100 takes 15 ticks. The min allows a last step cut short at 100, and
    // the tick cap fails a fade that never arrives.
    while (shown < 100) {
        const int before = shown;
        shown = FadeTick(fade, 70, true);
        EXPECT_EQ(shown, std::min(before + 2, 100));
        ASSERT_LT(++ticks, 100);
    }
    EXPECT_EQ(ticks, 15);
    EXPECT_EQ(FadeTick(fade, 70, true), 100) << "stays opaque while the mouse is over it";
    EXPECT_TRUE(fade.timerOn);
    // Once the mouse has left, ticks lower the opacity until the timer stops, and it must stop at
    // the set 70.
    while (fade.timerOn) {
        shown = FadeTick(fade, 70, false);
        ASSERT_LT(++ticks, 200);
    }
    EXPECT_EQ(shown, 70);
    EXPECT_FALSE(fade.running);
}

TEST(Fade, EveryOpacityBelow100EndsItsFade) {
    // Levels such as 91 and 99 do not reach 100 in whole steps, so the rise must stop at 100 and
    // the fall must land exactly on the level.
    for (int opacity : {0, 1, 50, 91, 99}) {
        Fade fade;
        ASSERT_TRUE(StartFade(fade, opacity));
        int ticks = 0;
        while (FadeTick(fade, opacity, true) < 100) ASSERT_LT(++ticks, 60) << opacity;
        while (fade.timerOn) {
            FadeTick(fade, opacity, false);
            ASSERT_LT(++ticks, 120) << opacity;
        }
        EXPECT_EQ(fade.opacity, opacity);
    }
    Fade opaque;
    // An opacity of 100 has nothing to fade, so no fade starts.
    EXPECT_FALSE(StartFade(opaque, 100));
}

// The step follows the set level 50 (step 3): two falling ticks go 100, 97, 94. A new fade then
// rises from 94 to 97, not from 50.
TEST(Fade, ReenteringWhileItFallsRisesFromWhereItIs) {
    Fade fade;
    StartFade(fade, 50);
    for (int i = 0; i < 20; ++i) FadeTick(fade, 50, true);
    EXPECT_EQ(fade.opacity, 100);
    FadeTick(fade, 50, false);
    FadeTick(fade, 50, false);
    EXPECT_EQ(fade.opacity, 94);
    ASSERT_TRUE(StartFade(fade, 50));
    EXPECT_EQ(FadeTick(fade, 50, true), 97);
}

}  // namespace
}  // namespace vx
