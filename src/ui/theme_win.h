#pragma once
// The light or dark theme carried out on the program's windows: dark title bars through the
// desktop window manager, list and tree colours, the colours of dialog controls, and the system's
// dark control and menu styles where it offers them.
#include <windows.h>
#include <commctrl.h>

#include <optional>

#include "platform/win/handles_win.h"
#include "settings/theme.h"

namespace vx {

// One per process, used on the thread of the windows.
class AppTheme {
public:
    static AppTheme& Get();
    AppTheme(const AppTheme&) = delete;
    AppTheme& operator=(const AppTheme&) = delete;

    ThemeKind Kind() const { return kind_; }
    const Palette& Colours() const { return palette_; }
    // True when the program's own colours replace the system's.
    bool Custom() const { return palette_.custom; }
    // Reads the user's choice again; true when the theme changed.
    bool Refresh();

    // The ground of dialogs and panels, and of lists and edits; system colours when not custom.
    COLORREF FaceColour() const;
    COLORREF FaceTextColour() const;
    COLORREF WindowColour() const;
    COLORREF WindowTextColour() const;
    HBRUSH FaceBrush() const;
    HBRUSH WindowBrush() const;

    // The answer to a WM_CTLCOLOR* message from `control`: the DC coloured and the brush; none
    // when the system's colours apply.
    std::optional<LRESULT> ControlColour(UINT message, HDC dc, HWND control) const;
    // Carries the theme out on a top-level window and every control in it, then repaints it all.
    void Apply(HWND window) const;

private:
    AppTheme();
    void Take(ThemeKind kind);

    ThemeKind kind_ = ThemeKind::Light;
    Palette palette_;
    UniqueBrush faceBrush_;
    UniqueBrush windowBrush_;
};

// A system colour (COLOR_WINDOW, COLOR_WINDOWTEXT, COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT,
// COLOR_BTNFACE, COLOR_BTNTEXT, COLOR_GRAYTEXT) as the theme in force shows it.
COLORREF ThemeColour(int systemColour);
void FillThemed(HDC dc, const RECT& rect, int systemColour);

// The messages by which the system tells top-level windows that the theme may have changed:
// WM_SETTINGCHANGE for "ImmersiveColorSet" or high contrast, WM_THEMECHANGED, WM_SYSCOLORCHANGE.
bool IsThemeChangeMessage(UINT message, WPARAM wParam, LPARAM lParam);

// A column header drawn in the theme's colours, for lists that draw their headers themselves.
// Answers the header's NM_CUSTOMDRAW; none when the system draws it.
std::optional<LRESULT> ThemedHeaderDraw(NMCUSTOMDRAW* draw);

}  // namespace vx
