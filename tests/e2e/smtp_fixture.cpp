/*
 * Reads the SMTP test servers' folder and base port from environment variables, and lists, clears
 * and waits for the .eml files those servers leave in the folder's inbox. Mails sorts the names so
 * that numbered names keep their arrival order, and ClearMails and FirstMail both work through
 * Mails.
 */
#include "smtp_fixture.h"

#include <algorithm>

#include "monitor_driver.h"
#include "platform/win/files_win.h"

namespace vx::e2e {

namespace {
std::wstring Environment(const wchar_t* name) {
    wchar_t value[1024] = {};
    const DWORD length = GetEnvironmentVariableW(name, value, 1024);
    // A length of zero means the variable is unset. A length of 1024 or more means the value did
    // not fit, because the call then returns the size it needs. Both cases give an empty string.
    return length > 0 && length < 1024 ? value : L"";
}
}  // namespace

std::wstring SmtpFolder() { return Environment(L"VX_SMTP_FOLDER"); }

// An unset base port makes _wtoi return 0, so the result is then the offset alone.
int Port(int offset) { return _wtoi(Environment(L"VX_SMTP_BASE_PORT").c_str()) + offset; }

std::vector<std::wstring> Mails() {
    std::vector<std::wstring> files;
    WIN32_FIND_DATAW found{};
    const std::wstring folder = SmtpFolder() + L"\\inbox\\";
    HANDLE search = FindFirstFileW((folder + L"*.eml").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return files;
    do {
        files.push_back(folder + found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    // In the order of arrival: "9.eml" before "10.eml".
    std::sort(files.begin(), files.end(), [](const std::wstring& a, const std::wstring& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return files;
}

void ClearMails() {
    for (const auto& mail : Mails()) DeleteFileW(mail.c_str());
}

std::string FirstMail(DWORD milliseconds) {
    // If no mail arrives in time, the result is empty. Otherwise the front of the sorted list is
    // the earliest mail.
    if (!WaitUntil([] { return !Mails().empty(); }, milliseconds)) return {};
    return ReadWholeFile(Mails().front()).value_or("");
}

}  // namespace vx::e2e
