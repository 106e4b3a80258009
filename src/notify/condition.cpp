#include "notify/condition.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <optional>

#include "core/text.h"
#include "intl/catalogue.h"

namespace vx {

namespace {

// Whole decimal numbers only, with an optional sign; anything else is not a number.
template <typename Int>
std::optional<Int> ParseSigned(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    return ParseWhole<Int>(text);
}

// The front field of the remaining text: up to the first "|", or all of a text without one.
std::optional<std::string_view> NextField(std::string_view& rest) {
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

// The first occurrence of each placeholder in the template replaced by its value. Values are
// never searched again, so that a folder path with "%3" in it stays as it is.
std::string FillPlaceholders(const std::string& pattern, const std::vector<std::string>& values) {
    std::vector<std::pair<size_t, size_t>> places;  // template position, value index
    for (size_t i = 0; i < values.size(); ++i) {
        const size_t at = pattern.find("%" + std::to_string(i + 1));
        if (at != std::string::npos) places.emplace_back(at, i);
    }
    std::sort(places.begin(), places.end());
    std::string text;
    size_t copied = 0;
    for (const auto& [at, index] : places) {
        if (at < copied) continue;
        text.append(pattern, copied, at - copied);
        text += values[index];
        copied = at + 1 + std::to_string(index + 1).size();
    }
    text.append(pattern, copied, std::string::npos);
    return text;
}

std::string SizeWithUnit(int64_t bytes, int showIn, const NumberFormat& format) {
    return FormatSize(bytes, showIn, format) + UnitSuffix(showIn, false);
}

std::string QuantityName(const TCondition& c) { return CatalogueText(110 + c.CndParam); }
std::string RelationName(const TCondition& c) { return AsciiLower(CatalogueText(113 + c.CndRelation)); }

}  // namespace

uint64_t NextConditionIdentity() {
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

void ConditionsFromString(ConditionList& list, std::string_view text) {
    std::string_view rest = text;
    while (!Trim(rest).empty()) {
        std::optional<std::string_view> fields[8];
        bool complete = true;
        for (auto& field : fields) {
            field = NextField(rest);
            if (!field) complete = false;
        }
        if (!complete) continue;  // the text is used up
        TCondition c;
        const auto way = ParseSigned<int16_t>(*fields[0]);
        c.NtfWay = way.value_or(static_cast<int16_t>(kWayMessageBox));
        if (c.NtfWay == kWayNone) c.NtfWay = kWayMessageBox;
        c.NtfParam = std::string(*fields[1]);
        c.CndParam = ParseSigned<int16_t>(*fields[2]).value_or(-1);
        c.CndRelation = ParseSigned<int16_t>(*fields[3]).value_or(-1);
        c.Disk = std::string(*fields[4]);
        c.Threshold = ParseSigned<int64_t>(*fields[5]).value_or(-1);
        c.Armed = *fields[6] == "1";
        const auto measuring = ParseSigned<uint8_t>(*fields[7]);
        c.Measuring = measuring ? *measuring : 0;
        if (c.CndParam < 0 || c.CndRelation < 0) continue;
        const std::string_view remembered = rest;
        if (const auto ninth = NextField(rest)) {
            const auto number = ParseSigned<int64_t>(*ninth);
            if (number && *number >= 0 && *number <= 5) {
                rest = remembered;  // the older eight-field form: the next record's way
            } else {
                c.Comments = std::string(*ninth);
            }
        }
        list.push_back(std::move(c));
    }
}

int WayListPosition(int way) {
    if (way >= 0 && way <= 3) return way;
    if (way == 5 || way == 6) return way - 1;
    return -1;
}

int WayOfListPosition(int position) { return position <= 3 ? position : position + 1; }

bool WayCarriesComment(int way) {
    return way == kWayMessageBox || way == kWayEmail || way == kWayNetSend || way == kWayEventLog;
}

int64_t MeasuringFactor(int measuring) {
    switch (measuring) {
        case 1:
            return 1024;
        case 2:
            return 1048576;
        case 3:
            return 1073741824;
        case 4:
            return 1099511627776;
        default:
            return 1;
    }
}

std::string ConditionCaption(const TCondition& c, int showIn, const NumberFormat& format) {
    return FillPlaceholders(CatalogueText(134),
                            {QuantityName(c), c.Disk, RelationName(c), SizeWithUnit(c.Threshold, showIn, format)});
}

std::string ConditionMessage(const TCondition& c, int64_t currentValue, int showIn, const NumberFormat& format) {
    return FillPlaceholders(CatalogueText(135), {QuantityName(c), c.Disk, SizeWithUnit(currentValue, showIn, format),
                                                 RelationName(c), SizeWithUnit(c.Threshold, showIn, format)});
}

StorageProblem CheckStorable(const TCondition& c) {
    for (const std::string* field : {&c.NtfParam, &c.Disk, &c.Comments}) {
        if (field->find('|') != std::string::npos) return StorageProblem::Bar;
    }
    const auto number = ParseSigned<int64_t>(c.Comments);
    if (number && *number >= 0 && *number <= 5) return StorageProblem::NumericComment;
    return StorageProblem::None;
}

}  // namespace vx
