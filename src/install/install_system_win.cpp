/*
 * Fills the installer's InstallSystem callbacks with the Windows implementations. Only
 * relaunchElevated captures state, a reference to `instanceMutex`, which must outlive the returned
 * object.
 */
#include "install/install_system_win.h"

#include "install/elevation_win.h"
#include "core/utf.h"
#include "install/restart_operations_win.h"
#include "platform/win/instance_mutex_win.h"
#include "platform/win/paths_win.h"

namespace vx {

InstallSystem DefaultInstallSystem(InstanceMutex& instanceMutex) {
    InstallSystem system;
    system.scheduleAtRestart = [](const std::string& from, const std::string& to) {
        return ScheduleAtRestart(from, to);
    };
    system.cancelScheduled = [](const std::string& path) { CancelScheduled({path}); };
    // Before Vista this reports 0 without asking GetIntegrityClass, which would give its unknown
    // class.
    system.integrityClass = [] { return IsVistaOrLater() ? GetIntegrityClass() : 0; };
    system.relaunchElevated = [&instanceMutex] {
        // Always asks for the copy to be removed.
        return RelaunchElevated(Narrow(ExePath()), true, instanceMutex);
    };
    system.runUnelevated = [](const std::string& file, const std::string& parameters,
                              const std::string& folder) { return RunUnelevated(file, parameters, folder); };
    system.restartComputer = [] { return RestartComputer(); };
    system.announceToRelay = [](uintptr_t window) { AnnounceToRelayWindow(window); };
    return system;
}

}  // namespace vx
