/*
 * Manages the shortcut that starts the program at logon. Its path comes from the "Startup" value
 * under the current user's Shell Folders key. Existence means a file that is not a folder sits at
 * that path. Creation goes through the shell's IShellLinkW and IPersistFile COM interfaces, and
 * deletion removes the file. Both create and delete report their outcome by checking existence
 * again afterwards.
 */
#include "platform/win/startup_shortcut_win.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include "core/utf.h"
#include "platform/data_folder.h"
#include "platform/win/com_win.h"
#include "platform/win/paths_win.h"
#include "platform/win/registry_win.h"

namespace vx {

std::wstring StartupShortcutPath() {
    WinRegistry user(Hive::CurrentUser);
    const std::string folder =
        ReadString(user, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "Startup");
    // A missing or empty value gives an empty path. Exists and Create treat that as failure, while
    // Delete treats it as nothing to remove.
    if (folder.empty()) return {};
    return Widen(WithTrailingBackslash(folder) + "Brelling Vantorix.lnk");
}

bool StartupShortcutExists() {
    const std::wstring path = StartupShortcutPath();
    if (path.empty()) return false;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // A folder that happens to carry the shortcut's name does not count.
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool CreateStartupShortcut(const std::string& description) {
    const std::wstring path = StartupShortcutPath();
    if (path.empty()) return false;
    // The Startup folder of a fresh profile may not exist yet.
    const std::wstring folder = path.substr(0, path.find_last_of(L'\\'));
    // The result is not checked: an existing folder is fine, and a folder that cannot be made
    // surfaces later as a failed Save.
    SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
    // Declared before the interface pointers, so C++ destroys them before this scope object ends.
    ComScope com;
    ComPtr<IShellLinkW> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(link.Out()))))
        return false;
    const std::wstring target = ExePath();
    std::wstring workingFolder = ExeDirectoryWithSlash();
    // Drops the trailing backslash except on a drive root. "C:\" has three characters and stays as
    // it is; "C:\Apps\" becomes "C:\Apps".
    if (workingFolder.size() > 3 && workingFolder.back() == L'\\') workingFolder.pop_back();
    link->SetPath(target.c_str());
    link->SetWorkingDirectory(workingFolder.c_str());
    link->SetDescription(Widen(description).c_str());
    ComPtr<IPersistFile> file;
    if (FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.Out())))) return false;
    // Existence is rechecked, so a Save that reports success but leaves no file still counts as
    // failure.
    return SUCCEEDED(file->Save(path.c_str(), TRUE)) && StartupShortcutExists();
}

bool DeleteStartupShortcut() {
    const std::wstring path = StartupShortcutPath();
    if (!path.empty()) DeleteFileW(path.c_str());
    // Succeeds when no file is left, including when there was none to begin with.
    return !StartupShortcutExists();
}

}  // namespace vx
