/*
 * Answers the scan wizard's questions of the file system and network through Win32: folder
 * listings, where a drive letter points, the time of a stored disk image and whether a report has
 * any bytes. Paths arrive as UTF-8 and are widened before each call. The image and report lookups
 * both look in DataFolder, and only the image lookup falls back to the program's own directory.
 */
#include "scan/scan_wizard_services_win.h"

#include <windows.h>
#include <winnetwk.h>

#include "core/utf.h"
#include "platform/win/paths_win.h"
#include "scan/report.h"
#include "scan/scan_services_win.h"

namespace vx {

namespace {

// Long paths go to the system in their "\\?\" form.
std::wstring SystemPath(const std::string& path) {
    // Slashes become backslashes and paths of 240 characters or more take the long-path prefix, so
    // "D:/a" stays "D:\a" while a long "\\srv\share\x" becomes "\\?\UNC\srv\share\x"; an already
    // prefixed path is left as it is.
    std::wstring wide = Widen(path);
    for (auto& c : wide) {
        if (c == L'/') c = L'\\';
    }
    if (wide.size() < 240 || wide.rfind(L"\\\\?\\", 0) == 0) return wide;
    if (wide.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + wide.substr(2);
    return L"\\\\?\\" + wide;
}

std::optional<FILETIME> WriteTimeOf(const std::wstring& file) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return std::nullopt;
    return data.ftLastWriteTime;
}

}  // namespace

std::vector<FolderEntry> ListSubfolders(const std::string& path) {
    std::vector<FolderEntry> folders;
    std::wstring pattern = SystemPath(path);
    // "C:\Data" and "C:\Data\" both end up as the pattern "C:\Data\*.*".
    if (!pattern.empty() && pattern.back() != L'\\') pattern += L'\\';
    pattern += L"*.*";
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchLimitToDirectories,
                                     nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) return folders;
    do {
        // Limiting the search to directories is only a hint to the system, so plain files can
        // still come back and are skipped here.
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
        folders.push_back({Narrow(found.cFileName), (found.dwFileAttributes & FILE_ATTRIBUTE_SYSTEM) != 0});
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return folders;
}

DiskResolution SystemDiskResolution() {
    DiskResolution resolution;
    resolution.remoteName = [](const std::string& drive) -> std::optional<std::string> {
        wchar_t remote[1024] = {};
        DWORD length = 1024;
        // Only the first two characters are used, so "Z:\" is asked about as "Z:"; any failure,
        // including a drive that is not a network connection, gives none.
        if (WNetGetConnectionW(Widen(drive.substr(0, 2)).c_str(), remote, &length) != NO_ERROR)
            return std::nullopt;
        return Narrow(remote);
    };
    resolution.deviceName = [](const std::string& drive) -> std::optional<std::string> {
        wchar_t device[1024] = {};
        if (QueryDosDeviceW(Widen(drive.substr(0, 2)).c_str(), device, 1024) == 0) return std::nullopt;
        return Narrow(device);
    };
    return resolution;
}

std::optional<std::string> StoredImageTime(Volumes& volumes, const DriveRecord& drive) {
    const std::wstring name = Widen(ImageNameOf(volumes, drive.Name)) + L".dat";
    auto time = WriteTimeOf(DataFolder() + L"\\" + name);
    if (!time) time = WriteTimeOf(ExeDirectoryWithSlash() + name);
    if (!time) return std::nullopt;
    FILETIME local{};
    SYSTEMTIME at{};
    // The stored write time is in UTC and is converted to local time before it is formatted.
    if (!FileTimeToLocalFileTime(&*time, &local) || !FileTimeToSystemTime(&local, &at)) return std::nullopt;
    return ReportDateTimeAt(at);
}

bool ReportIsEmpty(ScanKind kind) {
    const std::wstring file = DataFolder() + L"\\" + Widen(ReportFileName(kind));
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data)) return true;
    return data.nFileSizeHigh == 0 && data.nFileSizeLow == 0;
}

}  // namespace vx
