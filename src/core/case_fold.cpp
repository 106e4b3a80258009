/*
 * Case-insensitive matching that does not depend on the system. NextCodePoint decodes UTF-8 one
 * code point at a time, and FoldCodePoint maps each code point through sorted runs of the fold
 * table. The comparison and SimpleFolded apply both steps to whole texts.
 */
#include "core/case_fold.h"

#include <algorithm>

#include "core/case_fold_table.h"

namespace vx {

// ASCII folds A–Z by +32 without using the table.
uint32_t FoldCodePoint(uint32_t c) {
    if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 32 : c;
    const FoldRun* end = kFoldRuns + kFoldRunCount;
    // The last run that starts at or before c.
    const FoldRun* run = std::upper_bound(kFoldRuns, end, c, [](uint32_t value, const FoldRun& r) {
        return value < r.first;
    });
    if (run == kFoldRuns) return c;
    --run;
    // Only every stride-th code point from the run's first one folds; the others come back
    // unchanged.
    if (c > run->last || (c - run->first) % run->stride != 0) return c;
    return static_cast<uint32_t>(static_cast<int64_t>(c) + run->delta);
}

uint32_t NextCodePoint(std::string_view text, size_t& at) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t first = byte(at);
    // A lead byte of 110xxxxx starts two bytes, 1110xxxx three and 11110xxx four; any other byte,
    // or a sequence cut off by the end of the text, is returned as a single byte.
    int length = first < 0x80 ? 1 : (first >> 5) == 6 ? 2 : (first >> 4) == 14 ? 3 : (first >> 3) == 30 ? 4 : 0;
    if (length <= 1 || at + static_cast<size_t>(length) > text.size()) {
        ++at;
        return first;
    }
    // Example C3 A9: the mask 0x1F keeps 3, then (3 << 6) | 0x29 gives 0xE9.
    uint32_t value = first & (0xFF >> (length + 1));
    for (int i = 1; i < length; ++i) {
        const uint8_t next = byte(at + static_cast<size_t>(i));
        if ((next & 0xC0) != 0x80) {
            ++at;
            return first;
        }
        value = (value << 6) | (next & 0x3F);
    }
    at += static_cast<size_t>(length);
    return value;
}

int CompareBySimpleFolding(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const auto ca = static_cast<uint8_t>(a[i]);
        const auto cb = static_cast<uint8_t>(b[j]);
        uint32_t x, y;
        // Two ASCII bytes skip decoding; an invalid byte compares by its byte value.
        if (ca < 0x80 && cb < 0x80) {
            x = FoldCodePoint(ca);
            y = FoldCodePoint(cb);
            ++i;
            ++j;
        } else {
            x = FoldCodePoint(NextCodePoint(a, i));
            y = FoldCodePoint(NextCodePoint(b, j));
        }
        if (x != y) return x < y ? -1 : 1;
    }
    // The texts are equal up to the shorter one's end, so the longer text sorts after.
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

std::u32string SimpleFolded(std::string_view text) {
    std::u32string out;
    for (size_t at = 0; at < text.size();) out += static_cast<char32_t>(FoldCodePoint(NextCodePoint(text, at)));
    return out;
}

}  // namespace vx
