/*
 * Turns the argument list into InstallSwitches, ignoring unknown switches, and forms a run's
 * error-log text.
 */
#include "install/install_switches.h"

#include "core/text.h"

namespace vx {

InstallSwitches ParseInstallSwitches(const std::vector<std::string>& arguments) {
    InstallSwitches switches;
    std::optional<RebootPolicy> reboot;
    for (const std::string& argument : arguments) {
        const size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        // Without "=" the whole argument is the name and the value is empty, so a bare "/instdir"
        // sets an empty folder.
        const std::string value = equals == std::string::npos ? std::string() : argument.substr(equals + 1);
        if (name == "/S") {
            switches.silent = true;
        } else if (name == "/instdir") {
            switches.instdir = value;
        } else if (name == "/hwnd") {
            switches.relayWindow = ParseWhole<uint64_t>(value);
        } else if (name == "/reboot") {
            if (value == "p") reboot = RebootPolicy::WhenNeeded;
            if (value == "n") reboot = RebootPolicy::Never;
            if (value == "f") reboot = RebootPolicy::Always;
        } else if (name == "/UnInstall") {
            switches.uninstall = true;
        } else if (name == "/removeapp") {
            switches.removeApp = true;
        } else if (name == "/remapp") {
            switches.removeCopy = true;
        }
    }
    if (switches.silent && reboot) switches.reboot = *reboot;
    return switches;
}

std::string RunOutcome::LogText() const {
    return JoinLinesSeparated(lines_);
}

}  // namespace vx
