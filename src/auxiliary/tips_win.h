#pragma once
// The tips window (TdlgTips, "Tip of the Day"), modal over the main window.
#include <windows.h>

#include <memory>

#include "platform/registry.h"
#include "settings/options.h"
#include "ui/form_win.h"

namespace vx {

// The window, hidden and translated; also made for the reference language file.
std::unique_ptr<Form> CreateTipsForm(HWND owner);

// Shows the tips (from the menu) and returns when the window has closed; nothing while one is open.
void ShowTips(HWND owner, Registry& settings, Options& options);
// The tip of the day at start: shown as by ShowTips unless the settings say not today.
void ShowTipOfDay(HWND owner, Registry& settings, Options& options);
bool TipsWindowOpen();

// Today as the program's date number, from the local clock.
int LocalToday();

}  // namespace vx
