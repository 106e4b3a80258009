// Languages that read from right to left mirror the program's windows; the delivered Russian and
// Arabic files as people see them. The pictures land in build/screenshots/.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <utility>

#include "control_ids.h"
#include "core/utf.h"
#include "drive_fixture.h"
#include "intl/language_file.h"
#include "intl/language_state.h"
#include "intl/language_win.h"
#include "mainwindow/main_menus.h"
#include "mainwindow/main_messages.h"
#include "platform/win/files_win.h"
#include "platform/win/paths_win.h"
#include "results_reports.h"
#include "scan_windows.h"
#include "ui/menu_win.h"
#include "user_input.h"

namespace vx::e2e {
namespace {

constexpr int kPercentColumn = 5;  // Name, Label, Capacity, Used, Free, % Used

bool Mirrored(HWND window) {
    return (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
}

// A rectangle of a window's client area on the screen, whichever way the window reads.
RECT OnScreen(HWND window, RECT client) {
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    if (client.left > client.right) std::swap(client.left, client.right);
    return client;
}

COLORREF ScreenPixel(int x, int y) {
    HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return colour;
}

// The first and last column of the screen's area that hold dark pixels (text).
std::optional<std::pair<int, int>> InkSpan(const RECT& area) {
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return std::nullopt;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
    SelectObject(memory, previous);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    GetDIBits(memory, bitmap, 0, height, pixels.data(), &info, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    std::optional<std::pair<int, int>> span;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
            const int luminance = ((p >> 16) & 0xFF) * 3 + ((p >> 8) & 0xFF) * 6 + (p & 0xFF);
            if (luminance > 1000) continue;
            if (!span) span = std::make_pair(x, x);
            span->first = std::min(span->first, x);
            span->second = std::max(span->second, x);
        }
    }
    if (span) {
        span->first += area.left;
        span->second += area.left;
    }
    return span;
}

bool IsGreen(COLORREF c) {
    return GetGValue(c) > GetRValue(c) + 60 && GetGValue(c) > GetBValue(c) + 60;
}

POINT Middle(HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// The id the main window gives an item of its main menu: the form hands them out from 40000 in
// the order of the menu's design, before any other menu.
UINT MainMenuId(const std::string& name) {
    MenuSet menus;
    UINT next = 40000;
    menus.CreateBar(MainMenuDesign(), next);
    menus.OwnBar();
    const MenuItem* item = menus.Find(name);
    return item ? item->Id() : 0;
}

// A catalogue entry of a language file as the program shows it.
std::wstring CatalogueEntryOf(const std::string& fileBytes, size_t entry) {
    const auto lines = DecodeLanguageFile(fileBytes, 1, SystemAnsiCodePage(), DecodeSingleByte);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != "[Strings]" || i + 1 + entry >= lines.size()) continue;
        std::string text = lines[i + 1 + entry];
        if (text.rfind("---", 0) == 0) text.erase(0, 3);
        return Widen(text);
    }
    return {};
}

class MirroredWindows : public DrivesTest {
protected:
    void SetUp() override {
        DrivesTest::SetUp();
        // The classic list with a bar in every row: E: 80 %, F: 20 % and N: 96 % used.
        settings.WriteString(kSettingsKey, "EnabledDisks", "E:\r\nF:\r\nN:\r\n");
        settings.WriteString(kSettingsKey, "DisabledDisks", "A:\r\nC:\r\nD:\r\nZ:\r\n");
        for (const char* value : {"UseColors", "ShowLabels", "ShowTotal", "ShowOccuped", "ShowFree",
                                  "ShowPercents", "ShowUsedPercents"})
            settings.WriteInteger(kSettingsKey, value, 1);
        settings.WriteInteger(kSettingsKey, "ShowAvail", 0);
        settings.WriteInteger(kSettingsKey, "Left", 40);
        settings.WriteInteger(kSettingsKey, "Top", 40);
    }
    void TearDown() override {
        DrivesTest::TearDown();
        for (const auto& file : written) DeleteFileW(file.c_str());
    }
    // A language file in the program folder; `current` makes it the language of the next start.
    void PutLanguageFile(const std::string& name, const std::string& bytes, bool current = true) {
        const std::wstring path = ExeDirectoryWithSlash() + Widen(name);
        ASSERT_TRUE(WriteWholeFile(path, bytes));
        written.push_back(path);
        if (current) settings.WriteString(kSettingsKey, "CurrentLanguage", name);
    }
    // The monitor's visible main window once the figures of every row are in.
    HWND StartList(Process& monitor) {
        monitor = LaunchMonitor();
        HWND window = WaitForMainWindowOfClass(monitor.Id());
        if (!window) return nullptr;
        RemoteListView list(ListViewIn(window));
        if (!WaitUntil([&] { return list.RowCount() == 3 && list.Text(2, 2) != L"0"; }, 10000))
            return nullptr;
        return window;
    }
    // F10, as a user opens it; keys right after the start may come before the window takes them.
    static HWND OpenOptions(HWND window) {
        HWND dialog = nullptr;
        for (int attempt = 0; attempt < 3 && !dialog; ++attempt) {
            EXPECT_TRUE(BringToFront(window));
            PressKey(VK_F10);
            WaitUntil(
                [&] { return (dialog = FindWindowW(L"TdlgOptions", nullptr)) && IsWindowVisible(dialog); },
                3000);
        }
        return dialog;
    }
    static bool Gone(HWND window) { return !IsWindow(window) || !IsWindowVisible(window); }
    std::vector<std::wstring> written;
};

// The list reads from the side the language starts from: the drive names first, and the bars grow
// from there. Checked on the screen, in the pixels people see.
void ExpectListReadsFrom(HWND window, bool fromTheRight) {
    RemoteListView list(ListViewIn(window));
    const RECT name = OnScreen(list.Handle(), list.CellRect(1, 0));
    const RECT percent = OnScreen(list.Handle(), list.CellRect(1, kPercentColumn));
    EXPECT_EQ(name.left > percent.left, fromTheRight) << "the name column leads";
    // F: is 20 % used: a short green bar at the leading edge of its cell, none at the far end.
    const int y = (percent.top + percent.bottom) / 2 + 2;
    const int width = percent.right - percent.left;
    const int nearLead = fromTheRight ? percent.right - 5 : percent.left + 5;
    const int farEnd = fromTheRight ? percent.left + width / 3 : percent.right - width / 3;
    EXPECT_TRUE(IsGreen(ScreenPixel(nearLead, y))) << std::hex << ScreenPixel(nearLead, y);
    EXPECT_FALSE(IsGreen(ScreenPixel(farEnd, y))) << std::hex << ScreenPixel(farEnd, y);
    // The menu bar starts at the same side: the ink of its texts begins near that edge.
    RECT client{};
    GetClientRect(window, &client);
    const RECT area = OnScreen(window, client);
    const RECT menuBar{area.left, area.top - GetSystemMetrics(SM_CYMENU) + 2, area.right, area.top - 2};
    const auto ink = InkSpan(menuBar);
    ASSERT_TRUE(ink.has_value()) << "no menu texts above the list";
    const int leftGap = ink->first - area.left;
    const int rightGap = area.right - 1 - ink->second;
    EXPECT_EQ(rightGap < leftGap, fromTheRight)
        << leftGap << " pixels free on the left, " << rightGap << " on the right";
    EXPECT_LT(fromTheRight ? rightGap : leftGap, 20);
}

// A small language file of each script, with the main window's caption in it.
struct LanguageCase {
    const char* file;
    const char* header;
    const char* caption;  // in the file's code page
    const wchar_t* shown;
    bool rightToLeft;
};

TEST_F(MirroredWindows, TheCharsetOfTheLanguageDecidesWhichWayTheMainWindowReads) {
    VX_REQUIRE_SCRIPTED_VOLUMES();
    const LanguageCase cases[] = {
        {"vx_artest.int", "Language=Arabic test\r\nCharset=178\r\nFont=MS Sans Serif", "\xE3\xD1\xC7\xDE\xC8",
         L"\u0645\u0631\u0627\u0642\u0628", true},
        {"vx_hetest.int", "Language=Hebrew test\r\nCharset=177", "\xEE\xF1\xEA", L"\u05DE\u05E1\u05DA", true},
        {"vx_rutest.int", "Language=Russian test\r\nCharset=204\r\nFont=Tahoma",
         "\xCC\xEE\xED\xE8\xF2\xEE\xF0", L"\u041C\u043E\u043D\u0438\u0442\u043E\u0440", false},
        {"vx_hutest.int", "Language=Hungarian test\r\nCharset=238", "Lemezfigyel\xF5", L"Lemezfigyel\u0151",
         false},
        {"vx_lttest.int", "Language=Lithuanian test\r\nCharset=186", "Disk\xF8 steb\xEBtojas",
         L"Disk\u0173 steb\u0117tojas", false},
    };
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(c.file);
        PutLanguageFile(c.file, std::string("[Intl File 4.0]\r\n") + c.header +
                                    "\r\n\r\n[MainForm]\r\nCaption=" + c.caption + "\r\n");
        Process monitor;
        HWND window = StartList(monitor);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(WindowText(window), c.shown);
        EXPECT_EQ(Mirrored(window), c.rightToLeft);
        EXPECT_EQ(Mirrored(ListViewIn(window)), c.rightToLeft) << "the controls follow their window";
        ExpectListReadsFrom(window, c.rightToLeft);
        SaveWindowScreenshot(L"mirrored-" + Widen(c.file).substr(3, 2) + L"-main-window", window);
        ASSERT_TRUE(Close(window, monitor));
    }
}

