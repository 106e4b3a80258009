// The scan wizard's window on each kind of scan at two DPIs: its pages laid out within the window,
// the controls of the kind shown, and a screenshot of each page. The scan is one the test holds,
// so that the scanning page stays.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "core/utf.h"
#include "intl/catalogue.h"
#include "intl/language_state.h"
#include "intl/language_win.h"
#include "message_pump_win.h"
#include "platform/win/volumes_win.h"
#include "scan/scan_events.h"
#include "scan/scan_thread_win.h"
#include "scan/scan_wizard_win.h"
#include "screenshot_win.h"
#include "ui/combo_win.h"

namespace vx {
namespace {

// A RunningScan that scans nothing, so the wizard's scanning page stays until the test posts the
// messages; Cancel only sets the caller's flag.
class HeldScan : public RunningScan {
public:
    explicit HeldScan(bool& cancelled) : cancelled_(cancelled) {}
    void Cancel() override { cancelled_ = true; }
    std::string CurrentFolder() const override { return "C:\\windows\\system32"; }

private:
    // A reference to the test's bool, which must outlive the scan.
    bool& cancelled_;
};

bool Visible(HWND control) {
    // Reads only the control's own WS_VISIBLE bit, not its parents'; a null handle counts as not
    // visible.
    return control && (GetWindowLongPtrW(control, GWL_STYLE) & WS_VISIBLE) != 0;
}

// Every visible control of the page lies inside the page, and inside the window.
std::vector<std::string> OutsideTheirPage(Form& form, const std::vector<std::string>& names,
                                          const char* page) {
    // Only visible controls whose direct parent is the page are compared, in screen coordinates;
    // the controls of other pages are skipped.
    std::vector<std::string> problems;
    RECT sheet{};
    GetWindowRect(form.ControlHandle(page), &sheet);
    for (const auto& name : names) {
        HWND control = form.ControlHandle(name);
        if (!Visible(control) || GetParent(control) != form.ControlHandle(page)) continue;
        RECT rect{};
        GetWindowRect(control, &rect);
        if (rect.left < sheet.left || rect.top < sheet.top || rect.right > sheet.right ||
            rect.bottom > sheet.bottom)
            problems.push_back(name);
    }
    return problems;
}

TEST(ScanWizardWindow, EveryPageOfEveryKindAtTwoDpis) {
    FillDefaultCatalogueIfEmpty();
    // The step, percent and button texts checked below come from this language file.
    ASSERT_TRUE(LoadLanguageFile(L"vx_en.int"));
    // The destructor clears the loaded lines even when an ASSERT leaves the test early.
    struct Forget {
        ~Forget() { CurrentLanguage().lines.clear(); }
    } forget;
    WinVolumes volumes;
    const std::vector<std::string> pageControls = {"lblTitleSpace",
                                                   "lblTitleChanges",
                                                   "lblTitleDuplicates",
                                                   "lblInfoSpace",
                                                   "lblInfoChanges",
                                                   "lblInfoDuplicates",
                                                   "lblNoChanges",
                                                   "lblSelectDisks",
                                                   "tvDisks",
                                                   "lvDisks",
                                                   "lblInfoTemporary",
                                                   "lblInfoImage",
                                                   "lblResultsQuantity",
                                                   "edtResults",
                                                   "udResults",
                                                   "cbTemporary",
                                                   "btnSettings",
                                                   "pbScanning",
                                                   "lblPercents",
                                                   "lblPath",
                                                   "lblProcessedCount",
                                                   "lblResults",
                                                   "lblChangesResults",
                                                   "cbViewResults",
                                                   "cbStoreChangesDatabase"};
    const std::pair<ScanKind, const wchar_t*> kinds[] = {{ScanKind::FreeSpace, L"freespace"},
                                                         {ScanKind::Changes, L"changes"},
                                                         {ScanKind::Duplicates, L"duplicates"}};
    // Both DPIs for each of the three kinds make six windows, each on its own trace.
    for (const UINT dpi : {96u, 144u}) {
        for (const auto& [kind, kindName] : kinds) {
            SCOPED_TRACE(Narrow(kindName) + " at " + std::to_string(dpi));
            Options options;
            // Only C: is enabled; A: is removable, and btnNext's check relies on C: being fixed.
            options.EnabledDisks = {"C:"};
            bool cancelled = false;
            std::vector<WizardScanStart> starts;
            ScanWizardContext context;
            context.options = &options;
            context.drives = {{.kind = DriveKind::Fixed, .Name = "C:"},
                              {.kind = DriveKind::Removable, .Name = "A:"}};
            context.volumes = &volumes;
            context.dpi = dpi;
            // Records each start and hands back a HeldScan; the window handle and the string
            // passed in are ignored.
            context.startScan = [&](const WizardScanStart& start, HWND, const std::wstring&) {
                starts.push_back(start);
                return std::make_unique<HeldScan>(cancelled);
            };
            ScanWizardWindow window(nullptr, kind, context);
            ASSERT_TRUE(window.Valid());
            Form& form = window.Window();
            SetWindowPos(form.Handle(), HWND_TOP, 20, 20, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
            e2e::PumpMessages();
            const std::wstring prefix = L"wizard-" + std::wstring(kindName) + L"-";
            const std::wstring suffix = L"-" + std::to_wstring(dpi) + L"dpi-page";

            // The disk tree is shown for FreeSpace and Duplicates and the disk list only for
            // Changes; the result count edit appears only for FreeSpace.
            EXPECT_EQ(Visible(form.ControlHandle("tvDisks")), kind != ScanKind::Changes);
            EXPECT_EQ(Visible(form.ControlHandle("lvDisks")), kind == ScanKind::Changes);
            EXPECT_EQ(Visible(form.ControlHandle("edtResults")), kind == ScanKind::FreeSpace);
            EXPECT_EQ(WindowTextOf(form.ControlHandle("lblSteps")), "Step: 1 of 3");
            EXPECT_TRUE(IsWindowEnabled(form.ControlHandle("btnNext"))) << "C: is enabled and fixed";
            for (const auto& name : OutsideTheirPage(form, pageControls, "tsDefault")) ADD_FAILURE() << name;
            e2e::SaveWindowScreenshot(prefix + L"step1" + suffix, form.Handle());

            // Next must start the scan exactly once, with the one enabled disk as its root.
            window.Controller().Next();
            ASSERT_EQ(starts.size(), 1u);
            EXPECT_EQ(starts[0].roots, std::vector<std::string>{"C:"});
            // A wParam of 37 must show as "Completed: 37%" and as progress bar position 37.
            PostMessageW(form.Handle(), UM_SCAN_PERCENT, 37, 37);
            PostMessageW(form.Handle(), UM_SCAN_STATUS, 123456, kStatusFileCount);
            PostMessageW(form.Handle(), UM_SCAN_PATH_ON, 0, 0);
            e2e::PumpMessages(80);  // the path timer ticks
            EXPECT_EQ(WindowTextOf(form.ControlHandle("lblSteps")), "Step: 2 of 3");
            EXPECT_EQ(WindowTextOf(form.ControlHandle("lblPercents")), "Completed: 37%");
            // The shown path comes from HeldScan::CurrentFolder, read while the path display is
            // on.
            EXPECT_EQ(WindowTextOf(form.ControlHandle("lblPath")), "C:\\windows\\system32");
            EXPECT_EQ(SendMessageW(form.ControlHandle("pbScanning"), PBM_GETPOS, 0, 0), 37);
            // Next stays disabled while the scan runs.
            EXPECT_FALSE(IsWindowEnabled(form.ControlHandle("btnNext")));
            for (const auto& name : OutsideTheirPage(form, pageControls, "tsScanning")) ADD_FAILURE() << name;
            e2e::SaveWindowScreenshot(prefix + L"step2" + suffix, form.Handle());

            PostMessageW(form.Handle(), UM_SCAN_PATH_OFF, 0, 0);
            // UM_SCAN_DONE moves the wizard to step 3, and UM_SCAN_PATH_OFF before it leaves the
            // path empty.
            PostMessageW(form.Handle(), UM_SCAN_DONE, 0, 1);
            e2e::PumpMessages();
            EXPECT_EQ(WindowTextOf(form.ControlHandle("lblSteps")), "Step: 3 of 3");
            EXPECT_EQ(WindowTextOf(form.ControlHandle("btnNext")), "&Finish");
            EXPECT_EQ(WindowTextOf(form.ControlHandle("lblPath")), "");
            // Finishing normally never calls Cancel on the held scan.
            EXPECT_FALSE(cancelled);
            for (const auto& name : OutsideTheirPage(form, pageControls, "tsResults")) ADD_FAILURE() << name;
            e2e::SaveWindowScreenshot(prefix + L"step3" + suffix, form.Handle());
        }
    }
}

}  // namespace
}  // namespace vx
