#pragma once
// What a scan tells while it runs: the status codes of UM_SCAN_STATUS and the events the wizard
// (or the console) hears.
#include <cstdint>

namespace vx {

// Status codes of UM_SCAN_STATUS.
enum ScanStatus : int {
    kStatusComparing = 0,
    kStatusLoadingImage = 1,
    kStatusSavingImage = 2,
    kStatusGroupsFinal = 3,
    kStatusHashing = 5,
    kStatusNewDisk = 7,
    kStatusHashTotalHigh = 10,
    kStatusHashTotalLow = 11,
    kStatusHashedHigh = 12,
    kStatusHashedLow = 13,
    kStatusFileCount = 14,
};

// Every call comes from the scanning thread.
class ScanEvents {
public:
    virtual ~ScanEvents() = default;
    virtual void Percent(int percent) = 0;
    virtual void Status(uint32_t value, int code) = 0;
    virtual void PathOn() = 0;
    virtual void PathOff() = 0;
};

}  // namespace vx
