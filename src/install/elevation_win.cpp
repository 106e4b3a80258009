/*
 * Works out the process's integrity class and runs the handshake between an unelevated process and
 * the elevated copy it starts. RelaunchElevated creates a hidden RelayWindow, releases the
 * instance mutex, starts the program (or a temporary copy) with the "runas" verb, then pumps
 * messages in Serve until the relay window is destroyed. The elevated copy finds the relay through
 * its "/hwnd=" argument, announces its own window with WM_COPYDATA, and later asks the relay to
 * start programs with the unelevated user's rights. RelayProc handles both messages and destroys
 * the window once no announcement came within the first interval or the announced window is gone.
 * g_injectedClass and g_ownWindow are process-wide state read by GetIntegrityClass and
 * RunUnelevated.
 */
#include "install/elevation_win.h"

#include <windows.h>
#include <shellapi.h>

#include <optional>
#include <vector>

#include "core/utf.h"
#include "install/elevation.h"
#include "platform/win/handles_win.h"
#include "platform/win/instance_mutex_win.h"

namespace vx {

namespace {

// Set by SetIntegrityClassForTests; any negative value lets GetIntegrityClass fall through to the
// test switch and the token.
int g_injectedClass = -1;
// Stays null until AnnounceToRelayWindow runs; RunUnelevated sends it with every run request.
HWND g_ownWindow = nullptr;  // the elevated copy's window, as announced

constexpr wchar_t kRelayClass[] = L"TVxRelayWindow";
constexpr wchar_t kAnnouncedProperty[] = L"VxAnnouncedWindow";

// Splits the process's own command line the shell way and narrows each argument to UTF-8, skipping
// argv[0], the program path; a failed split gives an empty list.
std::vector<std::string> ProcessArgumentList() {
    std::vector<std::string> arguments;
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!argv) return arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(Narrow(argv[i]));
    LocalFree(argv);
    return arguments;
}

// Null both when there is no "/hwnd=" argument and when the number no longer names an existing
// window.
HWND ParentRelayWindow() {
    const auto handle = RelayWindowArgument(ProcessArgumentList());
    if (!handle) return nullptr;
    // Goes through uintptr_t so the integer is widened to pointer size before it becomes a handle.
    HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(*handle));
    return IsWindow(window) ? window : nullptr;
}

// The mandatory level is the last sub-authority of the integrity label's SID; any failed step
// gives nullopt instead of a guessed level.
std::optional<uint32_t> OwnIntegrityRid() {
    using GetTokenInformationFn = BOOL(WINAPI*)(HANDLE, TOKEN_INFORMATION_CLASS, LPVOID, DWORD, PDWORD);
    using GetSidSubAuthorityCountFn = PUCHAR(WINAPI*)(PSID);
    using GetSidSubAuthorityFn = PDWORD(WINAPI*)(PSID, DWORD);
    HMODULE advapi = GetModuleHandleW(L"advapi32.dll");
    if (!advapi) advapi = LoadLibraryW(L"advapi32.dll");
    if (!advapi) return std::nullopt;
    const auto getTokenInformation = reinterpret_cast<GetTokenInformationFn>(
        reinterpret_cast<void*>(GetProcAddress(advapi, "GetTokenInformation")));
    const auto getCount = reinterpret_cast<GetSidSubAuthorityCountFn>(
        reinterpret_cast<void*>(GetProcAddress(advapi, "GetSidSubAuthorityCount")));
    const auto getAuthority = reinterpret_cast<GetSidSubAuthorityFn>(
        reinterpret_cast<void*>(GetProcAddress(advapi, "GetSidSubAuthority")));
    if (!getTokenInformation || !getCount || !getAuthority) return std::nullopt;

    UniqueHandle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.put())) return std::nullopt;
    DWORD size = 0;
    // This call only measures: with a null buffer it fails and fills `size` with the bytes needed.
    getTokenInformation(token.get(), TokenIntegrityLevel, nullptr, 0, &size);
    // A smaller buffer would make the cast below read past its end.
    if (size < sizeof(TOKEN_MANDATORY_LABEL)) return std::nullopt;
    std::vector<uint8_t> buffer(size);
    if (!getTokenInformation(token.get(), TokenIntegrityLevel, buffer.data(), size, &size))
        return std::nullopt;
    const auto* label = reinterpret_cast<const TOKEN_MANDATORY_LABEL*>(buffer.data());
    PSID sid = label->Label.Sid;
    if (!sid || !IsValidSid(sid)) return std::nullopt;
    // A SID with no sub-authorities carries no level, and count - 1 would underflow.
    const UCHAR count = *getCount(sid);
    if (count == 0) return std::nullopt;
    return static_cast<uint32_t>(*getAuthority(sid, count - 1u));
}