// The forms' font, as a language file's section sets it (the face of this Windows version, in the
// file's character set), has a real glyph for every letter of every delivered language: no boxes.
TEST(LanguageFonts, EveryDeliveredScriptHasGlyphsInTheFormsFont) {
    struct Script {
        const char* language;
        int charset;
        const wchar_t* letters;
    };
    const Script scripts[] = {
        {"Russian", 204, L"\u0410\u0411\u0412\u0401\u0436\u0449\u044A\u044B\u044D\u044E\u044F"},
        {"Ukrainian", 204, L"\u0490\u0491\u0404\u0454\u0406\u0456\u0407\u0457"},
        {"Hungarian", 238, L"\u0150\u0151\u0170\u0171\u00E1\u00E9\u00ED\u00F3\u00F6\u00FA\u00FC"},
        {"Lithuanian", 186,
         L"\u0104\u0105\u010C\u010D\u0118\u0119\u0116\u0117\u012E\u012F\u0160\u0161"
         L"\u0172\u0173\u016A\u016B\u017D\u017E"},
        {"Arabic", 178,
         L"\u0627\u0628\u062A\u062B\u062C\u062D\u0633\u0639\u0642\u0643\u0644\u0645"
         L"\u0646\u0647\u0648\u064A\u0629\u0621\u060C\u061F\u0660\u0669"},
        {"Portuguese and Italian", 0, L"\u00E3\u00F5\u00E7\u00C3\u00E0\u00E8\u00EC\u00F2\u00F9"},
    };
    InitLanguageFonts();
    const std::string face = CurrentLanguage().fonts.face;
    HDC dc = CreateCompatibleDC(nullptr);
    for (const Script& script : scripts) {
        SCOPED_TRACE(script.language);
        LOGFONTW font{};
        font.lfHeight = -12;
        font.lfCharSet = static_cast<BYTE>(script.charset);
        wcsncpy(font.lfFaceName, Widen(face).c_str(), LF_FACESIZE - 1);
        HFONT handle = CreateFontIndirectW(&font);
        HGDIOBJ previous = SelectObject(dc, handle);
        wchar_t chosen[LF_FACESIZE] = {};
        GetTextFaceW(dc, LF_FACESIZE, chosen);
        const std::wstring letters = script.letters;
        std::vector<WORD> glyphs(letters.size());
        ASSERT_NE(GetGlyphIndicesW(dc, letters.c_str(), static_cast<int>(letters.size()), glyphs.data(),
                                   GGI_MARK_NONEXISTING_GLYPHS),
                  GDI_ERROR);
        for (size_t i = 0; i < letters.size(); ++i) {
            EXPECT_NE(glyphs[i], 0xFFFF)
                << "U+" << std::hex << static_cast<int>(letters[i]) << " has no glyph in " << Narrow(chosen)
                << " (asked for " << face << ")";
        }
        SelectObject(dc, previous);
        DeleteObject(handle);
    }
    DeleteDC(dc);
}

