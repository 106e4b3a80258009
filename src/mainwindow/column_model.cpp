/*
 * Turns the Options settings into the drive list's columns and sizes: which columns show, their
 * captions, the size each shows for a drive, and how wide the columns and the classic window must
 * be. ShownColumns and ColumnCaption feed ValueColumnWidth, which measures the captions and the
 * largest shown size through a caller-supplied text-width function. NameColumnWidth and
 * LabelColumnWidth measure the texts that MonitoredColumnTexts gathers. HeaderClick and
 * FollowLabels write back into Options and report whether anything changed. ClassicWindowSize
 * combines the fixed formulas with the real non-client sizes and keeps the larger of each.
 */
#include "mainwindow/column_model.h"

#include <algorithm>

#include "intl/catalogue.h"

namespace vx {

// Value captions carry the unit suffix for the current ShowIn setting, and an unknown id gives an
// empty string.
std::string ColumnCaption(int id, const Options& options) {
    switch (id) {
        case kColumnName:
            return CatalogueText(kEntryColumnName);
        case kColumnLabel:
            return CatalogueText(kEntryDiskLabel);
        case kColumnCapacity:
            return CatalogueText(kEntryColumnCapacity) + UnitSuffix(options.ShowIn, true);
        case kColumnUsed:
            return CatalogueText(kEntryColumnUsed) + UnitSuffix(options.ShowIn, true);
        case kColumnFree:
            return CatalogueText(kEntryColumnFree) + UnitSuffix(options.ShowIn, true);
        case kColumnAvailable:
            return CatalogueText(kEntryColumnAvailable) + UnitSuffix(options.ShowIn, true);
        case kColumnPercent:
            // With used percents off, the caption is built from "% " and the Free caption instead
            // of coming from a catalogue entry of its own.
            return options.ShowUsedPercents ? CatalogueText(kEntryColumnUsedPercent) : "% " + CatalogueText(kEntryColumnFree);
        default:
            return {};
    }
}

// Captions are computed when the list is built, so a list kept across a change of ShowIn or
// ShowUsedPercents holds stale captions.
std::vector<ColumnInfo> ShownColumns(const Options& options) {
    std::vector<ColumnInfo> columns;
    const auto add = [&](int id, ColumnAlignment alignment) {
        columns.push_back({id, ColumnCaption(id, options), alignment});
    };
    add(kColumnName, ColumnAlignment::Left);
    if (options.ShowLabels) add(kColumnLabel, ColumnAlignment::Left);
    if (options.ShowTotal) add(kColumnCapacity, ColumnAlignment::Right);
    if (options.ShowOccuped) add(kColumnUsed, ColumnAlignment::Right);
    if (options.ShowFree) add(kColumnFree, ColumnAlignment::Right);
    if (options.ShowAvail) add(kColumnAvailable, ColumnAlignment::Right);
    if (options.ShowPercents) add(kColumnPercent, ColumnAlignment::Centre);
    return columns;
}

// Only the four value ids map to a size; Name, Label, Percent and unknown ids give 0.
int64_t ColumnValue(const DriveRecord& drive, int id) {
    switch (id) {
        case kColumnCapacity:
            return drive.Capacity;
        case kColumnUsed:
            return drive.Used;
        case kColumnFree:
            return drive.Free;
        case kColumnAvailable:
            return drive.Available;
        default:
            return 0;
    }
}

// Unknown ids also give null, so a caller must check the pointer before writing through it.
bool* ColumnShownSetting(Options& options, int id) {
    switch (id) {
        case kColumnLabel:
            return &options.ShowLabels;
        case kColumnCapacity:
            return &options.ShowTotal;
        case kColumnUsed:
            return &options.ShowOccuped;
        case kColumnFree:
            return &options.ShowFree;
        case kColumnAvailable:
            return &options.ShowAvail;
        case kColumnPercent:
            return &options.ShowPercents;
        default:
            return nullptr;
    }
}

// Example: with Capacity shown and Used hidden, a click on Capacity hides Capacity and shows Used.
// When both are shown, neither click changes anything and false comes back.
bool HeaderClick(Options& options, int id) {
    if (id == kColumnCapacity && !options.ShowOccuped) {
        options.ShowTotal = false;
        options.ShowOccuped = true;
        return true;
    }
    if (id == kColumnUsed && !options.ShowTotal) {
        options.ShowTotal = true;
        options.ShowOccuped = false;
        return true;
    }
    if (id == kColumnPercent) {
        options.ShowUsedPercents = !options.ShowUsedPercents;
        return true;
    }
    return false;
}

// Example: left 1500, width 500, monitorRight 1920: 2000 passes the edge, so the left becomes
// 1420.
int LeftKeptOnMonitor(bool rightEdgeWasDocked, int left, int width, int monitorRight) {
    if (rightEdgeWasDocked || left + width > monitorRight) return monitorRight - width;
    return left;
}

FrameAllowance FrameAllowanceFor(unsigned major, unsigned minor) {
    if (major == 6 && minor == 0) return {21, 15};
    if (major == 6 && minor == 1) return {18, 16};
    return {10, 8};
}

// count is reset here, so the caller need not clear it.
int ValueColumnWidth(const std::vector<DriveRecord>& drives, const Options& options,
                     const NumberFormat& format, const TextWidth& width, int& count) {
    count = 0;
    int64_t largest = 0;
    std::vector<int> shownValueColumns;
    // Only ids 0 to 3 (Capacity to Available) show sizes; the percent column is measured by its
    // caption alone further down.
    for (const auto& column : ShownColumns(options)) {
        if (column.id >= kColumnCapacity && column.id <= kColumnAvailable)
            shownValueColumns.push_back(column.id);
    }
    // The largest size over every drive and every shown value column is the one formatted, since
    // these columns share one width. With no drives or no value columns it stays 0, and the
    // formatted zero is measured.
    for (const auto& drive : drives) {
        for (int id : shownValueColumns) largest = std::max(largest, ColumnValue(drive, id));
    }
    int result = width(FormatSize(largest, options.ShowIn, format));
    for (int id : shownValueColumns) {
        result = std::max(result, width(ColumnCaption(id, options)) + 5);
        ++count;
    }
    if (options.ShowPercents) {
        result = std::max(result, width(ColumnCaption(kColumnPercent, options)) + 5);
        ++count;
    }
    // Example: a widest text of 40 gives 55; a widest text of 20 gives 35, which is raised to 50.
    return std::max(result + 15, 50);
}

namespace {
// Gives the widest text, or 50 when there are no texts or all of them measure zero, and never less
// than the caption's width.
int WidestOr50(const std::vector<std::string>& texts, const TextWidth& width, const std::string& caption) {
    int widest = 0;
    for (const auto& text : texts) widest = std::max(widest, width(text));
    if (widest <= 0) widest = 50;
    return std::max(widest, width(caption));
}
}  // namespace

// Indices past the drive list are skipped, and a drive without a label entry adds a name but no
// label, so the two lists can differ in length.
ColumnTexts MonitoredColumnTexts(const std::vector<DriveRecord>& drives,
                                 const std::vector<std::string>& labels, const std::vector<size_t>& monitored,
                                 const std::function<std::string(const DriveRecord&)>& nameOf) {
    ColumnTexts texts;
    for (size_t index : monitored) {
        if (index >= drives.size()) continue;
        texts.names.push_back(nameOf(drives[index]));
        if (index < labels.size()) texts.labels.push_back(labels[index]);
    }
    return texts;
}

// Example: widest name 60, caption 45: 60 + 30 = 90 in the list, 70 on the sticker.
int NameColumnWidth(const std::vector<std::string>& names, const TextWidth& width, bool sticker) {
    return WidestOr50(names, width, CatalogueText(kEntryColumnName)) + (sticker ? 10 : 30);
}

int LabelColumnWidth(const std::vector<std::string>& labels, const TextWidth& width, bool sticker) {
    return WidestOr50(labels, width, CatalogueText(kEntryDiskLabel)) + (sticker ? 10 : 20);
}

// Example: 5 rows, pitch 17, caption 15, menu 20, allowance height 16: 7 * 17 + 15 + 20 - 4 + 16 =
// 166.
int ClassicWindowHeight(int rows, int rowPitch, int smallCaptionHeight, int menuHeight,
                        const FrameAllowance& frame) {
    if (rows < 2) return frame.height + 63;
    return (rows + 2) * rowPitch + smallCaptionHeight + menuHeight - 4 + frame.height;
}

// When labels are hidden or their needed width is unchanged, neither the stored width nor
// neededAtLayout is touched.
LabelFollow FollowLabels(Options& options, bool classic, int neededNow, int& neededAtLayout) {
    if (!options.ShowLabels || neededNow == neededAtLayout) return LabelFollow::Nothing;
    neededAtLayout = neededNow;
    // ColumnWidths is indexed by column id + 2, so the Label column (-1) uses slot 1. The width is
    // clamped to fit int16_t.
    options.ColumnWidths[kColumnLabel + 2] = static_cast<int16_t>(std::clamp(neededNow, 0, 32767));
    return classic ? LabelFollow::RebuildColumns : LabelFollow::FitWindow;
}

// Example: columns 300, allowance width 18, room on, menu bar 250: 300 + 18 + 14 = 332.
int ClassicWindowWidth(int columnWidthSum, const FrameAllowance& frame, bool clickThroughRoom,
                       int menuBarWidth) {
    return std::max(columnWidthSum + frame.width + (clickThroughRoom ? 14 : 0), menuBarWidth);
}

WindowExtent ClassicWindowSize(const ClassicSizeInput& in) {
    // The square's 14 pixels count only while click-through is on and the columns were not
    // rebuilt, which is the same rule ClassicWindowWidth is given.
    const bool squareRoom = in.clickThrough && !in.columnsRebuilt;
    const int columns = in.columnWidthSum + (squareRoom ? 14 : 0);
    WindowExtent size;
    // The widest of three wins: the formula, the columns plus the real non-client width, and the
    // menu bar plus that width.
    size.width = std::max({ClassicWindowWidth(in.columnWidthSum, in.frame, squareRoom, in.menuBarWidth),
                           columns + in.nonClientWidth, in.menuBarWidth + in.nonClientWidth});
    // The height also takes the larger of the formula and the header plus the rows plus the real
    // non-client height; negative row counts count as none.
    size.height =
        std::max(ClassicWindowHeight(in.rows, in.rowPitch, in.smallCaptionHeight, in.menuHeight, in.frame),
                 in.headerHeight + std::max(in.rows, 0) * in.rowPitch + in.nonClientHeight);
    return size;
}

}  // namespace vx
