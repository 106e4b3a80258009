/*
 * Decides when a refresh is due and carries it out over the drive list. UpdateTicker counts timer
 * ticks and TickPeriodMs sets their length. RefreshDrives measures local drives in place and lists
 * network drives for a separate measuring thread. ApplyRemoteResult later writes that thread's
 * figures back by drive name.
 */
#include "disks/update_cycle.h"

#include <algorithm>

#include "core/case_fold.h"
#include "core/text.h"
#include "disks/drive_list.h"

namespace vx {

bool UpdateTicker::Tick(int updateInterval) {
    ++counter_;
    // The counter starts at 1 and resets to 1, so interval 5 fires on every fourth tick: counter
    // 2, 3, 4, then 5.
    if (updateInterval > counter_) return false;
    counter_ = 1;
    return true;
}

int TickPeriodMs(std::string_view timeScaleText) {
    const auto scale = ParseWhole<int>(timeScaleText);
    if (!scale || *scale < 2 || *scale > 100) return 1000;
    // Example: "4" gives ticks of 250 ms.
    return 1000 / *scale;
}

RefreshOutcome RefreshDrives(Volumes& volumes, std::vector<DriveRecord>& drives,
                             std::vector<std::string>& labels, const Options& options,
                             const std::vector<std::string>& conditionDrives) {
    RefreshOutcome outcome;
    for (size_t i = 0; i < drives.size(); ++i) {
        DriveRecord& drive = drives[i];
        // A condition names its disk as the user typed or picked it: "c:" watches C:.
        const bool named =
            std::any_of(conditionDrives.begin(), conditionDrives.end(),
                        [&](const std::string& name) { return SameIgnoringCase(name, drive.Name); });
        // Drives that are neither monitored nor named keep their previous figures.
        if (!IsMonitored(options, drive.Name) && !named) continue;
        outcome.measuredAny = true;
        if (drive.kind == DriveKind::Network) {
            outcome.networkJob.push_back(drive.Name);
            continue;
        }
        const std::string label = GetDriveLabel(volumes, drive.Name, drive.kind);
        // The label goes to the drive's index when the labels list reaches it; otherwise it is
        // appended.
        if (i < labels.size()) {
            labels[i] = label;
        } else {
            labels.push_back(label);
        }
        // No volume label means the shell's name stands in: an optical drive without a disc,
        // which would otherwise keep the refresh waiting for the drive.
        if (drive.kind == DriveKind::Optical && label.find(drive.Name) != std::string::npos) {
            drive.Used = drive.Available = drive.Capacity = drive.Free = drive.FreeDelta = 0;
            continue;
        }
        drive = MeasureDrive(volumes, drive.Name, drive);
    }
    return outcome;
}

std::optional<size_t> ApplyRemoteResult(std::vector<DriveRecord>& drives, const RemoteResult& result) {
    for (size_t i = 0; i < drives.size(); ++i) {
        if (!EqualsIgnoreCase(drives[i].Name, result.name)) continue;
        drives[i].Capacity = result.capacity;
        drives[i].Free = result.free;
        drives[i].Available = result.available;
        // Used is derived as capacity minus free, not from available.
        drives[i].Used = result.capacity - result.free;
        return i;
    }
    return std::nullopt;
}

}  // namespace vx