LRESULT CALLBACK RelayProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COPYDATA: {
            const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
            if (!data) return FALSE;
            if (data->dwData == kRelayAnnounce) {
                // A zero wParam is stored as 1 because GetPropW returns null for a missing
                // property, so the announcement still counts as made.
                SetPropW(window, kAnnouncedProperty, reinterpret_cast<HANDLE>(wParam ? wParam : 1));
                // Same timer id as Serve's, so this replaces the first-interval timer with the
                // periodic check.
                SetTimer(window, 1, kRelayCheckIntervalMs, nullptr);
                return TRUE;
            }
            if (data->dwData == kRelayRun) {
                const auto request =
                    UnpackRunRequest(static_cast<const uint8_t*>(data->lpData), data->cbData);
                // A malformed payload is refused; FALSE becomes SendMessageW's result in the
                // sender.
                if (!request) return FALSE;
                const std::wstring file = Widen(request->file);
                const std::wstring parameters = Widen(request->parameters);
                const std::wstring folder = Widen(request->folder);
                // Started from this unelevated process, so the program gets its rights; empty
                // parameters or folder are passed as null, and a ShellExecuteW value above 32
                // means success.
                const auto result = reinterpret_cast<INT_PTR>(ShellExecuteW(
                    nullptr, nullptr, file.c_str(), parameters.empty() ? nullptr : parameters.c_str(),
                    folder.empty() ? nullptr : folder.c_str(), SW_SHOW));
                return result > 32 ? TRUE : FALSE;
            }
            return FALSE;
        }
        case WM_TIMER: {
            // Each tick destroys the window when no announcement was stored or the announced
            // window is gone, which ends Serve's loop.
            HWND announced = static_cast<HWND>(GetPropW(window, kAnnouncedProperty));
            if (!announced || !IsWindow(announced)) DestroyWindow(window);
            return 0;
        }
        case WM_DESTROY:
            KillTimer(window, 1);
            RemovePropW(window, kAnnouncedProperty);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

// Only "X:\" paths qualify; UNC and relative paths return false and count as not on a fixed drive.
// Example: "D:\app\VX.exe" asks about the root "D:\".
bool IsOnFixedDrive(const std::wstring& path) {
    if (path.size() < 3 || path[1] != L':' || path[2] != L'\\') return false;
    const std::wstring root = path.substr(0, 3);
    return GetDriveTypeW(root.c_str()) == DRIVE_FIXED;
}

}  // namespace

// VerifyVersionInfoW checks major version 6 or higher, the number Vista starts.
bool IsVistaOrLater() {
    OSVERSIONINFOEXW version{};
    version.dwOSVersionInfoSize = sizeof(version);
    version.dwMajorVersion = 6;
    const ULONGLONG condition = VerSetConditionMask(0, VER_MAJORVERSION, VER_GREATER_EQUAL);
    return VerifyVersionInfoW(&version, VER_MAJORVERSION, condition) != 0;
}

namespace {

// The class the test switch asks for, read once; negative when it asks for none.
int TestSwitchClass() {
    static const int injected = [] {
        const std::wstring name = Widen(kTestIntegritySwitch);
        wchar_t value[8] = {};
        const DWORD length = GetEnvironmentVariableW(name.c_str(), value, 8);
        if (length == 0) return -1;
        // Removed before any child starts, so the elevated copy does not inherit it.
        SetEnvironmentVariableW(name.c_str(), nullptr);
        // Example: "3" gives length 1, text "3", medium; a too-long value becomes empty and is
        // ignored.
        const std::wstring text(value, length < 8 ? length : 0);
        if (text == L"2") return kIntegrityLow;
        if (text == L"3") return kIntegrityMedium;
        return -1;
    }();
    return injected;
}

}  // namespace

// Order of precedence: injected test class, test switch, pre-Vista unknown, then the token's level
// mapped by IntegrityClassFromRid (a failed query reaches it as nullopt).
int GetIntegrityClass() {
    if (g_injectedClass >= 0) return g_injectedClass;
    if (const int injected = TestSwitchClass(); injected >= 0) return injected;
    if (!IsVistaOrLater()) return kIntegrityUnknown;
    return IntegrityClassFromRid(OwnIntegrityRid());
}

void SetIntegrityClassForTests(int integrityClass) {
    g_injectedClass = integrityClass;
}

bool CanWriteMachineSettings() {
    // Asked once, so a later change of rights is not seen.
    static const bool canWrite = [] {
        UniqueHKey key;
        return RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software", 0, KEY_WRITE, key.put()) == ERROR_SUCCESS;
    }();
    return canWrite;
}

// A failed registration or creation leaves window_ at 0, which Valid() reports.
RelayWindow::RelayWindow() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = RelayProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kRelayClass;
    RegisterClassExW(&windowClass);  // a class registered by an earlier relay is fine
    // Zero-sized popup with no parent and no ShowWindow call, so it never appears on screen.
    HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, kRelayClass, L"Vantorix", WS_POPUP, 0, 0, 0, 0, nullptr,
                                  nullptr, instance, nullptr);
    window_ = reinterpret_cast<uintptr_t>(window);
}

