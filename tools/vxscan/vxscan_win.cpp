// vxscan.exe: the console front end on Windows.
#include <windows.h>

#include <cstdio>

#include "core/utf.h"
#include "disks/drive_list.h"
#include "platform/win/file_system_win.h"
#include "platform/win/paths_win.h"
#include "scan/digest_library_win.h"
#include "scan/scan_services_win.h"
#include "platform/win/volumes_win.h"
#include "scan/scan_engine.h"
#include "vxscan.h"


int wmain(int argc, wchar_t** argv) {
    vx::WinFileSystem files;
    vx::WinVolumes volumes;
    vx::VxScanPlatform platform;
    platform.files = &files;
    platform.absolute = [](const std::string& path) {
        const std::wstring wide = vx::Widen(path);
        // GetFullPathNameW returns 0 on failure and the needed size when the buffer is too small,
        // so either case keeps the path as given.
        std::wstring full(32768, L'\0');
        const DWORD length = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        std::string result = length > 0 && length < full.size() ? vx::Narrow(full.c_str()) : path;
        while (result.size() > 2 && result.back() == '\\') result.pop_back();
        // "C:\" is the drive "C:".
        if (result.size() == 3 && result[1] == ':' && result[2] == '\\') result.pop_back();
        return result;
    };
    platform.driveLetters = true;
    platform.windowsFolder = vx::WindowsFolderPath;
    platform.isFolder = [](const std::string& path) {
        const DWORD attributes = GetFileAttributesW(vx::SystemPath(path).c_str());
        // Failing to read the attributes, for example because the path is missing, counts as not a
        // folder.
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    };
    // This captures volumes by reference, which is valid because volumes lives until wmain
    // returns, after RunVxScan has finished.
    platform.measure = [&](const std::string& root) {
        return vx::MeasureDrive(volumes, root, vx::DriveRecord{});
    };
    platform.imageName = [&](const std::string& root) { return vx::ImageNameOf(volumes, root); };
    platform.now = vx::ReportDateTime;
    platform.toLocalTime = vx::LocalFileTime;
    platform.writeError = [](const std::string& text) {
        // The console shows UTF-16; a redirected stream gets UTF-8.
        HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
        DWORD mode = 0;
        // GetConsoleMode succeeds only for a console handle, so it chooses between the two output
        // paths.
        if (GetConsoleMode(error, &mode)) {
            const std::wstring wide = vx::Widen(text);
            DWORD written = 0;
            WriteConsoleW(error, wide.c_str(), static_cast<DWORD>(wide.size()), &written, nullptr);
        } else {
            std::fputs(text.c_str(), stderr);
            std::fflush(stderr);
        }
    };
    // The DLL path is built from the executable's own folder, not from the working directory.
    vx::DigestLibrary digests(vx::ExeDirectoryWithSlash() + L"vxc.dll");
    // calcFile is set only when the DLL loads; otherwise it is left as VxScanPlatform initializes
    // it.
    if (digests.Loaded()) platform.calcFile = [&](const std::string& path) { return digests.Calc(path); };
    std::vector<std::string> arguments;
    // The loop starts at 1 to skip argv[0], the program name, and narrows each remaining wide
    // argument.
    for (int i = 1; i < argc; ++i) arguments.push_back(vx::Narrow(argv[i]));
    return vx::RunVxScan(arguments, platform);
}
