/*
 * Holds the process's one AppTheme, chosen from the current user's registry and the high-contrast
 * setting, as a palette plus two brushes, and carries it onto windows. Apply darkens the title
 * bar, then visits every descendant control and, by its class, gives it colours, a system dark
 * style, or a subclass that paints status bars, tab strips and list headers itself. Dialogs answer
 * WM_CTLCOLOR* through ControlColour. System entries are looked up at run time, so a missing
 * library or entry only skips that step. Refresh rebuilds the palette after IsThemeChangeMessage
 * reports a change; windows change only when Apply runs again.
 */
#include "ui/theme_win.h"

#include <commctrl.h>
#include <richedit.h>

#include <string>

#include "core/utf.h"
#include "platform/win/registry_win.h"
#include "platform/win/version_win.h"

namespace vx {

namespace {

// Libraries that older systems (and Wine) may lack or lack parts of: looked up at run time, and a
// missing one only means the system's own look.
HMODULE SystemLibrary(const wchar_t* name) {
    // Restricted to the system directory, so a library of the same name beside the program or in
    // the current directory is not loaded. Nothing frees the module, so the pointers cached in the
    // statics below stay valid.
    return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

// An entry of an already loaded module is taken without a new load; otherwise the library is
// loaded first. Null when the library or the entry is missing; `name` may also be an ordinal, as
// UxThemeOrdinal passes.
template <typename Function>
Function Lookup(const wchar_t* library, const char* name) {
    // The cast through void* below needs a function pointer type the size of FARPROC.
    static_assert(sizeof(Function) == sizeof(FARPROC));
    HMODULE module = GetModuleHandleW(library);
    if (!module) module = SystemLibrary(library);
    if (!module) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

using SetWindowThemeFn = HRESULT(WINAPI*)(HWND, LPCWSTR, LPCWSTR);
using DwmSetWindowAttributeFn = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);
// The system's dark styles of menus and scroll bars have no documented switch; these entries
// exist from Windows 10 1809 on and are used only there.
using AllowDarkModeForWindowFn = BOOL(WINAPI*)(HWND, BOOL);
using SetPreferredAppModeFn = int(WINAPI*)(int);
using FlushMenuThemesFn = void(WINAPI*)();

constexpr DWORD kDarkTitleBar = 20;       // DWMWA_USE_IMMERSIVE_DARK_MODE
constexpr DWORD kDarkTitleBarOlder = 19;  // the same before Windows 10 20H1
constexpr uint32_t kFirstDarkBuild = 17763;

// True for any major version above 10, and for 10 from build kFirstDarkBuild on: 10.0.17134 gives
// false, so on it the ordinal entries are never looked up.
bool DarkEntriesExist() {
    const WindowsVersion version = RealWindowsVersion();
    return version.major > 10 || (version.major == 10 && version.build >= kFirstDarkBuild);
}

template <typename Function>
Function UxThemeOrdinal(WORD ordinal) {
    if (!DarkEntriesExist()) return nullptr;
    // GetProcAddress takes an ordinal in the low word, with a zero high word, in place of a name.
    return Lookup<Function>(L"uxtheme.dll", reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(ordinal)));
}

// Looked up once, on the first call, through the function-local static. A null sub-app name
// restores the default style; empty strings for both names, as callers pass in the custom theme,
// turn visual styles off for the window so it draws in its plain form.
void SetTheme(HWND window, const wchar_t* subApp, const wchar_t* idList = nullptr) {
    static const auto setWindowTheme = Lookup<SetWindowThemeFn>(L"uxtheme.dll", "SetWindowTheme");
    if (setWindowTheme) setWindowTheme(window, subApp, idList);
}

void AllowDark(HWND window, bool dark) {
    static const auto allow = UxThemeOrdinal<AllowDarkModeForWindowFn>(133);
    if (allow) allow(window, dark);
}

void DarkTitleBar(HWND window, bool dark) {
    static const auto setAttribute = Lookup<DwmSetWindowAttributeFn>(L"dwmapi.dll", "DwmSetWindowAttribute");
    if (!setAttribute) return;
    // DWM expects a BOOL-sized value for this attribute. When the newer attribute id is refused,
    // the older one is tried, so one call covers builds on both sides of 20H1.
    const BOOL value = dark;
    if (FAILED(setAttribute(window, kDarkTitleBar, &value, sizeof(value))))
        setAttribute(window, kDarkTitleBarOlder, &value, sizeof(value));
}

void DarkMenus(bool dark) {
    // Each of the two entries is called only when found; on builds before kFirstDarkBuild neither
    // is.
    static const auto preferredMode = UxThemeOrdinal<SetPreferredAppModeFn>(135);
    static const auto flush = UxThemeOrdinal<FlushMenuThemesFn>(136);
    if (preferredMode) preferredMode(dark ? 1 : 0);  // 1: dark where the user chose dark
    if (flush) flush();
}

bool HighContrastOn() {
    // False when the query fails as well as when high contrast is off.
    HIGHCONTRASTW contrast{};
    contrast.cbSize = sizeof(contrast);
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0) &&
           (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

std::wstring ClassOf(HWND window) {
    // Zeroed first, so a failed GetClassNameW gives an empty name that matches no class below;
    // longer names are cut to 63 characters.
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

constexpr UINT_PTR kListSubclass = 0x5658;  // one subclass per list view
// Grid lines are drawn in a fixed light grey that cuts a dark list into white boxes: in the dark
// theme a list shows none, and takes back the ones it asked for when the theme turns light.
constexpr wchar_t kWantsGridLines[] = L"VxWantsGridLines";

// List views in the dark theme: their headers drawn in its colours, their grid lines kept aside.
LRESULT CALLBACK ThemedListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    // Installed by ApplyToListView in the custom theme and left on afterwards. Header custom draw
    // goes to ThemedHeaderDraw, which answers nothing in the light theme, so those notifications
    // then reach the default handler.
    switch (message) {
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            if (header && header->code == NM_CUSTOMDRAW && header->hwndFrom == ListView_GetHeader(list)) {
                if (auto result = ThemedHeaderDraw(reinterpret_cast<NMCUSTOMDRAW*>(lParam))) return *result;
            }
            break;
        }
        case LVM_SETEXTENDEDLISTVIEWSTYLE: {
            // A zero mask stands for every bit, so a style set without a mask also counts as
            // touching the grid lines.
            const auto mask = wParam ? static_cast<DWORD>(wParam) : ~DWORD{0};
            // Outside the custom theme, or when the grid bit is not in the mask, the call passes
            // unchanged.
            if (!AppTheme::Get().Custom() || !(mask & LVS_EX_GRIDLINES)) break;
            if (lParam & LVS_EX_GRIDLINES)
                SetPropW(list, kWantsGridLines, reinterpret_cast<HANDLE>(1));
            else
                RemovePropW(list, kWantsGridLines);
            // The wish is kept in the window property and the control gets the style without grid
            // lines; other bits pass as given.
            return DefSubclassProc(list, message, wParam, lParam & ~static_cast<LPARAM>(LVS_EX_GRIDLINES));
        }
        case LVM_GETEXTENDEDLISTVIEWSTYLE: {
            // Callers get the grid bit back while the wish is recorded, so they read the style
            // they set; ApplyToListView relies on this when it applies the theme again.
            const LRESULT style = DefSubclassProc(list, message, wParam, lParam);
            return GetPropW(list, kWantsGridLines) ? (style | LVS_EX_GRIDLINES) : style;
        }
        case WM_NCDESTROY:
            // Window properties have to be removed before the window goes; the subclass removes
            // itself too, and the message still reaches the default handler.
            RemovePropW(list, kWantsGridLines);
            RemoveWindowSubclass(list, ThemedListProc, kListSubclass);
            break;
        default:
            break;
    }
    return DefSubclassProc(list, message, wParam, lParam);
}

// Recolours the stock DC brush instead of making a brush, so nothing is created or deleted; the
// DC's brush colour stays changed afterwards.
void FillColour(HDC dc, const RECT& rect, COLORREF colour) {
    SetDCBrushColor(dc, colour);
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void FrameColour(HDC dc, const RECT& rect, COLORREF colour) {
    SetDCBrushColor(dc, colour);
    FrameRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

std::wstring StatusPartText(HWND bar, int part) {
    // The low word of SB_GETTEXTLENGTH is the length; the high word carries drawing flags. For
    // "Ready" the length is 5, the buffer 6 with the terminator, and the string is cut back to 5
    // after the copy.
    const auto length = LOWORD(SendMessageW(bar, SB_GETTEXTLENGTHW, part, 0));
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(bar, SB_GETTEXTW, part, reinterpret_cast<LPARAM>(text.data()));
    text.resize(wcslen(text.c_str()));
    return text;
}

// Status bars and tab strips draw their faces and texts in the system's colours whatever their
// parent answers: in the dark theme they are painted here.
void PaintStatusBar(HWND bar, HDC dc, const Palette& p) {
    RECT client{};
    GetClientRect(bar, &client);
    FillColour(dc, client, p.face);
    FillColour(dc, {client.left, client.top, client.right, client.top + 1}, p.line);
    HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(bar, WM_GETFONT, 0, 0)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, p.faceText);
    const bool simple = SendMessageW(bar, SB_ISSIMPLE, 0, 0) != 0;
    // In simple mode the bar is one part covering the whole client area, and its text is read
    // under SB_SIMPLEID.
    const int parts = simple ? 1 : static_cast<int>(SendMessageW(bar, SB_GETPARTS, 0, 0));
    for (int part = 0; part < parts; ++part) {
        RECT cell = client;
        if (!simple) SendMessageW(bar, SB_GETRECT, part, reinterpret_cast<LPARAM>(&cell));
        // Each part after the first gets a separator one pixel left of its cell, inset 2 pixels at
        // top and bottom.
        if (part > 0) FillColour(dc, {cell.left - 1, cell.top + 2, cell.left, cell.bottom - 2}, p.line);
        const std::wstring text = StatusPartText(bar, simple ? SB_SIMPLEID : part);
        RECT textRect{cell.left + 4, cell.top, cell.right - 4, cell.bottom};
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    SelectObject(dc, oldFont);
}

void PaintTabs(HWND tabs, HDC dc, const Palette& p) {
    RECT client{};
    GetClientRect(tabs, &client);
    FillColour(dc, client, p.face);
    const int count = TabCtrl_GetItemCount(tabs);
    // With no tabs only the ground is painted: there is no page to frame.
    if (count <= 0) return;
    RECT area = client;
    // FALSE turns the client rectangle into the page area; grown by 2 pixels, the frame sits just
    // outside the pages.
    TabCtrl_AdjustRect(tabs, FALSE, &area);
    InflateRect(&area, 2, 2);
    FrameColour(dc, area, p.line);
    HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(tabs, WM_GETFONT, 0, 0)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, p.faceText);
    const int chosen = TabCtrl_GetCurSel(tabs);
    for (int i = 0; i < count; ++i) {
        RECT tab{};
        if (!TabCtrl_GetItemRect(tabs, i, &tab)) continue;
        // The chosen tab is grown 2 pixels each way and keeps the page's ground, so it stands out
        // from the header-coloured others.
        if (i == chosen) InflateRect(&tab, 2, 2);
        FillColour(dc, tab, i == chosen ? p.face : p.header);
        FrameColour(dc, tab, p.line);
        // The chosen tab opens into its page.
        if (i == chosen)
            FillColour(dc, {tab.left + 1, tab.bottom - 1, tab.right - 1, tab.bottom + 1}, p.face);
        wchar_t text[128] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 127;
        TabCtrl_GetItem(tabs, i, &item);
        DrawTextW(dc, text, -1, &tab, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_HIDEPREFIX);
    }
    SelectObject(dc, oldFont);
}

constexpr UINT_PTR kPaintSubclass = 0x5659;

// Serves both status bars and tab strips: the subclass data is 1 for a tab strip and 0 for a
// status bar, as PaintInTheme sets it. Outside the custom theme every message passes to the
// default handler, so the subclass may stay installed after the theme turns light.
LRESULT CALLBACK ThemedPaintProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                 DWORD_PTR tabs) {
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(window, ThemedPaintProc, kPaintSubclass);
    } else if (AppTheme::Get().Custom()) {
        // The paint below fills the whole client area, so erasing is reported done and the
        // system's ground is not drawn first.
        if (message == WM_ERASEBKGND) return 1;
        // The strip draws its focused tab straight away on these: painted over again here.
        if (tabs && (message == WM_SETFOCUS || message == WM_KILLFOCUS || message == TCM_SETCURSEL)) {
            // The default handling runs first; the invalidation without erase then has the next
            // WM_PAINT cover what it drew.
            const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
            InvalidateRect(window, nullptr, FALSE);
            return result;
        }
        if (message == WM_PAINT || message == WM_PRINTCLIENT) {
            PAINTSTRUCT paint{};
            // WM_PRINTCLIENT brings its DC in wParam and does not go through BeginPaint; EndPaint
            // is matched to WM_PAINT alone.
            HDC dc = message == WM_PRINTCLIENT ? reinterpret_cast<HDC>(wParam) : BeginPaint(window, &paint);
            if (tabs)
                PaintTabs(window, dc, AppTheme::Get().Colours());
            else
                PaintStatusBar(window, dc, AppTheme::Get().Colours());
            if (message == WM_PAINT) EndPaint(window, &paint);
            return 0;
        }
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

void PaintInTheme(HWND window, bool tabs) {
    // Installing the same subclass again only renews its data.
    SetWindowSubclass(window, ThemedPaintProc, kPaintSubclass, tabs ? 1 : 0);
}

// Colours come from the Window getters, so in the light theme the list returns to system colours;
// the explorer style and dark flag are set or cleared on the list and its header alike.
void ApplyToListView(HWND list, const AppTheme& theme) {
    const bool custom = theme.Custom();
    ListView_SetBkColor(list, theme.WindowColour());
    ListView_SetTextBkColor(list, theme.WindowColour());
    ListView_SetTextColor(list, theme.WindowTextColour());
    SetTheme(list, custom ? L"DarkMode_Explorer" : nullptr);
    AllowDark(list, custom);
    if (HWND header = ListView_GetHeader(list)) {
        SetTheme(header, custom ? L"DarkMode_ItemsView" : nullptr);
        AllowDark(header, custom);
    }
    if (custom) {
        // Read before the subclass is renewed: on a first apply this is the control's own bit, on
        // later ones the subclass reports the recorded wish.
        const bool grid = (ListView_GetExtendedListViewStyle(list) & LVS_EX_GRIDLINES) != 0;
        SetWindowSubclass(list, ThemedListProc, kListSubclass, 0);
        // Through the subclass: the grid goes and the wish for it stays.
        if (grid) ListView_SetExtendedListViewStyleEx(list, LVS_EX_GRIDLINES, LVS_EX_GRIDLINES);
    } else if (GetPropW(list, kWantsGridLines)) {
        // Back in the light theme the wish is dropped first, then the grid bit set again; the
        // subclass passes this call through because the theme is no longer custom.
        RemovePropW(list, kWantsGridLines);
        ListView_SetExtendedListViewStyleEx(list, LVS_EX_GRIDLINES, LVS_EX_GRIDLINES);
    }
}

void ApplyToButton(HWND button, bool custom) {
    // BS_TYPEMASK keeps only the button's type. Push and split buttons take the dark explorer
    // style; owner-drawn buttons are left as they are.
    const LONG_PTR type = GetWindowLongPtrW(button, GWL_STYLE) & BS_TYPEMASK;
    const bool pushButton = type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_SPLITBUTTON ||
                            type == BS_DEFSPLITBUTTON;
    if (pushButton) {
        SetTheme(button, custom ? L"DarkMode_Explorer" : nullptr);
        AllowDark(button, custom);
    } else if (type != BS_OWNERDRAW) {
        // Styled check boxes, radio buttons and group boxes draw their text in the style's colour
        // whatever the parent answers; unstyled, they take the colours of WM_CTLCOLORSTATIC.
        if (custom)
            SetTheme(button, L"", L"");
        else
            SetTheme(button, nullptr);
    }
}

// EnumChildWindows visits every descendant, not only direct children, so controls inside panels
// and pages are reached too; TRUE keeps the walk going. Class names are compared exactly, except
// the rich edit names, which are compared without case.
BOOL CALLBACK ApplyToChild(HWND child, LPARAM parameter) {
    const auto& theme = *reinterpret_cast<const AppTheme*>(parameter);
    const bool custom = theme.Custom();
    const Palette& p = theme.Colours();
    const std::wstring name = ClassOf(child);
    if (name == WC_LISTVIEWW) {
        ApplyToListView(child, theme);
    } else if (name == WC_TREEVIEWW) {
        // -1 hands the background and text back to the system colours; CLR_DEFAULT does the same
        // for the lines.
        TreeView_SetBkColor(child, custom ? p.window : static_cast<COLORREF>(-1));
        TreeView_SetTextColor(child, custom ? p.windowText : static_cast<COLORREF>(-1));
        TreeView_SetLineColor(child, custom ? p.line : CLR_DEFAULT);
        SetTheme(child, custom ? L"DarkMode_Explorer" : nullptr);
        AllowDark(child, custom);
    } else if (_wcsicmp(name.c_str(), MSFTEDIT_CLASS) == 0 || _wcsicmp(name.c_str(), RICHEDIT_CLASSW) == 0) {
        // A nonzero wParam makes the control use the system's background colour and ignore lParam.
        SendMessageW(child, EM_SETBKGNDCOLOR, custom ? 0 : 1, custom ? p.window : 0);
        CHARFORMAT2W format{};
        format.cbSize = sizeof(format);
        format.dwMask = CFM_COLOR;
        // CFE_AUTOCOLOR in the light theme gives the text back to the system's colour, and
        // crTextColor is then ignored.
        format.dwEffects = custom ? 0 : CFE_AUTOCOLOR;
        format.crTextColor = p.windowText;
        SendMessageW(child, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&format));
    } else if (name == PROGRESS_CLASSW) {
        // CLR_DEFAULT restores the bar's own colours in the light theme.
        SendMessageW(child, PBM_SETBKCOLOR, 0, custom ? p.window : CLR_DEFAULT);
        SendMessageW(child, PBM_SETBARCOLOR, 0, custom ? p.highlight : CLR_DEFAULT);
        // A styled bar keeps the style's colours.
        if (custom)
            SetTheme(child, L"", L"");
        else
            SetTheme(child, nullptr);
    } else if (name == WC_BUTTONW) {
        ApplyToButton(child, custom);
    } else if (name == WC_EDITW || name == WC_COMBOBOXW || name == WC_LISTBOXW) {
        SetTheme(child, custom ? L"DarkMode_CFD" : nullptr);
        AllowDark(child, custom);
    } else if (name == STATUSCLASSNAMEW || name == WC_TABCONTROLW) {
        // The painting subclass goes on only in the custom theme; one left from earlier passes
        // everything through once the theme is light.
        if (custom) PaintInTheme(child, name == WC_TABCONTROLW);
        if (name == WC_TABCONTROLW) {
            // What the strip draws outside its paint must not cover the pages laid over it.
            SetWindowLongPtrW(child, GWL_STYLE, GetWindowLongPtrW(child, GWL_STYLE) | WS_CLIPSIBLINGS);
            if (custom)
                SetTheme(child, L"", L"");
            else
                SetTheme(child, nullptr);
        }
    } else if (name == WC_SCROLLBARW || name == TOOLBARCLASSNAMEW) {
        SetTheme(child, custom ? L"DarkMode_Explorer" : nullptr);
        AllowDark(child, custom);
    }
    return TRUE;
}

}  // namespace

// Built on the first call, which is when the registry is first read; later calls return the same
// object.
AppTheme& AppTheme::Get() {
    static AppTheme theme;
    return theme;
}

AppTheme::AppTheme() {
    WinRegistry currentUser(Hive::CurrentUser);
    Take(ThemeFrom(currentUser, HighContrastOn()));
}

// Brushes exist only for a custom palette; otherwise they are null and FaceBrush and WindowBrush
// hand out the system's colour brushes instead. The menu mode follows each theme taken.
void AppTheme::Take(ThemeKind kind) {
    kind_ = kind;
    palette_ = PaletteFor(kind);
    faceBrush_.reset(palette_.custom ? CreateSolidBrush(palette_.face) : nullptr);
    windowBrush_.reset(palette_.custom ? CreateSolidBrush(palette_.window) : nullptr);
    DarkMenus(palette_.custom);
}

bool AppTheme::Refresh() {
    WinRegistry currentUser(Hive::CurrentUser);
    const ThemeKind kind = ThemeFrom(currentUser, HighContrastOn());
    // Only the kind is compared: the same kind leaves palette, brushes and menus as they are and
    // returns false.
    if (kind == kind_) return false;
    Take(kind);
    return true;
}

// Outside the custom theme each getter asks the system on every call, so these follow system
// colour changes without a Refresh.
COLORREF AppTheme::FaceColour() const {
    return palette_.custom ? palette_.face : GetSysColor(COLOR_BTNFACE);
}
COLORREF AppTheme::FaceTextColour() const {
    return palette_.custom ? palette_.faceText : GetSysColor(COLOR_BTNTEXT);
}
COLORREF AppTheme::WindowColour() const {
    return palette_.custom ? palette_.window : GetSysColor(COLOR_WINDOW);
}
COLORREF AppTheme::WindowTextColour() const {
    return palette_.custom ? palette_.windowText : GetSysColor(COLOR_WINDOWTEXT);
}
HBRUSH AppTheme::FaceBrush() const {
    return palette_.custom ? faceBrush_.get() : GetSysColorBrush(COLOR_BTNFACE);
}
HBRUSH AppTheme::WindowBrush() const {
    return palette_.custom ? windowBrush_.get() : GetSysColorBrush(COLOR_WINDOW);
}

std::optional<LRESULT> AppTheme::ControlColour(UINT message, HDC dc, HWND control) const {
    // None in the light theme, so the caller leaves the message to the default handling.
    if (!palette_.custom) return std::nullopt;
    // Some systems' link control deletes the brush it is handed once it has painted. Handed the
    // shared face brush, it would leave every later page, panel and dialog ground unpainted; it
    // gets the DC's own brush instead, a stock object that no one can delete.
    if (message == WM_CTLCOLORSTATIC && control && _wcsicmp(ClassOf(control).c_str(), WC_LINK) == 0) {
        SetTextColor(dc, palette_.faceText);
        SetBkColor(dc, palette_.face);
        SetDCBrushColor(dc, palette_.face);
        return reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH));
    }
    // Edits and list boxes take the window colours; statics, buttons, dialogs and scroll bars take
    // the face colours. Any other message gets none.
    switch (message) {
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
            SetTextColor(dc, palette_.windowText);
            SetBkColor(dc, palette_.window);
            return reinterpret_cast<LRESULT>(windowBrush_.get());
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
            SetTextColor(dc, palette_.faceText);
            SetBkColor(dc, palette_.face);
            return reinterpret_cast<LRESULT>(faceBrush_.get());
        default:
            return std::nullopt;
    }
}

