/*
 * Starts VX.exe processes and finds their windows from outside. Process owns the handles
 * CreateProcessW returns and ends a still-running child when it is destroyed or replaced. The
 * window helpers walk top-level windows and filter them by owning process id, class and
 * visibility. The waiting helpers wrap those scans in WaitUntil, which polls every 50 ms, so each
 * returns a match or null once the time runs out. Message boxes are read through their static text
 * control and answered by posting WM_COMMAND rather than sending it.
 */
#include "monitor_driver.h"

#include "platform/win/files_win.h"
#include "platform/win/paths_win.h"

namespace vx::e2e {

Process::~Process() {
    Close();
}

// Terminates with code 99 only if the child still runs, then releases both handles. Resetting
// info_ makes a later Close, from the destructor after a move assignment, do nothing.
void Process::Close() {
    if (info_.hProcess) {
        if (Running()) TerminateProcess(info_.hProcess, 99);
        CloseHandle(info_.hProcess);
        CloseHandle(info_.hThread);
    }
    info_ = {};
}

// The handles move over and the source is cleared, so only one object ever closes them.
Process::Process(Process&& other) noexcept : info_(other.info_) {
    other.info_ = {};
}

// Self-assignment is skipped, because Close would otherwise kill and close the very handles about
// to be copied back.
Process& Process::operator=(Process&& other) noexcept {
    if (this != &other) {
        Close();
        info_ = other.info_;
        other.info_ = {};
    }
    return *this;
}

// Returns false both on timeout and when no process was started; with 0 ms it is a non-blocking
// poll, which Running builds on.
bool Process::WaitForExit(DWORD milliseconds) const {
    return info_.hProcess && WaitForSingleObject(info_.hProcess, milliseconds) == WAIT_OBJECT_0;
}

// STILL_ACTIVE comes back with no handle, while the child runs, or if GetExitCodeProcess fails, so
// this value alone does not tell those cases apart.
DWORD Process::ExitCode() const {
    DWORD code = STILL_ACTIVE;
    if (info_.hProcess) GetExitCodeProcess(info_.hProcess, &code);
    return code;
}

// The quoted program path keeps a directory with blanks in one token: arguments L"/L" give
// "\"<dir>\\VX.exe\" /L". On failure an empty Process is returned, which callers detect with
// Started().
Process LaunchMonitor(const std::wstring& arguments) {
    const std::wstring program = ExeDirectoryWithSlash() + L"VX.exe";
    std::wstring commandLine = L"\"" + program + L"\"";
    if (!arguments.empty()) commandLine += L" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    // CreateProcessW may write into the command line, so it gets commandLine's mutable buffer.
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info)) {
        return Process();
    }
    return Process(info);
}

DWORD WindowProcessId(HWND window) {
    DWORD id = 0;
    GetWindowThreadProcessId(window, &id);
    return id;
}

// Passing the previous result as the child-after argument walks every matching top-level window;
// the loop ends at the first null.
std::vector<HWND> MonitorWindows() {
    std::vector<HWND> windows;
    HWND window = nullptr;
    while ((window = FindWindowExW(nullptr, window, L"TMainForm", L"Vantorix")) != nullptr)
        windows.push_back(window);
    return windows;
}

namespace {
// The loop keeps going after a match, so the last match in enumeration order wins;
// mustBeVisible=false also accepts windows not shown yet.
HWND WaitForWindowOf(DWORD processId, DWORD milliseconds, bool mustBeVisible) {
    HWND found = nullptr;
    WaitUntil(
        [&] {
            for (HWND window : MonitorWindows()) {
                if (WindowProcessId(window) == processId && (!mustBeVisible || IsWindowVisible(window))) {
                    found = window;
                }
            }
            return found != nullptr;
        },
        milliseconds);
    return found;
}
}  // namespace

