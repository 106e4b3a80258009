/*
 * Turns a control design into the Win32 class and style used to create its window, and wraps the
 * created window as a Control that answers one text and list interface for every kind. Caption,
 * Text and Hint, and the Items, Columns, Nodes, Bars and Tabs lists, are read and written by
 * sending the window's own messages, or kept in the design where the window does not show the
 * text. A page control and its tab sheets point at each other through pages_, pageControl_ and
 * pageIndex_, so renaming a tab from either side updates both. Hints go to a shared tooltip, keyed
 * by the control's handle under its parent window.
 */
#include "ui/control_win.h"

#include "core/utf.h"
#include "ui/combo_win.h"

namespace vx {

namespace {

bool IsComboKind(ControlKind kind) {
    return kind == ControlKind::ComboList || kind == ControlKind::ComboEdit;
}

}  // namespace

// Group boxes, panels and tab sheets share the program's own "VxPanel" class; the nav bar is a
// plain list box that is owner-drawn through its style.
const wchar_t* Win32ClassOf(ControlKind kind) {
    switch (kind) {
        case ControlKind::Label:
            return L"STATIC";
        case ControlKind::Button:
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
            return L"BUTTON";
        case ControlKind::Edit:
            return L"EDIT";
        case ControlKind::ComboList:
        case ControlKind::ComboEdit:
            return L"COMBOBOX";
        case ControlKind::ListBox:
            return L"LISTBOX";
        case ControlKind::GroupBox:
        case ControlKind::Panel:
        case ControlKind::TabSheet:
            return L"VxPanel";
        case ControlKind::ListView:
            return WC_LISTVIEWW;
        case ControlKind::TreeView:
            return WC_TREEVIEWW;
        case ControlKind::PageControl:
            return WC_TABCONTROLW;
        case ControlKind::TrackBar:
            return TRACKBAR_CLASSW;
        case ControlKind::UpDown:
            return UPDOWN_CLASSW;
        case ControlKind::HotKey:
            return HOTKEY_CLASSW;
        case ControlKind::ProgressBar:
            return PROGRESS_CLASSW;
        case ControlKind::StatusBar:
            return STATUSCLASSNAMEW;
        case ControlKind::HyperLink:
            return WC_LINK;
        case ControlKind::RichEdit:
            return L"RICHEDIT50W";  // Msftedit.dll
        case ControlKind::ToolBar:
            return TOOLBARCLASSNAMEW;
        case ControlKind::NavBar:
            return L"LISTBOX";
    }
    // Reached only for a value outside the enumerators.
    return L"STATIC";
}

// WS_CHILD | WS_VISIBLE is the base of almost every kind; a tab sheet leaves out WS_VISIBLE and a
// page control drops it when hideTabs is set, so those start hidden.
DWORD Win32StyleOf(const ControlSpec& design) {
    const DWORD common = WS_CHILD | WS_VISIBLE;
    switch (design.kind) {
        case ControlKind::Label:
            return common | SS_LEFT;
        case ControlKind::Button:
            return common | WS_TABSTOP | BS_PUSHBUTTON;
        case ControlKind::CheckBox:
            return common | WS_TABSTOP | BS_AUTOCHECKBOX;
        case ControlKind::RadioButton:
            return common | WS_TABSTOP | BS_AUTORADIOBUTTON;
        case ControlKind::Edit:
            // A multi-line edit scrolls vertically and takes Enter as a new line; a single-line
            // one scrolls sideways and masks its text when password is set.
            if (design.multiLine)
                return common | WS_TABSTOP | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                       ES_WANTRETURN;
            return common | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | (design.password ? ES_PASSWORD : 0);
        case ControlKind::ComboList:
            // An owner-drawn list still gets CBS_HASSTRINGS, so CB_GETLBTEXT keeps returning the
            // item text that GetItem reads.
            return common | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST |
                   (design.ownerDraw ? CBS_OWNERDRAWFIXED | CBS_HASSTRINGS : 0);
        case ControlKind::ComboEdit:
            return common | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL;
        case ControlKind::ListBox:
            // LBS_HASSTRINGS serves the same purpose for owner-drawn list boxes; LBS_NOTIFY makes
            // the box report clicks and selection changes to its parent.
            return common | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT |
                   (design.ownerDraw ? LBS_OWNERDRAWFIXED | LBS_HASSTRINGS : 0);
        case ControlKind::GroupBox:
        case ControlKind::Panel:
            return common | WS_CLIPSIBLINGS;
        // Sheets start hidden; ShowPage shows the current one.
        case ControlKind::TabSheet:
            return WS_CHILD | WS_CLIPSIBLINGS;
        case ControlKind::ListView:
            // With virtualList the parent supplies row contents on demand instead of the control
            // storing them.
            return common | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS |
                   (design.virtualList ? LVS_OWNERDATA : 0);
        case ControlKind::TreeView:
            return common | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS |
                   (design.checkBoxes ? TVS_CHECKBOXES : 0);
        case ControlKind::PageControl:
            return (design.hideTabs ? WS_CHILD : common) | WS_TABSTOP | WS_CLIPSIBLINGS;
        case ControlKind::TrackBar:
            return common | WS_TABSTOP | TBS_AUTOTICKS | TBS_HORZ;
        case ControlKind::UpDown:
            // UDS_AUTOBUDDY pairs the up-down with the control created just before it, so it must
            // be created right after its buddy; UDS_SETBUDDYINT writes the position into that
            // buddy as text.
            return common | UDS_ARROWKEYS | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY;
        case ControlKind::HotKey:
            return common | WS_TABSTOP | WS_BORDER;
        case ControlKind::ProgressBar:
            return common;
        case ControlKind::StatusBar:
            return common | SBARS_SIZEGRIP;
        case ControlKind::HyperLink:
            return common | WS_TABSTOP;
        case ControlKind::RichEdit:
            return common | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL;
        case ControlKind::NavBar:
            return common | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWFIXED |
                   LBS_HASSTRINGS;
        case ControlKind::ToolBar:
            // CCS_NORESIZE and CCS_NOPARENTALIGN keep the toolbar at its designed rectangle
            // instead of docking it to the parent's top edge.
            return common | TBSTYLE_FLAT | TBSTYLE_LIST | TBSTYLE_TOOLTIPS | CCS_NODIVIDER | CCS_NORESIZE |
                   CCS_NOPARENTALIGN;
    }
    return common;
}

// hint_ starts as the design's hint; the frame, page links, nodes and tool buttons are not set
// here.
Control::Control(const ControlSpec& design, HWND handle, HWND tooltip, UINT dpi)
    : design_(design), handle_(handle), tooltip_(tooltip), dpi_(dpi), hint_(design.hint) {}

// The component class name for each kind: an edit reports "TMemo" or "TEdit" by multiLine, and
// both combo kinds report "TComboBox".
std::string Control::ClassName() const {
    switch (design_.kind) {
        case ControlKind::Label:
            return "TLabel";
        case ControlKind::Button:
            return "TButton";
        case ControlKind::CheckBox:
            return "TCheckBox";
        case ControlKind::RadioButton:
            return "TRadioButton";
        case ControlKind::Edit:
            return design_.multiLine ? "TMemo" : "TEdit";
        case ControlKind::ComboList:
        case ControlKind::ComboEdit:
            return "TComboBox";
        case ControlKind::ListBox:
            return "TListBox";
        case ControlKind::GroupBox:
            return "TGroupBox";
        case ControlKind::Panel:
            return "TPanel";
        case ControlKind::ListView:
            return "TListView";
        case ControlKind::TreeView:
            return "TTreeView";
        case ControlKind::PageControl:
            return "TPageControl";
        case ControlKind::TabSheet:
            return "TTabSheet";
        case ControlKind::TrackBar:
            return "TTrackBar";
        case ControlKind::UpDown:
            return "TUpDown";
        case ControlKind::HotKey:
            return "THotKey";
        case ControlKind::ProgressBar:
            return "TProgressBar";
        case ControlKind::StatusBar:
            return "TStatusBar";
        case ControlKind::HyperLink:
            return "THyperLink";
        case ControlKind::RichEdit:
            return "TRichEdit";
        case ControlKind::ToolBar:
            return "TdxBarManager";
        case ControlKind::NavBar:
            return "TdxNavBar";
    }
    return "TControl";
}

// Labels, buttons, edits, combos, lists, containers, rich edits and links all fall to Plain; the
// nav bar and the small common controls are Other.
ComponentKind Control::Kind() const {
    switch (design_.kind) {
        case ControlKind::ListView:
            return ComponentKind::ListView;
        case ControlKind::TreeView:
            return ComponentKind::TreeView;
        case ControlKind::PageControl:
            return ComponentKind::TabControl;
        case ControlKind::ToolBar:
            return ComponentKind::ToolbarManager;
        case ControlKind::NavBar:
            return ComponentKind::Other;
        case ControlKind::TrackBar:
        case ControlKind::UpDown:
        case ControlKind::HotKey:
        case ControlKind::ProgressBar:
        case ControlKind::StatusBar:
            return ComponentKind::Other;
        default:
            return ComponentKind::Plain;
    }
}

// Every kind has a Hint. Caption belongs to labels, buttons, check and radio boxes, containers,
// tab sheets and links; Text belongs to edits (multi-line too), rich edits and both combo kinds. A
// list box has neither.
bool Control::HasText(TextProperty property) const {
    switch (property) {
        case TextProperty::Hint:
            return true;
        case TextProperty::Caption:
            switch (design_.kind) {
                case ControlKind::Label:
                case ControlKind::Button:
                case ControlKind::CheckBox:
                case ControlKind::RadioButton:
                case ControlKind::GroupBox:
                case ControlKind::Panel:
                case ControlKind::TabSheet:
                case ControlKind::HyperLink:
                    return true;
                default:
                    return false;
            }
        case TextProperty::Text:
            return design_.kind == ControlKind::Edit || design_.kind == ControlKind::RichEdit ||
                   IsComboKind(design_.kind);
        default:
            return false;
    }
}

std::string Control::GetText(TextProperty property) const {
    // The hint comes from hint_, not from the tooltip.
    if (property == TextProperty::Hint) return hint_;
    if (!HasText(property)) return {};
    // Containers and links answer from design_.caption; every other kind reads the live window
    // text, so whatever the user typed into an edit or combo edit is returned.
    if (design_.kind == ControlKind::GroupBox || design_.kind == ControlKind::Panel ||
        design_.kind == ControlKind::TabSheet || design_.kind == ControlKind::HyperLink) {
        return design_.caption;  // containers keep it for the frame or the tab; links show it as markup
    }
    return WindowTextOf(handle_);
}

void Control::SetText(TextProperty property, const std::string& value) {
    // The tooltip tool is identified by the parent window plus the control handle as uId with
    // TTF_IDISHWND, so this matches only a tool added the same way; without a tooltip only hint_
    // changes.
    if (property == TextProperty::Hint) {
        hint_ = value;
        if (tooltip_) {
            const std::wstring wide = Widen(value);
            TOOLINFOW tool{};
            tool.cbSize = sizeof(tool);
            tool.hwnd = GetParent(handle_);
            tool.uId = reinterpret_cast<UINT_PTR>(handle_);
            tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
            tool.lpszText = const_cast<wchar_t*>(wide.c_str());
            SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
        }
        return;
    }
    if (!HasText(property)) return;
    // The caption is kept in design_, passed to frame_ when there is one, and the panel is
    // repainted. For a tab sheet it is also sent to its page control's tab at pageIndex_.
    if (design_.kind == ControlKind::GroupBox || design_.kind == ControlKind::Panel ||
        design_.kind == ControlKind::TabSheet) {
        design_.caption = value;
        if (frame_) SetWindowTextW(frame_, Widen(value).c_str());
        InvalidateRect(handle_, nullptr, TRUE);
        if (pageControl_) pageControl_->SetItem(ListProperty::Tabs, static_cast<size_t>(pageIndex_), value);
        return;
    }
    // The window gets the caption wrapped as one link, "Visit" becoming "<a>Visit</a>", while
    // GetText still returns the plain "Visit" from design_.
    if (design_.kind == ControlKind::HyperLink) {
        design_.caption = value;
        SetWindowTextW(handle_, Widen("<a>" + value + "</a>").c_str());
        return;
    }
    SetWindowTextW(handle_, Widen(value).c_str());
}

// Items are counted for both combo kinds and for list boxes and nav bars, columns through the list
// view's header, nodes only among those in nodes_, tabs by the tab control. A toolbar always has
// exactly one bar, and every other kind and list counts 0.
size_t Control::Count(ListProperty list) const {
    switch (list) {
        case ListProperty::Items:
            if (IsComboKind(design_.kind))
                return static_cast<size_t>(SendMessageW(handle_, CB_GETCOUNT, 0, 0));
            if (design_.kind == ControlKind::ListBox || design_.kind == ControlKind::NavBar)
                return static_cast<size_t>(SendMessageW(handle_, LB_GETCOUNT, 0, 0));
            return 0;
        case ListProperty::Columns:
            if (design_.kind != ControlKind::ListView) return 0;
            return static_cast<size_t>(SendMessageW(
                reinterpret_cast<HWND>(SendMessageW(handle_, LVM_GETHEADER, 0, 0)), HDM_GETITEMCOUNT, 0, 0));
        case ListProperty::Nodes:
            return design_.kind == ControlKind::TreeView ? nodes_.size() : 0;
        case ListProperty::Bars:
            return design_.kind == ControlKind::ToolBar ? 1 : 0;
        case ListProperty::Tabs:
            return design_.kind == ControlKind::PageControl
                       ? static_cast<size_t>(SendMessageW(handle_, TCM_GETITEMCOUNT, 0, 0))
                       : 0;
        default:
            return 0;
    }
}

// The index is checked against Count first, so any index on a list the kind does not have returns
// an empty string.
std::string Control::GetItem(ListProperty list, size_t index) const {
    if (index >= Count(list)) return {};
    // Columns, nodes and tabs are read into this fixed buffer, so their texts come back cut to
    // 1023 characters; items use their exact length.
    wchar_t buffer[1024] = {};
    switch (list) {
        case ListProperty::Items: {
            const bool combo = IsComboKind(design_.kind);
            const LRESULT length = SendMessageW(handle_, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, index, 0);
            // A negative length is LB_ERR or CB_ERR, and the item is then reported as empty.
            if (length < 0) return {};
            std::wstring text(static_cast<size_t>(length) + 1, L'\0');
            SendMessageW(handle_, combo ? CB_GETLBTEXT : LB_GETTEXT, index,
                         reinterpret_cast<LPARAM>(text.data()));
            text.resize(static_cast<size_t>(length));
            return Narrow(text);
        }
        case ListProperty::Columns: {
            LVCOLUMNW column{};
            column.mask = LVCF_TEXT;
            column.pszText = buffer;
            column.cchTextMax = 1024;
            SendMessageW(handle_, LVM_GETCOLUMNW, index, reinterpret_cast<LPARAM>(&column));
            return Narrow(buffer);
        }
        case ListProperty::Nodes: {
            TVITEMW item{};
            item.mask = TVIF_TEXT;
            item.hItem = nodes_[index];
            item.pszText = buffer;
            item.cchTextMax = 1024;
            SendMessageW(handle_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
            return Narrow(buffer);
        }
        // The toolbar's single bar takes its name from design_.caption.
        case ListProperty::Bars:
            return design_.caption;
        case ListProperty::Tabs: {
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            item.pszText = buffer;
            item.cchTextMax = 1024;
            SendMessageW(handle_, TCM_GETITEMW, index, reinterpret_cast<LPARAM>(&item));
            return Narrow(buffer);
        }
        default:
            return {};
    }
}

void Control::SetItem(ListProperty list, size_t index, const std::string& value) {
    // Out-of-range indexes are ignored, as in GetItem.
    if (index >= Count(list)) return;
    std::wstring wide = Widen(value);
    switch (list) {
        case ListProperty::Items: {
            const bool combo = IsComboKind(design_.kind);
            // Combo and list boxes cannot rename an item, so it is deleted and inserted again at
            // the same index. Deleting the selected item clears the selection, so the index is
            // saved first and set back afterwards: with item 2 selected, renaming item 2 leaves
            // item 2 selected.
            const LRESULT selected = SendMessageW(handle_, combo ? CB_GETCURSEL : LB_GETCURSEL, 0, 0);
            SendMessageW(handle_, combo ? CB_DELETESTRING : LB_DELETESTRING, index, 0);
            SendMessageW(handle_, combo ? CB_INSERTSTRING : LB_INSERTSTRING, index,
                         reinterpret_cast<LPARAM>(wide.c_str()));
            if (selected >= 0) SendMessageW(handle_, combo ? CB_SETCURSEL : LB_SETCURSEL, selected, 0);
            return;
        }
        case ListProperty::Columns: {
            LVCOLUMNW column{};
            column.mask = LVCF_TEXT;
            // pszText points into wide, which lives until the end of this call.
            column.pszText = wide.data();
            SendMessageW(handle_, LVM_SETCOLUMNW, index, reinterpret_cast<LPARAM>(&column));
            return;
        }
        case ListProperty::Nodes: {
            TVITEMW item{};
            item.mask = TVIF_TEXT;
            item.hItem = nodes_[index];
            item.pszText = wide.data();
            SendMessageW(handle_, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
            return;
        }
        case ListProperty::Bars:
            design_.caption = value;
            return;
        case ListProperty::Tabs: {
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            item.pszText = wide.data();
            SendMessageW(handle_, TCM_SETITEMW, index, reinterpret_cast<LPARAM>(&item));
            // The sheet's caption field is assigned directly, not through SetText, because SetText
            // on a sheet calls SetItem on its page control and the two would keep calling each
            // other.
            if (index < pages_.size() && pages_[index]->design_.caption != value)
                pages_[index]->design_.caption = value;
            return;
        }
        default:
            return;
    }
}

namespace {
// Returns the first button with a non-empty caption, or nullptr if there is none or the list is
// empty.
ToolButton* FirstCaptionButton(const std::vector<ToolButton*>& buttons) {
    for (ToolButton* button : buttons) {
        if (!button->GetText(TextProperty::Caption).empty()) return button;
    }
    return nullptr;
}
}  // namespace

// Only bar 0 exists, matching the Bars count of 1.
bool Control::BarHasCaptionButtons(size_t bar) const {
    return bar == 0 && design_.kind == ControlKind::ToolBar && FirstCaptionButton(toolButtons_) != nullptr;
}

// Empty for any other bar, or when no button has a caption.
std::string Control::BarButtonHint(size_t bar) const {
    ToolButton* button = bar == 0 ? FirstCaptionButton(toolButtons_) : nullptr;
    return button ? button->GetText(TextProperty::Hint) : std::string();
}

// Does nothing when there is no such button.
void Control::SetBarButtonHint(size_t bar, const std::string& value) {
    if (ToolButton* button = bar == 0 ? FirstCaptionButton(toolButtons_) : nullptr) {
        button->SetText(TextProperty::Hint, value);
    }
}

// Face and charset are always taken, but a size only when positive, so a size of 0 keeps the
// current one; if the current size is still not positive, 8 points is used. Holding the font in
// ownFont_ keeps it alive for as long as the window draws with it.
void Control::ApplyFont(const FontChange& font) {
    currentFont.charset = font.charset;
    currentFont.face = font.face;
    if (font.size > 0) currentFont.size = font.size;
    ownFont_ = CreatePointFont(currentFont.face, currentFont.size > 0 ? currentFont.size : 8,
                               currentFont.charset, dpi_);
    SetFont(ownFont_.get());
}

// The frame window gets the same font so its caption matches the control; TRUE redraws both at
// once.
void Control::SetFont(HFONT font) {
    SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    if (frame_) SendMessageW(frame_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

// Shows only the sheet at index and hides the rest, then selects the matching tab; an index past
// the last page hides every page.
void Control::ShowPage(size_t index) {
    for (size_t i = 0; i < pages_.size(); ++i)
        ShowWindow(pages_[i]->Handle(), i == index ? SW_SHOW : SW_HIDE);
    SendMessageW(handle_, TCM_SETCURSEL, index, 0);
}

}  // namespace vx
