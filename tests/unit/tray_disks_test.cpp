#include <gtest/gtest.h>

#include "core/utf.h"
#include "intl/catalogue.h"
#include "options/tray_disks.h"

namespace vx {
namespace {

TEST(TrayDisks, EntriesAreANameAndAModeDigit) {
    ASSERT_TRUE(ParseTrayDisk("C:0"));
    EXPECT_EQ(ParseTrayDisk("C:0")->name, "C:");
    EXPECT_EQ(ParseTrayDisk("D:1")->mode, 1);
    for (const char* bad : {"", "C", "C:", "C:2", "C:x"}) EXPECT_FALSE(ParseTrayDisk(bad)) << bad;
    EXPECT_EQ(TrayDiskEntry({"E:", 1}), "E:1");
    EXPECT_EQ(TrayDiskEntry({"E:", 0}), "E:0");
}

TEST(TrayDisks, TooltipsShowTheShareTheListShows) {
    FillDefaultCatalogueIfEmpty();
    DriveRecord drive;
    drive.Capacity = 100LL << 30;
    drive.Free = 30LL << 30;
    drive.Available = 25LL << 30;
    drive.Used = drive.Capacity - drive.Free;
    Options options;
    options.ShowIn = 3;
    options.ShowUsedPercents = true;
    EXPECT_EQ(TrayTooltip("Local Disk (C:)", drive, options, {}), "Local Disk (C:) - Used (Gb):70.00 (75%)");  // the used share is 100 - the free share
    options.ShowUsedPercents = false;
    // The free figure is what the user may still write: the smaller of Available and Free.
    EXPECT_EQ(TrayTooltip("Local Disk (C:)", drive, options, {}), "Local Disk (C:) - Free (Gb):25.00 (25%)");
}

TEST(TrayDisks, TheTimeLeftKeepsItsLineWithinTheTooltipLimit) {
    const std::string base = "Local Disk (C:) - Free (Gb):12.34 (5%)";
    const std::string left = "about 3 days left";
    EXPECT_EQ(TooltipWithTimeLeft(base, ""), base);
    EXPECT_EQ(TooltipWithTimeLeft(base, left), base + "\n" + left);
    // A long folder name: the first line gives way, the time left stays whole.
    const std::string longName = std::string(60, 'x') + "\xD0\x96" + std::string(80, 'y') + " - Free (Gb):1.00 (1%)";
    const std::string joined = TooltipWithTimeLeft(longName, left);
    EXPECT_EQ(Utf16Length(joined), kTrayTooltipLimit);
    EXPECT_EQ(joined.substr(joined.size() - left.size() - 4), "...\n" + left);
    EXPECT_TRUE(IsValidUtf8(joined));
    // Exactly at the limit and one past it.
    const std::string fits(kTrayTooltipLimit - 1 - left.size(), 'z');
    EXPECT_EQ(TooltipWithTimeLeft(fits, left), fits + "\n" + left);
    EXPECT_EQ(Utf16Length(TooltipWithTimeLeft(fits + "z", left)), kTrayTooltipLimit);
    // A time-left text that could never fit leaves the tooltip as it was.
    EXPECT_EQ(TooltipWithTimeLeft(base, std::string(200, 'a')), base);
}

}  // namespace
}  // namespace vx
