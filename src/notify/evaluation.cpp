/*
 * Tests watched conditions against the drives' current figures and builds the text of a
 * notification. CheckConditions walks the list in order, asks ConditionHolds of each armed
 * condition and flips the Armed flag, so firing and re-arming alternate. ConditionHolds finds the
 * drive by name and compares either a days-until-full figure or a byte count against the
 * threshold.
 */
#include "notify/evaluation.h"

#include <algorithm>

#include "core/case_fold.h"

namespace vx {

ConditionState ConditionHolds(const TCondition& condition, const std::vector<DriveRecord>& drives,
                              const SecondsUntilFull& secondsUntilFull) {
    const auto drive = std::find_if(drives.begin(), drives.end(), [&](const DriveRecord& d) {
        return SameIgnoringCase(d.Name, condition.Disk);
    });
    // An empty state means "does not hold" with a value of 0.
    if (drive == drives.end() || drive->Capacity <= 0) return {};
    ConditionState state;
    if (condition.DaysUntilFull > 0) {
        const auto seconds = secondsUntilFull ? secondsUntilFull(drive->Name) : std::nullopt;
        // Only free-space conditions (CndParam 0) can hold on days. For example, 200000 seconds
        // left against 3 days (259200) with relation 0 holds, and its value is 2 whole days.
        if (!seconds || condition.CndParam != 0) return {};
        constexpr int64_t kDay = 24 * 3600;
        const int64_t limit = static_cast<int64_t>(condition.DaysUntilFull) * kDay;
        state.currentValue = *seconds / kDay;
        state.holds = condition.CndRelation == 0 ? *seconds < limit : condition.CndRelation == 1 && *seconds > limit;
        return state;
    }
    // CndParam 0 takes the smaller of Available and Free, and 1 takes Used. Any other kind is
    // rejected on the next line.
    state.currentValue = condition.CndParam == 0 ? std::min(drive->Available, drive->Free) : drive->Used;
    if (condition.CndParam != 0 && condition.CndParam != 1) return {};
    switch (condition.CndRelation) {
        case 0:
            state.holds = state.currentValue < condition.Threshold;
            break;
        case 1:
            state.holds = state.currentValue > condition.Threshold;
            break;
        default:
            state.holds = false;
    }
    return state;
}

void CheckConditions(ConditionList& conditions, const std::vector<DriveRecord>& drives,
                     const std::function<void(size_t index, int64_t currentValue)>& fire,
                     const SecondsUntilFull& secondsUntilFull) {
    for (size_t i = 0; i < conditions.size(); ++i) {
        TCondition& condition = conditions[i];
        // A disarmed condition is not tested at all. It is only armed again, so a condition that
        // holds on checks 1, 2 and 3 fires on checks 1 and 3.
        const ConditionState state =
            condition.Armed ? ConditionHolds(condition, drives, secondsUntilFull) : ConditionState{};
        if (condition.Armed && state.holds) {
            fire(i, state.currentValue);
            condition.Armed = false;
        } else {
            condition.Armed = true;
        }
    }
}

std::string NotificationText(const TCondition& condition, int64_t currentValue, const std::string& dateTime,
                             int showIn, const NumberFormat& format) {
    std::string text = "(" + dateTime + ") Vantorix: " + ConditionMessage(condition, currentValue, showIn, format);
    // Only the event-log way appends its parameter as an extra line.
    if (condition.NtfWay == kWayEventLog && !condition.NtfParam.empty()) text += "\r\n" + condition.NtfParam;
    if (!condition.Comments.empty() && WayCarriesComment(condition.NtfWay)) text += "\r\n" + condition.Comments;
    return text;
}

bool AnyConditionOn(const ConditionList& conditions, const std::string& disk) {
    return std::any_of(conditions.begin(), conditions.end(),
                       [&](const TCondition& c) { return SameIgnoringCase(c.Disk, disk); });
}

}  // namespace vx
