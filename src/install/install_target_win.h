#pragma once
// The installer's files on a real Windows file system, and the running program file as the
// archive's source.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "install/unpacker.h"

namespace vx {

class WinInstallTarget final : public InstallTarget {
public:
    // The restart-time operations are the caller's: schedule (`to` empty: delete) and cancel.
    using Schedule = std::function<bool(const std::string& from, const std::string& to)>;
    using Cancel = std::function<void(const std::string& path)>;
    WinInstallTarget(Schedule schedule, Cancel cancel);

    bool CreateFolders(const std::string& folder) override;
    std::unique_ptr<InstallOutput> Create(const std::string& path) override;
    bool Exists(const std::string& path) override;
    std::optional<uint64_t> SizeOf(const std::string& path) override;
    std::optional<ProductVersion> VersionOf(const std::string& path) override;
    bool Remove(const std::string& path) override;
    bool Move(const std::string& from, const std::string& to) override;
    bool ScheduleAtRestart(const std::string& from, const std::string& to) override;
    void CancelAtRestart(const std::string& path) override;
    bool CanRenameInUse() override;
    uint32_t RandomBelow(uint32_t bound) override;

private:
    Schedule schedule_;
    Cancel cancel_;
};

// The program file opened for reading (others may read and write it meanwhile).
struct ProgramFile {
    uint64_t size = 0;
    FileTimes times;  // its creation, last-access and last-write times
    FileRangeReader read;
};
std::optional<ProgramFile> OpenProgramFile(const std::string& path);

// An entry name, stored in the system's ANSI code page, as UTF-8 (UnpackRequest::decodeName).
std::string AnsiNameToUtf8(std::string_view name);

}  // namespace vx
