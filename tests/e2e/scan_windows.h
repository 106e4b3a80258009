#pragma once
// The scan wizard and the results browser of a running monitor, driven with keys and clicks and
// read through their controls.
#include <windows.h>

#include <string>

#include "monitor_driver.h"

namespace vx::e2e {

// A control of the scan wizard by its name.
HWND Item(HWND wizard, const std::string& name);
// A window's text; one that does not answer within two seconds reads as empty: a test fails, it
// does not hang.
std::wstring Text(HWND control);
// A left click in the middle of the control.
void ClickOn(HWND control);

// Reports > the item's key (C, D or F) and waits for the wizard.
HWND OpenWizard(HWND window, WORD key);
// Waits until the wizard shows "Step: `step` of 3".
bool WaitForStep(HWND wizard, int step, DWORD milliseconds = 20000);
// Clicks Finish and waits for the wizard to close.
bool FinishWizard(HWND wizard);

// The visible results browser of the process, once there is one.
HWND WaitForBrowser(const Process& process, DWORD milliseconds = 15000);
HWND BrowserControl(HWND browser, const char* name);
// The status bar's first panel.
std::wstring StatusText(HWND bar);
// Waits until the list holds `rows` rows and the status bar shows the totals of the shown list.
bool ListLoaded(HWND browser, const char* list, int rows, DWORD milliseconds = 15000);
// A click on one of the category links (0 the first list, 1 the second, 2 the third).
void ClickCategory(HWND browser, int category);

}  // namespace vx::e2e
