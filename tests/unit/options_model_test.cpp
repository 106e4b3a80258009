/*
 * Tests the pure parts of the Options model that sit behind the dialog. Covered are the Tools
 * string read into rows and written back, the hit-testing of a click in a drive row, the drive
 * rows and their tray entries, the text of the folders list, numbers taken from an edit or its
 * up-down, and the detection of an edited condition. ValuesOf fills the dialog values as an
 * unchanged dialog would hold them. The OptionsApply fixture builds three drives and their rows,
 * so each ApplyDialogValues test alters a few values and checks both the Options and the returned
 * effects.
 */
#include <gtest/gtest.h>

#include "disks/drive_list.h"
#include "options/options_model.h"

namespace vx {
namespace {

// Fields are split by '|' and each record ends with "||". ToolRowsOf reverses the records, so
// rows[0] is the last record, B, and writing the rows back gives the original text.
TEST(OptionsToolRows, ShownLastRecordFirstAndStoredBackAsTheyWere) {
    const std::string text = "A|a.exe| |TRUE||B|b.exe|b.ico|FALSE||";
    const auto rows = ToolRowsOf(text);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "B");
    EXPECT_EQ(rows[0].iconFile, "b.ico");
    EXPECT_EQ(rows[1].name, "A");
    EXPECT_EQ(rows[1].flag, "TRUE");
    EXPECT_EQ(ToolsStringOf(rows), text);

    // Rows A, B from top to bottom: B's record, then A's.
    const std::vector<ToolRow> typed = {{"A", "a.exe"}, {"B", "b.exe"}};
    // Rows that have only a name and a path are written with " " as the icon and "FALSE" as the
    // flag, bottom row first.
    EXPECT_EQ(ToolsStringOf(typed), "B|b.exe| |FALSE||A|a.exe| |FALSE||");
    EXPECT_EQ(ToolsStringOf({}), "");
}

TEST(OptionsToolRows, EmptyFieldsAreWrittenSoThatTheRecordReadsBack) {
    // A hand-edited record without icon and flag fields.
    const auto rows = ToolRowsOf("Defrag|d.exe||");
    ASSERT_EQ(rows.size(), 1u);
    const std::string stored = ToolsStringOf(rows);
    EXPECT_EQ(stored, "Defrag|d.exe| |FALSE||");
    const auto again = ToolRowsOf(stored);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].path, "d.exe");
}

// A '|' in a name would split its record on reading; an empty name is allowed.
TEST(OptionsToolRows, NamesWithABarCannotBeStored) {
    EXPECT_TRUE(IsStorableToolName("Disk &Cleanup"));
    EXPECT_TRUE(IsStorableToolName(""));
    EXPECT_FALSE(IsStorableToolName("A|B"));
}

