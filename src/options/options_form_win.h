#pragma once
// The Options dialog's table: its seven pages (Pie View without a tab), the buttons below them
// and the pop-up menus of its two lists.
#include "core/form_design.h"

namespace vx {

FormSpec OptionsFormSpec();

}  // namespace vx
