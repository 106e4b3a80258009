/*
 * Converts condition lists to and from their stored texts. Each condition becomes nine fields,
 * each ended by "|", in a fixed order that ConditionsFromString reads back; the reader also
 * accepts an older eight-field form. Day counts live in a separate tab-separated text keyed by
 * list position, applied after the conditions are parsed.
 */
#include "settings/condition.h"

#include <atomic>
#include <optional>

#include "core/text.h"

namespace vx {

namespace {

// The front field of the remaining text: up to the first "|", or all of a text without one.
std::optional<std::string_view> NextField(std::string_view& rest) {
    // "a|b" yields "a", then "b", then nothing; a trailing "|" leaves nothing for another field.
    if (rest.empty()) return std::nullopt;
    const size_t bar = rest.find('|');
    if (bar == std::string_view::npos) {
        const std::string_view field = rest;
        rest = {};
        return field;
    }
    const std::string_view field = rest.substr(0, bar);
    rest.remove_prefix(bar + 1);
    return field;
}

}  // namespace

uint64_t NextConditionIdentity() {
    // Atomic, so identities handed out on different threads still differ; the first one is 1.
    static std::atomic<uint64_t> next{1};
    return next++;
}

void TCondition::Assign(const TCondition& source) {
    const uint64_t running = RunningNtf;
    const uint64_t identity = Identity;
    *this = source;
    RunningNtf = running;
    Identity = identity;
}

std::string ConditionsToString(const ConditionList& list) {
    std::string text;
    for (const auto& c : list) {
        text += std::to_string(c.NtfWay) + "|" + c.NtfParam + "|" + std::to_string(c.CndParam) + "|" +
                std::to_string(c.CndRelation) + "|" + c.Disk + "|" + std::to_string(c.Threshold) + "|" +
                (c.Armed ? "1" : "0") + "|" + std::to_string(c.Measuring) + "|" + c.Comments + "|";
    }
    return text;
}

std::string DaysUntilFullToString(const ConditionList& list) {
    std::string text;
    for (size_t i = 0; i < list.size(); ++i) {
        // The index is the position in the list, so a line such as "2\t30\tD:" belongs to the
        // third condition only while the list keeps its order.
        if (list[i].DaysUntilFull == 0) continue;
        text +=
            std::to_string(i) + "\t" + std::to_string(list[i].DaysUntilFull) + "\t" + list[i].Disk + "\r\n";
    }
    return text;
}

void DaysUntilFullFromString(ConditionList& list, std::string_view text) {
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Lines may end in LF or CR LF; a line without two tabs is skipped.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const size_t first = line.find('\t');
        const size_t second = first == std::string_view::npos ? first : line.find('\t', first + 1);
        if (second == std::string_view::npos) continue;
        const auto index = ParseWhole<size_t>(line.substr(0, first));
        const auto days = ParseWhole<uint32_t>(line.substr(first + 1, second - first - 1));
        const std::string_view disk = line.substr(second + 1);
        if (!index || !days || *days == 0 || *days > kMostDaysUntilFull || *index >= list.size()) continue;
        TCondition& condition = list[*index];
        // Only a free-space condition on the same disk takes the days, which catches records
        // written for a list that has since changed.
        if (condition.CndParam != 0 || condition.Disk != disk) continue;
        condition.DaysUntilFull = static_cast<uint16_t>(*days);
    }
}

void ConditionsFromString(ConditionList& list, std::string_view text) {
    std::string_view rest = text;
    while (!Trim(rest).empty()) {
        std::optional<std::string_view> fields[8];
        bool complete = true;
        for (auto& field : fields) {
            field = NextField(rest);
            if (!field) complete = false;
        }
        // Once a field is missing, the rest is empty, so the loop ends after this pass.
        if (!complete) continue;  // the text is used up
        TCondition c;
        const auto way = ParseSignedWhole<int16_t>(*fields[0]);
        c.NtfWay = way.value_or(static_cast<int16_t>(kWayMessageBox));
        // A stored way of 4 and an unreadable way both become a message box.
        if (c.NtfWay == kWayNone) c.NtfWay = kWayMessageBox;
        c.NtfParam = std::string(*fields[1]);
        c.CndParam = ParseSignedWhole<int16_t>(*fields[2]).value_or(-1);
        c.CndRelation = ParseSignedWhole<int16_t>(*fields[3]).value_or(-1);
        c.Disk = std::string(*fields[4]);
        c.Threshold = ParseSignedWhole<int64_t>(*fields[5]).value_or(-1);
        c.Armed = *fields[6] == "1";
        const auto measuring = ParseSignedWhole<uint8_t>(*fields[7]);
        c.Measuring = measuring ? *measuring : 0;
        // The record's fields are already consumed, so only this one condition is lost.
        if (c.CndParam < 0 || c.CndRelation < 0) continue;
        const std::string_view remembered = rest;
        if (const auto ninth = NextField(rest)) {
            const auto number = ParseSignedWhole<int64_t>(*ninth);
            // A bare whole number from 0 to 5 is taken as the next record's way and left in place;
            // CheckStorable flags such comments for this reason.
            if (number && *number >= 0 && *number <= 5) {
                rest = remembered;  // the older eight-field form: the next record's way
            } else {
                c.Comments = std::string(*ninth);
            }
        }
        list.push_back(std::move(c));
    }
}

StorageProblem CheckStorable(const TCondition& c) {
    // Checks the same rules the reader relies on: a "|" would split a field, and a numeric comment
    // would be read as the next way.
    for (const std::string* field : {&c.NtfParam, &c.Disk, &c.Comments}) {
        if (field->find('|') != std::string::npos) return StorageProblem::Bar;
    }
    const auto number = ParseSignedWhole<int64_t>(c.Comments);
    if (number && *number >= 0 && *number <= 5) return StorageProblem::NumericComment;
    return StorageProblem::None;
}

}  // namespace vx
