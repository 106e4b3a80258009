#pragma once
// "Notification properties" (TdlgCondition): one condition made or changed.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "disks/drive_record.h"
#include "notify/condition.h"
#include "platform/registry.h"
#include "ui/form_win.h"

namespace vx {

struct ConditionEditorContext {
    Registry* settings = nullptr;                // the remembered parameters
    std::vector<DriveRecord> drives;             // the drive list, in its order
    std::function<std::string(const DriveRecord&)> displayName;
    NumberFormat format;
    std::function<bool()> smtpServerSet;          // asked at every OK: the settings may just have been made
    // After OK on an e-mail way without a server: the settings, modal to `opener` (the editor).
    std::function<void(HWND opener)> openSmtpSettings;
};

std::unique_ptr<Form> CreateConditionEditorForm(HWND owner);
// True after OK: `condition` then holds what the user chose.
bool EditCondition(HWND owner, TCondition& condition, const ConditionEditorContext& context);

}  // namespace vx
