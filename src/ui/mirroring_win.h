#pragma once
// Windows of a language that reads from right to left are mirrored: the forms and their controls,
// pop-up menus and message boxes. Left-to-right languages get none of these flags.
#include <windows.h>

namespace vx {

// WS_EX_LAYOUTRTL for a top-level window; its child controls inherit the layout.
DWORD MirroredExStyle();

// LVS_EX_DOUBLEBUFFER for a list view that is not mirrored. A mirrored list draws straight to the
// screen: its buffer would be copied mirrored once more, text and all.
DWORD ListViewDoubleBuffer(HWND list);

// MessageBoxW; for a language that reads from right to left its text is read from the right and
// aligned there.
int MessageBoxInReadingOrder(HWND owner, const wchar_t* text, const wchar_t* caption, UINT flags);

// The flags of TrackPopupMenu: a mirrored menu that opens leftwards from its point, unless the
// caller chose a horizontal alignment of its own.
UINT PopupMenuFlags(UINT flags);
// Where a drop-down menu under a button (in screen coordinates) starts: at its leading edge.
int DropDownMenuX(const RECT& button);

}  // namespace vx
