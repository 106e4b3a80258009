// The stored form of notification conditions, old and new, and the sentences about them.
#include <gtest/gtest.h>

#include "intl/catalogue.h"
#include "notify/condition.h"

namespace vx {
namespace {

// Parses into a fresh list, so each test sees only the records of its text.
ConditionList Read(std::string_view text) {
    ConditionList list;
    ConditionsFromString(list, text);
    return list;
}

TEST(ConditionStorage, TheDefaultConditionRoundTrips) {
    const TCondition fresh;
    // Nine fields, each followed by a bar: way, parameter, quantity, relation, disk, threshold in
    // bytes, armed, unit and comments. An empty list stores as an empty string.
    EXPECT_EQ(ConditionsToString({fresh}), "1|Vantorix|0|0|C:|104857600|1|2||");
    const ConditionList back = Read("1|Vantorix|0|0|C:|104857600|1|2||");
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].NtfWay, 1);
    EXPECT_EQ(back[0].NtfParam, "Vantorix");
    EXPECT_EQ(back[0].Threshold, 104857600);
    EXPECT_EQ(back[0].Disk, "C:");
    EXPECT_EQ(back[0].Measuring, 2);
    EXPECT_TRUE(back[0].Armed);
    EXPECT_EQ(back[0].Comments, "");
    EXPECT_EQ(ConditionsToString({}), "");
}

TEST(ConditionStorage, SeveralConditionsKeepTheirOrder) {
    TCondition a, b, c;
    a.NtfWay = kWaySound;
    a.NtfParam = "chimes.wav";
    b.CndParam = 1;
    b.CndRelation = 1;
    b.Threshold = 9000000000LL;
    b.Disk = "\\\\server\\share";
    b.Comments = "check the backups";
    c.NtfWay = kWayExecute;
    c.NtfParam = "C:\\Program Files\\tool.exe /x";
    c.Armed = false;
    c.Measuring = 4;
    const std::string text = ConditionsToString({a, b, c});
    // Records are joined directly because each one ends in a bar, and writing what was read gives
    // the same text back.
    EXPECT_EQ(text,
              "0|chimes.wav|0|0|C:|104857600|1|2||"
              "1|Vantorix|1|1|\\\\server\\share|9000000000|1|2|check the backups|"
              "6|C:\\Program Files\\tool.exe /x|0|0|C:|104857600|0|4||");
    EXPECT_EQ(ConditionsToString(Read(text)), text);
}

TEST(ConditionStorage, TheOlderEightFieldFormReadsAsTwoConditions) {
    // The older form has no comment field. A ninth field holding a way number, here 3, is taken as
    // the next record's way instead of as a comment.
    const ConditionList list = Read("0|chimes.wav|0|0|C:|1000|1|2|3|x|1|1|D:|5|0|0|");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].NtfParam, "chimes.wav");
    EXPECT_EQ(list[0].Comments, "") << "3 is the next record's way";
    EXPECT_EQ(list[1].NtfWay, 3);
    EXPECT_EQ(list[1].NtfParam, "x");
    EXPECT_EQ(list[1].Disk, "D:");
    EXPECT_EQ(list[1].Threshold, 5);
    EXPECT_FALSE(list[1].Armed);
    EXPECT_EQ(list[1].Measuring, 0);
}

TEST(ConditionStorage, NinthFieldsThatAreNoWayAreComments) {
    // None of these reads as a way from 0 to 5, with a leading blank, a sign or two digits ruling
    // it out, so each stays the comment.
    for (const char* comment : {"-1", "6", "abc", "", " 2", "12"}) {
        SCOPED_TRACE(comment);
        const ConditionList list = Read(std::string("1|a|0|0|C:|1|1|2|") + comment + "|");
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].Comments, comment);
    }
}

TEST(ConditionStorage, UnreadableFieldsTakeTheirFallbacks) {
    const struct {
        const char* text;
        size_t count;
        int way;
        int64_t threshold;
        int measuring;
    } cases[] = {
        {"4|a|0|0|C:|1|1|2||", 1, 1, 1, 2},              // way 4 is a message box
        {"x|a|0|0|C:|1|1|2||", 1, 1, 1, 2},              // way not a number
        {"9|a|0|0|C:|1|1|2||", 1, 9, 1, 2},              // a way outside the table stays
        {"1|a|0|0|C:|1e3|1|y||", 1, 1, -1, 0},           // threshold and unit not numbers
        {"1|a|0|0|C:|99999999999999999999|1|2||", 1, 1, -1, 2},  // beyond 64 bits
        {"1|a|x|0|C:|1|1|2||", 0, 0, 0, 0},              // quantity not a number: dropped
        {"1|a|0|-1|C:|1|1|2||", 0, 0, 0, 0},             // negative relation: dropped
        {"1|a|0|0|C:|1|1", 0, 0, 0, 0},                  // a short record is ignored
        {"", 0, 0, 0, 0},
        {"   ", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ConditionList list = Read(c.text);
        ASSERT_EQ(list.size(), c.count);
        if (c.count == 0) continue;
        EXPECT_EQ(list[0].NtfWay, c.way);
        EXPECT_EQ(list[0].Threshold, c.threshold);
        EXPECT_EQ(list[0].Measuring, c.measuring);
    }
}

TEST(ConditionStorage, ReadingGoesOnAfterADroppedRecord) {
    // The dropped record's ninth field is read as the next record's first.
    const ConditionList list = Read("1|a|x|0|C:|1|1|2|0|b|0|1|D:|7|1|3|note|");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].NtfWay, 0);
    EXPECT_EQ(list[0].NtfParam, "b");
    EXPECT_EQ(list[0].CndRelation, 1);
    EXPECT_EQ(list[0].Comments, "note");
}

