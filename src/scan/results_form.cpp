/*
 * Describes the results browser's window as data in a FormSpec: a toolbar, the category label and
 * link bar, the caption panel, a warning label, three list views, a status bar and a progress bar,
 * plus the lists' pop-up menu. The layout constants fix the client area, and the link bar and
 * lists fill what the toolbar, the caption row and the status bar leave. Hidden labels carry the
 * window's questions and messages, so they are translated with it. ResultsListName ties a category
 * number to its list's control name.
 */
#include "scan/results_form.h"

namespace vx {

namespace {

// The client area is 860 by 470; the bars and the link column below take fixed strips of it.
constexpr int kWidth = 860;
constexpr int kHeight = 470;
constexpr int kToolBarHeight = 28;
constexpr int kNavWidth = 150;
constexpr int kCaptionHeight = 24;
constexpr int kStatusHeight = 22;

// A control anchored on all four sides grows and shrinks with the window.
constexpr unsigned kAll = kAnchorLeft | kAnchorTop | kAnchorRight | kAnchorBottom;

// The shortcut defaults to none and the submenu to empty.
MenuItemSpec Item(const std::string& name, const std::string& caption, const std::string& shortcut = "",
                  std::vector<MenuItemSpec> items = {}) {
    return {.name = name, .caption = caption, .shortcut = shortcut, .items = std::move(items)};
}

// "All but one in each group" and the three copies it may keep.
MenuItemSpec AllButOne(const std::string& prefix) {
    // The prefix keeps the names apart: "bb" gives "bbKeepOldest" on the toolbar and "pmi" gives
    // "pmiKeepOldest" in the pop-up menu.
    return Item(
        prefix + "AllButOne", "All &but one in each group", "",
        {Item(prefix + "KeepOldest", "Keep the &oldest"), Item(prefix + "KeepNewest", "Keep the &newest"),
         Item(prefix + "KeepShortest", "Keep the &shortest path")});
}

// The three lists share the same bounds, so only the list of the chosen category can be seen at a
// time. They start at x 150 and y 52 (28 + 24), with a width of 710 (860 - 150) and a height of
// 396 (470 - 28 - 24 - 22).
ControlSpec List(const std::string& name, std::vector<std::string> columns, std::vector<int> widths) {
    return {.kind = ControlKind::ListView,
            .name = name,
            .bounds = {kNavWidth, kToolBarHeight + kCaptionHeight, kWidth - kNavWidth,
                       kHeight - kToolBarHeight - kCaptionHeight - kStatusHeight},
            .items = std::move(columns),
            .columnWidths = std::move(widths),
            .anchors = kAll,
            .virtualList = true};
}

// Zero-sized, never seen: a text the window shows in a box or a dialog.
ControlSpec Text(const std::string& name, const std::string& caption) {
    // Zero bounds keep the label out of sight; only its caption is used.
    return {.kind = ControlKind::Label, .name = name, .bounds = {0, 0, 0, 0}, .caption = caption};
}

}  // namespace

// The numbers follow the order of nbMain's links. Category 0, and any number other than 1 or 2,
// gives lvBiggest.
const char* ResultsListName(int category) {
    switch (category) {
        case 1:
            return "lvOldest";
        case 2:
            return "lvTemporary";
        default:
            return "lvBiggest";
    }
}

FormSpec ResultsFormSpec() {
    FormSpec design;
    design.name = "dlgResults";
    design.className = "TdlgResults";
    design.caption = "Report results";
    design.clientWidth = kWidth;
    design.clientHeight = kHeight;
    design.dialog = false;  // sizeable

    // These items belong to the toolbar's Select button only. The pop-up menu builds its own
    // copies with "&" accelerators and the "pmi" prefix.
    const std::vector<MenuItemSpec> selectItems = {
        Item("bbSelectAll", "All", "Ctrl+A"), Item("bbSelectNone", "None", "Ctrl+N"),
        Item("bbSelectByMask", "By Mask"), Item("bbSelectInvert", "Invert", "Ctrl+I"), AllButOne("bb")};
    // Only lvBiggest has the Change column, so it has six columns and six widths. The other two
    // lists have five of each.
    design.controls = {
        {.kind = ControlKind::ToolBar,
         .name = "dxBarManager",
         .bounds = {0, 0, kWidth, kToolBarHeight},
         .caption = "Toolbar",
         .buttons = {Item("bbClose", "Close", "Alt+X"), Item("bbDelete", "Delete", "Del"),
                     Item("bbFind", "Find", "Ctrl+F"), Item("bbSelect", "Select", "", selectItems),
                     Item("bbExplore", "Explore"), Item("bbExport", "Export")},
         .anchors = kAnchorLeft | kAnchorTop | kAnchorRight},
        {.kind = ControlKind::Label,
         .name = "nbgCategory",
         .bounds = {4, kToolBarHeight + 4, kNavWidth - 8, 18},
         .caption = "Category"},
        {.kind = ControlKind::NavBar,
         .name = "nbMain",
         .bounds = {0, kToolBarHeight + kCaptionHeight, kNavWidth,
                    kHeight - kToolBarHeight - kCaptionHeight - kStatusHeight},
         .hint = "This category contains the largest files",
         .items = {"Largest files", "Oldest files", "Temporary files"},
         .anchors = kAnchorLeft | kAnchorTop | kAnchorBottom},
        {.kind = ControlKind::Label,
         .name = "pnlContainer",
         .bounds = {kNavWidth + 4, kToolBarHeight + 4, 260, 18},
         .caption = " Largest files"},
        {.kind = ControlKind::Label,
         .name = "lblCareful",
         .bounds = {kWidth - 330, kToolBarHeight + 4, 326, 18},
         .caption = "Please be careful when you are about to delete files ",
         .anchors = kAnchorRight | kAnchorTop},
        List("lvBiggest", {"File name", "Folder", "Size", "Change", "Last accessed", "Type"},
             {140, 145, 80, 130, 90, 100}),
        List("lvOldest", {"File name", "Folder", "Size", "Last accessed", "Type"}, {150, 190, 80, 90, 110}),
        List("lvTemporary", {"File name", "Folder", "Size", "Last accessed", "Type"},
             {150, 190, 80, 90, 110}),
        {.kind = ControlKind::StatusBar,
         .name = "sbStatus",
         .bounds = {0, kHeight - kStatusHeight, kWidth, kStatusHeight},
         .anchors = kAnchorLeft | kAnchorRight | kAnchorBottom},
        {.kind = ControlKind::ProgressBar, .name = "pbLoad", .bounds = {0, 0, 100, 16}},
        Text(kEmptyGroupQuestionLabel,
             "Every copy of at least one group of duplicates is selected: after the delete, no copy of "
             "those files would be left. Do you want to delete them all the same?"),
        Text(kExportFilterLabel, "CSV files (*.csv)|*.csv|All files (*.*)|*.*"),
        Text(kExportFailedLabel, "Cannot write the file"),
        Text(kSpaceGivenBackLabel, "To give back:"),
        Text(kNotOnDiskLabel, "not on this disk"),
        Text(kKeptFilesLabel,
             "These duplicates were not moved to the Recycle Bin, so that no content is lost:"),
        Text(kKeptChangedLabel, "it changed after the scan or cannot be read"),
        Text(kKeptNoEqualCopyLabel, "no file of its group that stays holds the same content any more"),
        Text(kReportCutShortLabel,
             "This report ends too early: it was cut short while it was written, or it has been "
             "damaged since. The lists show only what it holds."),
    };
    design.popupMenus = {
        {.name = "pmResults",
         .items = {Item("pmiOpen", "Open", "Enter"), Item("pmiFind", "&Find...", "Ctrl+F"),
                   Item("pmiSelect", "&Select", "",
                        {Item("pmiSelectAll", "&All", "Ctrl+A"), Item("pmiSelectNone", "&None", "Ctrl+N"),
                         Item("pmiSelectByMask", "By &Mask"), Item("pmiSelectInvert", "&Invert", "Ctrl+I"),
                         AllButOne("pmi")}),
                   Item("pmiExplore", "&Explore directory..."), Item("pmiExport", "E&xport to CSV..."),
                   Item("pmiSeparator", "-"), Item("pmiDelete", "&Delete", "Del")}}};
    // The design is returned by value, so each call builds a new one.
    return design;
}

}  // namespace vx
