// Letter case ignored outside Windows: Unicode's simple case folding.
#include "core/case_fold.h"

namespace vx {

int CompareIgnoreCase(std::string_view a, std::string_view b) {
    return CompareBySimpleFolding(a, b);
}

std::u32string FoldCase(std::string_view text) {
    return SimpleFolded(text);
}

}  // namespace vx