// With a check box 16 wide, a first column ending at 150 and a Tray column ending at 230: x from 0
// to 15 is Monitor, x from 16 to 149 is Monitor only on a selected row, x from 150 to 229 is Tray,
// and x = 230 or a negative x is None.
TEST(OptionsDriveRows, ClicksByColumn) {
    struct Case {
        int x;
        bool selected;
        DriveClick expected;
    };
    // Check box 16 wide, first column to 150, Tray icon column to 230.
    const Case cases[] = {
        {0, false, DriveClick::Monitor},   {15, false, DriveClick::Monitor}, {16, false, DriveClick::None},
        {149, false, DriveClick::None},    {16, true, DriveClick::Monitor},  {149, true, DriveClick::Monitor},
        {150, false, DriveClick::Tray},    {229, true, DriveClick::Tray},    {230, true, DriveClick::None},
        {-1, true, DriveClick::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HitDriveRow(c.x, 16, 150, 230, c.selected), c.expected) << c.x << (c.selected ? " selected" : "");
}

// A tray entry is the disk name followed by a digit, so "C:1" puts C: in the tray. F: is disabled
// and has no entry, yet its tray cell shows as checked.
TEST(OptionsDriveRows, TrayCellsFollowMonitoring) {
    Options options;
    options.EnabledDisks = {"C:", "E:", "D:\\Work"};
    options.DisabledDisks = {"F:"};
    options.TrayDisks = {"C:1"};
    std::vector<DriveRecord> drives(4);
    drives[0].Name = "C:";
    drives[1].Name = "E:";
    drives[2].Name = "F:";
    drives[3].Name = "D:\\Work";
    drives[3].kind = DriveKind::LocalFolder;
    // Display names are matched to drives by index; the folder D:\Work shows its own path and the
    // fourth name is not used.
    auto rows = DriveRowsOf(drives, {"Local Disk (C:)", "Stick (E:)", "Data (F:)", "ignored"}, options);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].displayName, "Local Disk (C:)");
    EXPECT_EQ(rows[3].displayName, "D:\\Work");
    EXPECT_TRUE(rows[0].monitored && rows[0].tray);
    EXPECT_TRUE(rows[1].monitored && !rows[1].tray);
    // Not monitored: the greyed checked cell.
    EXPECT_TRUE(!rows[2].monitored && rows[2].tray);
    EXPECT_FALSE(rows[3].tray);

    // A tray click does nothing while the disk is not monitored, nor on a folder.
    EXPECT_FALSE(ApplyDriveClick(rows[2], DriveClick::Tray));
    EXPECT_FALSE(ApplyDriveClick(rows[3], DriveClick::Tray));
    EXPECT_FALSE(rows[3].tray);
    // Off and on again: the tray state comes back with it.
    EXPECT_TRUE(ApplyDriveClick(rows[0], DriveClick::Monitor));
    EXPECT_EQ(TrayEntriesOf(rows, options.TrayDisks), std::vector<std::string>{});
    EXPECT_TRUE(ApplyDriveClick(rows[0], DriveClick::Monitor));
    // Checking a disk that was not monitored gives it an icon; C: keeps its percent mode.
    EXPECT_TRUE(ApplyDriveClick(rows[2], DriveClick::Monitor));
    // F: becomes monitored and gets the digit 0; the entries come out ordered C:, then F:.
    EXPECT_EQ(TrayEntriesOf(rows, options.TrayDisks), (std::vector<std::string>{"C:1", "F:0"}));
    EXPECT_TRUE(ApplyDriveClick(rows[1], DriveClick::Tray));
    EXPECT_EQ(TrayEntriesOf(rows, options.TrayDisks), (std::vector<std::string>{"C:1", "E:0", "F:0"}));
}

TEST(OptionsDriveRows, FoldersListHoldsEveryUserFolder) {
    std::vector<DriveRecord> drives(3);
    drives[0].Name = "C:";
    drives[1].Name = "D:\\Work";
    // A path with a drive letter is a local folder and a "\\server\share" path is a network
    // folder. FoldersListText joins the folders with CRLF and leaves out plain drives, so drives
    // alone give "".
    drives[1].kind = FolderKindOf(drives[1].Name);
    drives[2].Name = "\\\\server\\share";
    drives[2].kind = FolderKindOf(drives[2].Name);
    EXPECT_EQ(drives[1].kind, DriveKind::LocalFolder);
    EXPECT_EQ(drives[2].kind, DriveKind::NetworkFolder);
    EXPECT_EQ(FoldersListText(drives), "D:\\Work\r\n\\\\server\\share");
    EXPECT_EQ(FoldersListText({drives[0]}), "");
}

// The text is trimmed, read and clamped to the range. Empty text, text that is not a number, or a
// number too large for any integer gives the up-down position instead. For example, "20" in the
// range 1 to 14 gives 14, "4000000000" gives 300, and "500" gives 300 even with a position of 400.
TEST(OptionsNumbers, TypedNumbersOrTheUpDownPosition) {
    struct Case {
        const char* text;
        int position, minimum, maximum, expected;
    };
    const Case cases[] = {
        {"20", 9, 1, 14, 14},  // the sticker font size
        {"0", 9, 1, 14, 1},
        {"7", 9, 1, 14, 7},
        {"", 9, 1, 14, 9},
        {"abc", 12, 1, 300, 12},
        {" 45 ", 10, 1, 300, 45},
        {"99999999999999999999999", 10, 1, 300, 10},  // beyond any number: the position
        {"4000000000", 10, 1, 300, 300},
        {"-5", 10, 1, 300, 1},
        {"500", 400, 1, 300, 300},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberOrPosition(c.text, c.position, c.minimum, c.maximum), c.expected) << '"' << c.text << '"';
    // Unit 0 caps a warning limit at 100 and unit 1 caps it at 32767.
    EXPECT_EQ(LimitMaximumOf(0), 100);
    EXPECT_EQ(LimitMaximumOf(1), 32767);
}

