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
    // A mask with the literal text it must begin and end with: most masks are "*.ext", which
    // these decide alone, and the rest are matched in full only by names that pass them.
    struct Folded {
        std::u32string mask;
        std::u32string head;  // before the first wildcard
        std::u32string tail;  // after the last "*", when no "?" or "[" follows it
        bool star = false;    // a "*" at all
        bool decided = false;  // head "*" tail exactly: the head and the tail decide
    };
    std::vector<Folded> masks_;
};

}  // namespace vx
