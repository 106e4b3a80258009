/*
 * Puts the shell and file-system calls of Windows behind the results browser's ResultsShell
 * interface. Paths arrive as UTF-8 and pass through FilePathForSystem, so that long paths still
 * reach the file functions. ContentsOf hashes files on a worker thread, while the calling thread
 * only paints and reports a byte-based percentage. The owner window set through the constructor or
 * SetOwner becomes the parent of every shell dialog.
 */
#include "scan/results_shell_win.h"

#include <shellapi.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "core/utf.h"
#include "platform/file_system.h"
#include "platform/win/file_system_win.h"
#include "platform/win/files_win.h"
#include "scan/md5.h"

namespace vx {

std::wstring FilePathForSystem(const std::string& path) {
    std::wstring wide = Widen(path);
    // Paths shorter than MAX_PATH - 12 (248 characters), or already prefixed with "\\?\", pass
    // unchanged.
    if (wide.size() < MAX_PATH - 12 || wide.rfind(L"\\\\?\\", 0) == 0) return wide;
    // A UNC path "\\server\share\x" becomes "\\?\UNC\server\share\x". The leading two backslashes
    // are dropped, because the prefix already carries them.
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
    // A zero return gives an empty ResultType.
    if (!found) return {};
    return {Narrow(info.szTypeName), info.iIcon};
}

HIMAGELIST SystemSmallIcons() {
    SHFILEINFOW info{};
    // With SHGFI_USEFILEATTRIBUTES, the name "x.txt" is never looked up on disk. The call returns
    // the handle of the system's small-icon list rather than one file's icon.
    return reinterpret_cast<HIMAGELIST>(
        SHGetFileInfoW(L"x.txt", FILE_ATTRIBUTE_NORMAL, &info, sizeof(info),
                       SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
}

std::wstring ShellPathList(const std::vector<std::string>& paths) {
    std::wstring list;
    for (const auto& path : paths) {
        list += Widen(path);
        // This appends a real NUL character to the string, not a terminator, so every path stays
        // in the one buffer.
        list += L'\0';
    }
    // This second NUL closes the list. Without it, the shell would read past the last path.
    list += L'\0';
    return list;
}

bool WinResultsShell::IsFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(FilePathForSystem(path).c_str());
    // A path that cannot be queried counts as neither a file nor existing.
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
    // FOF_ALLOWUNDO sends the files to the Recycle Bin instead of deleting them.
    // FOF_WANTNUKEWARNING asks first where that is not possible.
    operation.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_WANTNUKEWARNING;
    SHFileOperationW(&operation);  // the shell shows its own errors
}

namespace {

// What a file holds now; none when it cannot be read, and none without opening it when its data
// is not on the disk (reading it would fetch it).
std::optional<FileContent> ContentOf(const std::string& path, std::atomic<uint64_t>& bytesRead) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(FilePathForSystem(path).c_str(), GetFileExInfoStandard, &data))
        return std::nullopt;
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || DataNotOnDisk(data.dwFileAttributes))
        return std::nullopt;
    WinFileSystem files;
    Md5 md5;
    FileContent content;
    // The callback runs for each chunk read. It feeds the digest and the size, and it adds to the
    // shared counter that ContentsOf turns into the percentage.
    const bool read = files.ReadAll(path, [&](const char* bytes, size_t size) {
        md5.Update(bytes, size);
        content.size += size;
        bytesRead += size;
        return true;
    });
    // A read that stops partway gives no content, so a partial digest is never reported.
    if (!read) return std::nullopt;
    content.digest = md5.Final();
    return content;
}

}  // namespace

std::vector<std::optional<FileContent>> WinResultsShell::ContentsOf(const std::vector<std::string>& files) {
    std::vector<std::optional<FileContent>> contents(files.size());
    if (files.empty()) return contents;
    // The total is taken from the sizes before reading. Files that cannot be queried add nothing,
    // so the percentage can only be approximate.
    uint64_t total = 0;
    for (const auto& path : files) {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (GetFileAttributesExW(FilePathForSystem(path).c_str(), GetFileExInfoStandard, &data))
            total += (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    }
    std::atomic<uint64_t> bytesRead{0};
    std::atomic<bool> finished{false};
    // The worker writes only contents and bytesRead. This thread reads contents only after the
    // join, and it joins before returning, so the references the lambda captures stay valid.
    std::thread reader([&] {
        for (size_t i = 0; i < files.size(); ++i) contents[i] = ContentOf(files[i], bytesRead);
        finished = true;
    });
    // The window is only painted meanwhile: a command, a close or a key would find the delete
    // half done. Other messages wait in the queue.
    int shown = -1;
    while (!finished) {
        // The wait wakes on a paint message or after 50 ms. That bounds how often the percentage
        // is checked.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_PAINT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE | PM_QS_PAINT)) DispatchMessageW(&message);
        const int percent =
            total == 0 ? 100 : static_cast<int>(std::min<uint64_t>(bytesRead * 100 / total, 100));
        // The callback is called only when the percentage changes, not on every 50 ms wake.
        if (progress_ && percent != shown) {
            shown = percent;
            progress_(percent);
        }
    }
    reader.join();
    // The display goes back to 0 only when something was shown.
    if (progress_ && shown >= 0) progress_(0);
    return contents;
}

bool WinResultsShell::Open(const std::string& path, const std::string& folder) {
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(owner_, nullptr, Widen(path).c_str(), nullptr, Widen(folder).c_str(), SW_SHOWNORMAL));
    // ShellExecuteW signals success with a value above 32. Smaller values are error codes.
    return result > 32;
}

void WinResultsShell::ExploreSelected(const std::string& path) {
    // The path is quoted so that spaces inside it do not split the /select argument.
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
