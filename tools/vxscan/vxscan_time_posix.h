#pragma once
// The report header's date and time of the native vxscan.
#include <chrono>
#include <string>

namespace vx {

// `at` in local time, in the date and time formats of the locale the environment names (LC_ALL,
// LC_TIME, LANG); the time is left out only when it is exactly midnight.
std::string PosixReportDateTime(std::chrono::system_clock::time_point at);

}  // namespace vx
