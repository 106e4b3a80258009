/*
 * Checks the pure helpers behind the percentage cells and coloured bars: lightening and darkening
 * a colour, choosing the bar colour from free-space limits, the percentage text and bar share of a
 * drive, trend arrows and their point size, and bar geometry. Drive builds a DriveRecord from
 * capacity and free bytes, derives Used, and defaults Available to Free, so only the quota cases
 * give Available.
 */
#include <gtest/gtest.h>

#include "mainwindow/percent_bar.h"

namespace vx {
namespace {

constexpr int64_t kGb = 1073741824LL;

// -2 means Available was not given, so it copies Free.
DriveRecord Drive(int64_t capacity, int64_t free, int64_t available = -2) {
    DriveRecord d;
    d.Capacity = capacity;
    d.Free = free;
    d.Available = available == -2 ? free : available;
    d.Used = capacity - free;
    return d;
}

// Lightening moves each channel toward 255 by the percentage: 58 lightened by 56% gives 58 + 197 *
// 0.56 = 168.3, which becomes 168; 0 or a negative percentage leaves the colour unchanged.
TEST(Colours, LightenAndDarkenByPercent) {
    struct Case {
        uint32_t rgb;
        int percent;
        uint32_t lighter;
        uint32_t darker;
    };
    const Case cases[] = {
        {Rgb(58, 230, 67), 0, Rgb(58, 230, 67), Rgb(58, 230, 67)},
        {Rgb(58, 230, 67), 56, Rgb(168, 244, 172), Rgb(26, 102, 30)},
        {Rgb(58, 230, 67), 30, Rgb(117, 237, 123), Rgb(41, 161, 47)},
        {Rgb(0, 100, 255), 150, Rgb(255, 255, 255), Rgb(0, 0, 0)},  // above 100 counts as 100
        {Rgb(10, 20, 30), -5, Rgb(10, 20, 30), Rgb(10, 20, 30)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Lighten(c.rgb, c.percent), c.lighter) << c.percent;
        EXPECT_EQ(Darken(c.rgb, c.percent), c.darker) << c.percent;
    }
}

// Without UseColors the base colour is used whatever the free space; with it, 24 GB free is under
// BarLimit1 and gives BarColor1, 9 GB is under both limits and gives BarColor2, and exactly 25 GB
// still gives BarColor.
TEST(BarColor, FollowsTheLimits) {
    Options options;
    EXPECT_EQ(BarColorFor(Drive(100 * kGb, 9 * kGb), options), options.BarColor) << "without UseColors";
    options.UseColors = true;
    struct Case {
        int64_t freeGb;
        uint32_t colour;
    };
    for (const Case c : {Case{24, options.BarColor1}, Case{9, options.BarColor2}, Case{30, options.BarColor},
                         Case{25, options.BarColor}, Case{0, options.BarColor2}}) {
        EXPECT_EQ(BarColorFor(Drive(100 * kGb, c.freeGb * kGb), options), c.colour) << c.freeGb << " GB free";
    }
    // Limits in megabytes, and the limits the other way round.
    options.BarUnits1 = 1;
    // The limits are swapped and in megabytes: 1000 MB is under only the 2000 limit and gives
    // BarColor2, while 400 MB is under both and gives BarColor1, so when both limits are crossed
    // the smaller limit's colour wins.
    options.BarLimit1 = 500;
    options.BarUnits2 = 1;
    options.BarLimit2 = 2000;
    EXPECT_EQ(BarColorFor(Drive(100 * kGb, 1000LL * 1048576), options), options.BarColor2);
    EXPECT_EQ(BarColorFor(Drive(100 * kGb, 400LL * 1048576), options), options.BarColor1);
    EXPECT_EQ(BarColorFor(Drive(100 * kGb, 3000LL * 1048576), options), options.BarColor);
    // Quota: Available decides, measured against Capacity.
    options = Options{};
    options.UseColors = true;
    // 5 GB available out of 100 GB capacity picks BarColor2 even though 50 GB is free.
    EXPECT_EQ(BarColorFor(Drive(100 * kGb, 50 * kGb, 5 * kGb), options), options.BarColor2);
}

TEST(PercentCell, NumberAndBarOfTheShownShare) {
    const DriveRecord thirtyUsed = Drive(100 * kGb, 70 * kGb);
    EXPECT_EQ(PercentCellFor(thirtyUsed, true).text, "30");
    EXPECT_EQ(PercentCellFor(thirtyUsed, true).barShare, 30);
    EXPECT_EQ(PercentCellFor(thirtyUsed, false).text, "70");
    EXPECT_EQ(PercentCellFor(thirtyUsed, false).barShare, 70);
    for (const DriveRecord& empty : {Drive(0, 0), Drive(-1, -1)}) {
        EXPECT_EQ(PercentCellFor(empty, true).text, "");
        EXPECT_EQ(PercentCellFor(empty, true).barShare, 0);
    }
    // The bar follows Free, the number min(Available, Free).
    const DriveRecord quota = Drive(100 * kGb, 60 * kGb, 20 * kGb);
    // The number is 100 minus min(20, 60) percent, which is 80, while the bar uses Free, which is
    // 100 - 60 = 40.
    EXPECT_EQ(PercentCellFor(quota, true).text, "80");
    EXPECT_EQ(PercentCellFor(quota, true).barShare, 40);
}

TEST(PercentCell, TrendArrows) {
    struct Case {
        int64_t delta;
        bool used;
        TrendArrow arrow;
    };
    for (const Case c : {Case{0, true, TrendArrow::None}, Case{0, false, TrendArrow::None},
                         Case{100, false, TrendArrow::Up}, Case{-100, false, TrendArrow::Down},
                         Case{-100, true, TrendArrow::Up}, Case{100, true, TrendArrow::Down}}) {
        EXPECT_EQ(TrendArrowFor(c.delta, c.used), c.arrow) << c.delta << (c.used ? " used" : " free");
    }
}

// The arrow's glyph is one point below the text beside it: the list's 8 or 9 points, any sticker
// size from 1 to 14.
TEST(PercentCell, TrendArrowIsOnePointSmallerThanItsText) {
    // The arrow size is the text size minus one, with a floor of 1, so 2 gives 1 and 0 or a
    // negative size also gives 1.
    const std::pair<int, int> cases[] = {{8, 7}, {9, 8}, {14, 13}, {3, 2}, {2, 1}, {1, 1}, {0, 1}, {-4, 1}};
    for (const auto& [text, arrow] : cases) EXPECT_EQ(TrendArrowPointSize(text), arrow) << text;
}

TEST(PercentCell, BarGeometry) {
    // Bar length is (width - 2) * share / 100 with share capped at 100: (102 - 2) * 30 / 100 = 30,
    // (52 - 2) * 50 / 100 = 25, and 150 is treated as 100.
    EXPECT_EQ(BarLength(102, 30), 30);
    EXPECT_EQ(BarLength(52, 50), 25);
    EXPECT_EQ(BarLength(2, 100), 0);
    EXPECT_EQ(BarLength(102, 0), 0);
    EXPECT_EQ(BarLength(102, 150), 100);
    EXPECT_EQ(LowerGradientHeight(16), 9);
    EXPECT_EQ(LowerGradientHeight(8), 4);  // 4.5 -> 4, halves to even
}

}  // namespace
}  // namespace vx
