#pragma once
// The rules of the notification editor, apart from its window: the list of ways, the parameter
// each way remembers from one use to the next, the value text and its reading, and what the
// dialog refuses before it closes with OK.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "disks/sizes.h"
#include "notify/condition.h"
#include "platform/registry.h"

namespace vx {

inline constexpr int kEditorWays = 6;

struct WayEntry {
    int way = 0;       // NtfWay
    std::string name;  // catalogue entries 100 to 109, trimmed
};
// Every way whose name is not "-", way 4 never.
std::vector<WayEntry> EditorWays();

// The remembered parameter of each list position: its settings value, and the placeholder (or
// default) that stands in the edit until the user types over it.
struct RememberedParameter {
    const char* value;
    std::string placeholder;  // also the text that is never written
    bool mustExist = false;   // a file name: a missing file gives the placeholder
};
RememberedParameter RememberedFor(int position);

// The slots at opening: each position's remembered value (or placeholder), the condition's own
// way getting its parameter. `fileExists` checks the remembered sound and program files.
std::array<std::string, kEditorWays> OpeningSlots(Registry& settings, const TCondition& condition,
                                                  const std::function<bool(const std::string&)>& fileExists);
// Written when the dialog goes, after OK or Cancel: every slot that is not empty and not its
// placeholder.
void RememberSlots(Registry& settings, const std::array<std::string, kEditorWays>& slots);

// The threshold in the unit, two decimals (none for bytes), without digit grouping, so that the
// text always reads back.
std::string ThresholdText(int64_t threshold, int measuring, const NumberFormat& format);
// "." and "," and the system's own decimal separator (`decimal`, whatever it is) all separate
// the decimals; an unreadable text takes the up-down position.
int64_t ReadThreshold(const std::string& text, int measuring, int upDownPosition, const std::string& decimal);

// The quantity list's third item: the days until the disk is full.
inline constexpr int kDaysQuantityPosition = 2;
inline constexpr uint16_t kDefaultDaysUntilFull = 7;
// The days of a days condition from the value text: a whole number, kept within 1 and the most
// days; an unreadable text takes the up-down position.
uint16_t ReadDaysUntilFull(const std::string& text, int upDownPosition);

// The parameter label's catalogue entry by list position.
int ParameterLabelEntry(int position);
bool PositionTakesFile(int position);
bool PositionTakesComment(int position);

// The checks of OK. Empty: the dialog may close; otherwise the message to show.
std::string CloseCheck(int position, const std::string& param);
// "|" in a text, a comment that would read as the next record's way, no disk chosen: the name of
// the dialog's hidden label whose caption (translated with the dialog) says why; empty when the
// condition can be stored.
std::string StorageCheck(const TCondition& condition, bool diskChosen);

// Those labels with their English texts.
struct RefusalText {
    const char* label;
    const char* text;
};
const std::vector<RefusalText>& StorageRefusalTexts();

// For e-mail, ";" between addresses becomes ",".
std::string NormalisedParameter(int way, std::string param);

}  // namespace vx
