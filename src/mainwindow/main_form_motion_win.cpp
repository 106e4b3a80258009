// The main window in motion: dragging the sticker and the pies, snapping to the work area, the
// fade under the cursor, click-through and its control square, the looks' window sizes.
#include "mainwindow/main_form_win.h"

#include "mainwindow/column_model.h"
#include "mainwindow/opacity.h"

#include <algorithm>

namespace vx {

// Sent for every mouse move over the window and its list: the fade starts here.
std::optional<LRESULT> TMainForm::OnSetCursor(WPARAM, LPARAM lParam) {
    if (HIWORD(lParam) == WM_MOUSEMOVE && !dragging_ && StartFade(fade_, controller_.Opacity()))
        SetTimer(Handle(), kFadeTimer, 10, nullptr);
    return std::nullopt;
}

std::optional<LRESULT> TMainForm::OnLButtonDown(WPARAM, LPARAM) {
    if (Look() == ViewMode::Classic) return std::nullopt;
    BeginDrag();
    return 0;
}

std::optional<LRESULT> TMainForm::OnMouseMove(WPARAM, LPARAM) {
    if (dragging_) DragTo();
    return std::nullopt;
}

std::optional<LRESULT> TMainForm::OnLButtonUp(WPARAM, LPARAM) {
    if (!dragging_) return std::nullopt;
    EndDrag();
    if (!draggedAway_ && Look() == ViewMode::Sticker) StickerClicked();
    return 0;
}

std::optional<LRESULT> TMainForm::OnCaptureChanged(WPARAM, LPARAM) {
    dragging_ = false;
    return std::nullopt;
}

std::optional<LRESULT> TMainForm::OnLButtonDblClk(WPARAM, LPARAM) {
    if (Look() == ViewMode::Classic) return std::nullopt;
    DriveDoubleClicked();
    return 0;
}

std::optional<LRESULT> TMainForm::OnEnterSizeMove(WPARAM, LPARAM) {
    POINT cursor{};
    GetCursorPos(&cursor);
    RECT rect{};
    GetWindowRect(Handle(), &rect);
    dragOffset_ = {cursor.x - rect.left, cursor.y - rect.top};
    return std::nullopt;
}

std::optional<LRESULT> TMainForm::OnMoving(WPARAM, LPARAM lParam) {
    SnapMovingWindow(*reinterpret_cast<RECT*>(lParam));
    return TRUE;
}

std::optional<LRESULT> TMainForm::OnMoveOrSize(WPARAM, LPARAM) {
    if (square_) PostMessageW(Handle(), UM_PLACE_SQUARE, 0, 0);
    return std::nullopt;
}

std::optional<LRESULT> TMainForm::OnPlaceSquare(WPARAM, LPARAM) {
    if (square_) square_->Place();
    return 0;
}

std::optional<LRESULT> TMainForm::OnEndDrag(WPARAM, LPARAM) {
    EndDrag();
    return 0;
}

void TMainForm::FitLook(bool columnsRebuilt) {
    int width = 0, height = 0;
    if (Look() == ViewMode::Sticker) {
        const SIZE size = sticker_.WindowSize();
        width = size.cx;
        height = size.cy;
    } else {
        // The pies draw nothing: 90 pixels a drive (one at least, so that the window can be
        // reached), 20 more after a column rebuild.
        const int rows = std::max<int>(static_cast<int>(driveList_->Monitored().size()), 1);
        width = form_->Scale(90 * rows + (columnsRebuilt ? 20 : 0));
        height = form_->Scale(50);
    }
    SetWindowPos(Handle(), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(Handle(), nullptr, FALSE);
}

void TMainForm::BeginDrag() {
    POINT cursor{};
    GetCursorPos(&cursor);
    RECT rect{};
    GetWindowRect(Handle(), &rect);
    dragOffset_ = {cursor.x - rect.left, cursor.y - rect.top};
    pressedAt_ = cursor;
    dragging_ = true;
    draggedAway_ = false;
    SetCapture(Handle());
}

void TMainForm::DragTo() {
    POINT cursor{};
    GetCursorPos(&cursor);
    if (cursor.x == pressedAt_.x && cursor.y == pressedAt_.y && !draggedAway_) return;
    draggedAway_ = true;
    RECT rect{};
    GetWindowRect(Handle(), &rect);
    const LONG left = cursor.x - dragOffset_.x;
    const LONG top = cursor.y - dragOffset_.y;
    const RECT snapped =
        SnappedToWorkArea({left, top, left + rect.right - rect.left, top + rect.bottom - rect.top});
    SetWindowPos(Handle(), nullptr, snapped.left, snapped.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TMainForm::EndDrag() {
    dragging_ = false;
    if (GetCapture() == Handle()) ReleaseCapture();
}

// A click on the percent column (on the header line, when there is one) switches the share.
void TMainForm::StickerClicked() {
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(Handle(), &cursor);
    RECT client{};
    GetClientRect(Handle(), &client);
    if (!sticker_.IsPercentClick(cursor, client.right)) return;
    ChangeColumns([this] { HeaderClick(Settings(), kColumnPercent); });
    InvalidateRect(Handle(), nullptr, FALSE);
}

int TMainForm::ClickThroughMargin() const {
    if (Look() == ViewMode::Sticker) return 2;
    RECT window{}, list{};
    GetWindowRect(Handle(), &window);
    GetWindowRect(driveList_->List(), &list);
    return ((window.right - window.left) - (list.right - list.left)) / 2;
}

void TMainForm::ApplyClickThrough() {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT before{};
    GetWindowRect(Handle(), &before);
    driveList_->FitWindow();
    RECT rect{};
    GetWindowRect(Handle(), &rect);
    const LONG_PTR exStyle = GetWindowLongPtrW(Handle(), GWL_EXSTYLE);
    if (Settings().ClickThrough) {
        int dx = 0, dy = 0;
        if (rect.right > work.right) dx = work.right - rect.right;
        if (rect.bottom > work.bottom) dy = work.bottom - rect.bottom;
        if (dx || dy)
            SetWindowPos(Handle(), nullptr, rect.left + dx, rect.top + dy, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        SetWindowLongPtrW(Handle(), GWL_EXSTYLE, exStyle | WS_EX_LAYERED | WS_EX_TRANSPARENT);
        controller_.ApplyOpacity(controller_.Opacity());
        if (!square_) {
            square_ = std::make_unique<ControlSquare>(
                Handle(), sticker_.Background(), Settings().StayOnTop, ClickThroughMargin(),
                [this](RECT proposed) { return SnappedToWorkArea(proposed); });
        }
        square_->Place();
    } else {
        // The width went back by the square's allowance: a window that was moved in to make room
        // goes back out by the same amount, so a refused confirmation leaves it where it was.
        const int shrunk = (before.right - before.left) - (rect.right - rect.left);
        if (shrunk > 0 && work.right - rect.right == shrunk)
            SetWindowPos(Handle(), nullptr, rect.left + shrunk, rect.top, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        square_.reset();
        SetWindowLongPtrW(Handle(), GWL_EXSTYLE, exStyle & ~WS_EX_TRANSPARENT);
    }
    InvalidateRect(Handle(), nullptr, TRUE);
}

void TMainForm::FadeTimerTick() {
    POINT cursor{};
    GetCursorPos(&cursor);
    RECT rect{};
    GetWindowRect(Handle(), &rect);
    const int shown = FadeTick(fade_, controller_.Opacity(), PtInRect(&rect, cursor) != FALSE);
    SetLayeredWindowAttributes(Handle(), 0, OpacityToAlpha(shown), LWA_ALPHA);
    if (!fade_.timerOn) KillTimer(Handle(), kFadeTimer);
}

// The system's move loop proposes a place; the window goes where the cursor puts it, snapped.
void TMainForm::SnapMovingWindow(RECT& proposed) {
    POINT cursor{};
    GetCursorPos(&cursor);
    const int width = proposed.right - proposed.left;
    const int height = proposed.bottom - proposed.top;
    const LONG left = cursor.x - dragOffset_.x;
    const LONG top = cursor.y - dragOffset_.y;
    proposed = SnappedToWorkArea({left, top, left + width, top + height});
}

// With click-through on, the frame around the list may go past the edge.
RECT TMainForm::SnappedToWorkArea(const RECT& proposed) const {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int margin = Settings().ClickThrough ? ClickThroughMargin() : 0;
    const Box snapped = SnapToWorkArea({proposed.left, proposed.top, proposed.right, proposed.bottom},
                                       {work.left, work.top, work.right, work.bottom}, margin);
    return {snapped.left, snapped.top, snapped.right, snapped.bottom};
}

}  // namespace vx
