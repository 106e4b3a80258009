// The Options dialog's table of simple controls: each control reaches its own setting and no
// other, the rows hang together, and the odd values show and come back as the dialog has them.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "options/options_bindings.h"
#include "options/options_model.h"

namespace vx {
namespace {

// What a user could change the control to, away from what it shows.
BoundState Altered(const OptionsBinding& binding, BoundState state) {
    switch (binding.kind) {
        case BindingKind::Check:
            state.value = 1 - state.value;
            break;
        case BindingKind::Number:
            state.value += 1;
            state.text = std::to_string(state.value);
            break;
        case BindingKind::ComboIndex:
            state.value = (state.value + 1) % static_cast<int64_t>(binding.items.size());
            break;
        case BindingKind::Colour:
            state.value ^= 0x00FFFFFF;
            break;
        case BindingKind::HotKey:
            state.value = MakeShortCut(0x70, kShortCutAlt);
            break;
        case BindingKind::Opacity:
            state.value = 40;
            break;
    }
    return state;
}

// The dialog shown on `options` with `changed` altered, then Apply; the start-up setting follows
// the shortcut as the main window makes it.
Options AppliedWith(const Options& options, const OptionsBinding* changed) {
    OptionsDialogValues values;
    for (const auto& binding : OptionsBindings()) {
        const BoundState shown = ShownState(binding, options);
        CollectState(binding, &binding == changed ? Altered(binding, shown) : shown, options, values);
    }
    values.tools = ToolRowsOf(options.ToolsString);
    values.looksChanged = true;
    values.pieLabelFont = options.PieLabelFont;
    Options applied = options;
    const ApplyEffects effects = ApplyDialogValues(applied, values);
    applied.LoadAtStartup = effects.startupWanted;
    return applied;
}

TEST(OptionsBindings, EachControlChangesItsOwnSettingAndNoOther) {
    Options base;
    base.UseColors = true;  // the warning rows are stored only while the colours are on
    const Options unchanged = AppliedWith(base, nullptr);
    for (const auto& binding : OptionsBindings())
        EXPECT_TRUE(ShownState(binding, unchanged) == ShownState(binding, base)) << binding.control;

    for (const auto& changed : OptionsBindings()) {
        const Options applied = AppliedWith(base, &changed);
        for (const auto& binding : OptionsBindings()) {
            const bool moved = !(ShownState(binding, applied) == ShownState(binding, base));
            EXPECT_EQ(moved, &binding == &changed)
                << "changing " << changed.control << ", then " << binding.control;
        }
    }
}

TEST(OptionsBindings, EveryControlAndPartnerIsBoundOnceAndItsLinksHold) {
    std::set<std::string> names;
    for (const auto& binding : OptionsBindings()) {
        SCOPED_TRACE(binding.control);
        EXPECT_TRUE(names.insert(binding.control).second) << "bound twice";
        if (binding.partner) {
            EXPECT_TRUE(names.insert(binding.partner).second) << "partner bound twice";
        }
        const bool needsPartner = binding.kind == BindingKind::Number || binding.kind == BindingKind::Colour;
        EXPECT_EQ(binding.partner != nullptr, needsPartner);
        EXPECT_EQ(binding.text != nullptr, binding.kind == BindingKind::Number);
        EXPECT_EQ(!binding.items.empty(), binding.kind == BindingKind::ComboIndex);
        if (binding.rangeBy) {
            // The list is shown first, so that the number takes the range of the row it shows.
            const OptionsBinding* list = FindOptionsBinding(binding.rangeBy);
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->kind, BindingKind::ComboIndex);
            EXPECT_LT(list, &binding);
        }
        if (binding.enabledBy) {
            const OptionsBinding* check = FindOptionsBinding(binding.enabledBy);
            ASSERT_NE(check, nullptr);
            EXPECT_EQ(check->kind, BindingKind::Check);
        }
        for (const char* swatch : binding.repaints) {
            if (!swatch) continue;
            bool isSwatch = false;
            for (const auto& colour : OptionsBindings())
                isSwatch |= colour.kind == BindingKind::Colour && std::string(swatch) == colour.partner;
            EXPECT_TRUE(isSwatch) << swatch;
        }
        EXPECT_EQ(FindOptionsBinding(binding.control), &binding);
        EXPECT_EQ(FindOptionsBinding(binding.setting), &binding);
    }
    EXPECT_EQ(FindOptionsBinding("cbLanguage"), nullptr);
}

TEST(OptionsBindings, OddSettingsShowAndComeBackAsTheDialogHasThem) {
    Options options;
    options.ShowIn = 7;
    options.BarUnits1 = 5;
    options.Transparency = 5;
    options.UpdateInterval = 500;
    options.BarLimit2 = 40000;
    const auto shown = [&](const char* control) { return ShownState(*FindOptionsBinding(control), options); };

    // A unit list without a row for the value shows none; the warning units show Percent.
    EXPECT_EQ(shown("cbShowIn").value, -1);
    EXPECT_EQ(shown("cbMedium").value, 0);
    // The track bar stops at 90; 100 is fully opaque at the left end.
    EXPECT_EQ(shown("tbTransparency").value, 90);
    options.Transparency = 100;
    EXPECT_EQ(shown("tbTransparency").value, 0);
    // The edit shows the stored number; the up-down keeps within its range, a warning limit
    // within the range its unit gives it.
    EXPECT_EQ(shown("edtUpdate").text, "500");
    EXPECT_EQ(shown("edtUpdate").value, 300);
    EXPECT_EQ(shown("edtLow").value, 40000);

    // No row chosen: the display unit stays as stored, a warning unit becomes Percent.
    OptionsDialogValues values;
    values.showIn = 99;
    values.units1 = 99;
    CollectState(*FindOptionsBinding("cbShowIn"), {.value = -1}, options, values);
    CollectState(*FindOptionsBinding("cbMedium"), {.value = -1}, options, values);
    EXPECT_EQ(values.showIn, 7);
    EXPECT_EQ(values.units1, 0);
}

TEST(OptionsBindings, NumbersAndHotKeysEnableApplyOnlyWhenTheyDiffer) {
    Options options;
    options.UpdateInterval = 10;
    options.Transparency = 70;
    const OptionsBinding& update = *FindOptionsBinding("edtUpdate");
    const OptionsBinding& hotKey = *FindOptionsBinding("edtHotKey");
    const OptionsBinding& opacity = *FindOptionsBinding("tbTransparency");
    struct Case {
        const OptionsBinding& binding;
        BoundState state;
        bool differs;
    };
    const Case cases[] = {
        {update, {.value = 10, .text = "10"}, false},
        {update, {.value = 10, .text = " 10 "}, false},
        {update, {.value = 10, .text = "11"}, true},
        {update, {.value = 10, .text = ""}, true},  // an emptied edit is a change, whatever the up-down says
        {hotKey, {.value = options.StayOnTopShortCut}, false},
        {hotKey, {.value = kNoShortCut}, true},
        {opacity, {.value = 30}, false},
        {opacity, {.value = 31}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DiffersFromSetting(c.binding, c.state, options), c.differs)
            << c.binding.control << " " << c.state.text;
}

}  // namespace
}  // namespace vx
