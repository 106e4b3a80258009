#pragma once
// MD5 of many messages side by side. One message's blocks must be hashed one after another, so a
// single stream runs at the speed of one chain of 32-bit additions; the words of several messages
// share a vector register instead, and one pass of the 64 steps hashes a block of each. A lane
// that finishes its message takes the next one, so messages of any lengths keep the lanes full.
#include <cstddef>
#include <span>
#include <vector>

#include "scan/md5.h"

namespace vx {

struct Md5Message {
    const void* data = nullptr;  // may be null when size is 0
    size_t size = 0;
};

enum class Md5Lanes {
    kBest,      // the widest kind this processor runs
    kOne,       // one message after another, as Md5Of hashes it
    kPortable,  // the compiler's own vectors: 8 lanes in SSE2 registers on x86-64
    kAvx2,      // 16 lanes in AVX2 registers, where the processor has them
};

// Whether this build and this processor can run `lanes` (kBest and kOne always).
bool Md5LanesAvailable(Md5Lanes lanes);
// The kind kBest stands for here.
Md5Lanes Md5BestLanes();
// How many messages one pass hashes together; 1 for kOne.
size_t Md5LaneCount(Md5Lanes lanes);

// The MD5 digest of every message: digests[i] is Md5Of(messages[i]); `digests` has room for as
// many as there are messages. A kind this processor cannot run falls back to kBest.
void Md5Many(std::span<const Md5Message> messages, std::span<Md5Digest> digests,
             Md5Lanes lanes = Md5Lanes::kBest);
std::vector<Md5Digest> Md5Many(std::span<const Md5Message> messages, Md5Lanes lanes = Md5Lanes::kBest);

}  // namespace vx
