/*
 * Declares, as one static table, how each Options dialog control maps to an Options field and an
 * OptionsDialogValues field, with its kind, range, partner controls and change rule. ShownState
 * turns a setting into what a control shows, CollectState turns a control's state back into dialog
 * values, and DiffersFromSetting tells whether a control now disagrees with the stored setting.
 * The table is built on first use and looked up by control name or by setting.
 */
#include "options/options_bindings.h"

#include <algorithm>
#include <type_traits>

#include "intl/catalogue_entries.h"

namespace vx {

namespace {

using V = OptionsDialogValues;

// The row index is the stored value, so ShowIn 2 shows the megabytes row; the sizes of these lists
// bound ComboIndex values in ShownState.
constexpr int kShowInUnits[] = {kEntryUnitBytes, kEntryUnitKilobytes, kEntryUnitMegabytes,
                                kEntryUnitGigabytes, kEntryUnitTerabytes};
constexpr int kLimitUnits[] = {kEntryPercent, kEntryUnitMegabytes};

// A warning row of the Colors page: unit list, limit and colour, all enabled by "Use colors".
// The list comes first, so that the limit's range follows the row it shows.
void AddWarningRow(std::vector<OptionsBinding>& table, const char* units, const char* limit,
                   const char* upDown, const char* button, const char* swatch, uint8_t Options::*unitSetting,
                   int32_t Options::*limitSetting, uint32_t Options::*colourSetting, int V::*unitValue,
                   std::string V::*limitText, int V::*limitPosition, uint32_t V::*colourValue) {
    // unknownRow 0: a stored unit outside both rows shows, and is collected as, the percent row.
    table.push_back({.control = units,
                     .kind = BindingKind::ComboIndex,
                     .setting = unitSetting,
                     .value = unitValue,
                     .items = kLimitUnits,
                     .unknownRow = 0,
                     .enabledBy = "cbUseColors"});
    // The position field takes the value and the text field the typed text; rangeBy names the unit
    // list whose row sets the range, so no fixed minimum or maximum is given.
    table.push_back({.control = limit,
                     .kind = BindingKind::Number,
                     .setting = limitSetting,
                     .value = limitPosition,
                     .text = limitText,
                     .partner = upDown,
                     .rangeBy = units,
                     .enabledBy = "cbUseColors",
                     .change = ChangeRule::WhenDiffers});
    table.push_back({.control = button,
                     .kind = BindingKind::Colour,
                     .setting = colourSetting,
                     .value = colourValue,
                     .partner = swatch,
                     .enabledBy = "cbUseColors"});
}

// The two warning rows go between "cbUseColors" and "cbTrendArrows", so the table lists the
// controls page by page.
std::vector<OptionsBinding> MakeTable() {
    std::vector<OptionsBinding> table = {
        // General
        {.control = "cbStartUp", .setting = &Options::LoadAtStartup, .value = &V::loadAtStartup},
        {.control = "cbDisplaySplash", .setting = &Options::DisplaySplash, .value = &V::displaySplash},
        {.control = "cbStayOnTop", .setting = &Options::StayOnTop, .value = &V::stayOnTop},
        {.control = "edtHotKey",
         .kind = BindingKind::HotKey,
         .setting = &Options::StayOnTopShortCut,
         .value = &V::stayOnTopShortCut,
         .change = ChangeRule::WhenDiffers},
        {.control = "edtHKTray",
         .kind = BindingKind::HotKey,
         .setting = &Options::HideToTrayShortCut,
         .value = &V::hideToTrayShortCut,
         .change = ChangeRule::WhenDiffers},
        {.control = "tbTransparency",
         .kind = BindingKind::Opacity,
         .setting = &Options::Transparency,
         .value = &V::transparencyPosition,
         .change = ChangeRule::WhenDiffers},
        {.control = "cbSystem",
         .setting = &Options::ExcludeSystemFiles,
         .value = &V::excludeSystemFiles,
         .change = ChangeRule::ByPage},
        {.control = "cbClickThrough",
         .setting = &Options::ClickThrough,
         .value = &V::clickThrough,
         .change = ChangeRule::ByPage},
        // Disks
        {.control = "edtUpdate",
         .kind = BindingKind::Number,
         .setting = &Options::UpdateInterval,
         .value = &V::updatePosition,
         .text = &V::updateText,
         .partner = "udUpdate",
         .minimum = 1,
         .maximum = 300,
         .change = ChangeRule::WhenDiffers},
        {.control = "cbShowIn",
         .kind = BindingKind::ComboIndex,
         .setting = &Options::ShowIn,
         .value = &V::showIn,
         .items = kShowInUnits,
         .unknownRow = -1},
        // Colors
        {.control = "sbNormal",
         .kind = BindingKind::Colour,
         .setting = &Options::BarColor,
         .value = &V::barColor,
         .partner = "pnlNormal"},
        {.control = "btnBarTextColor",
         .kind = BindingKind::Colour,
         .setting = &Options::BarTextColor,
         .value = &V::barTextColor,
         .partner = "pnlBarTextColor"},
        {.control = "cbUseColors", .setting = &Options::UseColors, .value = &V::useColors},
    };
    AddWarningRow(table, "cbMedium", "edtMedium", "udMedium", "sbMedium", "pnlMedium", &Options::BarUnits1,
                  &Options::BarLimit1, &Options::BarColor1, &V::units1, &V::limit1Text, &V::limit1Position,
                  &V::barColor1);
    AddWarningRow(table, "cbLow", "edtLow", "udLow", "sbLow", "pnlLow", &Options::BarUnits2,
                  &Options::BarLimit2, &Options::BarColor2, &V::units2, &V::limit2Text, &V::limit2Position,
                  &V::barColor2);
    const std::vector<OptionsBinding> rest = {
        {.control = "cbTrendArrows", .setting = &Options::DrawArrow, .value = &V::drawArrow},
        // Sticker View
        {.control = "btnSticker",
         .kind = BindingKind::Colour,
         .setting = &Options::StickerColor,
         .value = &V::stickerColor,
         .partner = "pnlSticker",
         .looks = true},
        {.control = "btnFont",
         .kind = BindingKind::Colour,
         .setting = &Options::StickerFontColor,
         .value = &V::stickerFontColor,
         .partner = "pnlFont",
         .looks = true},
        {.control = "edtStickerFont",
         .kind = BindingKind::Number,
         .setting = &Options::StickerFontSize,
         .value = &V::stickerFontSizePosition,
         .text = &V::stickerFontSizeText,
         .partner = "udStickerFont",
         .minimum = 3,
         .maximum = 14,
         .repaints = {"pnlSticker", "pnlFont"},
         .looks = true,
         .change = ChangeRule::WhenDiffers},
        {.control = "cbHeaders",
         .setting = &Options::StickerShowCols,
         .value = &V::stickerShowCols,
         .looks = true},
        {.control = "cbShowPercents",
         .setting = &Options::StickerShowPercents,
         .value = &V::stickerShowPercents,
         .looks = true},
        // Tools
        {.control = "cbCloseVX", .setting = &Options::CloseVX, .value = &V::closeVX},
    };
    table.insert(table.end(), rest.begin(), rest.end());
    return table;
}

// The setting is a variant of member pointers to fields of several integer types; visit reads
// whichever it holds and widens it to int64_t.
int64_t SettingOf(const OptionsBinding& binding, const Options& options) {
    return std::visit([&](auto field) { return static_cast<int64_t>(options.*field); }, binding.setting);
}

}  // namespace

std::span<const OptionsBinding> OptionsBindings() {
    // Built once, on the first call, so spans and binding pointers handed out stay valid for the
    // rest of the program.
    static const std::vector<OptionsBinding> table = MakeTable();
    return table;
}

// Linear search by control name; nullptr when no binding names it.
const OptionsBinding* FindOptionsBinding(std::string_view control) {
    for (const auto& binding : OptionsBindings()) {
        if (control == binding.control) return &binding;
    }
    return nullptr;
}

// Variant equality: a match needs the same alternative and the same member pointer.
const OptionsBinding* FindOptionsBinding(const SettingField& setting) {
    for (const auto& binding : OptionsBindings()) {
        if (binding.setting == setting) return &binding;
    }
    return nullptr;
}

// Turns a stored setting into the value, and for numbers the text, that a control shows.
BoundState ShownState(const OptionsBinding& binding, const Options& options) {
    const int64_t setting = SettingOf(binding, options);
    BoundState state;
    switch (binding.kind) {
        case BindingKind::Check:
            state.value = setting != 0 ? 1 : 0;
            break;
        // Example: UpdateInterval 500 gives text "500" and position 300, its maximum; a limit with
        // rangeBy keeps 500 as it stands.
        case BindingKind::Number:
            state.text = std::to_string(setting);
            // A range that follows a list is set before the position, which the up-down keeps within it.
            state.value =
                binding.rangeBy ? setting : std::clamp<int64_t>(setting, binding.minimum, binding.maximum);
            break;
        // Example: ShowIn 7 lies outside the five units, so the list shows unknownRow -1, no row.
        case BindingKind::ComboIndex:
            state.value = setting >= 0 && setting < static_cast<int64_t>(binding.items.size())
                              ? setting
                              : binding.unknownRow;
            break;
        // The trackbar shows 100 minus the setting: Transparency 100 gives 0, 40 gives 60, and 5
        // gives 95, clamped to 90.
        case BindingKind::Opacity:
            state.value = std::clamp<int64_t>(100 - setting, 0, 90);
            break;
        case BindingKind::Colour:
        case BindingKind::HotKey:
            state.value = setting;
            break;
    }
    return state;
}

// Writes one control's state into its dialog-values field, cast to that field's type, and copies
// the text when the binding has a text field.
void CollectState(const OptionsBinding& binding, const BoundState& state, const Options& options,
                  OptionsDialogValues& values) {
    int64_t value = state.value;
    // A list that shows no row for an unknown value keeps the setting while no row is chosen;
    // the others take the row they show for an unknown value.
    if (binding.kind == BindingKind::ComboIndex && value < 0)
        value = binding.unknownRow < 0 ? SettingOf(binding, options) : binding.unknownRow;
    // Example: ShowIn with no row chosen keeps its stored setting, while a warning unit list with
    // no row gives 0.
    std::visit(
        [&](auto field) {
            using Field = std::remove_reference_t<decltype(values.*field)>;
            values.*field = static_cast<Field>(value);
        },
        binding.value);
    if (binding.text) values.*binding.text = state.text;
}

// True when the control's state no longer matches the stored setting; Number compares the value
// parsed from the typed text by NumberOrPosition, not the position.
bool DiffersFromSetting(const OptionsBinding& binding, const BoundState& state, const Options& options) {
    const int64_t setting = SettingOf(binding, options);
    switch (binding.kind) {
        case BindingKind::Number:
            return NumberOrPosition(state.text, -1, -1, 1 << 30) != setting;
        case BindingKind::Opacity:
            // The position is turned back into a setting first: position 30 stands for 70.
            return 100 - state.value != setting;
        default:
            return state.value != setting;
    }
}

}  // namespace vx
