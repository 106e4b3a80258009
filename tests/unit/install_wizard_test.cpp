/*
 * Tests drive InstallWizard through RecordingHost, which records every page, caption, button set
 * and counter the wizard touches and answers its questions with values each test sets beforehand.
 * Silent runs (second constructor argument true) are advanced by RunTimer, which turns each
 * recorded timer start into one Next call. Interactive tests call Next, Back, AcceptChanged and
 * CloseQuery directly. The assertions cover the page route, the buttons, how many installs, runs
 * and closes happen, the questions asked, and the exit code, log lines and restart decision in
 * Outcome.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "install/install_wizard.h"

namespace vx {
namespace {

// Records what the wizard asks of its window and work, and answers as a test sets it up.
struct RecordingHost : InstallWizardHost {
    // Every page index passed to ShowPage, in order, so a test can compare the whole route the
    // wizard took.
    std::vector<int> pages;
    std::string caption;
    WizardButtons buttons;
    bool versionVisible = false;
    bool hasLicence = true;
    int licenceLoads = 0;
    // One entry per SetAccepted call: a silent run expects exactly {true} and an interactive one
    // first shows {false}.
    std::vector<bool> acceptedShown;
    // Pending timer starts; RunTimer spends one per Next, so a silent wizard keeps moving only
    // while it restarts the timer.
    int timerStarts = 0;
    int installs = 0;
    // Returned by Install. As the tests use it, the first field is whether unpacking succeeded and
    // the second whether a restart is needed, e.g. {true, c.needReboot} and {false, true} for a
    // failure.
    InstallWork work{true, false};
    // Answer to RebootAtomExists; the third RestartPolicies row shows that this flag alone makes
    // WhenNeeded restart.
    bool atom = false;
    bool runHidden = false;
    bool runChecked = true;
    int runs = 0;
    int closes = 0;
    bool answerCancel = false;
    bool answerReboot = false;
    int cancelQuestions = 0;
    int rebootQuestions = 0;

    void ShowPage(int page) override { pages.push_back(page); }
    void SetCaption(const std::string& label) override { caption = label; }
    void SetButtons(const WizardButtons& b) override { buttons = b; }
    void SetVersionVisible(bool visible) override { versionVisible = visible; }
    bool LoadLicence() override {
        ++licenceLoads;
        return hasLicence;
    }
    void SetAccepted(bool accepted) override { acceptedShown.push_back(accepted); }
    void ClearProgress() override {}
    // Hiding also clears the check, so RunChecked stays false afterwards even if a test sets
    // runChecked again.
    void HideRun() override {
        runHidden = true;
        runChecked = false;
    }
    bool RunChecked() override { return !runHidden && runChecked; }
    void StartTimer() override { ++timerStarts; }
    void CloseWindow() override { ++closes; }
    bool AskCancel() override {
        ++cancelQuestions;
        return answerCancel;
    }
    bool AskReboot() override {
        ++rebootQuestions;
        return answerReboot;
    }
    InstallWork Install() override {
        ++installs;
        return work;
    }
    bool RebootAtomExists() override { return atom; }
    void RunProgram() override { ++runs; }
};

// Presses Next as the auto-advance timer would, as long as the timer was started again.
void RunTimer(InstallWizard& wizard, RecordingHost& host) {
    // The guard of 20 turns a wizard that restarts its timer forever into a failed test instead of
    // a hang. The count is decremented before Next because Next may start the timer again and
    // increment it.
    for (int guard = 0; guard < 20 && !wizard.Finished() && host.timerStarts > 0; ++guard) {
        --host.timerStarts;
        wizard.Next();
    }
}

TEST(InstallWizardSilent, PassesEveryPageInstallsOnceAndEndsWithoutRestart) {
    RecordingHost host;
    InstallWizard wizard(host, true, RebootPolicy::WhenNeeded);
    wizard.Start();
    RunTimer(wizard, host);
    EXPECT_TRUE(wizard.Finished());
    EXPECT_TRUE(wizard.Installed());
    EXPECT_EQ(host.installs, 1);
    // A licence loads by default, so page 1 is in the route; the next test shows it left out when
    // LoadLicence fails.
    EXPECT_EQ(host.pages, (std::vector<int>{0, 1, 2, 3, 4, 6}));
    // A silent run accepts the licence itself, showing it accepted exactly once.
    EXPECT_EQ(host.acceptedShown, std::vector<bool>{true});
    EXPECT_EQ(host.closes, 1);
    EXPECT_EQ(host.runs, 0);  // a silent run starts nothing
    EXPECT_EQ(host.cancelQuestions + host.rebootQuestions, 0);
    EXPECT_EQ(wizard.Outcome().ExitCode(), kExitOk);
    EXPECT_TRUE(wizard.Outcome().Lines().empty());
    EXPECT_FALSE(wizard.RestartRequested());
}

TEST(InstallWizardSilent, WithoutLicenceGoesFromWelcomeToFolder) {
    RecordingHost host;
    host.hasLicence = false;
    InstallWizard wizard(host, true, RebootPolicy::WhenNeeded);
    wizard.Start();
    RunTimer(wizard, host);
    EXPECT_EQ(host.pages, (std::vector<int>{0, 2, 3, 4, 6}));
    EXPECT_TRUE(wizard.Installed());
}

TEST(InstallWizardSilent, UnpackFailureEndsWithExitCodeOneAndItsLogLineAndNoRestart) {
    RecordingHost host;
    // Unpacking fails while a restart is also reported needed, so the test shows the failure
    // outweighing both the work's flag and the Always policy.
    host.work = {false, true};
    InstallWizard wizard(host, true, RebootPolicy::Always);
    wizard.Start();
    RunTimer(wizard, host);
    EXPECT_TRUE(wizard.Finished());
    EXPECT_FALSE(wizard.Installed());
    // The route stops on the copy page; no finish page is shown after a failure.
    EXPECT_EQ(host.pages.back(), kPageCopy);
    EXPECT_EQ(wizard.Outcome().ExitCode(), kExitCannotContinue);
    EXPECT_EQ(wizard.Outcome().Lines(), std::vector<std::string>{kErrorUnpack});
    EXPECT_FALSE(wizard.NeedReboot());
    EXPECT_EQ(host.closes, 1);
}

// The restart policy of a silent run, with and without a file waiting for the restart.
TEST(InstallWizardSilent, RestartPolicies) {
    struct Case {
        RebootPolicy policy;
        bool needReboot;
        bool atom;
        int exitCode;
        bool restart;
    };
    const Case cases[] = {
        {RebootPolicy::WhenNeeded, false, false, kExitOk, false},
        {RebootPolicy::WhenNeeded, true, false, kExitOk, true},
        {RebootPolicy::WhenNeeded, false, true, kExitOk, true},  // an earlier run left the atom
        {RebootPolicy::Never, true, false, kExitRestartNotMade, false},
        {RebootPolicy::Never, false, false, kExitOk, false},
        {RebootPolicy::Always, false, false, kExitOk, true},
    };
    for (const Case& c : cases) {
        RecordingHost host;
        host.work = {true, c.needReboot};
        host.atom = c.atom;
        InstallWizard wizard(host, true, c.policy);
        wizard.Start();
        RunTimer(wizard, host);
        // Labels a row by policy value times ten plus the needReboot flag; the first and third
        // rows differ only in atom and so share a label.
        SCOPED_TRACE(static_cast<int>(c.policy) * 10 + c.needReboot);
        EXPECT_TRUE(wizard.Finished());
        EXPECT_EQ(wizard.Outcome().ExitCode(), c.exitCode);
        EXPECT_EQ(wizard.RestartRequested(), c.restart);
        // Only the restart-not-made outcome adds a line to the log.
        if (c.exitCode == kExitRestartNotMade) {
            EXPECT_EQ(wizard.Outcome().Lines(), std::vector<std::string>{kErrorRestartNeeded});
        }
        // No row asks the user about restarting, whatever the policy.
        EXPECT_EQ(host.rebootQuestions, 0);
    }
}

TEST(InstallWizardSilent, ClosingOutsideTheCopyPageClosesAtOnceWithoutQuestion) {
    RecordingHost host;
    InstallWizard wizard(host, true, RebootPolicy::WhenNeeded);
    wizard.Start();
    // True lets the window close; here it does so at once, before any install.
    EXPECT_TRUE(wizard.CloseQuery());
    EXPECT_EQ(host.cancelQuestions, 0);
    EXPECT_FALSE(wizard.Installed());
    wizard.Next();  // a late timer tick does nothing after the close
    EXPECT_EQ(host.installs, 0);
}

// Steps through the pages as a user does; `accept` checks rbAccept on the licence page.
void WalkToReady(InstallWizard& wizard) {
    // Reaches the ready page only when the licence loads: Next on the licence page does nothing
    // until AcceptChanged(true) enables it.
    wizard.Start();
    wizard.Next();
    wizard.AcceptChanged(true);
    wizard.Next();
    wizard.Next();
}

TEST(InstallWizardInteractive, LicencePageKeepsNextDisabledUntilAccepted) {
    RecordingHost host;
    InstallWizard wizard(host, false, RebootPolicy::Never);
    wizard.Start();
    EXPECT_FALSE(host.buttons.backVisible);
    EXPECT_TRUE(host.versionVisible);
    EXPECT_EQ(host.caption, "ilWelcome");
    wizard.Next();
    EXPECT_EQ(wizard.Page(), kPageLicense);
    EXPECT_EQ(host.caption, "ilLicenseAgreement");
    EXPECT_EQ(host.acceptedShown, std::vector<bool>{false});
    EXPECT_FALSE(host.buttons.nextEnabled);
    EXPECT_TRUE(host.buttons.backVisible);
    EXPECT_FALSE(host.versionVisible);
    wizard.Next();  // Enter on a disabled button
    EXPECT_EQ(wizard.Page(), kPageLicense);
    wizard.AcceptChanged(true);
    EXPECT_TRUE(host.buttons.nextEnabled);
    wizard.AcceptChanged(false);
    EXPECT_FALSE(host.buttons.nextEnabled);
    // No timer is started by an interactive wizard before the copy page.
    EXPECT_EQ(host.timerStarts, 0);
}

TEST(InstallWizardInteractive, ButtonsFollowThePage) {
    RecordingHost host;
    InstallWizard wizard(host, false, RebootPolicy::WhenNeeded);
    WalkToReady(wizard);
    EXPECT_EQ(wizard.Page(), kPageReady);
    EXPECT_EQ(host.caption, "ilStartInstall");
    EXPECT_TRUE(host.buttons.backEnabled);
    EXPECT_TRUE(host.buttons.cancelVisible);
    EXPECT_FALSE(host.buttons.finish);
    wizard.Next();  // copies, then the timer leads to the finish page
    EXPECT_EQ(wizard.Page(), kPageCopy);
    EXPECT_FALSE(host.buttons.nextEnabled);
    EXPECT_FALSE(host.buttons.backEnabled);
    // The copy page starts the timer exactly once; the following Next plays that tick.
    EXPECT_EQ(host.timerStarts, 1);
    wizard.Next();
    EXPECT_EQ(wizard.Page(), kPageFinish);
    EXPECT_EQ(host.caption, "ilInstComplete");
    EXPECT_TRUE(host.buttons.finish);
    EXPECT_FALSE(host.buttons.cancelVisible);
    EXPECT_FALSE(wizard.Finished());
    // Next on the finish page closes the window and, because runChecked starts true, runs the
    // program once.
    wizard.Next();
    EXPECT_TRUE(wizard.Finished());
    EXPECT_EQ(host.runs, 1);
    EXPECT_EQ(host.closes, 1);
}

TEST(InstallWizardInteractive, FinishWithRunUncheckedStartsNothing) {
    RecordingHost host;
    host.runChecked = false;
    InstallWizard wizard(host, false, RebootPolicy::WhenNeeded);
    WalkToReady(wizard);
    wizard.Next();
    wizard.Next();
    wizard.Next();
    EXPECT_TRUE(wizard.Finished());
    EXPECT_EQ(host.runs, 0);
}

TEST(InstallWizardInteractive, BackSkipsAMissingLicencePageAndReloadsAPresentOne) {
    RecordingHost host;
    host.hasLicence = false;
    InstallWizard wizard(host, false, RebootPolicy::WhenNeeded);
    wizard.Start();
    wizard.Next();
    EXPECT_EQ(wizard.Page(), kPageFolder);
    // Back from the folder page goes straight to the welcome page when no licence was loaded.
    wizard.Back();
    EXPECT_EQ(wizard.Page(), kPageWelcome);
    EXPECT_TRUE(host.versionVisible);

    RecordingHost withLicence;
    InstallWizard second(withLicence, false, RebootPolicy::WhenNeeded);
    WalkToReady(second);
    second.Back();
    second.Back();
    EXPECT_EQ(second.Page(), kPageLicense);
    // Two loads: once when moving forward onto the licence page and again when Back returns to it.
    EXPECT_EQ(withLicence.licenceLoads, 2);
}

TEST(InstallWizardInteractive, CancelAsksAndNoKeepsTheWizardOpen) {
    RecordingHost host;
    InstallWizard wizard(host, false, RebootPolicy::WhenNeeded);
    wizard.Start();
    wizard.Next();
    wizard.AcceptChanged(true);
    wizard.Next();
    ASSERT_EQ(wizard.Page(), kPageFolder);
    // A "no" to the cancel question keeps the wizard open and counts one question.
    EXPECT_FALSE(wizard.CloseQuery());
    EXPECT_EQ(host.cancelQuestions, 1);
    EXPECT_FALSE(wizard.Finished());
    host.answerCancel = true;
    EXPECT_TRUE(wizard.CloseQuery());
    EXPECT_TRUE(wizard.CancelledByUser());
    EXPECT_EQ(host.installs, 0);
    EXPECT_EQ(host.rebootQuestions, 0);
}

TEST(InstallWizardInteractive, ANeededRestartHidesRunEndsAtCopyAndIsAsked) {
    for (const bool yes : {false, true}) {
        RecordingHost host;
        host.work = {true, true};
        host.answerReboot = yes;
        InstallWizard wizard(host, false, RebootPolicy::Never);  // ignored without "/S"
        WalkToReady(wizard);
        wizard.Next();
        // A needed restart hides the Run check, so the finish page starts nothing.
        EXPECT_TRUE(host.runHidden);
        wizard.Next();  // the timer: the finish page closes the wizard at once
        EXPECT_TRUE(wizard.Finished());
        // The user is asked exactly once, RestartRequested follows the answer and the exit code
        // stays Ok either way.
        EXPECT_EQ(host.rebootQuestions, 1);
        EXPECT_EQ(host.runs, 0);
        EXPECT_EQ(wizard.RestartRequested(), yes);
        EXPECT_EQ(wizard.Outcome().ExitCode(), kExitOk);
    }
}

TEST(InstallWizardInteractive, UnpackFailureClosesWithoutCancelQuestion) {
    RecordingHost host;
    host.work = {false, false};
    InstallWizard wizard(host, false, RebootPolicy::WhenNeeded);
    WalkToReady(wizard);
    wizard.Next();
    EXPECT_TRUE(wizard.Finished());
    EXPECT_EQ(host.cancelQuestions, 0);
    EXPECT_EQ(wizard.Outcome().ExitCode(), kExitCannotContinue);
    EXPECT_TRUE(wizard.CloseQuery());  // the window's own close after that asks nothing either
    EXPECT_EQ(host.cancelQuestions, 0);
}

}  // namespace
}  // namespace vx
