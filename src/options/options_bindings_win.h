#pragma once
// The Options dialog's bound controls on its form: shown from the settings, read back for Apply,
// and the controls that follow them (enabled by a check box, ranged by a list, repainted).
#include <windows.h>

#include <cstdint>
#include <map>

#include "options/options_bindings.h"
#include "ui/form_win.h"

namespace vx {

class BoundControls {
public:
    explicit BoundControls(Form& form) : form_(form) {}

    // Once after creation: number edits take digits only, the track bar steps by tens.
    void Prepare();
    // Gives every list its rows in the current language, keeping the chosen row.
    void FillLists();
    // Every bound control from its setting; the controls a check box enables follow it.
    void Show(const Options& options);
    void Show(const OptionsBinding& binding, const Options& options);
    BoundState Read(const OptionsBinding& binding) const;
    // Every bound control's state among the values Apply reads.
    void Collect(const Options& options, OptionsDialogValues& values) const;

    // The binding of a control; null for a control that has none.
    const OptionsBinding* Find(HWND control) const;
    // The colour binding whose swatch is `swatch`; null for another window.
    const OptionsBinding* FindBySwatch(HWND swatch) const;

    // The controls that `check` enables follow its check.
    void FollowCheck(const OptionsBinding& check);
    // The numbers whose range follows `list` take the range of its row.
    void FollowList(const OptionsBinding& list);
    // The swatches that show the binding's value are drawn again.
    void Repaint(const OptionsBinding& binding);

    // The colour the dialog holds for a colour setting, shown by its swatch until Apply.
    uint32_t Colour(uint32_t Options::*setting) const;
    void SetColour(const OptionsBinding& binding, uint32_t colour) { colours_[&binding] = colour; }

private:
    HWND Item(const char* name) const { return form_.ControlHandle(name); }
    uint32_t HeldColour(const OptionsBinding* binding) const;

    Form& form_;
    std::map<const OptionsBinding*, uint32_t> colours_;
};

}  // namespace vx
