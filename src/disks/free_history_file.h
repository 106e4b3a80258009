#pragma once
// The free-space history's file in the data folder. It is written beside its place first and then
// put in place in one step, so that a crash or a full disk never leaves half a file behind; a
// file that cannot be read whole and intact is ignored.
#include <string>

#include "disks/drive_record.h"
#include "disks/free_history.h"
#include "platform/file_system.h"

namespace vx {

inline constexpr const char* kFreeHistoryFileName = "vxfree.dat";
// The history is written first to its file's name with this ending, then renamed over it; a
// program stopped in between leaves that file behind.
inline constexpr const char* kFreeHistoryTemporaryEnding = ".new";

// An empty history when the file is missing or damaged.
FreeHistory LoadFreeHistory(FileSystem& files, const std::string& path);
// False when the file could not be written; the previous file then stays as it was.
bool SaveFreeHistory(FileSystem& files, const std::string& path, const FreeHistory& history);

// The history of the running program: each measurement joins it, and it goes to its file at
// most every quarter of an hour while samples come in, and when the program ends.
class FreeHistoryKeeper {
public:
    static constexpr int64_t kSaveEvery = 15 * 60;

    FreeHistoryKeeper(FileSystem& files, std::string path) : files_(files), path_(std::move(path)) {}
    void Load() { history_ = LoadFreeHistory(files_, path_); }
    // A drive's new figures: its free space is the smaller of Free and Available, as conditions
    // see it. `serial` tells the volume apart (0 where it is not known).
    void Measured(const DriveRecord& drive, uint32_t serial, int64_t now);
    // Writes what is not yet in the file; true when the file holds everything.
    bool Save();
    const FreeHistory& History() const { return history_; }

private:
    FileSystem& files_;
    std::string path_;
    FreeHistory history_;
    bool unsaved_ = false;
    int64_t lastSave_ = 0;
};

}  // namespace vx
