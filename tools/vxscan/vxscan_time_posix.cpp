/*
 * Turns a time point into the report's creation time: the milliseconds are split off, the whole
 * seconds become local time, and the date and time text are rendered through a temporary LC_TIME
 * locale before everything goes to ReportCreationTime.
 */
#include "vxscan_time_posix.h"

#include <locale.h>

#include <ctime>

#include "scan/report.h"

namespace vx {

std::string PosixReportDateTime(std::chrono::system_clock::time_point at) {
    using namespace std::chrono;
    const auto whole = floor<seconds>(at);
    const int millisecond = static_cast<int>(duration_cast<milliseconds>(at - whole).count());
    const std::time_t seconds = system_clock::to_time_t(whole);
    struct tm local {};
    localtime_r(&seconds, &local);
    // The environment's locale for this text only: the rest of the program keeps the C locale.
    locale_t times = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
    // If the environment's locale cannot be loaded, the C locale is used; if neither loads, both
    // strings stay empty.
    if (!times) times = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(0));
    char date[128] = {}, time[128] = {};
    if (times) {
        strftime_l(date, sizeof(date), "%x", &local, times);
        strftime_l(time, sizeof(time), "%X", &local, times);
        freelocale(times);
    }
    return ReportCreationTime(date, time, local.tm_hour, local.tm_min, local.tm_sec, millisecond);
}

}  // namespace vx
