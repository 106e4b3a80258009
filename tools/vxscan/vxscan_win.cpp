// vxscan.exe: the console front end on Windows.
#include <windows.h>

#include <cstdio>

#include "core/utf.h"
#include "disks/drive_list.h"
#include "platform/win/file_system_win.h"
#include "platform/win/paths_win.h"
#include "scan/digest_library_win.h"
#include "platform/win/volumes_win.h"
#include "scan/scan_engine.h"
#include "vxscan.h"

namespace {

std::string LocalDateTime() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    wchar_t date[128] = {}, time[128] = {};
    GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &now, nullptr, date, 128, nullptr);
    GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &now, nullptr, time, 128);
    return vx::Narrow(date) + " " + vx::Narrow(time);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    vx::WinFileSystem files;
    vx::WinVolumes volumes;
    vx::VxScanPlatform platform;
    platform.files = &files;
    platform.absolute = [](const std::string& path) {
        const std::wstring wide = vx::Widen(path);
        std::wstring full(32768, L'\0');
        const DWORD length = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        std::string result = length > 0 && length < full.size() ? vx::Narrow(full.c_str()) : path;
        while (result.size() > 2 && result.back() == '\\') result.pop_back();
        // "C:\" is the drive "C:".
        if (result.size() == 3 && result[1] == ':' && result[2] == '\\') result.pop_back();
        return result;
    };
    platform.isFolder = [](const std::string& path) {
        const DWORD attributes = GetFileAttributesW(vx::SystemPath(path).c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    };
    platform.measure = [&](const std::string& root) {
        return vx::MeasureDrive(volumes, root, vx::DriveRecord{});
    };
    platform.imageName = [&](const std::string& root) {
        // A drive root is named by its volume, any other folder by its path.
        if (root.size() == 2 && root[1] == ':') return root.substr(0, 1) + "-" + vx::GetVolumeSerial(volumes, root);
        return vx::FolderImageName(root);
    };
    platform.now = [] { return LocalDateTime(); };
    platform.toLocalTime = [](uint64_t fileTime) {
        FILETIME utc{static_cast<DWORD>(fileTime), static_cast<DWORD>(fileTime >> 32)}, local{};
        if (fileTime == 0 || !FileTimeToLocalFileTime(&utc, &local)) return fileTime;
        return (static_cast<uint64_t>(local.dwHighDateTime) << 32) | local.dwLowDateTime;
    };
    platform.writeError = [](const std::string& text) {
        // The console shows UTF-16; a redirected stream gets UTF-8.
        HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
        DWORD mode = 0;
        if (GetConsoleMode(error, &mode)) {
            const std::wstring wide = vx::Widen(text);
            DWORD written = 0;
            WriteConsoleW(error, wide.c_str(), static_cast<DWORD>(wide.size()), &written, nullptr);
        } else {
            std::fputs(text.c_str(), stderr);
            std::fflush(stderr);
        }
    };
    vx::DigestLibrary digests(vx::ExeDirectoryWithSlash() + L"vxc.dll");
    if (digests.Loaded()) platform.calcFile = [&](const std::string& path) { return digests.Calc(path); };
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(vx::Narrow(argv[i]));
    return vx::RunVxScan(arguments, platform);
}
