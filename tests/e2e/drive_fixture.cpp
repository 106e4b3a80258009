/*
 * Drives the test prefix's drives from outside the program. It plugs and unplugs drives through
 * Wine's drive manager and announces them to the monitor's windows. It sets the levers and figures
 * of the scripted volumes by writing files in their control folders, and reads back the size
 * queries those volumes noted. DrivesTest resets every lever and sets known figures before each
 * test, and releases the network volume's hang and fail levers before the base teardown closes the
 * program. The other helpers read what the system and the running monitor show: disk figures, a
 * pixel of a list cell, and the rows by name.
 */
#include "drive_fixture.h"

#include <winioctl.h>

#include <dbt.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/text.h"
#include "core/utf.h"
#include "platform/win/files_win.h"

namespace vx::e2e {

namespace {
std::wstring Environment(const wchar_t* name) {
    wchar_t value[1024] = {};
    // An unset variable returns 0, and one that needs 1024 characters or more returns its needed
    // size, so both cases give an empty string.
    const DWORD length = GetEnvironmentVariableW(name, value, 1024);
    return length > 0 && length < 1024 ? std::wstring(value) : std::wstring();
}

// Wine's drive manager interface (its ddk/mountmgr.h), as winecfg uses it.
constexpr DWORD kDefineUnixDrive = CTL_CODE(0x6d, 32, METHOD_BUFFERED, FILE_READ_ACCESS | FILE_WRITE_ACCESS);
// The request is this record followed by the folder's bytes; the offsets count from the record's
// start, and an offset of 0 means no such string.
struct UnixDrive {
    ULONG size;
    ULONG type;
    ULONG fs_type;
    DWORD serial;
    ULONGLONG unix_dev;
    WCHAR letter;
    USHORT mount_point_offset;
    USHORT device_offset;
    USHORT label_offset;
};
}  // namespace

// Defines the drive on a Unix folder, or removes it when `folder` is empty.
bool DefineDrive(wchar_t letter, UINT type, const std::string& folder) {
    HANDLE manager = CreateFileW(L"\\\\.\\MountPointManager", GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (manager == INVALID_HANDLE_VALUE) return false;
    // One byte longer than the folder and zero-filled, so the path ends in a zero and every field
    // left unset, such as the device and label offsets, is 0.
    std::vector<char> buffer(sizeof(UnixDrive) + folder.size() + 1, 0);
    auto* drive = reinterpret_cast<UnixDrive*>(buffer.data());
    drive->size = static_cast<ULONG>(buffer.size());
    // An empty folder sends DRIVE_NO_ROOT_DIR and no mount point, which is how the removal is
    // asked.
    drive->type = folder.empty() ? DRIVE_NO_ROOT_DIR : type;
    drive->letter = letter;
    if (!folder.empty()) {
        // The path follows the record directly, so its offset is the record's size.
        drive->mount_point_offset = sizeof(UnixDrive);
        memcpy(buffer.data() + sizeof(UnixDrive), folder.c_str(), folder.size());
    }
    DWORD returned = 0;
    const BOOL done = DeviceIoControl(manager, kDefineUnixDrive, buffer.data(), static_cast<DWORD>(buffer.size()),
                                      nullptr, 0, &returned, nullptr);
    // The handle is closed whatever the outcome; false means the manager could not be opened or
    // refused the request.
    CloseHandle(manager);
    return done != FALSE;
}

// What Windows tells every top-level window of a volume's arrival or removal. Wine's drive
// manager broadcasts it from the services' window station, which never reaches the desktop the
// monitor runs on (nor does a broadcast from here carry the volume record), so the test sends
// it to the monitor's window, as the system's broadcast does.
void AnnounceVolume(wchar_t letter, WPARAM event) {
    DEV_BROADCAST_VOLUME volume{};
    volume.dbcv_size = sizeof(volume);
    volume.dbcv_devicetype = DBT_DEVTYP_VOLUME;
    // Bit 0 stands for A:, so the letter must be lower case: 'g' gives 1 << 6.
    volume.dbcv_unitmask = 1u << (letter - L'a');
    for (HWND window : MonitorWindows()) {
        DWORD_PTR result = 0;
        // Sent rather than posted, so the record on this stack still exists while each window
        // handles it. Each window gets 5 seconds, a hung one is skipped, and the result is
        // ignored.
        SendMessageTimeoutW(window, WM_DEVICECHANGE, event, reinterpret_cast<LPARAM>(&volume), SMTO_ABORTIFHUNG,
                            5000, &result);
    }
}

std::string PlugFolder() {
    char folder[1024] = {};
    // The buffer starts zeroed, so an unset variable gives an empty string.
    GetEnvironmentVariableA("VX_PLUG_FOLDER", folder, sizeof(folder));
    return folder;
}

bool ScriptedVolumes() {
    return Environment(L"VX_SCRIPTED_VOLUMES") == L"1";
}

std::wstring ControlFile(const std::string& volume, const std::string& file) {
    return Environment(L"VX_DRIVES_CONTROL") + L"\\" + Widen(volume) + L"\\" + Widen(file);
}

void SetLever(const std::string& volume, const std::string& lever, bool on) {
    const std::wstring path = ControlFile(volume, lever);
    // A lever is on when its file exists. CREATE_ALWAYS makes the file or empties it, and deleting
    // it turns the lever off; deleting one that is not there changes nothing.
    if (on) {
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    } else {
        DeleteFileW(path.c_str());
    }
}

void SetFigures(const std::string& volume, int64_t total, int64_t free, int64_t available) {
    // One line of three decimal numbers separated by spaces: total, free and available, in bytes.
    WriteWholeFile(ControlFile(volume, "figures"),
                   std::to_string(total) + " " + std::to_string(free) + " " + std::to_string(available) + "\n");
}

std::vector<VolumeQuery> VolumeQueries(const std::string& volume) {
    std::vector<VolumeQuery> queries;
    // A missing file reads as empty and gives no queries. Each line is an outcome, a space and the
    // seconds; a line with no space is skipped, and a time that does not parse becomes 0.
    for (const auto& line : SplitLines(ReadWholeFile(ControlFile(volume, "queries")).value_or(""))) {
        const size_t blank = line.find(' ');
        if (blank == std::string::npos) continue;
        queries.push_back({line.substr(0, blank), std::strtod(line.c_str() + blank + 1, nullptr)});
    }
    return queries;
}

bool AnyQuery(const std::string& volume, const std::string& outcome) {
    const auto queries = VolumeQueries(volume);
    return std::any_of(queries.begin(), queries.end(), [&](const VolumeQuery& q) { return q.outcome == outcome; });
}

Figures SystemFigures(const std::string& root) {
    ULARGE_INTEGER available{}, total{}, free{};
    Figures figures;
    // Keeps the system from showing its critical-error box while asking about a drive that cannot
    // answer; the old mode is restored afterwards.
    const UINT mode = SetErrorMode(SEM_FAILCRITICALERRORS);
    // On failure every field keeps the -1 of Figures' defaults.
    if (GetDiskFreeSpaceExW(Widen(root).c_str(), &available, &total, &free)) {
        figures.capacity = static_cast<int64_t>(total.QuadPart);
        figures.free = static_cast<int64_t>(free.QuadPart);
        figures.available = static_cast<int64_t>(available.QuadPart);
    }
    SetErrorMode(mode);
    return figures;
}

COLORREF CellPixel(const RemoteListView& list, int row, int column, double share) {
    const RECT cell = list.CellRect(row, column);
    // The arrow takes the right end of the cell.
    POINT point{cell.left + 3 + static_cast<LONG>((cell.right - cell.left - 20) * share),
                (cell.top + cell.bottom) / 2 + 2};
    ClientToScreen(list.Handle(), &point);
    HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, point.x, point.y);
    ReleaseDC(nullptr, screen);
    return colour;
}

bool IsGrey(COLORREF c) {
    // All channels lie within 16 of each other and red is above 200: a light grey or white.
    return std::abs(GetRValue(c) - GetGValue(c)) < 16 && std::abs(GetGValue(c) - GetBValue(c)) < 16 &&
           GetRValue(c) > 200;
}

void DrivesTest::SetUp() {
    MonitorTest::SetUp();
    // "queries" is also the log that VolumeQueries reads, so clearing it here means each test
    // starts with no noted queries.
    for (const char* volume : {"usb", "fixed", "network"}) {
        for (const char* lever : {"hang", "fail", "queries"}) SetLever(volume, lever, false);
    }
    // usb has 3435973837 of 17179869184 bytes free, about 20 %; fixed has 80 % free and network 4
    // %.
    SetFigures("usb", 17179869184LL, 3435973837LL, 3435973837LL);
    SetFigures("fixed", 53687091200LL, 42949672960LL, 42949672960LL);
    SetFigures("network", 107374182400LL, 4294967296LL, 4294967296LL);
}

void DrivesTest::TearDown() {
    // A measuring thread that still waits is let go before its process is closed.
    SetLever("network", "hang", false);
    SetLever("network", "fail", false);
    MonitorTest::TearDown();
}

std::vector<std::wstring> DrivesTest::RowNames(const RemoteListView& list) {
    std::vector<std::wstring> names;
    for (int row = 0; row < list.RowCount(); ++row) {
        std::wstring caption = list.Text(row, 0);
        // Only leading spaces are cut; a caption of spaces alone gives an empty name.
        const size_t first = caption.find_first_not_of(L' ');
        names.push_back(first == std::wstring::npos ? std::wstring() : caption.substr(first));
    }
    return names;
}

int DrivesTest::RowOf(const RemoteListView& list, const std::wstring& name) {
    const auto names = RowNames(list);
    // Returns the first row with exactly that name, or -1 when there is none.
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace vx::e2e
