/*
 * Loads and saves the free-space history through the FileSystem interface, writing a temporary
 * file and renaming it over the real one. FreeHistoryKeeper adds each measurement to the history
 * in memory and marks it unsaved; Measured writes it once kSaveEvery seconds have passed since the
 * last write, and Save flushes it on demand.
 */
#include "disks/free_history_file.h"

#include <algorithm>

namespace vx {

FreeHistory LoadFreeHistory(FileSystem& files, const std::string& path) {
    const auto bytes = files.ReadWhole(path);
    if (!bytes) return {};
    auto history = FreeHistory::Parse(*bytes);
    return history ? std::move(*history) : FreeHistory{};
}

bool SaveFreeHistory(FileSystem& files, const std::string& path, const FreeHistory& history) {
    const std::string temporary = path + kFreeHistoryTemporaryEnding;
    if (!files.WriteWhole(temporary, history.Serialize())) {
        // The temporary file is removed on either failure, so no partial or unrenamed copy stays
        // beside the real file.
        files.Remove(temporary);
        return false;
    }
    if (!files.Rename(temporary, path)) {
        files.Remove(temporary);
        return false;
    }
    return true;
}

void FreeHistoryKeeper::Measured(const DriveRecord& drive, uint32_t serial, int64_t now) {
    if (drive.Capacity <= 0) return;
    if (!history_.Record(drive.Name, serial, drive.Capacity, std::min(drive.Available, drive.Free), now))
        return;
    if (!unsaved_) {
        // The first sample since the last write waits for the next ones, up to the interval.
        unsaved_ = true;
        if (lastSave_ == 0) lastSave_ = now;
    }
    // A clock set back (now below lastSave_) also saves, rather than waiting for the old time to
    // come round again.
    if (now - lastSave_ >= kSaveEvery || now < lastSave_) {
        lastSave_ = now;
        Save();
    }
}

bool FreeHistoryKeeper::Save() {
    if (!unsaved_) return true;
    if (!SaveFreeHistory(files_, path_, history_)) return false;
    unsaved_ = false;
    return true;
}

}  // namespace vx
