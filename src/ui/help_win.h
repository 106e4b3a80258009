#pragma once
// The help file beside the program: a topic opened with HTML Help, the file with the shell when
// HTML Help is missing.
#include <windows.h>

#include <string>

namespace vx {

std::wstring HelpFilePath();
// "html/" + topic + ".htm" of the help file; the main window's topic is "contents".
void OpenHelpTopic(HWND owner, const std::string& topic);

}  // namespace vx
