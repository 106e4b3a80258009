/*
 * Adapts window styles, message boxes and pop-up menus to a right-to-left layout, changing nothing
 * otherwise.
 */
#include "ui/mirroring_win.h"

#include <commctrl.h>

#include "intl/language_win.h"

namespace vx {

DWORD MirroredExStyle() {
    return RightToLeftLayout() ? WS_EX_LAYOUTRTL : 0;
}

DWORD ListViewDoubleBuffer(HWND list) {
    return (GetWindowLongPtrW(list, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) ? 0 : LVS_EX_DOUBLEBUFFER;
}

int MessageBoxInReadingOrder(HWND owner, const wchar_t* text, const wchar_t* caption, UINT flags) {
    return MessageBoxW(owner, text, caption,
                       RightToLeftLayout() ? (flags | MB_RTLREADING | MB_RIGHT) : flags);
}

UINT PopupMenuFlags(UINT flags) {
    if (!RightToLeftLayout()) return flags;
    flags |= TPM_LAYOUTRTL;
    // An unaligned menu gets right alignment, so it opens leftward from the point; an explicit
    // center or right alignment is kept.
    if ((flags & (TPM_CENTERALIGN | TPM_RIGHTALIGN)) == 0) flags |= TPM_RIGHTALIGN;
    return flags;
}

int DropDownMenuX(const RECT& button) {
    return RightToLeftLayout() ? button.right : button.left;
}

}  // namespace vx
