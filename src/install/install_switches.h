#pragma once
// The switches of the installer and the uninstaller, and what a run tells its caller at the end:
// the exit code and the lines of the error log.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vx {

// What a silent run does about a restart: p restarts when one is needed, n never, f always.
enum class RebootPolicy { WhenNeeded, Never, Always };

struct InstallSwitches {
    bool silent = false;                  // "/S"
    std::optional<std::string> instdir;   // "/instdir=folder"
    std::optional<uint64_t> relayWindow;  // "/hwnd=decimal handle"
    RebootPolicy reboot = RebootPolicy::WhenNeeded;
    bool uninstall = false;   // "/UnInstall"
    bool removeApp = false;   // "/removeapp"
    bool removeCopy = false;  // "/remapp"
};

// Each argument is split at its first "=" into switch and value; switches compare with case.
// "/reboot" counts only together with "/S"; an unknown policy letter keeps the default.
InstallSwitches ParseInstallSwitches(const std::vector<std::string>& arguments);

inline constexpr int kExitOk = 0;
inline constexpr int kExitCannotContinue = 1;
inline constexpr int kExitRestartNotMade = 2;
inline constexpr int kExitNoRights = 3;

inline constexpr const char* kErrorUnpack = "Error 1. The installation cannot continue. Unpack problem.";
inline constexpr const char* kErrorNoRights =
    "Error 3. The installer do not have enough rights to complete this operation. The installation cannot "
    "continue. ";
inline constexpr const char* kErrorRestartNeeded =
    "2. Need to restart computer in order to finish the process. ";

// The exit code and the error log of one run.
class RunOutcome {
public:
    void Fail(int exitCode, const std::string& line) {
        exitCode_ = exitCode;
        lines_.push_back(line);
    }
    int ExitCode() const { return exitCode_; }
    const std::vector<std::string>& Lines() const { return lines_; }
    // The file's text: the lines separated by CR LF; empty when nothing failed.
    std::string LogText() const;

private:
    int exitCode_ = kExitOk;
    std::vector<std::string> lines_;
};

}  // namespace vx
