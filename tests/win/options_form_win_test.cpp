// The Options dialog's pages at two DPIs: every control inside its page, none over another, every
// caption wide enough for its text; screenshots of each page for people to look at. The table of
// bound controls against the form: every row's control is there, of the kind the row reads. And
// the open dialog: which changes enable Apply, which alter the looks, and what Apply stores.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/utf.h"
#include "intl/catalogue.h"
#include "intl/language_state.h"
#include "intl/language_win.h"
#include "child_window_win.h"
#include "message_pump_win.h"
#include "options/options_bindings.h"
#include "options/options_dialog_win.h"
#include "options/options_form_win.h"
#include "platform/memory/memory_registry.h"
#include "screenshot_win.h"

namespace vx {
namespace {

// Class names longer than the 64-character buffer come back truncated and compare unequal to the
// full name.
std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// The '&' mnemonic markers are dropped so that the text measured and reported matches the caption
// as drawn.
std::wstring TextOf(HWND window) {
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    std::wstring shown;
    for (const wchar_t* c = text; *c; ++c) {
        if (*c != L'&') shown += *c;
    }
    return shown;
}

RECT RectIn(HWND window, HWND parent) {
    RECT rect{};
    GetWindowRect(window, &rect);
    // Mapping two points converts both corners of the rectangle from screen coordinates to the
    // parent's client coordinates.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// The width a caption needs in the control's font; check boxes add their box.
int NeededWidth(HWND control) {
    const std::wstring text = TextOf(control);
    HDC dc = GetDC(control);
    // A fresh device context has the default font, so the control's own font is selected for
    // measuring. The previous font is restored before the context is released.
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    const bool box = ClassOf(control) == L"Button" && (style & BS_TYPEMASK) == BS_AUTOCHECKBOX;
    // At 144 DPI a check box adds MulDiv(20, 144, 96) = 30 pixels for its box. Any other
    // Button-class control adds a fixed 8 pixels.
    return size.cx + (box ? MulDiv(20, static_cast<int>(GetDpiForWindow(control)), 96) : 0) +
           (ClassOf(control) == L"Button" && !box ? 8 : 0);
}

// An up-down control sits on its edit's edge; a page lies on its tab control.
bool Attached(HWND a, HWND b) {
    if (ClassOf(a) == L"msctls_updown32") return reinterpret_cast<HWND>(SendMessageW(a, UDM_GETBUDDY, 0, 0)) == b;
    // A panel is excused against any tab control, not only the one it lies on.
    return ClassOf(a) == L"VxPanel" && ClassOf(b) == L"SysTabControl32";
}

// Problems of the visible controls on one container: outside it, over one another, too narrow.
std::vector<std::string> LayoutProblems(HWND container) {
    std::vector<std::string> problems;
    RECT client{};
    GetClientRect(container, &client);
    std::vector<HWND> children;
    // Only direct children are walked, so each page's controls are checked by a separate call on
    // that page.
    for (HWND child = GetWindow(container, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // IsWindowVisible also requires the ancestors to be visible, so controls of hidden pages
        // drop out here. Tooltip windows are never part of the layout.
        if (IsWindowVisible(child) && ClassOf(child) != L"tooltips_class32") children.push_back(child);
    }
    const auto name = [](HWND window) { return Narrow(TextOf(window)) + " (" + Narrow(ClassOf(window)) + ")"; };
    for (size_t i = 0; i < children.size(); ++i) {
        const RECT rect = RectIn(children[i], container);
        // GetClientRect gives left and top of 0, so only negative coordinates or coordinates past
        // the right or bottom edge count as outside.
        if (rect.left < 0 || rect.top < 0 || rect.right > client.right || rect.bottom > client.bottom)
            problems.push_back("outside its page: " + name(children[i]));
        const std::wstring kind = ClassOf(children[i]);
        if ((kind == L"Static" || kind == L"Button") && !TextOf(children[i]).empty()) {
            // A caption may wrap, so its height is divided by a 15-pixel line scaled for DPI, with
            // at least one line. At 144 DPI a line is 22 pixels, so a 46-pixel-tall static counts
            // as two lines and may be half as wide as its text.
            const int lines = std::max<int>(1, (rect.bottom - rect.top) / MulDiv(15, GetDpiForWindow(container), 96));
            if (NeededWidth(children[i]) > (rect.right - rect.left) * lines)
                problems.push_back("clipped: " + name(children[i]));
        }
        // Each pair is tested once, with j above i. That is why Attached is asked in both orders.
        for (size_t j = i + 1; j < children.size(); ++j) {
            if (Attached(children[i], children[j]) || Attached(children[j], children[i])) continue;
            const RECT other = RectIn(children[j], container);
            RECT overlap{};
            if (IntersectRect(&overlap, &rect, &other))
                problems.push_back("overlapping: " + name(children[i]) + " and " + name(children[j]));
        }
    }
    return problems;
}

TEST(OptionsForm, EveryPageFitsAtTwoDpis) {
    FillDefaultCatalogueIfEmpty();
    // In the reference language's font, as the program shows the dialog.
    ASSERT_TRUE(LoadLanguageFile(L"vx_en.int"));
    // The destructor clears the loaded language even when an ASSERT leaves the test early, so
    // later tests do not run in it.
    struct Forget {
        ~Forget() { CurrentLanguage().lines.clear(); }
    } forget;
    const char* sheets[] = {"tsGeneral", "tsDisks", "tsColors", "tsSticker", "tsTools", "tsNotifications"};
    for (const UINT dpi : {96u, 144u}) {
        auto form = CreateOptionsForm(nullptr, dpi);
        ASSERT_NE(form, nullptr);
        // The count is six; the message names the tab that must not be there.
        EXPECT_EQ(SendMessageW(form->ControlHandle("pcOptions"), TCM_GETITEMCOUNT, 0, 0), 6) << "Pie View has no tab";
        // The form is shown because IsWindowVisible on its controls is false while it is hidden.
        // It is moved on screen so the screenshot has content.
        SetWindowPos(form->Handle(), HWND_TOP, 20, 20, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
        for (size_t page = 0; page < std::size(sheets); ++page) {
            form->ShowPage("pcOptions", page);
            // Pumping lets the page switch and painting finish before measuring and taking the
            // screenshot.
            e2e::PumpMessages();
            for (const auto& problem : LayoutProblems(form->ControlHandle(sheets[page])))
                ADD_FAILURE() << sheets[page] << " at " << dpi << " DPI: " << problem;
            // The + 2 skips the two-letter "ts" prefix, so "tsGeneral" at 96 DPI is saved as
            // "options-General-96dpi".
            e2e::SaveWindowScreenshot(L"options-" + std::wstring(sheets[page] + 2, sheets[page] + strlen(sheets[page])) +
                                          L"-" + std::to_wstring(dpi) + L"dpi",
                                      form->Handle());
        }
        // The form's own children, such as the tab control and the buttons, are checked the same
        // way.
        for (const auto& problem : LayoutProblems(form->Handle()))
            ADD_FAILURE() << "the dialog at " << dpi << " DPI: " << problem;
        // Every tab is shown whole: no scroll arrows.
        RECT last{};
        // Index 5 is the last of the six tabs. If its right edge fits the tab control's client
        // area, all tabs fit.
        TabCtrl_GetItemRect(form->ControlHandle("pcOptions"), 5, &last);
        RECT tabs{};
        GetClientRect(form->ControlHandle("pcOptions"), &tabs);
        EXPECT_LE(last.right, tabs.right) << dpi << " DPI";
    }
}

TEST(OptionsForm, EveryBoundControlIsInTheFormOfTheKindItsRowReads) {
    std::map<std::string, ControlSpec> form;
    // Controls are keyed by name; if a name repeats, the later entry wins.
    for (const auto& control : OptionsFormSpec().controls) form[control.name] = control;
    const auto kindOf = [&](const char* name) {
        const auto found = form.find(name);
        // A missing control yields an empty optional, which compares unequal to every kind and so
        // fails the expectation.
        return found == form.end() ? std::optional<ControlKind>() : found->second.kind;
    };
    const std::map<BindingKind, ControlKind> expected = {
        {BindingKind::Check, ControlKind::CheckBox},       {BindingKind::Number, ControlKind::Edit},
        {BindingKind::ComboIndex, ControlKind::ComboList}, {BindingKind::Colour, ControlKind::Button},
        {BindingKind::HotKey, ControlKind::HotKey},        {BindingKind::Opacity, ControlKind::TrackBar},
    };
    for (const auto& binding : OptionsBindings()) {
        SCOPED_TRACE(binding.control);
        // expected.at throws for a binding kind missing from the table, and gtest reports that as
        // a failure.
        EXPECT_EQ(kindOf(binding.control), expected.at(binding.kind));
        if (binding.kind == BindingKind::Number) {
            EXPECT_EQ(kindOf(binding.partner), ControlKind::UpDown);
            // The range the edit shows within is the up-down's own, unless a unit list sets it.
            if (!binding.rangeBy && form.count(binding.partner)) {
                EXPECT_EQ(form[binding.partner].minimum, binding.minimum);
                EXPECT_EQ(form[binding.partner].maximum, binding.maximum);
            }
        }
        if (binding.kind == BindingKind::Colour) {
            EXPECT_EQ(kindOf(binding.partner), ControlKind::Panel);
        }
    }
    // A check box, edit, hot key or track bar left out of the table would never enable Apply
    // nor reach the settings.
    for (const auto& [name, control] : form) {
        const ControlKind kind = control.kind;
        // Combo lists and colour buttons are not checked here; only these four kinds must have a
        // binding.
        if (kind == ControlKind::CheckBox || kind == ControlKind::Edit || kind == ControlKind::HotKey ||
            kind == ControlKind::TrackBar) {
            EXPECT_NE(FindOptionsBinding(name), nullptr) << name << " is not bound";
        }
    }
}

// A control of the open dialog by its name: the toolkit numbers controls in table order from 1000.
HWND DialogItem(HWND dialog, const std::string& name) {
    const auto& controls = OptionsFormSpec().controls;
    int id = -1;
    for (size_t i = 0; i < controls.size(); ++i) {
        // Ids are 1000 plus the table index. A missing name keeps id -1, and a repeated name takes
        // its last index.
        if (controls[i].name == name) id = static_cast<int>(1000 + i);
    }
    return DescendantWithId(dialog, id);
}

// Shows the dialog and runs `script` on it from inside its modal loop; closing it is left to the
// script, and a script that leaves it open has it closed after.
bool RunOptionsDialog(const OptionsDialogContext& context, const std::function<void(HWND dialog)>& script) {
    // The timer callback is a captureless lambda converted to a TIMERPROC, so it reaches the
    // script through this static pointer.
    static const std::function<void(HWND)>* pending = nullptr;
    pending = &script;
    // This is a thread timer with no window, firing every 50 ms. Its callback runs when the
    // dialog's modal loop dispatches the WM_TIMER message.
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
        HWND dialog = FindWindowW(L"TdlgOptions", nullptr);
        // The callback waits until the dialog exists and is visible. A cleared pending pointer
        // means the script has already been run once.
        if (!dialog || !IsWindowVisible(dialog) || !pending) return;
        // The timer is killed and pending cleared before the script runs, so a message loop inside
        // the script cannot start it a second time.
        KillTimer(nullptr, id);
        const auto* run = pending;
        pending = nullptr;
        (*run)(dialog);
        PostMessageW(dialog, WM_CLOSE, 0, 0);
    });
    ConditionList conditions;
    const bool ok = ShowOptionsDialog(nullptr, OptionsPage::General, conditions, context);
    // If the dialog closed before the timer fired, the timer is still alive here. The pointer is
    // cleared so that no later call sees this finished script.
    KillTimer(nullptr, timer);
    pending = nullptr;
    return ok;
}

TEST(OptionsDialog, ChangesEnableApplyAsEachControlSaysAndApplyStoresThem) {
    FillDefaultCatalogueIfEmpty();
    Options options;
    MemoryRegistry settings;
    std::vector<ApplyEffects> applied;
    OptionsDialogContext context;
    context.options = &options;
    context.settings = &settings;
    // One ApplyEffects is recorded per Apply, so a step can check both the count and whether the
    // looks changed.
    context.applied = [&](const ApplyEffects& effects) { applied.push_back(effects); };

    const bool ok = RunOptionsDialog(context, [&](HWND dialog) {
        const auto item = [&](const char* name) { return DialogItem(dialog, name); };
        // WM_COMMAND is sent with the control's id and handle, as the control itself would send
        // it, because setting its state by message does not notify the dialog.
        const auto notify = [&](const char* name, WORD code) {
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(item(name)), code),
                         reinterpret_cast<LPARAM>(item(name)));
        };
        const auto type = [&](const char* edit, const wchar_t* text) { SetWindowTextW(item(edit), text); };
        const auto click = [&](const char* box) {
            SendMessageW(item(box), BM_SETCHECK,
                         SendMessageW(item(box), BM_GETCHECK, 0, 0) == BST_CHECKED ? 0 : 1, 0);
            notify(box, BN_CLICKED);
        };
        const auto slide = [&](int position) {
            SendMessageW(item("tbTransparency"), TBM_SETPOS, TRUE, position);
            // TBM_SETPOS does not notify the parent, so the WM_HSCROLL a user's drag would send is
            // sent by hand.
            SendMessageW(dialog, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, position),
                         reinterpret_cast<LPARAM>(item("tbTransparency")));
        };
        ASSERT_FALSE(IsWindowEnabled(item("btnApply"))) << "nothing changed at opening";

        struct Step {
            const char* what;
            std::function<void()> act;
            bool enablesApply;
            bool looks;
            std::function<bool()> stored;
        };
        // Retyping the stored value or sliding back to the same position leaves Apply disabled, so
        // changes are compared with stored values. Sliding to 30 stores a Transparency of 70,
        // which is 100 minus the position.
        const Step steps[] = {
            {"the stored interval typed again", [&] { type("edtUpdate", L"10"); }, false, false, {}},
            {"another interval", [&] { type("edtUpdate", L"25"); }, true, false,
             [&] { return options.UpdateInterval == 25; }},
            {"the track bar where it was", [&] { slide(0); }, false, false, {}},
            {"the track bar moved", [&] { slide(30); }, true, false,
             [&] { return options.Transparency == 70; }},
            {"the sticker's headers", [&] { click("cbHeaders"); }, true, true,
             [&] { return !options.StickerShowCols; }},
            {"the sticker's font size unchanged", [&] { type("edtStickerFont", L"9"); }, false, false, {}},
            {"another sticker font size", [&] { type("edtStickerFont", L"12"); }, true, true,
             [&] { return options.StickerFontSize == 12; }},
            {"a plain check box", [&] { click("cbCloseVX"); }, true, false, [&] { return !options.CloseVX; }},
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(step.what);
            const size_t before = applied.size();
            step.act();
            // After each enabling step, Apply is clicked. It must store the change and then
            // disable itself again.
            EXPECT_EQ(IsWindowEnabled(item("btnApply")) != FALSE, step.enablesApply);
            if (!step.enablesApply) continue;
            notify("btnApply", BN_CLICKED);
            ASSERT_EQ(applied.size(), before + 1);
            EXPECT_EQ(applied.back().looksChanged, step.looks);
            EXPECT_TRUE(step.stored());
            EXPECT_FALSE(IsWindowEnabled(item("btnApply")));
        }

        // The warning rows follow their check box; a row's unit sets its limit's range.
        EXPECT_FALSE(IsWindowEnabled(item("edtMedium")));
        click("cbUseColors");
        EXPECT_TRUE(IsWindowEnabled(item("edtMedium")));
        EXPECT_TRUE(IsWindowEnabled(item("pnlLow")));
        int low = 0, high = 0;
        SendMessageW(item("udMedium"), UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
                     reinterpret_cast<LPARAM>(&high));
        // With unit index 0 the range top is 100. Selecting index 1 raises it to 32767, so the 500
        // typed next is in range.
        EXPECT_EQ(high, 100) << "Percent";
        SendMessageW(item("cbMedium"), CB_SETCURSEL, 1, 0);
        notify("cbMedium", CBN_SELCHANGE);
        SendMessageW(item("udMedium"), UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
                     reinterpret_cast<LPARAM>(&high));
        EXPECT_EQ(high, 32767) << "Megabytes";
        type("edtMedium", L"500");
        // OK closes the dialog and stores the values. The WM_CLOSE posted after the script then
        // finds no dialog.
        notify("btnOK", BN_CLICKED);
    });
    EXPECT_TRUE(ok);
    EXPECT_TRUE(options.UseColors);
    EXPECT_EQ(options.BarUnits1, 1);
    EXPECT_EQ(options.BarLimit1, 500);
    // The interval from the first Apply survives the later OK, so OK does not revert earlier
    // applied values.
    EXPECT_EQ(options.UpdateInterval, 25) << "kept from the first Apply";
}

}  // namespace
}  // namespace vx
