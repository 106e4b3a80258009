// The toolkit's light and dark theme on real controls: colours at creation, the answers to the
// controls' colour messages, and every open form following a change of the user's app theme.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include "message_pump_win.h"
#include "platform/win/registry_win.h"
#include "screenshot_win.h"
#include "ui/form_win.h"
#include "ui/theme_win.h"

namespace vx {
namespace {

using CK = ControlKind;

FormSpec ThemedForm(const char* className) {
    FormSpec f;
    f.name = "dlgThemed";
    f.className = className;
    f.caption = "Theme";
    f.clientWidth = 640;
    f.clientHeight = 260;
    f.controls = {
        {.kind = CK::Label, .name = "lblName", .bounds = {8, 8, 120, 16}, .caption = "Disk &name:"},
        {.kind = CK::Edit, .name = "edtName", .bounds = {130, 6, 150, 21}, .caption = "C:\\"},
        {.kind = CK::CheckBox, .name = "cbFree", .bounds = {8, 34, 150, 20}, .caption = "Show free space"},
        {.kind = CK::Button, .name = "btnOK", .bounds = {300, 5, 75, 25}, .caption = "OK"},
        {.kind = CK::GroupBox, .name = "gbMail", .bounds = {8, 60, 270, 60}, .caption = "Mail"},
        {.kind = CK::Edit,
         .name = "edtHost",
         .parent = "gbMail",
         .bounds = {10, 24, 200, 21},
         .caption = "smtp"},
        {.kind = CK::ListView,
         .name = "lvDisks",
         .bounds = {8, 128, 270, 120},
         .items = {"Name", "Free"},
         .columnWidths = {120, 80}},
        {.kind = CK::TreeView,
         .name = "tvFolders",
         .bounds = {290, 128, 120, 120},
         .items = {"C:", "  Windows"}},
        {.kind = CK::ListBox, .name = "lbMasks", .bounds = {290, 40, 120, 80}, .items = {"*.tmp", "*.bak"}},
        {.kind = CK::ProgressBar, .name = "pbLoad", .bounds = {290, 8, 120, 16}, .position = 40},
        {.kind = CK::PageControl, .name = "pcPages", .bounds = {430, 8, 200, 240}},
        {.kind = CK::TabSheet, .name = "tsFirst", .parent = "pcPages", .caption = "First"},
        {.kind = CK::TabSheet, .name = "tsSecond", .parent = "pcPages", .caption = "Second"},
        {.kind = CK::Label,
         .name = "lblFirst",
         .parent = "tsFirst",
         .bounds = {8, 8, 120, 16},
         .caption = "One"},
        {.kind = CK::Label,
         .name = "lblSecond",
         .parent = "tsSecond",
         .bounds = {8, 8, 120, 16},
         .caption = "Two"},
    };
    return f;
}

class ToolkitTheme : public ::testing::Test {
protected:
    void SetUp() override { SetTheme(true); }
    void TearDown() override {
        registry.DeleteKeyTree(kPersonalizeKey);
        AppTheme::Get().Refresh();
    }
    void SetTheme(bool dark) {
        registry.WriteInteger(kPersonalizeKey, kAppsUseLightTheme, dark ? 0 : 1);
        AppTheme::Get().Refresh();
    }
    static void TellThemeChanged(HWND form, const wchar_t* area = L"ImmersiveColorSet") {
        SendMessageW(form, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(area));
    }
    // The brush and the DC's text and ground colours a control gets from its parent.
    struct Answer {
        LRESULT brush = 0;
        COLORREF text = 0;
        COLORREF ground = 0;
    };
    static Answer ColourOf(HWND control, UINT message) {
        HDC dc = GetDC(control);
        SetTextColor(dc, RGB(1, 2, 3));
        SetBkColor(dc, RGB(4, 5, 6));
        Answer answer;
        answer.brush = SendMessageW(GetParent(control), message, reinterpret_cast<WPARAM>(dc),
                                    reinterpret_cast<LPARAM>(control));
        answer.text = GetTextColor(dc);
        answer.ground = GetBkColor(dc);
        ReleaseDC(control, dc);
        return answer;
    }
    WinRegistry registry{Hive::CurrentUser};
};

TEST_F(ToolkitTheme, AFormMadeInTheDarkThemeHasDarkControls) {
    ASSERT_EQ(AppTheme::Get().Kind(), ThemeKind::Dark);
    const Palette& p = AppTheme::Get().Colours();
    auto form = Form::Create(ThemedForm("TdlgThemedDark"));
    ASSERT_NE(form, nullptr);
    HWND list = form->ControlHandle("lvDisks");
    EXPECT_EQ(ListView_GetBkColor(list), p.window);
    EXPECT_EQ(ListView_GetTextBkColor(list), p.window);
    EXPECT_EQ(ListView_GetTextColor(list), p.windowText);
    EXPECT_EQ(TreeView_GetBkColor(form->ControlHandle("tvFolders")), p.window);
    EXPECT_EQ(TreeView_GetTextColor(form->ControlHandle("tvFolders")), p.windowText);

    struct Case {
        const char* control;
        UINT message;
        HBRUSH brush;
        COLORREF text;
        COLORREF ground;
    };
    const Case cases[] = {
        {"edtName", WM_CTLCOLOREDIT, AppTheme::Get().WindowBrush(), p.windowText, p.window},
        // An edit inside a group box asks the group's container, which asks the form.
        {"edtHost", WM_CTLCOLOREDIT, AppTheme::Get().WindowBrush(), p.windowText, p.window},
        {"lbMasks", WM_CTLCOLORLISTBOX, AppTheme::Get().WindowBrush(), p.windowText, p.window},
        {"lblName", WM_CTLCOLORSTATIC, AppTheme::Get().FaceBrush(), p.faceText, p.face},
        {"cbFree", WM_CTLCOLORSTATIC, AppTheme::Get().FaceBrush(), p.faceText, p.face},
        {"btnOK", WM_CTLCOLORBTN, AppTheme::Get().FaceBrush(), p.faceText, p.face},
    };
    for (const Case& c : cases) {
        const Answer answer = ColourOf(form->ControlHandle(c.control), c.message);
        EXPECT_EQ(answer.brush, reinterpret_cast<LRESULT>(c.brush)) << c.control;
        EXPECT_EQ(answer.text, c.text) << c.control;
        EXPECT_EQ(answer.ground, c.ground) << c.control;
    }

    // On screen: the form's ground, the list's ground and the label's text.
    ShowWindow(form->Handle(), SW_SHOW);
    UpdateWindow(form->Handle());
    e2e::PumpMessages();
    RECT client{};
    GetClientRect(form->Handle(), &client);
    HDC dc = GetDC(form->Handle());
    EXPECT_EQ(GetPixel(dc, client.right - 3, client.bottom - 3), p.face);
    ReleaseDC(form->Handle(), dc);
    HDC listDc = GetDC(list);
    RECT listClient{};
    GetClientRect(list, &listClient);
    EXPECT_EQ(GetPixel(listDc, listClient.right - 3, listClient.bottom - 3), p.window);
    ReleaseDC(list, listDc);
    // The progress bar's empty part takes the list's ground (Wine paints it white all the same).
    EXPECT_EQ(static_cast<COLORREF>(SendMessageW(form->ControlHandle("pbLoad"), PBM_GETBKCOLOR, 0, 0)), p.window);
    // Every page of a page control, not only the first one shown.
    for (const char* sheet : {"tsFirst", "tsSecond"}) {
        form->ShowPage("pcPages", sheet[2] == 'F' ? 0 : 1);
        UpdateWindow(form->Handle());
        e2e::PumpMessages();
        HWND page = form->ControlHandle(sheet);
        RECT area{};
        GetClientRect(page, &area);
        HDC pageDc = GetDC(page);
        EXPECT_EQ(GetPixel(pageDc, area.right - 5, area.bottom - 5), p.face) << sheet;
        ReleaseDC(page, pageDc);
        e2e::SaveWindowScreenshot(std::wstring(L"toolkit-dark-form-") + (sheet[2] == 'F' ? L"1" : L"2"),
                                  form->Handle());
    }
}

// Whether any pixel of the list below its header is not its ground: a grid line.
bool ListHasLines(HWND list) {
    RECT client{}, header{};
    GetClientRect(list, &client);
    GetWindowRect(ListView_GetHeader(list), &header);
    const COLORREF ground = ListView_GetBkColor(list);
    HDC dc = GetDC(list);
    bool found = false;
    for (int y = header.bottom - header.top + 1; y < client.bottom - 1 && !found; y += 1) {
        for (int x = 1; x < client.right - 1 && !found; x += 3) found = GetPixel(dc, x, y) != ground;
    }
    ReleaseDC(list, dc);
    return found;
}

TEST_F(ToolkitTheme, GridLinesStayAsideInTheDarkAndComeBackInTheLight) {
    auto form = Form::Create(ThemedForm("TdlgThemedGrid"));
    ASSERT_NE(form, nullptr);
    HWND list = form->ControlHandle("lvDisks");
    // As the windows ask for them, after the form is made.
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    EXPECT_NE(ListView_GetExtendedListViewStyle(list) & LVS_EX_GRIDLINES, 0u) << "the list's wish is kept";
    ShowWindow(form->Handle(), SW_SHOW);
    UpdateWindow(form->Handle());
    e2e::PumpMessages();
    EXPECT_FALSE(ListHasLines(list));

    SetTheme(false);
    SendMessageW(form->Handle(), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"ImmersiveColorSet"));
    UpdateWindow(form->Handle());
    e2e::PumpMessages();
    EXPECT_TRUE(ListHasLines(list));
    EXPECT_NE(ListView_GetExtendedListViewStyle(list) & LVS_EX_GRIDLINES, 0u);
    // A list that gives up its grid in the light theme does not get it back in the dark.
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT);
    SetTheme(true);
    SendMessageW(form->Handle(), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"ImmersiveColorSet"));
    SetTheme(false);
    SendMessageW(form->Handle(), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"ImmersiveColorSet"));
    UpdateWindow(form->Handle());
    e2e::PumpMessages();
    EXPECT_EQ(ListView_GetExtendedListViewStyle(list) & LVS_EX_GRIDLINES, 0u);
    EXPECT_FALSE(ListHasLines(list));
}

