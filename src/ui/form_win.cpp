/*
 * Builds a top-level window and its child controls from a FormSpec, then reports what happens in
 * them to the owner through callbacks keyed by control or item name. Form::Create registers the
 * classes, builds the window, menus, shared tooltip and controls in design order, then registers
 * the form as an application component and translates it. The Form pointer sits in GWLP_USERDATA,
 * so the static WindowProc can reach HandleMessage. HandleMessage offers each message to onMessage
 * first, then maps commands and notifications to names through the menus, tool buttons and
 * controls, lays out anchored controls and paints the custom theme. ShowModal runs its own message
 * loop until EndModal clears modal_.
 */
#include "ui/form_win.h"

#include <commctrl.h>

#include <algorithm>

#include "core/shortcut.h"
#include "core/utf.h"
#include "intl/application_components.h"
#include "intl/language_win.h"
#include "ui/combo_win.h"
#include "ui/shortcut_win.h"
#include "ui/mirroring_win.h"
#include "ui/theme_win.h"

namespace vx {

namespace {

// Containers pass their children's notifications on to the form, as dialog controls expect.
LRESULT CALLBACK PanelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Forwards to the root window, so controls nested in panels, group boxes or sheets still reach
    // the form, which matches them by handle or ID. Without this, a button inside a group box
    // would report its clicks only to the panel.
    switch (message) {
        case WM_COMMAND:
        case WM_NOTIFY:
        case WM_HSCROLL:
        case WM_VSCROLL:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORSCROLLBAR:
        case WM_DRAWITEM:
        case WM_MEASUREITEM:
            return SendMessageW(GetAncestor(hwnd, GA_ROOT), message, wParam, lParam);
        // Paints the panel with the theme's face brush; returning 1 tells the system the
        // background is already erased.
        case WM_ERASEBKGND: {
            RECT rect;
            GetClientRect(hwnd, &rect);
            FillRect(reinterpret_cast<HDC>(wParam), &rect, AppTheme::Get().FaceBrush());
            return 1;
        }
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace

// The static flag makes the second and later calls return at once. Besides starting the common
// controls, it registers VxPanel, the class that tab sheets are created from.
void RegisterToolkitClasses() {
    static bool registered = false;
    if (registered) return;
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES |
                                                        ICC_LINK_CLASS | ICC_TAB_CLASSES | ICC_HOTKEY_CLASS |
                                                        ICC_UPDOWN_CLASS | ICC_PROGRESS_CLASS |
                                                        ICC_BAR_CLASSES | ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSEXW panel{};
    panel.cbSize = sizeof(panel);
    panel.lpfnWndProc = PanelProc;
    panel.hInstance = GetModuleHandleW(nullptr);
    panel.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    panel.lpszClassName = L"VxPanel";
    RegisterClassExW(&panel);
    registered = true;
}

// Only stores the design and DPI; all window work happens in Build, which Create calls.
Form::Form(const FormSpec& design, UINT dpi) : design_(design), dpi_(dpi) {}

std::unique_ptr<Form> Form::Create(const FormSpec& design, HWND owner, UINT dpi) {
    RegisterToolkitClasses();
    // A dpi of 0 means the system DPI. If Build fails, the unique_ptr destroys the half-built form
    // and the caller gets nullptr.
    std::unique_ptr<Form> form(new Form(design, dpi ? dpi : GetDpiForSystem()));
    if (!form->Build(owner)) return nullptr;
    // The form is registered and translated only after a successful build, so a form that fails
    // never reaches the translator.
    RegisterApplicationComponent(form.get());
    TranslateWindow(*form);
    return form;
}

Form::~Form() {
    UnregisterApplicationComponent(this);
    if (modal_) EndModal(0);
    // Clearing GWLP_USERDATA before DestroyWindow makes WindowProc send the destruction messages
    // to DefWindowProcW, so no handler runs on a Form that is being torn down.
    if (hwnd_) {
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
}

bool Form::Build(HWND owner) {
    const std::wstring className = Widen(design_.className);
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    // The class is registered only the first time its name is seen. Later forms with the same
    // class name reuse that first registration, including its class style and icon.
    if (!GetClassInfoExW(instance, className.c_str(), &wc)) {
        wc.cbSize = sizeof(wc);
        wc.style = CS_DBLCLKS | design_.classStyle;
        wc.lpfnWndProc = &Form::WindowProc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
        wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
        wc.hIconSm =
            static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                          GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
        wc.lpszClassName = className.c_str();
        if (!RegisterClassExW(&wc)) return false;
    }
    // popup takes precedence over dialog; any other form gets an ordinary overlapped frame.
    const DWORD style = design_.popup    ? (WS_POPUP | WS_CLIPCHILDREN)
                        : design_.dialog ? (WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN)
                                         : (WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN);
    // A language that reads from right to left mirrors the form; its controls inherit the layout.
    DWORD exStyle = design_.extraExStyle | MirroredExStyle();
    if (design_.dialog && !design_.popup) exStyle |= WS_EX_DLGMODALFRAME;
    HMENU bar = nullptr;
    // nextMenuId_ is handed to the menu bar, the popups and the tool bars in turn, as the running
    // source of their command IDs.
    if (!design_.mainMenu.empty()) bar = menus_.CreateBar(design_.mainMenu, nextMenuId_);
    // A popup form is created without a menu bar, so the bar is left with menus_ through OwnBar.
    // bar != nullptr also tells AdjustWindowRectExForDpi below whether to leave room for a menu.
    if (bar && design_.popup) {
        menus_.OwnBar();
        bar = nullptr;
    }
    for (const auto& popup : design_.popupMenus) menus_.CreatePopup(popup.name, popup.items, nextMenuId_);

    // The designed client size at this form's DPI. Layout compares each WM_SIZE against it to find
    // how far anchored controls move.
    designedClient_ = {Scale(design_.clientWidth), Scale(design_.clientHeight)};
    RECT frame{0, 0, designedClient_.cx, designedClient_.cy};
    // Grows the client rectangle to the full window size, so the client area comes out at the
    // designed size for this style, menu and DPI.
    AdjustWindowRectExForDpi(&frame, style, bar != nullptr, exStyle, dpi_);
    hwnd_ = CreateWindowExW(exStyle, className.c_str(), Widen(design_.caption).c_str(), style, CW_USEDEFAULT,
                            CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top, owner, bar,
                            instance, this);
    if (!hwnd_) return false;
    // hwnd_ is set only once CreateWindowExW returns. Until then WindowProc passes every
    // creation-time message to DefWindowProcW.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));

    // The system's message font is the designed font of every form, scaled to its DPI.
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi_);
    // font_ owns the form's font; each control is handed the same handle through SetFont.
    font_ = UniqueFont(CreateFontIndirectW(&metrics.lfMessageFont));

    // A single tooltip window serves the whole form; CreateControl adds each control to it as a
    // tool.
    tooltip_ = CreateWindowExW(WS_EX_TOPMOST | MirroredExStyle(), TOOLTIPS_CLASSW, nullptr,
                               WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr, instance, nullptr);

    // Controls are created in design order. FindControl sees only controls already made, so a
    // parent must come before its children in the list, or the child ends up on the form itself.
    for (const auto& control : design_.controls) CreateControl(control);
    // The first page is shown only after every sheet exists; before that, the pages are still
    // being collected.
    for (const auto& control : controls_) {
        if (control->Design().kind == ControlKind::PageControl && !control->Pages().empty())
            control->ShowPage(0);
    }
    // Menu items are owned by the form too, after its controls.
    for (const auto& control : controls_) owned_.push_back(control.get());
    for (const auto& button : toolButtons_) owned_.push_back(button.get());
    for (const auto& item : menus_.Items()) owned_.push_back(item.get());
    // The light theme is what the controls show by themselves.
    theme_ = AppTheme::Get().Kind();
    if (AppTheme::Get().Custom()) AppTheme::Get().Apply(hwnd_);
    return true;
}

void Form::CreateControl(const ControlSpec& design) {
    HWND parent = hwnd_;
    Control* parentControl = design.parent.empty() ? nullptr : FindControl(design.parent);
    if (parentControl) parent = parentControl->Handle();
    Bounds b = design.bounds;
    // A sheet fills its page control's display area.
    if (design.kind == ControlKind::TabSheet && parentControl &&
        parentControl->Design().kind == ControlKind::PageControl) {
        // A sheet is a sibling of its tab control, placed over the tab control's display area in
        // the parent's coordinates. For that reason its parent is the tab control's parent.
        HWND tabs = parentControl->Handle();
        parent = GetParent(tabs);
        RECT area;
        GetClientRect(tabs, &area);
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        std::wstring text = Widen(design.caption);
        item.pszText = text.data();
        // A visible sheet is appended as the next tab, so with two tabs already present it gets
        // index 2. A sheet with a hidden tab gets -1 and no tab.
        const int index = design.tabVisible ? static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0)) : -1;
        if (design.tabVisible) SendMessageW(tabs, TCM_INSERTITEMW, index, reinterpret_cast<LPARAM>(&item));
        // Without visible tabs the pages fill the whole control, as wizard pages do.
        if (!parentControl->Design().hideTabs)
            SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
        MapWindowPoints(tabs, parent, reinterpret_cast<POINT*>(&area), 2);
        // Sheets get no control ID, no font and no tooltip entry, because this branch returns
        // before the common steps below.
        HWND sheet = CreateWindowExW(WS_EX_CONTROLPARENT, L"VxPanel", nullptr, Win32StyleOf(design),
                                     area.left, area.top, area.right - area.left, area.bottom - area.top,
                                     parent, nullptr, GetModuleHandleW(nullptr), nullptr);
        // Raised to the top of the z-order so it draws over the tab control it covers.
        SetWindowPos(sheet, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        auto control = std::make_unique<Control>(design, sheet, tooltip_, dpi_);
        // Only sheets with a visible tab become pages that ShowPage can switch to. The others are
        // hidden here.
        if (design.tabVisible) {
            control->SetPageControl(parentControl, index);
            parentControl->AddPage(control.get());
        } else {
            ShowWindow(sheet, SW_HIDE);
        }
        controls_.push_back(std::move(control));
        return;
    }

    // IDs count from 1000 by position in controls_, and sheets take a position too, so the fourth
    // entry gets 1003. FindControlById looks controls up by these IDs.
    const UINT id = static_cast<UINT>(1000 + controls_.size());
    // A hyperlink's caption is wrapped in <a> markup so the whole text is the link. Containers,
    // list views and tree views get no window text; a group box shows its caption through its
    // frame instead.
    const std::wstring text = design.kind == ControlKind::HyperLink ? Widen("<a>" + design.caption + "</a>")
                              : (design.kind == ControlKind::GroupBox || design.kind == ControlKind::Panel ||
                                 design.kind == ControlKind::ListView || design.kind == ControlKind::TreeView)
                                  ? std::wstring()
                                  : Widen(design.caption);
    if (design.kind == ControlKind::RichEdit) {
        // The function-local static loads the library only once, before the first rich edit is
        // created, which makes its window class available to CreateWindowExW.
        static const HMODULE richEdit = LoadLibraryW(L"Msftedit.dll");
        (void)richEdit;
    }
    DWORD exStyle = 0;
    // WS_EX_CONTROLPARENT lets dialog keyboard navigation step into the container's children.
    if (design.kind == ControlKind::GroupBox || design.kind == ControlKind::Panel)
        exStyle |= WS_EX_CONTROLPARENT;
    if (design.kind == ControlKind::ListView || design.kind == ControlKind::TreeView)
        exStyle |= WS_EX_CLIENTEDGE;
    HWND handle = CreateWindowExW(exStyle, Win32ClassOf(design.kind), text.c_str(), Win32StyleOf(design),
                                  Scale(b.left), Scale(b.top), Scale(b.width), Scale(b.height), parent,
                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                                  GetModuleHandleW(nullptr), nullptr);
    // A control whose window fails is left out of controls_. Children that name it as parent are
    // then placed on the form, and the next control reuses its ID.
    if (!handle) return;
    auto control = std::make_unique<Control>(design, handle, tooltip_, dpi_);
    control->SetFont(font_.get());

    switch (design.kind) {
        case ControlKind::GroupBox: {
            // The frame and caption are a group-box button that fills the container.
            HWND frame = CreateWindowExW(
                0, L"BUTTON", Widen(design.caption).c_str(), WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 0, 0,
                Scale(b.width), Scale(b.height), handle, nullptr, GetModuleHandleW(nullptr), nullptr);
            control->SetFrame(frame);
            control->SetFont(font_.get());
            break;
        }
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
            SendMessageW(handle, BM_SETCHECK, design.checked ? BST_CHECKED : BST_UNCHECKED, 0);
            break;
        case ControlKind::ComboList:
        case ControlKind::ComboEdit:
        case ControlKind::ListBox:
        case ControlKind::NavBar: {
            const bool combo = design.kind == ControlKind::ComboList || design.kind == ControlKind::ComboEdit;
            for (const auto& item : design.items) {
                SendMessageW(handle, combo ? CB_ADDSTRING : LB_ADDSTRING, 0,
                             reinterpret_cast<LPARAM>(Widen(item).c_str()));
            }
            // position selects the initial item, in both combo boxes and lists.
            if (!design.items.empty())
                SendMessageW(handle, combo ? CB_SETCURSEL : LB_SETCURSEL, design.position, 0);
            // Rows are measured while the control is being created, before the form knows it.
            if (design.kind == ControlKind::NavBar) SendMessageW(handle, LB_SETITEMHEIGHT, 0, Scale(22));
            break;
        }
        case ControlKind::ListView: {
            ListView_SetExtendedListViewStyle(handle, LVS_EX_FULLROWSELECT | ListViewDoubleBuffer(handle) |
                                                          (design.checkBoxes ? LVS_EX_CHECKBOXES : 0));
            // For list views, items are the column titles. A column with no width given is 80
            // designed units wide.
            for (size_t i = 0; i < design.items.size(); ++i) {
                std::wstring title = Widen(design.items[i]);
                LVCOLUMNW column{};
                column.mask = LVCF_TEXT | LVCF_WIDTH;
                column.pszText = title.data();
                column.cx = Scale(i < design.columnWidths.size() ? design.columnWidths[i] : 80);
                SendMessageW(handle, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
            }
            break;
        }
        case ControlKind::TreeView: {
            std::vector<HTREEITEM> nodes;
            std::vector<HTREEITEM> parents;
            for (const auto& line : design.items) {
                // Two leading spaces per level. For example, "Root", "  Child", "    Leaf", "
                // Other" give levels 0, 1, 2 and 1. The check on level * 2 + 1 makes sure both
                // characters exist before they are read.
                size_t level = 0;
                while (level * 2 + 1 < line.size() && line[level * 2] == ' ' && line[level * 2 + 1] == ' ')
                    ++level;
                // The stack of parents is cut to the new level, so "Other" above goes back under
                // "Root". A line that skips levels, such as level 2 straight after a root line,
                // hangs under the deepest parent that is left.
                parents.resize(std::min(parents.size(), level));
                std::wstring nodeText = Widen(line.substr(level * 2));
                TVINSERTSTRUCTW insert{};
                insert.hParent = parents.empty() ? TVI_ROOT : parents.back();
                insert.hInsertAfter = TVI_LAST;
                insert.item.mask = TVIF_TEXT;
                insert.item.pszText = nodeText.data();
                HTREEITEM node = reinterpret_cast<HTREEITEM>(
                    SendMessageW(handle, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
                nodes.push_back(node);
                parents.push_back(node);
                // Each parent is expanded once it has a child, so the tree starts fully open.
                if (insert.hParent != TVI_ROOT)
                    SendMessageW(handle, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(insert.hParent));
            }
            control->SetTreeNodes(std::move(nodes));
            break;
        }
        case ControlKind::ToolBar: {
            auto buttons = AddToolButtons(handle, design.buttons, nextMenuId_);
            std::vector<ToolButton*> raw;
            size_t specIndex = 0;
            // Buttons are matched to their specs by name, scanning forward only, so AddToolButtons
            // must return them in design order. A spec with items gets a drop-down popup menu
            // under the button's name.
            for (auto& button : buttons) {
                while (specIndex < design.buttons.size() && design.buttons[specIndex].name != button->Name())
                    ++specIndex;
                if (specIndex < design.buttons.size() && !design.buttons[specIndex].items.empty()) {
                    button->dropDown =
                        menus_.CreatePopup(button->Name(), design.buttons[specIndex].items, nextMenuId_);
                }
                raw.push_back(button.get());
                toolButtons_.push_back(std::move(button));
            }
            control->SetToolButtons(std::move(raw));
            break;
        }
        case ControlKind::TrackBar:
            // MAKELPARAM packs the minimum and maximum into 16 bits each; the up-down and progress
            // bar messages below take 32-bit ranges.
            SendMessageW(handle, TBM_SETRANGE, FALSE, MAKELPARAM(design.minimum, design.maximum));
            SendMessageW(handle, TBM_SETTICFREQ, 10, 0);
            SendMessageW(handle, TBM_SETPOS, TRUE, design.position);
            break;
        case ControlKind::UpDown:
            SendMessageW(handle, UDM_SETRANGE32, design.minimum, design.maximum);
            SendMessageW(handle, UDM_SETPOS32, 0, design.position);
            break;
        case ControlKind::ProgressBar:
            SendMessageW(handle, PBM_SETRANGE32, design.minimum, design.maximum);
            SendMessageW(handle, PBM_SETPOS, design.position, 0);
            break;
        default:
            break;
    }
    // Every control becomes a tool, even one with an empty hint. TTF_IDISHWND makes the control's
    // handle the tool ID, and TTF_SUBCLASS lets the tooltip watch its mouse messages.
    if (tooltip_) {
        std::wstring hint = Widen(design.hint);
        TOOLINFOW tool{};
        tool.cbSize = sizeof(tool);
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = parent;
        tool.uId = reinterpret_cast<UINT_PTR>(handle);
        tool.lpszText = hint.data();
        SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    controls_.push_back(std::move(control));
}

Control* Form::FindControl(const std::string& name) const {
    // A linear search by name; with duplicate names, the first control created wins.
    for (const auto& control : controls_) {
        if (control->Name() == name) return control.get();
    }
    return nullptr;
}

HWND Form::ControlHandle(const std::string& name) const {
    Control* control = FindControl(name);
    return control ? control->Handle() : nullptr;
}

std::string Form::GetText(TextProperty property) const {
    // Only the caption is supported; every other property reads as empty.
    if (property != TextProperty::Caption || !hwnd_) return {};
    return WindowTextOf(hwnd_);
}

void Form::SetText(TextProperty property, const std::string& value) {
    if (property == TextProperty::Caption && hwnd_) SetWindowTextW(hwnd_, Widen(value).c_str());
}

void Form::ApplyFont(const FontChange& font) {
    // The form's font is what its controls start from; each control takes its own change.
    font_ = CreatePointFont(font.face, font.size > 0 ? font.size : 8, font.charset, dpi_);
}

std::vector<Component*> Form::OwnedComponents() const {
    return owned_;
}

// Only top-level controls are moved, because children and sheets move with their containers. dx
// and dy are pixels, since designedClient_ is already scaled. For example, with a designed width
// of 400 and a new width of 500, dx is 100: a right-only anchor moves the control right by 100,
// and left plus right widens it by 100.
void Form::Layout(int width, int height) {
    const int dx = width - designedClient_.cx;
    const int dy = height - designedClient_.cy;
    for (const auto& control : controls_) {
        const ControlSpec& design = control->Design();
        if (!design.parent.empty() || design.kind == ControlKind::TabSheet) continue;
        const unsigned a = design.anchors;
        if (a == (kAnchorLeft | kAnchorTop)) continue;
        int left = Scale(design.bounds.left), top = Scale(design.bounds.top);
        int w = Scale(design.bounds.width), h = Scale(design.bounds.height);
        if (a & kAnchorRight) {
            if (a & kAnchorLeft)
                w += dx;
            else
                left += dx;
        }
        if (a & kAnchorBottom) {
            if (a & kAnchorTop)
                h += dy;
            else
                top += dy;
        }
        SetWindowPos(control->Handle(), nullptr, left, top, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

bool Form::TranslateShortcut(const MSG& message) {
    // Only key-down messages aimed at this form or one of its children are considered.
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return false;
    if (message.hwnd != hwnd_ && !IsChild(hwnd_, message.hwnd)) return false;
    const ShortCut pressed = PressedShortCut(message);
    for (const auto& item : menus_.Items()) {
        const std::string& text = item->Design().shortcut;
        // Menu items come before tool buttons, and the first shortcut that matches wins. Items
        // without a shortcut or with ID 0 are skipped.
        if (text.empty() || item->Id() == 0 || TextToShortCut(text) != pressed) continue;
        const UINT state = GetMenuState(item->Menu(), item->Id(), MF_BYCOMMAND);
        // GetMenuState returns -1 when the item is not in its menu, and that counts as enabled. A
        // disabled match returns false, so the key goes on to normal processing.
        if (state != static_cast<UINT>(-1) && (state & (MF_DISABLED | MF_GRAYED))) return false;
        if (onCommand) onCommand(item->Name());
        return true;
    }
    // Tool buttons with a key of their own, while they are enabled.
    for (const auto& button : toolButtons_) {
        if (button->Shortcut().empty() || TextToShortCut(button->Shortcut()) != pressed) continue;
        // A disabled tool button also hands the key back rather than firing.
        if (!SendMessageW(button->Bar(), TB_ISBUTTONENABLED, button->Id(), 0)) return false;
        if (onCommand) onCommand(button->Name());
        return true;
    }
    return false;
}

bool Form::SwitchPageByKey(const MSG& message) {
    // Ctrl+Tab only; a negative GetKeyState means the key is down.
    if (message.message != WM_KEYDOWN || message.wParam != VK_TAB || GetKeyState(VK_CONTROL) >= 0) return false;
    if (message.hwnd != hwnd_ && !IsChild(hwnd_, message.hwnd)) return false;
    // Only the first visible page control that shows its tabs and has pages takes the key.
    for (const auto& control : controls_) {
        if (control->Design().kind != ControlKind::PageControl || control->Design().hideTabs ||
            !IsWindowVisible(control->Handle()) || control->Pages().empty())
            continue;
        const auto count = static_cast<int>(control->Pages().size());
        const auto current = static_cast<int>(SendMessageW(control->Handle(), TCM_GETCURSEL, 0, 0));
        // Shift steps by count - 1, which is one page back modulo count. With 3 pages on page 0,
        // Ctrl+Shift+Tab gives (0 + 2) % 3 = 2. A current selection of -1 counts as 0.
        const int step = GetKeyState(VK_SHIFT) < 0 ? count - 1 : 1;
        control->ShowPage(static_cast<size_t>((std::max(current, 0) + step) % count));
        return true;
    }
    return false;
}

void Form::SetMenuShortcut(const std::string& item, const std::string& shortcut) {
    // A name with no menu item is ignored.
    if (MenuItem* menuItem = menus_.Find(item)) menuItem->SetShortcutText(shortcut);
}

int Form::ShowModal() {
    // A nested call on a form that is already modal returns 0 at once.
    if (modal_) return 0;
    HWND owner = GetWindow(hwnd_, GW_OWNER);
    // The owner is disabled only if it was enabled before, so its earlier state is what gets
    // restored.
    const bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled) EnableWindow(owner, FALSE);
    // A dialog of a hidden owner still gets a taskbar button of its own.
    if (!owner || !IsWindowVisible(owner))
        SetWindowLongPtrW(hwnd_, GWL_EXSTYLE, GetWindowLongPtrW(hwnd_, GWL_EXSTYLE) | WS_EX_APPWINDOW);
    modal_ = true;
    modalResult_ = 0;
    ShowWindow(hwnd_, SW_SHOW);
    MSG message;
    // The loop ends when EndModal clears modal_, or when GetMessageW returns 0 on WM_QUIT or -1 on
    // error.
    while (modal_ && GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Page switching and shortcuts are tried before IsDialogMessageW, because dialog
        // navigation would otherwise take Tab and the shortcut keys.
        if (SwitchPageByKey(message)) continue;
        if (!TranslateShortcut(message) && !IsDialogMessageW(hwnd_, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    // A WM_QUIT that ended the loop is posted again, so the outer message loop stops too.
    if (message.message == WM_QUIT && modal_) PostQuitMessage(static_cast<int>(message.wParam));
    modal_ = false;
    if (ownerWasEnabled) EnableWindow(owner, TRUE);
    ShowWindow(hwnd_, SW_HIDE);
    if (owner) SetActiveWindow(owner);
    return modalResult_;
}

void Form::EndModal(int result) {
    // The result is read by ShowModal after its loop ends; the default is 0 when the loop ends any
    // other way.
    modalResult_ = result;
    modal_ = false;
    // Without this message, GetMessageW could keep waiting, and the loop would not see modal_
    // cleared until some other message arrived.
    PostMessageW(hwnd_, WM_NULL, 0, 0);  // wakes the modal loop
}

LRESULT CALLBACK Form::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        // lpCreateParams is the Form pointer passed to CreateWindowExW, stored here before any
        // later creation message arrives.
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* form = reinterpret_cast<Form*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!form || !form->hwnd_) return DefWindowProcW(hwnd, message, wParam, lParam);
    // Exceptions are stopped here so none cross the Win32 callback boundary; the message then gets
    // default handling.
    try {
        return form->HandleMessage(message, wParam, lParam);
    } catch (...) {
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

LRESULT Form::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // The owner of the form sees every message first.
    if (onMessage) {
        // A value from onMessage ends processing; an empty one lets the form handle the message.
        if (auto result = onMessage(message, wParam, lParam)) return *result;
    }
    switch (message) {
        case WM_COMMAND: {
            // The ID is looked up among menu items first, then tool buttons, then controls by the
            // handle in lParam. IDCANCEL with no control handle, as Escape produces in dialog
            // navigation, closes a modal form.
            const UINT id = LOWORD(wParam);
            std::string name;
            if (MenuItem* item = menus_.FindById(id)) {
                name = item->Name();
            } else if (ToolButton* button = FindToolButtonById(id)) {
                name = button->Name();
            } else if (lParam) {
                for (const auto& control : controls_) {
                    if (control->Handle() == reinterpret_cast<HWND>(lParam)) name = control->Name();
                }
            } else if (id == IDCANCEL && modal_) {
                EndModal(IDCANCEL);
                return 0;
            }
            if (!name.empty() && onCommand) onCommand(name);
            return 0;
        }
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            // onNotify gets the first chance for the control that sent the notification; a value
            // from it is returned as is.
            if (onNotify) {
                for (const auto& control : controls_) {
                    if (control->Handle() != header->hwndFrom) continue;
                    if (auto result = onNotify(control->Name(), header)) return *result;
                }
            }
            if (header->code == NM_CUSTOMDRAW && AppTheme::Get().Custom() &&
                FindToolBarByHandle(header->hwndFrom)) {
                return DrawThemedToolBar(reinterpret_cast<NMTBCUSTOMDRAW*>(lParam));
            }
            // Fills the tool button's tooltip from its hint, limited to the buffer the tool bar
            // provides.
            if (header->code == TBN_GETINFOTIPW) {
                auto* tip = reinterpret_cast<NMTBGETINFOTIPW*>(lParam);
                if (ToolButton* button = FindToolButtonById(static_cast<UINT>(tip->iItem))) {
                    wcsncpy(tip->pszText, Widen(button->GetText(TextProperty::Hint)).c_str(),
                            tip->cchTextMax - 1);
                }
                return 0;
            }
            if (header->code == TBN_DROPDOWN) {
                auto* drop = reinterpret_cast<NMTOOLBARW*>(lParam);
                ToolButton* button = FindToolButtonById(static_cast<UINT>(drop->iItem));
                if (button && button->dropDown) {
                    // The popup opens under the button, with the button's rectangle converted to
                    // screen coordinates. Its commands come back to this window as WM_COMMAND.
                    RECT rect;
                    SendMessageW(header->hwndFrom, TB_GETRECT, drop->iItem, reinterpret_cast<LPARAM>(&rect));
                    MapWindowPoints(header->hwndFrom, nullptr, reinterpret_cast<POINT*>(&rect), 2);
                    TrackPopupMenu(button->dropDown, PopupMenuFlags(TPM_LEFTALIGN | TPM_TOPALIGN),
                                   DropDownMenuX(rect), rect.bottom, 0, hwnd_, nullptr);
                }
                return TBDDRET_DEFAULT;
            }
            // The page control's new selection decides which sheet ShowPage brings up.
            if (header->code == TCN_SELCHANGE) {
                for (const auto& control : controls_) {
                    if (control->Handle() == header->hwndFrom) {
                        control->ShowPage(
                            static_cast<size_t>(SendMessageW(header->hwndFrom, TCM_GETCURSEL, 0, 0)));
                    }
                }
            }
            return 0;
        }
        case WM_SIZE:
            // The low and high words of lParam are the new client width and height.
            Layout(LOWORD(lParam), HIWORD(lParam));
            return 0;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
            // An empty result from ControlColour leaves the colours to default processing.
            if (auto brush = AppTheme::Get().ControlColour(message, reinterpret_cast<HDC>(wParam),
                                                           reinterpret_cast<HWND>(lParam)))
                return *brush;
            break;
        case WM_ERASEBKGND:
            // Only the custom theme paints the background here; otherwise the class's button-face
            // brush does.
            if (AppTheme::Get().Custom()) {
                RECT rect;
                GetClientRect(hwnd_, &rect);
                FillRect(reinterpret_cast<HDC>(wParam), &rect, AppTheme::Get().FaceBrush());
                return 1;
            }
            break;
        case WM_SETTINGCHANGE:
        case WM_THEMECHANGED:
        case WM_SYSCOLORCHANGE:
            // Every open window hears of the change; the first reads the new theme, each applies it.
            if (IsThemeChangeMessage(message, wParam, lParam)) {
                AppTheme& theme = AppTheme::Get();
                theme.Refresh();
                // Every form compares the shared theme's kind with its own record, so each one
                // applies a change and calls onThemeChanged only once for it.
                if (theme.Kind() != theme_) {
                    theme_ = theme.Kind();
                    theme.Apply(hwnd_);
                    if (onThemeChanged) onThemeChanged();
                }
            }
            break;
        case WM_MEASUREITEM: {
            auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            // Menus go to default processing. Rows of owner-drawn lists are 22 designed units high
            // for a navigation bar and 16 for anything else.
            if (measure->CtlType == ODT_MENU) break;
            const Control* control = FindControlById(measure->CtlID);
            measure->itemHeight =
                static_cast<UINT>(Scale(control && control->Design().kind == ControlKind::NavBar ? 22 : 16));
            return TRUE;
        }
        case WM_DRAWITEM: {
            auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
            if (draw->CtlType == ODT_MENU) break;
            const Control* control = FindControlById(draw->CtlID);
            if (!control) break;
            // onDrawItem can take over the drawing by returning true; otherwise the toolkit draws
            // a plain row.
            if (onDrawItem && onDrawItem(control->Name(), *draw)) return TRUE;
            DrawListItem(*control, *draw);
            return TRUE;
        }
        case WM_CLOSE:
            // onCloseQuery returning false vetoes the close. Otherwise a modal form ends with
            // IDCANCEL, and a modeless one is only hidden, not destroyed.
            if (onCloseQuery && !onCloseQuery()) return 0;
            if (modal_) {
                EndModal(IDCANCEL);
            } else {
                ShowWindow(hwnd_, SW_HIDE);
            }
            return 0;
        default:
            return DefWindowProcW(hwnd_, message, wParam, lParam);
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

bool Form::FindToolBarByHandle(HWND handle) const {
    // The first control with this handle decides; any other kind of control gives false.
    for (const auto& control : controls_) {
        if (control->Handle() == handle) return control->Design().kind == ControlKind::ToolBar;
    }
    return false;
}

// Tool bars in the dark theme: the form's ground and light captions.
LRESULT Form::DrawThemedToolBar(NMTBCUSTOMDRAW* draw) {
    // Pre-erase fills the bar with the face brush and skips the default erase. Pre-paint asks for
    // a notification per button, and at each button TBCDRF_USECDCOLORS makes the bar use the
    // palette colours set here.
    const Palette& p = AppTheme::Get().Colours();
    switch (draw->nmcd.dwDrawStage) {
        case CDDS_PREERASE:
            FillRect(draw->nmcd.hdc, &draw->nmcd.rc, AppTheme::Get().FaceBrush());
            return CDRF_SKIPDEFAULT;
        case CDDS_PREPAINT:
            return CDRF_NOTIFYITEMDRAW;
        case CDDS_ITEMPREPAINT:
            draw->clrText = p.faceText;
            draw->clrTextHighlight = p.faceText;
            draw->clrBtnFace = p.face;
            draw->clrBtnHighlight = p.line;
            draw->clrHighlightHotTrack = p.line;
            draw->clrMark = p.highlight;
            return TBCDRF_USECDCOLORS | TBCDRF_HILITEHOTTRACK;
        default:
            return CDRF_DODEFAULT;
    }
}

const Control* Form::FindControlById(UINT id) const {
    for (const auto& control : controls_) {
        // Looks the ID up through GetDlgCtrlID, so it matches the 1000-based IDs that
        // CreateControl assigns.
        if (static_cast<UINT>(GetDlgCtrlID(control->Handle())) == id) return control.get();
    }
    return nullptr;
}

// Rows of owner-drawn lists that the form's owner left to the toolkit: plain text, and the
// links of a navigation bar with the chosen one in bold.
void Form::DrawListItem(const Control& control, const DRAWITEMSTRUCT& draw) {
    // An item ID of -1 comes with an empty list that has focus, and there is no row to draw.
    if (draw.itemID == static_cast<UINT>(-1)) return;
    const bool selected = (draw.itemState & ODS_SELECTED) != 0;
    const bool navigation = control.Design().kind == ControlKind::NavBar;
    const AppTheme& theme = AppTheme::Get();
    const Palette& palette = theme.Colours();
    // Navigation links never get a highlighted background; the chosen one shows in bold instead.
    const bool highlighted = selected && !navigation;
    SetDCBrushColor(draw.hDC, highlighted
                                  ? (palette.custom ? palette.highlight : GetSysColor(COLOR_HIGHLIGHT))
                                  : theme.WindowColour());
    FillRect(draw.hDC, &draw.rcItem, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    const std::wstring text = Widen(control.GetItem(ListProperty::Items, draw.itemID));
    LOGFONTW logFont{};
    // The row font is a copy of the form's font with changes, created anew for each row. The old
    // font is selected back before rowFont is deleted at the end of the function.
    GetObjectW(font_.get(), sizeof(logFont), &logFont);
    if (navigation) {
        logFont.lfUnderline = TRUE;
        if (selected) logFont.lfWeight = FW_BOLD;
    }
    UniqueFont rowFont(CreateFontIndirectW(&logFont));
    HGDIOBJ previous = SelectObject(draw.hDC, rowFont.get());
    SetBkMode(draw.hDC, TRANSPARENT);
    COLORREF link = GetSysColor(COLOR_HOTLIGHT);
    // Some themes give links a colour too pale to read on a white list.
    if (GetRValue(link) * 3 + GetGValue(link) * 6 + GetBValue(link) > 1600) link = RGB(0, 102, 204);
    if (palette.custom) link = palette.link;
    const COLORREF rowText = highlighted
                                 ? (palette.custom ? palette.highlightText : GetSysColor(COLOR_HIGHLIGHTTEXT))
                                 : theme.WindowTextColour();
    SetTextColor(draw.hDC, navigation ? link : rowText);
    RECT textRect = draw.rcItem;
    // Link rows are indented 8 designed units, plain rows 2.
    textRect.left += Scale(navigation ? 8 : 2);
    DrawTextW(draw.hDC, text.c_str(), static_cast<int>(text.size()), &textRect,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    SelectObject(draw.hDC, previous);
    if ((draw.itemState & ODS_FOCUS) && !navigation) DrawFocusRect(draw.hDC, &draw.rcItem);
}

int Form::SelectedIndex(const std::string& name) const {
    // Returns -1 for an unknown name or an unsupported kind. The list messages themselves also
    // return -1 when nothing is selected.
    const Control* control = FindControl(name);
    if (!control) return -1;
    const ControlKind kind = control->Design().kind;
    if (kind == ControlKind::ComboList || kind == ControlKind::ComboEdit) {
        return static_cast<int>(SendMessageW(control->Handle(), CB_GETCURSEL, 0, 0));
    }
    if (kind == ControlKind::ListBox || kind == ControlKind::NavBar) {
        return static_cast<int>(SendMessageW(control->Handle(), LB_GETCURSEL, 0, 0));
    }
    return -1;
}

ToolButton* Form::FindToolButton(const std::string& name) const {
    // A linear search; with duplicate names, the first button wins. FindToolButtonById below
    // searches the same way by command ID.
    for (const auto& button : toolButtons_) {
        if (button->Name() == name) return button.get();
    }
    return nullptr;
}

ToolButton* Form::FindToolButtonById(UINT id) const {
    for (const auto& button : toolButtons_) {
        if (button->Id() == id) return button.get();
    }
    return nullptr;
}

void Form::ShowPage(const std::string& pageControl, size_t index) {
    // A name with no control is ignored.
    if (Control* control = FindControl(pageControl)) control->ShowPage(index);
}

void Form::SetVirtualRowCount(const std::string& listView, int rows) {
    if (HWND list = ControlHandle(listView)) {
        // The item count is set without scrolling or invalidating the whole list; the visible rows
        // are then repainted without erasing the background.
        SendMessageW(list, LVM_SETITEMCOUNT, static_cast<WPARAM>(rows),
                     LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
        InvalidateRect(list, nullptr, FALSE);
    }
}

}  // namespace vx
