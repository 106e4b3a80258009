#pragma once
// The shortcut in the user's Startup folder that starts the program at logon.
#include <string>

namespace vx {

// "Brelling Vantorix.lnk" in the folder named by the "Startup" value of the user's Shell Folders
// key; empty when that value is missing.
std::wstring StartupShortcutPath();
bool StartupShortcutExists();

// Creates the shortcut through the shell's link interfaces: the running program as its target,
// its folder as the working folder, `description` as its comment. False when it could not be saved.
bool CreateStartupShortcut(const std::string& description);
// False when a shortcut is still there afterwards.
bool DeleteStartupShortcut();

}  // namespace vx