// Changing Armed alone is not an edit, but each of the eight other field changes below is.
TEST(OptionsConditions, AnEditedConditionIsArmedAgainOnlyWhenItChanged) {
    TCondition before;
    TCondition after = before;
    EXPECT_FALSE(ConditionEdited(before, after));
    after.Armed = false;  // arming alone is no edit
    EXPECT_FALSE(ConditionEdited(before, after));
    const std::vector<void (*)(TCondition&)> edits = {
        [](TCondition& c) { c.NtfWay = kWayEmail; },     [](TCondition& c) { c.NtfParam = "x"; },
        [](TCondition& c) { c.CndParam = 1; },           [](TCondition& c) { c.CndRelation = 1; },
        [](TCondition& c) { c.Threshold += 1; },         [](TCondition& c) { c.Disk = "D:"; },
        [](TCondition& c) { c.Measuring = 3; },          [](TCondition& c) { c.Comments = "note"; },
    };
    for (size_t i = 0; i < edits.size(); ++i) {
        TCondition edited = before;
        edits[i](edited);
        EXPECT_TRUE(ConditionEdited(before, edited)) << "edit " << i;
    }
}

// Mirrors an unchanged dialog: numbers become edit texts and the track bar position is 100 -
// Transparency. looksChanged keeps its default.
OptionsDialogValues ValuesOf(const Options& options, const std::vector<DriveRow>& rows) {
    OptionsDialogValues v;
    v.tools = ToolRowsOf(options.ToolsString);
    v.stayOnTop = options.StayOnTop;
    v.barTextColor = options.BarTextColor;
    v.barColor = options.BarColor;
    v.displaySplash = options.DisplaySplash;
    v.excludeSystemFiles = options.ExcludeSystemFiles;
    v.useColors = options.UseColors;
    v.showIn = options.ShowIn;
    v.updateText = std::to_string(options.UpdateInterval);
    v.language = options.CurrentLanguage;
    v.closeVX = options.CloseVX;
    v.drives = rows;
    v.stickerColor = options.StickerColor;
    v.stickerFontColor = options.StickerFontColor;
    v.stickerFontSizeText = std::to_string(options.StickerFontSize);
    v.stickerShowCols = options.StickerShowCols;
    v.stickerShowPercents = options.StickerShowPercents;
    v.pieLabelFont = options.PieLabelFont;
    v.loadAtStartup = options.LoadAtStartup;
    v.stayOnTopShortCut = options.StayOnTopShortCut;
    v.hideToTrayShortCut = options.HideToTrayShortCut;
    v.transparencyPosition = 100 - options.Transparency;
    v.clickThrough = options.ClickThrough;
    v.drawArrow = options.DrawArrow;
    return v;
}

class OptionsApply : public ::testing::Test {
protected:
    // A: is removable and disabled, C: is fixed and in the tray with mode 0, and E: is removable
    // and enabled.
    void SetUp() override {
        options.EnabledDisks = {"C:", "E:"};
        options.DisabledDisks = {"A:"};
        options.TrayDisks = {"C:0"};
        options.ToolsString = "A|a.exe| |TRUE||";
        drives.resize(3);
        drives[0].Name = "A:";
        drives[0].kind = DriveKind::Removable;
        drives[1].Name = "C:";
        drives[2].Name = "E:";
        drives[2].kind = DriveKind::Removable;
        rows = DriveRowsOf(drives, {"Floppy (A:)", "Local Disk (C:)", "Stick (E:)"}, options);
    }
    Options options;
    std::vector<DriveRecord> drives;
    std::vector<DriveRow> rows;
};

// The disk lists still come back in effects even when no flag is set.
TEST_F(OptionsApply, NothingChangedAppliesWithoutEffects) {
    const Options before = options;
    const auto effects = ApplyDialogValues(options, ValuesOf(options, rows));
    EXPECT_FALSE(effects.showInChanged || effects.toolsChanged || effects.languageChanged || effects.monitoredChanged ||
                 effects.trayChanged || effects.looksChanged || effects.startupChanged || effects.clickThroughChanged ||
                 effects.stayOnTopChanged || effects.foldersRemoved);
    EXPECT_EQ(effects.enabledDisks, (std::vector<std::string>{"C:", "E:"}));
    EXPECT_EQ(effects.disabledDisks, std::vector<std::string>{"A:"});
    EXPECT_EQ(options.ToolsString, before.ToolsString);
    EXPECT_EQ(options.TrayDisks, before.TrayDisks);
    EXPECT_EQ(options.Transparency, before.Transparency);
}

