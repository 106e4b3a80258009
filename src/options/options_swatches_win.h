#pragma once
// The colour swatches of the Colors and Sticker View pages and the label font sample of the Pie
// View page: each drawn with what the dialog holds; a click on one, or on its "..." button,
// chooses anew.
#include <windows.h>

#include <string>

#include "options/options_bindings_win.h"
#include "options/options_page_win.h"

namespace vx {

class OptionsSwatches {
public:
    OptionsSwatches(OptionsPageHost& host, BoundControls& bound) : host_(host), bound_(bound) {}

    // The swatches draw themselves and take clicks from creation until Detach.
    void Attach();
    void Detach();
    // At showing: the pie font as set; every swatch drawn again.
    void Show(const Options& options);
    // The colour buttons and the font button; false for other commands.
    bool OnCommand(const std::string& name);
    const FontSetting& PieFont() const { return pieFont_; }

private:
    static LRESULT CALLBACK SwatchProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                       DWORD_PTR self);
    void RepaintAll();
    void Paint(HWND panel, HDC dc);
    void Clicked(HWND panel);
    void ChooseColourOf(const OptionsBinding& binding);
    void ChoosePieFont();

    OptionsPageHost& host_;
    BoundControls& bound_;
    FontSetting pieFont_;
};

}  // namespace vx
