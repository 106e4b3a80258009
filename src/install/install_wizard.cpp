/*
 * Drives the install wizard as a page state machine over an InstallWizardHost, which owns the
 * window and does the work. Next and Back move page_, Enter runs each page's side effects, and
 * UpdateButtons rebuilds the caption and buttons from page_, accepted_ and silent_ after every
 * move. In silent mode each page re-arms the host's timer, so repeated Next calls walk from
 * Welcome to Finish unattended. Close and CloseQuery both lead into Closed, which settles once
 * whether a restart was agreed or the run must fail, and RestartRequested reads that result at
 * process end.
 */
#include "install/install_wizard.h"

namespace vx {

// Any page without a label of its own, including an out-of-range number, falls back to the
// completion caption.
const char* PageCaptionLabel(int page) {
    switch (page) {
        case kPageWelcome:
            return "ilWelcome";
        case kPageLicense:
            return "ilLicenseAgreement";
        case kPageFolder:
            return "ilDestination";
        case kPageReady:
            return "ilStartInstall";
        case kPageCopy:
            return "ilInstalling";
        case kPageBrowsers:
            return "ilBrowsers";
        default:
            return "ilInstComplete";
    }
}

// The reboot policy counts only in silent mode; an interactive run always behaves as WhenNeeded
// and asks the user.
InstallWizard::InstallWizard(InstallWizardHost& host, bool silent, RebootPolicy policy)
    : host_(host), silent_(silent), policy_(silent ? policy : RebootPolicy::WhenNeeded) {}

void InstallWizard::Start() {
    page_ = kPageWelcome;
    host_.ShowPage(page_);
    host_.SetVersionVisible(true);
    UpdateButtons();
    if (silent_) host_.StartTimer();
}

void InstallWizard::UpdateButtons() {
    host_.SetCaption(PageCaptionLabel(page_));
    WizardButtons buttons;
    // Back is visible from the licence page on but disabled from the copy page on. Next is
    // disabled during copying and while the licence is not accepted. In silent mode, the copy page
    // leaves no button usable at all.
    buttons.backVisible = page_ >= kPageLicense;
    buttons.backEnabled = page_ < kPageCopy;
    buttons.nextEnabled = page_ != kPageCopy && !(page_ == kPageLicense && !accepted_);
    buttons.cancelVisible = page_ < kPageFinish;
    buttons.finish = page_ == kPageFinish;
    if (silent_ && page_ == kPageCopy) {
        buttons.backEnabled = false;
        buttons.nextEnabled = false;
        buttons.cancelVisible = false;
    }
    host_.SetButtons(buttons);
}

void InstallWizard::Next() {
    if (closed_) return;
    switch (page_) {
        case kPageWelcome:
            host_.SetVersionVisible(false);
            licencePage_ = host_.LoadLicence();
            // Without licence text the licence page is skipped, and licencePage_ remembers this so
            // that Back skips it as well.
            Enter(licencePage_ ? kPageLicense : kPageFolder);
            return;
        case kPageLicense:
            if (!accepted_) return;  // the button is disabled; a stray timer tick changes nothing
            Enter(kPageFolder);
            return;
        case kPageCopy:
            Enter(kPageFinish);
            return;
        case kPageFinish:
            // Silent runs never launch the installed program.
            if (!silent_ && host_.RunChecked()) host_.RunProgram();
            Close();
            return;
        default:
            // Reached only from Folder (to Ready) and Ready (to Copy). Browsers is never entered,
            // because Copy jumps straight to Finish.
            Enter(page_ + 1);
            return;
    }
}

void InstallWizard::Enter(int page) {
    page_ = page;
    host_.ShowPage(page_);
    UpdateButtons();
    switch (page_) {
        case kPageLicense:
            // A silent run accepts the licence by itself and arms the timer. An interactive run
            // starts with "do not accept" chosen, which disables Next.
            AcceptChanged(silent_);
            host_.SetAccepted(silent_);
            if (silent_) host_.StartTimer();
            return;
        case kPageCopy: {
            host_.ClearProgress();
            // Install runs synchronously on this thread. On failure, any reboot need is cleared so
            // that Closed asks nothing, the cannot-continue exit is recorded and the wizard
            // closes.
            const InstallWork work = host_.Install();
            if (!work.ok) {
                needReboot_ = false;
                outcome_.Fail(kExitCannotContinue, kErrorUnpack);
                Close();
                return;
            }
            installed_ = true;
            // needReboot_ stays set once set. While a restart is pending the Run box is hidden, so
            // Finish will not launch the program. The timer then advances to Finish, interactively
            // too.
            needReboot_ = needReboot_ || work.needReboot;
            if (RestartNeeded()) host_.HideRun();
            host_.StartTimer();
            return;
        }
        case kPageFinish:
            // A pending restart or a silent run closes on entering Finish, so the restart question
            // or the silent policy applies at once.
            if (RestartNeeded() || silent_) Close();
            return;
        default:
            if (silent_) host_.StartTimer();
            return;
    }
}

void InstallWizard::Back() {
    // Back does nothing on Welcome, and nothing once copying has begun.
    if (closed_ || page_ == kPageWelcome || page_ >= kPageCopy) return;
    int page = page_ - 1;
    if (page == kPageLicense && !licencePage_) page = kPageWelcome;
    // Returning to the licence page reloads its text.
    if (page == kPageLicense) licencePage_ = host_.LoadLicence();
    page_ = page;
    host_.ShowPage(page_);
    if (page_ == kPageWelcome) host_.SetVersionVisible(true);
    UpdateButtons();
}

void InstallWizard::AcceptChanged(bool accepted) {
    accepted_ = accepted;
    if (page_ == kPageLicense) UpdateButtons();
}

bool InstallWizard::RestartNeeded() {
    return needReboot_ || host_.RebootAtomExists();
}

bool InstallWizard::CloseQuery() {
    if (closed_) return true;
    if (silent_) {
        // A silent run refuses to close during copying. An interactive run before Finish asks for
        // confirmation unless it has already failed, and a Yes marks the run as cancelled by the
        // user.
        if (page_ == kPageCopy) return false;
    } else if (page_ < kPageFinish && outcome_.ExitCode() != kExitCannotContinue) {
        if (!host_.AskCancel()) return false;
        cancelled_ = true;
    }
    Closed();
    return true;
}

void InstallWizard::Close() {
    if (closed_) return;
    Closed();
    host_.CloseWindow();
}

// Runs at most once, guarded by closed_. With a restart pending, a silent run either fails with
// the restart-not-made exit under the Never policy or agrees to restart. An interactive run asks
// the user, except after a user cancel.
void InstallWizard::Closed() {
    if (closed_) return;
    closed_ = true;
    if (!RestartNeeded()) return;
    if (silent_) {
        if (policy_ == RebootPolicy::Never) {
            outcome_.Fail(kExitRestartNotMade, kErrorRestartNeeded);
        } else {
            restartAgreed_ = true;
        }
    } else if (!cancelled_ && host_.AskReboot()) {
        restartAgreed_ = true;
    }
}

bool InstallWizard::RestartRequested() const {
    // Under the Always policy, a silent run restarts even when no restart was needed.
    return restartAgreed_ || (silent_ && policy_ == RebootPolicy::Always);
}

}  // namespace vx
