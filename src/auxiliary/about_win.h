#pragma once
// The about box (TdlgAbout): version, licence, release notes, the support mail.
#include <windows.h>

#include <memory>

#include "ui/form_win.h"

namespace vx {

// The window, hidden and translated; also made for the reference language file.
std::unique_ptr<Form> CreateAboutForm(HWND owner);

// Shows the about box modally; nothing while one is open.
void ShowAbout(HWND owner);
bool AboutBoxOpen();

// "Vantorix " and major.minor.build of the program's version resource, and a blank.
std::string ProgramVersionLabel();

}  // namespace vx
