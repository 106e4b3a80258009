// The main window's painting: the sticker draws its rows, the pies a white ground, the classic
// list's frame the face of the theme.
#include "mainwindow/main_form_win.h"
#include "ui/theme_win.h"

namespace vx {

std::optional<LRESULT> TMainForm::OnEraseBackground(WPARAM, LPARAM) {
    return 1;
}

std::optional<LRESULT> TMainForm::OnPaint(WPARAM, LPARAM) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(Handle(), &ps);
    switch (Look()) {
        case ViewMode::Sticker: {
            RECT client{};
            GetClientRect(Handle(), &client);
            sticker_.Paint(dc, client);
            break;
        }
        case ViewMode::Pies:
            FillRect(dc, &ps.rcPaint, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            PostMessageW(Handle(), UM_PIES_PAINTED, 0, 0);
            break;
        default:
            FillRect(dc, &ps.rcPaint, AppTheme::Get().FaceBrush());
    }
    EndPaint(Handle(), &ps);
    return 0;
}

std::optional<LRESULT> TMainForm::OnInvalidate(WPARAM, LPARAM) {
    Redraw();
    return 0;
}

void TMainForm::Redraw() {
    InvalidateRect(Handle(), nullptr, TRUE);
}

void TMainForm::RedrawList() {
    if (Look() == ViewMode::Classic) InvalidateRect(driveList_->List(), nullptr, TRUE);
}

}  // namespace vx