TEST(ConditionStorage, TextsTheFormCannotHoldAreFound) {
    TCondition c;
    EXPECT_EQ(CheckStorable(c), StorageProblem::None);
    c.Comments = "a|b";
    EXPECT_EQ(CheckStorable(c), StorageProblem::Bar);
    c.Comments = "";
    c.NtfParam = "x|y";
    EXPECT_EQ(CheckStorable(c), StorageProblem::Bar);
    c.NtfParam = "ok";
    // A comment that reads as a way number 0 to 5, a plus sign included, would be taken as the
    // next record's way, so it is reported.
    for (const char* comment : {"0", "5", "+3"}) {
        c.Comments = comment;
        EXPECT_EQ(CheckStorable(c), StorageProblem::NumericComment) << comment;
    }
    // These fall outside 0 to 5 or are not whole numbers, so they stay comments.
    for (const char* comment : {"6", "-1", "5 GB", "05x"}) {
        c.Comments = comment;
        EXPECT_EQ(CheckStorable(c), StorageProblem::None) << comment;
    }
}

TEST(ConditionTexts, CaptionAndSentenceInTheDisplayUnit) {
    TCondition c;
    const NumberFormat format;
    // The default 104857600 bytes is 0.0977 Gb, shown as 0.10. 53687091 bytes is about 0.05 Gb.
    EXPECT_EQ(ConditionCaption(c, 3, format), "When 'Free space' on disk C: is less than 0.10 Gb");
    EXPECT_EQ(ConditionMessage(c, 53687091, 3, format), "'Free space' on disk C: is 0.05 Gb which is less than 0.10 Gb");
    c.CndParam = 1;
    c.CndRelation = 1;
    c.Threshold = 5368709120;
    c.Disk = "D:\\100%3 sure";
    // 5368709120 / 1048576 = 5120 Mb, written with grouping. The "%3" in the disk name comes out
    // literally.
    EXPECT_EQ(ConditionCaption(c, 2, format), "When 'Used space' on disk D:\\100%3 sure is more than 5,120.00 Mb");
}

// A language file writes the relations in capitals; the sentences show them small, whatever the script.
TEST(ConditionTexts, TheRelationIsLowerCasedInEveryScript) {
    // Each language replaces the two relation entries in a copy of the English catalogue. The
    // expected texts show capitals in every script folded to small letters, including Turkish İ to
    // i and Greek without a final-sigma change.
    FillDefaultCatalogueIfEmpty();
    const CatalogueEntries english = *CurrentCatalogue();
    const struct {
        const char* less;
        const char* more;
        const char* shownLess;
        const char* shownMore;
    } languages[] = {
        {"МЕНЬШЕ, ЧЕМ", "БОЛЬШЕ, ЧЕМ", "меньше, чем", "больше, чем"},
        {"ΛΙΓΟΤΕΡΟ ΑΠΟ", "ΠΕΡΙΣΣΟΤΕΡΟ ΑΠΟ", "λιγοτερο απο", "περισσοτερο απο"},
        {"MÉNĚ NEŽ", "VÍCE NEŽ", "méně než", "více než"},
        {"DAHA AZ İSE", "DAHA ÇOK İSE", "daha az ise", "daha çok ise"},
    };
    TCondition c;
    const NumberFormat format;
    for (const auto& language : languages) {
        CatalogueEntries entries = english;
        entries[kEntryLessThan] = language.less;
        entries[kEntryLessThan + 1] = language.more;
        PublishCatalogue(entries);
        c.CndRelation = 0;
        EXPECT_EQ(ConditionCaption(c, 3, format), std::string("When 'Free space' on disk C: is ") + language.shownLess + " 0.10 Gb");
        c.CndRelation = 1;
        EXPECT_EQ(ConditionMessage(c, 53687091, 3, format),
                  std::string("'Free space' on disk C: is 0.05 Gb which is ") + language.shownMore + " 0.10 Gb");
    }
    // Publishing the empty set again keeps the changed catalogue from reaching other tests.
    PublishCatalogue({});
}

TEST(ConditionTexts, AssignKeepsTheRunningNotification) {
    TCondition source, target;
    source.Disk = "E:";
    source.RunningNtf = 7;
    target.RunningNtf = 3;
    // Assign copies the condition's fields but keeps the target's RunningNtf, here 3 rather than
    // 7.
    target.Assign(source);
    EXPECT_EQ(target.Disk, "E:");
    EXPECT_EQ(target.RunningNtf, 3u);
}

TEST(ConditionTexts, WaysAndListPositions) {
    // Way 4 has no list position, and the other six map both ways between way and position.
    const int positions[] = {0, 1, 2, 3, -1, 4, 5};
    for (int way = 0; way <= 6; ++way) {
        EXPECT_EQ(WayListPosition(way), positions[way]) << way;
        if (positions[way] >= 0) {
            EXPECT_EQ(WayOfListPosition(positions[way]), way);
        }
    }
    EXPECT_EQ(UnitBytes(3), 1073741824);
    EXPECT_EQ(UnitBytes(4), 1099511627776);
    // Units 3 and 4 are 1024³ and 1024⁴ bytes, and a unit outside the table counts as single
    // bytes.
    EXPECT_EQ(UnitBytes(9), 1);
}

}  // namespace
}  // namespace vx
