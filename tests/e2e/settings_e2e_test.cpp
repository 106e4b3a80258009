// What the real program reads from and writes to the settings key.
#include "e2e_fixture.h"

namespace vx::e2e {
namespace {

using SettingsTest = MonitorTest;

// Every value is compared with its default; the window's placement is compared with the rectangle
// taken while it was shown.
TEST_F(SettingsTest, CloseWritesEveryValueWithItsType) {
    Process monitor;
    HWND window = Start(monitor);
    ASSERT_NE(window, nullptr);
    RECT shown{};
    // The rectangle is read before Close, because the window is gone after it.
    GetWindowRect(window, &shown);
    ASSERT_TRUE(Close(window, monitor));

    ExpectEveryValueAtItsDefault(shown);
}

TEST_F(SettingsTest, StoredValuesComeBackAfterARun) {
    settings.WriteInteger(kSettingsKey, "ShowIn", 2);
    settings.WriteInteger(kSettingsKey, "UpArrowColor", 0x00ABCDEF);
    // Never holds (free space below 0 bytes); stored disarmed, it is armed again.
    settings.WriteString(kSettingsKey, "NtfConditions", "1|Vantorix|0|0|C:|0|0|2|as the user made it|");
    settings.WriteString(kSettingsKey, "FoldersList", "C:\\Data\r\n\\\\server\\share");
    settings.WriteString(kSettingsKey, "ToolsString", "tools as the user made them");
    settings.WriteInteger(kSettingsKey, "StickerView", 1);
    Process monitor;
    HWND window = Start(monitor);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Close(window, monitor));
    EXPECT_EQ(ReadInteger(settings, kSettingsKey, "ShowIn"), 2);
    EXPECT_EQ(ReadInteger(settings, kSettingsKey, "UpArrowColor"), 0x00ABCDEF);
    // The written and read strings differ only in the seventh |-separated field, 0 before and 1
    // after.
    EXPECT_EQ(ReadString(settings, kSettingsKey, "NtfConditions"), "1|Vantorix|0|0|C:|0|1|2|as the user made it|");
    EXPECT_EQ(ReadString(settings, kSettingsKey, "FoldersList"), "C:\\Data\r\n\\\\server\\share");
    EXPECT_EQ(ReadString(settings, kSettingsKey, "ToolsString"), "tools as the user made them");
    // ViewMode is never written here, yet it comes back as 1 along with StickerView.
    EXPECT_EQ(ReadInteger(settings, kSettingsKey, "ViewMode"), 1);
    EXPECT_EQ(ReadInteger(settings, kSettingsKey, "StickerView"), 1);
}

TEST_F(SettingsTest, TransparencyOutsideTheRangeOpensOpaque) {
    struct Case {
        int stored;
        BYTE alpha;
    };
    // 250 and -7 are out of range and open opaque (255). 50 gives 128, half of 255 rounded up, and
    // 100 gives 255.
    for (const Case c : {Case{250, 255}, Case{-7, 255}, Case{50, 128}, Case{100, 255}}) {
        settings.WriteInteger(kSettingsKey, "Transparency", c.stored);
        Process monitor;
        HWND window = Start(monitor);
        ASSERT_NE(window, nullptr);
        BYTE alpha = 0;
        DWORD flags = 0;
        ASSERT_TRUE(GetLayeredWindowAttributes(window, nullptr, &alpha, &flags));
        EXPECT_TRUE(flags & LWA_ALPHA);
        EXPECT_EQ(alpha, c.alpha) << "Transparency " << c.stored;
        ASSERT_TRUE(Close(window, monitor));
        // An opaque window stores 100 whatever was read; 50 is stored as it was.
        EXPECT_EQ(ReadInteger(settings, kSettingsKey, "Transparency"), c.alpha == 255 ? 100 : c.stored);
    }
}

TEST_F(SettingsTest, StoredMinusOnePositionCentresTheWindow) {
    settings.WriteInteger(kSettingsKey, "Left", -1);
    settings.WriteInteger(kSettingsKey, "Top", -1);
    Process monitor;
    HWND window = Start(monitor);
    ASSERT_NE(window, nullptr);
    RECT rect;
    GetWindowRect(window, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    // The window is centred across and a quarter down, e.g. a 1920x1080 screen and a 400x300
    // window give left 760 and top 195.
    EXPECT_EQ(rect.left, (GetSystemMetrics(SM_CXSCREEN) - width) / 2);
    EXPECT_EQ(rect.top, (GetSystemMetrics(SM_CYSCREEN) - height) / 4);
}

TEST_F(SettingsTest, StoredPositionIsUsedAndTheMovedOneSaved) {
    settings.WriteInteger(kSettingsKey, "Left", 100);
    settings.WriteInteger(kSettingsKey, "Top", 150);
    Process monitor;
    HWND window = Start(monitor);
    ASSERT_NE(window, nullptr);
    RECT rect;
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.left, 100);
    EXPECT_EQ(rect.top, 150);
    // Only the place changes; the size and z-order are kept, so Close must store the new place.
    SetWindowPos(window, nullptr, 220, 330, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ASSERT_TRUE(Close(window, monitor));
    EXPECT_EQ(ReadInteger(settings, kSettingsKey, "Left"), 220);
    EXPECT_EQ(ReadInteger(settings, kSettingsKey, "Top"), 330);
}

TEST_F(SettingsTest, StayOnTopDecidesTheTopmostStyle) {
    for (const int stayOnTop : {1, 0}) {
        settings.WriteInteger(kSettingsKey, "StayOnTop", stayOnTop);
        Process monitor;
        HWND window = Start(monitor);
        ASSERT_NE(window, nullptr);
        // The style is polled, because the topmost state may be set after the window appears.
        EXPECT_TRUE(WaitUntil(
            [&] {
                const bool topmost = (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
                return topmost == (stayOnTop == 1);
            },
            5000))
            << "StayOnTop " << stayOnTop;
        ASSERT_TRUE(Close(window, monitor));
    }
}

TEST_F(SettingsTest, GarbageSettingsStartWithoutACrash) {
    // 300,000 characters, used below for several strings.
    const std::string huge(300000, 'Q');
    settings.WriteString(kSettingsKey, "ShowFree", "not a number");
    settings.WriteBinary(kSettingsKey, "ShowTotal", {1, 2, 3, 4, 5, 6, 7, 8, 9});
    settings.WriteString(kSettingsKey, "Top", huge);
    settings.WriteString(kSettingsKey, "Left", "");
    settings.WriteInteger(kSettingsKey, "TempFilesExts", 12);
    settings.WriteString(kSettingsKey, "CurrentLanguage", huge);
    settings.WriteString(kSettingsKey, "EnabledDisks", std::string(20000, '\n'));
    settings.WriteString(kSettingsKey, "TrayDisks", "\"unterminated,,,  ,");
    settings.WriteBinary(kSettingsKey, "TipOfDayDate", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    settings.WriteString(kSettingsKey, "StayOnTopShortCut", huge);
    settings.WriteInteger(kSettingsKey, "HideToTrayShortCut", 3);
    settings.WriteString(kSettingsKey, "Transparency", "50");
    settings.WriteInteger(kSettingsKey, "ViewMode", -99);
    settings.WriteInteger(kSettingsKey, "ShowIn", 9);
    settings.WriteInteger(kSettingsKey, "UpdateInterval", 1);
    settings.WriteInteger(kSettingsKey, "StickerFontSize", -32768);
    for (int i = 0; i < 7; ++i) settings.WriteInteger(kSettingsKey, "Column_" + std::to_string(i), -500 - i);
    settings.WriteString(kSettingsKey, "PieLabelFont.FontName", huge);
    settings.WriteString(kSettingsKey, "PieLabelFont.Size", "big");

    Process monitor;
    HWND window = Start(monitor);
    ASSERT_NE(window, nullptr);
    RECT rect;
    GetWindowRect(window, &rect);
    // The position values are not integers, so the window opens where a first start would place
    // it.
    EXPECT_EQ(rect.left, FirstStartLeft(rect));  // wrong-typed position: default place
    ASSERT_TRUE(Close(window, monitor));
    // Exit code 0 tells a normal close from a crash.
    EXPECT_EQ(monitor.ExitCode(), 0u);

    // Wrong-typed values were replaced by their defaults, with the right type.
    EXPECT_EQ(ReadInteger(settings, kSettingsKey, "ShowFree"), 1);
    EXPECT_EQ(ReadInteger(settings, kSettingsKey, "ShowTotal"), 1);
    EXPECT_EQ(ValueType(settings, kSettingsKey, "Top"), RegType::Integer);
    // An integer written where a string belongs is replaced by the default masks, which begin "
    // *.bak".
    EXPECT_EQ(ReadString(settings, kSettingsKey, "TempFilesExts").substr(0, 6), " *.bak");
    EXPECT_EQ(ReadString(settings, kSettingsKey, "HideToTrayShortCut"), "Ctrl+F11");
    EXPECT_EQ(ReadString(settings, kSettingsKey, "StayOnTopShortCut"), "");
    EXPECT_EQ(ReadInteger(settings, kSettingsKey, "Transparency"), 100);
    EXPECT_EQ(ReadInteger(settings, kSettingsKey, "PieLabelFont.Size"), 10);
    // Values that other parts have rules for are kept as they were.
    EXPECT_EQ(ReadInteger(settings, kSettingsKey, "ShowIn"), 9);
    EXPECT_EQ(ReadInteger(settings, kSettingsKey, "UpdateInterval"), 1);
    EXPECT_EQ(ReadInteger(settings, kSettingsKey, "ViewMode"), -99);
    EXPECT_EQ(ReadInteger(settings, kSettingsKey, "Column_6"), -506);
    EXPECT_EQ(ReadString(settings, kSettingsKey, "CurrentLanguage").size(), huge.size());
}

}  // namespace
}  // namespace vx::e2e
