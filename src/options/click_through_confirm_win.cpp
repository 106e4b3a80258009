/*
 * Builds the click-through warning form from a fixed design and runs it as a modal, topmost
 * dialog. ConfirmClickThrough fills its label with three catalogue texts, wires the buttons and
 * Enter to EndModal, paints a warning icon left of the text, places the window with
 * ConfirmationPlace, and stores the check box in ClickThroughWarn after OK.
 */
#include "options/click_through_confirm_win.h"

#include "intl/catalogue.h"
#include "options/click_through_confirm.h"
#include "ui/combo_win.h"

namespace vx {

namespace {

constexpr int kIconLeft = 12;
constexpr int kIconTop = 12;

FormSpec ConfirmDesign() {
    FormSpec design;
    design.name = "frmClickThruConfirm";
    design.className = "TfrmClickThruConfirm";
    design.caption = "Warning";
    design.clientWidth = 400;
    design.clientHeight = 236;
    design.controls = {
        {.kind = ControlKind::Label, .name = "lblText", .bounds = {56, 12, 332, 160}},
        {.kind = ControlKind::CheckBox,
         .name = "cbWarn",
         .bounds = {56, 178, 332, 20},
         .caption = "Always &show this dialog",
         .checked = true},
        {.kind = ControlKind::Button, .name = "btnOK", .bounds = {206, 204, 88, 25}, .caption = "OK"},
        {.kind = ControlKind::Button, .name = "btnCancel", .bounds = {300, 204, 88, 25}, .caption = "Cancel"},
    };
    return design;
}

}  // namespace

std::unique_ptr<Form> CreateClickThroughConfirmForm(HWND owner) {
    return Form::Create(ConfirmDesign(), owner);
}

bool ConfirmClickThrough(Registry& settings, HWND mainWindow, const std::function<void(bool open)>& shown) {
    // A stored 0 means the box was cleared on an earlier OK, so no question is asked.
    if (ReadInteger(settings, kSettingsKey, "ClickThroughWarn") == 0) return true;
    auto form = CreateClickThroughConfirmForm(mainWindow);
    if (!form) return false;
    form->FindControl("lblText")->SetText(TextProperty::Caption, CatalogueText(kEntryClickThroughHowToTurnOff) + "\r\n\r\n" + CatalogueText(kEntryClickThroughSquareHint) +
                                                                      "\r\n\r\n" + CatalogueText(kEntryConfirmClickThrough));
    // Both handlers capture form by reference; they run only inside ShowModal below, while form is
    // alive.
    form->onCommand = [&form](const std::string& name) {
        if (name == "btnOK") form->EndModal(IDOK);
        if (name == "btnCancel") form->EndModal(IDCANCEL);
    };
    form->onMessage = [&form](UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_COMMAND && LOWORD(wParam) == IDOK && lParam == 0) {  // Enter: OK is the default
            form->EndModal(IDOK);
            return 0;
        }
        // The form paints a 32-pixel warning icon at (12, 12), scaled like the controls, in the
        // gap left of the label at x 56.
        if (message == WM_PAINT) {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(form->Handle(), &paint);
            DrawIconEx(dc, form->Scale(kIconLeft), form->Scale(kIconTop), LoadIconW(nullptr, IDI_WARNING),
                       form->Scale(32), form->Scale(32), 0, nullptr, DI_NORMAL | DI_NOMIRROR);
            EndPaint(form->Handle(), &paint);
            return 0;
        }
        return std::nullopt;
    };
    RECT work{}, main{}, dialog{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    GetWindowRect(mainWindow, &main);
    // The form's window rectangle, read before it is shown, gives ConfirmationPlace its size in
    // screen pixels.
    GetWindowRect(form->Handle(), &dialog);
    const Box place = ConfirmationPlace({work.left, work.top, work.right, work.bottom}, dialog.right - dialog.left,
                                        dialog.bottom - dialog.top, {main.left, main.top, main.right, main.bottom});
    // Only the position changes; HWND_TOPMOST keeps the question above windows that are not
    // topmost.
    SetWindowPos(form->Handle(), HWND_TOPMOST, place.left, place.top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    // shown(true) comes before and shown(false) after the modal loop, so the caller can react for
    // exactly as long as the question is open.
    if (shown) shown(true);
    const int answer = form->ShowModal();
    if (shown) shown(false);
    // Any answer but OK refuses click-through and leaves ClickThroughWarn as it was.
    if (answer != IDOK) return false;
    const bool askAgain = IsChecked(form->ControlHandle("cbWarn"));
    settings.WriteInteger(kSettingsKey, "ClickThroughWarn", askAgain ? 1 : 0);
    return true;
}

}  // namespace vx
