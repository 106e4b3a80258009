#pragma once
// Rights of the process and elevation on Windows. Paths are UTF-8.
#include <cstdint>
#include <string>

#include "install/elevation.h"

namespace vx {

class InstanceMutex;

// 0, 2, 3 or 4 (install/elevation.h). The test build may inject a class (SetIntegrityClassForTests).
//
// Test switch: the environment variable VX_TEST_INTEGRITY_CLASS=2 or 3 makes the process take itself
// for a low or medium one, so that the elevation path runs where every process is elevated (under
// Wine). It is read once, only here, and removed from the environment at once, so that the copy
// started "elevated" does not inherit it: as with a real token, only this process lacks rights.
// Other values are ignored; the switch can only take rights away, never grant them.
int GetIntegrityClass();
void SetIntegrityClassForTests(int integrityClass);  // negative: ask the system again
inline constexpr const char* kTestIntegritySwitch = "VX_TEST_INTEGRITY_CLASS";

// Windows Vista or later (integrity levels and elevation exist).
bool IsVistaOrLater();

// Whether HKEY_LOCAL_MACHINE\Software can be opened for writing; asked once per process.
bool CanWriteMachineSettings();

// Starts the program file again with elevation (verb "runas") with "/hwnd=" + the relay window +
// the whole command line, and serves as the relay window until the elevated copy ends.
// A program file not on a local fixed disk is copied to the temporary folder first and that copy
// is started with "/remapp " in front of the parameters (`removeCopy`). The instance mutex is
// released before the start, so that the copy does not take its own parent for another instance.
// False when the start failed.
bool RelaunchElevated(const std::string& programFile, bool removeCopy, InstanceMutex& instanceMutex);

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

// The elevated copy's side of the relay, to a given relay window: the announcement with the copy's
// own window, and a program to start. False when the relay window did not take the message.
bool SendRelayAnnouncement(uintptr_t relayWindow, uintptr_t ownWindow);
bool SendRelayRun(uintptr_t relayWindow, uintptr_t ownWindow, const RunRequest& request);

// The elevated copy's announcement to the relay window named by "/hwnd=" (none: nothing is sent),
// with the copy's own application window (an HWND). False when there is no relay window.
bool AnnounceToRelayWindow(uintptr_t ownWindow);

// Starts a program as the unelevated user: through the relay window when this process was
// started with "/hwnd=", otherwise directly (shell default verb, SW_SHOW).
bool RunUnelevated(const std::string& file, const std::string& parameters, const std::string& folder);

}  // namespace vx
