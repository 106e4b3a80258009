#include "install/install_system_win.h"

#include <windows.h>
#include <shellapi.h>

#include "core/utf.h"
#include "platform/win/handles_win.h"

namespace vx {

namespace {

bool ScheduleWithSystem(const std::string& from, const std::string& to) {
    const std::wstring source = Widen(from);
    if (to.empty()) return MoveFileExW(source.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) != 0;
    const std::wstring target = Widen(to);
    return MoveFileExW(source.c_str(), target.c_str(),
                       MOVEFILE_DELAY_UNTIL_REBOOT | MOVEFILE_REPLACE_EXISTING) != 0;
}

int IntegrityClassOfProcess() {
    HANDLE raw = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &raw)) return 0;
    UniqueHandle token(raw);
    DWORD size = 0;
    GetTokenInformation(token.get(), TokenIntegrityLevel, nullptr, 0, &size);
    if (size == 0) return 0;
    std::vector<BYTE> buffer(size);
    if (!GetTokenInformation(token.get(), TokenIntegrityLevel, buffer.data(), size, &size)) return 0;
    const auto* label = reinterpret_cast<const TOKEN_MANDATORY_LABEL*>(buffer.data());
    const DWORD count = *GetSidSubAuthorityCount(label->Label.Sid);
    if (count == 0) return 0;
    const DWORD rid = *GetSidSubAuthority(label->Label.Sid, count - 1);
    if (rid < 0x2000) return 2;
    if (rid < 0x3000) return 3;
    return 4;
}

bool StartProgram(const std::string& file, const std::string& parameters, const std::string& folder) {
    const std::wstring wideFile = Widen(file), wideParameters = Widen(parameters), wideFolder = Widen(folder);
    const auto result = reinterpret_cast<INT_PTR>(ShellExecuteW(
        nullptr, nullptr, wideFile.c_str(), wideParameters.empty() ? nullptr : wideParameters.c_str(),
        wideFolder.empty() ? nullptr : wideFolder.c_str(), SW_SHOW));
    return result > 32;
}

bool RestartWithSystem() {
    if (ExitWindowsEx(EWX_REBOOT, SHTDN_REASON_FLAG_PLANNED)) return true;
    HANDLE raw = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &raw)) return false;
    UniqueHandle token(raw);
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    if (!LookupPrivilegeValueW(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid)) return false;
    AdjustTokenPrivileges(token.get(), FALSE, &privileges, 0, nullptr, nullptr);
    return ExitWindowsEx(EWX_REBOOT, SHTDN_REASON_FLAG_PLANNED) != 0;
}

}  // namespace

InstallSystem DefaultInstallSystem() {
    InstallSystem system;
    system.scheduleAtRestart = ScheduleWithSystem;
    system.cancelScheduled = [](const std::string&) {};
    system.integrityClass = IntegrityClassOfProcess;
    system.relaunchElevated = [] {};
    system.runUnelevated = StartProgram;
    system.restartComputer = RestartWithSystem;
    return system;
}

}  // namespace vx
