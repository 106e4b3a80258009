#pragma once
// The view choice of the very first start (TdlgInitial).
#include <windows.h>

#include <memory>

#include "ui/form_win.h"

namespace vx {

// The window, hidden and translated; also made for the reference language file.
std::unique_ptr<Form> CreateInitialViewForm(HWND owner);

// Asks which look the program starts with; true when the sticker is chosen (it is preselected,
// and closing the window keeps it).
bool AskStickerView(HWND owner);

}  // namespace vx
