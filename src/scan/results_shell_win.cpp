#include "scan/results_shell_win.h"

#include <shellapi.h>

#include "core/utf.h"
#include "platform/win/files_win.h"

namespace vx {

std::wstring FilePathForSystem(const std::string& path) {
    std::wstring wide = Widen(path);
    if (wide.size() < MAX_PATH - 12 || wide.rfind(L"\\\\?\\", 0) == 0) return wide;
    if (wide.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + wide.substr(2);
    return L"\\\\?\\" + wide;
}

ResultType ShellFileType(std::string_view fileName) {
    // By the name alone: the file is neither opened nor even looked for.
    std::wstring name = Widen(std::string(fileName));
    SHFILEINFOW info{};
    const DWORD_PTR found =
        SHGetFileInfoW(name.c_str(), FILE_ATTRIBUTE_NORMAL, &info, sizeof(info),
                       SHGFI_USEFILEATTRIBUTES | SHGFI_TYPENAME | SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
    if (!found) return {};
    return {Narrow(info.szTypeName), info.iIcon};
}

HIMAGELIST SystemSmallIcons() {
    SHFILEINFOW info{};
    return reinterpret_cast<HIMAGELIST>(
        SHGetFileInfoW(L"x.txt", FILE_ATTRIBUTE_NORMAL, &info, sizeof(info),
                       SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
}

std::wstring ShellPathList(const std::vector<std::string>& paths) {
    std::wstring list;
    for (const auto& path : paths) {
        list += Widen(path);
        list += L'\0';
    }
    list += L'\0';
    return list;
}

bool WinResultsShell::IsFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(FilePathForSystem(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool WinResultsShell::Exists(const std::string& path) {
    return GetFileAttributesW(FilePathForSystem(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void WinResultsShell::Recycle(const std::vector<std::string>& files) {
    if (files.empty()) return;
    const std::wstring list = ShellPathList(files);
    SHFILEOPSTRUCTW operation{};
    operation.hwnd = owner_;
    operation.wFunc = FO_DELETE;
    operation.pFrom = list.c_str();
    operation.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_WANTNUKEWARNING;
    SHFileOperationW(&operation);  // the shell shows its own errors
}

bool WinResultsShell::Open(const std::string& path, const std::string& folder) {
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(owner_, nullptr, Widen(path).c_str(), nullptr, Widen(folder).c_str(), SW_SHOWNORMAL));
    return result > 32;
}

void WinResultsShell::ExploreSelected(const std::string& path) {
    const std::wstring parameters = L"/select,\"" + Widen(path) + L"\"";
    ShellExecuteW(owner_, L"open", L"explorer", parameters.c_str(), nullptr, SW_SHOWNORMAL);
}

void WinResultsShell::ExploreFolder(const std::string& folder) {
    ShellExecuteW(owner_, L"explore", Widen(folder).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

bool WinResultsShell::WriteFile(const std::string& path, const std::string& bytes) {
    return WriteWholeFile(Widen(path), bytes);
}

}  // namespace vx
