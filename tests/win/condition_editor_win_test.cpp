// The notification editor, open in this process: what OK hands back to its caller.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>

#include "intl/catalogue.h"
#include "notify/condition_editor_win.h"
#include "platform/memory/memory_registry.h"

namespace vx {
namespace {

// Shows the editor on `condition` and presses its OK button from inside its modal loop.
bool PressOkOnEditor(TCondition& condition) {
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
        HWND editor = FindWindowW(L"TdlgCondition", nullptr);
        if (!editor || !IsWindowVisible(editor)) return;
        KillTimer(nullptr, id);
        HWND ok = FindWindowExW(editor, nullptr, L"Button", L"OK");
        SendMessageW(editor, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(ok), BN_CLICKED),
                     reinterpret_cast<LPARAM>(ok));
        // Should OK not close it, the test ends anyway.
        PostMessageW(editor, WM_CLOSE, 0, 0);
    });
    MemoryRegistry settings;
    ConditionEditorContext context;
    context.settings = &settings;
    DriveRecord c;
    c.Name = "C:";
    context.drives = {c};
    const bool ok = EditCondition(nullptr, condition, context);
    KillTimer(nullptr, timer);
    return ok;
}

// A condition that has just fired is disarmed; OK without a change must not arm it again, or it
// fires once more at the very next check. Arming after a change is its caller's decision.
TEST(ConditionEditorWindow, OkLeavesTheArmingAsItWas) {
    FillDefaultCatalogueIfEmpty();
    for (const bool armed : {false, true}) {
        TCondition condition;
        condition.NtfWay = kWayMessageBox;
        condition.NtfParam = "Low disk";
        condition.Threshold = 1073741824;
        condition.Armed = armed;
        const TCondition before = condition;
        ASSERT_TRUE(PressOkOnEditor(condition)) << armed;
        EXPECT_EQ(condition.Armed, armed);
        EXPECT_EQ(ConditionsToString({condition}), ConditionsToString({before}))
            << "nothing else changed either";
    }
}

}  // namespace
}  // namespace vx