TEST_F(MirroredWindows, TheStickerOfAnArabicLanguageIsMirroredWithReadableFigures) {
    VX_REQUIRE_SCRIPTED_VOLUMES();
    PutLanguageFile("vx_artest.int", "[Intl File 4.0]\r\nLanguage=Arabic test\r\nCharset=178\r\n");
    settings.WriteInteger(kSettingsKey, "ViewMode", 1);
    settings.WriteInteger(kSettingsKey, "StickerShowCols", 1);
    Process monitor = LaunchMonitor();
    HWND window = WaitForVisibleMonitorWindow(monitor.Id());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(Mirrored(window));
    Sleep(1500);  // the figures of the first refresh
    SaveWindowScreenshot(L"mirrored-ar-sticker", window);
    EXPECT_TRUE(Close(window, monitor));
}

TEST_F(MirroredWindows, TheResultsBrowserOfAnArabicLanguageListsItsFilesMirrored) {
    PutLanguageFile("vx_artest.int", "[Intl File 4.0]\r\nLanguage=Arabic test\r\nCharset=178\r\n");
    const std::wstring folder = FreshFolder(L"vxresults-mirrored");
    ASSERT_TRUE(MakeFile(folder + L"big.bin", 30000));
    ASSERT_TRUE(MakeFile(folder + L"small.log", 10000));
    const std::wstring report = ExeDirectoryWithSlash() + L"Search.txt";
    written.push_back(report);
    ASSERT_TRUE(WriteText(report, ReportText({{"Biggest files:",
                                               {{folder + L"big.bin", 30000, FileTimeOf(2021, 5, 1)},
                                                {folder + L"small.log", 10000, FileTimeOf(2020, 5, 1)}}},
                                              {"Oldest files:", {}},
                                              {"Temporary files:", {}}})));
    Process monitor = LaunchMonitor();
    HWND window = WaitForVisibleMonitorWindow(monitor.Id());
    ASSERT_NE(window, nullptr);
    PostMessageW(window, UM_SHOW_SEARCH_RESULTS, 0, 0);
    HWND browser = WaitForBrowser(monitor);
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(ListLoaded(browser, "lvBiggest", 2));
    EXPECT_TRUE(Mirrored(browser));
    RemoteListView files(BrowserControl(browser, "lvBiggest"));
    EXPECT_TRUE(Mirrored(files.Handle()));
    EXPECT_EQ(files.Text(0, 0), L"big.bin");
    // The file column leads from the right.
    const RECT name = OnScreen(files.Handle(), files.CellRect(0, 0));
    const RECT size = OnScreen(files.Handle(), files.CellRect(0, 1));
    EXPECT_GT(name.left, size.left);
    SaveWindowScreenshot(L"mirrored-ar-results-browser", browser);
    PostMessageW(browser, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return Gone(browser); }, 5000));
    EXPECT_TRUE(Close(window, monitor));
}

