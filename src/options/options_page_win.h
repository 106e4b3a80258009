#pragma once
// What the pages of the Options dialog share: the dialog they live in, image lists of drawn
// pictures and the pop-up menus of their lists.
#include <windows.h>
#include <commctrl.h>

#include <functional>

#include "options/options_dialog_win.h"
#include "platform/win/handles_win.h"
#include "ui/form_win.h"

namespace vx {

// The dialog as a page sees it.
struct OptionsPageHost {
    Form& form;
    HWND owner;  // the main window
    const OptionsDialogContext& context;
    std::function<void()> changed;       // enables Apply
    std::function<void()> looksChanged;  // the main window's looks follow at Apply

    HWND Item(const char* name) const { return form.ControlHandle(name); }
    Options& Current() const { return *context.options; }
};

struct ImageListTraits {
    static HIMAGELIST Invalid() { return nullptr; }
    static void Close(HIMAGELIST list) { ImageList_Destroy(list); }
};
using UniqueImageList = UniqueWin<HIMAGELIST, ImageListTraits>;

// A picture of `size` pixels drawn by `draw` on the window colour, added to an image list.
void AddDrawnImage(HIMAGELIST list, int size, const std::function<void(HDC dc, RECT area)>& draw);

// The form's pop-up menu `menu` at the mouse pointer.
void TrackMenuAtCursor(const Form& form, const char* menu);

}  // namespace vx
