/*
 * Builds the notification sentences by filling the numbered placeholders of catalogue templates
 * with the condition's quantity, disk, relation and values. It also maps ways to their positions
 * in the editor's way list and back.
 */
#include "notify/condition.h"

#include "disks/free_history.h"

#include <algorithm>

#include "core/lower_case.h"
#include "intl/catalogue.h"

namespace vx {

namespace {

// The first occurrence of each placeholder in the template replaced by its value. Values are
// never searched again, so that a folder path with "%3" in it stays as it is.
std::string FillPlaceholders(const std::string& pattern, const std::vector<std::string>& values) {
    // Each placeholder found is recorded with its position so the template can be walked once from
    // left to right; e.g. "%2 is %1" with {"low", "C:"} gives "C: is low".
    std::vector<std::pair<size_t, size_t>> places;  // template position, value index
    for (size_t i = 0; i < values.size(); ++i) {
        const size_t at = pattern.find("%" + std::to_string(i + 1));
        if (at != std::string::npos) places.emplace_back(at, i);
    }
    std::sort(places.begin(), places.end());
    std::string text;
    size_t copied = 0;
    for (const auto& [at, index] : places) {
        // A place that lies inside text already copied is skipped.
        if (at < copied) continue;
        text.append(pattern, copied, at - copied);
        text += values[index];
        // Skips the '%' and the index digits: "%3" found at 5 resumes copying at 7.
        copied = at + 1 + std::to_string(index + 1).size();
    }
    text.append(pattern, copied, std::string::npos);
    return text;
}

std::string SizeWithUnit(int64_t bytes, int showIn, const NumberFormat& format) {
    return FormatSize(bytes, showIn, format) + UnitSuffix(showIn, false);
}

std::string QuantityName(const TCondition& c) {
    // A days condition names the trend's days quantity; otherwise the name is the catalogue entry
    // offset by CndParam.
    if (c.DaysUntilFull > 0) return CurrentTrendTexts().daysQuantity;
    return CatalogueText(kEntryFreeSpace + c.CndParam);
}
// The relation is written small inside the sentence, whatever the language file's script.
std::string RelationName(const TCondition& c) { return LowerCaseText(CatalogueText(kEntryLessThan + c.CndRelation)); }

}  // namespace

// Ways 0 to 3 keep their number, and 5 and 6 move down one to close the gap (6 gives 5); any other
// way has no list position.
int WayListPosition(int way) {
    if (way >= 0 && way <= 3) return way;
    if (way == 5 || way == 6) return way - 1;
    return -1;
}

// Positions 4 and 5 give ways 5 and 6.
int WayOfListPosition(int position) { return position <= 3 ? position : position + 1; }

bool WayCarriesComment(int way) {
    return way == kWayMessageBox || way == kWayEmail || way == kWayNetSend || way == kWayEventLog;
}

std::string ConditionCaption(const TCondition& c, int showIn, const NumberFormat& format) {
    // The limit is a bare day count for a days condition, otherwise the threshold with its unit;
    // the four values fill %1 to %4.
    const std::string limit = c.DaysUntilFull > 0 ? std::to_string(c.DaysUntilFull) : SizeWithUnit(c.Threshold, showIn, format);
    return FillPlaceholders(CatalogueText(kEntryConditionCaption), {QuantityName(c), c.Disk, RelationName(c), limit});
}

std::string ConditionMessage(const TCondition& c, int64_t currentValue, int showIn, const NumberFormat& format) {
    if (c.DaysUntilFull > 0)
        return FillPlaceholders(CatalogueText(kEntryConditionMessage), {QuantityName(c), c.Disk, std::to_string(currentValue),
                                                                       RelationName(c), std::to_string(c.DaysUntilFull)});
    return FillPlaceholders(CatalogueText(kEntryConditionMessage), {QuantityName(c), c.Disk, SizeWithUnit(currentValue, showIn, format),
                                                 RelationName(c), SizeWithUnit(c.Threshold, showIn, format)});
}

}  // namespace vx
