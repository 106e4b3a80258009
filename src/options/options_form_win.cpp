/*
 * Builds the Options dialog purely as data, touching no window. The result is a FormSpec whose
 * control list holds the page control, its seven tab sheets, each page's controls and then the row
 * of buttons below, followed by two pop-up menus. Sheet hangs a tab sheet on "pcOptions", and On
 * moves a control onto a sheet by name, so each page function fills in only kind, name, bounds and
 * caption. Pages are appended in the same order as the sheets, so every page control comes after
 * the sheet it names as parent.
 */
#include "options/options_form_win.h"

namespace vx {

namespace {

// Every sheet's parent is the page control "pcOptions". Passing false for tabVisible, as the Pie
// View sheet does, keeps the sheet in the form without a tab of its own.
ControlSpec Sheet(const char* name, const char* caption, bool tabVisible = true) {
    return {.kind = ControlKind::TabSheet, .name = name, .parent = "pcOptions", .caption = caption,
            .tabVisible = tabVisible};
}

// Takes the control by value and overwrites only its parent, so a spec written with no parent ends
// up on the named sheet; any parent it already had is replaced.
ControlSpec On(const char* sheet, ControlSpec control) {
    control.parent = sheet;
    return control;
}

// The tray hot key's label starts at x 28 instead of 10, so it sits indented under the stay-on-top
// line. The track bar's 0 to 90 is the position that ApplyDialogValues stores as 100 minus it.
std::vector<ControlSpec> GeneralPage() {
    const char* p = "tsGeneral";
    return {
        On(p, {.kind = ControlKind::Label, .name = "lblLanguage", .bounds = {10, 14, 96, 16}, .caption = "&Language:"}),
        On(p, {.kind = ControlKind::ComboList, .name = "cbLanguage", .bounds = {110, 10, 220, 200}}),
        On(p, {.kind = ControlKind::CheckBox, .name = "cbStartUp", .bounds = {10, 44, 410, 20},
               .caption = "Load at &Windows startup"}),
        On(p, {.kind = ControlKind::CheckBox, .name = "cbDisplaySplash", .bounds = {10, 68, 410, 20},
               .caption = "&Display splash screen"}),
        On(p, {.kind = ControlKind::CheckBox, .name = "cbStayOnTop", .bounds = {10, 94, 250, 20},
               .caption = "Stay on &top of other windows"}),
        On(p, {.kind = ControlKind::HotKey, .name = "edtHotKey", .bounds = {270, 92, 150, 22}}),
        On(p, {.kind = ControlKind::Label, .name = "lblHKTray", .bounds = {28, 124, 232, 16},
               .caption = "Hot key to hide to tray"}),
        On(p, {.kind = ControlKind::HotKey, .name = "edtHKTray", .bounds = {270, 120, 150, 22}}),
        On(p, {.kind = ControlKind::Label, .name = "lblTransparency", .bounds = {10, 156, 410, 16},
               .caption = "Transparency (Windows 2000, XP, Vista, 7)"}),
        On(p, {.kind = ControlKind::TrackBar, .name = "tbTransparency", .bounds = {10, 174, 410, 32}, .minimum = 0,
               .maximum = 90}),
        On(p, {.kind = ControlKind::CheckBox, .name = "cbSystem", .bounds = {10, 216, 410, 20},
               .caption = "Do not include &system folders and files in program reports"}),
        On(p, {.kind = ControlKind::CheckBox, .name = "cbClickThrough", .bounds = {10, 242, 410, 20},
               .caption = "Click-through mode"}),
    };
}

// The third bounds value works as a width: edtUpdate starts at 236 and is 48 wide, so udUpdate at
// 284 sits flush against it. Its 1 to 300 range with position 10 matches the clamp
// ApplyDialogValues puts on the update interval. The list's two items pair with widths 206 and 70,
// which use 276 of its 300 pixels.
std::vector<ControlSpec> DisksPage() {
    const char* p = "tsDisks";
    return {
        On(p, {.kind = ControlKind::Label, .name = "lblUpdate", .bounds = {10, 14, 220, 16},
               .caption = "Update disk information every:"}),
        On(p, {.kind = ControlKind::Edit, .name = "edtUpdate", .bounds = {236, 10, 48, 22}}),
        On(p, {.kind = ControlKind::UpDown, .name = "udUpdate", .bounds = {284, 10, 16, 22}, .minimum = 1,
               .maximum = 300, .position = 10}),
        On(p, {.kind = ControlKind::Label, .name = "lblSeconds", .bounds = {308, 14, 120, 16}, .caption = "seconds"}),
        On(p, {.kind = ControlKind::Label, .name = "lblShowIn", .bounds = {10, 46, 220, 16},
               .caption = "Show space &values using:"}),
        On(p, {.kind = ControlKind::ComboList, .name = "cbShowIn", .bounds = {236, 42, 150, 200}}),
        On(p, {.kind = ControlKind::Label, .name = "lblDrives", .bounds = {10, 76, 300, 16},
               .caption = "Please select drives to monitor:"}),
        On(p, {.kind = ControlKind::ListView, .name = "lvDrives", .bounds = {10, 94, 300, 190},
               .items = {"Drives", "Tray icon"}, .columnWidths = {206, 70}}),
        On(p, {.kind = ControlKind::Label, .name = "lblFolders", .bounds = {320, 94, 106, 32},
               .caption = "Manage network folders:"}),
        On(p, {.kind = ControlKind::Button, .name = "btnAddFolder", .bounds = {320, 130, 100, 25}, .caption = "&Add..."}),
        On(p, {.kind = ControlKind::Button, .name = "btnRemoveFolder", .bounds = {320, 161, 100, 25},
               .caption = "&Remove"}),
    };
}

// A warning row of the Colors page: limit, unit, swatch and button.
std::vector<ControlSpec> WarningRow(const std::string& name, int top) {
    // Each name is a prefix plus the row's name, so "Medium" gives edtMedium, udMedium, cbMedium,
    // pnlMedium and sbMedium; only top differs between rows. The up-down's 0 to 100 is the maximum
    // that LimitMaximumOf gives for unit 0.
    const char* p = "tsColors";
    return {
        On(p, {.kind = ControlKind::Edit, .name = "edt" + name, .bounds = {28, top, 56, 22}}),
        On(p, {.kind = ControlKind::UpDown, .name = "ud" + name, .bounds = {84, top, 16, 22}, .minimum = 0,
               .maximum = 100}),
        On(p, {.kind = ControlKind::ComboList, .name = "cb" + name, .bounds = {106, top, 98, 200}}),
        On(p, {.kind = ControlKind::Panel, .name = "pnl" + name, .bounds = {212, top, 170, 22}}),
        On(p, {.kind = ControlKind::Button, .name = "sb" + name, .bounds = {388, top, 28, 22}, .caption = "..."}),
    };
}

// The page is built as a vector and then extended, because the warning rows come back as whole
// vectors. Medium sits at 104 and Low 30 pixels lower at 134, and the trend-arrows box goes below
// them at 176.
std::vector<ControlSpec> ColorsPage() {
    const char* p = "tsColors";
    std::vector<ControlSpec> controls = {
        On(p, {.kind = ControlKind::Label, .name = "lblNormal", .bounds = {10, 14, 196, 16},
               .caption = "Percent bar main color:"}),
        On(p, {.kind = ControlKind::Panel, .name = "pnlNormal", .bounds = {212, 10, 170, 22}}),
        On(p, {.kind = ControlKind::Button, .name = "sbNormal", .bounds = {388, 10, 28, 22}, .caption = "..."}),
        On(p, {.kind = ControlKind::Label, .name = "lblBarTextColor", .bounds = {10, 44, 196, 16},
               .caption = "Percent bar text color:"}),
        On(p, {.kind = ControlKind::Panel, .name = "pnlBarTextColor", .bounds = {212, 40, 170, 22}}),
        On(p, {.kind = ControlKind::Button, .name = "btnBarTextColor", .bounds = {388, 40, 28, 22}, .caption = "..."}),
        On(p, {.kind = ControlKind::CheckBox, .name = "cbUseColors", .bounds = {10, 76, 416, 20},
               .caption = "Use following percent bar colors when free space is less than:"}),
    };
    for (auto& control : WarningRow("Medium", 104)) controls.push_back(control);
    for (auto& control : WarningRow("Low", 134)) controls.push_back(control);
    controls.push_back(On(p, {.kind = ControlKind::CheckBox, .name = "cbTrendArrows", .bounds = {10, 176, 300, 20},
                              .caption = "&Show trend arrows"}));
    return controls;
}

// The background and text colors each get a swatch panel with a "..." button beside it. The font
// size's up-down starts at 9 within 3 to 14.
std::vector<ControlSpec> StickerPage() {
    const char* p = "tsSticker";
    return {
        On(p, {.kind = ControlKind::Label, .name = "lblSticker", .bounds = {10, 14, 146, 16},
               .caption = "&Background color:"}),
        On(p, {.kind = ControlKind::Panel, .name = "pnlSticker", .bounds = {160, 10, 170, 22}}),
        On(p, {.kind = ControlKind::Button, .name = "btnSticker", .bounds = {336, 10, 28, 22}, .caption = "..."}),
        On(p, {.kind = ControlKind::Label, .name = "lblFont", .bounds = {10, 44, 146, 16}, .caption = "&Text color:"}),
        On(p, {.kind = ControlKind::Panel, .name = "pnlFont", .bounds = {160, 40, 170, 22}}),
        On(p, {.kind = ControlKind::Button, .name = "btnFont", .bounds = {336, 40, 28, 22}, .caption = "..."}),
        On(p, {.kind = ControlKind::Label, .name = "lblStickerFont", .bounds = {10, 74, 146, 16},
               .caption = "&Font size:"}),
        On(p, {.kind = ControlKind::Edit, .name = "edtStickerFont", .bounds = {160, 70, 48, 22}}),
        On(p, {.kind = ControlKind::UpDown, .name = "udStickerFont", .bounds = {208, 70, 16, 22}, .minimum = 3,
               .maximum = 14, .position = 9}),
        On(p, {.kind = ControlKind::CheckBox, .name = "cbHeaders", .bounds = {10, 104, 410, 20},
               .caption = "Show columns h&eaders"}),
        On(p, {.kind = ControlKind::CheckBox, .name = "cbShowPercents", .bounds = {10, 128, 416, 20},
               .caption = "Show text label on percent bar (\"% Used\" column)"}),
    };
}

// Holds only the label font. Its sample panel is 40 high, against 22 for the swatches elsewhere,
// and its sheet is the one created without a tab.
std::vector<ControlSpec> PiePage() {
    const char* p = "tsPie";
    return {
        On(p, {.kind = ControlKind::Label, .name = "lblLabelFont", .bounds = {10, 14, 96, 16}, .caption = "&Label font:"}),
        On(p, {.kind = ControlKind::Panel, .name = "pnlSample", .bounds = {110, 10, 220, 40}}),
        On(p, {.kind = ControlKind::Button, .name = "btnSelectFont", .bounds = {336, 10, 28, 22}, .caption = "..."}),
    };
}

// The two columns take 140 plus 230 of the list's 380 width. The three buttons are stacked 31
// pixels apart, at 10, 41 and 72.
std::vector<ControlSpec> ToolsPage() {
    const char* p = "tsTools";
    return {
        On(p, {.kind = ControlKind::ListView, .name = "lvTools", .bounds = {10, 10, 380, 248},
               .items = {"Program", "Path"}, .columnWidths = {140, 230}}),
        On(p, {.kind = ControlKind::Button, .name = "btnAdd", .bounds = {398, 10, 96, 25}, .caption = "&Add..."}),
        On(p, {.kind = ControlKind::Button, .name = "btnRemove", .bounds = {398, 41, 96, 25}, .caption = "&Remove"}),
        On(p, {.kind = ControlKind::Button, .name = "btnDefault", .bounds = {398, 72, 96, 25}, .caption = "&Default"}),
        On(p, {.kind = ControlKind::CheckBox, .name = "cbCloseVX", .bounds = {10, 268, 416, 20},
               .caption = "&Close Vantorix before starting tool utility "}),
    };
}

// The single 356-wide column nearly fills the 380-wide list. Add, Edit and Remove are 31 apart,
// and the email settings button is set lower, at 118.
std::vector<ControlSpec> NotificationsPage() {
    const char* p = "tsNotifications";
    return {
        On(p, {.kind = ControlKind::ListView, .name = "lvConditions", .bounds = {10, 10, 380, 278},
               .items = {"Condition"}, .columnWidths = {356}}),
        On(p, {.kind = ControlKind::Button, .name = "btnNTFAdd", .bounds = {398, 10, 96, 25}, .caption = "&Add..."}),
        On(p, {.kind = ControlKind::Button, .name = "btnNtfEdit", .bounds = {398, 41, 96, 25}, .caption = "&Edit..."}),
        On(p, {.kind = ControlKind::Button, .name = "btnNTFRemove", .bounds = {398, 72, 96, 25},
               .caption = "&Remove"}),
        On(p, {.kind = ControlKind::Button, .name = "btnAdvanced", .bounds = {398, 118, 96, 25},
               .caption = "E&mail settings"}),
    };
}

}  // namespace

// The client area is 520 by 372. The page control at x 8 is 504 wide, which leaves 8 on each side,
// and it ends at 332, above the bottom row at 340.
FormSpec OptionsFormSpec() {
    FormSpec design;
    design.name = "dlgOptions";
    design.className = "TdlgOptions";
    design.caption = "Options";
    design.clientWidth = 520;
    design.clientHeight = 372;
    design.controls = {{.kind = ControlKind::PageControl, .name = "pcOptions", .bounds = {8, 8, 504, 324}},
                       Sheet("tsGeneral", " &General "),
                       Sheet("tsDisks", " &Disks "),
                       Sheet("tsColors", " &Colors "),
                       Sheet("tsSticker", " &Sticker View "),
                       Sheet("tsPie", " &Pie View ", false),
                       Sheet("tsTools", " &Tools "),
                       Sheet("tsNotifications", " &Notifications ")};
    // Each page function runs once here, and its controls are appended in the same order as the
    // sheets above.
    for (const auto& page : {GeneralPage(), DisksPage(), ColorsPage(), StickerPage(), PiePage(), ToolsPage(),
                             NotificationsPage()}) {
        design.controls.insert(design.controls.end(), page.begin(), page.end());
    }
    // These controls get no parent, unlike the page controls. The four buttons are 75 wide and
    // start 81 apart, at 188, 269, 350 and 431; that leaves 6-pixel gaps, and Apply ends at 506.
    const std::vector<ControlSpec> bottom = {
        {.kind = ControlKind::HyperLink, .name = "lblResetOptions", .bounds = {12, 344, 110, 18},
         .caption = "Reset all Options"},
        {.kind = ControlKind::Button, .name = "btnOK", .bounds = {188, 340, 75, 25}, .caption = "OK"},
        {.kind = ControlKind::Button, .name = "btnCancel", .bounds = {269, 340, 75, 25}, .caption = "Cancel"},
        {.kind = ControlKind::Button, .name = "btnHelp", .bounds = {350, 340, 75, 25}, .caption = "&Help"},
        {.kind = ControlKind::Button, .name = "btnApply", .bounds = {431, 340, 75, 25}, .caption = "A&pply"},
    };
    design.controls.insert(design.controls.end(), bottom.begin(), bottom.end());
    design.popupMenus = {{.name = "pmTools",
                          .items = {{.name = "pmiToolAdd", .caption = "&Add..."},
                                    {.name = "pmiToolEdit", .caption = "&Edit"},
                                    {.name = "pmiToolRemove", .caption = "&Remove"}}},
                         {.name = "pmConditions",
                          .items = {{.name = "pmiNtfAdd", .caption = "&Add..."},
                                    {.name = "pmiNtfEdit", .caption = "&Edit..."},
                                    {.name = "pmiNtfRemove", .caption = "&Remove"}}}};
    return design;
}

}  // namespace vx
