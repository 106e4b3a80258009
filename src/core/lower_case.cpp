/*
 * Lower-cases and upper-cases UTF-8 text one code point at a time. Lower case looks each code
 * point up in a sorted table of runs of capitals and adds the run's offset. Upper case folds with
 * FoldCodePoint, then looks in a small-letter-to-capital table built from the same runs on first
 * use. Decode and Encode convert between bytes and code points; a byte that starts no valid
 * sequence is copied unchanged, so invalid input survives both directions.
 */
#include "core/lower_case.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "core/case_fold.h"

namespace vx {

namespace {

// Capitals that map by one offset: first and last code point, the step between them (2 where
// capitals and small letters alternate) and the offset to the small letter. Made from the
// Unicode character database (version 14), sorted, never overlapping.
struct LowerRun {
    uint32_t first;
    uint32_t last;
    // Every step-th code point from first is a capital; with step 2, SimpleLowerCase leaves the
    // code points in between unchanged.
    uint32_t step;
    int32_t offset;
};

// Order matters: SimpleLowerCase binary-searches by first and checks only the run just before the
// found position, so a run out of order or overlapping another would hide its letters.
constexpr LowerRun kRuns[] = {
    {0x0041, 0x005A, 1, 32},     {0x00C0, 0x00D6, 1, 32},     {0x00D8, 0x00DE, 1, 32},
    {0x0100, 0x012E, 2, 1},      {0x0130, 0x0130, 1, -199},   {0x0132, 0x0136, 2, 1},
    {0x0139, 0x0147, 2, 1},      {0x014A, 0x0176, 2, 1},      {0x0178, 0x0178, 1, -121},
    {0x0179, 0x017D, 2, 1},      {0x0181, 0x0181, 1, 210},    {0x0182, 0x0184, 2, 1},
    {0x0186, 0x0186, 1, 206},    {0x0187, 0x0187, 1, 1},      {0x0189, 0x018A, 1, 205},
    {0x018B, 0x018B, 1, 1},      {0x018E, 0x018E, 1, 79},     {0x018F, 0x018F, 1, 202},
    {0x0190, 0x0190, 1, 203},    {0x0191, 0x0191, 1, 1},      {0x0193, 0x0193, 1, 205},
    {0x0194, 0x0194, 1, 207},    {0x0196, 0x0196, 1, 211},    {0x0197, 0x0197, 1, 209},
    {0x0198, 0x0198, 1, 1},      {0x019C, 0x019C, 1, 211},    {0x019D, 0x019D, 1, 213},
    {0x019F, 0x019F, 1, 214},    {0x01A0, 0x01A4, 2, 1},      {0x01A6, 0x01A6, 1, 218},
    {0x01A7, 0x01A7, 1, 1},      {0x01A9, 0x01A9, 1, 218},    {0x01AC, 0x01AC, 1, 1},
    {0x01AE, 0x01AE, 1, 218},    {0x01AF, 0x01AF, 1, 1},      {0x01B1, 0x01B2, 1, 217},
    {0x01B3, 0x01B5, 2, 1},      {0x01B7, 0x01B7, 1, 219},    {0x01B8, 0x01B8, 1, 1},
    {0x01BC, 0x01BC, 1, 1},      {0x01C4, 0x01C4, 1, 2},      {0x01C5, 0x01C5, 1, 1},
    {0x01C7, 0x01C7, 1, 2},      {0x01C8, 0x01C8, 1, 1},      {0x01CA, 0x01CA, 1, 2},
    {0x01CB, 0x01DB, 2, 1},      {0x01DE, 0x01EE, 2, 1},      {0x01F1, 0x01F1, 1, 2},
    {0x01F2, 0x01F4, 2, 1},      {0x01F6, 0x01F6, 1, -97},    {0x01F7, 0x01F7, 1, -56},
    {0x01F8, 0x021E, 2, 1},      {0x0220, 0x0220, 1, -130},   {0x0222, 0x0232, 2, 1},
    {0x023A, 0x023A, 1, 10795},  {0x023B, 0x023B, 1, 1},      {0x023D, 0x023D, 1, -163},
    {0x023E, 0x023E, 1, 10792},  {0x0241, 0x0241, 1, 1},      {0x0243, 0x0243, 1, -195},
    {0x0244, 0x0244, 1, 69},     {0x0245, 0x0245, 1, 71},     {0x0246, 0x024E, 2, 1},
    {0x0370, 0x0372, 2, 1},      {0x0376, 0x0376, 1, 1},      {0x037F, 0x037F, 1, 116},
    {0x0386, 0x0386, 1, 38},     {0x0388, 0x038A, 1, 37},     {0x038C, 0x038C, 1, 64},
    {0x038E, 0x038F, 1, 63},     {0x0391, 0x03A1, 1, 32},     {0x03A3, 0x03AB, 1, 32},
    {0x03CF, 0x03CF, 1, 8},      {0x03D8, 0x03EE, 2, 1},      {0x03F4, 0x03F4, 1, -60},
    {0x03F7, 0x03F7, 1, 1},      {0x03F9, 0x03F9, 1, -7},     {0x03FA, 0x03FA, 1, 1},
    {0x03FD, 0x03FF, 1, -130},   {0x0400, 0x040F, 1, 80},     {0x0410, 0x042F, 1, 32},
    {0x0460, 0x0480, 2, 1},      {0x048A, 0x04BE, 2, 1},      {0x04C0, 0x04C0, 1, 15},
    {0x04C1, 0x04CD, 2, 1},      {0x04D0, 0x052E, 2, 1},      {0x0531, 0x0556, 1, 48},
    {0x10A0, 0x10C5, 1, 7264},   {0x10C7, 0x10C7, 1, 7264},   {0x10CD, 0x10CD, 1, 7264},
    {0x13A0, 0x13EF, 1, 38864},  {0x13F0, 0x13F5, 1, 8},      {0x1C90, 0x1CBA, 1, -3008},
    {0x1CBD, 0x1CBF, 1, -3008},  {0x1E00, 0x1E94, 2, 1},      {0x1E9E, 0x1E9E, 1, -7615},
    {0x1EA0, 0x1EFE, 2, 1},      {0x1F08, 0x1F0F, 1, -8},     {0x1F18, 0x1F1D, 1, -8},
    {0x1F28, 0x1F2F, 1, -8},     {0x1F38, 0x1F3F, 1, -8},     {0x1F48, 0x1F4D, 1, -8},
    {0x1F59, 0x1F5F, 2, -8},     {0x1F68, 0x1F6F, 1, -8},     {0x1F88, 0x1F8F, 1, -8},
    {0x1F98, 0x1F9F, 1, -8},     {0x1FA8, 0x1FAF, 1, -8},     {0x1FB8, 0x1FB9, 1, -8},
    {0x1FBA, 0x1FBB, 1, -74},    {0x1FBC, 0x1FBC, 1, -9},     {0x1FC8, 0x1FCB, 1, -86},
    {0x1FCC, 0x1FCC, 1, -9},     {0x1FD8, 0x1FD9, 1, -8},     {0x1FDA, 0x1FDB, 1, -100},
    {0x1FE8, 0x1FE9, 1, -8},     {0x1FEA, 0x1FEB, 1, -112},   {0x1FEC, 0x1FEC, 1, -7},
    {0x1FF8, 0x1FF9, 1, -128},   {0x1FFA, 0x1FFB, 1, -126},   {0x1FFC, 0x1FFC, 1, -9},
    {0x2126, 0x2126, 1, -7517},  {0x212A, 0x212A, 1, -8383},  {0x212B, 0x212B, 1, -8262},
    {0x2132, 0x2132, 1, 28},     {0x2160, 0x216F, 1, 16},     {0x2183, 0x2183, 1, 1},
    {0x24B6, 0x24CF, 1, 26},     {0x2C00, 0x2C2F, 1, 48},     {0x2C60, 0x2C60, 1, 1},
    {0x2C62, 0x2C62, 1, -10743}, {0x2C63, 0x2C63, 1, -3814},  {0x2C64, 0x2C64, 1, -10727},
    {0x2C67, 0x2C6B, 2, 1},      {0x2C6D, 0x2C6D, 1, -10780}, {0x2C6E, 0x2C6E, 1, -10749},
    {0x2C6F, 0x2C6F, 1, -10783}, {0x2C70, 0x2C70, 1, -10782}, {0x2C72, 0x2C72, 1, 1},
    {0x2C75, 0x2C75, 1, 1},      {0x2C7E, 0x2C7F, 1, -10815}, {0x2C80, 0x2CE2, 2, 1},
    {0x2CEB, 0x2CED, 2, 1},      {0x2CF2, 0x2CF2, 1, 1},      {0xA640, 0xA66C, 2, 1},
    {0xA680, 0xA69A, 2, 1},      {0xA722, 0xA72E, 2, 1},      {0xA732, 0xA76E, 2, 1},
    {0xA779, 0xA77B, 2, 1},      {0xA77D, 0xA77D, 1, -35332}, {0xA77E, 0xA786, 2, 1},
    {0xA78B, 0xA78B, 1, 1},      {0xA78D, 0xA78D, 1, -42280}, {0xA790, 0xA792, 2, 1},
    {0xA796, 0xA7A8, 2, 1},      {0xA7AA, 0xA7AA, 1, -42308}, {0xA7AB, 0xA7AB, 1, -42319},
    {0xA7AC, 0xA7AC, 1, -42315}, {0xA7AD, 0xA7AD, 1, -42305}, {0xA7AE, 0xA7AE, 1, -42308},
    {0xA7B0, 0xA7B0, 1, -42258}, {0xA7B1, 0xA7B1, 1, -42282}, {0xA7B2, 0xA7B2, 1, -42261},
    {0xA7B3, 0xA7B3, 1, 928},    {0xA7B4, 0xA7C2, 2, 1},      {0xA7C4, 0xA7C4, 1, -48},
    {0xA7C5, 0xA7C5, 1, -42307}, {0xA7C6, 0xA7C6, 1, -35384}, {0xA7C7, 0xA7C9, 2, 1},
    {0xA7D0, 0xA7D0, 1, 1},      {0xA7D6, 0xA7D8, 2, 1},      {0xA7F5, 0xA7F5, 1, 1},
    {0xFF21, 0xFF3A, 1, 32},     {0x10400, 0x10427, 1, 40},   {0x104B0, 0x104D3, 1, 40},
    {0x10570, 0x1057A, 1, 39},   {0x1057C, 0x1058A, 1, 39},   {0x1058C, 0x10592, 1, 39},
    {0x10594, 0x10595, 1, 39},   {0x10C80, 0x10CB2, 1, 64},   {0x118A0, 0x118BF, 1, 32},
    {0x16E40, 0x16E5F, 1, 32},   {0x1E900, 0x1E921, 1, 34},
};

// The length of the UTF-8 sequence at `at` and its code point; 0 for a byte that starts none.
size_t Decode(std::string_view text, size_t at, uint32_t& codePoint) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(at);
    const size_t length = lead < 0x80         ? 1
                          : (lead >> 5) == 6  ? 2
                          : (lead >> 4) == 14 ? 3
                          : (lead >> 3) == 30 ? 4
                                              : 0;
    // A continuation byte, an invalid lead or a sequence cut off at the end of the text all give
    // 0; the caller then copies one byte and tries again at the next.
    if (length == 0 || at + length > text.size()) return 0;
    // The lead keeps 7 - length payload bits (mask 0x1F, 0x0F or 0x07), and each continuation byte
    // adds six. Example E2 84 AA: 0x2, then (0x2 << 6) | 0x04 = 0x84, then (0x84 << 6) | 0x2A =
    // 0x212A.
    uint32_t value = length == 1 ? lead : lead & (0xFFu >> (length + 1));
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        value = (value << 6) | (byte(at + i) & 0x3F);
    }
    codePoint = value;
    return length;
}

