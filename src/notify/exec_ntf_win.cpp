/*
 * Carries out one notification according to its way, on a worker thread of its own.
 * NotificationThreads keeps one thread per job serial. Each thread appends the job's addendum,
 * runs CarryOutNotification and then posts the done message with the serial to the window. The
 * owner answers that message by calling Finished, which joins the thread and forgets it. Event-log
 * text goes back to the main thread as a heap string posted in a message.
 */
#include "notify/exec_ntf_win.h"

#include <mmsystem.h>

#include <algorithm>
#include <memory>

#include "core/utf.h"
#include "notify/condition.h"
#include "notify/delivery.h"
#include "ui/mirroring_win.h"

namespace vx {

namespace {

std::string WindowsFolder() {
    wchar_t buffer[MAX_PATH] = {};
    const UINT length = GetWindowsDirectoryW(buffer, MAX_PATH);
    // A failed or truncated lookup yields an empty folder, so SoundPath keeps the bare name.
    return length > 0 && length < MAX_PATH ? Narrow(buffer) : std::string();
}

void PlaySoundFile(const std::string& param) {
    std::wstring path = Widen(SoundPath(param, WindowsFolder()));
    wchar_t shortPath[256] = {};
    // The short form is used only when it fits in 255 characters. Otherwise the long path stays.
    const DWORD length = GetShortPathNameW(path.c_str(), shortPath, 256);
    if (length > 0 && length < 256) path = shortPath;
    // Quoted, for a path the short form could not spare its blanks.
    const std::wstring command = L"play \"" + path + L"\"";
    mciSendStringW(command.c_str(), nullptr, 0, nullptr);
}

// NET SEND through the system's messenger, looked up at every delivery.
void SendNetworkMessage(const std::string& recipient, const std::string& text) {
    using SendFunction = DWORD(WINAPI*)(LPCWSTR, LPCWSTR, LPCWSTR, LPBYTE, DWORD);
    // The library is loaded for each delivery and freed afterwards, and a missing export sends
    // nothing.
    HMODULE library = LoadLibraryW(L"netapi32.dll");
    if (!library) return;
    const auto send = reinterpret_cast<SendFunction>(
        reinterpret_cast<void*>(GetProcAddress(library, "NetMessageBufferSend")));
    if (send) {
        const std::wstring name = Widen(NetSendRecipient(recipient));
        std::wstring buffer = Widen(text);
        send(nullptr, name.c_str(), nullptr, reinterpret_cast<LPBYTE>(buffer.data()),
             static_cast<DWORD>(buffer.size() * 2 + 1));
    }
    FreeLibrary(library);
}

// Windows 9x and ME: the WinPopup mailslot of the recipient's computer. Sender, recipient and
// text in the OEM code page, each ended by a zero byte but the last.
void SendWinPopup(const std::string& recipient, const std::string& text) {
    char user[1024] = {};
    DWORD size = sizeof(user);
    // When the user name is unavailable, the recipient's name stands as the sender.
    std::string sender = GetUserNameA(user, &size) ? std::string(user) : recipient;
    const auto oem = [](const std::string& utf8) {
        const std::wstring wide = Widen(utf8);
        const int length = WideCharToMultiByte(CP_OEMCP, 0, wide.c_str(), static_cast<int>(wide.size()), nullptr, 0,
                                               nullptr, nullptr);
        // A failed conversion reports length 0 and gives empty bytes.
        std::string bytes(static_cast<size_t>(std::max(length, 0)), '\0');
        WideCharToMultiByte(CP_OEMCP, 0, wide.c_str(), static_cast<int>(wide.size()), bytes.data(), length, nullptr,
                            nullptr);
        return bytes;
    };
    std::string message = oem(sender);
    message += '\0';
    message += oem(recipient);
    message += '\0';
    message += oem(text);
    // For example, recipient "PC1" gives "\\PC1\mailslot\messngr".
    const std::string slot = "\\\\" + recipient + "\\mailslot\\messngr";
    HANDLE mailslot = CreateFileA(slot.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
    if (mailslot == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(mailslot, message.data(), static_cast<DWORD>(message.size()), &written, nullptr);
    CloseHandle(mailslot);
}

bool IsWindows9x() {
    // The high bit of GetVersion is set on the 9x family only.
    return (GetVersion() & 0x80000000u) != 0;
}

bool IsFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::optional<std::string> LocateProgram(const std::string& part) {
    const std::wstring wide = Widen(part);
    // A part with a folder must name an existing file that is not a directory, and it is returned
    // as written.
    if (HasFolderPart(part)) return IsFile(wide) ? std::optional<std::string>(part) : std::nullopt;
    wchar_t found[MAX_PATH] = {};
    // The search uses ".exe" as the default extension. A result that does not fit, or that is not
    // a file, counts as not found.
    const DWORD length = SearchPathW(nullptr, wide.c_str(), L".exe", MAX_PATH, found, nullptr);
    if (length == 0 || length >= MAX_PATH || !IsFile(found)) return std::nullopt;
    return Narrow(found);
}

void StartProgram(const std::string& param) {
    std::wstring commandLine = Widen(CommandLineFor(param, LocateProgram));
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    // The handles are closed at once, so the program is never waited for. A failed start is
    // ignored.
    if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr,
                       nullptr, &startup, &process)) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
}

}  // namespace

void CarryOutNotification(const NotificationJob& job, HWND mainWindow, UINT eventLogMessage) {
    switch (job.way) {
        case kWaySound:
            PlaySoundFile(job.param);
            break;
        case kWayMessageBox: {
            const std::wstring text = Widen(job.text);
            const std::wstring caption = Widen(job.param);
            MessageBoxInReadingOrder(job.owner, text.c_str(), caption.c_str(), MB_ICONINFORMATION | MB_OK);
            break;
        }
        case kWayEmail:
            SendNtfMail(job.smtp, job.param, job.way, job.text, mainWindow);
            break;
        case kWayNetSend:
            if (IsWindows9x()) {
                SendWinPopup(job.param, job.text);
            } else {
                SendNetworkMessage(job.param, job.text);
            }
            break;
        case kWayEventLog: {
            // Written by the main thread, which owns the event source; the text goes whole.
            auto text = std::make_unique<std::string>(job.text);
            // Ownership of the string passes to the receiver only when posting succeeds. Otherwise
            // the unique_ptr frees it.
            if (PostMessageW(mainWindow, eventLogMessage, 0, reinterpret_cast<LPARAM>(text.get()))) text.release();
            break;
        }
        case kWayExecute:
            StartProgram(job.param);
            break;
        default:
            break;  // other values carry nothing out
    }
}

NotificationThreads::~NotificationThreads() {
    for (auto& [serial, thread] : threads_) {
        // Threads still running are detached, so destruction does not wait for them.
        if (thread.joinable()) thread.detach();
    }
}

void NotificationThreads::Start(NotificationJob job) {
    // The serial is read before the job is moved into the thread.
    const uint64_t serial = job.serial;
    const UINT done = doneMessage_;
    const UINT eventLog = eventLogMessage_;
    threads_[serial] = std::thread([job = std::move(job), done, eventLog, window = window_]() mutable {
        try {
            // The addendum is worked out on the worker thread and added on its own line only when
            // it is not empty.
            if (job.addendum) {
                const std::string line = job.addendum();
                if (!line.empty()) job.text += "\r\n" + line;
            }
            // The window handle is loaded when used, so a window replaced after the start is the
            // one reached.
            CarryOutNotification(job, window->load(), eventLog);
        } catch (...) {
            // A failure ends the notification quietly.
        }
        // The done message is posted after a failure too, so every started thread gets its
        // Finished call.
        PostMessageW(window->load(), done, static_cast<WPARAM>(job.serial), 0);
    });
}

void NotificationThreads::Finished(uint64_t serial) {
    const auto it = threads_.find(serial);
    // A serial that is unknown or already finished is ignored.
    if (it == threads_.end()) return;
    if (it->second.joinable()) it->second.join();
    threads_.erase(it);
}

std::string LocalDateTimeText() {
    wchar_t date[128] = {};
    wchar_t time[128] = {};
    // Both parts follow the user's locale, with the date in its short form.
    GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, date, 128, nullptr);
    GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, nullptr, nullptr, time, 128);
    return Narrow(date) + " " + Narrow(time);
}

}  // namespace vx
