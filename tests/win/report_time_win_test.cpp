// The report header's date and time on Windows: the user's formats, the time left out only at
// exactly midnight.
#include <gtest/gtest.h>
#include <windows.h>

#include "core/utf.h"
#include "scan/scan_services_win.h"

namespace vx {
namespace {

// The date is formatted once at midnight and reused, since every later time falls on the same day.
// Any nonzero part, even one millisecond, brings the time in.
TEST(ReportTimeWin, NoTimeOnlyAtExactlyMidnight) {
    const auto at = [](WORD hour, WORD minute, WORD second, WORD millisecond) {
        SYSTEMTIME time{};
        time.wYear = 2026;
        time.wMonth = 12;
        time.wDay = 12;
        time.wDayOfWeek = 6;
        time.wHour = hour;
        time.wMinute = minute;
        time.wSecond = second;
        time.wMilliseconds = millisecond;
        return time;
    };
    const SYSTEMTIME midnight = at(0, 0, 0, 0);
    wchar_t date[128] = {}, time[128] = {};
    GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &midnight, nullptr, date, 128, nullptr);
    EXPECT_EQ(ReportDateTimeAt(midnight), Narrow(date));
    for (const SYSTEMTIME& later : {at(0, 0, 0, 1), at(0, 0, 0, 999), at(0, 0, 1, 0), at(13, 5, 9, 0)}) {
        GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &later, nullptr, time, 128);
        // The seconds and milliseconds streamed on failure identify which of the four times broke.
        EXPECT_EQ(ReportDateTimeAt(later), Narrow(date) + " " + Narrow(time))
            << later.wSecond << "." << later.wMilliseconds;
    }
}

}  // namespace
}  // namespace vx
