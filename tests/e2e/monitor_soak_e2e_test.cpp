// The monitor left running: refreshes every second, two conditions that fire and arm again, the
// network drive failing, hanging and coming back, a stick plugged in and out, minute after
// minute. What the process holds (handles, GDI and USER objects, memory) is sampled after every
// minute and must not grow.
//
// Time runs faster under the program's test switch VX_TEST_TIME_SCALE, so that a minute of ticks
// takes three seconds here. VX_SOAK_MINUTES (default 5) sets how many minutes, VX_SOAK_SCALE
// (default 20, at most 100) the speed-up; bench/soak.sh runs an hour.
#include <windows.h>

#include <dbt.h>

#include <algorithm>
#include <cstdio>

#include "core/text.h"
#include "core/utf.h"
#include "disks/update_cycle.h"
#include "drive_fixture.h"
#include "platform/win/files_win.h"
#include "process_resources.h"

namespace vx::e2e {
namespace {

int EnvironmentNumber(const wchar_t* name, int fallback, int low, int high) {
    wchar_t text[32] = {};
    const DWORD length = GetEnvironmentVariableW(name, text, 32);
    if (length == 0 || length >= 32) return fallback;
    const auto number = ParseWhole<int>(Narrow(text));
    return number && *number >= low && *number <= high ? *number : fallback;
}

// While it lives, monitors started from here run their timer `scale` times faster.
class FastClock {
public:
    explicit FastClock(int scale) {
        SetEnvironmentVariableW(Widen(kTestTimeScaleSwitch).c_str(), std::to_wstring(scale).c_str());
    }
    ~FastClock() { SetEnvironmentVariableW(Widen(kTestTimeScaleSwitch).c_str(), nullptr); }
    FastClock(const FastClock&) = delete;
    FastClock& operator=(const FastClock&) = delete;
};

// The diagnostic trace's lines that say a notification went to the event log.
size_t EventLogEntries() {
    size_t found = 0;
    for (const auto& line : SplitLines(ReadWholeFile(L"c:\\vx.log").value_or("")))
        if (line.find("Event log entry") != std::string::npos) ++found;
    return found;
}

class MonitorSoakTest : public DrivesTest {
protected:
    void SetUp() override {
        DrivesTest::SetUp();
        DefineDrive(L'g', 0, "");
        settings.WriteInteger(kSettingsKey, "Left", 100);
        settings.WriteInteger(kSettingsKey, "Top", 100);
        settings.WriteInteger(kSettingsKey, "UpdateInterval", 1);
        settings.WriteInteger(kSettingsKey, "ShowLabels", 1);
        settings.WriteString(kSettingsKey, "EnabledDisks", "C:\r\nE:\r\nF:\r\nN:\r\nG:\r\n");
        settings.WriteString(kSettingsKey, "DisabledDisks", "A:\r\nD:\r\nZ:\r\n");
        // Tray icons drawn afresh at every refresh: free space of E:, share of N:.
        settings.WriteString(kSettingsKey, "TrayDisks", "E:1,N:0");
        // Both hold at every check while their drive answers: they fire, arm at the next check and
        // fire again. The event log way leaves no window behind.
        settings.WriteString(kSettingsKey, "NtfConditions",
                             "5|soak C:|0|0|C:|9223372036854775807|1|2|local|"
                             "5|soak N:|0|0|N:|9223372036854775807|1|2|network|");
    }
    void TearDown() override {
        DefineDrive(L'g', 0, "");
        DrivesTest::TearDown();
    }
};

TEST_F(MonitorSoakTest, NothingTheProcessHoldsGrowsMinuteAfterMinute) {
    VX_REQUIRE_SCRIPTED_VOLUMES();
    ASSERT_FALSE(PlugFolder().empty()) << "the test prefix has no folder to plug in";
    const int minutes = EnvironmentNumber(L"VX_SOAK_MINUTES", 5, 3, 600);
    const int scale = EnvironmentNumber(L"VX_SOAK_SCALE", 20, 2, 100);
    const DWORD minuteMs = 60 * static_cast<DWORD>(TickPeriodMs(std::to_string(scale)));

    Process monitor;
    {
        FastClock clock(scale);
        ASSERT_NE(Start(monitor, L"/L"), nullptr);
    }
    HWND window = WaitForMonitorWindow(monitor.Id());
    ASSERT_NE(window, nullptr);

    std::printf("soak: %d minutes, a tick every %d ms, a minute every %lu ms\n", minutes,
                TickPeriodMs(std::to_string(scale)), static_cast<unsigned long>(minuteMs));
    std::printf("minute  handles  gdi  user  private KB  working set KB  event log entries\n");
    std::vector<ProcessResources> samples;
    const ULONGLONG started = GetTickCount64();
    for (int minute = 0; minute < minutes && monitor.Running(); ++minute) {
        const ULONGLONG minuteEnd = started + static_cast<ULONGLONG>(minute + 1) * minuteMs;
        // One thing happens in each minute, in a cycle of six.
        switch (minute % 6) {
            case 0:
                SetFigures("usb", 17179869184LL, 3435973837LL - minute * 1048576LL,
                           3435973837LL - minute * 1048576LL);
                DefineDrive(L'g', DRIVE_REMOVABLE, PlugFolder());
                AnnounceVolume(L'g', DBT_DEVICEARRIVAL);
                break;
            case 1:
                DefineDrive(L'g', 0, "");
                AnnounceVolume(L'g', DBT_DEVICEREMOVECOMPLETE);
                break;
            case 2:
                SetLever("network", "fail", true);
                break;
            case 3:
                SetLever("network", "fail", false);
                break;
            case 4:
                SetLever("network", "hang", true);
                break;
            case 5:
                SetLever("network", "hang", false);
                break;
        }
        const ULONGLONG now = GetTickCount64();
        if (now < minuteEnd) Sleep(static_cast<DWORD>(minuteEnd - now));
        samples.push_back(SampleProcess(monitor.Handle()));
        const ProcessResources& s = samples.back();
        std::printf("%6d  %7ld  %3ld  %4ld  %10lld  %14lld  %zu\n", minute + 1, s.handles, s.gdiObjects,
                    s.userObjects, static_cast<long long>(s.privateBytes / 1024),
                    static_cast<long long>(s.workingSet / 1024), EventLogEntries());
        std::fflush(stdout);
    }
    SetLever("network", "hang", false);
    ASSERT_TRUE(monitor.Running()) << "the monitor ended during the soak";
    ASSERT_EQ(samples.size(), static_cast<size_t>(minutes));
    const double realSeconds = static_cast<double>(GetTickCount64() - started) / 1000.0;
    const size_t fired = EventLogEntries();
    std::printf(
        "soak: %.1f s of real time, %zu notifications (%.0f %% of one every other tick); counted with %s\n",
        realSeconds, fired, 100.0 * static_cast<double>(fired) / (minutes * 30.0),
        samples.back().how.c_str());
    std::fflush(stdout);

    // The drive list, icons and caches settle in the first minutes (the stick's first arrival,
    // the first hang); from then on nothing may grow beyond a little slack.
    const size_t settled = std::min<size_t>(2, samples.size() - 2);
    const ProcessResources& base = samples[settled];
    ProcessResources most = base;
    for (size_t i = settled; i < samples.size(); ++i) {
        most.handles = std::max(most.handles, samples[i].handles);
        most.gdiObjects = std::max(most.gdiObjects, samples[i].gdiObjects);
        most.userObjects = std::max(most.userObjects, samples[i].userObjects);
        most.privateBytes = std::max(most.privateBytes, samples[i].privateBytes);
    }
    EXPECT_GE(base.handles, 0);
    EXPECT_GE(base.gdiObjects, 0);
    EXPECT_GE(base.userObjects, 0);
    EXPECT_GT(base.privateBytes, 0);
    // A leak of one handle, object or window per refresh would add 60 a minute.
    EXPECT_LE(most.handles, base.handles + 10);
    EXPECT_LE(most.gdiObjects, base.gdiObjects + 10);
    EXPECT_LE(most.userObjects, base.userObjects + 5);
    EXPECT_LE(most.privateBytes, base.privateBytes + 4 * 1024 * 1024);
    // C: fires at every other check (and N: while it answers): thirty or more a minute when the
    // timer keeps up. A busy machine slows the timer, but a condition that stopped arming again, or
    // checks that stopped, would leave far fewer than one a minute.
    EXPECT_GE(fired, static_cast<size_t>(minutes) * 3) << "the conditions stopped firing";

    EXPECT_TRUE(Close(window, monitor)) << "the monitor did not end after the soak";
}

}  // namespace
}  // namespace vx::e2e