// The inverse of Decode, chosen by code point size: below 0x80 one byte, below 0x800 two, below
// 0x10000 three, otherwise four; each continuation byte carries six bits under 0x80.
void Encode(uint32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

// upper_bound finds the first run starting after c, so the run before it is the only one that can
// hold c. Example with {0x0100, 0x012E, 2, 1}: 0x0100 gives 0x0101, while 0x0101 is an odd
// distance from 0x0100 and comes back unchanged.
uint32_t SimpleLowerCase(uint32_t c) {
    const auto* run = std::upper_bound(std::begin(kRuns), std::end(kRuns), c,
                                       [](uint32_t value, const LowerRun& r) { return value < r.first; });
    // c lies below every run's first code point.
    if (run == std::begin(kRuns)) return c;
    --run;
    if (c > run->last || (c - run->first) % run->step != 0) return c;
    // Offsets can be negative, hence the signed arithmetic.
    return static_cast<uint32_t>(static_cast<int32_t>(c) + run->offset);
}

std::string LowerCaseText(std::string_view utf8) {
    std::string out;
    // The reserve is only a hint: a code point can change its UTF-8 length, as 0x023A (two bytes)
    // lowers to 0x2C65 (three).
    out.reserve(utf8.size());
    for (size_t at = 0; at < utf8.size();) {
        uint32_t c = 0;
        // A zero length separates invalid bytes from valid code points.
        const size_t length = Decode(utf8, at, c);
        if (length == 0) {
            out += utf8[at++];  // not UTF-8: kept
            continue;
        }
        Encode(SimpleLowerCase(c), out);
        at += length;
    }
    return out;
}

namespace {

// Small letter -> capital, sorted by the small letter, made once from the runs above.
const std::vector<std::pair<uint32_t, uint32_t>>& UpperPairs() {
    // Built on the first call; the language makes concurrent first calls wait for this single
    // initialization.
    static const std::vector<std::pair<uint32_t, uint32_t>> pairs = [] {
        std::vector<std::pair<uint32_t, uint32_t>> all;
        for (const LowerRun& run : kRuns) {
            // Every capital of every run, taken with the same stride SimpleLowerCase accepts,
            // becomes a (small letter, capital) pair.
            for (uint32_t c = run.first; c <= run.last; c += run.step) {
                // The capital sharp s lowers to ß, but ß has no one-letter capital of its own.
                if (c == 0x1E9E) continue;
                // The small letter, c + offset, is stored first so that the table sorts and
                // searches by it.
                all.emplace_back(static_cast<uint32_t>(static_cast<int32_t>(c) + run.offset), c);
            }
        }
        // The lowest capital of each small letter wins.
        std::sort(all.begin(), all.end());
        // Sorting whole pairs puts each small letter's capitals in rising order, and unique keeps
        // the first one: "K" (0x4B) and 0x212A both lower to 0x6B, and the pair (0x6B, 0x4B) is
        // kept.
        all.erase(std::unique(all.begin(), all.end(),
                              [](const auto& a, const auto& b) { return a.first == b.first; }),
                  all.end());
        return all;
    }();
    return pairs;
}

}  // namespace

uint32_t SimpleUpperCase(uint32_t c) {
    // ASCII is mapped directly and never reaches the table.
    if (c < 0x80) return c >= 'a' && c <= 'z' ? c - 32 : c;
    // Folding first brings the other small forms (final sigma, long s, micro sign) to the small
    // letter whose capital the table knows.
    c = FoldCodePoint(c);
    const auto& pairs = UpperPairs();
    // Searching for (c, 0) lands on the first pair whose small letter is c, if there is one; a
    // non-ASCII code point that is not in the table comes back as FoldCodePoint returned it, not
    // as it was passed in.
    const auto it = std::lower_bound(pairs.begin(), pairs.end(), std::make_pair(c, uint32_t{0}));
    return it != pairs.end() && it->first == c ? it->second : c;
}

std::string UpperCaseText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t at = 0; at < utf8.size();) {
        const auto byte = static_cast<uint8_t>(utf8[at]);
        // ASCII bytes are upper-cased inline, with the same mapping SimpleUpperCase gives them,
        // without decoding.
        if (byte < 0x80) {
            out += static_cast<char>(byte >= 'a' && byte <= 'z' ? byte - 32 : byte);
            ++at;
            continue;
        }
        uint32_t c = 0;
        const size_t length = Decode(utf8, at, c);
        if (length == 0) {
            out += utf8[at++];  // not UTF-8: kept
            continue;
        }
        // Upper-casing can also change the byte length, so out may grow past the reserve.
        Encode(SimpleUpperCase(c), out);
        at += length;
    }
    return out;
}

}  // namespace vx
