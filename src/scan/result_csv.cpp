/*
 * Turns a ResultList into CSV text. ResultsCsv writes one caption line, then walks the list's rows
 * in display order and asks Cell for each requested column's text, which Quoted then wraps. Name,
 * folder and type texts go through Inert first; sizes go out as decimal numbers and dates through
 * ResultDateIso.
 */
#include "scan/result_csv.h"

#include <cmath>
#include <cstdio>

namespace vx {

namespace {

// Every field is quoted whether it needs it or not, and each quote inside is doubled: a"b becomes
// "a""b".
void Quoted(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

// A text that a spreadsheet would take for a formula (a file named "=HYPERLINK(...)") gets an
// apostrophe in front, so that opening the export never runs anything.
std::string Inert(std::string_view text) {
    // Only the first byte is checked. Sizes and changes never pass through here, so a negative
    // change stays a plain number that a spreadsheet can add up.
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos) {
        return "'" + std::string(text);
    }
    return std::string(text);
}

std::string Cell(const ResultList& list, size_t row, ResultColumn column) {
    switch (column) {
        case ResultColumn::FileName:
            return Inert(list.FileName(row));
        case ResultColumn::Folder:
            return Inert(list.Folder(row));
        case ResultColumn::Size:
            return std::to_string(list.FileSize(row));
        case ResultColumn::Change:
            return std::to_string(list.SizeDelta(row));
        case ResultColumn::Modified:
            return ResultDateIso(list.ModifiedDate(row));
        case ResultColumn::LastAccessed:
            return ResultDateIso(list.AccessDate(row));
        case ResultColumn::Type:
            return Inert(list.TypeName(row));
    }
    // Reached only for a value outside the enumerators; the field then goes out empty.
    return {};
}

}  // namespace

std::string ResultDateIso(ResultDate date) {
    // Rejects NaN, infinities and magnitudes above three million days, so the seconds computed
    // below stay far inside int64 range.
    if (date == 0 || !std::isfinite(date) || std::fabs(date) > 3.0e6) return {};
    // Whole seconds since 1899-12-30, rounded, then the civil date of the proleptic Gregorian
    // calendar.
    const auto seconds = static_cast<int64_t>(std::llround(date * 86400.0));
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    // Division truncates toward zero, so a negative remainder borrows a day. For example, -0.25
    // gives -21600 seconds, which is days 0 and rest -21600; that is corrected to day -1 with rest
    // 64800, printed as 1899-12-29T18:00:00.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    const int64_t z = days - 25569 + 719468;  // days since 1970-01-01, shifted to 0000-03-01
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t dayOfEra = z - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    const int64_t day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    const int64_t month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    const int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    char text[96];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lld",
                  static_cast<long long>(year), static_cast<long long>(month), static_cast<long long>(day),
                  static_cast<long long>(rest / 3600), static_cast<long long>(rest / 60 % 60),
                  static_cast<long long>(rest % 60));
    return text;
}

std::string ResultsCsv(const ResultList& list, const std::vector<ResultColumn>& columns,
                       const std::vector<std::string>& captions) {
    std::string out = "\xEF\xBB\xBF";
    // The column count comes from `columns` alone. Extra captions are ignored, and an empty list
    // still yields the caption line.
    for (size_t c = 0; c < columns.size(); ++c) {
        if (c > 0) out += ',';
        Quoted(out, c < captions.size() ? captions[c] : std::string());
    }
    out += "\r\n";
    for (size_t row = 0; row < list.Size(); ++row) {
        for (size_t c = 0; c < columns.size(); ++c) {
            if (c > 0) out += ',';
            Quoted(out, Cell(list, row, columns[c]));
        }
        out += "\r\n";
    }
    return out;
}

}  // namespace vx
