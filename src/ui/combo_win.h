#pragma once
// Small helpers for controls filled and read at run time: combo boxes, texts, check boxes.
#include <windows.h>

#include <string>
#include <vector>

namespace vx {

void SetComboItems(HWND combo, const std::vector<std::string>& items);
int ComboSelection(HWND combo);
void SelectComboItem(HWND combo, int index);
std::string WindowTextOf(HWND window);
bool IsChecked(HWND box);
void SetChecked(HWND box, bool checked);
void SetWindowTextOf(HWND window, const std::string& text);

}  // namespace vx
