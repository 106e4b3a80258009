/*
 * Reads, writes and appends whole files through Win32 handles, each call opening its own
 * UniqueFile that closes it on every return. WriteAll is shared by the overwrite and the append.
 * WriteWholeFile adds the flush and a checked close, and deletes the file when any step fails.
 */
#include "platform/win/files_win.h"

#include <windows.h>

#include "platform/win/handles_win.h"

namespace vx {

namespace {

bool WriteAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        // WriteFile takes a DWORD count, so each call is capped at 2^30 bytes: a 3 GiB view needs
        // at least three calls, and more when a write comes back short.
        const DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr)) return false;
        // A write that takes nothing would take nothing again.
        if (written == 0) {
            // WriteFile reported success here, so the error is set by hand to give the caller's
            // GetLastError a cause.
            SetLastError(ERROR_DISK_FULL);
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::wstring& path) {
    UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file) return std::nullopt;
    std::string content;
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr)) return std::nullopt;
        if (got == 0) break;
        content.append(buffer, got);
    }
    return content;
}

bool WriteWholeFile(const std::wstring& path, std::string_view bytes) {
    UniqueFile file(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    // A full disk may show at any step, the last ones included.
    if (WriteAll(file.get(), bytes) && FlushFileBuffers(file.get()) && CloseHandle(file.release()))
        return true;
    // A file cut short would pass for a whole one: it goes.
    const DWORD error = GetLastError();
    // The handle was opened with no sharing, so it is closed first; otherwise DeleteFileW would
    // meet this process's own open handle.
    file.reset();
    DeleteFileW(path.c_str());
    // The error of the step that failed is put back, as the close and the delete may overwrite it.
    SetLastError(error);
    return false;
}

bool AppendToFile(const std::wstring& path, std::string_view bytes) {
    UniqueFile file(CreateFileW(path.c_str(), FILE_APPEND_DATA | SYNCHRONIZE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    // With FILE_APPEND_DATA and no FILE_WRITE_DATA, every write lands at the end. OPEN_ALWAYS
    // creates a missing file.
    return file && WriteAll(file.get(), bytes);
}

bool FileExists(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace vx
