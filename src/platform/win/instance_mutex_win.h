#pragma once
// The named mutex by which a process of the program tells others that it runs.
#include <string>

#include "platform/win/handles_win.h"

namespace vx {

class InstanceMutex {
public:
    InstanceMutex() = default;  // holds nothing
    // Creates (or opens) the mutex, not owned. Another process holds it when it existed already or
    // when it belongs to another user's logon (access denied).
    explicit InstanceMutex(const std::string& name);

    bool AnotherInstanceRunning() const { return anotherRunning_; }
    bool Held() const { return static_cast<bool>(handle_); }
    // Closes this process's handle: a copy of the program started now does not count this one.
    void Release() { handle_.reset(); }

private:
    UniqueHandle handle_;
    bool anotherRunning_ = false;
};

}  // namespace vx
