/*
 * Builds a small form from an inline table, shows it modally and returns the edit's text only when
 * the form ends with IDOK.
 */
#include "ui/input_query_win.h"

#include "ui/combo_win.h"
#include "ui/form_win.h"

namespace vx {

std::optional<std::string> InputQuery(HWND owner, const std::string& caption, const std::string& prompt,
                                      const std::string& value) {
    FormSpec design;
    design.name = "InputQuery";
    design.className = "TInputQuery";
    design.caption = caption;
    design.clientWidth = 340;
    design.clientHeight = 104;
    design.controls = {
        {.kind = ControlKind::Label, .name = "Prompt", .bounds = {12, 10, 316, 16}, .caption = prompt},
        {.kind = ControlKind::Edit, .name = "Value", .bounds = {12, 32, 316, 22}},
        {.kind = ControlKind::Button, .name = "OK", .bounds = {152, 68, 84, 26}, .caption = "OK"},
        {.kind = ControlKind::Button, .name = "Cancel", .bounds = {244, 68, 84, 26}, .caption = "Cancel"},
    };
    auto form = Form::Create(design, owner);
    if (!form) return std::nullopt;
    SetWindowTextOf(form->ControlHandle("Value"), value);
    // Both handlers capture the unique_ptr by reference; that holds because `form` lives in this
    // function until after the modal loop returns.
    form->onCommand = [&form](const std::string& name) {
        if (name == "OK") form->EndModal(IDOK);
        if (name == "Cancel") form->EndModal(IDCANCEL);
    };
    form->onMessage = [&form](UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        // A WM_COMMAND carrying IDOK with lParam 0 comes from no control window; it ends the form
        // as OK, and returning 0 stops the form's own handling.
        if (message == WM_COMMAND && lParam == 0 && LOWORD(wParam) == IDOK) {
            form->EndModal(IDOK);
            return 0;
        }
        return std::nullopt;
    };
    SetFocus(form->ControlHandle("Value"));
    // Any result other than IDOK, such as Cancel's IDCANCEL, yields nullopt.
    if (form->ShowModal() != IDOK) return std::nullopt;
    return WindowTextOf(form->ControlHandle("Value"));
}

}  // namespace vx
