#pragma once
// Notification conditions: "when the free (or used) space of a disk is less (or more) than a
// number of bytes, notify the user this way", and their stored text ("NtfConditions").
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

enum NtfWayCode : int16_t {
    kWaySound = 0,
    kWayMessageBox = 1,
    kWayEmail = 2,
    kWayNetSend = 3,
    kWayNone = 4,  // no way; a stored 4 reads as a message box
    kWayEventLog = 5,
    kWayExecute = 6,
};

uint64_t NextConditionIdentity();

struct TCondition {
    int16_t NtfWay = kWayMessageBox;
    std::string NtfParam = "Vantorix";
    int16_t CndParam = 0;     // 0 free space, 1 used space
    int16_t CndRelation = 0;  // 0 less than, 1 more than
    int64_t Threshold = 104857600;
    std::string Disk = "C:";
    uint8_t Measuring = 2;  // the editor's unit; checking is always in bytes
    bool Armed = true;
    // The notification now running for this condition: its serial, 0 for none.
    uint64_t RunningNtf = 0;
    std::string Comments;
    // Not in the stored text: a condition on the days left until the disk is full at its present
    // pace, when above 0 (kept in a settings value of its own, "NtfDaysUntilFull"). The stored
    // text keeps it a free-space condition on its threshold, which is how older versions read it.
    uint16_t DaysUntilFull = 0;
    // Not stored: tells the condition apart while it lives; copies are the same condition.
    uint64_t Identity = NextConditionIdentity();

    // Every field but the running notification and the identity, which stay this condition's own.
    void Assign(const TCondition& source);
};

using ConditionList = std::vector<TCondition>;

std::string ConditionsToString(const ConditionList& list);

inline constexpr uint16_t kMostDaysUntilFull = 3650;
// The days conditions as "index TAB days TAB disk" lines (CR LF after each); empty when none.
std::string DaysUntilFullToString(const ConditionList& list);
// Gives each record's condition its days when the record names a free-space condition on the same
// disk at that place; any other record (the list was changed by a version that keeps no days, a
// damaged text) is ignored.
void DaysUntilFullFromString(ConditionList& list, std::string_view text);
// Appends what the text holds; unreadable records are dropped, a short last one ignored.
void ConditionsFromString(ConditionList& list, std::string_view text);

// A text the stored form cannot hold as written: one with "|" in any field, or a comment that
// would read as the next record's way (a bare whole number 0 to 5). Returns the catalogue-free
// reason, empty when the condition stores faithfully.
enum class StorageProblem { None, Bar, NumericComment };
StorageProblem CheckStorable(const TCondition& condition);

}  // namespace vx
