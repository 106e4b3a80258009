/*
 * Gives the Options pages a way to paint a picture into a new bitmap and add it to an image list,
 * and a way to show a form's pop-up menu at the mouse pointer.
 */
#include "options/options_page_win.h"
#include "ui/mirroring_win.h"
#include "ui/theme_win.h"

namespace vx {

void AddDrawnImage(HIMAGELIST list, int size, const std::function<void(HDC dc, RECT area)>& draw) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    UniqueBitmap image(CreateCompatibleBitmap(screen, size, size));
    UniqueBitmap mask(CreateBitmap(size, size, 1, 1, nullptr));
    HGDIOBJ previous = SelectObject(dc, image.get());
    RECT all{0, 0, size, size};
    // The callback draws on a window-coloured background that already fills the whole square.
    FillThemed(dc, all, COLOR_WINDOW);
    draw(dc, all);
    SelectObject(dc, mask.get());
    PatBlt(dc, 0, 0, size, size, BLACKNESS);  // every pixel drawn
    // The previous bitmap goes back into the memory DC, so neither bitmap is still selected when
    // the DC is deleted and ImageList_Add reads them.
    SelectObject(dc, previous);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    ImageList_Add(list, image.get(), mask.get());
}

void TrackMenuAtCursor(const Form& form, const char* menu) {
    POINT cursor{};
    GetCursorPos(&cursor);
    TrackPopupMenu(form.PopupMenu(menu), PopupMenuFlags(TPM_RIGHTBUTTON), cursor.x, cursor.y, 0,
                   form.Handle(), nullptr);
}

}  // namespace vx
