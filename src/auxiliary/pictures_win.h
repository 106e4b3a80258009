#pragma once
// The program's pictures, each kept at 96 and at 192 DPI: the one that fits the window's DPI.
#include <windows.h>

#include "platform/win/handles_win.h"
#include "ui/form_win.h"

namespace vx {

// The bitmap resource `name` (96 DPI), or `name` + "_192" (192 DPI) for windows from 144 DPI up.
UniqueBitmap LoadPicture(const wchar_t* name, UINT dpi);
// Draws the picture into the rectangle, smoothed when the sizes differ.
void DrawPicture(HDC dc, HBITMAP picture, const RECT& target);
// Answers a form's WM_PAINT with the picture in `at96` (client coordinates at 96 DPI, scaled).
LRESULT PaintFormPicture(const Form& form, HBITMAP picture, const RECT& at96);

}  // namespace vx
