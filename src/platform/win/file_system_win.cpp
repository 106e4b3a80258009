#include "platform/win/file_system_win.h"

#include <windows.h>

#include <vector>

#include "core/utf.h"
#include "platform/win/handles_win.h"

namespace vx {

namespace {

uint64_t TimeOf(const FILETIME& time) {
    return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

UniqueFile OpenForReading(const std::string& path, DWORD flags = 0) {
    return UniqueFile(CreateFileW(SystemPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | flags, nullptr));
}

std::optional<FileIdentity> IdentityOf(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file, &info)) return std::nullopt;
    const uint64_t index = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    // Some file systems number nothing: every file would look like every other.
    if (index == 0) return std::nullopt;
    return FileIdentity{info.dwVolumeSerialNumber, index};
}

}  // namespace

std::wstring SystemPath(const std::string& path) {
    std::wstring wide = Widen(path);
    // A drive alone ("C:") means its root to the walk, not the drive's current folder.
    if (wide.size() == 2 && wide[1] == L':') wide += L'\\';
    if (wide.size() < MAX_PATH - 12 || wide.rfind(L"\\\\?\\", 0) == 0) return wide;
    if (wide.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + wide.substr(2);
    if (wide.size() > 2 && wide[1] == L':') return L"\\\\?\\" + wide;
    return wide;
}

namespace {

// The parts of an entry that both ways of listing give.
DirEntry EntryOf(std::wstring_view name, DWORD attributes, uint64_t size, uint64_t creation, uint64_t access,
                 uint64_t write) {
    DirEntry found;
    found.name = Narrow(name);
    found.directory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    found.system = (attributes & FILE_ATTRIBUTE_SYSTEM) != 0;
    found.hidden = (attributes & FILE_ATTRIBUTE_HIDDEN) != 0;
    found.reparse = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    found.dataNotOnDisk = DataNotOnDisk(attributes);
    found.size = size;
    found.times = FileTimes{creation, access, write};
    return found;
}

bool Dots(std::wstring_view name) { return name == L"." || name == L".."; }

enum class Listed { Whole, Stopped, NotSupported, Failed };

// The listing through the folder's own handle: each entry comes with its file number, so that the
// walk knows every file's identity without opening it, and reads files in the order of their
// numbers. Not every file system offers it (NotSupported: list the other way).
Listed ListWithNumbers(const std::wstring& folder, const std::function<bool(const DirEntry&)>& entry) {
    UniqueFile handle(CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle) return Listed::NotSupported;
    BY_HANDLE_FILE_INFORMATION own{};
    if (!GetFileInformationByHandle(handle.get(), &own)) return Listed::NotSupported;
    // One buffer per listing: the walk lists the folders below while this one is still open.
    std::vector<char> buffer(64 * 1024);
    for (FILE_INFO_BY_HANDLE_CLASS kind = FileIdBothDirectoryRestartInfo;; kind = FileIdBothDirectoryInfo) {
        if (!GetFileInformationByHandleEx(handle.get(), kind, buffer.data(), static_cast<DWORD>(buffer.size()))) {
            const DWORD error = GetLastError();
            if (error == ERROR_NO_MORE_FILES) return Listed::Whole;
            return kind == FileIdBothDirectoryRestartInfo ? Listed::NotSupported : Listed::Failed;
        }
        for (size_t at = 0;;) {
            const auto* item = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(buffer.data() + at);
            const std::wstring_view name(item->FileName, item->FileNameLength / sizeof(wchar_t));
            if (!Dots(name)) {
                DirEntry found = EntryOf(name, item->FileAttributes, static_cast<uint64_t>(item->EndOfFile.QuadPart),
                                         static_cast<uint64_t>(item->CreationTime.QuadPart),
                                         static_cast<uint64_t>(item->LastAccessTime.QuadPart),
                                         static_cast<uint64_t>(item->LastWriteTime.QuadPart));
                // A link's own number is not its target's: the target's is learnt when it is opened.
                // Some file systems number nothing (0).
                if (!found.reparse && item->FileId.QuadPart != 0)
                    found.identity = FileIdentity{own.dwVolumeSerialNumber, static_cast<uint64_t>(item->FileId.QuadPart)};
                if (!entry(found)) return Listed::Stopped;
            }
            if (item->NextEntryOffset == 0) break;
            at += item->NextEntryOffset;
        }
    }
}

}  // namespace

bool WinFileSystem::List(const std::string& folder, const std::function<bool(const DirEntry&)>& entry) {
    std::wstring path = SystemPath(folder);
    // Where the folder cannot be opened this way (a share's root, say), the other way may list it.
    const Listed listed = ListWithNumbers(path, entry);
    if (listed == Listed::Whole || listed == Listed::Stopped) return true;
    if (listed == Listed::Failed) return false;
    if (!path.empty() && path.back() != L'\\') path += L'\\';
    WIN32_FIND_DATAW data{};
    HANDLE find = FindFirstFileExW((path + L'*').c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                   FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE) return false;
    do {
        const std::wstring_view name = data.cFileName;
        if (Dots(name)) continue;
        const DirEntry found =
            EntryOf(name, data.dwFileAttributes, (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow,
                    TimeOf(data.ftCreationTime), TimeOf(data.ftLastAccessTime), TimeOf(data.ftLastWriteTime));
        if (!entry(found)) break;
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return true;
}

std::optional<FileIdentity> WinFileSystem::Identity(const std::string& path) {
    // Folders open only with backup semantics.
    UniqueFile file(CreateFileW(SystemPath(path).c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file) return std::nullopt;
    return IdentityOf(file.get());
}

std::optional<FileSystem::Head> WinFileSystem::ReadHead(const std::string& path, size_t count) {
    UniqueFile file = OpenForReading(path, FILE_FLAG_SEQUENTIAL_SCAN);
    if (!file) return std::nullopt;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size)) return std::nullopt;
    Head head;
    head.size = static_cast<uint64_t>(size.QuadPart);
    head.identity = IdentityOf(file.get());
    head.bytes.resize(static_cast<size_t>(std::min<uint64_t>(count, head.size)));
    DWORD read = 0;
    if (!head.bytes.empty() && !ReadFile(file.get(), head.bytes.data(), static_cast<DWORD>(head.bytes.size()), &read, nullptr))
        return std::nullopt;
    head.bytes.resize(read);
    return head;
}

bool WinFileSystem::ReadAll(const std::string& path, const std::function<bool(const char*, size_t)>& piece) {
    UniqueFile file = OpenForReading(path, FILE_FLAG_SEQUENTIAL_SCAN);
    if (!file) return false;
    // One buffer per thread: a fresh megabyte for each of many small files costs more than reading them.
    thread_local std::vector<char> buffer(1 << 20);
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(file.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr)) return false;
        if (read == 0) return true;
        if (!piece(buffer.data(), read)) return false;
    }
}

