/*
 * Runs the modal dialog that edits the temporary-file masks and the temporary-attribute check box.
 * It fills the memo and box from the options and centres itself on the owner. It writes both back,
 * the masks normalized again, only when the dialog ends with OK.
 */
#include "scan/temp_masks_win.h"

#include "scan/scan_wizard_form_win.h"
#include "scan/temp_masks.h"
#include "ui/combo_win.h"

namespace vx {

bool EditTempMasks(HWND owner, Options& options, UINT dpi) {
    auto form = CreateTempMasksForm(owner, dpi);
    // When the form cannot be created, the options stay untouched.
    if (!form) return false;
    SetWindowTextOf(form->ControlHandle("mExts"), NormalizeTempMasks(options.TempFilesExts));
    SendMessageW(form->ControlHandle("cbTempAttr"), BM_SETCHECK,
                 options.SearchForTempFiles ? BST_CHECKED : BST_UNCHECKED, 0);
    Form* dialog = form.get();
    form->onCommand = [dialog](const std::string& name) {
        if (name == "btnOK") dialog->EndModal(IDOK);
        if (name == "btnCancel") dialog->EndModal(IDCANCEL);
    };
    // Enter belongs to the memo's lines; only the OK button accepts.
    form->onMessage = [](UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        // An IDOK command that carries no control handle is answered with 0, so it closes nothing;
        // the OK button's own click still reaches onCommand by name.
        if (message == WM_COMMAND && lParam == 0 && LOWORD(wParam) == IDOK) return 0;
        return std::nullopt;
    };
    RECT ownerRect{}, own{};
    if (owner && GetWindowRect(owner, &ownerRect) && GetWindowRect(form->Handle(), &own)) {
        const int width = own.right - own.left, height = own.bottom - own.top;
        // Centred on the owner's rectangle: an 800-pixel-wide owner at 0 and a 300-pixel form give
        // a left edge of 250.
        SetWindowPos(form->Handle(), nullptr, ownerRect.left + (ownerRect.right - ownerRect.left - width) / 2,
                     ownerRect.top + (ownerRect.bottom - ownerRect.top - height) / 2, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Cancel or closing the dialog leaves the options as they were.
    if (form->ShowModal() != IDOK) return false;
    options.TempFilesExts = NormalizeTempMasks(WindowTextOf(form->ControlHandle("mExts")));
    options.SearchForTempFiles =
        SendMessageW(form->ControlHandle("cbTempAttr"), BM_GETCHECK, 0, 0) == BST_CHECKED;
    return true;
}

}  // namespace vx
