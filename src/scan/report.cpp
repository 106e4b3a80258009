/*
 * Writes and reads the report files of the three scan kinds. WriteReportText turns the found lists
 * into lines of tab-separated fields. Each 64-bit number is written as two 32-bit decimal halves,
 * and a kind may add one field of its own at the end. VisitReport reads such text one line at a
 * time, skips the header and titles, and splits entries back into fields for a visitor. It also
 * judges from the last bytes whether the file ends where the writer ends it. ReadReportText runs
 * that pass with a visitor that copies each entry into its section's list.
 */
#include "scan/report.h"

#include <iterator>

#include "core/text.h"

namespace vx {

namespace {

void Line(std::string& out, std::string_view text) {
    out += text;
    out += "\r\n";
}

// Low half first, then the high half: 0x100000005 becomes "5 TAB 1", and the reader joins the
// halves back the same way.
std::string Halves(uint64_t value) {
    return std::to_string(static_cast<uint32_t>(value & 0xFFFFFFFFu)) + "\t" + std::to_string(static_cast<uint32_t>(value >> 32));
}

// Nine fields and eight tabs. A field of the kind's own, when present, comes after a ninth tab.
std::string EntryLine(const TFound& found) {
    return found.Path + "\t" + Halves(found.Size) + "\t" + Halves(found.LastAccessTime) + "\t" +
           Halves(found.LastWriteTime) + "\t" + Halves(found.CreationTime);
}

bool SameGroup(const TFound& a, const TFound& b) {
    return a.QuickCrc == b.QuickCrc && a.Digest == b.Digest;
}

// A decimal number of a report; `fallback` when the text is not one.
template <typename T>
T Number(std::string_view text, T fallback) {
    return ParseWhole<T>(text).value_or(fallback);
}

}  // namespace

std::string ReportFileName(ScanKind kind) {
    switch (kind) {
        case ScanKind::Changes:
            return "Changes.txt";
        case ScanKind::Duplicates:
            return "Duplicates.txt";
        default:
            return "Search.txt";
    }
}

std::vector<std::string> ReportTitles(ScanKind kind) {
    switch (kind) {
        case ScanKind::Changes:
            return {"Changed files:", "New files:", "Deleted files:"};
        case ScanKind::Duplicates:
            return {"File duplicates:"};
        default:
            return {"Biggest files:", "Oldest files:", "Temporary files:"};
    }
}

std::string ReportCreationTime(const std::string& date, const std::string& time, int hour, int minute,
                               int second, int millisecond) {
    if (hour == 0 && minute == 0 && second == 0 && millisecond == 0) return date;
    return date + " " + time;
}

std::string WriteReportText(const ReportContent& content, const std::function<bool()>& cancelled) {
    // Because the byte-order mark comes first, the reader looks for the header anywhere in the
    // first line.
    std::string out = "\xEF\xBB\xBF";
    std::string header = std::string(kReportHeader) + content.creationTime;
    if (content.kind == ScanKind::Duplicates) {
        header += " Total files: " + std::to_string(content.fileCount) + "; MD5: " + std::to_string(content.hashCount) +
                  "; Doubles: " + std::to_string(content.doubleCount);
        // Readers need only the header's start somewhere in the line: a count after it is safe.
        if (content.notOnDisk > 0) header += "; Not on disk: " + std::to_string(content.notOnDisk);
    }
    Line(out, header);
    const auto titles = ReportTitles(content.kind);
    const FoundList* lists[] = {content.first, content.second, content.third};
    static const FoundList kNone;
    // Only as many lists as the kind has titles are written, so a duplicates report ignores
    // `second` and `third`. A null list writes its title alone.
    for (size_t section = 0; section < titles.size(); ++section) {
        Line(out, titles[section]);
        const FoundList& list = lists[section] ? *lists[section] : kNone;
        // Groups are numbered from 1. A new number, with an empty line before it, starts wherever
        // two adjacent entries differ.
        int64_t group = 1;
        for (size_t i = 0; i < list.size(); ++i) {
            std::string line = EntryLine(list[i]);
            if (content.kind == ScanKind::Duplicates) {
                if (i > 0 && !SameGroup(list[i - 1], list[i])) {
                    ++group;
                    Line(out, "");
                }
                line += "\t" + std::to_string(group);
            } else if (content.kind == ScanKind::Changes && section == 0) {
                line += "\t" + std::to_string(list[i].SizeDelta);
            } else if (content.kind == ScanKind::FreeSpace && list[i].DataNotOnDisk) {
                line += "\t";
                line += kReportNotOnDisk;
            }
            Line(out, line);
            if (cancelled && cancelled()) break;
        }
    }
    // With the break of the line before, the text now ends in CR LF CR LF, which the reader needs
    // before it calls a report whole.
    Line(out, "");
    return out;
}

int FileTimeYear(uint64_t fileTime) {
    // Days since 1601-01-01, then the civil date of the proleptic Gregorian calendar.
    const int64_t days = static_cast<int64_t>(fileTime / 10000000 / 86400) - 134774;  // since 1970-01-01
    // Shifts the day count to start on 1 March of year 0 and splits it into 400-year eras of
    // 146097 days. Years run from March, so January and February add one. Example: fileTime 0
    // gives z 584694, era 4, day of era 306, year of era 0, month 1, year 1601.
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t dayOfEra = z - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    const int64_t month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    return static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

bool VisitReport(std::string_view bytes, ScanKind kind, const std::function<bool(const std::string&)>& exists,
                 const ReportVisitor& visitor, ReportShape* shape) {
    const auto titles = ReportTitles(kind);
    if (shape) *shape = ReportShape::NotAReport;
    bool report = false;
    bool lastLineEmpty = false;
    size_t section = 0;
    bool shaded = false;
    // A value whose year falls outside 1901 to 2999 counts as no time. An unparsed 0, which gives
    // 1601, is one such value.
    const auto fileTime = [](std::string_view low, std::string_view high) -> std::optional<uint64_t> {
        const uint64_t value = (static_cast<uint64_t>(Number<int64_t>(high, 0)) << 32) +
                               static_cast<uint64_t>(Number<int64_t>(low, 0));
        const int year = FileTimeYear(value);
        if (year > 1900 && year < 3000) return value;
        return std::nullopt;
    };
    std::string_view fields[9];
    // Lines end at CR or LF, with at most two break characters passed over; a last line without a
    // break is not used.
    size_t at = 0;
    for (size_t index = 0; at < bytes.size(); ++index) {
        if (visitor.beforeLine && !visitor.beforeLine(at)) return false;
        const size_t end = bytes.find_first_of("\r\n", at);
        if (end == std::string_view::npos) {
            lastLineEmpty = false;  // a last line without its break was cut
            break;
        }
        const std::string_view line = bytes.substr(at, end - at);
        lastLineEmpty = line.empty();
        at = end + 1;
        // Example: CR LF CR LF after a line is one break and then an empty line. This is how the
        // writer's group separators and closing line are read.
        if (at < bytes.size() && (bytes[at] == '\r' || bytes[at] == '\n')) ++at;

        // The first line holds the header; the second, the first title, is passed over unread.
        if (index == 0) {
            if (line.find(kReportHeader) == std::string_view::npos) return true;
            report = true;
            continue;
        }
        if (index == 1) continue;
        // Only the next title of the kind is looked for, so titles must come in order.
        if (section + 1 < titles.size() && line == titles[section + 1]) {
            ++section;
            if (visitor.sectionBegins) visitor.sectionBegins(static_cast<int>(section));
            continue;
        }
        if (line.empty()) {
            // Shading flips on each empty line between duplicate groups, so the first group is
            // unshaded and the next one is shaded.
            if (kind == ScanKind::Duplicates) shaded = !shaded;
            continue;
        }
        // Fields are taken only when a tab follows them; the text after the last tab is the rest.
        size_t count = 0;
        size_t from = 0;
        for (size_t tab = line.find('\t'); tab != std::string_view::npos; tab = line.find('\t', from)) {
            // `count` counts every tab, but only nine fields are kept. A plain free-space entry
            // has 8 tabs. Duplicates and changes entries have 9, with their own field as the rest.
            if (count < std::size(fields)) fields[count] = line.substr(from, tab - from);
            ++count;
            from = tab + 1;
        }
        const std::string_view rest = line.substr(from);
        // A line with fewer than five tabs has no complete last-access time and is skipped.
        if (count < 5) continue;
        ReportEntryView entry;
        entry.path = fields[0];
        entry.size = (static_cast<uint64_t>(Number<int64_t>(fields[2], 0)) << 32) +
                     static_cast<uint64_t>(Number<int64_t>(fields[1], 0));
        entry.lastAccess = fileTime(fields[3], fields[4]);
        if (kind == ScanKind::Duplicates) {
            if (count >= 7) entry.lastWrite = fileTime(fields[5], fields[6]);
            if (count >= 9) entry.group = Number<int64_t>(rest, 0);
            entry.shaded = shaded;
        }
        if (kind == ScanKind::Changes) entry.sizeDelta = Number<int64_t>(rest, 0);
        if (kind == ScanKind::FreeSpace) entry.notOnDisk = count >= 9 && rest == kReportNotOnDisk;
        // Changes reports keep deleted files. The other kinds drop an entry, after parsing it,
        // when `exists` says its file is gone.
        if (kind != ScanKind::Changes && exists && !exists(std::string(entry.path))) continue;
        if (visitor.entry) visitor.entry(static_cast<int>(section), entry);
    }
    if (shape && report) {
        // The writer ends every line with CR LF (an edited copy may have LF alone): a closing
        // empty line whose LF is missing was cut within its break.
        const bool closed = bytes.ends_with("\r\n\r\n") || bytes.ends_with("\n\n");
        // For duplicates, which have one title, this holds in section 0.
        const bool everyTitle = section + 1 == titles.size();
        *shape = lastLineEmpty && closed && everyTitle ? ReportShape::Whole : ReportShape::CutShort;
    }
    return true;
}

ReportLists ReadReportText(std::string_view bytes, ScanKind kind,
                           const std::function<bool(const std::string&)>& exists) {
    ReportLists lists;
    // Sections run from 0 to 2, since a kind has at most three titles.
    std::vector<ReportEntry>* targets[] = {&lists.first, &lists.second, &lists.third};
    ReportVisitor visitor;
    visitor.entry = [&](int section, const ReportEntryView& view) {
        ReportEntry entry;
        entry.path = std::string(view.path);
        entry.size = view.size;
        entry.lastAccess = view.lastAccess;
        entry.lastWrite = view.lastWrite;
        entry.sizeDelta = view.sizeDelta;
        entry.group = view.group;
        entry.shaded = view.shaded;
        entry.notOnDisk = view.notOnDisk;
        targets[section]->push_back(std::move(entry));
    };
    // The result goes unchecked: with no beforeLine, the pass always reads to the end.
    VisitReport(bytes, kind, exists, visitor, &lists.shape);
    return lists;
}

}  // namespace vx
