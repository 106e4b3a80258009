/*
 * Describes the scan wizard's window and the temporary-files dialog as data. Each design function
 * fills a FormSpec with a name, a class name, a caption, a client size and a flat list of
 * ControlSpec entries. A control is placed on a page by naming that page as its parent. The create
 * functions pass a freshly built spec, the owner window and the DPI to Form::Create. The wizard
 * logic finds controls by the names given here, so renaming one means renaming it in ScanWizard's
 * kind table too.
 */
#include "scan/scan_wizard_form_win.h"

namespace vx {

namespace {

// This builds a label spec from its name, parent page, bounds and caption, and leaves the other
// fields at their defaults.
ControlSpec Label(const char* name, const char* parent, Bounds bounds, const char* caption) {
    return {.kind = ControlKind::Label, .name = name, .parent = parent, .bounds = bounds, .caption = caption};
}

}  // namespace

// Three pages without tabs beside a picture; the steps and the buttons below them. Texts that
// belong to one kind of scan share their place and show only for it.
FormSpec ScanWizardDesign() {
    FormSpec design;
    design.name = "dlgSearch";
    design.className = "TdlgSearch";
    design.caption = "Disk scan";
    // Bounds read as left, top, width and height within the 620 by 430 client area. The up-down at
    // 186 starts where the 60-wide edit at 126 ends, and both the page control (160 + 452) and the
    // Cancel button (524 + 88) end at 612.
    design.clientWidth = 620;
    design.clientHeight = 430;
    // These are short names for the three pages, used as the parents of each page's controls.
    const char* d = "tsDefault";
    const char* s = "tsScanning";
    // Controls that share bounds come in stacks, such as the three titles at {4, 2, 440, 20} or
    // tvDisks and lvDisks at {4, 118, 440, 160}. Those listed in the wizard's kind table are shown
    // or hidden by KindControlShown.
    const char* r = "tsResults";
    // The picture panel fills the left 150 pixels, and the page control beside it hides its tabs.
    // The edit and the up-down both start at 100, and the up-down's range of 10 to 500 matches the
    // limits ResultsQuantityOf clamps to. lvDisks has two columns, 250 + 170 = 420 pixels, inside
    // its 440-pixel width. The step label and the three buttons name no page as parent; they sit
    // below the page control, which ends at 376 (6 + 370), while they start at 390 or lower.
    design.controls = {
        {.kind = ControlKind::Panel, .name = "pnlPicture", .bounds = {0, 0, 150, 380}},
        {.kind = ControlKind::PageControl,
         .name = "pcWizard",
         .bounds = {160, 6, 452, 370},
         .hideTabs = true},
        {.kind = ControlKind::TabSheet, .name = d, .parent = "pcWizard", .caption = "Default"},
        {.kind = ControlKind::TabSheet, .name = s, .parent = "pcWizard", .caption = "Scanning"},
        {.kind = ControlKind::TabSheet, .name = r, .parent = "pcWizard", .caption = "Results"},

        Label("lblTitleSpace", d, {4, 2, 440, 20}, "Scan disk to free more space"),
        Label("lblTitleChanges", d, {4, 2, 440, 20}, "Scan disk to find changes"),
        Label("lblTitleDuplicates", d, {4, 2, 440, 20}, "Scan to find file duplicates"),
        Label("lblInfoSpace", d, {4, 26, 440, 46},
              "This wizard allows you to find the oldest and largest files on your disks. If the files are "
              "unnecessary you can remove them using the scan results window in Step 3."),
        Label("lblInfoChanges", d, {4, 26, 440, 46},
              "This wizard allows you to see changes on your disks which were made after the last check. You "
              "can "
              "determine which files were added and removed and find files for which size has changed."),
        Label("lblInfoDuplicates", d, {4, 26, 440, 46},
              "This wizard allows you to see if you have copies of the same file in different folders or on "
              "different drives and delete them if you wish."),
        Label("lblNoChanges", d, {4, 76, 440, 18},
              "No changes will be made on the disk without your confirmation."),
        Label("lblSelectDisks", d, {4, 98, 440, 18}, "Please select disk(s):"),
        {.kind = ControlKind::TreeView, .name = "tvDisks", .parent = d, .bounds = {4, 118, 440, 160}},
        {.kind = ControlKind::ListView,
         .name = "lvDisks",
         .parent = d,
         .bounds = {4, 118, 440, 160},
         .items = {"Disk", "Stored image time"},
         .columnWidths = {250, 170}},
        Label("lblInfoTemporary", d, {4, 284, 440, 44},
              "You can find all temporary files like .BAK, .TMP, etc. Please check the \"Find temporary "
              "files\" box "
              "(you can use the \"Settings\" button to specify additional file extensions)."),
        Label("lblInfoImage", d, {4, 284, 440, 44},
              "The program will compare the current folder's content with the content stored in its database "
              "image. You may store the new scan results as the new database image."),
        Label("lblResultsQuantity", d, {4, 338, 120, 18}, "Results quanity:"),
        {.kind = ControlKind::Edit,
         .name = "edtResults",
         .parent = d,
         .bounds = {126, 334, 60, 22},
         .caption = "100"},
        {.kind = ControlKind::UpDown,
         .name = "udResults",
         .parent = d,
         .bounds = {186, 334, 17, 22},
         .minimum = 10,
         .maximum = 500,
         .position = 100},
        {.kind = ControlKind::CheckBox,
         .name = "cbTemporary",
         .parent = d,
         .bounds = {204, 336, 150, 20},
         .caption = "Find temporary files"},
        {.kind = ControlKind::Button,
         .name = "btnSettings",
         .parent = d,
         .bounds = {360, 332, 84, 26},
         .caption = "&Settings"},

        Label("lblScanning", s, {4, 2, 440, 20}, "Scanning..."),
        Label("lblScanInfo", s, {4, 26, 440, 46},
              "The scan is in progress. You can cancel the search using the Cancel button or the ESC key. No "
              "changes will be made on the disk."),
        {.kind = ControlKind::ProgressBar, .name = "pbScanning", .parent = s, .bounds = {4, 90, 440, 20}},
        Label("lblPercents", s, {4, 118, 440, 18}, ""),
        Label("lblPath", s, {4, 142, 440, 36}, ""),
        Label("lblProcessed", s, {4, 190, 90, 18}, "Processed:"),
        Label("lblProcessedCount", s, {96, 190, 200, 18}, ""),

        Label("lblResultsTitle", r, {4, 2, 440, 20}, "Results"),
        Label("lblResults", r, {4, 30, 440, 90}, ""),
        Label(
            "lblChangesResults", r, {4, 30, 440, 90},
            "Operation completed. You can keep the current disk image as the basis for future reports if you "
            "wish to compare them to this current information. Results have been saved. You can view them "
            "now "
            "or later. You can find the last scan results in the main program window right-click context "
            "menu, "
            "Reports | View latest results submenu."),
        {.kind = ControlKind::CheckBox,
         .name = "cbViewResults",
         .parent = r,
         .bounds = {4, 130, 440, 20},
         .caption = "&View results"},
        {.kind = ControlKind::CheckBox,
         .name = "cbStoreChangesDatabase",
         .parent = r,
         .bounds = {4, 156, 440, 36},
         .caption = "&Keep current results as the basis for the next changes report"},

        Label("lblSteps", "", {12, 396, 150, 18}, "Step: 1 of 3"),
        {.kind = ControlKind::Button, .name = "btnBack", .bounds = {336, 390, 88, 28}, .caption = "< &Back"},
        {.kind = ControlKind::Button, .name = "btnNext", .bounds = {428, 390, 88, 28}, .caption = "&Next >"},
        {.kind = ControlKind::Button, .name = "btnCancel", .bounds = {524, 390, 88, 28}, .caption = "Cancel"},
    };
    // Each call builds a new spec, and nothing is kept between windows.
    return design;
}

// This is the temporary-files dialog: a multi-line edit for the masks, a check box for the
// temporary file attribute, and OK and Cancel.
FormSpec TempMasksDesign() {
    FormSpec design;
    design.name = "dlgTemp";
    design.className = "TdlgTemp";
    design.caption = "Search for temporary files ";
    design.clientWidth = 400;
    design.clientHeight = 250;
    // Every control sits on the form 10 pixels from the left. The mask edit and the check box are
    // 380 wide and end at 390, where the Cancel button (306 + 84) ends too.
    design.controls = {
        {.kind = ControlKind::Label,
         .name = "lblMask",
         .bounds = {10, 10, 380, 32},
         .caption = "Please specify a file search mask (you can use wild chars * and ?):"},
        {.kind = ControlKind::Edit, .name = "mExts", .bounds = {10, 46, 380, 120}, .multiLine = true},
        {.kind = ControlKind::CheckBox,
         .name = "cbTempAttr",
         .bounds = {10, 174, 380, 20},
         .caption = "Search for files with \"temporary\" file attribute"},
        {.kind = ControlKind::Button, .name = "btnOK", .bounds = {212, 212, 84, 26}, .caption = "OK"},
        {.kind = ControlKind::Button, .name = "btnCancel", .bounds = {306, 212, 84, 26}, .caption = "Cancel"},
    };
    return design;
}

// The design is built anew, and Form::Create makes the window for owner at the given DPI; the
// caller owns the returned form.
std::unique_ptr<Form> CreateScanWizardForm(HWND owner, UINT dpi) {
    return Form::Create(ScanWizardDesign(), owner, dpi);
}

// This works like CreateScanWizardForm, for the temporary-files dialog.
std::unique_ptr<Form> CreateTempMasksForm(HWND owner, UINT dpi) {
    return Form::Create(TempMasksDesign(), owner, dpi);
}

}  // namespace vx
