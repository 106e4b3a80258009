#pragma once
// The main window's free-space history and what it tells: the time until a drive is full (tray
// tooltips, the drive information dialog, notifications) and, for a notification about a disk
// short of space, the folders that grew since the disk's stored image.
#include <functional>
#include <string>

#include "disks/drive_record.h"
#include "disks/free_history_file.h"
#include "disks/sizes.h"
#include "disks/volume_serials.h"
#include "platform/volumes.h"
#include "platform/win/file_system_win.h"
#include "ui/form_win.h"

namespace vx {

class FreeTrendKeeper {
public:
    FreeTrendKeeper();
    // The history the program kept last time.
    void Load() { keeper_.Load(); }
    // After each measurement of a drive (main thread).
    void Measured(const DriveRecord& drive, Volumes& volumes);
    void Save() { keeper_.Save(); }
    // The drives changed (a device came or went): their serials are asked again.
    void DrivesChanged() { serials_.Forget(); }
    std::optional<int64_t> SecondsUntilFull(const std::string& disk) const;

private:
    WinFileSystem files_;
    FreeHistoryKeeper keeper_;
    VolumeSerials serials_;
};

// The trend texts as the form's hidden labels say them in the language of the moment, published
// for every thread and window.
void PublishTrendTextsOf(const Form* form);

// The hidden labels that carry the trend texts, for the main window's table.
std::vector<ControlSpec> TrendTextControls();

// For the notification thread: walks the disk (at most kGrowthTimeLimit) against its stored image
// and gives the line naming the three folders that grew most; empty when there is no image, the
// walk takes too long or nothing grew. Everything it needs is copied in: it may outlive the window.
inline constexpr int kGrowthSeconds = 20;
std::function<std::string()> WhatGrewJob(const std::string& disk, int showIn, const NumberFormat& format,
                                         const std::string& grewText);

}  // namespace vx
