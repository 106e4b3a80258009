#pragma once
// "Options" (TdlgOptions): every setting of the program on six pages (a seventh, Pie View, exists
// hidden), applied by Apply or OK and followed at once by the main window.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "disks/drive_record.h"
#include "notify/condition.h"
#include "notify/condition_editor_win.h"
#include "options/options_model.h"
#include "platform/registry.h"
#include "settings/options.h"
#include "ui/form_win.h"

namespace vx {

// The tabs in their order; Pie View has none.
enum class OptionsPage { General = 0, Disks = 1, Colors = 2, Sticker = 3, Tools = 4, Notifications = 5 };

// What the dialog needs of the main window.
struct OptionsDialogContext {
    Options* options = nullptr;  // the main window's settings: shown at opening, stored by Apply
    Registry* settings = nullptr;
    std::function<std::vector<DriveRecord>()> drives;  // the drive list as it is now
    std::function<std::string(const DriveRecord&)> displayName;
    // A folder chosen on the Disks page joins the drive list and "FoldersList" at once.
    std::function<void(const std::string& path)> addFolder;
    // After each Apply: the main window follows the stored settings.
    std::function<void(const ApplyEffects& effects)> applied;
    // The click-through box switches the mode at once; Cancel sets it back to the setting.
    std::function<void(bool on)> setClickThrough;
    // The answer to the question that follows: the mode and the setting both take it.
    std::function<void(bool accepted)> clickThroughAnswered;
    // The confirmation's opening and closing (the control square blinks meanwhile).
    std::function<void(bool open)> confirmationShown;
    std::function<void()> unregisterHotKeys;
    std::function<void()> registerHotKeys;  // after Cancel: as they were
    // The e-mail settings, modal to `opener` (the Options dialog), which stays disabled meanwhile.
    std::function<void(HWND opener)> openSmtpSettings;
    std::function<void()> resetAllOptions;  // after the key was deleted
    ConditionEditorContext conditionEditor;
    NumberFormat format;
};

std::unique_ptr<Form> CreateOptionsForm(HWND owner, UINT dpi = 0);

// Shows the dialog on `page`. True after OK: `conditions` then holds the dialog's copies, in
// their order, and the caller saves the settings.
bool ShowOptionsDialog(HWND owner, OptionsPage page, ConditionList& conditions, const OptionsDialogContext& context);

}  // namespace vx