// Sticker values are applied only when looksChanged is set. A size of 20 is clamped to 14, and the
// font name follows the size: TAHOMA at 14 and SMALL FONTS at 6.
TEST_F(OptionsApply, StickerSettingsFollowOnlyALooksChange) {
    auto values = ValuesOf(options, rows);
    values.stickerFontSizeText = "20";
    values.stickerColor = 0x123456;
    ApplyDialogValues(options, values);
    EXPECT_EQ(options.StickerFontSize, 9);  // the looks flag was not set

    values.looksChanged = true;
    const auto effects = ApplyDialogValues(options, values);
    EXPECT_TRUE(effects.looksChanged);
    EXPECT_TRUE(effects.stickerColorChanged);
    EXPECT_EQ(options.StickerFontSize, 14);
    EXPECT_EQ(options.StickerFontName, "TAHOMA");
    EXPECT_EQ(options.StickerColor, 0x123456u);

    values.stickerFontSizeText = "6";
    ApplyDialogValues(options, values);
    EXPECT_EQ(options.StickerFontName, "SMALL FONTS");
}

// Expected results: A: joins EnabledDisks and gets the tray entry "A:0" from its checked cell; E:
// moves to DisabledDisks; a position of 30 stores Transparency 70; "200" is capped at 100 in
// Percent units; "x" falls back to position 500 under unit 1; the empty update text takes position
// 30; the tools are stored bottom row first.
TEST_F(OptionsApply, MonitoringTrayLanguageAndTheRest) {
    auto values = ValuesOf(options, rows);
    ApplyDriveClick(values.drives[0], DriveClick::Monitor);  // A: on; its greyed cell was checked
    ApplyDriveClick(values.drives[2], DriveClick::Monitor);  // E: off
    values.language = "vx_de.int";
    values.showIn = 2;
    values.transparencyPosition = 30;
    values.clickThrough = true;
    values.loadAtStartup = true;
    values.useColors = true;
    values.limit1Text = "200";  // percent: at most 100
    values.units1 = 0;
    values.limit2Text = "x";
    values.limit2Position = 500;
    values.units2 = 1;
    values.updateText = "";
    values.updatePosition = 30;
    values.tools = {{"A", "a.exe", " ", "TRUE"}, {"B", "b.exe"}};
    const auto effects = ApplyDialogValues(options, values);
    EXPECT_TRUE(effects.monitoredChanged);
    EXPECT_EQ(options.EnabledDisks, (std::vector<std::string>{"A:", "C:"}));
    EXPECT_EQ(options.DisabledDisks, std::vector<std::string>{"E:"});
    EXPECT_TRUE(effects.trayChanged);
    EXPECT_EQ(options.TrayDisks, (std::vector<std::string>{"A:0", "C:0"}));
    EXPECT_TRUE(effects.languageChanged);
    EXPECT_TRUE(effects.looksChanged);
    EXPECT_EQ(options.CurrentLanguage, "vx_de.int");
    EXPECT_TRUE(effects.showInChanged);
    EXPECT_EQ(options.Transparency, 70);
    EXPECT_TRUE(effects.clickThroughChanged);
    EXPECT_TRUE(effects.startupChanged);
    EXPECT_EQ(options.BarLimit1, 100);
    EXPECT_EQ(options.BarLimit2, 500);
    EXPECT_EQ(options.BarUnits2, 1);
    EXPECT_EQ(options.UpdateInterval, 30);
    EXPECT_TRUE(effects.toolsChanged);
    EXPECT_EQ(options.ToolsString, "B|b.exe| |FALSE||A|a.exe| |TRUE||");
}

// With the colours off, the typed limit 5 and the new colour are not stored: BarLimit1 keeps 25
// and BarColor1 keeps its default.
TEST_F(OptionsApply, WarningRowsAreKeptWhileTheColoursAreOff) {
    auto values = ValuesOf(options, rows);
    values.useColors = false;
    values.limit1Text = "5";
    values.barColor1 = 1;
    ApplyDialogValues(options, values);
    EXPECT_FALSE(options.UseColors);
    EXPECT_EQ(options.BarLimit1, 25);
    EXPECT_EQ(options.BarColor1, Options{}.BarColor1);
}

// The removed folder is taken out of EnabledDisks and foldersRemoved is set.
TEST_F(OptionsApply, ARemovedFolderLeavesBothLists) {
    options.EnabledDisks.push_back("D:\\Work");
    auto values = ValuesOf(options, rows);
    values.removedFolders = {"D:\\Work"};
    const auto effects = ApplyDialogValues(options, values);
    EXPECT_TRUE(effects.foldersRemoved);
    EXPECT_EQ(options.EnabledDisks, (std::vector<std::string>{"C:", "E:"}));
}

}  // namespace
}  // namespace vx