TEST_F(ToolkitTheme, EveryOpenFormFollowsTheSwitchOnceAndOtherSettingsAreIgnored) {
    auto first = Form::Create(ThemedForm("TdlgThemedFirst"));
    auto second = Form::Create(ThemedForm("TdlgThemedSecond"));
    ASSERT_TRUE(first && second);
    int firstChanges = 0, secondChanges = 0;
    first->onThemeChanged = [&] { ++firstChanges; };
    second->onThemeChanged = [&] { ++secondChanges; };
    const auto ground = [](const Form& form) { return ListView_GetBkColor(form.ControlHandle("lvDisks")); };
    const COLORREF dark = AppTheme::Get().Colours().window;
    const auto darkBrush = reinterpret_cast<LRESULT>(AppTheme::Get().WindowBrush());

    // The user's value changes: nothing happens until the system says that the colours changed.
    registry.WriteInteger(kPersonalizeKey, kAppsUseLightTheme, 1);
    TellThemeChanged(first->Handle(), L"Environment");
    EXPECT_EQ(ground(*first), dark);
    EXPECT_EQ(firstChanges, 0);

    // The first form to hear of it reads the theme; the second still applies it when it hears.
    TellThemeChanged(first->Handle());
    TellThemeChanged(second->Handle());
    EXPECT_EQ(AppTheme::Get().Kind(), ThemeKind::Light);
    for (const Form* form : {first.get(), second.get()}) {
        EXPECT_EQ(ground(*form), GetSysColor(COLOR_WINDOW));
        EXPECT_EQ(ListView_GetTextColor(form->ControlHandle("lvDisks")), GetSysColor(COLOR_WINDOWTEXT));
        EXPECT_EQ(TreeView_GetBkColor(form->ControlHandle("tvFolders")), static_cast<COLORREF>(-1));
        // The system's own colours answer the controls again.
        const Answer edit = ColourOf(form->ControlHandle("edtName"), WM_CTLCOLOREDIT);
        EXPECT_NE(edit.brush, darkBrush);
        EXPECT_EQ(edit.text, GetSysColor(COLOR_WINDOWTEXT));
        EXPECT_EQ(edit.ground, GetSysColor(COLOR_WINDOW));
    }
    EXPECT_EQ(firstChanges, 1);
    EXPECT_EQ(secondChanges, 1);
    // The same news again changes nothing; a change of the system colours is news too.
    TellThemeChanged(first->Handle());
    EXPECT_EQ(firstChanges, 1);
    registry.WriteInteger(kPersonalizeKey, kAppsUseLightTheme, 0);
    SendMessageW(first->Handle(), WM_SYSCOLORCHANGE, 0, 0);
    EXPECT_EQ(ground(*first), dark);
    EXPECT_EQ(firstChanges, 2);
    SendMessageW(second->Handle(), WM_THEMECHANGED, 0, 0);
    EXPECT_EQ(ground(*second), dark);
    EXPECT_EQ(secondChanges, 2);
}

}  // namespace
}  // namespace vx
