/*
 * Owns one Win32 handle per object and closes it when the object goes, through a traits type that
 * gives the handle's empty value and its release call. The empty value differs by kind:
 * CreateFileW fails with INVALID_HANDLE_VALUE while most other creators fail with null, so
 * UniqueFile and UniqueHandle differ only in their traits. Moving hands the handle over and leaves
 * the source empty; release gives it up without closing.
 */
#pragma once
// Move-only owners of Win32 handles.
#include <windows.h>

#include <utility>

namespace vx {

template <typename Handle, typename Traits>
class UniqueWin {
public:
    UniqueWin() = default;
    explicit UniqueWin(Handle handle) : handle_(handle) {}
    ~UniqueWin() { reset(); }
    UniqueWin(const UniqueWin&) = delete;
    UniqueWin& operator=(const UniqueWin&) = delete;
    UniqueWin(UniqueWin&& other) noexcept : handle_(std::exchange(other.handle_, Traits::Invalid())) {}
    UniqueWin& operator=(UniqueWin&& other) noexcept {
        // Without the check, a self-move would close the very handle it is meant to keep.
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, Traits::Invalid());
        }
        return *this;
    }

    Handle get() const { return handle_; }
    // Emptiness is judged against the traits' value, so a UniqueFile holding null counts as held.
    explicit operator bool() const { return handle_ != Traits::Invalid(); }
    Handle release() { return std::exchange(handle_, Traits::Invalid()); }
    // The old handle is closed before the new one is taken; called with no argument, reset just
    // empties the owner.
    void reset(Handle handle = Traits::Invalid()) {
        if (handle_ != Traits::Invalid()) Traits::Close(handle_);
        handle_ = handle;
    }
    // For APIs that return the handle through an out parameter.
    Handle* put() {
        // Any handle held is closed first, so passing put() to an opening call never leaks the
        // previous one.
        reset();
        return &handle_;
    }

private:
    Handle handle_ = Traits::Invalid();
};

struct KernelHandleTraits {
    static HANDLE Invalid() { return nullptr; }
    static void Close(HANDLE h) { CloseHandle(h); }
};
struct FileHandleTraits {
    static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(HANDLE h) { CloseHandle(h); }
};
struct RegKeyTraits {
    static HKEY Invalid() { return nullptr; }
    static void Close(HKEY h) { RegCloseKey(h); }
};
struct WindowTraits {
    static HWND Invalid() { return nullptr; }
    static void Close(HWND h) { DestroyWindow(h); }
};

struct BitmapTraits {
    static HBITMAP Invalid() { return nullptr; }
    static void Close(HBITMAP h) { DeleteObject(h); }
};
struct BrushTraits {
    static HBRUSH Invalid() { return nullptr; }
    static void Close(HBRUSH h) { DeleteObject(h); }
};
struct IconTraits {
    static HICON Invalid() { return nullptr; }
    static void Close(HICON h) { DestroyIcon(h); }
};

using UniqueHandle = UniqueWin<HANDLE, KernelHandleTraits>;
using UniqueBitmap = UniqueWin<HBITMAP, BitmapTraits>;
using UniqueIcon = UniqueWin<HICON, IconTraits>;
using UniqueBrush = UniqueWin<HBRUSH, BrushTraits>;
using UniqueFile = UniqueWin<HANDLE, FileHandleTraits>;
using UniqueHKey = UniqueWin<HKEY, RegKeyTraits>;
using UniqueHwnd = UniqueWin<HWND, WindowTraits>;

}  // namespace vx
