#pragma once
// Rights of the process and elevation on Windows. Paths are UTF-8.
#include <cstdint>
#include <string>

namespace vx {

// 0, 2, 3 or 4 (install/elevation.h). The test build may inject a class (SetIntegrityClassForTests).
int GetIntegrityClass();
void SetIntegrityClassForTests(int integrityClass);  // negative: ask the system again

// Windows Vista or later (integrity levels and elevation exist).
bool IsVistaOrLater();

// Whether HKEY_LOCAL_MACHINE\Software can be opened for writing; asked once per process.
bool CanWriteMachineSettings();

// Starts the program file again with elevation (verb "runas") with "/hwnd=" + the relay window +
// the whole command line, and serves as the relay window until the elevated copy ends.
// A program file not on a local fixed disk is copied to the temporary folder first and that copy
// is started with "/remapp " in front of the parameters (`removeCopy`). The caller closes its own
// installer instance mutex before. False when the start failed.
bool RelaunchElevated(const std::string& programFile, bool removeCopy);

// The hidden relay window of the unelevated process (a tool window, without a task-bar button).
// It answers the copy-data messages of install/elevation.h: kRelayAnnounce remembers the elevated
// copy's window and checks every 2 s that it still exists; kRelayRun starts a program.
class RelayWindow {
public:
    RelayWindow();
    ~RelayWindow();
    RelayWindow(const RelayWindow&) = delete;
    RelayWindow& operator=(const RelayWindow&) = delete;

    bool Valid() const { return window_ != 0; }
    uintptr_t Handle() const { return window_; }
    // Runs the message loop until the window closes: when no announcement came within the first
    // interval, or once the announced window no longer exists.
    void Serve(unsigned firstIntervalMs);

private:
    uintptr_t window_ = 0;
};

// The elevated copy's announcement to the relay window named by "/hwnd=" (none: nothing is sent),
// with the copy's own application window (an HWND). False when there is no relay window.
bool AnnounceToRelayWindow(uintptr_t ownWindow);

// Starts a program as the unelevated user: through the relay window when this process was
// started with "/hwnd=", otherwise directly (shell default verb, SW_SHOW).
bool RunUnelevated(const std::string& file, const std::string& parameters, const std::string& folder);

}  // namespace vx
