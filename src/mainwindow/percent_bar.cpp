/*
 * Pure calculations for the percent column. They lighten or darken colours, pick the bar colour
 * from free-space limits, and turn a drive's figures into the shown number and the bar's share.
 * They also give the trend arrow's direction and size and the bar's pixel lengths. The classic
 * list and the sticker both call these with a DriveRecord and the options, and nothing here keeps
 * state.
 */
#include "mainwindow/percent_bar.h"

#include <algorithm>
#include <cmath>

#include "disks/sizes.h"

namespace vx {

namespace {

// The red channel is the low byte, then green, then blue. Any top byte is dropped from the result.
uint32_t MapChannels(uint32_t rgb, int percent, int (*change)(int value, int percent)) {
    if (percent <= 0) return rgb;
    percent = std::min(percent, 100);
    const int red = change(static_cast<int>(rgb & 0xFF), percent);
    const int green = change(static_cast<int>((rgb >> 8) & 0xFF), percent);
    const int blue = change(static_cast<int>((rgb >> 16) & 0xFF), percent);
    return static_cast<uint32_t>(red) | (static_cast<uint32_t>(green) << 8) |
           (static_cast<uint32_t>(blue) << 16);
}

}  // namespace

uint32_t Lighten(uint32_t rgb, int percent) {
    // Integer arithmetic. For example, v 100 at p 50 gives 100 + 7750 / 100 = 177.
    return MapChannels(rgb, percent, [](int v, int p) { return v + p * (255 - v) / 100; });
}

uint32_t Darken(uint32_t rgb, int percent) {
    // For example, v 200 at p 25 gives 200 - 5000 / 100 = 150.
    return MapChannels(rgb, percent, [](int v, int p) { return v - p * v / 100; });
}

uint32_t BarColorFor(const DriveRecord& drive, const Options& options) {
    if (!options.UseColors) return options.BarColor;
    constexpr double kMegabyte = 1048576.0;
    // Free space is the smaller of Available and Free, in MiB. A limit with units 1 is already in
    // MiB. Any other unit is a percentage of capacity, so 10 on a 102400 MiB disk gives 10240.
    double free = static_cast<double>(std::min(drive.Available, drive.Free)) / kMegabyte;
    const double reference = static_cast<double>(std::max<int64_t>(drive.Capacity, 0)) / kMegabyte;
    const auto limit = [&](int32_t value, uint8_t units) {
        return units == 1 ? static_cast<double>(value) : static_cast<double>(value) * reference / 100.0;
    };
    double limit1 = limit(options.BarLimit1, options.BarUnits1);
    double limit2 = limit(options.BarLimit2, options.BarUnits2);
    // Rounding to whole MiB applies only when the two limits are more than 1 MiB apart. Limits
    // that close are compared unrounded.
    if (std::fabs(limit1 - limit2) > 1) {
        free = static_cast<double>(RoundHalfEven(free));
        limit1 = static_cast<double>(RoundHalfEven(limit1));
        limit2 = static_cast<double>(RoundHalfEven(limit2));
    }
    // The lower limit is tested first, so its colour wins below both limits. For example, with
    // limit1 1000, limit2 5000 and free 3000, the result is BarColor2.
    if (limit1 <= limit2) {
        if (free < limit1) return options.BarColor1;
        if (free < limit2) return options.BarColor2;
        return options.BarColor;
    }
    if (free < limit2) return options.BarColor2;
    if (free < limit1) return options.BarColor1;
    return options.BarColor;
}

// With no capacity, the text stays empty and the share stays 0. For example, Free 250 of Capacity
// 1000 gives used 100 - 25 = 75, so the bar share is 75 in used mode and 25 in free mode.
PercentCell PercentCellFor(const DriveRecord& drive, bool showUsedPercents) {
    PercentCell cell;
    if (drive.Capacity <= 0) return cell;
    cell.text = std::to_string(showUsedPercents ? UsedShare(drive) : FreeShare(drive));
    const double freePart =
        static_cast<double>(std::max<int64_t>(drive.Free, 0)) / static_cast<double>(drive.Capacity);
    int used = static_cast<int>(100 - RoundHalfEven(freePart * 100.0));
    used = std::clamp(used, 0, 100);
    cell.barShare = showUsedPercents ? used : 100 - used;
    return cell;
}

// For example, 10 points gives 9, 3 gives 2, and 2 or less gives 1.
int TrendArrowPointSize(int textPointSize) {
    return textPointSize > 2 ? textPointSize - 1 : 1;
}

TrendArrow TrendArrowFor(int64_t freeDelta, bool showUsedPercents) {
    if (freeDelta == 0) return TrendArrow::None;
    // A growing free space means the free share rose, but the used share fell. So the direction
    // flips with the mode.
    const bool up = (freeDelta > 0 && !showUsedPercents) || (freeDelta < 0 && showUsedPercents);
    return up ? TrendArrow::Up : TrendArrow::Down;
}

// Two pixels go to the frame, and the result is truncated. For example, width 102 with share 50
// gives 100 / 100 * 50 = 50. A share above 100 is treated as 100.
int BarLength(int width, int barShare) {
    if (width <= 2 || barShare <= 0) return 0;
    return static_cast<int>(static_cast<double>(width - 2) / 100.0 * std::min(barShare, 100));
}

// The factor is 9/16, rounded half to even. For example, h 16 gives 9, and h 10 gives 5.625, which
// becomes 6.
int LowerGradientHeight(int innerHeight) {
    return static_cast<int>(RoundHalfEven(innerHeight * 0.5625));
}

}  // namespace vx
