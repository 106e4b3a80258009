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

}  // namespace
}  // namespace vx::e2e
