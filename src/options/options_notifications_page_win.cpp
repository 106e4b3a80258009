/*
 * The page keeps its own copy of the notification conditions. It shows one list row per condition,
 * with the icon of the condition's way and a drawn edit mark at the row's right end. Add,
 * EditSelected and Remove change that copy, refill the list through Fill and call host_.changed.
 * Buttons and pop-up menu items arrive through OnCommand, and list notifications arrive through
 * OnNotify. The mark's position comes only from EditMarkOf, which both Clicked and Draw use, so
 * the spot that is hit and the spot that is drawn always agree. Row indices equal indices in
 * conditions_ because Fill inserts the rows in vector order.
 */
#include "options/options_notifications_page_win.h"

#include <algorithm>

#include "core/utf.h"
#include "intl/catalogue.h"
#include "notify/condition_editor_win.h"
#include "notify/way_icons_win.h"
#include "options/options_model.h"
#include "ui/dialogs_win.h"
#include "ui/mirroring_win.h"

namespace vx {

namespace {

constexpr const char* kList = "lvConditions";
constexpr const char* kEdit = "btnNtfEdit";
constexpr const char* kRemove = "btnNTFRemove";

// The edit mark of a condition row: a small button with an ellipsis.
void AddEditMark(HIMAGELIST list, int size) {
    AddDrawnImage(list, size, [&](HDC dc, RECT area) {
        DrawFrameControl(dc, &area, DFC_BUTTON, DFCS_BUTTONPUSH);
        // The dot is at least one pixel, so very small sizes still show dots; a size of 16 gives
        // 2.
        const int dot = std::max(1, size / 8);
        for (int i = 0; i < 3; ++i) {
            // Each dot starts 2*dot after the previous one. For size 16 and dot 2, x is 2, 6 and
            // 10, so the dots cover columns 0–2, 4–6 and 8–10 on rows 8–10.
            const int x = size / 2 - 2 * dot * 2 / 2 + (i - 1) * 2 * dot + dot;
            RECT spot{x - dot / 2 - 1, size / 2, x - dot / 2 - 1 + dot, size / 2 + dot};
            FillRect(dc, &spot, GetSysColorBrush(COLOR_BTNTEXT));
        }
    });
}

}  // namespace

HWND OptionsNotificationsPage::List() const {
    return host_.Item(kList);
}

// Returns true when the command belongs to this page. A button and its pop-up menu item share one
// handler.
bool OptionsNotificationsPage::OnCommand(const std::string& name) {
    if (name == "btnNTFAdd" || name == "pmiNtfAdd") {
        Add();
    } else if (name == kEdit || name == "pmiNtfEdit") {
        EditSelected();
    } else if (name == kRemove || name == "pmiNtfRemove") {
        Remove();
    } else if (name == "btnAdvanced") {
        // The SMTP settings open only when the dialog context supplies that callback.
        if (host_.context.openSmtpSettings) host_.context.openSmtpSettings(host_.form.Handle());
    } else {
        return false;
    }
    return true;
}

// std::nullopt leaves the notification to the dialog's default handling, and a value becomes the
// notification's result. Notifications from controls other than the conditions list are never
// taken.
std::optional<LRESULT> OptionsNotificationsPage::OnNotify(const std::string& control, NMHDR* header) {
    if (control != kList) return std::nullopt;
    switch (header->code) {
        case LVN_ITEMCHANGED:
            SelectionChanged();
            return std::nullopt;
        case NM_CLICK:
            // A click may land on an edit mark, which lies outside the caption column.
            return Clicked(*reinterpret_cast<NMITEMACTIVATE*>(header));
        case NM_DBLCLK:
            EditSelected();
            return 0;
        case LVN_KEYDOWN: {
            const WORD key = reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey;
            if (key == VK_F2) EditSelected();
            if (key == VK_DELETE) Remove();
            if (key == VK_INSERT) Add();
            return 0;
        }
        case NM_RCLICK:
            TrackMenuAtCursor(host_.form, "pmConditions");
            return 0;
        case NM_CUSTOMDRAW:
            return Draw(*reinterpret_cast<NMLVCUSTOMDRAW*>(header));
        default:
            return std::nullopt;
    }
}

void OptionsNotificationsPage::Fill() {
    HWND list = List();
    const int size = host_.form.Scale(16);
    // The image list is built only on the first Fill and reused on later refills. Image 0 is the
    // edit mark, and images 1 to 7 hold ways 0 to 6.
    if (!images_) {
        images_.reset(ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 8, 0));
        AddEditMark(images_.get(), size);
        for (int way = 0; way <= 6; ++way) {
            HICON icon = WayIcon(way);
            // A way with no icon still gets a system icon, so the image indices of the later ways
            // do not shift.
            ImageList_AddIcon(images_.get(), icon ? icon : LoadIconW(nullptr, MAKEINTRESOURCEW(32516)));
        }
        ListView_SetImageList(list, images_.get(), LVSIL_SMALL);
        ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT | ListViewDoubleBuffer(list));
        SetWindowLongPtrW(list, GWL_STYLE, GetWindowLongPtrW(list, GWL_STYLE) | LVS_SINGLESEL);
    }
    // The caption ends before the edit mark at the row's right end.
    RECT client{};
    GetClientRect(list, &client);
    // The caption column leaves Scale(36) free at the right, which is room for the mark placed by
    // EditMarkOf.
    ListView_SetColumnWidth(list, 0, client.right - host_.form.Scale(36));
    ListView_DeleteAllItems(list);
    for (size_t i = 0; i < conditions_.size(); ++i) {
        std::wstring text =
            Widen(ConditionCaption(conditions_[i], host_.Current().ShowIn, host_.context.format));
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        item.iItem = static_cast<int>(i);
        item.pszText = text.data();
        // NtfWay is clamped to 0..6, and 1 is added to skip the edit mark at image 0. For example,
        // way 3 shows image 4, and a way of 9 shows image 7.
        item.iImage = std::clamp<int>(conditions_[i].NtfWay, 0, 6) + 1;
        ListView_InsertItem(list, &item);
    }
    // ListView_DeleteAllItems dropped the selection, so the Edit and Remove buttons follow that
    // state here.
    SelectionChanged();
}

