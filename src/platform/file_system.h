#pragma once
// The files and folders the scan engine walks, behind an interface: Win32 on Windows, POSIX on
// the native build. Paths are UTF-8; times are FILETIME values (100-ns units since 1601, UTC).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vx {

struct FileTimes {
    uint64_t creation = 0;
    uint64_t lastAccess = 0;
    uint64_t lastWrite = 0;
};

// One physical file or folder: the volume and the file's number on it.
struct FileIdentity {
    uint64_t volume = 0;
    uint64_t index = 0;
    bool operator==(const FileIdentity& other) const { return volume == other.volume && index == other.index; }
    bool operator<(const FileIdentity& other) const {
        return volume != other.volume ? volume < other.volume : index < other.index;
    }
};

struct DirEntry {
    std::string name;
    bool directory = false;
    bool system = false;
    bool hidden = false;
    bool reparse = false;  // a junction or symbolic link
    uint64_t size = 0;
    FileTimes times;
    // The file's identity when the listing tells it (POSIX); otherwise asked for when needed.
    std::optional<FileIdentity> identity;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;
    // The separator of the paths the walk builds.
    virtual char Separator() const = 0;
    // Every entry of the folder but "." and "..", in the system's order, until `entry` returns
    // false. False when the folder cannot be listed.
    virtual bool List(const std::string& folder, const std::function<bool(const DirEntry&)>& entry) = 0;
    // Empty when the path cannot be opened.
    virtual std::optional<FileIdentity> Identity(const std::string& path) = 0;
    // The file's size, identity and up to `count` of its first bytes, from one opening; empty when
    // it cannot be opened or read.
    struct Head {
        uint64_t size = 0;
        std::string bytes;
        std::optional<FileIdentity> identity;
    };
    virtual std::optional<Head> ReadHead(const std::string& path, size_t count) = 0;
    // Reads the whole file from the start, in pieces, until `piece` returns false; false when it
    // cannot be opened or read, or was stopped.
    virtual bool ReadAll(const std::string& path, const std::function<bool(const char* data, size_t size)>& piece) = 0;
    // The times of the file itself, empty when it cannot be opened.
    virtual std::optional<FileTimes> TimesOf(const std::string& path) = 0;

    // Whole files the scan writes and reads for itself (reports, images).
    virtual std::optional<std::string> ReadWhole(const std::string& path) = 0;
    // Creates or replaces the file; others may read it meanwhile. False when it cannot be written.
    virtual bool WriteWhole(const std::string& path, std::string_view bytes) = 0;
    virtual bool Remove(const std::string& path) = 0;
    // Replaces `to` when it exists.
    virtual bool Rename(const std::string& from, const std::string& to) = 0;
};

// FILETIME of a POSIX time in seconds and nanoseconds.
constexpr uint64_t FileTimeOfUnix(int64_t seconds, int64_t nanoseconds) {
    return static_cast<uint64_t>((seconds + 11644473600LL) * 10000000LL + nanoseconds / 100);
}

}  // namespace vx
