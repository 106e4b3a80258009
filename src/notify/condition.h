#pragma once
// What the notification subsystem says and asks about a condition: the sentences about it and
// the editor's list of ways. The condition itself and its stored text are settings.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "disks/sizes.h"
#include "settings/condition.h"

namespace vx {

// The list position of a way in the editor (way 4 has none: -1), and back.
int WayListPosition(int way);
int WayOfListPosition(int position);
// Ways whose texts carry the user's comment: message box, e-mail, network message, event log.
bool WayCarriesComment(int way);

// "When 'Free space' on disk C: is less than 0.10 Gb", in the display unit `showIn`.
std::string ConditionCaption(const TCondition& condition, int showIn, const NumberFormat& format);
// "'Free space' on disk C: is 0.05 Gb which is less than 0.10 Gb". A days condition gives its
// values as whole days: "'Days until full' on disk C: is 2 which is less than 3".
std::string ConditionMessage(const TCondition& condition, int64_t currentValue, int showIn,
                             const NumberFormat& format);

}  // namespace vx