// Returns -1 when no row is selected.
int OptionsNotificationsPage::Selected() const {
    return ListView_GetNextItem(List(), -1, LVNI_SELECTED);
}

void OptionsNotificationsPage::SelectionChanged() {
    const bool selected = Selected() >= 0;
    EnableWindow(host_.Item(kEdit), selected);
    EnableWindow(host_.Item(kRemove), selected);
}

void OptionsNotificationsPage::Add() {
    TCondition condition;
    // The editor starts from a default-constructed condition. Cancelling adds nothing and leaves
    // Apply untouched.
    if (!EditCondition(host_.form.Handle(), condition, host_.context.conditionEditor)) return;
    conditions_.push_back(condition);
    Fill();
    host_.changed();
}

void OptionsNotificationsPage::EditSelected() {
    const int selected = Selected();
    if (selected < 0 || selected >= static_cast<int>(conditions_.size())) return;
    TCondition& original = conditions_[static_cast<size_t>(selected)];
    // The editor works on a copy, so cancelling leaves the stored condition as it was.
    TCondition edited = original;
    if (!EditCondition(host_.form.Handle(), edited, host_.context.conditionEditor)) return;
    // When ConditionEdited reports a difference, the condition is armed again before it replaces
    // the original.
    if (ConditionEdited(original, edited)) edited.Armed = true;
    original.Assign(edited);
    Fill();
    // Fill cleared the selection. Editing does not reorder rows, so the same index is selected
    // again.
    ListView_SetItemState(List(), selected, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    host_.changed();
}

void OptionsNotificationsPage::Remove() {
    const int selected = Selected();
    if (selected < 0 || selected >= static_cast<int>(conditions_.size())) return;
    if (ShowMessage(host_.form.Handle(), CatalogueText(kEntryConfirmRemoveItem),
                    MB_ICONQUESTION | MB_YESNO) != IDYES)
        return;
    conditions_.erase(conditions_.begin() + selected);
    Fill();
    host_.changed();
}

// The edit mark at the right end of every condition row.
RECT OptionsNotificationsPage::EditMarkOf(int index) const {
    RECT row{};
    // Only the row's top and bottom are used; its horizontal extent is taken from the client area.
    ListView_GetItemRect(List(), index, &row, LVIR_BOUNDS);
    RECT client{};
    GetClientRect(List(), &client);
    // The row reaches the list's right edge; the caption's column ends before the mark.
    const int right = client.right;
    // The mark is Scale(16) wide and spans the row's height. At a scale of 1, with client.right at
    // 300, it covers x 267 to 283.
    return {right - host_.form.Scale(33), row.top, right - host_.form.Scale(17), row.bottom};
}

std::optional<LRESULT> OptionsNotificationsPage::Clicked(const NMITEMACTIVATE& activate) {
    // The mark lies right of the caption's column, where no item is hit: the row is the one at
    // the click's height.
    LVHITTESTINFO hit{};
    // The hit test probes a point inside the caption column at the click's height, so a click on
    // the mark still finds its row.
    hit.pt = {host_.form.Scale(4), activate.ptAction.y};
    const int row = ListView_HitTest(List(), &hit);
    // A click below the last row is left to the default handling.
    if (row < 0) return std::nullopt;
    const RECT mark = EditMarkOf(row);
    if (activate.ptAction.x >= mark.left && activate.ptAction.x < mark.right) {
        // The row is selected first because EditSelected acts on the selection.
        ListView_SetItemState(List(), row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        EditSelected();
    }
    return 0;
}

LRESULT OptionsNotificationsPage::Draw(NMLVCUSTOMDRAW& draw) {
    // Asking for item and post-paint notifications lets the mark be drawn after the default row
    // painting, on top of it.
    if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
    if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT) return CDRF_NOTIFYPOSTPAINT;
    if (draw.nmcd.dwDrawStage == CDDS_ITEMPOSTPAINT) {
        const RECT mark = EditMarkOf(static_cast<int>(draw.nmcd.dwItemSpec));
        const int size = host_.form.Scale(16);
        // The mark is centred vertically in the row. For a row 20 high and an image 16 high, it is
        // drawn 2 pixels below the row's top.
        ImageList_Draw(images_.get(), 0, draw.nmcd.hdc, mark.left,
                       mark.top + (mark.bottom - mark.top - size) / 2, ILD_TRANSPARENT);
    }
    return CDRF_DODEFAULT;
}

}  // namespace vx
