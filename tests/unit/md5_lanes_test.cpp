// MD5 of many messages side by side: every kind of lanes this processor runs must give, for every
// message of a batch, the digest the one-message MD5 gives.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "scan/md5.h"
#include "scan/md5_lanes.h"

namespace vx {
namespace {

const char* NameOf(Md5Lanes lanes) {
    switch (lanes) {
        case Md5Lanes::kBest:
            return "best";
        case Md5Lanes::kOne:
            return "one by one";
        case Md5Lanes::kPortable:
            return "portable";
        case Md5Lanes::kAvx2:
            return "AVX2";
    }
    return "?";
}

std::vector<Md5Lanes> KindsHere() {
    std::vector<Md5Lanes> kinds;
    for (const Md5Lanes lanes : {Md5Lanes::kBest, Md5Lanes::kOne, Md5Lanes::kPortable, Md5Lanes::kAvx2}) {
        if (Md5LanesAvailable(lanes)) kinds.push_back(lanes);
    }
    return kinds;
}

// Bytes that differ from one offset to the next, so that every message of a batch is its own.
const std::string& Bytes() {
    static const std::string bytes = [] {
        std::mt19937 random(1321);
        std::string text(300000, 0);
        for (auto& c : text) c = static_cast<char>(random());
        return text;
    }();
    return bytes;
}

// Messages of the given lengths, each at its own (mostly unaligned) place in Bytes().
std::vector<Md5Message> MessagesOf(const std::vector<size_t>& lengths) {
    std::vector<Md5Message> messages;
    size_t at = 0;
    for (const size_t length : lengths) {
        at = (at * 7 + 13) % (Bytes().size() - length);
        messages.push_back({Bytes().data() + at, length});
    }
    return messages;
}

void ExpectDigestsOfEach(const std::vector<Md5Message>& messages, Md5Lanes lanes, const std::string& what) {
    const std::vector<Md5Digest> digests = Md5Many(messages, lanes);
    ASSERT_EQ(digests.size(), messages.size());
    for (size_t i = 0; i < messages.size(); ++i) {
        const std::string_view text(static_cast<const char*>(messages[i].data), messages[i].size);
        EXPECT_EQ(Md5Hex(digests[i]), Md5Hex(Md5Of(text)))
            << NameOf(lanes) << ", " << what << ": message " << i << " of " << messages[i].size << " bytes";
    }
}

TEST(ScanMd5Lanes, TheVectorsOfRfc1321InOneBatch) {
    const std::pair<std::string, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    std::vector<Md5Message> messages;
    for (const auto& [text, hex] : cases) messages.push_back({text.data(), text.size()});
    for (const Md5Lanes lanes : KindsHere()) {
        const auto digests = Md5Many(messages, lanes);
        for (size_t i = 0; i < std::size(cases); ++i)
            EXPECT_EQ(Md5Hex(digests[i]), cases[i].second)
                << NameOf(lanes) << ": \"" << cases[i].first << '"';
    }
}

TEST(ScanMd5Lanes, EveryLengthAroundThePaddingGivesTheDigestOfOneMessage) {
    // 55 bytes leave room for the padding and the length in the last block, 56 do not; 64 and 120
    // end on a block's edge.
    const std::vector<size_t> lengths = {0, 1, 55, 56, 57, 63, 64, 65, 119, 120, 1000, 100000};
    for (const Md5Lanes lanes : KindsHere()) {
        ExpectDigestsOfEach(MessagesOf(lengths), lanes, "the lengths together");
        for (const size_t length : lengths) ExpectDigestsOfEach(MessagesOf({length}), lanes, "alone");
        // Every length beside the same length once more and a long message that outlasts them.
        for (const size_t length : lengths)
            ExpectDigestsOfEach(MessagesOf({length, 5000, length}), lanes, "beside a longer one");
    }
}

TEST(ScanMd5Lanes, BatchesOfAnySizeAndMix) {
    std::mt19937 random(56);
    for (const Md5Lanes lanes : KindsHere()) {
        const size_t width = Md5LaneCount(lanes);
        struct Batch {
            std::string what;
            std::vector<size_t> lengths;
        };
        std::vector<Batch> batches;
        batches.push_back({"empty", {}});
        batches.push_back({"one lane short", std::vector<size_t>(width > 1 ? width - 1 : 1, 64)});
        batches.push_back({"exactly one per lane", std::vector<size_t>(width, 130)});
        std::vector<size_t> many;
        for (size_t i = 0; i < 3 * width + 5; ++i) many.push_back(random() % 3000);
        batches.push_back({"many, mixed", many});
        // Lanes that finish together and take their next messages at the same pass.
        batches.push_back({"equal lengths, many", std::vector<size_t>(2 * width + 3, 200)});
        // Short messages after a long one: the long one is hashed alone at the end.
        std::vector<size_t> longAndShort = {70000};
        for (size_t i = 0; i < width + 2; ++i) longAndShort.push_back(i * 17);
        batches.push_back({"one long among short ones", longAndShort});
        std::vector<size_t> empties(width + 1, 0);
        empties.push_back(10);
        batches.push_back({"empty messages", empties});
        for (const Batch& batch : batches) ExpectDigestsOfEach(MessagesOf(batch.lengths), lanes, batch.what);
    }
}

TEST(ScanMd5Lanes, EmptyMessagesNeedNoBytes) {
    const std::vector<Md5Message> messages = {{nullptr, 0}, {"x", 1}, {nullptr, 0}};
    for (const Md5Lanes lanes : KindsHere()) {
        const auto digests = Md5Many(messages, lanes);
        EXPECT_EQ(Md5Hex(digests[0]), "d41d8cd98f00b204e9800998ecf8427e") << NameOf(lanes);
        EXPECT_EQ(digests[1], Md5Of("x")) << NameOf(lanes);
        EXPECT_EQ(digests[2], digests[0]) << NameOf(lanes);
    }
}

TEST(ScanMd5Lanes, TheSameBytesTwiceGiveTheSameDigestTwice) {
    // Duplicate files are the point: equal messages in different lanes, or in the same lane one
    // after the other, must come out equal.
    const std::string text(777, 'd');
    std::vector<Md5Message> messages(40, Md5Message{text.data(), text.size()});
    for (const Md5Lanes lanes : KindsHere()) {
        for (const Md5Digest& digest : Md5Many(messages, lanes))
            EXPECT_EQ(digest, Md5Of(text)) << NameOf(lanes);
    }
}

}  // namespace
}  // namespace vx
