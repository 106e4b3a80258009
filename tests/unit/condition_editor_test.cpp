// The notification editor's rules: ways, remembered parameters, the value text, and its checks.
#include <gtest/gtest.h>

#include <algorithm>

#include "notify/condition_editor.h"
#include "platform/memory/memory_registry.h"

namespace vx {
namespace {

TEST(ConditionEditor, TheWaysOfTheList) {
    const auto ways = EditorWays();
    // Way 4 is not offered, so the six entries carry codes 0 to 3, 5 and 6, and each one's list
    // position is its index.
    ASSERT_EQ(ways.size(), 6u);
    const char* names[] = {"Sound", "Message box", "E-mail", "WinPopup & NET SEND", "NT events log", "Execute application"};
    const int codes[] = {0, 1, 2, 3, 5, 6};
    for (size_t i = 0; i < ways.size(); ++i) {
        EXPECT_EQ(ways[i].name, names[i]);
        EXPECT_EQ(ways[i].way, codes[i]);
        EXPECT_EQ(WayListPosition(ways[i].way), static_cast<int>(i));
    }
}

TEST(ConditionEditor, SlotsRememberedAndTheConditionsOwn) {
    MemoryRegistry settings;
    settings.WriteString(kSettingsKey, "LastCapt", "Disk alert");
    settings.WriteString(kSettingsKey, "LastFile", "C:\\gone.exe");
    settings.WriteString(kSettingsKey, "LastSound", "C:\\ding.wav");
    TCondition condition;
    condition.NtfWay = kWayEventLog;
    condition.NtfParam = "its own text";
    const auto exists = [](const std::string& file) { return file == "C:\\ding.wav"; };
    // Each slot belongs to one list position. The condition's own parameter fills the slot of its
    // way even when the remembered value is missing. A remembered file counts only if exists says
    // so, and any other slot without a usable value shows its placeholder text.
    const auto slots = OpeningSlots(settings, condition, exists);
    EXPECT_EQ(slots[0], "C:\\ding.wav");
    EXPECT_EQ(slots[1], "Disk alert");
    EXPECT_EQ(slots[2], "Recipient's e-mail address");
    EXPECT_EQ(slots[3], "Recipient's network name");
    EXPECT_EQ(slots[4], "its own text") << "even with LastText missing";
    EXPECT_EQ(slots[5], "Name of file to open") << "the remembered program is gone";

    condition.NtfWay = kWayExecute;
    condition.NtfParam = "C:\\mine.exe";
    // A parameter the condition owns fills its slot without the exists check, since "C:\mine.exe"
    // is not among the existing files.
    EXPECT_EQ(OpeningSlots(settings, condition, exists)[5], "C:\\mine.exe");

    MemoryRegistry written;
    // Placeholder texts and empty slots are skipped, so only the typed caption and the program are
    // stored.
    RememberSlots(written, {"*.WAV file name", "Typed caption", "", "Recipient's network name", "", "x.exe"});
    EXPECT_FALSE(written.Read(kSettingsKey, "LastSound").has_value()) << "placeholders are never written";
    EXPECT_EQ(ReadString(written, kSettingsKey, "LastCapt"), "Typed caption");
    EXPECT_FALSE(written.Read(kSettingsKey, "LastEmail").has_value());
    EXPECT_FALSE(written.Read(kSettingsKey, "LastName").has_value());
    EXPECT_EQ(ReadString(written, kSettingsKey, "LastFile"), "x.exe");
}

TEST(ConditionEditor, ValueTextsReadBack) {
    NumberFormat comma{",", "."};
    // 104857600 bytes is 100 Mb, written with two decimals and the format's decimal separator.
    // Unit 0 writes whole bytes.
    EXPECT_EQ(ThresholdText(104857600, 2, {}), "100.00");
    EXPECT_EQ(ThresholdText(104857600, 2, comma), "100,00");
    EXPECT_EQ(ThresholdText(1234567, 0, {}), "1234567");
    // 50000 Gb in unit 3 has no group separators, so the text can be read back by ReadThreshold.
    EXPECT_EQ(ThresholdText(50000LL * 1073741824, 3, {}), "50000.00") << "no grouping: it reads back";
    // The expected bytes are the text times UnitBytes(measuring), or upDown units when the text
    // does not read. "1.234,5" has two separators and gives 9 Mb, "abc" gives 12 Kb, and the empty
    // text gives 3 bytes. "0.4" in bytes comes to 0.
    const struct {
        const char* text;
        int measuring;
        int upDown;
        int64_t bytes;
    } cases[] = {
        {"1.5", 3, 0, 1610612736},      {"1,5", 3, 0, 1610612736},  {"100.00", 3, 100, 107374182400},
        {"50000,00", 3, 7, 53687091200000}, {"1.234,5", 2, 9, 9 * 1048576}, {"abc", 1, 12, 12 * 1024},
        {"", 0, 3, 3},                  {"7", 4, 0, 7 * 1099511627776}, {"0.4", 0, 0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadThreshold(c.text, c.measuring, c.upDown, "."), c.bytes) << c.text;
    // Every unit from bytes to terabytes must read back within a hundredth of that unit, the
    // precision of two decimals.
    for (const int64_t threshold : {int64_t{104857600}, int64_t{1610612736}, int64_t{40000} * 1073741824}) {
        for (int unit = 0; unit <= 4; ++unit) {
            const int64_t back = ReadThreshold(ThresholdText(threshold, unit, comma), unit, 0, comma.decimal);
            EXPECT_NEAR(static_cast<double>(back), static_cast<double>(threshold),
                        static_cast<double>(UnitBytes(unit)) / 100) << threshold << " " << unit;
        }
    }
}

// The value is written with the system's decimal separator, whatever it is, and must read back.
TEST(ConditionEditor, ValueTextsWithTheSystemsOwnDecimalSeparator) {
    const struct {
        const char* decimal;
        const char* shown;  // 1.5 Gb as the editor writes it
    } separators[] = {{"\xD9\xAB", "1\xD9\xAB" "50"},  // the Arabic decimal separator
                      {"'", "1'50"},
                      {"\xC2\xB7", "1\xC2\xB7" "50"},  // a middle dot
                      {" ", "1 50"},
                      {"--", "1--50"}};
    // Separators of several bytes, a blank and a quote must still split the number where
    // ThresholdText put them.
    for (const auto& s : separators) {
        const NumberFormat format{s.decimal, ","};
        EXPECT_EQ(ThresholdText(1610612736, 3, format), s.shown);
        EXPECT_EQ(ReadThreshold(s.shown, 3, 7, s.decimal), 1610612736) << s.shown;
        EXPECT_EQ(ReadThreshold("1.5", 3, 7, s.decimal), 1610612736) << "a dot reads too";
        EXPECT_EQ(ReadThreshold("1,5", 3, 7, s.decimal), 1610612736) << "a comma reads too";
        // "1", separator, "5", separator, "0" holds two separators, so the text is unreadable and
        // the up-down position 7 Gb is taken.
        EXPECT_EQ(ReadThreshold(std::string("1") + s.decimal + "5" + s.decimal + "0", 3, 7, s.decimal), 7LL * 1073741824)
            << "two separators do not read: the up-down position";
    }
}

TEST(ConditionEditor, ChecksBeforeOk) {
    // The first argument is the list position. A text equal to that slot's placeholder is refused
    // with the message naming it, and the empty string means accepted.
    EXPECT_EQ(CloseCheck(0, "*.WAV file name"), "Please enter the correct *.WAV file name");
    EXPECT_EQ(CloseCheck(2, "ops.example.com"), "Please enter the correct Recipient's e-mail address");
    // An empty address list passes this check.
    EXPECT_EQ(CloseCheck(2, ""), "");
    EXPECT_EQ(CloseCheck(2, "ops@example.com"), "");
    // The editor takes what a mail can go to: empty items are skipped there too, a list with
    // nothing to send to, or an address the mail would refuse, is refused here.
    EXPECT_EQ(CloseCheck(2, "a@x.com, b@y.com,"), "");
    EXPECT_EQ(CloseCheck(2, "a@x.com,,b@y.com"), "");
    EXPECT_EQ(CloseCheck(2, "a@x.com, <b@y.com"), "Please enter the correct Recipient's e-mail address");
    EXPECT_EQ(CloseCheck(2, "a@x.com, x <>"), "Please enter the correct Recipient's e-mail address");
    EXPECT_EQ(CloseCheck(3, "Recipient's network name"), "Please enter the correct Recipient's network name");
    EXPECT_EQ(CloseCheck(5, "Name of file to open"), "Please enter the correct Name of file to open");
    EXPECT_EQ(CloseCheck(1, "Vantorix"), "");
    TCondition condition;
    // A missing disk, a comment that would read as a way number, and a bar that would split the
    // stored record are refused by label name.
    EXPECT_EQ(StorageCheck(condition, true), "");
    EXPECT_EQ(StorageCheck(condition, false), "lblNoDisk");
    condition.Comments = "3";
    EXPECT_EQ(StorageCheck(condition, true), "lblNumericText");
    condition.Comments = "a|b";
    EXPECT_EQ(StorageCheck(condition, true), "lblNoBar");
    // Every refusal names a label that carries its text.
    for (const char* label : {"lblNoDisk", "lblNumericText", "lblNoBar"}) {
        const auto& texts = StorageRefusalTexts();
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const RefusalText& t) {
            return std::string(t.label) == label && std::string(t.text).size() > 10;
        })) << label;
    }
    // Semicolons become commas only for e-mail, and other ways keep the text unchanged.
    EXPECT_EQ(NormalisedParameter(kWayEmail, "a@b.c;d@e.f"), "a@b.c,d@e.f");
    EXPECT_EQ(NormalisedParameter(kWayMessageBox, "a;b"), "a;b");
}

}  // namespace
}  // namespace vx
