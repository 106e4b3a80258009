#pragma once
// The engine's files over POSIX: openat, fdopendir and fstatat.
#include "platform/file_system.h"

namespace vx {

class PosixFileSystem : public FileSystem {
public:
    char Separator() const override { return '/'; }
    bool List(const std::string& folder, const std::function<bool(const DirEntry&)>& entry) override;
    std::optional<FileIdentity> Identity(const std::string& path) override;
    std::optional<Head> ReadHead(const std::string& path, size_t count) override;
    bool ReadAll(const std::string& path, const std::function<bool(const char* data, size_t size)>& piece) override;
    // Opens the files at once, takes the heads the page cache already holds without waiting, and
    // asks the disk for the rest together; ReadHead and ReadAll of this thread then use them.
    void Prefetch(const std::vector<const std::string*>& paths, size_t bytes) override;
    std::optional<FileTimes> TimesOf(const std::string& path) override;
    std::optional<std::string> ReadWhole(const std::string& path) override;
    bool WriteWhole(const std::string& path, std::string_view bytes) override;
    bool Remove(const std::string& path) override;
    bool Rename(const std::string& from, const std::string& to) override;
    std::string LastError() const override { return lastError_; }

private:
    bool Failed(unsigned long code);

    std::string lastError_;
};

}  // namespace vx
