// Conditions on the days left until a disk is full: kept beside the stored conditions, checked
// against the free-space trend, and described in days.
#include <gtest/gtest.h>

#include "intl/catalogue.h"
#include "notify/condition.h"
#include "notify/condition_editor.h"
#include "notify/evaluation.h"
#include "platform/memory/memory_registry.h"
#include "settings/options.h"

namespace vx {
namespace {

constexpr int64_t kDay = 86400;

ConditionList ThreeConditions() {
    ConditionList list(3);
    list[0].Disk = "C:";
    list[0].DaysUntilFull = 3;
    list[1].Disk = "D:";
    list[1].CndParam = 1;  // used space
    list[2].Disk = "\\\\server\\share";
    list[2].DaysUntilFull = 30;
    list[2].CndRelation = 1;
    return list;
}

Options Loaded(MemoryRegistry& registry) {
    Options options;
    LoadContext context;
    context.screenWidth = 1280;
    LoadOptions(registry, options, context);
    return options;
}

TEST(DaysUntilFull, KeptInAValueOfItsOwnWhileTheStoredConditionsStayAsTheyWere) {
    MemoryRegistry registry;
    Options options;
    options.Conditions = ThreeConditions();
    ConditionList plain = ThreeConditions();
    for (auto& condition : plain) condition.DaysUntilFull = 0;
    ASSERT_TRUE(SaveOptions(registry, options));
    // The conditions' text is byte for byte what a list without days writes.
    const auto stored = registry.Read(kSettingsKey, "NtfConditions");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->text, ConditionsToString(plain));
    EXPECT_EQ(ConditionsToString(plain),
              "1|Vantorix|0|0|C:|104857600|1|2||1|Vantorix|1|0|D:|104857600|1|2||"
              "1|Vantorix|0|1|\\\\server\\share|104857600|1|2||");

    const Options back = Loaded(registry);
    ASSERT_EQ(back.Conditions.size(), 3u);
    EXPECT_EQ(back.Conditions[0].DaysUntilFull, 3);
    EXPECT_EQ(back.Conditions[1].DaysUntilFull, 0);
    EXPECT_EQ(back.Conditions[2].DaysUntilFull, 30);
    EXPECT_EQ(ConditionsToString(back.Conditions), ConditionsToString(plain));

    // No days left anywhere: the value is emptied, not left stale.
    Options none = back;
    for (auto& condition : none.Conditions) condition.DaysUntilFull = 0;
    ASSERT_TRUE(SaveOptions(registry, none));
    EXPECT_EQ(registry.Read(kSettingsKey, "NtfDaysUntilFull")->text, "");
    EXPECT_EQ(Loaded(registry).Conditions[0].DaysUntilFull, 0);
}

TEST(DaysUntilFull, OldSettingsAndRecordsThatNoLongerMatchLeaveConditionsOnBytes) {
    MemoryRegistry fresh;
    Options options;
    options.Conditions = ThreeConditions();
    for (auto& condition : options.Conditions) condition.DaysUntilFull = 0;
    ASSERT_TRUE(SaveOptions(fresh, options));
    EXPECT_FALSE(fresh.Read(kSettingsKey, "NtfDaysUntilFull"));  // nobody counts days: nothing new written
    for (const auto& condition : Loaded(fresh).Conditions) EXPECT_EQ(condition.DaysUntilFull, 0);

    const struct {
        const char* text;
        uint16_t first;  // the days the first condition (free space on C:) gets
    } cases[] = {
        {"0\t5\tC:\r\n", 5},
        {"0\t5\tC:", 5},
        {"0\t5\tD:\r\n", 0},      // another disk at that place: the list changed meanwhile
        {"1\t5\tD:\r\n", 0},      // used space takes no days
        {"7\t5\tC:\r\n", 0},      // no such condition
        {"0\t0\tC:\r\n", 0},      // no days
        {"0\t99999\tC:\r\n", 0},  // beyond the most days
        {"0\tx\tC:\r\n0 5 C:\r\n\r\n", 0},
        {"garbage", 0},
    };
    for (const auto& c : cases) {
        ConditionList list = ThreeConditions();
        for (auto& condition : list) condition.DaysUntilFull = 0;
        DaysUntilFullFromString(list, c.text);
        EXPECT_EQ(list[0].DaysUntilFull, c.first) << c.text;
        EXPECT_EQ(list[1].DaysUntilFull, 0) << c.text;
    }
}

DriveRecord Disk(const std::string& name) {
    DriveRecord drive;
    drive.Name = name;
    drive.Capacity = 1000;
    drive.Free = drive.Available = 500;
    drive.Used = 500;
    return drive;
}

TEST(DaysUntilFull, HoldsOnTheTimeLeftAndIsToldInDays) {
    FillDefaultCatalogueIfEmpty();
    TCondition condition;
    condition.Disk = "C:";
    condition.Threshold = 1;  // the bytes play no part: 500 free is not less than 1
    condition.DaysUntilFull = 3;
    const std::vector<DriveRecord> drives = {Disk("C:")};
    const struct {
        int relation;
        std::optional<int64_t> seconds;
        bool holds;
        int64_t days;
    } cases[] = {
        {0, 2 * kDay + 5, true, 2}, {0, 3 * kDay, false, 3}, {0, std::nullopt, false, 0},
        {1, 3 * kDay + 1, true, 3}, {1, 3 * kDay, false, 3}, {1, std::nullopt, false, 0},
    };
    for (const auto& c : cases) {
        condition.CndRelation = static_cast<int16_t>(c.relation);
        const auto state = ConditionHolds(condition, drives, [&](const std::string& disk) {
            EXPECT_EQ(disk, "C:");
            return c.seconds;
        });
        EXPECT_EQ(state.holds, c.holds) << c.relation << " " << c.seconds.value_or(-1);
        if (c.holds) {
            EXPECT_EQ(state.currentValue, c.days);
        }
    }
    // Without a trend to ask, a days condition never holds; a drive without figures neither.
    condition.CndRelation = 0;
    EXPECT_FALSE(ConditionHolds(condition, drives).holds);
    DriveRecord empty = Disk("C:");
    empty.Capacity = 0;
    EXPECT_FALSE(ConditionHolds(condition, {empty}, [](const std::string&) {
                     return std::optional<int64_t>(1);
                 }).holds);

    EXPECT_EQ(ConditionCaption(condition, 3, {}), "When 'Days until full' on disk C: is less than 3");
    EXPECT_EQ(ConditionMessage(condition, 2, 3, {}),
              "'Days until full' on disk C: is 2 which is less than 3");
}

TEST(DaysUntilFull, TheEditorReadsWholeDaysWithinBounds) {
    const struct {
        const char* text;
        int upDown;
        uint16_t days;
    } cases[] = {{"5", 1, 5},   {" 12 ", 1, 12}, {"0", 1, 1},  {"-4", 1, 1}, {"99999", 1, kMostDaysUntilFull},
                 {"2.5", 9, 9}, {"", 4, 4},      {"abc", 0, 1}};
    for (const auto& c : cases) EXPECT_EQ(ReadDaysUntilFull(c.text, c.upDown), c.days) << c.text;
}

}  // namespace
}  // namespace vx