TEST_F(MirroredWindows, ArabicChosenInOptionsMirrorsTheMainWindowOnceTheDialogClosesAndBackAgain) {
    PutLanguageFile("vx_artest.int", "[Intl File 4.0]\r\nLanguage=Arabic test\r\nCharset=178\r\n", false);
    Process monitor = LaunchMonitor();
    HWND window = WaitForVisibleMonitorWindow(monitor.Id());
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(Mirrored(window));
    const auto choose = [&](HWND dialog, WORD key) {
        HWND languages = ControlIn(dialog, Dialog::Options, "cbLanguage");
        Click(Middle(languages));
        PressKey(key);  // "Arabic test" sorts before "English"
        PressKey(VK_RETURN);
        Click(Middle(ControlIn(dialog, Dialog::Options, "btnOK")));
        return WaitUntil([&] { return Gone(dialog); }, 5000);
    };
    HWND dialog = OpenOptions(window);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(choose(dialog, VK_HOME));
    EXPECT_EQ(ReadString(settings, kSettingsKey, "CurrentLanguage"), "vx_artest.int");
    // The window is made again, mirrored, and the next dialog opens mirrored too.
    HWND mirrored = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        mirrored = WaitForMainWindowOfClass(monitor.Id(), 200);
        return mirrored && Mirrored(mirrored);
    }));
    dialog = OpenOptions(mirrored);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(Mirrored(dialog));
    SaveWindowScreenshot(L"mirrored-options-after-choosing-arabic", dialog);
    // English again: the window reads from the left once more.
    ASSERT_TRUE(choose(dialog, VK_END));
    HWND plain = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        plain = WaitForMainWindowOfClass(monitor.Id(), 200);
        return plain && !Mirrored(plain);
    }));
    EXPECT_TRUE(Close(plain, monitor));
}

