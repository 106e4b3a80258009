/*
 * Finds the scan wizard's and the results browser's controls by name, reads their text with timed
 * messages, and clicks them at computed points. OpenWizard and WaitForBrowser poll with WaitUntil
 * for top-level windows of the known classes. The Wait helpers poll a label, a list's row count or
 * a status bar until it matches or the time runs out. No helper keeps state between calls.
 */
#include "scan_windows.h"

#include <gtest/gtest.h>

#include "control_ids.h"
#include "remote_list_view.h"
#include "user_input.h"

namespace vx::e2e {

HWND Item(HWND wizard, const std::string& name) {
    return ControlIn(wizard, Dialog::ScanWizard, name);
}

std::wstring Text(HWND control) {
    // The buffer is zeroed, so a message that times out or fails still returns an empty string;
    // text longer than 2047 characters comes back cut short.
    wchar_t text[2048] = {};
    DWORD_PTR result = 0;
    SendMessageTimeoutW(control, WM_GETTEXT, 2048, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000,
                        &result);
    return text;
}

void ClickOn(HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    // The click goes to the window rectangle's centre in screen coordinates, e.g. left 100 and
    // right 200 give x 150.
    Click({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
}

// Keys right after the start may reach the window before it takes them: the menu is closed and
// the keys pressed again.
HWND OpenWizard(HWND window, WORD key) {
    HWND wizard = nullptr;
    // There are at most three tries; from the second on, two Escapes first close whatever menu the
    // last keys left open.
    for (int attempt = 0; attempt < 3 && !wizard; ++attempt) {
        if (attempt > 0) {
            PressKey(VK_ESCAPE);
            PressKey(VK_ESCAPE);
        }
        EXPECT_TRUE(BringToFront(window));
        PressKey('R', {VK_MENU});
        PressKey(key);
        // The assignment inside the condition keeps the last handle found, but only a visible
        // wizard ends the wait.
        WaitUntil([&] { return (wizard = FindWindowW(L"TdlgSearch", nullptr)) && IsWindowVisible(wizard); },
                  3000);
    }
    return wizard;
}

bool WaitForStep(HWND wizard, int step, DWORD milliseconds) {
    // For step 2 the expected label is "Step: 2 of 3"; an exact match is required, not a prefix.
    const std::wstring text = L"Step: " + std::to_wstring(step) + L" of 3";
    return WaitUntil([&] { return Text(Item(wizard, "lblSteps")) == text; }, milliseconds);
}

bool FinishWizard(HWND wizard) {
    ClickOn(Item(wizard, "btnNext"));
    // A wizard that is destroyed and one that is only hidden both count as finished.
    return WaitUntil([&] { return !IsWindow(wizard) || !IsWindowVisible(wizard); }, 10000);
}

HWND WaitForBrowser(const Process& process, DWORD milliseconds) {
    HWND browser = nullptr;
    WaitUntil(
        [&] {
            // The handle is reset on each poll, so a window seen in an earlier poll but hidden
            // since is not returned.
            browser = nullptr;
            for (HWND w = FindWindowW(L"TdlgResults", nullptr); w;
                 w = FindWindowExW(nullptr, w, L"TdlgResults", nullptr)) {
                // Every results window of the class is walked; among the visible ones owned by the
                // process, the last found wins.
                if (WindowProcessId(w) == process.Id() && IsWindowVisible(w)) browser = w;
            }
            return browser != nullptr;
        },
        milliseconds);
    return browser;
}

HWND BrowserControl(HWND browser, const char* name) {
    return ControlIn(browser, Dialog::Results, name);
}

std::wstring StatusText(HWND bar) {
    wchar_t text[512] = {};
    DWORD_PTR result = 0;
    SendMessageTimeoutW(bar, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 5000, &result);
    return text;
}

bool ListLoaded(HWND browser, const char* list, int rows, DWORD milliseconds) {
    RemoteListView view(BrowserControl(browser, list));
    return WaitUntil(
        [&] {
            // rfind with position 0 is a prefix test: the status bar must begin with "Total:", and
            // the row count must match at the same time.
            return view.RowCount() == rows &&
                   StatusText(BrowserControl(browser, "sbStatus")).rfind(L"Total:", 0) == 0;
        },
        milliseconds);
}

void ClickCategory(HWND browser, int category) {
    HWND links = BrowserControl(browser, "nbMain");
    RECT item{};
    SendMessageW(links, LB_GETITEMRECT, static_cast<WPARAM>(category), reinterpret_cast<LPARAM>(&item));
    // The point is 20 pixels in from the item's left edge and halfway down it, passed through
    // OnScreen with the list's handle before the click.
    Click(OnScreen(links, {item.left + 20, (item.top + item.bottom) / 2}));
}

}  // namespace vx::e2e
