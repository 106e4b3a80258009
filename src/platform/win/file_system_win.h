#pragma once
// The engine's files over Win32: folders listed through their handles with each entry's file number
// (FindFirstFileExW where the file system does not offer that), "\\?\" paths beyond 260
// characters, file numbers from GetFileInformationByHandle.
#include "platform/file_system.h"

namespace vx {

class WinFileSystem : public FileSystem {
public:
    char Separator() const override { return '\\'; }
    bool List(const std::string& folder, const std::function<bool(const DirEntry&)>& entry) override;
    std::optional<FileIdentity> Identity(const std::string& path) override;
    std::optional<Head> ReadHead(const std::string& path, size_t count) override;
    bool ReadAll(const std::string& path, const std::function<bool(const char* data, size_t size)>& piece) override;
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

// The path for the wide calls: "\\?\" (or "\\?\UNC\") before a long absolute path.
std::wstring SystemPath(const std::string& path);

}  // namespace vx
