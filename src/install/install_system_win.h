#pragma once
// The operating-system services the installer relies on: restart-time file operations, the
// process's rights, starting a program as the unelevated user and restarting the computer.
#include <cstdint>
#include <functional>
#include <string>

namespace vx {

struct InstallSystem {
    // At the next restart `from` replaces `to`, or is deleted when `to` is empty.
    std::function<bool(const std::string& from, const std::string& to)> scheduleAtRestart;
    // Drops the restart-time operations that name the path.
    std::function<void(const std::string& path)> cancelScheduled;
    // 0 (no integrity information: full rights), 2 low, 3 medium, 4 high or system.
    std::function<int()> integrityClass;
    // Starts this program again elevated and waits until that copy ends; false when it could not
    // be started.
    std::function<bool()> relaunchElevated;
    // Starts a program as the user who started the installer.
    std::function<bool(const std::string& file, const std::string& parameters, const std::string& folder)>
        runUnelevated;
    std::function<bool()> restartComputer;
    // Tells the relay window of "/hwnd=" the elevated copy's window.
    std::function<void(uintptr_t window)> announceToRelay;
};

class InstanceMutex;

// `instanceMutex` is released before an elevated copy of the program starts.
InstallSystem DefaultInstallSystem(InstanceMutex& instanceMutex);

}  // namespace vx