void AppTheme::Apply(HWND window) const {
    if (!window) return;
    DarkTitleBar(window, palette_.custom);
    AllowDark(window, palette_.custom);
    EnumChildWindows(window, ApplyToChild, reinterpret_cast<LPARAM>(this));
    // RDW_FRAME repaints the non-client area, title bar included, and RDW_ALLCHILDREN reaches
    // every control changed above.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

// Only the seven listed colours have palette entries: COLOR_3DSHADOW, for example, comes from
// GetSysColor even in the custom theme.
COLORREF ThemeColour(int systemColour) {
    const Palette& p = AppTheme::Get().Colours();
    if (!p.custom) return GetSysColor(systemColour);
    switch (systemColour) {
        case COLOR_WINDOW:
            return p.window;
        case COLOR_WINDOWTEXT:
            return p.windowText;
        case COLOR_HIGHLIGHT:
            return p.highlight;
        case COLOR_HIGHLIGHTTEXT:
            return p.highlightText;
        case COLOR_BTNFACE:
            return p.face;
        case COLOR_BTNTEXT:
            return p.faceText;
        case COLOR_GRAYTEXT:
            return p.grayText;
        default:
            return GetSysColor(systemColour);
    }
}

void FillThemed(HDC dc, const RECT& rect, int systemColour) {
    const COLORREF previous = SetDCBrushColor(dc, ThemeColour(systemColour));
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    // The DC's previous brush colour is put back, so a caller that has set DC_BRUSH keeps its
    // colour.
    SetDCBrushColor(dc, previous);
}

bool IsThemeChangeMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_THEMECHANGED || message == WM_SYSCOLORCHANGE) return true;
    if (message != WM_SETTINGCHANGE) return false;
    if (wParam == SPI_SETHIGHCONTRAST) return true;
    // WM_SETTINGCHANGE may carry a section name in lParam or none; a null lParam gives false, and
    // the name is compared without case.
    const auto* area = reinterpret_cast<const wchar_t*>(lParam);
    return area && _wcsicmp(area, L"ImmersiveColorSet") == 0;
}

