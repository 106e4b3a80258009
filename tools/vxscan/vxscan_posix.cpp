// vxscan on Linux and other POSIX systems.
#include <sys/statvfs.h>
#include <sys/stat.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/posix/file_system_posix.h"
#include "scan/scan_engine.h"
#include "vxscan.h"
#include "vxscan_time_posix.h"

int main(int argc, char** argv) {
    vx::PosixFileSystem files;
    vx::VxScanPlatform platform;
    platform.files = &files;
    platform.absolute = [](const std::string& path) {
        char full[PATH_MAX];
        // realpath resolves links and relative parts, and when it fails the path is kept as given.
        // Trailing slashes are then removed, though / alone stays.
        std::string result = realpath(path.c_str(), full) ? std::string(full) : path;
        while (result.size() > 1 && result.back() == '/') result.pop_back();
        return result;
    };
    platform.isFolder = [](const std::string& path) {
        struct stat info {};
        return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    };
    platform.measure = [](const std::string& root) {
        vx::DriveRecord record;
        struct statvfs info {};
        // A root that statvfs cannot read gets a default DriveRecord.
        if (statvfs(root.c_str(), &info) != 0) return record;
        record.Capacity = static_cast<int64_t>(info.f_blocks) * static_cast<int64_t>(info.f_frsize);
        record.Free = static_cast<int64_t>(info.f_bfree) * static_cast<int64_t>(info.f_frsize);
        record.Available = static_cast<int64_t>(info.f_bavail) * static_cast<int64_t>(info.f_frsize);
        // Used counts every block not free. Available is what an unprivileged process may still
        // use, so Used plus Available can fall short of Capacity.
        record.Used = record.Capacity - record.Free;
        return record;
    };
    platform.imageName = [](const std::string& root) { return vx::FolderImageName(root); };
    platform.now = [] { return vx::PosixReportDateTime(std::chrono::system_clock::now()); };
    platform.toLocalTime = [](uint64_t fileTime) {
        const std::time_t now = std::time(nullptr);
        struct tm local {};
        localtime_r(&now, &local);
        // Adds the current UTC offset in 100-nanosecond ticks (10,000,000 a second) to every time,
        // and zero stays zero. Example: at UTC+2, 7200 s adds 72,000,000,000 ticks.
        return fileTime == 0 ? 0 : fileTime + static_cast<uint64_t>(local.tm_gmtoff * 10000000LL);
    };
    platform.writeError = [](const std::string& text) {
        std::fputs(text.c_str(), stderr);
        // Flushed at once so each progress line shows without waiting for a line break.
        std::fflush(stderr);
    };
    return vx::RunVxScan(std::vector<std::string>(argv + 1, argv + argc), platform);
}
