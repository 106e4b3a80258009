/*
 * Feeds FreeHistory with free-space samples per drive and checks TimeUntilFull: an estimate comes
 * only from a clear fall, and it follows a volume change under the same name or a clock change.
 * The tests also check how samples are thinned and how drives are capped, the byte form from
 * Serialize and Parse, the file kept by LoadFreeHistory and SaveFreeHistory, and
 * FreeHistoryKeeper, which records each measurement and saves at intervals. Last, they check the
 * wording made by TimeLeftText.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <random>

#include "disks/free_history.h"
#include "disks/free_history_file.h"
#include "platform/posix/file_system_posix.h"

namespace vx {
namespace {

constexpr int64_t kStart = 1'800'000'000;  // some time in 2027
// One gigabyte here is 2^30 bytes.
constexpr int64_t kGb = 1LL << 30;
constexpr int64_t kHour = 3600;
constexpr int64_t kCapacity = 500 * kGb;

// Samples every five minutes for `hours`, free space given by `freeAt(seconds since start)`.
template <typename F>
int64_t Feed(FreeHistory& history, const std::string& name, double hours, F freeAt, int64_t start = kStart) {
    int64_t now = start;
    // Samples run from t = 0 to the whole span, both ends included; at a five-minute spacing six
    // hours gives 73 samples, and the time of the last one is returned as "now".
    for (int64_t t = 0; t <= static_cast<int64_t>(hours * kHour); t += FreeHistory::kSpacing) {
        now = start + t;
        // The serial and the capacity stay fixed, so every call extends the history of the same
        // volume.
        history.Record(name, 0x1234, kCapacity, freeAt(t), now);
    }
    return now;
}

TEST(FreeHistoryTrend, OnlyAClearFallGivesATimeUntilFull) {
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0, 200.0 * (1 << 20));  // 200 MB
    // A steady fall of 1 GB an hour from 20 GB leaves 14 GB after the six fed hours, hence 14
    // hours left. The slight fall loses about 1 MB an hour, far below the 200 MB noise. The
    // slowest case loses one byte a second from 400 GB, which would take thousands of years.
    const struct {
        const char* what;
        std::function<int64_t(int64_t)> freeAt;
        std::optional<double> hoursLeft;  // none: no estimate
    } cases[] = {
        {"steady fall of 1 GB an hour from 20 GB", [](int64_t t) { return 20 * kGb - t * kGb / kHour; },
         14.0},
        {"fall with small noise",
         [&](int64_t t) { return 20 * kGb - t * kGb / kHour + static_cast<int64_t>(noise(random) / 10); },
         14.0},
        {"rise", [](int64_t t) { return 20 * kGb + t * kGb / kHour; }, std::nullopt},
        {"flat", [](int64_t) { return 20 * kGb; }, std::nullopt},
        {"noise around a flat line", [&](int64_t) { return 20 * kGb + static_cast<int64_t>(noise(random)); },
         std::nullopt},
        {"a slight fall lost in noise",
         [&](int64_t t) { return 20 * kGb - t * (kGb / 1000) / kHour + static_cast<int64_t>(noise(random)); },
         std::nullopt},
        {"a fall so slow that the disk fills in years", [](int64_t t) { return 400 * kGb - t; },
         std::nullopt},
    };
    for (const auto& c : cases) {
        // A fresh history per case, so no case sees the samples of another.
        FreeHistory history;
        const int64_t now = Feed(history, "C:", 6, c.freeAt);
        const auto estimate = history.TimeUntilFull("C:", now);
        if (!c.hoursLeft) {
            EXPECT_FALSE(estimate) << c.what << ": " << estimate->secondsLeft;
            continue;
        }
        ASSERT_TRUE(estimate) << c.what;
        // The estimate must land within a quarter of an hour of the expected time.
        EXPECT_NEAR(static_cast<double>(estimate->secondsLeft) / kHour, *c.hoursLeft, 0.25) << c.what;
    }
}

TEST(FreeHistoryTrend, TooFewOrTooCloseSamplesGiveNothing) {
    FreeHistory history;
    // 0.35 hours is 1260 seconds, which gives samples at 0, 300 and so on up to 1200. Drive "D:"
    // was never recorded.
    const int64_t now = Feed(history, "C:", 0.35, [](int64_t t) { return 20 * kGb - t * kGb / kHour; });
    EXPECT_FALSE(history.TimeUntilFull("C:", now));  // 5 samples over 20 minutes
    EXPECT_FALSE(history.TimeUntilFull("D:", now));
}

TEST(FreeHistoryTrend, FreeSpaceAlreadyGoneMeansNoTimeLeft) {
    FreeHistory history;
    // Falling 1 GB an hour from 3 GB, free space reaches zero after three hours and is clamped
    // there for the last three.
    const int64_t now =
        Feed(history, "C:", 6, [](int64_t t) { return std::max<int64_t>(0, 3 * kGb - t * kGb / kHour); });
    // The last samples are all zero: the line still falls clearly, and nothing is left.
    const auto estimate = history.TimeUntilFull("C:", now);
    ASSERT_TRUE(estimate);
    EXPECT_EQ(estimate->secondsLeft, 0);
}

TEST(FreeHistoryTrend, TheWeeksLineWarnsWhenTheLastHoursAreQuiet) {
    FreeHistory history;
    // Three days of a fall of 2 GB a day from 30 GB, then six quiet hours.
    int64_t now = Feed(history, "C:", 72, [](int64_t t) { return 30 * kGb - t * 2 * kGb / (24 * kHour); });
    // Three days at 2 GB a day take 6 GB off the 30, which leaves 24 GB.
    const int64_t lastFree = 30 * kGb - 72 * kHour * 2 * kGb / (24 * kHour);
    // The quiet part begins one spacing after the last falling sample, so the series stays evenly
    // spaced.
    now = Feed(
        history, "C:", 6, [&](int64_t) { return lastFree; }, now + FreeHistory::kSpacing);
    // The short window sees only the flat six hours, so it finds no clear fall on its own.
    EXPECT_FALSE(history.Trend("C:", now, FreeHistory::kShortWindow)->clearlyDownward);
    const auto estimate = history.TimeUntilFull("C:", now);
    ASSERT_TRUE(estimate);
    // The estimate says it comes from the long window, the whole kept span.
    EXPECT_EQ(estimate->windowSeconds, FreeHistory::kKept);
    // At the three days' rate, 24 GB would last 12 days; the bounds of 5 and 14 days leave room
    // for the quiet hours to bend the line.
    EXPECT_GT(estimate->secondsLeft, 5 * 24 * kHour);
    EXPECT_LT(estimate->secondsLeft, 14 * 24 * kHour);
}

TEST(FreeHistoryTrend, AnotherVolumeUnderTheSameLetterStartsAFreshHistory) {
    const auto falling = [](int64_t t) { return 20 * kGb - t * kGb / kHour; };
    const struct {
        const char* what;
        uint32_t serial;
        int64_t capacity;
    } replacements[] = {{"another serial", 0x9999, kCapacity}, {"another size", 0x1234, kCapacity / 2}};
    for (const auto& r : replacements) {
        FreeHistory history;
        int64_t now = Feed(history, "E:", 6, falling);
        ASSERT_TRUE(history.TimeUntilFull("E:", now));
        // The new stick has plenty of room; its history is one sample, not the old disk's line.
        now += FreeHistory::kSpacing;
        // Written as "e:" while Find looks up "E:", so drive names are matched without regard to
        // case; Record reports that the sample was stored.
        EXPECT_TRUE(history.Record("e:", r.serial, r.capacity, 200 * kGb, now)) << r.what;
        EXPECT_EQ(history.Find("E:")->samples.size(), 1u) << r.what;
        EXPECT_FALSE(history.TimeUntilFull("E:", now)) << r.what;
    }
}

TEST(FreeHistoryTrend, ClockChangesGiveNoNonsense) {
    const auto falling = [](int64_t t) { return 20 * kGb - t * kGb / kHour; };
    {
        // Back by three hours: asked before the clock catches up, nothing is claimed; the samples
        // now lying in the future are dropped at the next measurement.
        FreeHistory history;
        const int64_t now = Feed(history, "C:", 6, falling);
        // The clock is put back three hours from the last sample, so that the newest samples lie
        // in the future.
        const int64_t earlier = now - 3 * kHour;
        EXPECT_FALSE(history.TimeUntilFull("C:", earlier));
        // 17 GB is what the line gives at three hours into the feed, so the samples that remain
        // and the new one stay on the same fall.
        history.Record("C:", 0x1234, kCapacity, 17 * kGb, earlier + 1);
        for (const auto& s : history.Find("C:")->samples) EXPECT_LE(s.time, earlier + 1);
        const auto estimate = history.TimeUntilFull("C:", earlier + 1);
        ASSERT_TRUE(estimate);  // three hours of the same fall remain: 17 GB at 1 GB an hour
        EXPECT_NEAR(static_cast<double>(estimate->secondsLeft) / kHour, 17.0, 0.1);
    }
    {
        // Forward by a month: the week's samples are all too old to say anything.
        FreeHistory history;
        const int64_t now = Feed(history, "C:", 6, falling);
        // A month later every sample is older than the kept week.
        const int64_t later = now + 30 * 24 * kHour;
        EXPECT_FALSE(history.TimeUntilFull("C:", later));
        history.Record("C:", 0x1234, kCapacity, 14 * kGb, later);
        // Only the new measurement survives, and one sample cannot give a trend.
        EXPECT_EQ(history.Find("C:")->samples.size(), 1u);
        EXPECT_FALSE(history.TimeUntilFull("C:", later));
    }
}

TEST(FreeHistoryStore, KeepsOneSampleInFiveMinutesForAWeekAndBoundedDrives) {
    FreeHistory history;
    int stored = 0;
    // An offer every 10 seconds over nine days; Record returns true only for the samples it keeps.
    for (int64_t t = 0; t < 9 * 24 * kHour; t += 10) {
        stored += history.Record("C:", 1, kCapacity, 100 * kGb - t, kStart + t) ? 1 : 0;
    }
    const auto& samples = history.Find("C:")->samples;
    EXPECT_LE(samples.size(), FreeHistory::kMaxSamples);
    // The kept samples never span more than kKept.
    EXPECT_GE(samples.front().time, samples.back().time - FreeHistory::kKept);
    // The newest kept sample is at most one spacing behind the last offer, which came at 9 days
    // minus 10 seconds.
    EXPECT_GE(samples.back().time, kStart + 9 * 24 * kHour - 10 - FreeHistory::kSpacing);
    for (size_t i = 1; i < samples.size(); ++i)
        EXPECT_GE(samples[i].time - samples[i - 1].time, FreeHistory::kSpacing);
    // With five-minute spacing the kept offers are at t = 0, 300 and so on up to 777300, which is
    // 2592 samples.
    EXPECT_EQ(stored, static_cast<int>((9 * 24 * kHour - 1) / FreeHistory::kSpacing + 1));
    EXPECT_LT(history.Serialize().size(), 32u * 1024);

    // 100 new drives, each heard from at a later second than C: was last.
    for (int d = 0; d < 100; ++d)
        history.Record("F" + std::to_string(d), 1, kCapacity, kGb, kStart + 10 * 24 * kHour + d);
    // The list is capped at kMaxDrives, and the drive heard from longest ago is evicted first.
    EXPECT_EQ(history.Drives().size(), FreeHistory::kMaxDrives);
    EXPECT_FALSE(history.Find("C:"));  // the drive heard from least recently made room
}

FreeHistory SampleHistory() {
    FreeHistory history;
    Feed(history, "C:", 2, [](int64_t t) { return 20 * kGb - t * 1000; });
    // The second drive has a network-share name with a non-ASCII letter, so the byte form must
    // carry such names intact.
    Feed(history, "\\\\server\\share\\Ф", 1, [](int64_t t) { return 5 * kGb + t; });
    return history;
}

TEST(FreeHistoryStore, RoundTripsAndRefusesEveryCutOrDamagedFile) {
    const FreeHistory history = SampleHistory();
    const std::string bytes = history.Serialize();
    const auto back = FreeHistory::Parse(bytes);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->Drives().size(), 2u);
    for (size_t d = 0; d < 2; ++d) {
        const auto& a = history.Drives()[d];
        const auto& b = back->Drives()[d];
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.serial, b.serial);
        EXPECT_EQ(a.capacity, b.capacity);
        ASSERT_EQ(a.samples.size(), b.samples.size());
        for (size_t i = 0; i < a.samples.size(); ++i) {
            EXPECT_EQ(a.samples[i].time, b.samples[i].time);
            EXPECT_EQ(a.samples[i].free, b.samples[i].free);
        }
    }
    // Every prefix shorter than the whole, including the empty one, must be refused.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        EXPECT_FALSE(FreeHistory::Parse(bytes.substr(0, cut))) << "cut at " << cut;
    }
    for (size_t at = 0; at < bytes.size(); ++at) {
        std::string damaged = bytes;
        // Flipping bits in each byte in turn and having every one refused shows that each byte of
        // the stored form is covered by some check.
        damaged[at] = static_cast<char>(damaged[at] ^ 0x41);
        EXPECT_FALSE(FreeHistory::Parse(damaged)) << "byte " << at;
    }
    // A trailing extra byte is refused as well.
    EXPECT_FALSE(FreeHistory::Parse(bytes + "x"));
    // A history without drives still round-trips.
    EXPECT_TRUE(FreeHistory::Parse(FreeHistory{}.Serialize()));
}

TEST(FreeHistoryStore, FileInTheDataFolderIsReplacedWholeAndADamagedOneIgnored) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("vx_free_history_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    PosixFileSystem files;
    const std::string path = (folder / kFreeHistoryFileName).string();

    // A file that does not exist loads as an empty history.
    EXPECT_TRUE(LoadFreeHistory(files, path).Drives().empty());  // missing
    ASSERT_TRUE(SaveFreeHistory(files, path, SampleHistory()));
    // The file is replaced whole: no ".new" file stays behind after a successful save.
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));
    EXPECT_EQ(LoadFreeHistory(files, path).Drives().size(), 2u);

    const std::string bytes = *files.ReadWhole(path);
    // A file cut in half loads as empty, not as part of the drives.
    ASSERT_TRUE(files.WriteWhole(path, bytes.substr(0, bytes.size() / 2)));
    EXPECT_TRUE(LoadFreeHistory(files, path).Drives().empty());

    // A folder where the file should go: saving fails and says so.
    std::filesystem::remove(path);
    // A folder with content at the ".new" path blocks the write, and the save must report false.
    std::filesystem::create_directories(path + ".new/x");
    EXPECT_FALSE(SaveFreeHistory(files, path, SampleHistory()));
    std::filesystem::remove_all(folder);
}

TEST(FreeHistoryStore, TheKeeperWritesAQuarterHourlyAndTheNextStartCarriesOn) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("vx_free_keeper_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    PosixFileSystem files;
    const std::string path = (folder / kFreeHistoryFileName).string();
    DriveRecord drive;
    drive.Name = "C:";
    drive.Capacity = kCapacity;
    drive.Free = 30 * kGb;
    // The history stores the smaller of Free and Available, here 20 GB.
    drive.Available = 20 * kGb;  // a quota: the smaller figure counts
    {
        FreeHistoryKeeper keeper(files, path);
        keeper.Load();
        keeper.Measured(drive, 7, kStart);
        keeper.Measured(drive, 7, kStart + FreeHistory::kSpacing);
        // Two measurements one spacing apart do not yet write the file.
        EXPECT_FALSE(std::filesystem::exists(path));
        // A measurement kSaveEvery after the first one writes the file, which then holds all three
        // samples.
        keeper.Measured(drive, 7, kStart + FreeHistoryKeeper::kSaveEvery);
        ASSERT_TRUE(std::filesystem::exists(path));
        EXPECT_EQ(LoadFreeHistory(files, path).Find("C:")->samples.size(), 3u);
        DriveRecord empty = drive;
        empty.Capacity = 0;  // no medium: nothing to learn
        // A measurement with zero capacity is skipped, so one more real measurement makes four
        // samples.
        keeper.Measured(empty, 7, kStart + FreeHistoryKeeper::kSaveEvery + FreeHistory::kSpacing);
        keeper.Measured(drive, 7, kStart + FreeHistoryKeeper::kSaveEvery + 2 * FreeHistory::kSpacing);
        // Save writes the history on demand too, without waiting for the interval.
        EXPECT_TRUE(keeper.Save());
    }
    FreeHistoryKeeper next(files, path);
    // A new keeper on the same path loads the saved samples and carries on from them.
    next.Load();
    const auto& samples = next.History().Find("C:")->samples;
    ASSERT_EQ(samples.size(), 4u);
    EXPECT_EQ(samples.back().free, 20 * kGb);
    std::filesystem::remove_all(folder);
}

TEST(FreeHistoryText, DaysFromTwoDaysOnHoursFromTwoHours) {
    const struct {
        int64_t seconds;
        const char* text;
    } cases[] = {{0, "less than two hours left"},
                 {119 * 60, "less than two hours left"},
                 {2 * kHour, "about 2 hours left"},
                 {150 * 60, "about 3 hours left"},
                 {47 * kHour + 59 * 60, "about 47 hours left"},
                 {48 * kHour, "about 2 days left"},
                 {(3 * 24 + 23) * kHour, "about 3 days left"},
                 {400 * 24 * kHour, "about 400 days left"}};
    for (const auto& c : cases)
        EXPECT_EQ(TimeLeftText(FullEstimate{c.seconds, 0}, TrendTexts{}), c.text) << c.seconds;
    TrendTexts translated;
    // Setting only the days text replaces that wording, and %1 takes the count of days.
    translated.days = "noch etwa %1 Tage";
    EXPECT_EQ(TimeLeftText(FullEstimate{5 * 24 * kHour, 0}, translated), "noch etwa 5 Tage");
}

}  // namespace
}  // namespace vx
