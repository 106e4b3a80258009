/*
 * Implements the installer's file-system target and archive source on Windows. WinInstallTarget
 * maps each InstallTarget operation onto Win32 calls on a widened UTF-16 path, and hands
 * restart-time scheduling and cancelling to the callbacks it was built with. Create returns a
 * WinOutput that owns the new file handle and stamps the given times on it when closed.
 * OpenProgramFile opens a file for shared reading and returns its size, its times and a reader
 * closure that keeps the handle alive through a shared pointer. AnsiNameToUtf8 converts names from
 * the system ANSI code page to UTF-8 through UTF-16.
 */
#include "install/install_target_win.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "core/utf.h"
#include "platform/win/handles_win.h"
#include "platform/win/paths_win.h"

namespace vx {

namespace {

// Splits a 64-bit count into FILETIME's two 32-bit halves, so 0x100000002 gives high 1 and low 2.
// FromFileTime joins them back, which makes the two functions inverses.
FILETIME ToFileTime(uint64_t value) {
    FILETIME time;
    time.dwLowDateTime = static_cast<DWORD>(value);
    time.dwHighDateTime = static_cast<DWORD>(value >> 32);
    return time;
}

uint64_t FromFileTime(const FILETIME& time) {
    return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// Writes in pieces of at most 1 GiB (1u << 30) so that each count fits a DWORD. A failed or short
// write returns false, and part of the data may already be written. Size 0 writes nothing and
// succeeds.
bool WriteAll(HANDLE file, const uint8_t* data, size_t size) {
    while (size > 0) {
        const DWORD piece = static_cast<DWORD>(std::min<size_t>(size, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file, data, piece, &written, nullptr) || written != piece) return false;
        data += piece;
        size -= piece;
    }
    return true;
}

class WinOutput final : public InstallOutput {
public:
    explicit WinOutput(UniqueFile file) : file_(std::move(file)) {}

    // Moves the pointer to the current end before each write, so interleaved WriteAt calls never
    // shift where the next append lands.
    bool Write(const uint8_t* data, size_t size) override {
        LARGE_INTEGER end{};
        return SetFilePointerEx(file_.get(), end, nullptr, FILE_END) && WriteAll(file_.get(), data, size);
    }
    // Only overwrites bytes that already exist: a range reaching past the current length fails
    // without touching the file. With 100 bytes written, offset 96 and size 4 succeeds, while
    // offset 97 and size 4 fails.
    bool WriteAt(uint64_t offset, const uint8_t* data, size_t size) override {
        LARGE_INTEGER length{};
        if (!GetFileSizeEx(file_.get(), &length) || offset + size > static_cast<uint64_t>(length.QuadPart)) {
            return false;
        }
        LARGE_INTEGER position{};
        position.QuadPart = static_cast<LONGLONG>(offset);
        return SetFilePointerEx(file_.get(), position, nullptr, FILE_BEGIN) &&
               WriteAll(file_.get(), data, size);
    }
    // The times are applied while the handle is still open. The handle is then released from its
    // owner, so it is closed exactly once here. The result is false if either step failed.
    bool Close(const FileTimes& times) override {
        const FILETIME creation = ToFileTime(times.creation);
        const FILETIME access = ToFileTime(times.lastAccess);
        const FILETIME write = ToFileTime(times.lastWrite);
        const bool timesSet = SetFileTime(file_.get(), &creation, &access, &write) != 0;
        const bool closed = CloseHandle(file_.release()) != 0;
        return timesSet && closed;
    }

private:
    UniqueFile file_;
};

}  // namespace

WinInstallTarget::WinInstallTarget(Schedule schedule, Cancel cancel)
    : schedule_(std::move(schedule)), cancel_(std::move(cancel)) {}

bool WinInstallTarget::CreateFolders(const std::string& folder) {
    return CreateFolderPath(Widen(folder));
}

std::unique_ptr<InstallOutput> WinInstallTarget::Create(const std::string& path) {
    // CREATE_ALWAYS truncates an existing file. While the file is open, others may read it but may
    // not write or delete it.
    UniqueFile file(CreateFileW(Widen(path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return nullptr;
    return std::make_unique<WinOutput>(std::move(file));
}

bool WinInstallTarget::Exists(const std::string& path) {
    return GetFileAttributesW(Widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::optional<uint64_t> WinInstallTarget::SizeOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(Widen(path).c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    // A folder has no size here, so directories give nullopt just as missing paths do.
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return std::nullopt;
    return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// Reads the product version, not the file version, from the root VS_FIXEDFILEINFO block. A file
// without version resources, or a block shorter than that structure, gives nullopt. For example,
// dwProductVersionMS 0x00020005 and dwProductVersionLS 0x00010003 give 2.5.1.3.
std::optional<ProductVersion> WinInstallTarget::VersionOf(const std::string& path) {
    const std::wstring wide = Widen(path);
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(wide.c_str(), &handle);
    if (size == 0) return std::nullopt;
    std::vector<uint8_t> block(size);
    if (!GetFileVersionInfoW(wide.c_str(), 0, size, block.data())) return std::nullopt;
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&info), &length) || !info ||
        length < sizeof(VS_FIXEDFILEINFO)) {
        return std::nullopt;
    }
    return ProductVersion{HIWORD(info->dwProductVersionMS), LOWORD(info->dwProductVersionMS),
                          HIWORD(info->dwProductVersionLS), LOWORD(info->dwProductVersionLS)};
}

bool WinInstallTarget::Remove(const std::string& path) {
    return DeleteFileW(Widen(path).c_str()) != 0;
}

bool WinInstallTarget::Move(const std::string& from, const std::string& to) {
    // MOVEFILE_COPY_ALLOWED lets a move across volumes fall back to copy and delete. An existing
    // target is replaced.
    return MoveFileExW(Widen(from).c_str(), Widen(to).c_str(),
                       MOVEFILE_COPY_ALLOWED | MOVEFILE_REPLACE_EXISTING) != 0;
}

bool WinInstallTarget::ScheduleAtRestart(const std::string& from, const std::string& to) {
    // Without a scheduling callback nothing can be scheduled, so the result is false.
    return schedule_ && schedule_(from, to);
}

void WinInstallTarget::CancelAtRestart(const std::string& path) {
    if (cancel_) cancel_(path);
}

// Every system this program runs on is of the NT family.
bool WinInstallTarget::CanRenameInUse() {
    return true;
}

uint32_t WinInstallTarget::RandomBelow(uint32_t bound) {
    // One generator serves the whole process and is seeded on the first call. The modulo yields 0
    // to bound-1, and bound 0 gives 0 instead of a division by zero.
    static std::mt19937 random(std::random_device{}());
    return bound == 0 ? 0 : static_cast<uint32_t>(random() % bound);
}

std::optional<ProgramFile> OpenProgramFile(const std::string& path) {
    // The handle sits in a shared_ptr that is copied into the read closure, so it stays open while
    // any copy of ProgramFile.read exists and closes with the last one. FILE_SHARE_WRITE lets the
    // open succeed while others hold the file for writing.
    auto file = std::make_shared<UniqueFile>(CreateFileW(Widen(path).c_str(), GENERIC_READ,
                                                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!*file) return std::nullopt;
    LARGE_INTEGER size{};
    FILETIME creation{}, access{}, write{};
    if (!GetFileSizeEx(file->get(), &size) || !GetFileTime(file->get(), &creation, &access, &write)) {
        return std::nullopt;
    }
    ProgramFile program;
    program.size = static_cast<uint64_t>(size.QuadPart);
    program.times = {FromFileTime(creation), FromFileTime(access), FromFileTime(write)};
    // Each call seeks to its offset first, so calls made one after another carry no state between
    // them. Reads go in pieces of at most 1 GiB so each count fits a DWORD.
    program.read = [file](uint64_t offset, size_t length) -> std::optional<std::vector<uint8_t>> {
        LARGE_INTEGER position{};
        position.QuadPart = static_cast<LONGLONG>(offset);
        if (!SetFilePointerEx(file->get(), position, nullptr, FILE_BEGIN)) return std::nullopt;
        std::vector<uint8_t> bytes(length);
        size_t got = 0;
        while (got < length) {
            const DWORD piece = static_cast<DWORD>(std::min<size_t>(length - got, 1u << 30));
            DWORD read = 0;
            if (!ReadFile(file->get(), bytes.data() + got, piece, &read, nullptr)) return std::nullopt;
            // ReadFile reports 0 bytes at end of file. Stopping here keeps the loop from spinning
            // forever on a range past the end.
            if (read == 0) break;
            got += read;
        }
        bytes.resize(got);  // a short read gives what is there
        return bytes;
    };
    return program;
}

// Works in two passes: the first asks for the UTF-16 length and the second converts. Empty input,
// or a failed length query, gives an empty string.
std::string AnsiNameToUtf8(std::string_view name) {
    if (name.empty()) return {};
    const int length = MultiByteToWideChar(CP_ACP, 0, name.data(), static_cast<int>(name.size()), nullptr, 0);
    if (length <= 0) return {};
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, name.data(), static_cast<int>(name.size()), wide.data(), length);
    return Narrow(wide);
}

}  // namespace vx
