// The checks shared by the tests that start from an empty settings key.
#include <algorithm>
#include <cstring>

#include "control_ids.h"
#include "e2e_fixture.h"

namespace vx::e2e {

// The smaller of two bounds: the screen width less 370, and the work area's right edge less the
// window's width. With a 1920-pixel screen and work area, a 300-pixel window gives min(1550, 1620)
// = 1550. A 500-pixel window gives min(1550, 1420) = 1420.
LONG MonitorTest::FirstStartLeft(const RECT& window) {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return std::min<LONG>(GetSystemMetrics(SM_CXSCREEN) - 370, work.right - (window.right - window.left));
}

HWND MonitorTest::WaitForTopWindow(const wchar_t* className, DWORD processId, DWORD milliseconds) {
    return e2e::WaitForTopWindow(
        className,
        [&](HWND window) {
            // A processId of 0 accepts a window of any process. Hidden windows are never taken.
            return IsWindowVisible(window) && (processId == 0 || WindowProcessId(window) == processId);
        },
        milliseconds);
}

bool MonitorTest::AnswerFirstStart(bool sticker, DWORD processId) {
    HWND dialog = WaitForTopWindow(L"TdlgInitial", processId);
    if (!dialog) return false;
    // Picks the sticker or the classic radio button by the flag. Control ids are looked up by name
    // for the first-start dialog.
    HWND choice = GetDlgItem(dialog, ControlIdOf(Dialog::Initial, sticker ? "rbSticker" : "rbClassic"));
    HWND ok = GetDlgItem(dialog, ControlIdOf(Dialog::Initial, "btnOK"));
    if (!choice || !ok) return false;
    // The radio button is clicked with SendMessage, so it is checked before OK is pressed.
    SendMessageW(choice, BM_CLICK, 0, 0);
    // OK is posted, not sent, so this call does not wait for the dialog's own handling of the
    // click.
    PostMessageW(ok, BM_CLICK, 0, 0);
    // The answer counts once the dialog is destroyed or hidden.
    return WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); });
}

void MonitorTest::ExpectEveryValueAtItsDefault(const RECT& shown, bool tipShown) {
    // 73 values of the settings, "visible" and "Visible" being one, and "OnceStarted"; and
    // "TipsShowed" once the tips window has shown.
    const auto names = settings.ValueNames(kSettingsKey);
    // 74 names after a plain first run, or 75 when the tip of the day added TipsShowed.
    EXPECT_EQ(names.size(), tipShown ? 75u : 74u);
    int visibleNames = 0;
    // _stricmp ignores case, so "visible" and "Visible" both match. Exactly one such name must
    // exist.
    for (const auto& name : names) visibleNames += _stricmp(name.c_str(), "visible") == 0;
    EXPECT_EQ(visibleNames, 1);

    EXPECT_EQ(ReadString(settings, kSettingsKey, "TempFilesExts"),
              " *.bak, *.tmp, *.temp, *.$$$, *.@@@, *.~*, *.*~, *.---, *.chk, *.dmp, ~$*.*, *.___, *.ncb, "
              "thumbs.db");
    const auto date = ReadBinary(settings, kSettingsKey, "TipOfDayDate");
    ASSERT_EQ(date.size(), 8u);
    // The 8 stored bytes are taken as a double, the form in which the day is kept.
    double day;
    std::memcpy(&day, date.data(), 8);
    if (tipShown) {
        EXPECT_GT(day, 46000.0) << "the day the tip showed";
        EXPECT_EQ(ReadString(settings, kSettingsKey, "TipsShowed"), "TRUE");
    } else {
        // -1 is kept while no tip has ever shown.
        EXPECT_EQ(day, -1.0);
    }
    EXPECT_EQ(ReadInteger(settings, kSettingsKey, "Visible"), 1);
    // The left edge must equal the first-start rule for the window's own size, and the saved Left
    // must match it.
    EXPECT_EQ(shown.left, FirstStartLeft(shown));
    EXPECT_EQ(shown.top, 0);
    EXPECT_EQ(ReadInteger(settings, kSettingsKey, "Left"), shown.left);
    EXPECT_EQ(ReadInteger(settings, kSettingsKey, "Top"), 0);
    EXPECT_EQ(ReadInteger(settings, kSettingsKey, "LoadAtStartup"), 0);
    EXPECT_EQ(ReadInteger(settings, kSettingsKey, "OnceStarted"), 1);
    EXPECT_EQ(ReadInteger(settings, kSettingsKey, "Transparency"), 100);
    EXPECT_EQ(ReadString(settings, kSettingsKey, "StayOnTopShortCut"), "Ctrl+F12");
    EXPECT_EQ(ReadString(settings, kSettingsKey, "HideToTrayShortCut"), "Ctrl+F11");
    EXPECT_EQ(ReadString(settings, kSettingsKey, "CurrentLanguage"), "vx_en.int");
    EXPECT_EQ(ReadInteger(settings, kSettingsKey, "BarColor"), 0x0043E63A);
    EXPECT_EQ(ReadString(settings, kSettingsKey, "PieLabelFont.FontName"), "TAHOMA");
    // Widths of the shown columns are computed once and kept; hidden ones stay to be computed.
    for (int i : {0, 2, 4, 6})
        EXPECT_GT(ReadInteger(settings, kSettingsKey, "Column_" + std::to_string(i)), 0) << i;
    // Columns 1, 3 and 5 keep -1 until they are shown.
    for (int i : {1, 3, 5})
        EXPECT_EQ(ReadInteger(settings, kSettingsKey, "Column_" + std::to_string(i)), -1) << i;
    EXPECT_FALSE(ValueExists(settings, kSettingsKey, "UpArrowColor"));
    EXPECT_FALSE(ValueExists(settings, kSettingsKey, "StickerView"));
}

}  // namespace vx::e2e