// Matches by class only and requires visibility, so a changed caption does not hide the window.
HWND WaitForMainWindowOfClass(DWORD processId, DWORD milliseconds) {
    HWND found = nullptr;
    WaitUntil(
        [&] {
            HWND window = nullptr;
            while ((window = FindWindowExW(nullptr, window, L"TMainForm", nullptr)) != nullptr) {
                if (WindowProcessId(window) == processId && IsWindowVisible(window)) found = window;
            }
            return found != nullptr;
        },
        milliseconds);
    return found;
}

std::wstring WindowText(HWND window) {
    wchar_t buffer[1024] = {};
    GetWindowTextW(window, buffer, 1024);
    return buffer;
}

HWND WaitForMonitorWindow(DWORD processId, DWORD milliseconds) {
    return WaitForWindowOf(processId, milliseconds, false);
}

HWND WaitForVisibleMonitorWindow(DWORD processId, DWORD milliseconds) {
    return WaitForWindowOf(processId, milliseconds, true);
}

namespace {
// Shared with the EnumWindows callback through LPARAM: the process to match and the first box
// found.
struct BoxSearch {
    DWORD processId;
    HWND found;
};
BOOL CALLBACK FindBox(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<BoxSearch*>(parameter);
    wchar_t className[32] = {};
    GetClassNameW(window, className, 32);
    if (WindowProcessId(window) == search->processId && std::wstring(className) == L"#32770" &&
        IsWindowVisible(window)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}
}  // namespace

HWND WaitForMessageBox(DWORD processId, DWORD milliseconds) {
    BoxSearch search{processId, nullptr};
    WaitUntil(
        [&] {
            EnumWindows(FindBox, reinterpret_cast<LPARAM>(&search));
            return search.found != nullptr;
        },
        milliseconds);
    return search.found;
}

// Each poll runs an inner wait of up to 200 ms, so the total can pass the given time by about that
// much. A result equal to other, or one hidden again, keeps polling.
HWND WaitForMessageBoxOtherThan(HWND other, DWORD processId, DWORD milliseconds) {
    HWND told = nullptr;
    const bool found = WaitUntil(
        [&] {
            told = WaitForMessageBox(processId, 200);
            return told && told != other && IsWindowVisible(told);
        },
        milliseconds);
    return found ? told : nullptr;
}

std::wstring MessageBoxText(HWND box) {
    // The text of a message box is its static control with the id 0xFFFF.
    HWND text = GetDlgItem(box, 0xFFFF);
    if (!text) return {};
    wchar_t buffer[2048] = {};
    SendMessageW(text, WM_GETTEXT, 2048, reinterpret_cast<LPARAM>(buffer));
    return buffer;
}

// The callback always returns TRUE, so every visible box is collected, not just the first.
std::vector<HWND> VisibleMessageBoxes(DWORD processId) {
    struct Search {
        DWORD process;
        std::vector<HWND> boxes;
    } search{processId, {}};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            wchar_t className[16] = {};
            GetClassNameW(window, className, 16);
            if (WindowProcessId(window) == s->process && std::wstring(className) == L"#32770" && IsWindowVisible(window))
                s->boxes.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.boxes;
}

// Posted, so this returns at once; the button's handle goes in LPARAM as a real click would carry
// it.
void ClickDialogButton(HWND box, int id) {
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, id)));
}

// The process is opened before WM_CLOSE is posted, so the handle is held even if it ends at once.
// Then it waits up to 10 s and terminates with 98. If OpenProcess fails, the close is posted but
// not waited for.
void CloseAllMonitors() {
    for (HWND window : MonitorWindows()) {
        const DWORD id = WindowProcessId(window);
        HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, id);
        PostMessageW(window, WM_CLOSE, 0, 0);
        if (process) {
            if (WaitForSingleObject(process, 10000) != WAIT_OBJECT_0) TerminateProcess(process, 98);
            CloseHandle(process);
        }
    }
}

}  // namespace vx::e2e