std::optional<FileTimes> WinFileSystem::TimesOf(const std::string& path) {
    UniqueFile file = OpenForReading(path);
    if (!file) return std::nullopt;
    FILETIME creation{}, access{}, write{};
    if (!GetFileTime(file.get(), &creation, &access, &write)) return std::nullopt;
    return FileTimes{TimeOf(creation), TimeOf(access), TimeOf(write)};
}

std::optional<std::string> WinFileSystem::ReadWhole(const std::string& path) {
    std::string bytes;
    const bool read = ReadAll(path, [&](const char* data, size_t size) {
        bytes.append(data, size);
        return true;
    });
    if (!read) return std::nullopt;
    return bytes;
}

bool WinFileSystem::Failed(unsigned long code) {
    wchar_t* buffer = nullptr;
    FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    lastError_ = buffer ? Narrow(buffer) : std::string();
    if (buffer) LocalFree(buffer);
    while (!lastError_.empty() &&
           (lastError_.back() == '\n' || lastError_.back() == '\r' || lastError_.back() == ' '))
        lastError_.pop_back();
    if (lastError_.empty()) lastError_ = "error " + std::to_string(code);
    return false;
}

bool WinFileSystem::WriteWhole(const std::string& path, std::string_view bytes) {
    UniqueFile file(CreateFileW(SystemPath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return Failed(GetLastError());
    while (!bytes.empty()) {
        const DWORD part = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file.get(), bytes.data(), part, &written, nullptr)) return Failed(GetLastError());
        // A short write goes on with the rest; one that takes nothing would take nothing again.
        if (written == 0) return Failed(ERROR_DISK_FULL);
        bytes.remove_prefix(written);
    }
    // A full disk may only show when the data reach it.
    if (!FlushFileBuffers(file.get())) return Failed(GetLastError());
    if (!CloseHandle(file.release())) return Failed(GetLastError());
    return true;
}

bool WinFileSystem::Remove(const std::string& path) {
    return DeleteFileW(SystemPath(path).c_str()) != FALSE || Failed(GetLastError());
}

bool WinFileSystem::Rename(const std::string& from, const std::string& to) {
    return MoveFileExW(SystemPath(from).c_str(), SystemPath(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE ||
           Failed(GetLastError());
}

}  // namespace vx
