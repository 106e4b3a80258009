// The dialogs the main window opens; whether one may open is the controller's.
#include "mainwindow/main_form_win.h"

#include "disks/drive_list.h"
#include "mainwindow/drive_info_win.h"
#include "mainwindow/main_messages.h"
#include "notify/smtp_settings_win.h"
#include "options/click_through_confirm_win.h"
#include "scan/scan_wizard_win.h"
#include "ui/combo_win.h"

namespace vx {

// Builds a new context on each call. The drive list is taken as it stands at that moment. The
// lambdas capture this and read the form's state only when the editor calls them, so the context
// must not outlive the form.
ConditionEditorContext TMainForm::EditorContext() {
    ConditionEditorContext context;
    context.settings = &controller_.Storage();
    context.drives = driveList_->Drives();
    // The drive kind is passed to GetDisplayName as a plain int, together with the volumes the
    // form holds.
    context.displayName = [this](const DriveRecord& drive) {
        return GetDisplayName(*volumes_, drive.Name, static_cast<int>(drive.kind));
    };
    context.format = numberFormat_;
    // Reads the server setting at the moment the editor asks. A server entered through
    // openSmtpSettings during the same edit is therefore seen at once.
    context.smtpServerSet = [this] { return !Settings().SMTPSrv.empty(); };
    context.openSmtpSettings = [this](HWND opener) { OpenSmtpSettings(opener); };
    return context;
}

// Returns EditCondition's answer unchanged. The editor is parented to the main window and gets a
// freshly built context.
bool TMainForm::EditNewCondition(TCondition& condition) {
    return EditCondition(Handle(), condition, EditorContext());
}

bool TMainForm::ShowOptions(OptionsStart page, ConditionList& conditions) {
    OptionsDialogContext context;
    context.options = &Settings();
    context.settings = &controller_.Storage();
    // Here drives is a callable rather than a snapshot. Options reads the list each time it asks,
    // so the list it sees also reflects changes that addFolder causes through the controller.
    context.drives = [this] { return driveList_->Drives(); };
    context.displayName = [this](const DriveRecord& drive) {
        return GetDisplayName(*volumes_, drive.Name, static_cast<int>(drive.kind));
    };
    context.addFolder = [this](const std::string& path) { controller_.AddFolder(path); };
    context.applied = [this](const ApplyEffects& effects) { controller_.OptionsApplied(effects); };
    context.setClickThrough = [this](bool on) { controller_.ShowClickThrough(on); };
    context.clickThroughAnswered = [this](bool accepted) { controller_.ClickThroughAnswered(accepted); };
    context.confirmationShown = [this](bool open) {
        if (square_) square_->SetBlinking(open);
    };
    context.unregisterHotKeys = [this] { UnregisterHotKeys(); };
    // Drops this window's hot keys before the controller registers them again, so registration
    // starts with none held.
    context.registerHotKeys = [this] {
        UnregisterHotKeys();
        controller_.RegisterHotKeys(false, true);
    };
    context.openSmtpSettings = [this](HWND opener) { OpenSmtpSettings(opener); };
    // Posted rather than called. The restart runs from the message loop once the dialog has
    // returned, through OnRestart and the controller.
    context.resetAllOptions = [this] { PostMessageW(Handle(), UM_RESTART, 0, 0); };
    context.conditionEditor = EditorContext();
    context.format = numberFormat_;
    // Any start page other than Notifications opens the dialog at General.
    const OptionsPage first =
        page == OptionsStart::Notifications ? OptionsPage::Notifications : OptionsPage::General;
    const bool accepted = ShowOptionsDialog(Handle(), first, conditions, context);
    // Not while the dialog, which the window owns, is still open.
    if (mirroringChanged_) {
        mirroringChanged_ = false;
        PostMessageW(Handle(), UM_RECREATE_WINDOW, 0, 0);
    }
    return accepted;
}

void TMainForm::ShowTips() {
    // Does nothing when no tips callback is set.
    if (upperWindows_.showTips) upperWindows_.showTips(Handle(), controller_.Storage(), Settings());
}

void TMainForm::ShowAbout() {
    if (upperWindows_.showAbout) upperWindows_.showAbout(Handle());
}

void TMainForm::ShowDriveInfo(const std::string& name, const std::optional<DriveRecord>& record) {
    // An empty text means there is no estimate. The info row is then left out, not shown blank.
    const std::string left = TimeUntilFullText(name);
    ShowDriveInformation(
        Handle(), name, record, Settings().ShowIn,
        left.empty() ? std::nullopt : std::optional<InfoRow>(InfoRow{CurrentTrendTexts().fullIn, left}));
}

// The wizard tells its progress in the tip of the program's tray icon.
void TMainForm::ShowScanWizard(ScanKind kind) {
    ScanWizardContext context;
    context.options = &Settings();
    context.drives = driveList_->Drives();
    context.volumes = volumes_.get();
    context.format = numberFormat_;
    context.mainWindow = Handle();
    context.mainCaption = WindowTextOf(Handle());
    context.setTrayTip = [this](const std::string& tip) {
        if (trayIcon_) trayIcon_->SetTip(tip);
    };
    // The context is moved into the wizard. Its tray tip callback does nothing once the form has
    // no tray icon.
    RunScanWizard(Handle(), kind, std::move(context));
}

// The square blinks while the question shows.
bool TMainForm::AskClickThrough() {
    return ConfirmClickThrough(controller_.Storage(), Handle(), [this](bool open) {
        if (square_) square_->SetBlinking(open);
    });
}

// Modal to the dialog that asked for it: the editor or Options cannot be used, nor its OK pressed
// again, while the settings are open.
void TMainForm::OpenSmtpSettings(HWND opener) {
    Options& options = Settings();
    SmtpSettings smtp = SmtpSettingsOf(options);
    // On cancel the options are left untouched. With a null opener the main window owns the
    // dialog. Only after OK are the five SMTP fields written back, and the password stored is the
    // settings' stored form.
    if (!EditSmtpSettings(opener ? opener : Handle(), smtp)) return;
    options.SMTPSrv = smtp.server;
    options.SMTPLogin = smtp.login;
    options.SMTPPassword = smtp.storedPassword;
    options.SMTPAuth = smtp.authenticate;
    options.SMTPAllowUntrusted = smtp.allowUntrusted;
}

}  // namespace vx
