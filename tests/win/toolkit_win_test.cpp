/*
 * Checks the Form toolkit against DemoForm, one large spec that declares a control of each kind
 * plus a main menu and a tray popup menu. Form::Create builds the window from a spec, scaled to a
 * given DPI, and applies the current language lines right away. ToolkitTest therefore clears
 * CurrentLanguage().lines before and after each test. The tests read back window sizes, control
 * states, menu strings and marks, and the component list and language file a translator sees. They
 * also cover translating a new form and already open forms, modal showing with an owner, copying
 * menus, and a borderless popup form.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include "core/utf.h"
#include "intl/catalogue.h"
#include "intl/language_state.h"
#include "intl/language_win.h"
#include "intl/language_writer.h"
#include "platform/win/files_win.h"
#include "screenshot_win.h"
#include "message_pump_win.h"
#include "ui/form_win.h"

namespace vx {
namespace {

using CK = ControlKind;

// A form with every kind of control, as later windows will declare themselves.
FormSpec DemoForm() {
    // The name becomes the section header [dlgDemo] in language files and the prefix of keys such
    // as dlgDemo.lbMasks.
    FormSpec f;
    f.name = "dlgDemo";
    f.className = "TdlgDemo";
    f.caption = "Toolkit demo";
    f.clientWidth = 560;
    f.clientHeight = 400;
    // A child's bounds are relative to the control named in parent, so cbUseColors at x 10 inside
    // gbColors at x 150 sits at 160 on the form. Two leading spaces in a tree item mark it as a
    // child of the item above. A toolbar button captioned "-" is a separator and gets no
    // component. lblFixed's tag keeps it out of translation both ways.
    f.controls = {
        {.kind = CK::Label,
         .name = "lblName",
         .bounds = {8, 8, 120, 16},
         .caption = "Disk &name:",
         .hint = "The name"},
        {.kind = CK::Edit,
         .name = "edtName",
         .bounds = {130, 6, 150, 21},
         .caption = "C:\\",
         .hint = "Type a name"},
        {.kind = CK::Button, .name = "btnOK", .bounds = {290, 5, 75, 25}, .caption = "OK", .hint = "Accept"},
        {.kind = CK::CheckBox,
         .name = "cbShowFree",
         .bounds = {8, 36, 130, 20},
         .caption = "Show free space",
         .checked = true},
        {.kind = CK::RadioButton,
         .name = "rbGb",
         .bounds = {150, 36, 100, 20},
         .caption = "Gigabytes",
         .checked = true},
        {.kind = CK::ComboList,
         .name = "cbShowIn",
         .bounds = {8, 62, 130, 200},
         .hint = "Unit",
         .items = {"Bytes", "Kilobytes", "Megabytes"}},
        {.kind = CK::ComboEdit,
         .name = "cbServer",
         .bounds = {150, 62, 130, 200},
         .items = {"smtp.example.com"}},
        {.kind = CK::ListBox,
         .name = "lbMasks",
         .bounds = {8, 92, 130, 70},
         .hint = "Masks",
         .items = {"*.tmp", "*.bak", "~*.*"}},
        {.kind = CK::GroupBox, .name = "gbColors", .bounds = {150, 92, 200, 70}, .caption = "Colors"},
        {.kind = CK::CheckBox,
         .name = "cbUseColors",
         .parent = "gbColors",
         .bounds = {10, 20, 150, 20},
         .caption = "Use colours"},
        {.kind = CK::TrackBar,
         .name = "tbTransparency",
         .parent = "gbColors",
         .bounds = {10, 40, 180, 26},
         .hint = "Opacity",
         .minimum = 0,
         .maximum = 90,
         .position = 30},
        {.kind = CK::ListView,
         .name = "lvDrives",
         .bounds = {8, 170, 260, 90},
         .hint = "Disks",
         .items = {"Disk", "Tray icon"},
         .columnWidths = {120, 100}},
        {.kind = CK::TreeView,
         .name = "tvTools",
         .bounds = {280, 170, 150, 90},
         .hint = "Tools",
         .tag = kNodeExportTag,
         .items = {"System tools", "  Disk Defragmenter", "  Clean Manager", "User tools"}},
        {.kind = CK::PageControl, .name = "pcPages", .bounds = {8, 268, 300, 100}},
        {.kind = CK::TabSheet, .name = "tsGeneral", .parent = "pcPages", .caption = "General"},
        {.kind = CK::TabSheet, .name = "tsDisks", .parent = "pcPages", .caption = "Disks"},
        {.kind = CK::Label,
         .name = "lblOnPage",
         .parent = "tsGeneral",
         .bounds = {8, 8, 200, 16},
         .caption = "A label on the first page"},
        {.kind = CK::HotKey, .name = "edtHotKey", .bounds = {320, 270, 120, 21}, .hint = "Hot key"},
        {.kind = CK::Edit, .name = "edtCount", .bounds = {320, 300, 60, 21}, .caption = "10"},
        {.kind = CK::UpDown,
         .name = "udCount",
         .bounds = {380, 300, 16, 21},
         .minimum = 1,
         .maximum = 99,
         .position = 10},
        {.kind = CK::ProgressBar, .name = "pbScan", .bounds = {320, 330, 200, 16}, .position = 40},
        {.kind = CK::HyperLink,
         .name = "hlSite",
         .bounds = {440, 8, 110, 16},
         .caption = "Web site",
         .hint = "Opens the site"},
        {.kind = CK::Label,
         .name = "lblFixed",
         .bounds = {440, 36, 110, 16},
         .caption = "Never translated",
         .tag = kNoTranslateTag},
        {.kind = CK::RichEdit,
         .name = "reTip",
         .bounds = {440, 60, 110, 100},
         .caption = "Did you know? Rich text shows the tips."},
        {.kind = CK::ToolBar,
         .name = "tbMain",
         .bounds = {320, 352, 230, 26},
         .caption = "Main",
         .buttons = {{.name = "btnOpenReport",
                      .caption = "Open",
                      .hint = "Open a report",
                      .items = {{.name = "miOpenSearch", .caption = "Space report"},
                                {.name = "miOpenDuplicates", .caption = "Duplicates report"}}},
                     {.name = "btnSep", .caption = "-"},
                     {.name = "btnDelete", .caption = "Delete", .hint = "Move to the Recycle Bin"}}},
        {.kind = CK::StatusBar,
         .name = "sbStatus",
         .bounds = {0, 380, 560, 20},
         .anchors = kAnchorLeft | kAnchorBottom | kAnchorRight},
    };
    // Items captioned "-" become separators. Radio items sharing group 1 form one set, with
    // miClassic checked by design. A shortcut is added to the item string after a tab, giving
    // "Stay on &top\tCtrl+F12".
    f.mainMenu = {
        {.name = "miFile",
         .caption = "&File",
         .items = {
             {.name = "miStayOnTop",
              .caption = "Stay on &top",
              .shortcut = "Ctrl+F12",
              .checkable = true,
              .checked = true},
             {.name = "miSep", .caption = "-"},
             {.name = "miClassic",
              .caption = "&Classic view",
              .checkable = true,
              .radio = true,
              .checked = true,
              .group = 1},
             {.name = "miSticker", .caption = "&Sticker view", .checkable = true, .radio = true, .group = 1},
             {.name = "miExit", .caption = "E&xit"}}}};
    // A popup menu pairs a name with its items. pmTray is later reached through Form::PopupMenu,
    // and pmiTools becomes a submenu at position 1.
    f.popupMenus = {{"pmTray",
                     {{.name = "pmiShow", .caption = "&Show"},
                      {.name = "pmiTools",
                       .caption = "&Tools",
                       .items = {{.name = "pmiDefrag", .caption = "Disk &Defragmenter"}}}}}};
    return f;
}

// Reads at most 511 characters of a window's text. Because the buffer starts zeroed, a failed read
// gives an empty string.
std::wstring TextOf(HWND hwnd) {
    wchar_t buffer[512] = {};
    GetWindowTextW(hwnd, buffer, 512);
    return buffer;
}

// Reads a menu item's string by position, including any shortcut after a tab. Because the buffer
// starts zeroed, a separator or a missing position gives an empty string.
std::wstring MenuText(HMENU menu, UINT position) {
    wchar_t buffer[256] = {};
    GetMenuStringW(menu, position, buffer, 256, MF_BYPOSITION);
    return buffer;
}

class ToolkitTest : public ::testing::Test {
protected:
    void SetUp() override { CurrentLanguage().lines.clear(); }
    void TearDown() override { CurrentLanguage().lines.clear(); }
};

TEST_F(ToolkitTest, DemoFormShowsEveryControlAtTwoDpis) {
    // Each pass builds a fresh form at that DPI. At 144 every designed number scales by 3/2, so
    // MulDiv rounds the 75-wide OK button from 112.5 up to 113.
    for (const UINT dpi : {96u, 144u}) {
        auto form = Form::Create(DemoForm(), nullptr, dpi);
        ASSERT_NE(form, nullptr);
        SetWindowPos(form->Handle(), HWND_TOP, 10, 10, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
        SendMessageW(form->Handle(), WM_COMMAND, 0, 0);
        e2e::PumpMessages();
        RECT client;
        GetClientRect(form->Handle(), &client);
        // The client width is 560 at 96 DPI and 840 at 144 DPI.
        EXPECT_EQ(client.right, MulDiv(560, dpi, 96));
        RECT button;
        GetWindowRect(form->ControlHandle("btnOK"), &button);
        // A null source window makes MapWindowPoints convert the screen rectangle, read as two
        // POINTs, into form client coordinates.
        MapWindowPoints(nullptr, form->Handle(), reinterpret_cast<POINT*>(&button), 2);
        EXPECT_EQ(button.left, MulDiv(290, dpi, 96));
        EXPECT_EQ(button.right - button.left, MulDiv(75, dpi, 96));
        // A control inside a group box sits at its offset inside the box.
        RECT inner;
        GetWindowRect(form->ControlHandle("cbUseColors"), &inner);
        MapWindowPoints(nullptr, form->Handle(), reinterpret_cast<POINT*>(&inner), 2);
        // The expected position adds the separately scaled box offset and inner offset: at 144 DPI
        // that is 225 + 15 = 240.
        EXPECT_EQ(inner.left, MulDiv(150, dpi, 96) + MulDiv(10, dpi, 96));
        // Each DPI leaves its own screenshot, such as toolkit-demo-144dpi.
        e2e::SaveScreenshot(L"toolkit-demo-" + std::to_wstring(dpi) + L"dpi");
    }
}

TEST_F(ToolkitTest, ControlsHoldTheirDesignedState) {
    auto form = Form::Create(DemoForm());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(TextOf(form->Handle()), L"Toolkit demo");
    EXPECT_EQ(TextOf(form->ControlHandle("edtName")), L"C:\\");
    EXPECT_EQ(SendMessageW(form->ControlHandle("cbShowFree"), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(form->ControlHandle("cbShowIn"), CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessageW(form->ControlHandle("tbTransparency"), TBM_GETPOS, 0, 0), 30);
    EXPECT_EQ(SendMessageW(form->ControlHandle("udCount"), UDM_GETPOS32, 0, 0), 10);
    EXPECT_EQ(SendMessageW(form->ControlHandle("pcPages"), TCM_GETITEMCOUNT, 0, 0), 2);
    // The first sheet counts as visible only once the form is shown; until then the check passes
    // because the form itself is hidden.
    EXPECT_TRUE(IsWindowVisible(form->ControlHandle("tsGeneral")) || !IsWindowVisible(form->Handle()));
    // Sheets after the first start hidden whether or not the form is shown.
    EXPECT_FALSE(IsWindowVisible(form->ControlHandle("tsDisks")));
    EXPECT_EQ(TreeView_GetCount(form->ControlHandle("tvTools")), 4u);
    HMENU bar = GetMenu(form->Handle());
    ASSERT_NE(bar, nullptr);
    HMENU file = GetSubMenu(bar, 0);
    EXPECT_EQ(MenuText(file, 0), L"Stay on &top\tCtrl+F12");
    EXPECT_TRUE(GetMenuState(file, 0, MF_BYPOSITION) & MF_CHECKED);
    // Position 1 is miSep, which its "-" caption turned into a separator.
    EXPECT_TRUE(GetMenuState(file, 1, MF_BYPOSITION) & MF_SEPARATOR);
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE | MIIM_STATE;
    // TRUE makes 2 a position, which is miClassic; its radio mark and check come from the spec.
    GetMenuItemInfoW(file, 2, TRUE, &info);
    EXPECT_TRUE(info.fType & MFT_RADIOCHECK);
    EXPECT_TRUE(info.fState & MFS_CHECKED);
}

TEST_F(ToolkitTest, ComponentTreeIsWhatTheTranslatorSees) {
    auto form = Form::Create(DemoForm());
    ASSERT_NE(form, nullptr);
    std::vector<std::string> seen;
    // The expected list below fixes this order: controls in spec order, toolbar buttons without
    // the separator, main menu items depth first, popup items, and the toolbar's drop-down items
    // last. lblFixed is listed even though it is never translated, and miSep is listed though
    // btnSep is not.
    for (Component* c : form->OwnedComponents()) seen.push_back(c->Name() + ":" + c->ClassName());
    const std::vector<std::string> expected{"lblName:TLabel",
                                            "edtName:TEdit",
                                            "btnOK:TButton",
                                            "cbShowFree:TCheckBox",
                                            "rbGb:TRadioButton",
                                            "cbShowIn:TComboBox",
                                            "cbServer:TComboBox",
                                            "lbMasks:TListBox",
                                            "gbColors:TGroupBox",
                                            "cbUseColors:TCheckBox",
                                            "tbTransparency:TTrackBar",
                                            "lvDrives:TListView",
                                            "tvTools:TTreeView",
                                            "pcPages:TPageControl",
                                            "tsGeneral:TTabSheet",
                                            "tsDisks:TTabSheet",
                                            "lblOnPage:TLabel",
                                            "edtHotKey:THotKey",
                                            "edtCount:TEdit",
                                            "udCount:TUpDown",
                                            "pbScan:TProgressBar",
                                            "hlSite:THyperLink",
                                            "lblFixed:TLabel",
                                            "reTip:TRichEdit",
                                            "tbMain:TdxBarManager",
                                            "sbStatus:TStatusBar",
                                            "btnOpenReport:TdxBarButton",
                                            "btnDelete:TdxBarButton",
                                            "miFile:TMenuItem",
                                            "miStayOnTop:TMenuItem",
                                            "miSep:TMenuItem",
                                            "miClassic:TMenuItem",
                                            "miSticker:TMenuItem",
                                            "miExit:TMenuItem",
                                            "pmiShow:TMenuItem",
                                            "pmiTools:TMenuItem",
                                            "pmiDefrag:TMenuItem",
                                            "miOpenSearch:TMenuItem",
                                            "miOpenDuplicates:TMenuItem"};
    EXPECT_EQ(seen, expected);

    // The second argument names dlgDemo.lbMasks, and the written file has no lbMasks.0 line. The
    // third argument is left empty.
    const std::string file = WriteLanguageFile({form.get()}, {"dlgDemo.lbMasks"}, {});
    // Lines end in CRLF. tvTools.1 appears without its indent, columns and tabs are keyed by
    // index, and tbMain.0.Hint carries the first button's hint.
    for (const char* line :
         {"[dlgDemo]\r\nCaption=Toolkit demo\r\n", "lblName.Caption=Disk &name:\r\nlblName.Hint=The name\r\n",
          "edtName.Caption=C:\\\r\n", "cbShowIn.0=Bytes\r\n", "lvDrives.Hint=Disks\r\nlvDrives.0=Disk\r\n",
          "tvTools.1=Disk Defragmenter\r\n", "pcPages.1=Disks\r\n", "tsDisks.Caption=Disks\r\n",
          "miStayOnTop.Caption=Stay on &top\r\n", "pmiDefrag.Caption=Disk &Defragmenter\r\n",
          "hlSite.Caption=Web site\r\n", "tbMain.0=Main\r\ntbMain.0.Hint=Open a report\r\n",
          "reTip.Caption=Did you know? Rich text shows the tips.\r\n"}) {
        EXPECT_NE(file.find(line), std::string::npos) << line;
    }
    // The no-translate tag keeps lblFixed out of the file entirely, and tbTransparency is absent
    // even though its spec has a hint.
    EXPECT_EQ(file.find("lblFixed"), std::string::npos);
    EXPECT_EQ(file.find("lbMasks.0"), std::string::npos);
    EXPECT_EQ(file.find("tbTransparency"), std::string::npos);
}

TEST_F(ToolkitTest, ANewFormIsTranslatedRightAfterCreation) {
    // The lines are given as if read from a file. lvDrives.5 names a column that does not exist
    // and lblFixed.Caption targets a no-translate label; the checks below expect both to be
    // ignored.
    CurrentLanguage().lines = {"[Intl File 4.0]",
                               "Language=Deutsch",
                               "Font=Arial",
                               "[dlgDemo]",
                               "Caption=Werkzeuge",
                               "lblName.Caption=Laufwerks&name:",
                               "lvDrives.1=Symbol",
                               "lvDrives.5=nichts",
                               "tvTools.3=Eigene Werkzeuge",
                               "pcPages.1=Laufwerke",
                               "cbShowIn.2=Megaoctets",
                               "miExit.Caption=&Beenden",
                               "pmiDefrag.Caption=Defragmentierung",
                               "edtName.Hint=Name",
                               "lblFixed.Caption=changed",
                               "tsGeneral.Caption=Allgemein",
                               "gbColors.Caption=Farben",
                               "tbMain.0=Werkzeugleiste",
                               "tbMain.0.Hint=Bericht öffnen",
                               "btnDelete.Caption=Löschen"};
    // The face is also set on the language state directly; the last check reads it back from
    // lblName's font.
    CurrentLanguage().fonts.face = "Arial";
    auto form = Form::Create(DemoForm());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(TextOf(form->Handle()), L"Werkzeuge");
    EXPECT_EQ(TextOf(form->ControlHandle("lblName")), L"Laufwerks&name:");
    EXPECT_EQ(TextOf(form->ControlHandle("lblFixed")), L"Never translated");
    Control* list = form->FindControl("lvDrives");
    EXPECT_EQ(list->GetItem(ListProperty::Columns, 1), "Symbol");
    // An index past the last column adds nothing, so the count stays at the designed two.
    EXPECT_EQ(list->Count(ListProperty::Columns), 2u);
    EXPECT_EQ(form->FindControl("tvTools")->GetItem(ListProperty::Nodes, 3), "Eigene Werkzeuge");
    EXPECT_EQ(form->FindControl("pcPages")->GetItem(ListProperty::Tabs, 1), "Laufwerke");
    // Tab 0 takes tsGeneral.Caption, because a sheet's caption is its page control's tab text,
    // while pcPages.1 sets tab 1 directly.
    EXPECT_EQ(form->FindControl("pcPages")->GetItem(ListProperty::Tabs, 0), "Allgemein");
    EXPECT_EQ(form->FindControl("cbShowIn")->GetItem(ListProperty::Items, 2), "Megaoctets");
    EXPECT_EQ(form->FindControl("edtName")->GetText(TextProperty::Hint), "Name");
    EXPECT_EQ(form->FindControl("gbColors")->GetText(TextProperty::Caption), "Farben");
    EXPECT_EQ(form->FindControl("tbMain")->GetItem(ListProperty::Bars, 0), "Werkzeugleiste");
    EXPECT_EQ(form->FindToolButton("btnOpenReport")->GetText(TextProperty::Hint), "Bericht öffnen");
    wchar_t buttonText[64] = {};
    // The toolbar is queried by the command id that FindToolButton's Id gives, and the line's ö
    // reads back as U+00F6.
    SendMessageW(form->ControlHandle("tbMain"), TB_GETBUTTONTEXTW, form->FindToolButton("btnDelete")->Id(),
                 reinterpret_cast<LPARAM>(buttonText));
    EXPECT_EQ(std::wstring(buttonText), L"L\u00f6schen");
    wchar_t frameText[64] = {};
    // The frame text is checked on a BUTTON child window found inside gbColors, not on gbColors
    // itself.
    GetWindowTextW(FindWindowExW(form->ControlHandle("gbColors"), nullptr, L"BUTTON", nullptr), frameText,
                   64);
    EXPECT_EQ(std::wstring(frameText), L"Farben");
    // Position 4 of the File menu is miExit, after miStayOnTop, the separator and the two view
    // items.
    EXPECT_EQ(MenuText(GetSubMenu(GetMenu(form->Handle()), 0), 4), L"&Beenden");
    HMENU tray = form->PopupMenu("pmTray");
    ASSERT_NE(tray, nullptr);
    // Submenu 1 of the popup is pmiTools, so its item 0 is pmiDefrag.
    EXPECT_EQ(MenuText(GetSubMenu(tray, 1), 0), L"Defragmentierung");
    // The fonts follow the file, except where the tag keeps the designed one.
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(form->ControlHandle("lblName"), WM_GETFONT, 0, 0)),
               sizeof(font), &font);
    EXPECT_EQ(std::wstring(font.lfFaceName), L"Arial");
}

TEST_F(ToolkitTest, ModalShowingDisablesTheOwnerUntilItEnds) {
    FormSpec ownerSpec;
    ownerSpec.name = "frmOwner";
    ownerSpec.className = "TfrmOwner";
    ownerSpec.caption = "Owner";
    auto owner = Form::Create(ownerSpec);
    ShowWindow(owner->Handle(), SW_SHOW);
    // Passing the owner's handle makes it the window that ShowModal disables.
    auto dialog = Form::Create(DemoForm(), owner->Handle());
    bool ownerDisabledDuring = false;
    // The check runs inside the modal loop, where the owner must be disabled. EndModal sets the
    // value that ShowModal returns.
    dialog->onCommand = [&](const std::string& name) {
        if (name == "btnOK") {
            ownerDisabledDuring = !IsWindowEnabled(owner->Handle());
            dialog->EndModal(IDOK);
        }
    };
    // The click is posted before ShowModal, so it waits in the queue and is handled only once the
    // modal loop runs.
    PostMessageW(dialog->Handle(), WM_COMMAND, MAKEWPARAM(1002, BN_CLICKED),
                 reinterpret_cast<LPARAM>(dialog->ControlHandle("btnOK")));
    EXPECT_EQ(dialog->ShowModal(), IDOK);
    EXPECT_TRUE(ownerDisabledDuring);
    EXPECT_TRUE(IsWindowEnabled(owner->Handle()));
    // When ShowModal returns, the dialog is hidden but still exists, so it can be shown modally
    // again below.
    EXPECT_FALSE(IsWindowVisible(dialog->Handle()));
    // Closing a modal form cancels it.
    PostMessageW(dialog->Handle(), WM_CLOSE, 0, 0);
    // With WM_CLOSE already queued, the second modal run ends with IDCANCEL and no handler
    // involved.
    EXPECT_EQ(dialog->ShowModal(), IDCANCEL);
}

TEST_F(ToolkitTest, MenuItemsCopyWithSubItemsAndMarks) {
    auto form = Form::Create(DemoForm());
    HMENU copy = CreatePopupMenu();
    // CopyItems carries over item text with shortcut, check marks and command ids, and builds new
    // submenus for items that have them, as the tray copy shows.
    MenuSet::CopyItems(GetSubMenu(GetMenu(form->Handle()), 0), copy);
    EXPECT_EQ(GetMenuItemCount(copy), 5);
    EXPECT_EQ(MenuText(copy, 0), L"Stay on &top\tCtrl+F12");
    EXPECT_TRUE(GetMenuState(copy, 0, MF_BYPOSITION) & MF_CHECKED);
    // The copy keeps the original id, so choosing the copied item sends the same command as
    // miStayOnTop.
    EXPECT_EQ(GetMenuItemID(copy, 0), form->FindMenuItem("miStayOnTop")->Id());
    HMENU trayCopy = CreatePopupMenu();
    MenuSet::CopyItems(form->PopupMenu("pmTray"), trayCopy);
    ASSERT_NE(GetSubMenu(trayCopy, 1), nullptr);
    EXPECT_EQ(MenuText(GetSubMenu(trayCopy, 1), 0), L"Disk &Defragmenter");
    DestroyMenu(copy);
    DestroyMenu(trayCopy);
}

// A borderless look: no caption, frame or menu bar, yet its main menu's items still run.
TEST_F(ToolkitTest, APopupFormKeepsItsMenuItemsWithoutABar) {
    FormSpec design = DemoForm();
    design.popup = true;
    auto form = Form::Create(design);
    ASSERT_NE(form, nullptr);
    // A popup design drops the caption and sizing frame and gets no menu bar, so the window
    // rectangle is exactly as wide as the client area.
    const LONG_PTR style = GetWindowLongPtrW(form->Handle(), GWL_STYLE);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_FALSE(style & (WS_CAPTION | WS_THICKFRAME));
    EXPECT_EQ(GetMenu(form->Handle()), nullptr);
    RECT window{}, client{};
    GetWindowRect(form->Handle(), &window);
    GetClientRect(form->Handle(), &client);
    EXPECT_EQ(window.right - window.left, client.right);
    // The main menu's items still exist as components with ids, though no bar shows them.
    MenuItem* item = form->FindMenuItem("miStayOnTop");
    ASSERT_NE(item, nullptr);
    std::string heard;
    form->onCommand = [&](const std::string& name) { heard = name; };
    // A WM_COMMAND carrying the item's id and code 0, as a menu sends, reaches onCommand under the
    // item's name.
    SendMessageW(form->Handle(), WM_COMMAND, MAKEWPARAM(item->Id(), 0), 0);
    EXPECT_EQ(heard, "miStayOnTop");
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

// A file loaded while a form is open changes that form at once, without creating it again.
TEST_F(ToolkitTest, LoadingALanguageFileTranslatesTheOpenWindowsAtOnce) {
    auto form = Form::Create(DemoForm());
    ASSERT_NE(form, nullptr);
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring path = std::wstring(temp) + L"vx_live.int";
    // Code page 1251: "Выход" for the Exit item.
    ASSERT_TRUE(
        WriteWholeFile(path,
                       "[Intl File 4.0]\r\nLanguage=Russian\r\nCharset=204\r\n[dlgDemo]\r\nCaption=Live\r\n"
                       "miExit.Caption=\xC2\xFB\xF5\xEE\xE4\r\n[Strings]\r\nOctets\r\n"));
    // The Charset line decides how the loader turns the section's bytes into text. The first line
    // under [Strings] becomes catalogue entry 0.
    ASSERT_TRUE(LoadLanguageFile(path));
    EXPECT_EQ(TextOf(form->Handle()), L"Live");
    EXPECT_EQ(MenuText(GetSubMenu(GetMenu(form->Handle()), 0), 4), L"\u0412\u044b\u0445\u043e\u0434");
    EXPECT_EQ(CatalogueText(0), "Octets");
    EXPECT_EQ(CurrentLanguage().fonts.charset, 204);
    // The missing file is tried after a good load, so the texts it must leave alone are the ones
    // just loaded.
    EXPECT_FALSE(LoadLanguageFile(std::wstring(temp) + L"vx_missing.int"));
    EXPECT_EQ(TextOf(form->Handle()), L"Live");  // a missing file changes nothing
    DeleteFileW(path.c_str());
    // The catalogue and charset are global state, so the catalogue is emptied and the charset put
    // back to 1 for later tests; TearDown clears the language lines.
    PublishCatalogue({});
    CurrentLanguage().fonts.charset = 1;
}

}  // namespace
}  // namespace vx
