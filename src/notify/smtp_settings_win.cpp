/*
 * Builds the advanced settings dialog from a table of controls and runs it modally to edit SMTP
 * settings. EditSmtpSettings fills the controls from the given settings and from the servers
 * imported from the current user's registry. It keeps the login fields enabled only while
 * authentication is checked, and reads the controls back into settings for both the test mail and
 * OK. The caller's settings change only when the dialog ends with OK.
 */
#include "notify/smtp_settings_win.h"

#include "core/utf.h"
#include "intl/catalogue.h"
#include "notify/condition.h"
#include "notify/mail_accounts.h"
#include "notify/nibble.h"
#include "platform/win/registry_win.h"
#include "ui/combo_win.h"
#include "ui/input_query_win.h"
#include "ui/mirroring_win.h"

namespace vx {

namespace {

// The controls are found later by name, so these names must match the ones EditSmtpSettings looks
// up.
FormSpec SettingsDesign() {
    FormSpec design;
    design.name = "dlgAdvanced";
    design.className = "TdlgAdvanced";
    design.caption = "Advanced settings";
    design.clientWidth = 420;
    design.clientHeight = 330;
    design.controls = {
        {.kind = ControlKind::Label, .name = "lblHeader", .bounds = {12, 10, 396, 16},
         .caption = "Settings for e-mail and ICQ notifications"},
        {.kind = ControlKind::Label, .name = "lblInfo", .bounds = {12, 32, 396, 44},
         .caption = "Vantorix sends e-mail and ICQ notifications using the selected SMTP server. Incorrect SMTP server "
                    "settings disables e-mail and ICQ notifications. "},
        {.kind = ControlKind::Label, .name = "lblSMTP", .bounds = {12, 84, 396, 16}, .caption = "&SMTP server address:"},
        {.kind = ControlKind::ComboEdit, .name = "cbSMTP", .bounds = {12, 104, 396, 200}},
        {.kind = ControlKind::CheckBox, .name = "cbAuthentication", .bounds = {12, 138, 396, 20},
         .caption = "Enable &authentication"},
        {.kind = ControlKind::Label, .name = "lblUsername", .bounds = {30, 166, 90, 16}, .caption = "&Username:"},
        {.kind = ControlKind::Edit, .name = "edUsername", .bounds = {124, 162, 284, 22}},
        {.kind = ControlKind::Label, .name = "lblPassword", .bounds = {30, 194, 90, 16}, .caption = "&Password:"},
        {.kind = ControlKind::Edit, .name = "edPassword", .bounds = {124, 190, 284, 22}, .password = true},
        {.kind = ControlKind::Label, .name = "lblPasswordInfo", .bounds = {12, 220, 396, 30},
         .caption = "Some SMTP servers may require authentication. Please note that the password is stored in the "
                    "registry using a simple encryption algorithm."},
        {.kind = ControlKind::CheckBox, .name = "cbAllowUntrusted", .bounds = {12, 256, 396, 20},
         .caption = "Accept a server &certificate that is not trusted"},
        {.kind = ControlKind::Button, .name = "btnTest", .bounds = {12, 292, 100, 26}, .caption = "Test email"},
        {.kind = ControlKind::Button, .name = "btnOK", .bounds = {234, 292, 84, 26}, .caption = "OK"},
        {.kind = ControlKind::Button, .name = "btnCancel", .bounds = {324, 292, 84, 26}, .caption = "Cancel"},
    };
    return design;
}

}  // namespace

std::unique_ptr<Form> CreateSmtpSettingsForm(HWND owner) {
    return Form::Create(SettingsDesign(), owner);
}

bool EditSmtpSettings(HWND owner, SmtpSettings& settings) {
    // A second call while the dialog is open returns false at once instead of opening another
    // copy.
    static bool open = false;
    if (open) return false;
    auto form = CreateSmtpSettingsForm(owner);
    if (!form) return false;
    open = true;
    const auto item = [&form](const char* name) { return form->ControlHandle(name); };
    WinRegistry user(Hive::CurrentUser);
    SetComboItems(item("cbSMTP"), ImportedSmtpServers(user));
    SetWindowTextOf(item("cbSMTP"), settings.server);
    SetChecked(item("cbAuthentication"), settings.authenticate);
    SetWindowTextOf(item("edUsername"), settings.login);
    // The edit shows the clear password; current() turns it back into the stored form.
    SetWindowTextOf(item("edPassword"), ClearPassword(settings.storedPassword));
    SetChecked(item("cbAllowUntrusted"), settings.allowUntrusted);
    const auto followLogin = [&] {
        const bool on = IsChecked(item("cbAuthentication"));
        for (const char* name : {"lblUsername", "edUsername", "lblPassword", "edPassword"}) EnableWindow(item(name), on);
    };
    // Called once so that the initial check state sets the login fields before the dialog shows.
    followLogin();
    // Reads the unsaved values the controls show now, in the field order of SmtpSettings.
    const auto current = [&] {
        return SmtpSettings{WindowTextOf(item("cbSMTP")), WindowTextOf(item("edUsername")),
                            StoredPassword(WindowTextOf(item("edPassword"))), IsChecked(item("cbAuthentication")),
                            IsChecked(item("cbAllowUntrusted"))};
    };
    form->onCommand = [&](const std::string& name) {
        if (name == "cbAuthentication") followLogin();
        if (name == "btnOK") form->EndModal(IDOK);
        if (name == "btnCancel") form->EndModal(IDCANCEL);
        if (name == "btnTest") {
            // Cancelling the prompt or leaving it empty sends nothing.
            const auto address = InputQuery(form->Handle(), CatalogueText(kEntryTestMailTitle), CatalogueText(kEntryTestMailPrompt));
            if (!address || address->empty()) return;
            // The test uses the values on screen, not the saved ones. SendNtfMail already shows
            // the failure boxes, owned by the dialog, so only success needs a box here.
            if (SendNtfMail(current(), *address, kWayEmail, CatalogueText(kEntryTestMailBody), form->Handle())) {
                const std::wstring sent = Widen(CatalogueText(kEntryTestMailSent));
                MessageBoxInReadingOrder(form->Handle(), sent.c_str(), L"Vantorix", MB_OK);
            }
        }
    };
    const bool accepted = form->ShowModal() == IDOK;
    // Cancel leaves the caller's settings untouched.
    if (accepted) settings = current();
    // Cleared after the modal loop, so the dialog can be opened again.
    open = false;
    return accepted;
}

}  // namespace vx
