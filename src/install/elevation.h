#pragma once
// Rights of the process and the relay between an elevated installer and its unelevated user:
// the decisions without the system.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

// Integrity classes: 0 unknown (full rights assumed), 2 low, 3 medium, 4 high or system.
inline constexpr int kIntegrityUnknown = 0;
inline constexpr int kIntegrityLow = 2;
inline constexpr int kIntegrityMedium = 3;
inline constexpr int kIntegrityHigh = 4;

// The class of the relative identifier of an integrity level; none gives the unknown class.
int IntegrityClassFromRid(std::optional<uint32_t> rid);
// Low and medium processes must start an elevated copy of themselves.
bool MustElevate(int integrityClass);

// What the installer does about its rights before it shows anything.
enum class ElevationStep {
    Continue,  // rights enough (or no integrity levels on this system): install here
    Relaunch,  // start an elevated copy and serve as its relay window
    NoRights,  // end with the no-rights exit code
};
// `startedForElevation`: this process is the copy started for elevation ("/hwnd=" given). Still
// lacking rights, it ends instead of starting yet another copy, which would go on for ever.
// A silent run never asks for elevation.
ElevationStep DecideElevation(bool vistaOrLater, int integrityClass, bool silent, bool startedForElevation);

// The relay window's copy-data kinds.
inline constexpr uint32_t kRelayAnnounce = 1;  // no payload: the elevated copy's window
inline constexpr uint32_t kRelayRun = 2;       // start a program as the unelevated user

// Relay timer: until the elevated copy announces itself, then between checks that it still runs.
inline constexpr unsigned kRelayFirstIntervalMs = 120000;
inline constexpr unsigned kRelayCheckIntervalMs = 2000;

struct RunRequest {
    std::string file;
    std::string parameters;
    std::string folder;
};

// The payload of kRelayRun: UTF-16 text file CR parameters CR folder CR, no terminating zero,
// as bytes (little-endian).
std::vector<uint8_t> PackRunRequest(const RunRequest& request);
// None when the bytes are not three CR-terminated texts.
std::optional<RunRequest> UnpackRunRequest(const uint8_t* data, size_t size);

// The relay window's handle given by "/hwnd=" + decimal number among the arguments.
std::optional<uint64_t> RelayWindowArgument(const std::vector<std::string>& arguments);

// The parameters of the elevated start: "/hwnd=" + handle + " " + the whole command line.
std::string ElevatedParameters(uint64_t relayWindow, std::string_view commandLine);

// Whether a program file must be copied to the temporary folder before the elevated start: it
// does not lie on a local fixed disk. `driveIsFixed` tells for a drive letter ("C:\").
bool MustCopyBeforeElevating(std::string_view programFile, bool driveIsFixed);

// The elevated start of the program: which file is started with the verb "runas", and with which
// parameters.
struct ElevatedStart {
    std::string program;     // the program file itself, or its copy in the temporary folder
    std::string parameters;  // ["/remapp "] "/hwnd=" relay " " the whole command line
    bool copyFirst = false;  // `program` is a copy to make first (and to delete when the start fails)
};
// `tempFolder` ends with a backslash. A copy gets "/remapp " in front when `removeCopy` asks that
// it deletes itself at its end.
ElevatedStart PlanElevatedStart(std::string_view programFile, bool driveIsFixed, std::string_view tempFolder,
                                bool removeCopy, uint64_t relayWindow, std::string_view commandLine);

}  // namespace vx
