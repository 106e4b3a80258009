#pragma once
// The columns of the drive list and how the window's size follows them (shared with the sticker).
#include <functional>
#include <string>
#include <vector>

#include "disks/drive_record.h"
#include "disks/sizes.h"
#include "settings/options.h"

namespace vx {

enum ColumnId : int {
    kColumnName = -2,
    kColumnLabel = -1,
    kColumnCapacity = 0,
    kColumnUsed = 1,
    kColumnFree = 2,
    kColumnAvailable = 3,
    kColumnPercent = 4,
};

enum class ColumnAlignment { Left, Right, Centre };

struct ColumnInfo {
    int id = kColumnName;
    std::string caption;
    ColumnAlignment alignment = ColumnAlignment::Left;
};

// The shown columns in their fixed order, Name first, the percent column last.
std::vector<ColumnInfo> ShownColumns(const Options& options);
std::string ColumnCaption(int id, const Options& options);
// The size of a drive that a value column shows.
int64_t ColumnValue(const DriveRecord& drive, int id);

// Frame allowances by Windows version: Vista 21 x 15, Windows 7 18 x 16, any other 10 x 8.
struct FrameAllowance {
    int width = 10;
    int height = 8;
};
FrameAllowance FrameAllowanceFor(unsigned major, unsigned minor);

using TextWidth = std::function<int(const std::string& text)>;

// One width for every value column and the percent column: the widest size text or caption + 5,
// plus 15, at least 50. `count` receives the number of those columns shown.
int ValueColumnWidth(const std::vector<DriveRecord>& drives, const Options& options,
                     const NumberFormat& format, const TextWidth& width, int& count);
// What the Name and Label columns are measured by: the monitored drives' names (display names for
// folders, as `nameOf` gives them; the rows' captions are these after two blanks, which do not
// count) and their labels.
struct ColumnTexts {
    std::vector<std::string> names;
    std::vector<std::string> labels;
};
ColumnTexts MonitoredColumnTexts(const std::vector<DriveRecord>& drives,
                                 const std::vector<std::string>& labels, const std::vector<size_t>& monitored,
                                 const std::function<std::string(const DriveRecord&)>& nameOf);
// A row's caption: two blanks before the drive's name.
inline std::string RowCaptionFor(const std::string& name) {
    return "  " + name;
}
// Names (display names for folders) and labels of the monitored drives.
int NameColumnWidth(const std::vector<std::string>& names, const TextWidth& width, bool sticker);
int LabelColumnWidth(const std::vector<std::string>& labels, const TextWidth& width, bool sticker);

// The setting that shows a column; null for the Name column, which is always shown.
bool* ColumnShownSetting(Options& options, int id);

// A click on a column header: Capacity and Used trade places while the other one is hidden, the
// percent header switches between the used and the free share, other headers do nothing.
// True when a setting changed.
bool HeaderClick(Options& options, int id);

// Where the window's left edge goes after a column change: a window whose right edge was on the
// monitor's right edge, or now lies beyond it, is moved so that its right edge is that edge.
int LeftKeptOnMonitor(bool rightEdgeWasDocked, int left, int width, int monitorRight);

// The label column follows labels that change while the program runs (a disc put in, a volume
// renamed). `neededAtLayout` is the width the labels needed when the columns were last laid out;
// when they need another width now, it becomes the column's stored width (a border the user
// dragged holds until a label changes) and the classic list rebuilds its columns, while the
// other looks only fit the window again. Nothing follows while labels are hidden.
enum class LabelFollow { Nothing, RebuildColumns, FitWindow };
LabelFollow FollowLabels(Options& options, bool classic, int neededNow, int& neededAtLayout);

// The classic window's height for its rows: (rows + 2) row pitches, the small caption, the menu
// bar - 4 and the frame allowance; the allowance + 63 for fewer than two rows.
int ClassicWindowHeight(int rows, int rowPitch, int smallCaptionHeight, int menuHeight,
                        const FrameAllowance& frame);
// Its width: the shown columns and the frame allowance, at least the menu bar's width.
// `clickThroughRoom`: 14 more for the control square, which only a width computed while the column
// set stays gets; a rebuild of the columns sizes the window without it.
int ClassicWindowWidth(int columnWidthSum, const FrameAllowance& frame, bool clickThroughRoom,
                       int menuBarWidth);

// Everything the classic window's outer size comes from.
struct ClassicSizeInput {
    int columnWidthSum = 0;
    bool columnsRebuilt = false;
    bool clickThrough = false;
    int menuBarWidth = 0;  // the narrowest client area that keeps the menu bar on one line
    int rows = 0;
    int rowPitch = 17;
    int headerHeight = 0;
    int smallCaptionHeight = 0;
    int menuHeight = 0;
    FrameAllowance frame;
    // The real frame, caption and menu bar around the client area, for the DPI and theme of the
    // moment.
    int nonClientWidth = 0;
    int nonClientHeight = 0;
};
struct WindowExtent {
    int width = 0;
    int height = 0;
};
// The outer size by the formulas above; where the real frame, caption and menu bar of the moment
// are thicker than the formulas allow for (themes, large fonts), as much larger as the columns,
// the header, the rows and the menu bar need to stay whole.
WindowExtent ClassicWindowSize(const ClassicSizeInput& input);

}  // namespace vx
