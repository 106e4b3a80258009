/*
 * Builds the report text the results browser reads and prepares the files the end-to-end tests
 * scan. ReportText lays out each section's rows as tab-separated fields, with optional blank lines
 * between duplicate groups. FileTimeOf and MakeFile work in the same 64-bit FILETIME form, so a
 * test can set a file's last access day. FreshFolder clears and recreates a folder under the temp
 * path, and MakeFile and WriteText fill it.
 */
#include "results_reports.h"

#include <windows.h>

#include "core/utf.h"

namespace vx::e2e {

std::string ReportText(const std::vector<std::pair<std::string, std::vector<ReportLine>>>& sections,
                       bool groups) {
    // The report opens with the UTF-8 byte order mark and a fixed header line. Every line ends in
    // CRLF.
    std::string text = "\xEF\xBB\xBFVantorix report v1.0. Creation time: 12.12.2026 10:00:00\r\n";
    for (const auto& [title, lines] : sections) {
        text += title + "\r\n";
        // Resets for each section, so a blank line never appears before a section's first row.
        std::string lastGroup;
        for (size_t i = 0; i < lines.size(); ++i) {
            const ReportLine& line = lines[i];
            // With groups on, a change in the tenth field between neighbouring rows starts a new
            // group. For example, rows whose last fields are "1", "1", "2" get one blank line
            // before the third row.
            if (groups && i > 0 && line.last != lastGroup) text += "\r\n";
            lastGroup = line.last;
            // Splits a 64-bit value into two decimal 32-bit fields, low one first. For example,
            // 5000000000 gives "705032704" and then "1".
            const auto half = [](uint64_t value, bool high) {
                return std::to_string(high ? value >> 32 : value & 0xFFFFFFFFu);
            };
            // Fields one to nine are path, size, access and write as low/high pairs, then two
            // fixed zeros. The tenth field is written only when it is non-empty.
            text += Narrow(line.path) + "\t" + half(line.size, false) + "\t" + half(line.size, true) + "\t" +
                    half(line.access, false) + "\t" + half(line.access, true) + "\t" +
                    half(line.write, false) + "\t" + half(line.write, true) + "\t0\t0";
            if (!line.last.empty()) text += "\t" + line.last;
            text += "\r\n";
        }
    }
    // One blank CRLF line closes the whole report after the last section.
    text += "\r\n";
    return text;
}

// Converts the calendar day at 12:00 in the SYSTEMTIME's UTC meaning into FILETIME ticks, packed
// high word over low word. Minutes, seconds and milliseconds stay zero from the
// value-initialisation.
uint64_t FileTimeOf(int year, int month, int day) {
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(month);
    time.wDay = static_cast<WORD>(day);
    time.wHour = 12;
    FILETIME file{};
    SystemTimeToFileTime(&time, &file);
    return (static_cast<uint64_t>(file.dwHighDateTime) << 32) | file.dwLowDateTime;
}

namespace {

// `folder` must end in a backslash because the search pattern is built as folder + "*". The walk
// goes depth first, so each subfolder is emptied before RemoveDirectoryW runs on it. The folder
// itself is kept.
void RemoveTree(const std::wstring& folder) {
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((folder + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            RemoveTree(folder + name + L"\\");
            RemoveDirectoryW((folder + name).c_str());
        } else {
            // Clearing the attributes first lets read-only files be deleted as well.
            SetFileAttributesW((folder + name).c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileW((folder + name).c_str());
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

}  // namespace

// GetTempPathW returns a path ending in a backslash, so the name is appended directly. Clearing
// the folder's contents and then calling CreateDirectoryW gives an empty folder whether or not it
// already existed.
std::wstring FreshFolder(const std::wstring& name) {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + name + L"\\";
    RemoveTree(folder);
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

// CREATE_ALWAYS truncates any existing file. Success requires both a successful write and a byte
// count equal to the text size.
bool WriteText(const std::wstring& path, const std::string& text) {
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
                    written == text.size();
    CloseHandle(file);
    return ok;
}

bool MakeFile(const std::wstring& path, size_t size, char fill, uint64_t access) {
    // Only the immediate parent folder is created, so a path two levels below a missing folder
    // fails at WriteText.
    const size_t slash = path.rfind(L'\\');
    if (slash != std::wstring::npos) CreateDirectoryW(path.substr(0, slash).c_str(), nullptr);
    if (!WriteText(path, std::string(size, fill))) return false;
    // With access 0, the file keeps whatever access time the write left.
    if (access == 0) return true;
    HANDLE file =
        CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    FILETIME time{static_cast<DWORD>(access & 0xFFFFFFFF), static_cast<DWORD>(access >> 32)};
    // Creation and write times are passed as null, so only the last access time changes.
    const bool ok = SetFileTime(file, nullptr, &time, nullptr) != FALSE;
    CloseHandle(file);
    return ok;
}

}  // namespace vx::e2e
