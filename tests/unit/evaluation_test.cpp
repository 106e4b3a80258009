// When conditions hold, the arming rule that decides how often they fire, and their texts.
#include <gtest/gtest.h>

#include "notify/evaluation.h"

namespace vx {
namespace {

// Bytes in one megabyte, so 50 * kMb is shown as 50.00 Mb.
constexpr int64_t kMb = 1048576;

// A negative available means "same as free", so the quota case can pass a smaller Available. Used
// is derived as 1000 Mb minus free.
DriveRecord Drive(const std::string& name, int64_t free, int64_t available = -1) {
    DriveRecord drive;
    drive.Name = name;
    drive.Capacity = 1000 * kMb;
    drive.Free = free;
    drive.Available = available < 0 ? free : available;
    drive.Used = drive.Capacity - free;
    return drive;
}

// The checks (1-based) at which the condition fired, for free-space figures per check.
std::vector<int> Firings(const std::vector<int64_t>& freePerCheck, int64_t threshold = 100 * kMb) {
    // The default condition watches free space on C: with a "less than" relation, so only the
    // threshold needs setting. The list persists across checks, which carries the arming state
    // from one check to the next.
    ConditionList conditions(1);
    conditions[0].Threshold = threshold;
    std::vector<int> fired;
    for (size_t check = 0; check < freePerCheck.size(); ++check) {
        CheckConditions(conditions, {Drive("C:", freePerCheck[check])},
                        [&](size_t, int64_t) { fired.push_back(static_cast<int>(check) + 1); });
    }
    return fired;
}

TEST(ConditionEvaluation, TheArmingRuleFiresAtEverySecondCheck) {
    const int64_t low = 50 * kMb, high = 200 * kMb;
    // Firing disarms the condition, and the next check re-arms it without firing, so a steadily
    // low disk fires at checks 1 and 3.
    EXPECT_EQ(Firings({low, low, low, low}), (std::vector<int>{1, 3}));
    // Check 2 does not hold but still re-arms, so check 3 fires again.
    EXPECT_EQ(Firings({low, high, low}), (std::vector<int>{1, 3}));
    EXPECT_EQ(Firings({high, low, low, low}), (std::vector<int>{2, 4}));
    EXPECT_EQ(Firings({low, low, low, low, low, low}), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(Firings({high, high}), (std::vector<int>{}));
}

TEST(ConditionEvaluation, WhatHolds) {
    TCondition less;
    less.Threshold = 100;
    TCondition more = less;
    more.CndRelation = 1;
    TCondition used = more;
    used.CndParam = 1;
    TCondition odd = less;
    // Relation 2 is neither less nor more, so it never holds even though 5 is below 100.
    odd.CndRelation = 2;
    TCondition folder = less;
    // c:\данные matches C:\Данные, so the name comparison ignores case beyond ASCII too.
    folder.Disk = "c:\\данные";
    const struct {
        const char* what;
        TCondition condition;
        DriveRecord drive;
        bool holds;
        int64_t value;
    } cases[] = {
        {"equal is not less", less, Drive("C:", 100), false, 100},
        {"equal is not more", more, Drive("C:", 100), false, 100},
        {"less", less, Drive("C:", 99), true, 99},
        {"more", more, Drive("C:", 101), true, 101},
        {"quota: Available below Free", less, Drive("C:", 500, 60), true, 60},
        {"used space", used, Drive("C:", 10), true, 1000 * kMb - 10},
        {"case of the name", less, Drive("c:", 5), true, 5},
        {"case of a folder's name beyond ASCII", folder, Drive("C:\\Данные", 5), true, 5},
        {"another disk", less, Drive("D:", 5), false, 0},
        {"a relation outside the table", odd, Drive("C:", 5), false, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ConditionState state = ConditionHolds(c.condition, {c.drive});
        EXPECT_EQ(state.holds, c.holds);
        // The value is checked only when the condition holds; for another disk it is meaningless.
        if (c.holds) {
            EXPECT_EQ(state.currentValue, c.value);
        }
    }
    // A capacity of 0 (no medium) or -1 (failed measurement) never holds, even though free 5 is
    // below 100.
    for (const int64_t capacity : {0LL, -1LL}) {
        DriveRecord empty = Drive("C:", 5);
        empty.Capacity = capacity;
        EXPECT_FALSE(ConditionHolds(less, {empty}).holds) << capacity;
    }
}

TEST(ConditionEvaluation, AMissingDiskNeverFiresAndStaysArmed) {
    ConditionList conditions(1);
    conditions[0].Disk = "Q:";
    int fired = 0;
    for (int i = 0; i < 3; ++i) CheckConditions(conditions, {Drive("C:", 1)}, [&](size_t, int64_t) { ++fired; });
    EXPECT_EQ(fired, 0);
    // The condition never held, so it was never disarmed.
    EXPECT_TRUE(conditions[0].Armed);
}

TEST(ConditionEvaluation, TheTextCarriesTheLinesOfItsWay) {
    const NumberFormat format;
    TCondition c;
    c.Threshold = 100 * kMb;
    const std::string head = "(11.12.2026 10:00:00) Vantorix: 'Free space' on disk C: is 50.00 Mb which is less than 100.00 Mb";
    const struct {
        int way;
        const char* param;
        const char* comment;
        std::string text;
    } cases[] = {
        {kWayEventLog, "", "", head},
        {kWayEventLog, "extra", "note", head + "\r\nextra\r\nnote"},
        {kWayMessageBox, "caption", "note", head + "\r\nnote"},
        {kWayEmail, "a@b", "note", head + "\r\nnote"},
        {kWayNetSend, "pc", "note", head + "\r\nnote"},
        {kWaySound, "chimes.wav", "note", head},
        {kWayExecute, "tool.exe", "note", head},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.way);
        c.NtfWay = static_cast<int16_t>(item.way);
        c.NtfParam = item.param;
        c.Comments = item.comment;
        EXPECT_EQ(NotificationText(c, 50 * kMb, "11.12.2026 10:00:00", 2, format), item.text);
    }
    // Whatever its length.
    c.NtfWay = kWayMessageBox;
    c.Comments = std::string(5000, 'x');
    // The comment is kept whole: the total is the head with the time "t", plus CRLF, plus 5000
    // characters.
    EXPECT_EQ(NotificationText(c, 50 * kMb, "t", 2, format).size(), 5000 + 2 + std::string("(t) Vantorix: ").size() +
                                                                      head.size() - std::string("(11.12.2026 10:00:00) Vantorix: ").size());
}

}  // namespace
}  // namespace vx
