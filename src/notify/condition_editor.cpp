/*
 * Holds the editor's rules apart from its window. These are the way list read from the catalogue,
 * the parameters remembered per list position in the settings, the conversion of thresholds and
 * day counts between bytes and the value edit, and the checks made before OK may close. The window
 * calls OpeningSlots when it opens and RememberSlots when it goes. It reads the value with
 * ReadThreshold or ReadDaysUntilFull, and on OK it runs CloseCheck, then StorageCheck.
 */
#include "notify/condition_editor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/text.h"
#include "intl/catalogue.h"
#include "notify/mail_message.h"

namespace vx {

std::vector<WayEntry> EditorWays() {
    std::vector<WayEntry> ways;
    // Ten catalogue entries are scanned, and each way number is its entry's offset from the first,
    // so a skipped entry leaves no hole in the numbers of those after it.
    for (int entry = kEntryWaySound; entry <= kEntryWaySound + 9; ++entry) {
        const int way = entry - kEntryWaySound;
        const std::string name = Trim(CatalogueText(entry));
        if (way == kWayNone || name == "-" || way > kWayExecute) continue;
        ways.push_back({way, name});
    }
    return ways;
}

// Positions 0 and 5 hold file names and so must exist when read back; position 4 has an empty
// placeholder.
RememberedParameter RememberedFor(int position) {
    switch (position) {
        case 0:
            return {"LastSound", CatalogueText(kEntryParamWaveFile), true};
        case 1:
            return {"LastCapt", "Vantorix", false};
        case 2:
            return {"LastEmail", CatalogueText(kEntryParamEmailAddress), false};
        case 3:
            return {"LastName", CatalogueText(kEntryParamNetworkName), false};
        case 4:
            return {"LastText", "", false};
        default:
            return {"LastFile", CatalogueText(kEntryParamFileToOpen), true};
    }
}

std::array<std::string, kEditorWays> OpeningSlots(Registry& settings, const TCondition& condition,
                                                  const std::function<bool(const std::string&)>& fileExists) {
    std::array<std::string, kEditorWays> slots;
    for (int position = 0; position < kEditorWays; ++position) {
        const RememberedParameter remembered = RememberedFor(position);
        const auto stored = settings.Read(kSettingsKey, remembered.value);
        // A missing value, or one not stored as a string, gives the placeholder.
        std::string text = stored && stored->type == RegType::String ? stored->text : remembered.placeholder;
        if (remembered.mustExist && text != remembered.placeholder && !fileExists(text)) text = remembered.placeholder;
        slots[static_cast<size_t>(position)] = text;
    }
    // Filled after the remembered values so that the condition's own parameter wins over them; a
    // way with no list position changes nothing.
    const int own = WayListPosition(condition.NtfWay);
    if (own >= 0) slots[static_cast<size_t>(own)] = condition.NtfParam;
    return slots;
}

void RememberSlots(Registry& settings, const std::array<std::string, kEditorWays>& slots) {
    for (int position = 0; position < kEditorWays; ++position) {
        const std::string& text = slots[static_cast<size_t>(position)];
        const RememberedParameter remembered = RememberedFor(position);
        // Only writes, so a slot that is cleared back to empty or to its placeholder leaves the
        // earlier stored value in place.
        if (text.empty() || text == remembered.placeholder) continue;
        settings.WriteString(kSettingsKey, remembered.value, text);
    }
}

std::string ThresholdText(int64_t threshold, int measuring, const NumberFormat& format) {
    const double value = static_cast<double>(threshold) / static_cast<double>(UnitBytes(measuring));
    char text[64];
    // Formatted with '.', which is then swapped for the user's separator: 1.5 in a unit other than
    // bytes shows as "1.50", or as "1,50" with a ',' separator.
    snprintf(text, sizeof(text), measuring == 0 ? "%.0f" : "%.2f", value);
    std::string shown = text;
    const size_t dot = shown.find('.');
    if (dot != std::string::npos) shown.replace(dot, 1, format.decimal);
    return shown;
}

int64_t ReadThreshold(const std::string& text, int measuring, int upDownPosition, const std::string& decimal) {
    std::string number = Trim(text);
    // The system separator is turned into '.' first, then any ',' as well, so "1,5" reads as 1.5
    // whatever the separator.
    if (!decimal.empty() && decimal != ".") {
        for (size_t at = number.find(decimal); at != std::string::npos; at = number.find(decimal, at + 1))
            number.replace(at, decimal.size(), ".");
    }
    for (char& c : number) {
        if (c == ',') c = '.';
    }
    double value = static_cast<double>(upDownPosition);
    bool digits = false, dot = false, valid = !number.empty();
    // Only digits, at most one '.', and a sign in front are accepted: "1.2.3" or "12a" keep the
    // up-down position, as does a lone sign with no digits.
    for (size_t i = 0; i < number.size() && valid; ++i) {
        const char c = number[i];
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == '.' && !dot) {
            dot = true;
        } else if (!((c == '-' || c == '+') && i == 0)) {
            valid = false;
        }
    }
    if (valid && digits) value = std::strtod(number.c_str(), nullptr);
    const double bytes = std::round(value * static_cast<double>(UnitBytes(measuring)));
    // Results near or beyond the int64 range, and NaN, return its extremes instead of being
    // converted.
    if (!(bytes < 9.2e18)) return INT64_MAX;
    if (!(bytes > -9.2e18)) return INT64_MIN;
    return static_cast<int64_t>(bytes);
}

