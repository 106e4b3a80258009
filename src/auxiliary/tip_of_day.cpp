/*
 * Parses the tips list items into Tip records and keeps the position of the tip on show. It also
 * classifies tip links before anything opens them, and decides from the saved mode and date
 * whether the tip of the day shows at start. Load comes before Start, and Start comes before the
 * first Next, which yields the tip to display.
 */
#include "auxiliary/tip_of_day.h"

#include <cmath>

namespace vx {

namespace {

// Splits at each "||" from left to right: "a||b||c" gives a, b, c, and "a||" gives a and an empty
// part. Text without bars gives one part, so the result is never empty.
std::vector<std::string> SplitAtBars(const std::string& item) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t bars = item.find("||", start);
        if (bars == std::string::npos) break;
        parts.push_back(item.substr(start, bars - start));
        start = bars + 2;
    }
    parts.push_back(item.substr(start));
    return parts;
}

std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
    // The search resumes after the inserted text, so a replacement that contains `what` is not
    // replaced again.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

std::string WithoutUrlMarks(std::string link) {
    for (size_t at = 0; at + 4 <= link.size();) {
        const bool mark = (link[at] == 'U' || link[at] == 'u') &&
                          (link[at + 1] == 'R' || link[at + 1] == 'r') &&
                          (link[at + 2] == 'L' || link[at + 2] == 'l') && link[at + 3] == '=';
        if (mark) {
            // There is no step after an erase, so "URL=URL=x" loses both marks and becomes "x".
            link.erase(at, 4);
        } else {
            ++at;
        }
    }
    return link;
}

}  // namespace

bool ParseTipItem(const std::string& item, Tip& tip) {
    if (item.empty()) return false;
    const std::vector<std::string> parts = SplitAtBars(item);
    if (parts[0].empty()) return false;
    tip.text = ReplaceAll(parts[0], "\\n", "\r\n");
    tip.link = parts.size() > 1 ? WithoutUrlMarks(parts[1]) : std::string();
    tip.linkText = parts.size() > 2 && !parts[2].empty() ? parts[2] : tip.link;
    return true;
}

void TTipOfDay::Load(const std::vector<std::string>& items) {
    tips_.clear();
    for (const std::string& item : items) {
        Tip tip;
        if (ParseTipItem(item, tip)) tips_.push_back(std::move(tip));
    }
    index_ = 0;
}

// With 5 tips, a first showing sets the index to 4 and Next() wraps to 0; randomIndex 7 sets 2,
// and Next() shows tip 3.
void TTipOfDay::Start(bool firstShowing, size_t randomIndex) {
    if (tips_.empty()) {
        index_ = 0;
        return;
    }
    // Next() steps once before the first tip shows: from the last tip it wraps to the first.
    index_ = firstShowing ? tips_.size() - 1 : randomIndex % tips_.size();
}

const Tip& TTipOfDay::Next() {
    if (!tips_.empty()) index_ = (index_ + 1) % tips_.size();
    return Current();
}

const Tip& TTipOfDay::Current() const {
    static const Tip none;
    // Out of range only while the list is empty; a static empty Tip is returned then, so callers
    // always get a valid reference.
    return index_ < tips_.size() ? tips_[index_] : none;
}

TipLinkKind ClassifyTipLink(const std::string& link) {
    std::string lower;
    for (char c : link) lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    const auto startsWith = [&lower](const char* prefix) { return lower.rfind(prefix, 0) == 0; };
    // Quotes, angle brackets, bars and control whitespace are refused before any prefix test,
    // whatever the link's kind.
    if (lower.find_first_of("\"<>|\r\n\t") != std::string::npos) return TipLinkKind::Refused;
    if (startsWith("http://") || startsWith("https://") || startsWith("mailto:")) return TipLinkKind::Web;
    if (startsWith("help:")) {
        const std::string topic = lower.substr(5);
        // The topic is the text after "help:", refused when it is empty or holds a slash,
        // backslash, colon or dot.
        if (topic.empty() || topic.find_first_of("\\/:.") != std::string::npos) return TipLinkKind::Refused;
        return TipLinkKind::Help;
    }
    const auto endsWith = [&lower](const std::string& suffix) {
        return lower.size() > suffix.size() &&
               lower.compare(lower.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    const bool page = endsWith(".htm") || endsWith(".html");
    // A page needs text before its extension and must not contain a colon or start at a root. ".."
    // is refused so the path cannot climb out of the program folder.
    const bool relative = lower.find(':') == std::string::npos && lower[0] != '\\' && lower[0] != '/';
    if (page && relative && lower.find("..") == std::string::npos) return TipLinkKind::ProgramPage;
    return TipLinkKind::Refused;
}

int DayNumber(int year, int month, int day) {
    // Days from the civil calendar (proleptic Gregorian), counted from 1970-01-01, then moved to
    // the program's epoch, 25569 days earlier.
    year -= month <= 2 ? 1 : 0;
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yearOfEra = year - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // Worked for 1970-01-01: year becomes 1969, era 4, year of era 369, day of year 306, day of
    // era 135080; 584388 + 135080 - 719468 = 0, plus 25569.
    return era * 146097 + dayOfEra - 719468 + 25569;
}

bool ShouldShowTipOfDay(int mode, double tipDate, int today, bool tipsWindowOpen) {
    if (tipsWindowOpen || mode == 2) return false;
    // Only the whole-day part of tipDate counts, and a non-finite date never holds the tip back.
    // Any mode other than 1 or 2 shows the tip at every start.
    if (mode == 1 && std::isfinite(tipDate) && std::trunc(tipDate) == static_cast<double>(today))
        return false;
    return true;
}

}  // namespace vx
