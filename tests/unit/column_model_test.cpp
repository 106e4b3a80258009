/*
 * Tests the main window's column layout: which columns the options show and in what order, how the
 * name, label and value columns are measured, how a changed volume label takes its column along,
 * the classic window's outer size, what header clicks toggle, and keeping a window on its monitor.
 * Width measures seven pixels per character, so every expected width reduces to a character count
 * times seven plus a fixed margin. Tests that read captions first call PublishCatalogue with an
 * empty set, and the expected captions are the English texts.
 */
#include <gtest/gtest.h>

#include "intl/catalogue.h"
#include "mainwindow/column_model.h"

namespace vx {
namespace {

// Seven pixels a character, as a fixed-pitch font would measure.
int Width(const std::string& text) {
    return static_cast<int>(text.size()) * 7;
}

// Keeps only the captions of the shown columns, so a whole column set can be checked in one
// comparison.
std::vector<std::string> Captions(const Options& options) {
    std::vector<std::string> captions;
    for (const auto& column : ShownColumns(options)) captions.push_back(column.caption);
    return captions;
}

TEST(Columns, ShownInTheirFixedOrderWithUnitSuffixes) {
    PublishCatalogue({});
    Options options;
    // Default options show four columns, with values in gigabytes and the percent column as the
    // used share.
    EXPECT_EQ(Captions(options), (std::vector<std::string>{"Name", "Capacity (Gb)", "Free (Gb)", "% Used"}));
    options.ShowLabels = options.ShowOccuped = options.ShowAvail = true;
    options.ShowUsedPercents = false;
    // ShowIn 2 turns the suffixes into Mb, and clearing ShowUsedPercents makes the percent column
    // "% Free".
    options.ShowIn = 2;
    EXPECT_EQ(Captions(options), (std::vector<std::string>{"Name", "Disk label", "Capacity (Mb)", "Used (Mb)",
                                                           "Free (Mb)", "Available (Mb)", "% Free"}));
    // With seven columns shown, the percent column is the last one and is centred, while Capacity
    // at index 2 is right aligned.
    EXPECT_EQ(ShownColumns(options).back().alignment, ColumnAlignment::Centre);
    EXPECT_EQ(ShownColumns(options)[2].alignment, ColumnAlignment::Right);
}

TEST(Columns, FrameAllowancesByWindowsVersion) {
    struct Case {
        unsigned major, minor;
        int width, height;
    };
    // Only 6.0 and 6.1 get larger allowances. 6.2, 10.0 and the older 5.1 all get 10 by 8.
    for (const Case c :
         {Case{6, 0, 21, 15}, Case{6, 1, 18, 16}, Case{6, 2, 10, 8}, Case{10, 0, 10, 8}, Case{5, 1, 10, 8}}) {
        const FrameAllowance frame = FrameAllowanceFor(c.major, c.minor);
        EXPECT_EQ(frame.width, c.width) << c.major << "." << c.minor;
        EXPECT_EQ(frame.height, c.height);
    }
}

TEST(Columns, ValueWidthIsTheWidestTextOrCaptionPlus15) {
    PublishCatalogue({});
    Options options;  // Capacity, Free, percent in gigabytes
    DriveRecord big;
    // 1,234,567,890 gigabytes exactly, written with grouping and two decimals, is 16 characters:
    // 16 * 7 = 112, plus 15 gives 127. Free is a single byte, so it is narrower.
    big.Capacity = 1234567890LL * 1073741824;  // "1,234,567,890.00": 16 characters
    big.Free = 1;
    int count = 0;
    EXPECT_EQ(ValueColumnWidth({big}, options, NumberFormat{}, Width, count), 16 * 7 + 15);
    // count receives the number of value columns measured, and three are shown by default.
    EXPECT_EQ(count, 3);
    DriveRecord small;
    small.Capacity = 1073741824;  // "1.00", narrower than "Capacity (Gb)" + 5
    // Here the caption is wider: "Capacity (Gb)" has 13 characters, so 91 + 5 = 96, and the 15
    // margin gives 111.
    EXPECT_EQ(ValueColumnWidth({small}, options, NumberFormat{}, Width, count), 13 * 7 + 5 + 15);
    options.ShowTotal = options.ShowFree = options.ShowPercents = false;
    // With every value column hidden and a measure that always returns 0, the result is 50 and
    // count is 0.
    EXPECT_EQ(ValueColumnWidth(
                  {small}, options, NumberFormat{}, [](const std::string&) { return 0; }, count),
              50);
    EXPECT_EQ(count, 0);
}

TEST(Columns, NameAndLabelWidths) {
    PublishCatalogue({});
    // The widest name, "  C:", is 4 characters including its blanks: 28 plus a margin of 30. With
    // the last argument true the margin is 10 instead, as in the empty list case below it.
    EXPECT_EQ(NameColumnWidth({"  C:", "  D:"}, Width, false), 4 * 7 + 30);
    EXPECT_EQ(NameColumnWidth(
                  {"", ""}, [](const std::string&) { return 0; }, false),
              50 + 30);  // nothing wider than 0
    EXPECT_EQ(NameColumnWidth({"C:\\A long folder name"}, Width, false), 21 * 7 + 30);
    EXPECT_EQ(NameColumnWidth({}, Width, true), 50 + 10);
    // "Disk label" (10 characters) is wider than "SYSTEM" (6), so 70 + 20 = 90. The second call
    // has a 26-character label and the margin of 10.
    EXPECT_EQ(LabelColumnWidth({"SYSTEM"}, Width, false), 10 * 7 + 20);  // "Disk label" is wider
    EXPECT_EQ(LabelColumnWidth({"A much longer volume label"}, Width, true), 26 * 7 + 10);
}

// The Name column is as wide as the names need: the two blanks before each row's caption do not
// count, and folders are measured by the names their rows show.
TEST(Columns, NamesAndLabelsAreMeasuredWithoutTheCaptionsBlanks) {
    PublishCatalogue({});
    std::vector<DriveRecord> drives(4);
    drives[0].Name = "C:";
    drives[1].Name = "D:";
    drives[2].Name = "E:";
    drives[3].Name = "C:\\Projects";
    drives[3].kind = DriveKind::LocalFolder;
    const std::vector<std::string> labels = {"SYSTEM", "DVD", "STICK"};  // none yet for the folder
    const auto nameOf = [](const DriveRecord& d) {
        return d.kind == DriveKind::LocalFolder ? std::string("Projects (C:)") : d.Name;
    };
    // Index 1 (D:) is not listed and index 9 lies past the four drives, so only three names come
    // back. Labels come only for indices that have one, which leaves the folder at index 3 without
    // a label.
    const ColumnTexts texts = MonitoredColumnTexts(drives, labels, {0, 2, 3, 9}, nameOf);
    EXPECT_EQ(texts.names, (std::vector<std::string>{"C:", "E:", "Projects (C:)"}));
    EXPECT_EQ(texts.labels, (std::vector<std::string>{"SYSTEM", "STICK"}));
    // "Projects (C:)" is 13 characters: 91 plus 30, or plus 10 with the last argument true.
    EXPECT_EQ(NameColumnWidth(texts.names, Width, false), 13 * 7 + 30);
    EXPECT_EQ(NameColumnWidth(texts.names, Width, true), 13 * 7 + 10);
    // RowCaptionFor adds the two blanks that measuring leaves out.
    EXPECT_EQ(RowCaptionFor("Projects (C:)"), "  Projects (C:)");
}

// A label that changes while the program runs (a disc put in, a volume renamed) takes the label
// column along: its width is stored, the classic list rebuilds its columns, the sticker and the
// pies fit the window. A border the user dragged holds while the labels stay as they were.
TEST(Columns, TheLabelColumnFollowsLabelsThatChange) {
    PublishCatalogue({});
    const int before = LabelColumnWidth({"SYSTEM"}, Width, false);              // "Disk label" + 20
    const int after = LabelColumnWidth({"A MUCH LONGER LABEL"}, Width, false);  // 19 characters + 20
    // 10 * 7 + 20 = 90 and 19 * 7 + 20 = 153.
    ASSERT_EQ(before, 90);
    ASSERT_EQ(after, 153);
    struct Case {
        const char* what;
        bool showLabels;
        bool classic;
        int neededNow;
        LabelFollow follow;
        int16_t storedAfter;
    };
    const Case cases[] = {
        {"unchanged labels keep a dragged border", true, true, before, LabelFollow::Nothing, 120},
        {"a longer label, classic", true, true, after, LabelFollow::RebuildColumns, 153},
        {"a shorter label, classic", true, true, 70, LabelFollow::RebuildColumns, 70},
        {"a longer label, sticker or pies", true, false, after, LabelFollow::FitWindow, 153},
        {"labels hidden", false, true, after, LabelFollow::Nothing, 120},
    };
    for (const auto& c : cases) {
        Options options;
        options.ShowLabels = c.showLabels;
        // ColumnWidths[1] holds the label column's width, and 120 differs from both needs, like a
        // border the user dragged.
        options.ColumnWidths[1] = 120;  // dragged by the user
        // neededAtLayout is the width the labels needed at the last layout. The second call below
        // returns Nothing in every case, so FollowLabels must carry the new need into it.
        int neededAtLayout = before;
        EXPECT_EQ(FollowLabels(options, c.classic, c.neededNow, neededAtLayout), c.follow) << c.what;
        EXPECT_EQ(options.ColumnWidths[1], c.storedAfter) << c.what;
        // Once followed, the same labels at the next refresh change nothing more.
        EXPECT_EQ(FollowLabels(options, c.classic, c.neededNow, neededAtLayout), LabelFollow::Nothing)
            << c.what;
        EXPECT_EQ(options.ColumnWidths[1], c.storedAfter) << c.what;
    }
}

// The window's outer size: the formulas where the frame, caption and menu bar of the moment fit in
// their allowances; larger where they are thicker, so that no column, row or menu is cut.
TEST(Columns, ClassicWindowSizeFollowsTheFormulasAndAddsTheSquaresRoomOnlyWithoutARebuild) {
    ClassicSizeInput thin;
    thin.columnWidthSum = 300;
    thin.rows = 3;
    thin.rowPitch = 17;
    thin.headerHeight = 20;
    thin.smallCaptionHeight = 15;
    thin.menuHeight = 19;
    thin.frame = {10, 8};
    thin.nonClientWidth = 8;
    thin.nonClientHeight = 46;
    // Three rows count as five row pitches: 85 + 15 + 19 - 4 + 8 = 123, where 8 is the frame
    // allowance's height. The "many rows" case gives 20 rows 22 pitches in the same way.
    const int formulaHeight = 5 * 17 + 15 + 19 - 4 + 8;  // 123
    struct Case {
        const char* what;
        std::function<void(ClassicSizeInput&)> change;
        int width;
        int height;
    };
    // Width is the largest of: 300 + frame width 10 = 310, plus 14 with click-through unless
    // columns were rebuilt; 300 plus the real nonClientWidth (16 gives 316, and 330 with the 14);
    // and menuBarWidth + nonClientWidth, 400 + 8 = 408. Height is the larger of the formula's 123
    // and header + rows * pitch + nonClientHeight: 20 + 51 + 62 = 133 for the thick frame, 20 + 17
    // + 46 = 83 for one row.
    const Case cases[] = {
        {"the formulas", [](ClassicSizeInput&) {}, 310, formulaHeight},
        {"click-through, column set kept", [](ClassicSizeInput& in) { in.clickThrough = true; }, 324,
         formulaHeight},
        {"click-through, columns rebuilt",
         [](ClassicSizeInput& in) { in.clickThrough = in.columnsRebuilt = true; }, 310, formulaHeight},
        {"columns rebuilt without click-through", [](ClassicSizeInput& in) { in.columnsRebuilt = true; }, 310,
         formulaHeight},
        {"a thick frame", [](ClassicSizeInput& in) { in.nonClientWidth = 16, in.nonClientHeight = 62; }, 316,
         20 + 3 * 17 + 62},
        {"a thick frame and the square's room",
         [](ClassicSizeInput& in) { in.nonClientWidth = 16, in.clickThrough = true; }, 330, formulaHeight},
        {"a wide menu bar", [](ClassicSizeInput& in) { in.menuBarWidth = 400; }, 408, formulaHeight},
        {"one row", [](ClassicSizeInput& in) { in.rows = 1; }, 310, 20 + 17 + 46},
        {"one row in a thin window", [](ClassicSizeInput& in) { in.rows = 1, in.nonClientHeight = 20; }, 310,
         8 + 63},
        {"no rows", [](ClassicSizeInput& in) { in.rows = 0, in.nonClientHeight = 20; }, 310, 8 + 63},
        {"many rows", [](ClassicSizeInput& in) { in.rows = 20; }, 310, 22 * 17 + 15 + 19 - 4 + 8},
    };
    // With one row in a thin window, 20 + 17 + 20 = 57 is below the formula, which gives 71 for
    // one or no rows.
    for (const auto& c : cases) {
        ClassicSizeInput input = thin;
        c.change(input);
        const WindowExtent size = ClassicWindowSize(input);
        EXPECT_EQ(size.width, c.width) << c.what;
        EXPECT_EQ(size.height, c.height) << c.what;
    }
}

TEST(Columns, WindowSizeFormulas) {
    const FrameAllowance frame{10, 8};
    // One row and no rows both give 63 plus the frame height 8. Three rows give 123, as in the
    // test above.
    EXPECT_EQ(ClassicWindowHeight(1, 17, 15, 19, frame), 8 + 63);
    EXPECT_EQ(ClassicWindowHeight(0, 17, 15, 19, frame), 71);
    EXPECT_EQ(ClassicWindowHeight(3, 17, 15, 19, frame), 5 * 17 + 15 + 19 - 4 + 8);
    // Columns plus the frame width 10 give 310; click-through adds 14 for 324; a menu bar of 260
    // wider than 100 + 10 gives 260.
    EXPECT_EQ(ClassicWindowWidth(300, frame, false, 200), 310);
    EXPECT_EQ(ClassicWindowWidth(300, frame, true, 200), 324);
    EXPECT_EQ(ClassicWindowWidth(100, frame, false, 260), 260);  // never narrower than the menu bar
}

// Capacity and Used trade places: clicking either one, while the other is hidden, hides it and
// shows the other. With both shown, nothing changes. The percent column switches ShowUsedPercents,
// and Name, Free and Label ignore the click.
TEST(Columns, HeaderClicksTradeCapacityAndUsedAndSwitchTheShare) {
    struct Case {
        const char* what;
        int id;
        bool total, used, usedPercents;
        bool changed;
        bool totalAfter, usedAfter, usedPercentsAfter;
    };
    const Case cases[] = {
        {"capacity while used hidden", kColumnCapacity, true, false, true, true, false, true, true},
        {"capacity while used shown", kColumnCapacity, true, true, true, false, true, true, true},
        {"used while capacity hidden", kColumnUsed, false, true, true, true, true, false, true},
        {"used while capacity shown", kColumnUsed, true, true, true, false, true, true, true},
        {"percent from used share", kColumnPercent, true, false, true, true, true, false, false},
        {"percent from free share", kColumnPercent, true, false, false, true, true, false, true},
        {"name does nothing", kColumnName, true, false, true, false, true, false, true},
        {"free does nothing", kColumnFree, true, false, true, false, true, false, true},
        {"label does nothing", kColumnLabel, true, false, true, false, true, false, true},
    };
    for (const auto& c : cases) {
        Options options;
        options.ShowTotal = c.total;
        options.ShowOccuped = c.used;
        options.ShowUsedPercents = c.usedPercents;
        EXPECT_EQ(HeaderClick(options, c.id), c.changed) << c.what;
        EXPECT_EQ(options.ShowTotal, c.totalAfter) << c.what;
        EXPECT_EQ(options.ShowOccuped, c.usedAfter) << c.what;
        EXPECT_EQ(options.ShowUsedPercents, c.usedPercentsAfter) << c.what;
    }
}

TEST(Columns, EveryColumnButNameHasTheSettingThatShowsIt) {
    Options options;
    // Name has no setting because it is always shown, and 7 is past the last column id, so both
    // give nullptr.
    EXPECT_EQ(ColumnShownSetting(options, kColumnName), nullptr);
    EXPECT_EQ(ColumnShownSetting(options, kColumnLabel), &options.ShowLabels);
    EXPECT_EQ(ColumnShownSetting(options, kColumnCapacity), &options.ShowTotal);
    EXPECT_EQ(ColumnShownSetting(options, kColumnUsed), &options.ShowOccuped);
    EXPECT_EQ(ColumnShownSetting(options, kColumnFree), &options.ShowFree);
    EXPECT_EQ(ColumnShownSetting(options, kColumnAvailable), &options.ShowAvail);
    EXPECT_EQ(ColumnShownSetting(options, kColumnPercent), &options.ShowPercents);
    EXPECT_EQ(ColumnShownSetting(options, 7), nullptr);
}

TEST(Columns, WindowKeptOnItsMonitorAfterAColumnChange) {
    struct Case {
        const char* what;
        bool docked;
        int left, width;
        int expected;
    };
    // A monitor whose right edge is at 1920.
    const Case cases[] = {
        {"docked window that grew", true, 1500, 500, 1420},
        {"docked window that shrank", true, 1500, 300, 1620},
        {"free window that still fits", false, 100, 500, 100},
        {"free window that now fits exactly", false, 1420, 500, 1420},
        {"free window pushed past the edge", false, 1500, 500, 1420},
    };
    // With the monitor's right edge at 1920, a docked window keeps its right edge there: left =
    // 1920 - width, so 1420 for 500 and 1620 for 300. A free window keeps its left edge unless its
    // right edge would pass 1920, and then it moves to 1920 - width.
    for (const auto& c : cases) EXPECT_EQ(LeftKeptOnMonitor(c.docked, c.left, c.width, 1920), c.expected) << c.what;
}

}  // namespace
}  // namespace vx
