/*
 * Matches file names against wildcard masks with letter case folded away. Both sides are folded to
 * UTF-32 by FoldCase, then Match walks the mask and the name together, using SetEnd and InSet for
 * bracket sets. MaskSet folds its masks once and sends each name through a head-and-tail check
 * before any full match.
 */
#include "scan/masks.h"

#include <algorithm>

#include "core/case_fold.h"
#include "core/text.h"

namespace vx {

namespace {

// Where the set that opens at `open` closes; npos when it never does.
size_t SetEnd(const std::u32string& mask, size_t open) {
    // Example: "[]a]" opened at 0 closes at 3, with members "]" and "a"; after a "!", a "]" is
    // likewise a member.
    size_t at = open + 1;
    if (at < mask.size() && mask[at] == U'!') ++at;
    if (at < mask.size() && mask[at] == U']') ++at;  // a leading "]" belongs to the set
    while (at < mask.size() && mask[at] != U']') ++at;
    return at < mask.size() ? at : std::u32string::npos;
}

bool InSet(const std::u32string& mask, size_t open, size_t close, char32_t c) {
    size_t at = open + 1;
    const bool negated = at < close && mask[at] == U'!';
    if (negated) ++at;
    bool found = false;
    for (; at < close; ++at) {
        // A "-" makes an inclusive range by code point only when there is a character on each side
        // of it inside the set, so in "[a-]" it is literal.
        if (at + 2 < close && mask[at + 1] == U'-') {
            if (c >= mask[at] && c <= mask[at + 2]) found = true;
            at += 2;
        } else if (mask[at] == c) {
            found = true;
        }
    }
    return found != negated;
}

// Iterative matching with one backtrack point for the last "*": linear in practice.
bool Match(const std::u32string& mask, const std::u32string& name) {
    size_t m = 0, n = 0;
    // Only the last "*" is remembered, and a mismatch retries it one name character further.
    // Example: "*.txt" against "a.txt" fails "." on "a", so the "*" takes "a" and matching resumes
    // with n = 1.
    size_t starMask = std::u32string::npos, starName = 0;
    while (n < name.size()) {
        bool step = false;
        if (m < mask.size()) {
            const char32_t c = mask[m];
            if (c == U'*') {
                starMask = m++;
                starName = n;
                continue;
            }
            if (c == U'?') {
                step = true;
                ++m;
            } else if (c == U'[') {
                const size_t close = SetEnd(mask, m);
                if (close == std::u32string::npos) {
                    step = name[n] == U'[';
                    if (step) ++m;
                } else {
                    step = InSet(mask, m, close, name[n]);
                    if (step) m = close + 1;
                }
            } else {
                step = c == name[n];
                if (step) ++m;
            }
        }
        if (step) {
            ++n;
        } else if (starMask != std::u32string::npos) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == U'*') ++m;
    // Once the name is used up, only the trailing stars skipped above may remain, so "a*" matches
    // "a" and "a?" does not.
    return m == mask.size();
}

}  // namespace

std::vector<std::string> ParseTempMasks(std::string_view text) {
    std::vector<std::string> masks;
    for (auto& item : ParseCommaText(text)) {
        if (item.empty()) continue;
        // Example: "tmp" becomes "*.tmp", and "a.b" stays as given.
        masks.push_back(item.find('.') == std::string::npos ? "*." + item : item);
    }
    return masks;
}

bool MaskMatches(std::string_view mask, std::string_view name) {
    return Match(FoldCase(mask), FoldCase(name));
}

MaskSet::MaskSet(const std::vector<std::string>& masks) {
    const auto wildcard = [](char32_t c) { return c == U'*' || c == U'?' || c == U'['; };
    for (const auto& text : masks) {
        Folded folded;
        folded.mask = FoldCase(text);
        const std::u32string& mask = folded.mask;
        size_t first = 0;
        while (first < mask.size() && !wildcard(mask[first])) ++first;
        folded.head = mask.substr(0, first);
        const size_t lastStar = mask.rfind(U'*');
        folded.star = lastStar != std::u32string::npos;
        if (folded.star) {
            const std::u32string tail = mask.substr(lastStar + 1);
            if (std::none_of(tail.begin(), tail.end(), wildcard)) folded.tail = tail;
            // Decided holds only for a head, one "*" and a literal tail: "*.tmp" is decided, while
            // "~*.t?p" gets no tail and is not.
            folded.decided = first == lastStar && folded.tail.size() == tail.size();
        }
        masks_.push_back(std::move(folded));
    }
}

bool MaskSet::AnyMatches(std::string_view name) const {
    if (masks_.empty()) return false;
    const std::u32string folded = FoldCase(name);
    const std::u32string_view view(folded);
    for (const auto& mask : masks_) {
        if (mask.star) {
            // The length check keeps the head and the tail apart, so "ab*ba" does not pass "aba".
            if (view.size() < mask.head.size() + mask.tail.size() || !view.starts_with(mask.head) ||
                !view.ends_with(mask.tail)) {
                continue;
            }
            if (mask.decided) return true;
        }
        if (Match(mask.mask, folded)) return true;
    }
    return false;
}

}  // namespace vx
