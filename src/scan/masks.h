#pragma once
// The masks of temporary files: parsed from the setting and matched against file names.
#include <string>
#include <string_view>
#include <vector>

namespace vx {

// Comma text (commas and blanks separate, quotes keep an item whole); an item without "." gets
// "*." in front of it.
std::vector<std::string> ParseTempMasks(std::string_view text);

// A mask against a whole file name, letter case ignored: "*" any run, "?" one character, "[a-z]"
// one of a set ("[!...]" one not in it). An unclosed "[" matches itself.
bool MaskMatches(std::string_view mask, std::string_view name);

// Masks folded once, for testing many names: the first mask that matches decides.
class MaskSet {
public:
    explicit MaskSet(const std::vector<std::string>& masks);
    bool Empty() const { return masks_.empty(); }
    bool AnyMatches(std::string_view name) const;

private:
    std::vector<std::u32string> masks_;
};

}  // namespace vx
