/*
 * Encodes bytes as letters, two per byte, and decodes them back. The password pair reverses the
 * text around that coding, so the stored and clear forms convert in both directions.
 */
#include "notify/nibble.h"

#include <algorithm>

namespace vx {

std::string NibbleEncode(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Low half first: byte 0x4B becomes "L" (65+11), then "E" (65+4).
        text += static_cast<char>(65 + (b & 15));
        text += static_cast<char>(65 + (b >> 4));
    }
    return text;
}

std::string NibbleDecode(std::string_view text) {
    std::string bytes;
    size_t at = 0;
    while (text.size() - at >= 2) {
        const auto c1 = static_cast<unsigned char>(text[at]);
        if (c1 < 65) {
            ++at;
            continue;
        }
        const auto c2 = static_cast<unsigned char>(text[at + 1]);
        // Letters beyond "P" (hand-edited values) wrap within the byte rather than overflow.
        bytes += static_cast<char>(static_cast<unsigned char>((c1 - 65) + 16 * (c2 - 65)));
        at += 2;
    }
    return bytes;
}

std::string StoredPassword(std::string_view clear) {
    std::string reversed(clear.rbegin(), clear.rend());
    return NibbleEncode(reversed);
}

std::string ClearPassword(std::string_view stored) {
    std::string clear = NibbleDecode(stored);
    std::reverse(clear.begin(), clear.end());
    return clear;
}

}  // namespace vx
