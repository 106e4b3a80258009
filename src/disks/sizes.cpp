/*
 * Turns byte counts into display text in the user's unit and computes a drive's free and used
 * percentages. FormatSize divides by UnitBytes, raises tiny results to 0.01 and groups digits
 * through FormatNumber. UnitName and UnitSuffix fetch unit words from the catalogue, and
 * TrayValueText tries ever shorter forms until the caller's fits check accepts one.
 */
#include "disks/sizes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "intl/catalogue.h"

namespace vx {

namespace {

// A number with fixed decimals, the locale's separators and thousands groups.
std::string FormatNumber(double value, int decimals, const NumberFormat& format) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text(buffer);
    std::string integer = text;
    std::string fraction;
    // With zero decimals printf writes no dot, so fraction stays empty and no decimal separator is
    // added.
    if (const size_t dot = text.find('.'); dot != std::string::npos) {
        integer = text.substr(0, dot);
        fraction = text.substr(dot + 1);
    }
    // The sign is taken off before grouping so that no separator lands between "-" and the first
    // digit.
    bool negative = !integer.empty() && integer[0] == '-';
    if (negative) integer.erase(0, 1);
    std::string grouped;
    for (size_t i = 0; i < integer.size(); ++i) {
        // A separator goes before each digit whose count of remaining digits is a multiple of
        // three: "1234567" becomes "1,234,567" with "," as thousands.
        if (i > 0 && (integer.size() - i) % 3 == 0) grouped += format.thousands;
        grouped += integer[i];
    }
    std::string out = negative ? "-" + grouped : grouped;
    if (!fraction.empty()) out += format.decimal + fraction;
    return out;
}

std::string WithDecimal(const char* printfFormat, double value, const NumberFormat& format) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, printfFormat, value);
    std::string text(buffer);
    if (const size_t dot = text.find('.'); dot != std::string::npos) text.replace(dot, 1, format.decimal);
    return text;
}

}  // namespace

int64_t UnitBytes(int unit) {
    // Each step is a factor of 1024: unit 3 gives 1 << 30 = 1073741824.
    return unit >= 1 && unit <= 4 ? int64_t{1} << (10 * unit) : 1;
}

int UnitDecimals(int showIn) {
    return showIn == 0 || showIn == 1 ? 0 : 2;
}

std::string UnitName(int showIn) {
    switch (showIn) {
        case 0:
        case 1:
        case 2:
        case 3:
            // Codes 0 to 3 use the catalogue entry with the same number.
            return CatalogueText(showIn);
        case 4:
            return CatalogueText(kEntryUnitTerabytes);
        default:
            return {};
    }
}

std::string FormatSize(int64_t bytes, int showIn, const NumberFormat& format) {
    if (bytes <= 0) return "0";
    // The floor of 0.01 keeps tiny counts from showing as zero: 1 byte in gigabytes is about
    // 9.3e-10 and prints as "0.01".
    const double quotient = std::max(static_cast<double>(bytes) / static_cast<double>(UnitBytes(showIn)), 0.01);
    return FormatNumber(quotient, UnitDecimals(showIn), format);
}

std::string UnitSuffix(int showIn, bool parentheses) {
    int entry = -1;
    switch (showIn) {
        case 0:
            entry = kEntrySuffixBytes;
            break;
        case 1:
            entry = kEntrySuffixKilobytes;
            break;
        case 2:
            entry = kEntrySuffixMegabytes;
            break;
        case 3:
            entry = kEntrySuffixGigabytes;
            break;
        case 4:
            entry = kEntrySuffixTerabytes;
            break;
        default:
            return {};
    }
    std::string suffix = " " + CatalogueText(entry);
    if (!parentheses)
        suffix.erase(
            std::remove_if(suffix.begin(), suffix.end(), [](char c) { return c == '(' || c == ')'; }),
            suffix.end());
    return suffix;
}

int64_t RoundHalfEven(double value) {
    // std::nearbyint follows the current rounding mode, which by default rounds halves to even:
    // 2.5 gives 2, 3.5 gives 4.
    return static_cast<int64_t>(std::nearbyint(value));
}

int FreeShare(const DriveRecord& drive) {
    if (drive.Capacity <= 0) return 0;
    const double free = static_cast<double>(std::min(drive.Available, drive.Free));
    if (free <= 0) return 0;
    // Example: 50 free of a Capacity of 200 gives 25; the cap keeps free space reported above
    // Capacity at 100.
    return static_cast<int>(
        std::min<int64_t>(RoundHalfEven(free / static_cast<double>(drive.Capacity) * 100.0), 100));
}

int UsedShare(const DriveRecord& drive) {
    return 100 - FreeShare(drive);
}

std::string TrayValueText(const DriveRecord& drive, int mode, bool showUsedPercents,
                          const NumberFormat& format,
                          const std::function<bool(const std::string& text)>& fits) {
    if (mode == 1) return std::to_string(showUsedPercents ? UsedShare(drive) : FreeShare(drive)) + "%";
    const double bytes =
        static_cast<double>(showUsedPercents ? drive.Used : std::min(drive.Available, drive.Free));
    const double value = std::max(bytes, 0.0) / 1073741824.0;
    std::string text = WithDecimal("%3.2f", value, format);
    if (fits(text)) return text;
    text = WithDecimal("%2.1f", value, format);
    // Below 10 the one-decimal form is kept even if it does not fit; above, 123.456 goes "123.46",
    // "123.5", then the whole "123".
    if (value < 10 || fits(text)) return text;
    char whole[32];
    std::snprintf(whole, sizeof whole, "%2lld", static_cast<long long>(RoundHalfEven(value)));
    return whole;
}

std::string ComposeDateTimeText(const std::string& shortDate, const std::string& longTime) {
    std::string time = longTime;
    // A one-digit hour leaves ":" in the second place: "9:05:00" becomes "09:05:00"; an empty time
    // becomes "0".
    if (time.size() < 2 || time[1] < '0' || time[1] > '9') time.insert(0, "0");
    return shortDate + " " + time;
}

}  // namespace vx
