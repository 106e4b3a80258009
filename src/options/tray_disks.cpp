/*
 * Converts TrayDisks entries to and from TrayDisk values and builds the tooltip texts of tray
 * icons. An entry is the drive name followed by one mode digit; TrayDiskEntry writes any mode
 * other than 1 as 0. TooltipWithTimeLeft counts lengths in UTF-16 units.
 */
#include "options/tray_disks.h"

#include <algorithm>

#include "core/utf.h"
#include "intl/catalogue.h"

namespace vx {

std::optional<TrayDisk> ParseTrayDisk(const std::string& entry) {
    // A name of at least one character plus the mode digit.
    if (entry.size() < 2) return std::nullopt;
    const char mode = entry.back();
    if (mode != '0' && mode != '1') return std::nullopt;
    // For example "C:1" gives the name "C:" and mode 1.
    return TrayDisk{entry.substr(0, entry.size() - 1), mode - '0'};
}

std::string TrayDiskEntry(const TrayDisk& disk) {
    return disk.name + static_cast<char>('0' + (disk.mode == 1 ? 1 : 0));
}

std::string TrayTooltip(const std::string& displayName, const DriveRecord& drive, const Options& options,
                        const NumberFormat& format) {
    const std::string unit = UnitSuffix(options.ShowIn, true);
    if (options.ShowUsedPercents) {
        return displayName + " - " + CatalogueText(kEntryColumnUsed) + unit + ":" + FormatSize(drive.Used, options.ShowIn, format) +
               " (" + std::to_string(UsedShare(drive)) + "%)";
    }
    return displayName + " - " + CatalogueText(kEntryColumnFree) + unit + ":" +
           FormatSize(std::min(drive.Available, drive.Free), options.ShowIn, format) + " (" +
           std::to_string(FreeShare(drive)) + "%)";
}

std::string TooltipWithTimeLeft(const std::string& tooltip, const std::string& timeLeft, size_t limit) {
    if (timeLeft.empty()) return tooltip;
    const size_t leftLength = Utf16Length(timeLeft);
    // The time is dropped when it leaves no room for "...", the line break and at least one
    // character of the first line.
    if (leftLength + 5 > limit) return tooltip;
    // The 1 is the line break.
    if (Utf16Length(tooltip) + 1 + leftLength <= limit) return tooltip + "\n" + timeLeft;
    // With limit 127 and a 20-unit time, the first line keeps 103 units, then "...\n" adds 4: 103
    // + 4 + 20 = 127.
    return std::string(FirstUtf16Units(tooltip, limit - leftLength - 4)) + "...\n" + timeLeft;
}

}  // namespace vx
