/*
 * Wraps the Windows calls the scan engine reaches only through its services. These are the
 * report's date and time in the user's formats, the Windows folder, UTC-to-local file times, and
 * image names built from volume serials.
 */
#include "scan/scan_services_win.h"

#include <windows.h>

#include "core/utf.h"
#include "disks/drive_list.h"
#include "scan/report.h"
#include "scan/scan_engine.h"

namespace vx {

std::string ReportDateTimeAt(const SYSTEMTIME& at) {
    // Each call writes at most 128 characters into its buffer.
    wchar_t date[128] = {}, time[128] = {};
    GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &at, nullptr, date, 128, nullptr);
    GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &at, nullptr, time, 128);
    return ReportCreationTime(Narrow(date), Narrow(time), at.wHour, at.wMinute, at.wSecond, at.wMilliseconds);
}

std::string ReportDateTime() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return ReportDateTimeAt(now);
}

std::string WindowsFolderPath() {
    wchar_t folder[MAX_PATH] = {};
    const UINT length = GetWindowsDirectoryW(folder, MAX_PATH);
    // A length of MAX_PATH or more means the buffer was too small, and that gives an empty path.
    std::string text = length > 0 && length < MAX_PATH ? Narrow(folder) : std::string();
    while (!text.empty() && text.back() == '\\') text.pop_back();
    return text;
}

uint64_t LocalFileTime(uint64_t fileTime) {
    FILETIME utc{static_cast<DWORD>(fileTime), static_cast<DWORD>(fileTime >> 32)}, local{};
    // Zero and failed conversions return the input unchanged.
    if (fileTime == 0 || !FileTimeToLocalFileTime(&utc, &local)) return fileTime;
    return (static_cast<uint64_t>(local.dwHighDateTime) << 32) | local.dwLowDateTime;
}

std::string ImageNameOf(Volumes& volumes, const std::string& root) {
    // Only a two-character root such as "C:" gets the letter, a dash and the volume serial.
    if (root.size() == 2 && root[1] == ':') return root.substr(0, 1) + "-" + GetVolumeSerial(volumes, root);
    return FolderImageName(root);
}

}  // namespace vx