// After Serve, window_ is 0 and nothing is destroyed twice.
RelayWindow::~RelayWindow() {
    HWND window = reinterpret_cast<HWND>(window_);
    if (window && IsWindow(window)) DestroyWindow(window);
}

void RelayWindow::Serve(unsigned firstIntervalMs) {
    HWND window = reinterpret_cast<HWND>(window_);
    if (!window || !IsWindow(window)) return;
    // An announcement that came before sets the short interval itself.
    if (!GetPropW(window, kAnnouncedProperty)) SetTimer(window, 1, firstIntervalMs, nullptr);
    MSG message;
    // IsWindow is checked before each blocking GetMessageW, so once the timer destroys the window
    // the loop ends instead of waiting for another message; GetMessageW's -1 error also ends it.
    while (IsWindow(window) && GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // Cleared so the destructor leaves the handle alone.
    window_ = 0;
}

bool RelaunchElevated(const std::string& programFile, bool removeCopy, InstanceMutex& instanceMutex) {
    RelayWindow relay;
    // Released before any early return, so it stays released on every path, failures included.
    instanceMutex.Release();
    if (!relay.Valid()) return false;

    wchar_t tempFolder[MAX_PATH + 1] = {};
    // Zero means failure and more than MAX_PATH means the buffer was too small; checked only when
    // a copy is needed.
    const DWORD tempLength = GetTempPathW(MAX_PATH + 1, tempFolder);
    const ElevatedStart start =
        PlanElevatedStart(programFile, IsOnFixedDrive(Widen(programFile)), Narrow(tempFolder), removeCopy,
                          relay.Handle(), Narrow(GetCommandLineW()));
    const std::wstring program = Widen(start.program);
    if (start.copyFirst) {
        if (tempLength == 0 || tempLength > MAX_PATH) return false;
        // FALSE lets an older copy with the same name be overwritten.
        if (!CopyFileW(Widen(programFile).c_str(), program.c_str(), FALSE)) return false;
    }
    const std::wstring parameters = Widen(start.parameters);
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"runas", program.c_str(), parameters.c_str(), nullptr, SW_SHOWNORMAL));
    if (result <= 32) {
        // Only a failed start removes the copy here.
        if (start.copyFirst) DeleteFileW(program.c_str());
        return false;
    }
    // Blocks until the relay window closes; true even if the copy never announced itself.
    relay.Serve(kRelayFirstIntervalMs);
    return true;
}

bool SendRelayAnnouncement(uintptr_t relayWindow, uintptr_t ownWindow) {
    HWND relay = reinterpret_cast<HWND>(relayWindow);
    if (!relay || !IsWindow(relay)) return false;
    COPYDATASTRUCT data{kRelayAnnounce, 0, nullptr};
    // SendMessageW waits until RelayProc answers; its TRUE becomes true here.
    return SendMessageW(relay, WM_COPYDATA, static_cast<WPARAM>(ownWindow),
                        reinterpret_cast<LPARAM>(&data)) != 0;
}

bool SendRelayRun(uintptr_t relayWindow, uintptr_t ownWindow, const RunRequest& request) {
    HWND relay = reinterpret_cast<HWND>(relayWindow);
    if (!relay || !IsWindow(relay)) return false;
    // `bytes` must live until SendMessageW returns; WM_COPYDATA carries the data to the receiving
    // process during the call.
    std::vector<uint8_t> bytes = PackRunRequest(request);
    COPYDATASTRUCT data{kRelayRun, static_cast<DWORD>(bytes.size()), bytes.data()};
    return SendMessageW(relay, WM_COPYDATA, static_cast<WPARAM>(ownWindow),
                        reinterpret_cast<LPARAM>(&data)) != 0;
}

bool AnnounceToRelayWindow(uintptr_t ownWindow) {
    HWND relay = ParentRelayWindow();
    if (!relay) return false;
    // Stored before sending, so it is kept even when the send fails.
    g_ownWindow = reinterpret_cast<HWND>(ownWindow);
    return SendRelayAnnouncement(reinterpret_cast<uintptr_t>(relay), ownWindow);
}

bool RunUnelevated(const std::string& file, const std::string& parameters, const std::string& folder) {
    // With a relay present, its answer is the result and no direct start is tried.
    if (HWND relay = ParentRelayWindow()) {
        return SendRelayRun(reinterpret_cast<uintptr_t>(relay), reinterpret_cast<uintptr_t>(g_ownWindow),
                            {file, parameters, folder});
    }
    const std::wstring wideFile = Widen(file);
    const std::wstring wideParameters = Widen(parameters);
    const std::wstring wideFolder = Widen(folder);
    const auto result = reinterpret_cast<INT_PTR>(ShellExecuteW(
        nullptr, nullptr, wideFile.c_str(), wideParameters.empty() ? nullptr : wideParameters.c_str(),
        wideFolder.empty() ? nullptr : wideFolder.c_str(), SW_SHOW));
    return result > 32;
}

}  // namespace vx
