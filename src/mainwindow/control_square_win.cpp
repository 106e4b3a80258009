/*
 * Implements the control square as a layered popup tool window owned by the main window. The
 * constructor registers the window class once per process, creates the square at the main window's
 * DPI and places it. WindowProc recovers the object from the window's user data and hands messages
 * to OnMessage. Dragging the square moves the main window through MoveMainWith and the snap
 * callback, right-clicks and double-clicks are passed on to the main window, and a 300 ms timer
 * switches the square between faint and opaque. Paint draws a 13 x 13 picture in memory and
 * stretches it over the client area.
 */
#include "mainwindow/control_square_win.h"

#include "mainwindow/click_through.h"
#include "mainwindow/main_messages.h"

namespace vx {

namespace {
constexpr wchar_t kClassName[] = L"TCtrlForm";
constexpr UINT_PTR kBlinkTimer = 1;
constexpr UINT UM_REDRAW_SQUARE = kWmUser + 25;  // 1049
// The faint state's alpha, where 255 is opaque.
constexpr BYTE kFaintAlpha = 96;
}  // namespace

ControlSquare::ControlSquare(HWND main, uint32_t stickerColour, bool topmost, int margin,
                             std::function<RECT(RECT)> snap)
    : main_(main), colour_(stickerColour & 0xFFFFFF), margin_(margin), snap_(std::move(snap)) {
    // The static initializer runs once per process, so later squares reuse the class. Its result
    // is not checked: if registration failed, window creation fails and the constructor stops at
    // the null check.
    static const bool registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = &ControlSquare::WindowProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_SIZEALL);
        wc.lpszClassName = kClassName;
        return RegisterClassExW(&wc) != 0;
    }();
    (void)registered;
    // Example: at 120 dpi the square is MulDiv(13, 120, 96) = 16 pixels. A DPI of 0 falls back to
    // 96.
    const int size = MulDiv(kControlSquareSize, static_cast<int>(GetDpiForWindow(main) ? GetDpiForWindow(main) : 96), 96);
    window_.reset(CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_LAYERED | (topmost ? WS_EX_TOPMOST : 0), kClassName, L"",
                                  WS_POPUP, 0, 0, size, size, main, nullptr, GetModuleHandleW(nullptr), this));
    // After a failed creation window_ stays empty, and Place and SetColour check for that.
    if (!window_) return;
    SetLayeredWindowAttributes(window_.get(), 0, kFaintAlpha, LWA_ALPHA);
    // The square blinks from the start: with blinking_ false, five ticks count down and then it
    // stays faint.
    SetTimer(window_.get(), kBlinkTimer, 300, nullptr);
    Place();
}

ControlSquare::~ControlSquare() = default;

