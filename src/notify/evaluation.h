#pragma once
// After every refresh each condition is tested against the drives' figures; an armed condition
// that holds fires and is disarmed, any other is armed again. So a condition that keeps holding
// fires at every second check.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "disks/drive_record.h"
#include "notify/condition.h"

namespace vx {

struct ConditionState {
    bool holds = false;
    int64_t currentValue = 0;  // bytes: free space (the smaller of Available and Free) or Used
};

// The drive is looked up by name without regard to letter case; a missing drive or one with no
// figures (Capacity 0 or less) never holds. Comparisons are strict.
// A days condition holds while its disk's free space clearly falls and the time until full is
// less (or more) than its days; its value is the whole days left. `secondsUntilFull` tells that
// time by the drive's name; none while there is no clear fall.
using SecondsUntilFull = std::function<std::optional<int64_t>(const std::string& disk)>;
ConditionState ConditionHolds(const TCondition& condition, const std::vector<DriveRecord>& drives,
                              const SecondsUntilFull& secondsUntilFull = nullptr);

// One pass in list order; `fire` hears the index of each condition that fires and its value.
void CheckConditions(ConditionList& conditions, const std::vector<DriveRecord>& drives,
                     const std::function<void(size_t index, int64_t currentValue)>& fire,
                     const SecondsUntilFull& secondsUntilFull = nullptr);

// "(date time) Vantorix: sentence", then the event log's extra text and the comment on lines of
// their own for the ways that carry them. `dateTime` is the local date and time as the user
// writes them.
std::string NotificationText(const TCondition& condition, int64_t currentValue, const std::string& dateTime,
                             int showIn, const NumberFormat& format);

// True when some condition watches this disk (a network result then checks every condition).
bool AnyConditionOn(const ConditionList& conditions, const std::string& disk);

}  // namespace vx
