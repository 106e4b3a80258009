#pragma once
// The install wizard's decisions: its pages, its buttons, the silent run, the unpacking and
// registration on the copy page, closing and restarting. The window and the work are the host's.
#include <string>
#include <vector>

#include "install/install_switches.h"

namespace vx {

enum InstallPage : int {
    kPageWelcome = 0,
    kPageLicense = 1,
    kPageFolder = 2,
    kPageReady = 3,
    kPageCopy = 4,
    kPageBrowsers = 5,  // never shown
    kPageFinish = 6,
};

// The hidden label whose caption is the window caption on a page.
const char* PageCaptionLabel(int page);

struct WizardButtons {
    bool backVisible = false;
    bool backEnabled = false;
    bool nextEnabled = true;
    bool cancelVisible = true;
    bool finish = false;  // Next reads the text of ilFinish, else ilNext + " >"
};

// What the copy page did.
struct InstallWork {
    bool ok = false;
    bool needReboot = false;
};

class InstallWizardHost {
public:
    virtual ~InstallWizardHost() = default;
    // The window.
    virtual void ShowPage(int page) = 0;
    virtual void SetCaption(const std::string& label) = 0;  // from the hidden label of that name
    virtual void SetButtons(const WizardButtons& buttons) = 0;
    virtual void SetVersionVisible(bool visible) = 0;
    virtual bool LoadLicence() = 0;               // into reLicense; false when there is no licence text
    virtual void SetAccepted(bool accepted) = 0;  // checks rbAccept, else checks and focuses rbDontAccept
    virtual void ClearProgress() = 0;
    virtual void HideRun() = 0;     // cbRun hidden and unchecked
    virtual bool RunChecked() = 0;  // cbRun shown and checked
    virtual void StartTimer() = 0;  // the auto-advance timer: Next in 10 ms
    virtual void CloseWindow() = 0;
    virtual bool AskCancel() = 0;  // ilInstCancel, Yes and No
    virtual bool AskReboot() = 0;  // ilReboot, Yes and No
    // The work.
    // Unpacks into the folder, then registers the installation and writes its log.
    virtual InstallWork Install() = 0;
    virtual bool RebootAtomExists() = 0;
    virtual void RunProgram() = 0;  // the installed program, as the unelevated user
};

class InstallWizard {
public:
    InstallWizard(InstallWizardHost& host, bool silent, RebootPolicy policy);

    // The first showing: page 0, and in silent mode the timer.
    void Start();
    void Next();
    void Back();
    void AcceptChanged(bool accepted);
    // Caption and buttons again, after a change of language.
    void Refresh() { UpdateButtons(); }
    // The window asks to close (Cancel, the close box); true when it may.
    bool CloseQuery();
    // The window has closed: the restart question or the silent policy.
    void Closed();

    int Page() const { return page_; }
    bool Finished() const { return closed_; }
    bool Installed() const { return installed_; }
    bool CancelledByUser() const { return cancelled_; }
    bool NeedReboot() const { return needReboot_; }
    // At process end: whether to restart the computer.
    bool RestartRequested() const;
    const RunOutcome& Outcome() const { return outcome_; }
    RunOutcome& Outcome() { return outcome_; }

private:
    void Enter(int page);
    void UpdateButtons();
    void Close();
    bool RestartNeeded();

    InstallWizardHost& host_;
    bool silent_;
    RebootPolicy policy_;
    int page_ = kPageWelcome;
    bool licencePage_ = true;
    bool accepted_ = false;
    bool needReboot_ = false;
    bool installed_ = false;
    bool cancelled_ = false;
    bool closed_ = false;
    bool closing_ = false;
    bool restartAgreed_ = false;
    RunOutcome outcome_;
};

}  // namespace vx
