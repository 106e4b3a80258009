/*
 * Windows side of restart-time file operations, feeding the pure helpers with the file system, a
 * random generator and the PendingFileRenameOperations registry value. Scheduling goes through
 * MoveFileEx with MOVEFILE_DELAY_UNTIL_REBOOT. Cancelling reads that value, drops the matching
 * pairs, and then writes the value back or deletes it. Self-removal writes a batch file into the
 * temp folder and starts it hidden, and restarting retries with the shutdown privilege enabled.
 */
#include "install/restart_operations_win.h"

#include <windows.h>

#include <random>

#include "core/utf.h"
#include "install/restart_operations.h"
#include "platform/win/files_win.h"
#include "platform/win/handles_win.h"

namespace vx {

namespace {

constexpr wchar_t kSessionManagerKey[] = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager";
constexpr wchar_t kPendingValue[] = L"PendingFileRenameOperations";

bool PathExists(const std::string& path) {
    return GetFileAttributesW(Widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

uint32_t RandomBelow10000() {
    // Seeded once from random_device; because the generator is static, every call continues one
    // shared sequence.
    static std::mt19937 generator{std::random_device{}()};
    return std::uniform_int_distribution<uint32_t>(0, 9999)(generator);
}

// The strings of a REG_MULTI_SZ value, empty ones included (an empty destination is a deletion,
// so the list cannot end at the first empty string as other lists do).
std::vector<std::string> SplitMultiString(const std::wstring& data) {
    std::vector<std::string> strings;
    size_t start = 0;
    // Empty strings are kept. For data "a\0\0\0" (delete "a", then the list end) the loop yields
    // "a", "", "". The odd count with an empty last string drops one, leaving the pair ("a", "").
    while (start < data.size()) {
        size_t end = data.find(L'\0', start);
        if (end == std::wstring::npos) end = data.size();
        strings.push_back(Narrow(std::wstring_view(data).substr(start, end - start)));
        start = end + 1;
    }
    // The list's own terminator reads as one more empty string after the last pair.
    if (strings.size() % 2 == 1 && strings.back().empty()) strings.pop_back();
    return strings;
}

std::wstring JoinMultiString(const std::vector<std::string>& strings) {
    std::wstring data;
    for (const auto& text : strings) {
        data += Widen(text);
        data.push_back(L'\0');
    }
    // The extra NUL ends the list, so the pair ("a", "") is written as "a\0\0\0", which
    // SplitMultiString reads back as the same pair.
    data.push_back(L'\0');
    return data;
}

}  // namespace

bool ScheduleAtRestart(const std::string& source, const std::string& destination) {
    const std::wstring from = Widen(source);
    if (source.empty()) return false;
    // A deletion needs no copy: a null new name makes MoveFileEx delete the source at restart.
    if (destination.empty() || IsDeleteDestination(destination)) {
        return MoveFileExW(from.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) != 0;
    }
    // PathExists checks the real disk for each candidate. The copy is then made with bFailIfExists
    // set, so a name taken between the check and the copy makes the call fail instead of
    // overwriting.
    const std::string copy = ReplacementCopyName(destination, RandomBelow10000, PathExists);
    if (copy.empty()) return false;
    const std::wstring copyPath = Widen(copy);
    if (!CopyFileW(from.c_str(), copyPath.c_str(), TRUE)) return false;
    if (!MoveFileExW(copyPath.c_str(), Widen(destination).c_str(),
                     MOVEFILE_DELAY_UNTIL_REBOOT | MOVEFILE_REPLACE_EXISTING)) {
        // The copy is removed when the rename cannot be scheduled, so no numbered file is left
        // behind.
        DeleteFileW(copyPath.c_str());
        return false;
    }
    // The source itself is not needed any more: the copy stands in for it.
    MoveFileExW(from.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    return true;
}

void CancelScheduled(const std::vector<std::string>& paths) {
    UniqueHKey key;
    // Opening needs both query and set rights under HKEY_LOCAL_MACHINE. Without them nothing is
    // cancelled, and since the function returns nothing, the caller is not told.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSessionManagerKey, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                      key.put()) != ERROR_SUCCESS) {
        return;
    }
    DWORD type = 0;
    DWORD size = 0;
    // The first query only asks for the size. A missing value, or a type other than REG_MULTI_SZ,
    // means there is nothing to cancel.
    if (RegQueryValueExW(key.get(), kPendingValue, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        type != REG_MULTI_SZ) {
        return;
    }
    // The buffer holds the reported bytes plus one character. The second query reports the bytes
    // it actually wrote in got, and the string is cut to that.
    std::wstring data(size / sizeof(wchar_t) + 1, L'\0');
    DWORD got = size;
    if (RegQueryValueExW(key.get(), kPendingValue, nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                         &got) != ERROR_SUCCESS) {
        return;
    }
    data.resize(got / sizeof(wchar_t));

    std::vector<PendingRename> pairs = PairPendingRenames(SplitMultiString(data));
    // When no pair matched, the value is not rewritten at all.
    if (CancelPendingRenames(pairs, paths) == 0) return;
    // An emptied list deletes the value instead of writing an empty multi-string.
    if (pairs.empty()) {
        RegDeleteValueW(key.get(), kPendingValue);
        return;
    }
    const std::wstring joined = JoinMultiString(FlattenPendingRenames(pairs));
    RegSetValueExW(key.get(), kPendingValue, 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(joined.data()),
                   static_cast<DWORD>(joined.size() * sizeof(wchar_t)));
}

bool RemoveSelfLater(const std::vector<std::string>& extraCommands) {
    wchar_t tempFolder[MAX_PATH + 1] = {};
    if (!GetTempPathW(MAX_PATH, tempFolder)) return false;
    wchar_t tempName[MAX_PATH + 1] = {};
    // GetTempFileName creates a unique empty file. It is then renamed to the same name with ".BAT"
    // so the interpreter will run it, for example "...\DEL3F.TMP" to "...\DEL3F.BAT".
    if (!GetTempFileNameW(tempFolder, L"DEL", 0, tempName)) return false;
    std::wstring batch = tempName;
    const size_t dot = batch.find_last_of(L'.');
    const size_t slash = batch.find_last_of(L'\\');
    // Only a dot after the last backslash is treated as an extension; a dot in a folder name is
    // left alone.
    if (dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash)) batch.resize(dot);
    batch += L".BAT";
    if (!MoveFileExW(tempName, batch.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileW(tempName);
        return false;
    }

    wchar_t program[32768] = {};
    const DWORD length = GetModuleFileNameW(nullptr, program, 32768);
    // GetModuleFileName returns the buffer size when it truncates, so a length of 32768 or more is
    // treated as failure.
    if (length == 0 || length >= 32768) {
        DeleteFileW(batch.c_str());
        return false;
    }
    // The command interpreter reads batch files in the OEM code page.
    const std::wstring text = Widen(RemoveSelfBatchText(Narrow(program), Narrow(batch), extraCommands));
    // The first call only measures the OEM byte count, and the second one converts into a buffer
    // of that size.
    const int bytes = WideCharToMultiByte(CP_OEMCP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                          nullptr, nullptr);
    std::string oem(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
    if (bytes > 0) {
        WideCharToMultiByte(CP_OEMCP, 0, text.data(), static_cast<int>(text.size()), oem.data(), bytes,
                            nullptr, nullptr);
    }
    if (bytes <= 0 || !WriteWholeFile(batch, oem)) {
        DeleteFileW(batch.c_str());
        return false;
    }

    wchar_t interpreter[MAX_PATH + 1] = {};
    // Prefers %ComSpec%; otherwise cmd.exe in the system folder.
    if (!GetEnvironmentVariableW(L"ComSpec", interpreter, MAX_PATH)) {
        GetSystemDirectoryW(interpreter, MAX_PATH);
        wcscat_s(interpreter, L"\\cmd.exe");
    }
    std::wstring commandLine = L"\"" + std::wstring(interpreter) + L"\" /c \"" + batch + L"\"";
    // The batch starts in the temp folder, so the interpreter's current folder is not the program
    // folder that the extra commands may remove.
    const std::wstring folder = batch.substr(0, batch.find_last_of(L'\\'));
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION process{};
    // Runs hidden at idle priority, since the batch keeps retrying del until the program has
    // exited.
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE,
                        CREATE_NO_WINDOW | IDLE_PRIORITY_CLASS, nullptr, folder.c_str(), &startup,
                        &process)) {
        DeleteFileW(batch.c_str());
        return false;
    }
    // Both handles are closed at once; the batch runs on its own and this function does not wait
    // for it.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

bool RestartComputer() {
    constexpr DWORD kReason =
        SHTDN_REASON_MAJOR_APPLICATION | SHTDN_REASON_MINOR_INSTALLATION | SHTDN_REASON_FLAG_PLANNED;
    // The first attempt leaves privileges alone. Only a refused request enables the shutdown
    // privilege in this process's token before a second attempt.
    if (ExitWindowsEx(EWX_REBOOT, kReason)) return true;
    UniqueHandle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, token.put()))
        return false;
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    if (!LookupPrivilegeValueW(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid)) return false;
    // AdjustTokenPrivileges can report success without granting the privilege, so the second
    // ExitWindowsEx decides the result.
    if (!AdjustTokenPrivileges(token.get(), FALSE, &privileges, 0, nullptr, nullptr)) return false;
    return ExitWindowsEx(EWX_REBOOT, kReason) != 0;
}

}  // namespace vx
