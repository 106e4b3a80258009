#pragma once
// The Application event log's source "Brelling Vantorix": registered at start-up, written by
// the main thread for the way "NT events log".
#include <windows.h>

#include <string>

namespace vx {

class EventSource {
public:
    EventSource() = default;
    ~EventSource();
    EventSource(const EventSource&) = delete;
    EventSource& operator=(const EventSource&) = delete;

    // Makes sure the source's key exists (it is opened for reading first, so that a standard
    // user, who cannot create it, is not refused when it is there) and opens the source.
    bool Register();
    bool Registered() const { return handle_ != nullptr; }
    // Information, category 0, event ID 0x40020001, the text as the one insertion string.
    bool Write(const std::string& text) const;

private:
    HANDLE handle_ = nullptr;
};

}  // namespace vx