int ParameterLabelEntry(int position) {
    switch (position) {
        case 1:
            return kEntryMessageCaption;
        case 2:
            return kEntryEmailAddressLabel;
        case 3:
            return kEntryUserNameLabel;
        case 4:
            return kEntryAdditionalText;
        default:
            return kEntrySelectFile;
    }
}

bool PositionTakesFile(int position) { return position == 0 || position == 5; }
bool PositionTakesComment(int position) { return position >= 1 && position <= 4; }

std::string CloseCheck(int position, const std::string& param) {
    int placeholder = 0;
    // Each check refuses a parameter that still equals its placeholder and names the placeholder
    // in the message; an empty e-mail list is let through.
    if (position == 0 && param == CatalogueText(kEntryParamWaveFile)) placeholder = kEntryParamWaveFile;
    // A list the mail could not go to is refused here rather than by an error box at every firing.
    if (position == 2 && !param.empty() && (param.find('@') == std::string::npos || !ParseRecipients(param)))
        placeholder = kEntryParamEmailAddress;
    if (position == 3 && param == CatalogueText(kEntryParamNetworkName)) placeholder = kEntryParamNetworkName;
    if (position == 5 && param == CatalogueText(kEntryParamFileToOpen)) placeholder = kEntryParamFileToOpen;
    return placeholder ? CatalogueText(kEntryPleaseEnterCorrect) + " " + CatalogueText(placeholder) : std::string();
}

const std::vector<RefusalText>& StorageRefusalTexts() {
    static const std::vector<RefusalText> texts = {
        {"lblNoDisk", "Please choose the disk that this notification watches."},
        {"lblNoBar", "The character \"|\" cannot be part of a notification's texts. Please remove it."},
        {"lblNumericText", "The additional text cannot be a single number from 0 to 5. Please add a word to it."},
    };
    return texts;
}

std::string StorageCheck(const TCondition& condition, bool diskChosen) {
    // A missing disk is reported before any problem with the texts.
    if (!diskChosen) return "lblNoDisk";
    switch (CheckStorable(condition)) {
        case StorageProblem::Bar:
            return "lblNoBar";
        case StorageProblem::NumericComment:
            return "lblNumericText";
        case StorageProblem::None:
            break;
    }
    return {};
}

std::string NormalisedParameter(int way, std::string param) {
    if (way == kWayEmail) {
        for (char& c : param) {
            if (c == ';') c = ',';
        }
    }
    return param;
}

uint16_t ReadDaysUntilFull(const std::string& text, int upDownPosition) {
    // An unreadable text falls back to the up-down position, and the result is kept within 1 and
    // kMostDaysUntilFull, so "0" gives 1.
    const auto typed = ParseWhole<int64_t>(Trim(text));
    const int64_t days = typed ? *typed : upDownPosition;
    return static_cast<uint16_t>(std::clamp<int64_t>(days, 1, kMostDaysUntilFull));
}

}  // namespace vx
