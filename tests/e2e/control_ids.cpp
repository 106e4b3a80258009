/*
 * Gives the tests a control's Win32 id by its component name. The id comes from building the same
 * dialog inside the test process and reading each control's handle. ControlIdOf builds each dialog
 * at most once and keeps its name-to-id map for the rest of the process. ControlIn then uses that
 * id to find the matching control under a live dialog of the program.
 */
#include "control_ids.h"

#include <map>
#include <memory>

#include "auxiliary/about_win.h"
#include "auxiliary/initial_view_win.h"
#include "auxiliary/tips_win.h"
#include "child_window_win.h"
#include "install/install_wizard_win.h"
#include "notify/condition_editor_win.h"
#include "notify/smtp_settings_win.h"
#include "options/options_dialog_win.h"
#include "scan/results_form.h"
#include "scan/scan_wizard_form_win.h"

namespace vx::e2e {

namespace {

// Each dialog is created with no owner; a Dialog value that is not listed here gives nullptr.
std::unique_ptr<Form> Build(Dialog form) {
    switch (form) {
        case Dialog::Options:
            return CreateOptionsForm(nullptr);
        case Dialog::ConditionEditor:
            return CreateConditionEditorForm(nullptr);
        case Dialog::SmtpSettings:
            return CreateSmtpSettingsForm(nullptr);
        case Dialog::Results:
            return Form::Create(ResultsFormSpec(), nullptr);
        case Dialog::ScanWizard:
            return CreateScanWizardForm(nullptr);
        case Dialog::TempMasks:
            return CreateTempMasksForm(nullptr);
        case Dialog::Install:
            return CreateInstallWizardForm(nullptr);
        case Dialog::Tips:
            return CreateTipsForm(nullptr);
        case Dialog::About:
            return CreateAboutForm(nullptr);
        case Dialog::Initial:
            return CreateInitialViewForm(nullptr);
    }
    return nullptr;
}

// Every control's id by name, from one building of the dialog. The window goes at once: a hidden
// window of the program's class in this process would be found by the tests' window searches.
std::map<std::string, int> IdsOf(Dialog form) {
    std::map<std::string, int> ids;
    const auto built = Build(form);
    // A dialog that cannot be built gives an empty map, so every name in it maps to 0.
    if (!built) return ids;
    for (const Component* component : built->OwnedComponents()) {
        // Only components that have a window get an id; all other components are left out.
        if (HWND control = built->ControlHandle(component->Name()))
            ids[component->Name()] = GetDlgCtrlID(control);
    }
    return ids;
}

}  // namespace

int ControlIdOf(Dialog form, const std::string& name) {
    // This cache lasts for the whole process, so each dialog is built at most once, even when the
    // result is empty.
    static std::map<Dialog, std::map<std::string, int>> known;
    auto dialog = known.find(form);
    if (dialog == known.end()) dialog = known.emplace(form, IdsOf(form)).first;
    const auto id = dialog->second.find(name);
    return id == dialog->second.end() ? 0 : id->second;
}

HWND ControlIn(HWND dialog, Dialog form, const std::string& name) {
    const int id = ControlIdOf(form, name);
    // An unknown name gives nullptr, and id 0 is never searched for.
    return id == 0 ? nullptr : DescendantWithId(dialog, id);
}

}  // namespace vx::e2e