void ControlSquare::Place() {
    if (!window_) return;
    RECT main{}, square{};
    GetWindowRect(main_, &main);
    GetWindowRect(window_.get(), &square);
    // The square's current width serves as its size, so the DPI scaling from the constructor
    // carries over.
    const int size = square.right - square.left;
    SetWindowPos(window_.get(), nullptr, main.right - margin_ - size, main.bottom - margin_ - size, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The square follows the main window's visibility and never takes activation.
    ShowWindow(window_.get(), IsWindowVisible(main_) ? SW_SHOWNOACTIVATE : SW_HIDE);
}

void ControlSquare::SetTopmost(bool topmost) {
    SetWindowPos(window_.get(), topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void ControlSquare::SetColour(uint32_t stickerColour) {
    colour_ = stickerColour & 0xFFFFFF;
    if (window_) SendMessageW(window_.get(), UM_REDRAW_SQUARE, 0, 0);
}

void ControlSquare::SetBlinking(bool blinking) {
    blinking_ = blinking;
    // Turning blinking off restarts the five-tick countdown. SetTimer with the same id resets a
    // running timer, or starts it again after the timer was killed.
    if (!blinking) blinkTicks_ = 5;
    SetTimer(window_.get(), kBlinkTimer, 300, nullptr);
}

LRESULT CALLBACK ControlSquare::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        // Stores the object pointer from CreateWindowExW's parameter so that later messages can
        // find it.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    }
    auto* square = reinterpret_cast<ControlSquare*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Until the window is fully made, the default handling is all it needs.
    if (!square || !square->window_) return DefWindowProcW(hwnd, message, wParam, lParam);
    return square->OnMessage(message, wParam, lParam);
}

// The main window follows the square, snapped to the edges, and the square keeps its corner.
void ControlSquare::MoveMainWith(RECT& square) {
    RECT main{};
    GetWindowRect(main_, &main);
    const int width = main.right - main.left;
    const int height = main.bottom - main.top;
    const int size = square.right - square.left;
    // The main window keeps its size and is placed so that its bottom-right corner lies margin_
    // beyond the square's.
    RECT placed{square.right + margin_ - width, square.bottom + margin_ - height, square.right + margin_,
                square.bottom + margin_};
    // Snapping may shift the rectangle, so the square is worked out again from where the main
    // window landed.
    placed = snap_ ? snap_(placed) : placed;
    SetWindowPos(main_, nullptr, placed.left, placed.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Writing back through the reference changes the rectangle that WM_MOVING proposed, so the
    // square itself moves to the snapped spot and stays with the window.
    square = {placed.right - margin_ - size, placed.bottom - margin_ - size, placed.right - margin_,
              placed.bottom - margin_};
}

LRESULT ControlSquare::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND hwnd = window_.get();
    switch (message) {
        case WM_NCHITTEST:
            // The whole square moves like a caption.
            return HTCAPTION;
        case WM_MOVING:
            MoveMainWith(*reinterpret_cast<RECT*>(lParam));
            return TRUE;
        case WM_MOVE:
            // The main window gets a WM_MOVE with zero parameters, not the square's position.
            SendMessageW(main_, WM_MOVE, 0, 0);
            return 0;
        case WM_NCRBUTTONDOWN:
            // The system would follow the button on a caption itself and swallow its release.
            return 0;
        case WM_NCRBUTTONUP:
        case WM_CONTEXTMENU:
            // The main window's menu, which takes the keys only when its window is in front.
            SetForegroundWindow(main_);
            // The square's handle goes as wParam and lParam keeps the screen position of the
            // click.
            SendMessageW(main_, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), lParam);
            return 0;
        case WM_NCLBUTTONDBLCLK:
            // A double-click on the square reaches the main window as a non-client double-click
            // without a position.
            PostMessageW(main_, WM_NCLBUTTONDBLCLK, 0, 0);
            return 0;
        case WM_TIMER:
            if (wParam == kBlinkTimer) {
                // Each tick switches between faint and opaque. When not blinking, the counter
                // falls, and at zero the square is left faint and the timer stops: five ticks of
                // 300 ms, about 1.5 seconds.
                faint_ = !faint_;
                if (!blinking_ && --blinkTicks_ <= 0) {
                    faint_ = true;
                    KillTimer(hwnd, kBlinkTimer);
                }
                SetLayeredWindowAttributes(hwnd, 0, faint_ ? kFaintAlpha : 255, LWA_ALPHA);
            }
            return 0;
        case UM_REDRAW_SQUARE:
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_ERASEBKGND:
            // Paint covers the whole client area, so the background is not erased first.
            return 1;
        case WM_PAINT:
            Paint();
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

void ControlSquare::Paint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window_.get(), &paint);
    // Drawn at 13 x 13 and stretched to the square's size at this DPI.
    HDC memory = CreateCompatibleDC(dc);
    UniqueBitmap bitmap(CreateCompatibleBitmap(dc, kControlSquareSize, kControlSquareSize));
    HGDIOBJ previousBitmap = SelectObject(memory, bitmap.get());
    HBRUSH fill = CreateSolidBrush(colour_);
    HPEN pen = CreatePen(PS_SOLID, 1, ContrastColour(colour_));
    HGDIOBJ previousBrush = SelectObject(memory, fill);
    HGDIOBJ previousPen = SelectObject(memory, pen);
    // The square is filled with the sticker colour and bordered in the contrast colour.
    Rectangle(memory, 0, 0, kControlSquareSize, kControlSquareSize);
    // A vertical and a horizontal line through the centre, each with a short crossbar near both
    // ends. LineTo leaves out its last pixel, so the first line covers rows 2 to 10 of column 6.
    const int lines[][4] = {{6, 2, 6, 11}, {5, 3, 8, 3}, {5, 9, 8, 9}, {2, 6, 11, 6}, {3, 5, 3, 8}, {9, 5, 9, 8}};
    for (const auto& line : lines) {
        MoveToEx(memory, line[0], line[1], nullptr);
        LineTo(memory, line[2], line[3]);
    }
    RECT client{};
    GetClientRect(window_.get(), &client);
    StretchBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, kControlSquareSize, kControlSquareSize, SRCCOPY);
    SelectObject(memory, previousPen);
    SelectObject(memory, previousBrush);
    // The original bitmap goes back in before the DC is deleted and before bitmap's destructor
    // frees the drawn one, because a bitmap still selected into a DC cannot be deleted.
    SelectObject(memory, previousBitmap);
    DeleteObject(pen);
    DeleteObject(fill);
    DeleteDC(memory);
    EndPaint(window_.get(), &paint);
}

}  // namespace vx
