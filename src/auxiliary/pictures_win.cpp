/*
 * Loads bitmap resources that suit a DPI and draws them into a device context. PaintFormPicture
 * ties both to a form's WM_PAINT by scaling a 96 DPI rectangle with the form and handing it to
 * DrawPicture.
 */
#include "auxiliary/pictures_win.h"

#include <string>

namespace vx {

UniqueBitmap LoadPicture(const wchar_t* name, UINT dpi) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    // The _192 variant is tried first, and a missing one falls back to the 96 DPI resource, so the
    // result is null only when neither loads.
    if (dpi >= 144) {
        const std::wstring large = std::wstring(name) + L"_192";
        if (HBITMAP picture = static_cast<HBITMAP>(
                LoadImageW(instance, large.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)))
            return UniqueBitmap(picture);
    }
    return UniqueBitmap(
        static_cast<HBITMAP>(LoadImageW(instance, name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
}

void DrawPicture(HDC dc, HBITMAP picture, const RECT& target) {
    if (!picture) return;
    BITMAP info{};
    if (!GetObjectW(picture, sizeof(info), &info)) return;
    HDC memory = CreateCompatibleDC(dc);
    if (!memory) return;
    HGDIOBJ previous = SelectObject(memory, picture);
    const int width = target.right - target.left;
    const int height = target.bottom - target.top;
    if (width == info.bmWidth && height == info.bmHeight) {
        BitBlt(dc, target.left, target.top, width, height, memory, 0, 0, SRCCOPY);
    } else {
        SetStretchBltMode(dc, HALFTONE);
        // HALFTONE stretching needs the brush origin reset after the mode is set.
        SetBrushOrgEx(dc, 0, 0, nullptr);
        StretchBlt(dc, target.left, target.top, width, height, memory, 0, 0, info.bmWidth, info.bmHeight,
                   SRCCOPY);
    }
    // The previous bitmap goes back into the memory DC before that DC is deleted, so the picture
    // is not left selected in it.
    SelectObject(memory, previous);
    DeleteDC(memory);
}

LRESULT PaintFormPicture(const Form& form, HBITMAP picture, const RECT& at96) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(form.Handle(), &paint);
    const RECT target{form.Scale(at96.left), form.Scale(at96.top), form.Scale(at96.right), form.Scale(at96.bottom)};
    DrawPicture(dc, picture, target);
    EndPaint(form.Handle(), &paint);
    return 0;
}

}  // namespace vx
