/*
 * Runs the start-up splash. SplashWindow registers its window class once, sizes a topmost pop-up
 * to the picture at the screen's DPI, places it with SplashPlace and paints SPLASHBMP over the
 * whole client area. The window procedure finds its object through GWLP_USERDATA, which is set on
 * WM_NCCREATE from the pointer passed to CreateWindowExW. A click hides the window and asks the
 * main window to free it with UM_FREE_SPLASH; when the click comes before SetMainWindow, that call
 * posts the message instead.
 */
#include "auxiliary/splash_win.h"

#include "auxiliary/pictures_win.h"
#include "auxiliary/splash.h"
#include "mainwindow/main_messages.h"
#include "platform/win/handles_win.h"

namespace vx {

namespace {

constexpr wchar_t kSplashClass[] = L"TdlgSplash";

class SplashWindow : public SplashScreen {
public:
    bool Create() {
        // Registration runs once per process, so a failed registration makes every later Create
        // fail too.
        static const bool registered = [] {
            WNDCLASSEXW windowClass{};
            windowClass.cbSize = sizeof(windowClass);
            windowClass.lpfnWndProc = WindowProc;
            windowClass.hInstance = GetModuleHandleW(nullptr);
            windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
            windowClass.lpszClassName = kSplashClass;
            return RegisterClassExW(&windowClass) != 0;
        }();
        if (!registered) return false;
        HDC screen = GetDC(nullptr);
        const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
        if (screen) ReleaseDC(nullptr, screen);
        // The client size follows the screen DPI: at 144 DPI, 363 x 228 becomes 545 x 342, with
        // MulDiv rounding 544.5 up.
        RECT frame{0, 0, MulDiv(kSplashWidth, dpi, 96), MulDiv(kSplashHeight, dpi, 96)};
        const DWORD style = WS_POPUP | WS_BORDER;
        const DWORD exStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
        // Grows the rectangle by the border so that the client area, not the outer frame, matches
        // the picture.
        AdjustWindowRectEx(&frame, style, FALSE, exStyle);
        const int width = frame.right - frame.left;
        const int height = frame.bottom - frame.top;
        const Box place =
            SplashPlace(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), width, height);
        picture_ = LoadPicture(L"SPLASHBMP", static_cast<UINT>(dpi));
        // Owned by the desktop: no owner window.
        window_.reset(CreateWindowExW(exStyle, kSplashClass, L"", style, place.left, place.top, width, height,
                                      nullptr, nullptr, GetModuleHandleW(nullptr), this));
        if (!window_) return false;
        // Shown without taking focus and painted at once, before start-up continues.
        ShowWindow(window_.get(), SW_SHOWNOACTIVATE);
        UpdateWindow(window_.get());
        return true;
    }

    void SetMainWindow(HWND main) override {
        main_ = main;
        if (clicked_ && main_) PostMessageW(main_, UM_FREE_SPLASH, 0, 0);
    }

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NCCREATE) {
            auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        }
        auto* self = reinterpret_cast<SplashWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        // Messages that arrive before WM_NCCREATE have no object yet and get default handling.
        if (!self) return DefWindowProcW(hwnd, message, wParam, lParam);
        switch (message) {
            case WM_PAINT: {
                PAINTSTRUCT paint;
                HDC dc = BeginPaint(hwnd, &paint);
                RECT client{};
                GetClientRect(hwnd, &client);
                DrawPicture(dc, self->picture_.get(), client);
                EndPaint(hwnd, &paint);
                return 0;
            }
            // The picture covers the whole client area, so skipping the erase avoids a blank
            // flash.
            case WM_ERASEBKGND:
                return 1;
            case WM_LBUTTONUP:
                // Hidden at once; the main window frees it when it handles the message.
                ShowWindow(hwnd, SW_HIDE);
                self->clicked_ = true;
                if (self->main_) PostMessageW(self->main_, UM_FREE_SPLASH, 0, 0);
                return 0;
            case WM_NCDESTROY:
                // Cleared so that no later message reaches the object after the window is gone.
                SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
                break;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }

    UniqueBitmap picture_;
    UniqueHwnd window_;  // destroyed before the picture it paints
    HWND main_ = nullptr;
    bool clicked_ = false;
};

}  // namespace

std::unique_ptr<SplashScreen> ShowSplash() {
    auto splash = std::make_unique<SplashWindow>();
    if (!splash->Create()) return nullptr;
    return splash;
}

}  // namespace vx
