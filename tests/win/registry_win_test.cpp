/*
 * Exercises WinRegistry in the current user's hive under a test key that SetUp and TearDown delete
 * as a whole tree, so each test starts with no key. Writes go through the object's methods. Reads
 * go through free helpers that take the registry object and return -1 or an empty string for
 * values that are missing or of another type. One test writes values with raw Win32 calls to cover
 * stored forms the object has no writer for here. The last test runs LoadOptions and SaveOptions
 * against the real registry.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/win/registry_win.h"
#include "settings/options.h"

namespace vx {
namespace {

constexpr char kTestKey[] = "SOFTWARE\\Brelling\\VantorixTests";

class WinRegistryTest : public ::testing::Test {
protected:
    void SetUp() override { reg.DeleteKeyTree(kTestKey); }
    void TearDown() override { reg.DeleteKeyTree(kTestKey); }
    WinRegistry reg{Hive::CurrentUser};
};

TEST_F(WinRegistryTest, WritesAndReadsEveryType) {
    // A non-ASCII UTF-8 string must come back byte for byte through the wide-character registry
    // calls.
    ASSERT_TRUE(reg.WriteString(kTestKey, "Text", "Gr\xC3\xBC\xC3\x9F \xE6\x97\xA5\xE6\x9C\xAC"));
    ASSERT_TRUE(reg.WriteInteger(kTestKey, "Number", -123456));
    ASSERT_TRUE(reg.WriteBinary(kTestKey, "Bytes", {0, 1, 2, 255}));
    ASSERT_TRUE(reg.WriteString(kTestKey, "Empty", ""));
    EXPECT_EQ(ReadString(reg, kTestKey, "Text"), "Gr\xC3\xBC\xC3\x9F \xE6\x97\xA5\xE6\x9C\xAC");
    EXPECT_EQ(ReadInteger(reg, kTestKey, "Number"), -123456);
    EXPECT_EQ(ReadBinary(reg, kTestKey, "Bytes"), (std::vector<uint8_t>{0, 1, 2, 255}));
    EXPECT_EQ(ValueType(reg, kTestKey, "Bytes"), RegType::Binary);
    // An empty string value exists and reads as "", unlike a missing value.
    EXPECT_TRUE(ValueExists(reg, kTestKey, "Empty"));
    EXPECT_EQ(ReadString(reg, kTestKey, "Empty"), "");
}

TEST_F(WinRegistryTest, MissingValuesAndOtherTypes) {
    EXPECT_EQ(ReadInteger(reg, kTestKey, "Nothing"), -1);
    EXPECT_EQ(ReadString(reg, kTestKey, "Nothing"), "");
    EXPECT_FALSE(ValueExists(reg, kTestKey, "Nothing"));
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"SOFTWARE\\Brelling\\VantorixTests", 0, nullptr, 0,
                              KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const wchar_t expand[] = L"%TEMP%\\x";
    // sizeof covers the terminating null, so this is a normally terminated expandable string. It
    // must read back unexpanded.
    RegSetValueExW(key, L"Expand", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(expand), sizeof(expand));
    // A string stored without its terminator, as some tools write them.
    RegSetValueExW(key, L"NoTerminator", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"abc"),
                   3 * sizeof(wchar_t));
    const unsigned long long big = 5;
    RegSetValueExW(key, L"Qword", 0, REG_QWORD, reinterpret_cast<const BYTE*>(&big), sizeof(big));
    RegCloseKey(key);
    EXPECT_EQ(ValueType(reg, kTestKey, "Expand"), RegType::ExpandString);
    EXPECT_EQ(ReadString(reg, kTestKey, "Expand"), "%TEMP%\\x");
    EXPECT_EQ(ReadString(reg, kTestKey, "NoTerminator"), "abc");
    EXPECT_EQ(ValueType(reg, kTestKey, "Qword"), RegType::Other);
    // A QWORD is neither read as an integer nor as 5; ReadInteger gives -1 as for a missing value.
    EXPECT_EQ(ReadInteger(reg, kTestKey, "Qword"), -1);
}

TEST_F(WinRegistryTest, NamesAreCaseInsensitive) {
    ASSERT_TRUE(reg.WriteInteger(kTestKey, "visible", 1));
    // The key path and value name differ only in case, so this overwrites the same value: one name
    // remains, holding 0.
    ASSERT_TRUE(reg.WriteInteger("software\\brelling\\vantoRIXtests", "Visible", 0));
    EXPECT_EQ(reg.ValueNames(kTestKey).size(), 1u);
    EXPECT_EQ(ReadInteger(reg, kTestKey, "VISIBLE"), 0);
}

TEST_F(WinRegistryTest, DeletesAKeyTreeDepthFirst) {
    const std::string deep = std::string(kTestKey) + "\\A\\B\\C\\D";
    ASSERT_TRUE(reg.WriteInteger(deep, "x", 1));
    ASSERT_TRUE(reg.WriteInteger(std::string(kTestKey) + "\\A\\Other", "y", 2));
    ASSERT_TRUE(reg.WriteInteger(kTestKey, "z", 3));
    // Only "A" is a subkey of the test key; "z" is a value, and deeper keys are not listed.
    EXPECT_EQ(reg.SubKeyNames(kTestKey), std::vector<std::string>{"A"});
    EXPECT_TRUE(reg.DeleteKeyTree(kTestKey));
    EXPECT_FALSE(reg.KeyExists(kTestKey));
    // Only the named tree goes; its parent key stays.
    EXPECT_TRUE(reg.KeyExists("SOFTWARE\\Brelling"));
    // Deleting a key that no longer exists reports failure.
    EXPECT_FALSE(reg.DeleteKeyTree(kTestKey));
}

TEST_F(WinRegistryTest, SettingsRoundTripThroughTheRealRegistry) {
    Options o;
    // The key is empty at this point, so o holds whatever LoadOptions sets when values are
    // missing.
    LoadOptions(reg, o, LoadContext{}, kTestKey);
    o.TrayDisks = {"C:0"};
    o.EnabledDisks = {"C:", "D:"};
    o.TipOfDayDate = 46367.5;
    o.CurrentLanguage = "vx_\xD1\x80\xD1\x83.int";
    ASSERT_TRUE(SaveOptions(reg, o, kTestKey));

    // The stored types are what other programs and older versions expect.
    EXPECT_EQ(ValueType(reg, kTestKey, "TipOfDayDate"), RegType::Binary);
    // The fractional number is stored as its 8 raw bytes and must read back exactly equal.
    EXPECT_EQ(ReadBinary(reg, kTestKey, "TipOfDayDate").size(), 8u);
    EXPECT_EQ(ValueType(reg, kTestKey, "ShowFree"), RegType::Integer);
    EXPECT_EQ(ValueType(reg, kTestKey, "StayOnTopShortCut"), RegType::String);
    EXPECT_EQ(ReadString(reg, kTestKey, "TempFilesExts").substr(0, 7), " *.bak,");
    // Each list entry is followed by CR LF, the last one included.
    EXPECT_EQ(ReadString(reg, kTestKey, "EnabledDisks"), "C:\r\nD:\r\n");
    // 73 is the number of values SaveOptions writes. Adding or dropping a setting changes it.
    EXPECT_EQ(reg.ValueNames(kTestKey).size(), 73u);

    Options back;
    LoadOptions(reg, back, LoadContext{}, kTestKey);
    EXPECT_EQ(back.TipOfDayDate, 46367.5);
    EXPECT_EQ(back.CurrentLanguage, o.CurrentLanguage);
    EXPECT_EQ(back.TrayDisks, o.TrayDisks);
    EXPECT_EQ(back.EnabledDisks, o.EnabledDisks);
}

}  // namespace
}  // namespace vx
