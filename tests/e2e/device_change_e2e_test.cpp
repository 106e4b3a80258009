// Plugging and unplugging a drive while the monitor runs. Wine's drive manager adds and removes
// drives as winecfg does, and tells every window of the arrival or removal of the volume.
#include <windows.h>

#include <dbt.h>

#include "drive_fixture.h"

namespace vx::e2e {
namespace {

using DeviceChangeTest = DrivesTest;

TEST_F(DeviceChangeTest, PluggingAndUnpluggingAStickRebuildsTheList) {
    ASSERT_FALSE(PlugFolder().empty()) << "the test prefix has no folder to plug in";
    DefineDrive(L'g', 0, "");
    // A long interval: no refresh can bring the drive in, only the device messages.
    settings.WriteInteger(kSettingsKey, "UpdateInterval", 600);
    Process monitor;
    HWND window = Start(monitor);
    ASSERT_NE(window, nullptr);
    RemoteListView list(ListViewIn(window));
    ASSERT_EQ(RowOf(list, L"G:"), -1);

    ASSERT_TRUE(DefineDrive(L'g', DRIVE_REMOVABLE, PlugFolder()));
    ASSERT_TRUE(GetLogicalDrives() & (1u << 6)) << "the drive manager did not add G:";
    ASSERT_EQ(GetDriveTypeW(L"G:\\"), static_cast<UINT>(DRIVE_REMOVABLE));
    AnnounceVolume(L'g', DBT_DEVICEARRIVAL);
    EXPECT_TRUE(WaitUntil([&] { return RowOf(list, L"G:") >= 0; }, 10000)) << "the new stick has no row";

    ASSERT_TRUE(DefineDrive(L'g', 0, ""));
    AnnounceVolume(L'g', DBT_DEVICEREMOVECOMPLETE);
    EXPECT_TRUE(WaitUntil([&] { return RowOf(list, L"G:") == -1; }, 10000)) << "the row of the stick stayed";
    EXPECT_GE(RowOf(list, L"C:"), 0);
}

// Plugging while the monitor refreshes as fast as it can and draws its tray icons at every
// refresh: the device messages are sent, so they also arrive while a refresh waits in the tray's
// and the shell's calls, and must not rebuild the drive list under that refresh.
TEST_F(DeviceChangeTest, PluggingDuringRefreshesLeavesTheMonitorRunning) {
    ASSERT_FALSE(PlugFolder().empty()) << "the test prefix has no folder to plug in";
    DefineDrive(L'g', 0, "");
    settings.WriteInteger(kSettingsKey, "UpdateInterval", 1);
    settings.WriteString(kSettingsKey, "EnabledDisks", "C:\r\nE:\r\nF:\r\nG:\r\n");
    settings.WriteString(kSettingsKey, "TrayDisks", "C:1,E:1,F:0,G:1");
    Process monitor;
    SetEnvironmentVariableW(L"VX_TEST_TIME_SCALE", L"100");
    HWND window = Start(monitor);
    SetEnvironmentVariableW(L"VX_TEST_TIME_SCALE", nullptr);
    ASSERT_NE(window, nullptr);
    for (int i = 0; i < 200 && monitor.Running(); ++i) {
        const bool plugged = i % 2 == 0;
        DefineDrive(L'g', DRIVE_REMOVABLE, plugged ? PlugFolder() : "");
        AnnounceVolume(L'g', plugged ? DBT_DEVICEARRIVAL : DBT_DEVICEREMOVECOMPLETE);
    }
    DefineDrive(L'g', 0, "");
    ASSERT_TRUE(monitor.Running()) << "the monitor ended while drives came and went";
    RemoteListView list(ListViewIn(window));
    EXPECT_TRUE(WaitUntil([&] { return RowOf(list, L"G:") == -1 && RowOf(list, L"C:") >= 0; }, 10000));
    EXPECT_TRUE(Close(window, monitor));
}

}  // namespace
}  // namespace vx::e2e
