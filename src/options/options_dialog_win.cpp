/*
 * A modal Options dialog that ties one form to the bound controls and five page objects. Run
 * installs the form's handlers, then Create and Show load every control from the settings with
 * loading_ set, and the form then runs modally. While loading_ is set, change tracking is off.
 * Afterwards, changes arrive through OnCommand, OnMessage and OnNotify, and each one that counts
 * calls Changed to enable Apply. The pages report through host_, whose two callbacks set Apply and
 * looksChanged_. Apply gathers Values from bound_ and the pages into ApplyDialogValues and passes
 * the effects to the main window.
 */
#include "options/options_dialog_win.h"

#include <commctrl.h>

#include <algorithm>
#include <optional>

#include "intl/catalogue.h"
#include "options/options_bindings_win.h"
#include "options/options_drives_page_win.h"
#include "options/options_form_win.h"
#include "options/options_general_page_win.h"
#include "options/options_notifications_page_win.h"
#include "options/options_page_win.h"
#include "options/options_swatches_win.h"
#include "options/options_tools_page_win.h"
#include "platform/win/startup_shortcut_win.h"
#include "ui/dialogs_win.h"
#include "ui/help_win.h"

namespace vx {

namespace {

constexpr const char* kApply = "btnApply";

class OptionsDialog {
public:
    // Members are built in declaration order, so host_ exists before the pages that take it, and
    // bound_ exists before swatches_, which uses it.
    OptionsDialog(Form& form, HWND owner, OptionsPage page, ConditionList& conditions,
                  const OptionsDialogContext& context)
        : form_(form),
          owner_(owner),
          page_(page),
          callerConditions_(conditions),
          context_(context),
          host_{form, owner, context, [this] { Changed(); }, [this] { looksChanged_ = true; }},
          bound_(form),
          swatches_(host_, bound_),
          general_(host_),
          drives_(host_),
          tools_(host_),
          notifications_(host_, conditions) {}

    // Shows the dialog until it closes; true after OK.
    bool Run() {
        // The handlers are installed before Create and Show, so notifications raised while loading
        // reach OnMessage, where loading_ turns them away.
        form_.onCommand = [this](const std::string& name) { OnCommand(name); };
        form_.onMessage = [this](UINT message, WPARAM wParam, LPARAM lParam) {
            return OnMessage(message, wParam, lParam);
        };
        form_.onNotify = [this](const std::string& control, NMHDR* header) {
            return OnNotify(control, header);
        };
        Create();
        Show();
        CentreOnOwnersMonitor();
        const int result = form_.ShowModal();
        if (result == IDOK) {
            // Only after OK does the caller's condition list become the notification page's
            // copies; Cancel leaves it untouched.
            callerConditions_ = notifications_.Conditions();
        } else {
            // Cancel: the mode as stored, the hot keys as they were.
            if (context_.setClickThrough) context_.setClickThrough(Current().ClickThrough);
            if (context_.registerHotKeys) context_.registerHotKeys();
        }
        // The subclassing by the swatches and the drive list is removed here, before the form is
        // destroyed.
        swatches_.Detach();
        drives_.Detach();
        return result == IDOK;
    }

    bool ResetRequested() const { return resetRequested_; }

private:
    Options& Current() const { return *context_.options; }

