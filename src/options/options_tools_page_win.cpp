/*
 * Holds the tool rows parsed from the stored tools string and mirrors them in a list view: name
 * and shell icon in the first column, path in the second. Add, Remove and RestoreDefaults change
 * rows_, refill the list and call host_.changed. Renaming goes through the list's in-place label
 * edit and ends in NameEdited. TakeDialogKey lets that edit take Enter and Escape before the
 * dialog does.
 */
#include "options/options_tools_page_win.h"

#include <shellapi.h>

#include "core/utf.h"
#include "intl/catalogue.h"
#include "options/tool_file_win.h"
#include "options/tools_menu_win.h"
#include "ui/dialogs_win.h"

namespace vx {

namespace {

constexpr const char* kList = "lvTools";
constexpr const char* kRemove = "btnRemove";

}  // namespace

HWND OptionsToolsPage::List() const {
    return host_.Item(kList);
}

void OptionsToolsPage::Show(const Options& options) {
    // The rows are replaced wholly from the stored string, dropping any unapplied changes.
    rows_ = ToolRowsOf(options.ToolsString);
    Fill();
}

bool OptionsToolsPage::OnCommand(const std::string& name) {
    if (name == "btnAdd" || name == "pmiToolAdd") {
        Add();
    } else if (name == kRemove || name == "pmiToolRemove") {
        Remove();
    } else if (name == "pmiToolEdit") {
        Edit();
    } else if (name == "btnDefault") {
        RestoreDefaults();
    } else {
        return false;
    }
    return true;
}

std::optional<LRESULT> OptionsToolsPage::OnNotify(const std::string& control, NMHDR* header) {
    if (control != kList) return std::nullopt;
    switch (header->code) {
        case LVN_ITEMCHANGED:
            // Remove is enabled only while a row is selected.
            EnableWindow(host_.Item(kRemove), Selected() >= 0);
            return std::nullopt;
        case LVN_ENDLABELEDITW:
            return NameEdited(*reinterpret_cast<NMLVDISPINFOW*>(header));
        case LVN_KEYDOWN: {
            const WORD key = reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey;
            if (key == VK_F2) Edit();
            if (key == VK_DELETE) Remove();
            if (key == VK_INSERT) Add();
            return 0;
        }
        case NM_RCLICK:
            TrackMenuAtCursor(host_.form, "pmTools");
            return 0;
        default:
            return std::nullopt;
    }
}

bool OptionsToolsPage::TakeDialogKey(WORD command) {
    // With no label being edited, the key belongs to the dialog.
    if (!ListView_GetEditControl(List())) return false;
    if (command == IDCANCEL) {
        // Escape discards what was typed.
        ListView_CancelEditLabel(List());
    } else {
        SetFocus(List());  // the edit ends, keeping what was typed
    }
    return true;
}

void OptionsToolsPage::Fill() {
    HWND list = List();
    const int size = host_.form.Scale(16);
    // A fresh image list is built on each Fill, so image indices follow the current rows.
    images_.reset(ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 4, 4));
    ListView_SetImageList(list, images_.get(), LVSIL_SMALL);
    SetWindowLongPtrW(list, GWL_STYLE, GetWindowLongPtrW(list, GWL_STYLE) | LVS_EDITLABELS | LVS_SINGLESEL);
    ListView_DeleteAllItems(list);
    for (size_t i = 0; i < rows_.size(); ++i) {
        const ToolRow& row = rows_[i];
        // A row whose file gives no shell icon shows no image.
        int image = I_IMAGENONE;
        const std::wstring iconSource =
            Widen(row.iconFile.empty() || row.iconFile == " " ? row.path : row.iconFile);
        SHFILEINFOW info{};
        if (SHGetFileInfoW(iconSource.c_str(), 0, &info, sizeof(info), SHGFI_ICON | SHGFI_SMALLICON) &&
            info.hIcon) {
            image = ImageList_AddIcon(images_.get(), info.hIcon);
            // ImageList_AddIcon copies the icon, so the shell's icon can be destroyed.
            DestroyIcon(info.hIcon);
        }
        std::wstring name = Widen(row.name);
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        item.iItem = static_cast<int>(i);
        item.pszText = name.data();
        item.iImage = image;
        ListView_InsertItem(list, &item);
        std::wstring path = Widen(row.path);
        ListView_SetItemText(list, static_cast<int>(i), 1, path.data());
    }
    // The refill left no row selected.
    EnableWindow(host_.Item(kRemove), FALSE);
}

int OptionsToolsPage::Selected() const {
    return ListView_GetNextItem(List(), -1, LVNI_SELECTED);
}

void OptionsToolsPage::Add() {
    const auto file = OpenFileDialog(host_.form.Handle(), "Please select the program file",
                                     "Programs (*.exe; *.com)|*.exe;*.com|All files|*.*", "");
    if (!file) return;
    ToolRow row;
    row.path = *file;
    // The row is named from the program's version resource, or from its file name when the
    // resource names nothing.
    row.name = ToolNameOf(*file);
    rows_.push_back(row);
    Fill();
    host_.changed();
}

void OptionsToolsPage::Remove() {
    const int selected = Selected();
    if (selected < 0 || selected >= static_cast<int>(rows_.size())) return;
    if (ShowMessage(host_.form.Handle(), CatalogueText(kEntryConfirmRemoveItem),
                    MB_ICONQUESTION | MB_YESNO) != IDYES)
        return;
    rows_.erase(rows_.begin() + selected);
    Fill();
    host_.changed();
}

void OptionsToolsPage::Edit() {
    const int selected = Selected();
    if (selected < 0) return;
    // The list takes the focus before the label edit starts.
    SetFocus(List());
    ListView_EditLabel(List(), selected);
}

void OptionsToolsPage::RestoreDefaults() {
    if (ShowMessage(host_.form.Handle(), CatalogueText(kEntryConfirmRestoreTools),
                    MB_ICONQUESTION | MB_YESNO) != IDYES)
        return;
    rows_ = ToolRowsOf(ToolsMenu::DefaultTools());
    Fill();
    host_.changed();
}

// The in-place edit of a tool's name: a name with "|" is refused and the edit goes on.
LRESULT OptionsToolsPage::NameEdited(const NMLVDISPINFOW& info) {
    // Returning FALSE rejects the new label, leaving the row's text unchanged.
    if (!info.item.pszText) return FALSE;  // cancelled
    const std::string name = Narrow(info.item.pszText);
    const int index = info.item.iItem;
    if (index < 0 || index >= static_cast<int>(rows_.size())) return FALSE;
    if (!IsStorableToolName(name)) {
        ShowMessage(host_.form.Handle(), "The name of a tool cannot contain \"|\".", MB_ICONERROR | MB_OK);
        // The edit is restarted by a posted message, so it begins after this notification has
        // returned.
        PostMessageW(List(), LVM_EDITLABELW, static_cast<WPARAM>(index), 0);
        return FALSE;
    }
    rows_[static_cast<size_t>(index)].name = name;
    host_.changed();
    // TRUE accepts the label, so the list shows the same name that was stored.
    return TRUE;
}

}  // namespace vx
