/*
 * Builds and runs the first-start dialog that lets the user pick between the sticker view and the
 * classic view. InitialViewDesign supplies the form layout and CreateInitialViewForm turns it into
 * a window. AskStickerView then hooks up the commands and painting, places the window, runs it
 * modally and reads the radio buttons after it closes. The banner picture is painted into
 * kPicture, above the first label at y 114.
 */
#include "auxiliary/initial_view_win.h"

#include "auxiliary/pictures_win.h"
#include "ui/combo_win.h"

namespace vx {

namespace {

constexpr RECT kPicture{10, 8, 410, 104};  // ABOUTBMP, 400 x 96 at 96 DPI

FormSpec InitialViewDesign() {
    FormSpec design;
    design.name = "dlgInitial";
    design.className = "TdlgInitial";
    design.caption = "Welcome to Vantorix";
    design.clientWidth = 420;
    design.clientHeight = 304;
    design.controls = {
        {.kind = ControlKind::Label,
         .name = "lblWelcome",
         .bounds = {16, 114, 388, 46},
         .caption = "Welcome to Vantorix! It keeps the free space of your disks in view and warns you "
                    "before a disk fills up."},
        {.kind = ControlKind::Label,
         .name = "lblChoose",
         .bounds = {16, 164, 388, 18},
         .caption = "How would you like Vantorix to look?"},
        {.kind = ControlKind::RadioButton,
         .name = "rbSticker",
         .bounds = {28, 186, 376, 20},
         .caption = "&Sticker view: a small borderless panel on the desktop",
         .checked = true},
        {.kind = ControlKind::RadioButton,
         .name = "rbClassic",
         .bounds = {28, 210, 376, 20},
         .caption = "&Classic window with columns and percent bars"},
        {.kind = ControlKind::Label,
         .name = "lblLater",
         .bounds = {16, 240, 388, 18},
         .caption = "You can change this at any time with View, Show as."},
        {.kind = ControlKind::Button, .name = "btnOK", .bounds = {316, 268, 88, 25}, .caption = "OK"},
    };
    return design;
}

}  // namespace

std::unique_ptr<Form> CreateInitialViewForm(HWND owner) {
    return Form::Create(InitialViewDesign(), owner);
}

bool AskStickerView(HWND owner) {
    auto form = CreateInitialViewForm(owner);
    // Without a window no choice can be made, so the answer is the preselected sticker view.
    if (!form) return true;
    UniqueBitmap picture = LoadPicture(L"ABOUTBMP", form->Dpi());
    form->onCommand = [&form](const std::string& name) {
        if (name == "btnOK") form->EndModal(IDOK);
    };
    form->onMessage = [&form, &picture](UINT message, WPARAM wParam,
                                        LPARAM lParam) -> std::optional<LRESULT> {
        // IDOK without a control handle ends the window just as btnOK does.
        if (message == WM_COMMAND && LOWORD(wParam) == IDOK && lParam == 0) {  // Enter
            form->EndModal(IDOK);
            return 0;
        }
        if (message == WM_PAINT) return PaintFormPicture(*form, picture.get(), kPicture);
        return std::nullopt;
    };
    RECT rect{};
    GetWindowRect(form->Handle(), &rect);
    // Centred horizontally, with the top at a quarter of the free height: a 1920 x 1080 screen and
    // a 436 x 343 window give x 742, y 184.
    SetWindowPos(form->Handle(), nullptr, (GetSystemMetrics(SM_CXSCREEN) - (rect.right - rect.left)) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - (rect.bottom - rect.top)) / 4, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    form->ShowModal();
    // Read after the modal loop, while the form still exists. Anything but rbClassic, including
    // closing the window, yields the sticker.
    return !IsChecked(form->ControlHandle("rbClassic"));
}

}  // namespace vx
