#pragma once
// The Options dialog's simple controls, each named once: the setting it shows at opening, where
// Apply finds what it holds, and what a change of it means. Showing, collecting and the tracking
// of changes all walk this one table; controls with behaviour of their own live in the pages.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "options/options_model.h"
#include "settings/options.h"

namespace vx {

enum class BindingKind {
    Check,       // a check box: a yes/no setting
    Number,      // an edit with its up-down (the partner): a whole number, typed or stepped
    ComboIndex,  // a drop-down list of catalogue texts: the setting is the chosen row
    Colour,      // a "..." button with its swatch (the partner): a colour the dialog holds till Apply
    HotKey,      // a hot-key box: a shortcut
    Opacity,     // the transparency track bar: its position is 100 minus the setting
};

// When a change of the control enables Apply.
enum class ChangeRule {
    Always,       // every change
    WhenDiffers,  // only when the control then differs from the setting
    ByPage,       // the page asks a question first and decides
};

// The settings field a control shows and the field of the collected values Apply reads.
using SettingField = std::variant<bool Options::*, int16_t Options::*, int32_t Options::*, uint8_t Options::*,
                                  uint16_t Options::*, uint32_t Options::*>;
using ValueField = std::variant<bool OptionsDialogValues::*, int OptionsDialogValues::*,
                                uint16_t OptionsDialogValues::*, uint32_t OptionsDialogValues::*>;

struct OptionsBinding {
    const char* control = "";
    BindingKind kind = BindingKind::Check;
    SettingField setting = {};
    ValueField value = {};                                     // the check, row, position, colour or shortcut
    std::string OptionsDialogValues::*text = nullptr;          // a number edit's text
    const char* partner = nullptr;                             // a number's up-down, a colour's swatch
    int minimum = 0, maximum = 0;                              // a number's range at showing
    const char* rangeBy = nullptr;                             // a list whose row sets the number's range
    std::span<const int> items = {};                           // a list's rows, as catalogue entries
    int unknownRow = -1;                                       // the row shown for a value with no row
    const char* enabledBy = nullptr;                           // a check box that enables the control
    std::array<const char*, 2> repaints = {nullptr, nullptr};  // swatches that show the value
    bool looks = false;  // a change alters how the main window looks (sticker and pie settings)
    ChangeRule change = ChangeRule::Always;
};

// Every bound control in the order the dialog shows them.
std::span<const OptionsBinding> OptionsBindings();
const OptionsBinding* FindOptionsBinding(std::string_view control);
const OptionsBinding* FindOptionsBinding(const SettingField& setting);

// What a bound control holds: a check (0 or 1), a list row (-1 for none), an up-down or track
// bar position, a colour or a shortcut; and a number edit's text.
struct BoundState {
    int64_t value = 0;
    std::string text = {};
    bool operator==(const BoundState&) const = default;
};

// What the control shows of the settings at opening.
BoundState ShownState(const OptionsBinding& binding, const Options& options);
// Puts what the control holds among the values Apply reads.
void CollectState(const OptionsBinding& binding, const BoundState& state, const Options& options,
                  OptionsDialogValues& values);
// Whether the control now holds something other than the setting.
bool DiffersFromSetting(const OptionsBinding& binding, const BoundState& state, const Options& options);

}  // namespace vx