    void CentreOnOwnersMonitor() {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof(monitor);
        // The dialog is centred on the owner's monitor, or on its own monitor when it has no
        // owner.
        GetMonitorInfoW(MonitorFromWindow(owner_ ? owner_ : form_.Handle(), MONITOR_DEFAULTTONEAREST),
                        &monitor);
        RECT rect{};
        GetWindowRect(form_.Handle(), &rect);
        const RECT& work = monitor.rcWork;
        // For example, a work area from 0 to 1920 and a dialog 600 wide give a left edge of 660.
        // The max below keeps a dialog wider than the work area at the area's left edge.
        const int left = work.left + ((work.right - work.left) - (rect.right - rect.left)) / 2;
        const int top = work.top + ((work.bottom - work.top) - (rect.bottom - rect.top)) / 2;
        SetWindowPos(form_.Handle(), nullptr, std::max(left, static_cast<int>(work.left)),
                     std::max(top, static_cast<int>(work.top)), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // Opening, at creation.
    void Create() {
        form_.ShowPage("pcOptions", static_cast<size_t>(page_));
        bound_.FillLists();
        // The program's hot keys stay unregistered while the dialog is open.
        if (context_.unregisterHotKeys) context_.unregisterHotKeys();
        swatches_.Attach();
        bound_.Prepare();
    }

    // At showing: every control from its setting, then the lists of the first showing.
    void Show() {
        // loading_ makes Changed and the WM_COMMAND handling ignore the EN_CHANGE and
        // CBN_SELCHANGE notifications that filling the controls raises.
        loading_ = true;
        Options& o = Current();
        // The startup check shows whether the shortcut really exists, not the stored value.
        o.LoadAtStartup = StartupShortcutExists();
        bound_.Show(o);
        swatches_.Show(o);
        tools_.Show(o);
        general_.FillLanguages();
        drives_.Show();
        notifications_.Fill();
        // Apply starts disabled, because nothing has changed yet.
        EnableWindow(form_.ControlHandle(kApply), FALSE);
        loading_ = false;
    }

    // The bound controls are collected first, then each page adds its own values, and
    // looksChanged_ tells the main window to redraw.
    OptionsDialogValues Values() const {
        OptionsDialogValues values;
        bound_.Collect(Current(), values);
        values.tools = tools_.Rows();
        values.language = general_.SelectedLanguage();
        values.drives = drives_.Rows();
        values.removedFolders = drives_.RemovedFolders();
        values.looksChanged = looksChanged_;
        values.pieLabelFont = swatches_.PieFont();
        return values;
    }

    void Apply() {
        const auto effects = ApplyDialogValues(Current(), Values());
        drives_.Applied();
        // looksChanged_ is cleared so the next Apply reports only later changes of look.
        looksChanged_ = false;
        if (context_.applied) context_.applied(effects);
        // The language may have changed: the dialog was translated with the main window.
        if (effects.languageChanged) {
            // The lists get their rows in the new language, keeping the chosen rows.
            bound_.FillLists();
            notifications_.Fill();
        }
        // The start-up shortcut as it now is.
        bound_.Show(*FindOptionsBinding(&Options::LoadAtStartup), Current());
        EnableWindow(form_.ControlHandle(kApply), FALSE);
    }

    void ResetAllOptions() {
        if (ShowMessage(form_.Handle(), CatalogueText(kEntryConfirmResetAllSettings),
                        MB_ICONQUESTION | MB_YESNO) != IDYES)
            return;
        // The whole settings key is deleted. The dialog then ends with IDCANCEL, so Run takes the
        // Cancel path, and ShowOptionsDialog calls resetAllOptions once the form is gone.
        context_.settings->DeleteKeyTree(kSettingsKey);
        resetRequested_ = true;
        form_.EndModal(IDCANCEL);
    }

    void OnCommand(const std::string& name) {
        if (name == "btnOK") {
            Apply();
            form_.EndModal(IDOK);
        } else if (name == "btnCancel") {
            form_.EndModal(IDCANCEL);
        } else if (name == kApply) {
            Apply();
        } else if (name == "btnHelp") {
            OpenHelpTopic(form_.Handle(), "options");
        } else if (!drives_.OnCommand(name) && !swatches_.OnCommand(name) && !tools_.OnCommand(name)) {
            notifications_.OnCommand(name);
        }
    }

    // Changes of the bound controls, which the toolkit does not name as commands, and the keys
    // that end the dialog.
    std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
        // A WM_COMMAND with no control handle and IDOK or IDCANCEL comes from Enter or Esc. The
        // tools page may take the key first; otherwise the key acts as the OK or Cancel button.
        if (message == WM_COMMAND && lParam == 0 && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
            if (!tools_.TakeDialogKey(LOWORD(wParam)))
                OnCommand(LOWORD(wParam) == IDOK ? "btnOK" : "btnCancel");
            return 0;
        }
        if (message == WM_HELP) {
            OpenHelpTopic(form_.Handle(), "options");
            return TRUE;
        }
        if (message == WM_HSCROLL) {
            // lParam is the track bar's handle. Apply is enabled only when the position differs
            // from the stored setting, and the message still goes on to default handling.
            const OptionsBinding* binding = bound_.Find(reinterpret_cast<HWND>(lParam));
            if (binding && binding->kind == BindingKind::Opacity &&
                DiffersFromSetting(*binding, bound_.Read(*binding), Current()))
                Changed();
            return std::nullopt;
        }
        // Every other WM_COMMAND raised while loading is ignored.
        if (message != WM_COMMAND || loading_) return std::nullopt;
        const OptionsBinding* binding = bound_.Find(reinterpret_cast<HWND>(lParam));
        const WORD code = HIWORD(wParam);
        if (code == BN_CLICKED && binding && binding->kind == BindingKind::Check) {
            CheckClicked(*binding);
        } else if (code == CBN_SELCHANGE) {
            if (binding) bound_.FollowList(*binding);
            Changed();
        } else if (code == EN_CHANGE && binding) {
            // An edit change enables Apply only for a WhenDiffers binding that now differs from
            // its setting, but the binding's swatches are redrawn on every change.
            if (binding->change == ChangeRule::WhenDiffers &&
                DiffersFromSetting(*binding, bound_.Read(*binding), Current())) {
                if (binding->looks) looksChanged_ = true;
                Changed();
            }
            bound_.Repaint(*binding);
        }
        return std::nullopt;
    }

    void CheckClicked(const OptionsBinding& check) {
        // A ByPage check goes to the general page, which asks its question and enables Apply
        // itself if it needs to.
        if (check.change == ChangeRule::ByPage) {
            general_.OnClicked(check.control);
            return;
        }
        bound_.FollowCheck(check);
        if (check.looks) looksChanged_ = true;
        Changed();
    }

    std::optional<LRESULT> OnNotify(const std::string& control, NMHDR* header) {
        // The reset link acts on a click or on Enter.
        if (control == "lblResetOptions" && (header->code == NM_CLICK || header->code == NM_RETURN)) {
            ResetAllOptions();
            return 0;
        }
        // The first page that answers with a value ends the search.
        if (auto result = drives_.OnNotify(control, header)) return result;
        if (auto result = tools_.OnNotify(control, header)) return result;
        return notifications_.OnNotify(control, header);
    }

    void Changed() {
        if (!loading_) EnableWindow(form_.ControlHandle(kApply), TRUE);
    }

    Form& form_;
    HWND owner_;
    OptionsPage page_;
    ConditionList& callerConditions_;
    const OptionsDialogContext& context_;
    OptionsPageHost host_;
    BoundControls bound_;
    OptionsSwatches swatches_;
    OptionsGeneralPage general_;
    OptionsDrivesPage drives_;
    OptionsToolsPage tools_;
    OptionsNotificationsPage notifications_;
    bool looksChanged_ = false;
    bool loading_ = false;
    bool resetRequested_ = false;
};

}  // namespace

std::unique_ptr<Form> CreateOptionsForm(HWND owner, UINT dpi) {
    return Form::Create(OptionsFormSpec(), owner, dpi);
}

bool ShowOptionsDialog(HWND owner, OptionsPage page, ConditionList& conditions,
                       const OptionsDialogContext& context) {
    // Without both the settings and the registry the dialog is not shown, and the result is false.
    if (!context.options || !context.settings) return false;
    auto form = CreateOptionsForm(owner);
    if (!form) return false;
    OptionsDialog dialog(*form, owner, page, conditions, context);
    const bool ok = dialog.Run();
    // The form goes while the dialog that answers its messages is still there.
    form.reset();
    // The reset callback runs only after the form is destroyed, and only when the user confirmed
    // the reset.
    if (dialog.ResetRequested() && context.resetAllOptions) context.resetAllOptions();
    return ok;
}

}  // namespace vx