// Answers three stages: the pre-paint asks for the item and post-paint stages; each item is
// painted whole here and CDRF_SKIPDEFAULT keeps the system from drawing it; the post-paint fills
// the strip right of the last column.
std::optional<LRESULT> ThemedHeaderDraw(NMCUSTOMDRAW* draw) {
    const AppTheme& theme = AppTheme::Get();
    if (!theme.Custom()) return std::nullopt;
    const Palette& p = theme.Colours();
    HWND header = draw->hdr.hwndFrom;
    switch (draw->dwDrawStage) {
        case CDDS_PREPAINT:
            return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
        case CDDS_ITEMPREPAINT: {
            HDC dc = draw->hdc;
            RECT cell = draw->rc;
            SetDCBrushColor(dc, p.header);
            FillRect(dc, &cell, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
            SetDCBrushColor(dc, p.line);
            RECT separator{cell.right - 1, cell.top, cell.right, cell.bottom};
            FillRect(dc, &separator, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
            RECT bottom{cell.left, cell.bottom - 1, cell.right, cell.bottom};
            FillRect(dc, &bottom, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));

            wchar_t text[260] = {};
            HDITEMW item{};
            item.mask = HDI_TEXT | HDI_FORMAT;
            item.pszText = text;
            item.cchTextMax = 259;
            Header_GetItem(header, static_cast<int>(draw->dwItemSpec), &item);
            // Six pixels at 96 DPI scaled to the header's DPI, with 96 taken when GetDpiForWindow
            // gives 0: at 144 DPI, MulDiv(6, 144, 96) is 9.
            const int pad =
                MulDiv(6, static_cast<int>(GetDpiForWindow(header) ? GetDpiForWindow(header) : 96), 96);
            RECT textRect{cell.left + pad, cell.top, cell.right - pad, cell.bottom};
            const bool sorted = (item.fmt & (HDF_SORTUP | HDF_SORTDOWN)) != 0;
            if (sorted) {
                // A small triangle at the right edge marks the order.
                const int size = (cell.bottom - cell.top) / 4;
                const int x = cell.right - pad - size;
                const int y = (cell.top + cell.bottom) / 2;
                const bool up = (item.fmt & HDF_SORTUP) != 0;
                POINT triangle[3] = {{x - size, up ? y + size / 2 : y - size / 2},
                                     {x + size, up ? y + size / 2 : y - size / 2},
                                     {x, up ? y - size / 2 : y + size / 2}};
                SetDCBrushColor(dc, p.headerText);
                SetDCPenColor(dc, p.headerText);
                HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(DC_BRUSH));
                HGDIOBJ oldPen = SelectObject(dc, GetStockObject(DC_PEN));
                Polygon(dc, triangle, 3);
                SelectObject(dc, oldPen);
                SelectObject(dc, oldBrush);
                textRect.right -= 2 * size + pad;
            }
            // The header item's justification picks the DrawText alignment; anything other than
            // right or centre draws left.
            const int format = item.fmt & HDF_JUSTIFYMASK;
            const UINT align = format == HDF_RIGHT ? DT_RIGHT : format == HDF_CENTER ? DT_CENTER : DT_LEFT;
            HGDIOBJ oldFont =
                SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(header, WM_GETFONT, 0, 0)));
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, p.headerText);
            DrawTextW(dc, text, -1, &textRect,
                      align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
            SelectObject(dc, oldFont);
            return CDRF_SKIPDEFAULT;
        }
        case CDDS_POSTPAINT: {
            // The part right of the last column.
            RECT client{};
            GetClientRect(header, &client);
            const int count = Header_GetItemCount(header);
            RECT last{};
            // Header_OrderToIndex finds the column shown last, which differs from the last index
            // once columns are dragged into a new order.
            if (count > 0 && Header_GetItemRect(header, Header_OrderToIndex(header, count - 1), &last))
                client.left = last.right;
            // With no columns the whole client is filled; when the columns reach the edge there is
            // nothing left to fill.
            if (client.left < client.right) {
                SetDCBrushColor(draw->hdc, p.header);
                FillRect(draw->hdc, &client, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
                SetDCBrushColor(draw->hdc, p.line);
                RECT bottom{client.left, client.bottom - 1, client.right, client.bottom};
                FillRect(draw->hdc, &bottom, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
            }
            return CDRF_DODEFAULT;
        }
        default:
            return CDRF_DODEFAULT;
    }
}

}  // namespace vx
