/*
 * Registers the event source under the machine's Application log and writes information events
 * through it. Register must succeed before Write does anything. The destructor releases the
 * handle.
 */
#include "notify/event_log_win.h"

#include "core/utf.h"
#include "platform/win/paths_win.h"

namespace vx {

namespace {
constexpr wchar_t kSourceName[] = L"Brelling Vantorix";
constexpr wchar_t kSourceKey[] = L"SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\Brelling Vantorix";
constexpr DWORD kEventId = 0x40020001;
}  // namespace

EventSource::~EventSource() {
    if (handle_) DeregisterEventSource(handle_);
}

bool EventSource::Register() {
    HKEY key = nullptr;
    // When the key already exists it is left unchanged, and only the source is opened.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSourceKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        RegCloseKey(key);
    } else {
        if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kSourceKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
            ERROR_SUCCESS)
            return false;
        // The message file is expected beside the executable.
        const std::wstring messageFile = ExeDirectoryWithSlash() + L"vxmsg.dll";
        const DWORD types = 7;
        // The byte size includes the terminating null.
        RegSetValueExW(key, L"EventMessageFile", 0, REG_SZ, reinterpret_cast<const BYTE*>(messageFile.c_str()),
                       static_cast<DWORD>((messageFile.size() + 1) * sizeof(wchar_t)));
        RegSetValueExW(key, L"TypesSupported", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&types), sizeof(types));
        RegCloseKey(key);
    }
    handle_ = RegisterEventSourceW(nullptr, kSourceName);
    return handle_ != nullptr;
}

bool EventSource::Write(const std::string& text) const {
    // Without a successful Register, every write fails.
    if (!handle_) return false;
    const std::wstring wide = Widen(text);
    LPCWSTR strings[] = {wide.c_str()};
    return ReportEventW(handle_, EVENTLOG_INFORMATION_TYPE, 0, kEventId, nullptr, 1, 0, strings, nullptr) != FALSE;
}

}  // namespace vx
