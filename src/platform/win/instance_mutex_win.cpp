/*
 * Creates or opens the named mutex and judges from GetLastError, read straight after CreateMutexW,
 * whether another process had it.
 */
#include "platform/win/instance_mutex_win.h"

#include "core/utf.h"

namespace vx {

InstanceMutex::InstanceMutex(const std::string& name)
    : handle_(CreateMutexW(nullptr, FALSE, Widen(name).c_str())) {
    const DWORD error = GetLastError();
    anotherRunning_ =
        (handle_ && error == ERROR_ALREADY_EXISTS) || (!handle_ && error == ERROR_ACCESS_DENIED);
}

}  // namespace vx
