/*
 * Each operation walks the bound-control table in order and uses the Form to turn a control name
 * into a window. Prepare and FillLists get the controls ready, and Show moves each setting into
 * its control through ShownState. Read and Collect take control states back through CollectState.
 * A colour binding has no window value of its own, so its colour lives in colours_, keyed by the
 * binding's address: Show and SetColour write it, and HeldColour reads it, giving 0 when no colour
 * is held.
 */
#include "options/options_bindings_win.h"

#include <commctrl.h>

#include <algorithm>

#include "intl/catalogue.h"
#include "ui/combo_win.h"
#include "ui/shortcut_win.h"

namespace vx {

// Run only once per form, since it ORs ES_NUMBER into the current style and sets the track bar's
// page step to 10.
void BoundControls::Prepare() {
    for (const auto& binding : OptionsBindings()) {
        HWND control = Item(binding.control);
        if (binding.kind == BindingKind::Number)
            SetWindowLongPtrW(control, GWL_STYLE, GetWindowLongPtrW(control, GWL_STYLE) | ES_NUMBER);
        if (binding.kind == BindingKind::Opacity) SendMessageW(control, TBM_SETPAGESIZE, 0, 10);
    }
}

void BoundControls::FillLists() {
    for (const auto& binding : OptionsBindings()) {
        if (binding.kind != BindingKind::ComboIndex) continue;
        HWND combo = Item(binding.control);
        std::vector<std::string> rows;
        for (const int entry : binding.items) rows.push_back(CatalogueText(entry));
        // The selection is taken before the rows are replaced and put back by index; this works
        // because a binding's rows keep their order, and the rows only change language.
        const int selected = ComboSelection(combo);
        SetComboItems(combo, rows);
        if (selected >= 0) SelectComboItem(combo, selected);
    }
}

void BoundControls::Show(const Options& options) {
    // Every control gets its value first; only then does each check box enable or disable its
    // dependants, reading the check as it was just shown.
    for (const auto& binding : OptionsBindings()) Show(binding, options);
    for (const auto& binding : OptionsBindings()) {
        if (binding.kind == BindingKind::Check) FollowCheck(binding);
    }
}

void BoundControls::Show(const OptionsBinding& binding, const Options& options) {
    const BoundState state = ShownState(binding, options);
    HWND control = Item(binding.control);
    const auto value = static_cast<int>(state.value);
    switch (binding.kind) {
        case BindingKind::Check:
            SetChecked(control, value != 0);
            break;
        case BindingKind::Number:
            // rangeBy must name a bound list, because its binding is dereferenced; the list's row
            // sets the up-down's range before the position is given.
            if (binding.rangeBy) FollowList(*FindOptionsBinding(binding.rangeBy));
            SetWindowTextOf(control, state.text);
            SendMessageW(Item(binding.partner), UDM_SETPOS32, 0, value);
            break;
        case BindingKind::ComboIndex:
            SelectComboItem(control, value);
            break;
        case BindingKind::Colour:
            // Nothing is drawn here: the colour is held for the swatches until Apply collects it.
            colours_[&binding] = static_cast<uint32_t>(state.value);
            break;
        case BindingKind::HotKey:
            // The setting stores a ShortCut, and the hot-key box takes its own word, so the value
            // is converted both ways (see Read).
            SendMessageW(control, HKM_SETHOTKEY, HotKeyOfShortCut(static_cast<ShortCut>(value)), 0);
            break;
        case BindingKind::Opacity:
            // ShownState already gives the track bar position (100 minus the setting), so the
            // value is set as it is.
            SendMessageW(control, TBM_SETPOS, TRUE, value);
            break;
    }
}

BoundState BoundControls::Read(const OptionsBinding& binding) const {
    HWND control = Item(binding.control);
    BoundState state;
    switch (binding.kind) {
        case BindingKind::Check:
            state.value = IsChecked(control) ? 1 : 0;
            break;
        case BindingKind::Number:
            state.text = WindowTextOf(control);
            // Both the edit's text and the up-down position are kept, because CollectState
            // receives both.
            state.value = static_cast<int>(SendMessageW(Item(binding.partner), UDM_GETPOS32, 0, 0));
            break;
        case BindingKind::ComboIndex:
            state.value = ComboSelection(control);
            break;
        case BindingKind::Colour:
            state.value = HeldColour(&binding);
            break;
        case BindingKind::HotKey:
            state.value = ShortCutOfHotKey(static_cast<WORD>(SendMessageW(control, HKM_GETHOTKEY, 0, 0)));
            break;
        case BindingKind::Opacity:
            state.value = static_cast<int>(SendMessageW(control, TBM_GETPOS, 0, 0));
            break;
    }
    return state;
}

void BoundControls::Collect(const Options& options, OptionsDialogValues& values) const {
    // Every binding is collected, disabled ones included.
    for (const auto& binding : OptionsBindings()) CollectState(binding, Read(binding), options, values);
}

const OptionsBinding* BoundControls::Find(HWND control) const {
    // A null handle returns at once, so it cannot match a binding whose control name resolves to
    // no window.
    if (!control) return nullptr;
    for (const auto& binding : OptionsBindings()) {
        if (Item(binding.control) == control) return &binding;
    }
    return nullptr;
}

const OptionsBinding* BoundControls::FindBySwatch(HWND swatch) const {
    for (const auto& binding : OptionsBindings()) {
        if (binding.kind == BindingKind::Colour && Item(binding.partner) == swatch) return &binding;
    }
    return nullptr;
}

void BoundControls::FollowCheck(const OptionsBinding& check) {
    const bool on = IsChecked(Item(check.control));
    for (const auto& binding : OptionsBindings()) {
        // Dependants are found by comparing their enabledBy name with the check's control name as
        // text.
        if (!binding.enabledBy || std::string_view(binding.enabledBy) != check.control) continue;
        // The control and its partner (up-down or swatch) are enabled together and redrawn, so a
        // swatch shows its new state.
        for (const char* name : {binding.control, binding.partner}) {
            if (!name) continue;
            EnableWindow(Item(name), on);
            InvalidateRect(Item(name), nullptr, TRUE);
        }
    }
}

void BoundControls::FollowList(const OptionsBinding& list) {
    // A list with no selection (-1) counts as its first row.
    const int row = std::max(ComboSelection(Item(list.control)), 0);
    for (const auto& binding : OptionsBindings()) {
        if (binding.rangeBy && std::string_view(binding.rangeBy) == list.control)
            SendMessageW(Item(binding.partner), UDM_SETRANGE32, 0, LimitMaximumOf(row));
    }
}

void BoundControls::Repaint(const OptionsBinding& binding) {
    for (const char* swatch : binding.repaints) {
        if (swatch) InvalidateRect(Item(swatch), nullptr, TRUE);
    }
}

uint32_t BoundControls::Colour(uint32_t Options::*setting) const {
    // An unbound setting gives a null binding, which HeldColour finds nowhere, so the result is 0.
    return HeldColour(FindOptionsBinding(setting));
}

uint32_t BoundControls::HeldColour(const OptionsBinding* binding) const {
    const auto held = colours_.find(binding);
    return held == colours_.end() ? 0 : held->second;
}

}  // namespace vx
