#pragma once
// The files and folders the scan engine walks, behind an interface: Win32 on Windows, POSIX on
// the native build. Paths are UTF-8; times are FILETIME values (100-ns units since 1601, UTC).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    // The file's data is not on the disk (a cloud placeholder, an offline file): opening or reading
    // it would fetch it from elsewhere, so a scan never does.
    bool dataNotOnDisk = false;
    uint64_t size = 0;
    FileTimes times;
    // The file's identity when the listing tells it (POSIX); otherwise asked for when needed.
    std::optional<FileIdentity> identity;
};

// Whether Windows file attributes say that a file's data is not on the disk: recall on data
// access, recall on open, or offline. Read from the listing; the file is never opened to learn it.
constexpr bool DataNotOnDisk(uint32_t attributes) {
    constexpr uint32_t kOffline = 0x00001000;
    constexpr uint32_t kRecallOnOpen = 0x00040000;
    constexpr uint32_t kRecallOnDataAccess = 0x00400000;
    return (attributes & (kOffline | kRecallOnOpen | kRecallOnDataAccess)) != 0;
}

class FileSystem {
public:
    virtual ~FileSystem() = default;
    // The separator of the paths the walk builds.
    virtual char Separator() const = 0;
    // Every entry of the folder but "." and "..", in the system's order, until `entry` returns
    // false. False when the folder cannot be listed. Called from several threads at once (the
    // walk lists folders ahead of itself), and again from inside `entry` (a subfolder).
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
    // The calling thread reads these files next, in this order: the system may open them now and
    // ask the disk for their first `bytes` (the whole file: SIZE_MAX) all together, so that a cold
    // disk serves many requests at once instead of one seek after another. Only a hint: the reads
    // still go through ReadHead and ReadAll, and a file not read afterwards costs nothing more.
    virtual void Prefetch(const std::vector<const std::string*>& paths, size_t bytes) {
        (void)paths;
        (void)bytes;
    }
    // The times of the file itself, empty when it cannot be opened.
    virtual std::optional<FileTimes> TimesOf(const std::string& path) = 0;

    // Whole files the scan writes and reads for itself (reports, images).
    virtual std::optional<std::string> ReadWhole(const std::string& path) = 0;
    // Creates or replaces the file; others may read it meanwhile. True only when every byte was
    // written, flushed to the disk and the file closed; after a failure (a full disk) the file
    // holds any part of the bytes, and the caller must not leave it for complete.
    virtual bool WriteWhole(const std::string& path, std::string_view bytes) = 0;
    virtual bool Remove(const std::string& path) = 0;
    // Replaces `to` when it exists, in one step: `to` is never missing meanwhile.
    virtual bool Rename(const std::string& from, const std::string& to) = 0;
    // Why the last failed WriteWhole, Remove or Rename of this object failed, in the system's
    // words ("There is not enough space on the disk."); empty when it cannot tell.
    virtual std::string LastError() const { return {}; }
};

// FILETIME of a POSIX time in seconds and nanoseconds.
constexpr uint64_t FileTimeOfUnix(int64_t seconds, int64_t nanoseconds) {
    return static_cast<uint64_t>((seconds + 11644473600LL) * 10000000LL + nanoseconds / 100);
}

}  // namespace vx