// The delivered language files, from data/ (or from VX_LANGUAGE_DIR, a folder of files that are
// still being translated); nothing when the file is not there yet.
std::optional<std::string> DeliveredLanguageFile(const std::string& name) {
    wchar_t folder[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableW(L"VX_LANGUAGE_DIR", folder, MAX_PATH);
    const std::wstring base =
        length > 0 && length < MAX_PATH ? std::wstring(folder) + L"\\" : Widen(VX_SOURCE_DIR "/data/");
    return ReadWholeFile(base + Widen(name));
}

class DeliveredLanguages : public MirroredWindows {
protected:
    // Every kind of window a user meets, in the language of the file: the main window, Options
    // with a message box over it, and the scan wizard.
    void ShowEveryWindow(const std::string& file, const std::string& bytes, bool rightToLeft) {
        const std::wstring code = Widen(file.substr(3, 2));
        PutLanguageFile(file, bytes);
        Process monitor;
        HWND window = StartList(monitor);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(Mirrored(window), rightToLeft);
        ExpectListReadsFrom(window, rightToLeft);
        SaveWindowScreenshot(L"language-" + code + L"-main-window", window);

        HWND dialog = OpenOptions(window);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(Mirrored(dialog), rightToLeft);
        SaveWindowScreenshot(L"language-" + code + L"-options", dialog);
        // The Tools page's Default button asks before it restores the tools.
        HWND tabs = ControlIn(dialog, Dialog::Options, "pcOptions");
        for (int step = 0; step < 8 && SendMessageW(tabs, TCM_GETCURSEL, 0, 0) != 4; ++step) {
            BringToFront(dialog);
            PressKey(VK_TAB, {VK_CONTROL});
        }
        ASSERT_EQ(SendMessageW(tabs, TCM_GETCURSEL, 0, 0), 4);
        Click(Middle(ControlIn(dialog, Dialog::Options, "btnDefault")));
        HWND box = WaitForMessageBox(monitor.Id());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(MessageBoxText(box), CatalogueEntryOf(bytes, 62));
        SaveWindowScreenshot(L"language-" + code + L"-message-box", box);
        ClickDialogButton(box, IDNO);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }, 5000));
        Click(Middle(ControlIn(dialog, Dialog::Options, "btnCancel")));
        ASSERT_TRUE(WaitUntil([&] { return Gone(dialog); }, 5000));

        PostMessageW(window, WM_COMMAND, MainMenuId("miReportFreeSpace"), 0);
        HWND wizard = nullptr;
        ASSERT_TRUE(WaitUntil(
            [&] { return (wizard = FindWindowW(L"TdlgSearch", nullptr)) && IsWindowVisible(wizard); },
            10000));
        EXPECT_EQ(Mirrored(wizard), rightToLeft);
        Sleep(500);  // the disk list fills in
        SaveWindowScreenshot(L"language-" + code + L"-scan-wizard", wizard);
        PostMessageW(wizard, WM_CLOSE, 0, 0);
        ASSERT_TRUE(WaitUntil([&] { return Gone(wizard); }, 5000));
        EXPECT_TRUE(Close(window, monitor));
    }
};

TEST_F(DeliveredLanguages, RussianReadsFromTheLeft) {
    VX_REQUIRE_SCRIPTED_VOLUMES();
    const auto bytes = DeliveredLanguageFile("vx_ru.int");
    if (!bytes) GTEST_SKIP() << "data/vx_ru.int is not delivered yet";
    ShowEveryWindow("vx_ru.int", *bytes, false);
}

TEST_F(DeliveredLanguages, ArabicReadsFromTheRightInEveryWindow) {
    VX_REQUIRE_SCRIPTED_VOLUMES();
    const auto bytes = DeliveredLanguageFile("vx_ar.int");
    if (!bytes) GTEST_SKIP() << "data/vx_ar.int is not delivered yet";
    ShowEveryWindow("vx_ar.int", *bytes, true);
}

}  // namespace
}  // namespace vx::e2e
