/*
 * Unit tests of the disk refresh cycle. UpdateTicker decides on which ticks a refresh runs,
 * TickPeriodMs turns the test time-scale text into a timer period in milliseconds, and
 * SplashTicker fires on one tick only. The RefreshTest fixture builds drive records with
 * GetDisksList from in-memory volumes. RefreshDrives then measures those records in place and
 * returns network drives as a separate job, and ApplyRemoteResult later writes that job's results
 * back by name.
 */
#include <gtest/gtest.h>

#include "disks/drive_list.h"
#include "disks/update_cycle.h"
#include "platform/memory/memory_volumes.h"

namespace vx {
namespace {

// Runs a fresh ticker over ticks 1..ticks with a fixed interval and returns the 1-based ticks on
// which Tick reported a refresh.
std::vector<int> RefreshTicks(int interval, int ticks) {
    UpdateTicker ticker;
    std::vector<int> refreshes;
    for (int tick = 1; tick <= ticks; ++tick) {
        if (ticker.Tick(interval)) refreshes.push_back(tick);
    }
    return refreshes;
}

TEST(UpdateTicker, RefreshesEveryIntervalMinusOneTicks) {
    // Interval 10 refreshes every 9 ticks and interval 3 every 2 ticks. Intervals 1 and 2 both
    // refresh every tick, so the period never drops below one.
    EXPECT_EQ(RefreshTicks(10, 30), (std::vector<int>{9, 18, 27}));
    EXPECT_EQ(RefreshTicks(1, 4), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(RefreshTicks(2, 4), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(RefreshTicks(3, 6), (std::vector<int>{2, 4, 6}));
    // Stored nonsense neither stops the cycle nor hangs it.
    EXPECT_EQ(RefreshTicks(0, 3), (std::vector<int>{1, 2, 3}));
    // Zero and the most negative 16-bit value behave like interval 1.
    EXPECT_EQ(RefreshTicks(-32768, 3), (std::vector<int>{1, 2, 3}));
    // The largest 16-bit interval is not reached within 100 ticks.
    EXPECT_EQ(RefreshTicks(32767, 100).size(), 0u);
}

// The test switch may only speed the timer up, and only within reason; anything else is the real second.
TEST(UpdateTicker, TheTestTimeScaleShortensThePeriodOnlyForSensibleScales) {
    // Scales 1 to 100 divide 1000 with truncation, so 60 gives 16 rather than 16.67. Empty text,
    // zero, negatives, scales above 100, trailing characters, letters and overflowing numbers all
    // give 1000.
    const std::pair<const char*, int> cases[] = {
        {"", 1000},  {"1", 1000},  {"2", 500},    {"60", 16},    {"100", 10},           {"101", 1000},
        {"0", 1000}, {"-5", 1000}, {"60x", 1000}, {"abc", 1000}, {"99999999999", 1000},
    };
    for (const auto& [text, period] : cases) EXPECT_EQ(TickPeriodMs(text), period) << '"' << text << '"';
}

TEST(SplashTicker, GoesAtTheThirdTick) {
    SplashTicker splash;
    EXPECT_FALSE(splash.Tick());
    EXPECT_FALSE(splash.Tick());
    // The third tick fires and the fourth does not, so the splash goes only once.
    EXPECT_TRUE(splash.Tick());
    EXPECT_FALSE(splash.Tick());
}

// Four volumes: C: fixed with a label, D: a CD drive, N: remote with no space figures, and E: a
// removable copy of C:. E: is disabled and the others are enabled. The tests index drives as C:,
// D:, E:, N: in letter order.
class RefreshTest : public ::testing::Test {
protected:
    void SetUp() override {
        MemoryVolume c;
        c.type = VolumeType::Fixed;
        c.label = "SYSTEM";
        c.space = SpaceFigures{400, 1000, 500};
        volumes.Add("C:\\", c);
        MemoryVolume d;
        d.type = VolumeType::CdRom;
        d.displayName = "CD Drive (D:)";
        d.space = SpaceFigures{1, 700, 1};
        volumes.Add("D:\\", d);
        MemoryVolume n;
        n.type = VolumeType::Remote;
        n.displayName = "share (N:)";
        volumes.Add("N:\\", n);
        MemoryVolume e = c;
        e.type = VolumeType::Removable;
        volumes.Add("E:\\", e);
        options.EnabledDisks = {"C:", "D:", "N:"};
        options.DisabledDisks = {"E:"};
        drives = GetDisksList(volumes, options);
    }
    MemoryVolumes volumes;
    Options options;
    std::vector<DriveRecord> drives;
    std::vector<std::string> labels;
};

TEST_F(RefreshTest, MeasuresMonitoredAndConditionDrivesAndHandsOverNetworkOnes) {
    // The last argument lists the disks named by conditions, which brings the disabled E: into the
    // measurement.
    const RefreshOutcome outcome = RefreshDrives(volumes, drives, labels, options, {"E:"});
    EXPECT_TRUE(outcome.measuredAny);
    EXPECT_EQ(outcome.networkJob, std::vector<std::string>{"N:"});
    EXPECT_EQ(drives[0].Capacity, 1000);  // C:
    EXPECT_EQ(drives[1].Capacity, 0);     // D: without a disc is not touched
    EXPECT_EQ(drives[2].Capacity, 1000);  // E: unmonitored, but a condition names it
    EXPECT_EQ(labels[0], "SYSTEM");
    EXPECT_EQ(labels[1], "CD Drive (D:)");
    // The next refresh compares with this one.
    volumes.At("C:\\").space = SpaceFigures{400, 1000, 520};
    RefreshDrives(volumes, drives, labels, options, {});
    EXPECT_EQ(drives[0].FreeDelta, 20);
    // The second refresh names no conditions, so E: is skipped.
    EXPECT_EQ(drives[2].Capacity, 1000) << "no longer measured, keeps its figures";
}

// A condition keeps the disk it names as it was typed or picked; the refresh finds it whatever
// the letter case, in every script, as the check that follows does.
TEST_F(RefreshTest, DrivesNamedByConditionsAreFoundIgnoringLetterCase) {
    MemoryVolume folder;
    folder.type = VolumeType::Fixed;
    folder.space = SpaceFigures{40, 100, 50};
    // The folder volume is listed through FoldersList and disabled, so only a condition can get it
    // measured. It becomes the fifth record, after the four letters.
    volumes.Add("C:\\Данные", folder);
    options.FoldersList = "C:\\Данные";
    options.EnabledDisks = {"C:"};
    options.DisabledDisks = {"D:", "E:", "N:", "C:\\Данные"};
    drives = GetDisksList(volumes, options);
    ASSERT_EQ(drives.size(), 5u);
    ASSERT_EQ(drives[4].Name, "C:\\Данные");
    const RefreshOutcome outcome =
        RefreshDrives(volumes, drives, labels, options, {"e:", "c:\\данные", "n:"});
    EXPECT_EQ(drives[3].Capacity, 0) << "N: goes to the network job instead";
    EXPECT_EQ(outcome.networkJob, std::vector<std::string>{"N:"});
    EXPECT_EQ(drives[2].Capacity, 1000) << "E: named as e:";
    EXPECT_EQ(drives[4].Capacity, 100) << "the folder named in lower case";
    EXPECT_EQ(drives[1].Capacity, 0) << "D: is named by no condition";
}

TEST_F(RefreshTest, NothingMonitoredMeasuresNothing) {
    // With nothing enabled and no conditions, even the remote N: produces no network job.
    options.EnabledDisks.clear();
    const RefreshOutcome outcome = RefreshDrives(volumes, drives, labels, options, {});
    EXPECT_FALSE(outcome.measuredAny);
    EXPECT_TRUE(outcome.networkJob.empty());
}

TEST_F(RefreshTest, RemoteResultsTakeOverByName) {
    ASSERT_EQ(drives[3].Name, "N:");  // drives come in letter order
    // A result with figures 10, 100, 30 gives Available 10 and Used 70 (100 minus 30). The call
    // returns the record's index.
    EXPECT_EQ(ApplyRemoteResult(drives, {"N:", 10, 100, 30}), 3u);
    EXPECT_EQ(drives[3].Used, 70);
    EXPECT_EQ(drives[3].Available, 10);
    // The name matches regardless of case. All -1 figures mark a failed query.
    EXPECT_EQ(ApplyRemoteResult(drives, {"n:", -1, -1, -1}), 3u);  // failed: no data, Used 0
    EXPECT_EQ(drives[3].Capacity, -1);
    EXPECT_EQ(drives[3].Used, 0);
    // A name matching no record yields an empty optional.
    EXPECT_FALSE(ApplyRemoteResult(drives, {"Q:", 1, 2, 3}).has_value());
}

}  // namespace
}  // namespace vx
