#include <gtest/gtest.h>

#include <random>
#include <string>

#include "install/lzhuf.h"
#include "scan/md5.h"

namespace vx {
namespace {

std::string AsText(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Streams worked out by hand from the coder's starting state, and one checked against a
// decoder written separately: they pin the format itself, which a round trip cannot, since an
// encoder and a decoder that share a mistake still agree with each other.
TEST(Lzhuf, KnownStreamsDecodeToKnownTexts) {
    struct Case {
        const char* what;
        std::vector<uint8_t> packed;
        uint64_t size;
        std::string text;
    };
    const Case cases[] = {
        // In the fresh tree "t" is the leaf reached by eight zero bits; bits behind the data read as zero.
        {"all bits behind the data", {}, 1, "t"},
        // Eight ones end one step above the leaves of "r" and "s": the ninth bit chooses.
        {"ninth bit zero", {0xFF}, 1, "r"},
        {"ninth bit one", {0xFF, 0x80}, 1, "s"},
        // 1000 1100: the shortest match (3 bytes); position 0 copies from offset 4035, a blank.
        {"match in the blanks", {0x8C}, 3, "   "},
        // Position 4036 (code 0xFF, then 000100) copies from offset 4095, never written: zero, then
        // the ring wraps to offset 0, a blank. Only the first 4036 bytes start as blanks.
        {"match across the ring's end", {0x8C, 0xFF, 0x10}, 3, std::string("\0  ", 3)},
        {"literals and long matches",
         {0xF0, 0x7D, 0x3E, 0x3A, 0xCF, 0xE8, 0x0F, 0xD7, 0xDF, 0xF7, 0xC2, 0xF7, 0x7F, 0xBF, 0x60, 0x7F,
          0xAB, 0x7F, 0x2B, 0xA0, 0x4B, 0x7F, 0x6C, 0x0F, 0xCF, 0xF3, 0xFF, 0x55, 0x60, 0x2C, 0x3B, 0xBA,
          0x80, 0x23, 0x03, 0xDF, 0x8F, 0x68, 0x30, 0x2D, 0x3F, 0x0A, 0xFF, 0x3D, 0xD0, 0x20, 0xB0},
         89,
         "The quick brown fox jumps over the lazy dog. The quick brown fox jumps over the lazy dog."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(AsText(LzhufDecodeToMemory(c.packed, c.size)), c.text);
    }
}

// 64 KiB of pseudo-random bits decode to 1.5 MB of literals and matches, long enough for the
// tree to be rebuilt ten times at the frequency limit; the digest was checked against a decoder
// written separately.
TEST(Lzhuf, ArbitraryBitsDecodeAsPublishedThroughTreeRebuilds) {
    std::vector<uint8_t> packed;
    uint32_t x = 12345;
    for (int i = 0; i < 65536; ++i) {
        x = x * 1103515245u + 12345u;
        packed.push_back(static_cast<uint8_t>(x >> 16));
    }
    const auto out = LzhufDecodeToMemory(packed, 1500000);
    ASSERT_EQ(out.size(), 1500000u);
    EXPECT_EQ(Md5Hex(Md5Of(std::string_view(reinterpret_cast<const char*>(out.data()), out.size()))),
              "236bdd61f0fdfa44372a6ae90d3548ee");
}

std::vector<uint8_t> RandomBytes(size_t size, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(size);
    for (auto& b : bytes) b = static_cast<uint8_t>(random());
    return bytes;
}

// Text-like data: words from a small vocabulary with random bytes here and there, so that the
// encoder meets short and long matches, literals and every distance of the ring.
std::vector<uint8_t> TextLike(size_t size, uint32_t seed) {
    static const char* const kWords[] = {"disk ", "free ",         "space ",     "Vantorix ", "notification ",
                                         "\r\n",  "C:\\Windows\\", "0123456789", "the ",      "of "};
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes;
    bytes.reserve(size);
    while (bytes.size() < size) {
        if (random() % 8 == 0) {
            bytes.push_back(static_cast<uint8_t>(random()));
        } else {
            const std::string_view word = kWords[random() % std::size(kWords)];
            bytes.insert(bytes.end(), word.begin(), word.end());
        }
    }
    bytes.resize(size);
    return bytes;
}

TEST(Lzhuf, RoundTrips) {
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
    };
    const Case cases[] = {
        {"empty", {}},
        {"one byte", {0x41}},
        {"one blank, as the ring starts", {0x20}},
        {"random", RandomBytes(100000, 7)},
        {"one byte repeated", std::vector<uint8_t>(1 << 20, 0)},
        {"short pattern repeated",
         [] {
             std::vector<uint8_t> v;
             for (int i = 0; i < 200000; ++i) v.push_back(static_cast<uint8_t>("abcab"[i % 5]));
             return v;
         }()},
        {"every byte value",
         [] {
             std::vector<uint8_t> v;
             for (int i = 0; i < 256 * 20; ++i) v.push_back(static_cast<uint8_t>(i * 7));
             return v;
         }()},
        {"10 MB", TextLike(10 << 20, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto packed = LzhufEncode(c.data);
        if (c.data.empty()) {
            EXPECT_TRUE(packed.empty());
        }
        LzhufDecodeOptions strict;
        strict.stopPastEnd = true;  // the encoder's streams never need bits behind their end
        const auto result = LzhufDecode(
            packed, c.data.size(),
            [&, at = size_t{0}](const uint8_t* data, size_t size) mutable {
                EXPECT_LE(size, kLzhufOutputBlock);
                EXPECT_LE(at + size, c.data.size());
                if (at + size > c.data.size() || !std::equal(data, data + size, c.data.begin() + at))
                    return false;
                at += size;
                return true;
            },
            strict);
        EXPECT_EQ(result.status, LzhufStatus::Done);
        EXPECT_EQ(result.produced, c.data.size());
        EXPECT_FALSE(result.readPastEnd);
    }
    // Repetition is what the coder is for.
    EXPECT_LT(LzhufEncode(std::vector<uint8_t>(1 << 20, 0)).size(), 40000u);
}

TEST(Lzhuf, DamagedStreamsStopSafely) {
    const auto data = TextLike(300000, 11);
    const auto packed = LzhufEncode(data);
    LzhufDecodeOptions strict;
    strict.stopPastEnd = true;

    // Cut short: the decoder notices that it ran out of data instead of inventing the rest.
    const std::span<const uint8_t> cut(packed.data(), packed.size() / 2);
    const auto truncated = LzhufDecode(
        cut, data.size(), [](const uint8_t*, size_t) { return true; }, strict);
    EXPECT_EQ(truncated.status, LzhufStatus::PastEnd);
    EXPECT_LT(truncated.produced, data.size());
    EXPECT_TRUE(LzhufDecodeToMemory(cut, data.size(), strict).empty());

    // A huge announced size over no data ends at once when asked to stop there.
    const auto huge = LzhufDecode(
        {}, uint64_t{1} << 40, [](const uint8_t*, size_t) { return true; }, strict);
    EXPECT_EQ(huge.status, LzhufStatus::PastEnd);

    // Without that request the published behaviour holds: zero bits up to the announced size.
    const auto lenient = LzhufDecode(cut, data.size(), [](const uint8_t*, size_t) { return true; });
    EXPECT_EQ(lenient.status, LzhufStatus::Done);
    EXPECT_TRUE(lenient.readPastEnd);
    EXPECT_EQ(lenient.produced, data.size());

    // A sink that fails stops the decoding.
    int calls = 0;
    const auto refused =
        LzhufDecode(packed, data.size(), [&](const uint8_t*, size_t) { return ++calls < 3; });
    EXPECT_EQ(refused.status, LzhufStatus::SinkFailed);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(refused.produced, 2 * kLzhufOutputBlock);
}

TEST(Lzhuf, ProgressFollowsThePackedBytes) {
    const auto data = RandomBytes(50000, 5);
    const auto packed = LzhufEncode(data);
    std::vector<size_t> seen;
    LzhufDecodeOptions options;
    options.progress = [&](size_t consumed) { seen.push_back(consumed); };
    LzhufDecode(
        packed, data.size(), [](const uint8_t*, size_t) { return true; }, options);
    ASSERT_GE(seen.size(), packed.size() / 1024 - 1);
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_GE(seen[i] - seen[i - 1], i + 1 == seen.size() ? 1u : 1024u);
    EXPECT_EQ(seen.back(), packed.size());
}

}  // namespace
}  // namespace vx
