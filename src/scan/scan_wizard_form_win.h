#pragma once
// The tables of the scan wizard (TdlgSearch) and of the temporary-file masks dialog (TdlgTemp).
#include <windows.h>

#include <memory>

#include "ui/form_win.h"

namespace vx {

FormSpec ScanWizardDesign();
FormSpec TempMasksDesign();
// Created hidden and translated; `dpi` 0 takes the monitor's.
std::unique_ptr<Form> CreateScanWizardForm(HWND owner, UINT dpi = 0);
std::unique_ptr<Form> CreateTempMasksForm(HWND owner, UINT dpi = 0);

}  // namespace vx
