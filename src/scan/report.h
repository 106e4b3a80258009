#pragma once
// The report files of the three scan kinds: what the writer puts in and what the reader takes out.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "scan/found.h"

namespace vx {

inline constexpr std::string_view kReportHeader = "Vantorix report v1.0. Creation time: ";
// A tenth field of a free-space entry whose data is not on the disk (a placeholder counted by its
// logical size). Readers of free-space reports take only the first five fields, so older ones pass
// it over; the other kinds never carry it (their last field has a meaning of its own).
inline constexpr std::string_view kReportNotOnDisk = "not-on-disk";

// "Search.txt", "Changes.txt", "Duplicates.txt".
std::string ReportFileName(ScanKind kind);
// The three section titles of a kind; a duplicates report has only the first.
std::vector<std::string> ReportTitles(ScanKind kind);

struct ReportContent {
    ScanKind kind = ScanKind::FreeSpace;
    const FoundList* first = nullptr;   // Largest
    const FoundList* second = nullptr;  // Oldest
    const FoundList* third = nullptr;   // Temporary
    uint32_t fileCount = 0;
    uint32_t hashCount = 0;
    uint32_t doubleCount = 0;
    uint32_t notOnDisk = 0;  // duplicates: files left out as their data is not on the disk
    std::string creationTime;  // local date and time, as the user's locale writes them
};

// The header's date and time from the texts of the user's date and time formats: the time is left
// out only when it is exactly midnight, to the millisecond.
std::string ReportCreationTime(const std::string& date, const std::string& time, int hour, int minute,
                               int second, int millisecond);

// The report's text: a UTF-8 byte-order mark, the header, the sections, CR LF after every line.
// Once `cancelled` says so, each list ends after the entry just written.
std::string WriteReportText(const ReportContent& content, const std::function<bool()>& cancelled);

// One entry as the results browser reads it.
struct ReportEntry {
    std::string path;
    uint64_t size = 0;
    std::optional<uint64_t> lastAccess;  // a FILETIME whose year lies between 1900 and 3000
    std::optional<uint64_t> lastWrite;   // duplicates only
    int64_t sizeDelta = 0;               // changes only
    int64_t group = 0;                   // duplicates only
    bool shaded = false;                 // duplicates: every other group
    bool notOnDisk = false;              // free-space: the file's data is not on the disk
};

// What the bytes of a report file turned out to be once read to their end.
enum class ReportShape {
    NotAReport,  // no header line: nothing is read
    CutShort,    // a report whose end is missing: what was read is a prefix of its entries
    Whole,       // every section title and the closing empty line were there
};

struct ReportLists {
    std::vector<ReportEntry> first, second, third;
    ReportShape shape = ReportShape::NotAReport;
};

// One entry as the reading pass meets it; the path points into the report's bytes.
struct ReportEntryView {
    std::string_view path;
    uint64_t size = 0;
    std::optional<uint64_t> lastAccess;
    std::optional<uint64_t> lastWrite;
    int64_t sizeDelta = 0;
    int64_t group = 0;
    bool shaded = false;
    bool notOnDisk = false;
};

// What the reading pass tells its reader, in the order of the report.
struct ReportVisitor {
    // Before each line, with the offset of its first byte; false stops the reading there.
    std::function<bool(size_t offset)> beforeLine;
    // A section title was passed: the entries that follow belong to section 1 or 2.
    std::function<void(int section)> sectionBegins;
    std::function<void(int section, const ReportEntryView& entry)> entry;
};

// The one reading pass of reports: the reader's rules, entry by entry. `exists` as for
// ReadReportText. False when `beforeLine` stopped it, true when it read to the end (also when the
// bytes are not a report). A report is whole when it has every title of its kind and ends with
// the writer's closing empty line and its full line break; a file cut short anywhere else (a
// full disk, a copy that stopped) is told apart, except right after a group of duplicates, where
// the cut looks like the end. `shape`, when given, is set once the pass reads to the end.
bool VisitReport(std::string_view bytes, ScanKind kind, const std::function<bool(const std::string&)>& exists,
                 const ReportVisitor& visitor, ReportShape* shape = nullptr);

// Reads a report by the reader's rules; `exists` decides whether a listed file is still there
// (free-space and duplicates reports leave out files that are gone).
ReportLists ReadReportText(std::string_view bytes, ScanKind kind, const std::function<bool(const std::string&)>& exists);

// The calendar year of a FILETIME.
int FileTimeYear(uint64_t fileTime);

}  // namespace vx
