// What the real program does when the world fails under it: the settings key deleted or made
// unreadable while it runs, a network drive that never answers when it exits.
#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include "core/utf.h"
#include "drive_fixture.h"

namespace vx::e2e {
namespace {

// Sets the settings key's access list, written as SDDL; true when set.
bool SetAccess(const wchar_t* sddl) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, Widen(std::string(kSettingsKey)).c_str(), 0, WRITE_DAC, &key) !=
        ERROR_SUCCESS)
        return false;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const BOOL made =
        ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &descriptor, nullptr);
    const bool set = made && RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, descriptor) == ERROR_SUCCESS;
    if (descriptor) LocalFree(descriptor);
    RegCloseKey(key);
    return set;
}

// Reading denied to Everyone, its owner included; all else allowed.
bool DenyReading() {
    return SetAccess(L"D:P(D;;0x20019;;;WD)(A;;KA;;;WD)");
}

class FaultsTest : public DrivesTest {
protected:
    void TearDown() override {
        SetAccess(L"D:(A;;KA;;;WD)");  // whatever a test left, the next one can clear the key
        DrivesTest::TearDown();
    }
};

bool Readable() {
    HKEY key = nullptr;
    const LSTATUS status =
        RegOpenKeyExW(HKEY_CURRENT_USER, Widen(std::string(kSettingsKey)).c_str(), 0, KEY_READ, &key);
    if (status == ERROR_SUCCESS) RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

TEST_F(FaultsTest, ASettingsKeyDeletedWhileTheProgramRunsIsWrittenAgainOnClose) {
    settings.WriteInteger(kSettingsKey, "UpdateInterval", 7);
    settings.WriteInteger(kSettingsKey, "ShowIn", 2);
    Process monitor;
    HWND window = Start(monitor);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(settings.DeleteKeyTree(kSettingsKey));
    ASSERT_FALSE(settings.KeyExists(kSettingsKey));
    ASSERT_TRUE(Close(window, monitor));
    EXPECT_EQ(ReadInteger(settings, kSettingsKey, "UpdateInterval"), 7)
        << "what the program held, not defaults";
    EXPECT_EQ(ReadInteger(settings, kSettingsKey, "ShowIn"), 2);
    EXPECT_EQ(ReadString(settings, kSettingsKey, "TempFilesExts").substr(0, 7), " *.bak,");
}

TEST_F(FaultsTest, ASettingsKeyMadeUnreadableWhileTheProgramRunsIsReadableAgainAfterClose) {
    settings.WriteInteger(kSettingsKey, "UpdateInterval", 7);
    Process monitor;
    HWND window = Start(monitor);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(DenyReading());
    if (Readable()) {
        ASSERT_TRUE(Close(window, monitor));
        GTEST_SKIP()
            << "Wine does not honour a registry key's security descriptor here: the key stays readable";
    }
    ASSERT_TRUE(Close(window, monitor));
    EXPECT_TRUE(Readable()) << "the next start would read nothing but defaults";
    EXPECT_EQ(ReadInteger(settings, kSettingsKey, "UpdateInterval"), 7);
}

TEST_F(FaultsTest, ANetworkDriveThatNeverAnswersDoesNotHoldTheExit) {
    VX_REQUIRE_SCRIPTED_VOLUMES();
    settings.WriteString(kSettingsKey, "EnabledDisks", "F:\r\nN:\r\n");
    settings.WriteString(kSettingsKey, "DisabledDisks", "A:\r\nC:\r\nD:\r\nE:\r\nZ:\r\n");
    settings.WriteInteger(kSettingsKey, "UpdateInterval", 2);
    Process monitor;
    HWND window = Start(monitor);
    ASSERT_NE(window, nullptr);
    SetLever("network", "hang", true);
    ASSERT_TRUE(WaitUntil(
        [] {
            return GetFileAttributesW(ControlFile("network", "waiting").c_str()) != INVALID_FILE_ATTRIBUTES;
        },
        10000))
        << "the network thread never asked";
    // Settings changed behind the program's back: only its save on exit brings them back.
    settings.WriteInteger(kSettingsKey, "UpdateInterval", 99);
    const ULONGLONG closing = GetTickCount64();
    PostMessageW(window, WM_CLOSE, 0, 0);
    const bool ended = monitor.WaitForExit(2000);
    const ULONGLONG took = GetTickCount64() - closing;
    SetLever("network", "hang", false);
    ASSERT_TRUE(ended) << "still running after " << took << " ms";
    EXPECT_EQ(ReadInteger(settings, kSettingsKey, "UpdateInterval"), 2);
    EXPECT_EQ(ReadString(settings, kSettingsKey, "EnabledDisks"), "F:\r\nN:\r\n");
}

}  // namespace
}  // namespace vx::e2e
