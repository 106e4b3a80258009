#pragma once
// Small helpers for combo boxes filled at run time.
#include <windows.h>

#include <string>
#include <vector>

namespace vx {

void SetComboItems(HWND combo, const std::vector<std::string>& items);
int ComboSelection(HWND combo);
void SelectComboItem(HWND combo, int index);
std::string WindowTextOf(HWND window);
void SetWindowTextOf(HWND window, const std::string& text);

}  // namespace vx
