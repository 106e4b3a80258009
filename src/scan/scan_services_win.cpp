#include "scan/scan_services_win.h"

#include <windows.h>

#include "core/utf.h"
#include "disks/drive_list.h"
#include "scan/scan_engine.h"

namespace vx {

std::string ReportDateTime() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    wchar_t date[128] = {}, time[128] = {};
    GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &now, nullptr, date, 128, nullptr);
    if (now.wHour == 0 && now.wMinute == 0 && now.wSecond == 0) return Narrow(date);
    GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &now, nullptr, time, 128);
    return Narrow(date) + " " + Narrow(time);
}

uint64_t LocalFileTime(uint64_t fileTime) {
    FILETIME utc{static_cast<DWORD>(fileTime), static_cast<DWORD>(fileTime >> 32)}, local{};
    if (fileTime == 0 || !FileTimeToLocalFileTime(&utc, &local)) return fileTime;
    return (static_cast<uint64_t>(local.dwHighDateTime) << 32) | local.dwLowDateTime;
}

std::string ImageNameOf(Volumes& volumes, const std::string& root) {
    if (root.size() == 2 && root[1] == ':') return root.substr(0, 1) + "-" + GetVolumeSerial(volumes, root);
    return FolderImageName(root);
}

}  // namespace vx
