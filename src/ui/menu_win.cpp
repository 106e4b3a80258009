/*
 * Turns menu tables into Win32 menus and wraps each named entry as a MenuItem component.
 * MenuSet::Build appends items recursively, hands out ids from a shared counter and links
 * sub-items to their parent. Each MenuItem keeps its table row as state and rewrites its Win32
 * entry from it on every change. MenuSet owns the popups and, when told, the bar, and answers
 * lookups by id, name and popup name, while CopyItems clones an existing menu tree by position.
 */
#include "ui/menu_win.h"

#include "core/utf.h"

namespace vx {

MenuItem::MenuItem(const MenuItemSpec& design, HMENU menu, UINT id) : design_(design), menu_(menu), id_(id) {}

std::string MenuItem::GetText(TextProperty property) const {
    if (property == TextProperty::Caption) return design_.caption;
    if (property == TextProperty::Hint) return design_.hint;
    return {};
}

void MenuItem::SetText(TextProperty property, const std::string& value) {
    if (property == TextProperty::Hint) {
        design_.hint = value;
        return;
    }
    // A hint needs no menu update; a separator's caption stays "-".
    if (property != TextProperty::Caption || design_.caption == "-") return;
    design_.caption = value;
    Refresh();
}

void MenuItem::SetChecked(bool checked) {
    design_.checked = checked;
    Refresh();
}

void MenuItem::SetEnabled(bool enabled) {
    design_.enabled = enabled;
    Refresh();
}

void MenuItem::SetShortcutText(const std::string& text) {
    design_.shortcut = text;
    Refresh();
}

// Rebuilds the whole entry from the row, so caption, shortcut, radio style, check and enable state
// agree; "Open" with shortcut "Ctrl+O" becomes "Open\tCtrl+O", and the tab puts the shortcut in
// its own column.
void MenuItem::Refresh() {
    std::wstring text = Widen(design_.caption);
    if (!design_.shortcut.empty()) text += L"\t" + Widen(design_.shortcut);
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STRING | MIIM_STATE | MIIM_FTYPE;
    info.fType = design_.radio ? MFT_RADIOCHECK : 0;
    info.fState = (design_.checked ? MFS_CHECKED : MFS_UNCHECKED) | (design_.enabled ? 0 : MFS_DISABLED);
    info.dwTypeData = text.data();
    SetMenuItemInfoW(menu_, id_, FALSE, &info);
}

// Popups are always destroyed, which frees their submenus too; the bar only after OwnBar, since a
// window destroys the bar attached to it.
MenuSet::~MenuSet() {
    for (auto& [name, popup] : popups_) DestroyMenu(popup);
    if (barOwned_ && bar_) DestroyMenu(bar_);
}

void MenuSet::Build(HMENU menu, const std::vector<MenuItemSpec>& items, UINT& nextId) {
    for (const auto& design : items) {
        // Separators take no id; named ones become MenuItems with id 0, found by name but never by
        // FindById.
        if (design.caption == "-") {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            if (!design.name.empty()) items_.push_back(std::make_unique<MenuItem>(design, menu, 0));
            continue;
        }
        // One counter serves bar and popups, so a form starting at 40000 gives its first three
        // items 40000, 40001 and 40002.
        const UINT id = nextId++;
        auto item = std::make_unique<MenuItem>(design, menu, id);
        std::wstring text = Widen(design.caption);
        if (!design.shortcut.empty()) text += L"\t" + Widen(design.shortcut);
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_STRING | MIIM_ID | MIIM_STATE | MIIM_FTYPE;
        info.fType = design.radio ? MFT_RADIOCHECK : 0;
        info.fState = (design.checked ? MFS_CHECKED : 0) | (design.enabled ? 0 : MFS_DISABLED);
        info.wID = id;
        info.dwTypeData = text.data();
        if (!design.items.empty()) {
            item->submenu = CreatePopupMenu();
            info.fMask |= MIIM_SUBMENU;
            info.hSubMenu = item->submenu;
        }
        InsertMenuItemW(menu, GetMenuItemCount(menu), TRUE, &info);
        MenuItem* raw = item.get();
        items_.push_back(std::move(item));
        if (raw->submenu) {
            // Only items the recursive call put directly into this submenu become children; deeper
            // items sit in their own submenus.
            const size_t before = items_.size();
            Build(raw->submenu, design.items, nextId);
            for (size_t i = before; i < items_.size(); ++i) {
                if (items_[i]->Menu() == raw->submenu) raw->children.push_back(items_[i].get());
            }
        }
    }
}

HMENU MenuSet::CreateBar(const std::vector<MenuItemSpec>& items, UINT& nextId) {
    bar_ = CreateMenu();
    Build(bar_, items, nextId);
    return bar_;
}

HMENU MenuSet::CreatePopup(const std::string& name, const std::vector<MenuItemSpec>& items, UINT& nextId) {
    HMENU popup = CreatePopupMenu();
    Build(popup, items, nextId);
    popups_.emplace_back(name, popup);
    return popup;
}

MenuItem* MenuSet::FindById(UINT id) const {
    for (const auto& item : items_) {
        if (item->Id() == id && id != 0) return item.get();
    }
    return nullptr;
}

MenuItem* MenuSet::Find(const std::string& name) const {
    for (const auto& item : items_) {
        if (item->Name() == name) return item.get();
    }
    return nullptr;
}

HMENU MenuSet::Popup(const std::string& name) const {
    for (const auto& [popupName, popup] : popups_) {
        if (popupName == name) return popup;
    }
    return nullptr;
}

void MenuSet::CopyItems(HMENU from, HMENU to) {
    const int count = GetMenuItemCount(from);
    for (int i = 0; i < count; ++i) CopyItem(from, static_cast<UINT>(i), to);
}

void MenuSet::CopyItem(HMENU from, UINT position, HMENU to) {
    wchar_t text[512] = {};
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STRING | MIIM_ID | MIIM_STATE | MIIM_FTYPE | MIIM_SUBMENU | MIIM_BITMAP;
    info.dwTypeData = text;
    info.cch = 511;
    if (!GetMenuItemInfoW(from, position, TRUE, &info)) return;
    HMENU sourceSubmenu = info.hSubMenu;
    // The source submenu is not reused: a new popup is filled recursively, so the copy has its own
    // handles.
    if (sourceSubmenu) {
        info.hSubMenu = CreatePopupMenu();
        CopyItems(sourceSubmenu, info.hSubMenu);
    }
    info.dwTypeData = text;
    InsertMenuItemW(to, GetMenuItemCount(to), TRUE, &info);
}

}  // namespace vx
