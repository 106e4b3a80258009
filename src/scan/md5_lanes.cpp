#include "scan/md5_lanes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <numeric>

namespace vx {

namespace {

// The compiler's vectors of 32-bit words. A vector wider than the registers of the target becomes
// two of them, whose steps interleave: two independent chains keep the processor's units busy
// where one would wait on the last result.
typedef uint32_t U32x1 __attribute__((vector_size(4)));
typedef uint32_t U32x8 __attribute__((vector_size(32)));
typedef uint32_t U32x16 __attribute__((vector_size(64)));

#if defined(__x86_64__) && !defined(_WIN32)
// AVX2 registers need a stack aligned to 32 bytes for what the compiler spills; the 64-bit Windows
// compilers do not keep it so, so there the SSE2 lanes are the widest. (AVX-512 lanes, tried, ran
// no faster than AVX2 ones, and 32 lanes leave more of them idle at the end of a batch.)
#define VX_MD5_WIDE 1
#endif
#if defined(__SSE2__) || defined(__ARM_NEON) || defined(__aarch64__)
#define VX_MD5_VECTORS 1
#endif

#define VX_MD5_INLINE inline __attribute__((always_inline))

constexpr uint32_t kSines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
constexpr uint32_t kStart[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
constexpr size_t kNone = static_cast<size_t>(-1);

VX_MD5_INLINE uint32_t LittleEndian(const uint8_t* bytes) {
    uint32_t word;
    std::memcpy(&word, bytes, 4);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    word = __builtin_bswap32(word);
#endif
    return word;
}

// One message in one lane: its whole blocks are read where they lie; the last bytes, the padding
// and the length go into blocks of the lane's own.
struct Lane {
    size_t message = kNone;
    const uint8_t* next = nullptr;
    size_t wholeLeft = 0;
    size_t tailBlocks = 0;  // 1, or 2 when the padding and the length do not fit after the last bytes
    size_t tailLeft = 0;
    uint32_t state[4] = {};  // the lane's digest so far, while it moves between vector widths
    alignas(64) uint8_t tail[128];

    void Start(size_t index, const Md5Message& m) {
        message = index;
        next = static_cast<const uint8_t*>(m.data);
        wholeLeft = m.size / 64;
        const size_t rest = m.size % 64;
        tailBlocks = rest < 56 ? 1 : 2;
        tailLeft = tailBlocks;
        std::memset(tail, 0, sizeof tail);
        if (rest > 0) std::memcpy(tail, next + wholeLeft * 64, rest);
        tail[rest] = 0x80;
        const uint64_t bits = static_cast<uint64_t>(m.size) * 8;
        for (size_t i = 0; i < 8; ++i) tail[tailBlocks * 64 - 8 + i] = static_cast<uint8_t>(bits >> (8 * i));
    }
    const uint8_t* Block() const { return wholeLeft > 0 ? next : tail + (tailBlocks - tailLeft) * 64; }
    // True when the block just hashed was the message's last.
    bool Advance() {
        if (wholeLeft > 0) {
            --wholeLeft;
            next += 64;
            return false;
        }
        return --tailLeft == 0;
    }
};

// The 64 steps on every lane of V at once, as RFC 1321 writes them.
#define VX_STEP(f, a, b, c, d, k, s)           \
    a += f(b, c, d) + x[kWord[k]] + kSines[k]; \
    a = ((a << (s)) | (a >> (32 - (s)))) + b
#define VX_F(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
#define VX_G(x, y, z) ((y) ^ ((z) & ((x) ^ (y))))
#define VX_H(x, y, z) ((x) ^ (y) ^ (z))
#define VX_I(x, y, z) ((y) ^ ((x) | ~(z)))

// The word each step adds, round by round.
// clang-format off
constexpr int kWord[64] = {0, 1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                           1, 6,  11, 0,  5,  10, 15, 4,  9,  14, 3,  8,  13, 2,  7,  12,
                           5, 8,  11, 14, 1,  4,  7,  10, 13, 0,  3,  6,  9,  12, 15, 2,
                           0, 7,  14, 5,  12, 3,  10, 1,  8,  15, 6,  13, 4,  11, 2,  9};
// clang-format on

typedef uint32_t U32x4 __attribute__((vector_size(16)));

// x[i] = word i of every lane's block.
template <typename V>
VX_MD5_INLINE void Transpose(V x[16], const uint8_t* const* blocks) {
    constexpr size_t kLanes = sizeof(V) / 4;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    if constexpr (kLanes % 4 == 0) {
        // Four words of four lanes at a time, turned by shuffles instead of 16 loads of single words.
        alignas(64) uint32_t words[16][kLanes];
        for (size_t group = 0; group < kLanes; group += 4) {
            for (size_t quad = 0; quad < 16; quad += 4) {
                U32x4 r0, r1, r2, r3;
                std::memcpy(&r0, blocks[group] + 4 * quad, 16);
                std::memcpy(&r1, blocks[group + 1] + 4 * quad, 16);
                std::memcpy(&r2, blocks[group + 2] + 4 * quad, 16);
                std::memcpy(&r3, blocks[group + 3] + 4 * quad, 16);
                const U32x4 t0 = __builtin_shufflevector(r0, r1, 0, 4, 1, 5);
                const U32x4 t1 = __builtin_shufflevector(r2, r3, 0, 4, 1, 5);
                const U32x4 t2 = __builtin_shufflevector(r0, r1, 2, 6, 3, 7);
                const U32x4 t3 = __builtin_shufflevector(r2, r3, 2, 6, 3, 7);
                const U32x4 w0 = __builtin_shufflevector(t0, t1, 0, 1, 4, 5);
                const U32x4 w1 = __builtin_shufflevector(t0, t1, 2, 3, 6, 7);
                const U32x4 w2 = __builtin_shufflevector(t2, t3, 0, 1, 4, 5);
                const U32x4 w3 = __builtin_shufflevector(t2, t3, 2, 3, 6, 7);
                std::memcpy(&words[quad][group], &w0, 16);
                std::memcpy(&words[quad + 1][group], &w1, 16);
                std::memcpy(&words[quad + 2][group], &w2, 16);
                std::memcpy(&words[quad + 3][group], &w3, 16);
            }
        }
        std::memcpy(x, words, sizeof words);
        return;
    }
#endif
    for (int i = 0; i < 16; ++i) {
        for (size_t lane = 0; lane < kLanes; ++lane) x[i][lane] = LittleEndian(blocks[lane] + 4 * i);
    }
}

template <typename V>
VX_MD5_INLINE void Compress(V state[4], const uint8_t* const* blocks) {
    V x[16];
    Transpose(x, blocks);
    V a = state[0], b = state[1], c = state[2], d = state[3];
    VX_STEP(VX_F, a, b, c, d, 0, 7);
    VX_STEP(VX_F, d, a, b, c, 1, 12);
    VX_STEP(VX_F, c, d, a, b, 2, 17);
    VX_STEP(VX_F, b, c, d, a, 3, 22);
    VX_STEP(VX_F, a, b, c, d, 4, 7);
    VX_STEP(VX_F, d, a, b, c, 5, 12);
    VX_STEP(VX_F, c, d, a, b, 6, 17);
    VX_STEP(VX_F, b, c, d, a, 7, 22);
    VX_STEP(VX_F, a, b, c, d, 8, 7);
    VX_STEP(VX_F, d, a, b, c, 9, 12);
    VX_STEP(VX_F, c, d, a, b, 10, 17);
    VX_STEP(VX_F, b, c, d, a, 11, 22);
    VX_STEP(VX_F, a, b, c, d, 12, 7);
    VX_STEP(VX_F, d, a, b, c, 13, 12);
    VX_STEP(VX_F, c, d, a, b, 14, 17);
    VX_STEP(VX_F, b, c, d, a, 15, 22);
    VX_STEP(VX_G, a, b, c, d, 16, 5);
    VX_STEP(VX_G, d, a, b, c, 17, 9);
    VX_STEP(VX_G, c, d, a, b, 18, 14);
    VX_STEP(VX_G, b, c, d, a, 19, 20);
    VX_STEP(VX_G, a, b, c, d, 20, 5);
    VX_STEP(VX_G, d, a, b, c, 21, 9);
    VX_STEP(VX_G, c, d, a, b, 22, 14);
    VX_STEP(VX_G, b, c, d, a, 23, 20);
    VX_STEP(VX_G, a, b, c, d, 24, 5);
    VX_STEP(VX_G, d, a, b, c, 25, 9);
    VX_STEP(VX_G, c, d, a, b, 26, 14);
    VX_STEP(VX_G, b, c, d, a, 27, 20);
    VX_STEP(VX_G, a, b, c, d, 28, 5);
    VX_STEP(VX_G, d, a, b, c, 29, 9);
    VX_STEP(VX_G, c, d, a, b, 30, 14);
    VX_STEP(VX_G, b, c, d, a, 31, 20);
    VX_STEP(VX_H, a, b, c, d, 32, 4);
    VX_STEP(VX_H, d, a, b, c, 33, 11);
    VX_STEP(VX_H, c, d, a, b, 34, 16);
    VX_STEP(VX_H, b, c, d, a, 35, 23);
    VX_STEP(VX_H, a, b, c, d, 36, 4);
    VX_STEP(VX_H, d, a, b, c, 37, 11);
    VX_STEP(VX_H, c, d, a, b, 38, 16);
    VX_STEP(VX_H, b, c, d, a, 39, 23);
    VX_STEP(VX_H, a, b, c, d, 40, 4);
    VX_STEP(VX_H, d, a, b, c, 41, 11);
    VX_STEP(VX_H, c, d, a, b, 42, 16);
    VX_STEP(VX_H, b, c, d, a, 43, 23);
    VX_STEP(VX_H, a, b, c, d, 44, 4);
    VX_STEP(VX_H, d, a, b, c, 45, 11);
    VX_STEP(VX_H, c, d, a, b, 46, 16);
    VX_STEP(VX_H, b, c, d, a, 47, 23);
    VX_STEP(VX_I, a, b, c, d, 48, 6);
    VX_STEP(VX_I, d, a, b, c, 49, 10);
    VX_STEP(VX_I, c, d, a, b, 50, 15);
    VX_STEP(VX_I, b, c, d, a, 51, 21);
    VX_STEP(VX_I, a, b, c, d, 52, 6);
    VX_STEP(VX_I, d, a, b, c, 53, 10);
    VX_STEP(VX_I, c, d, a, b, 54, 15);
    VX_STEP(VX_I, b, c, d, a, 55, 21);
    VX_STEP(VX_I, a, b, c, d, 56, 6);
    VX_STEP(VX_I, d, a, b, c, 57, 10);
    VX_STEP(VX_I, c, d, a, b, 58, 15);
    VX_STEP(VX_I, b, c, d, a, 59, 21);
    VX_STEP(VX_I, a, b, c, d, 60, 6);
    VX_STEP(VX_I, d, a, b, c, 61, 10);
    VX_STEP(VX_I, c, d, a, b, 62, 15);
    VX_STEP(VX_I, b, c, d, a, 63, 21);
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

#undef VX_STEP
#undef VX_F
#undef VX_G
#undef VX_H
#undef VX_I

Md5Digest DigestOf(const uint32_t words[4]) {
    Md5Digest digest{};
    for (size_t i = 0; i < 4; ++i) {
        for (size_t j = 0; j < 4; ++j) digest[i * 4 + j] = static_cast<uint8_t>(words[i] >> (8 * j));
    }
    return digest;
}

// Messages handed out longest first, so that the lanes end at about the same time.
struct Queue {
    std::span<const Md5Message> messages;
    std::vector<size_t> order;
    size_t taken = 0;

    explicit Queue(std::span<const Md5Message> all) : messages(all), order(all.size()) {
        std::iota(order.begin(), order.end(), size_t{0});
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return messages[a].size > messages[b].size; });
    }
    bool Empty() const { return taken == order.size(); }
    void StartNext(Lane& lane) {
        lane.Start(order[taken], messages[order[taken]]);
        for (size_t w = 0; w < 4; ++w) lane.state[w] = kStart[w];
        ++taken;
    }
};

// Half the lanes of V: where the rest of a batch goes once no message waits and the busy lanes fit
// there, so that the last long messages do not keep a wide vector turning over empty blocks. The
// last one left is hashed alone.
template <typename V>
struct Narrower;
template <>
struct Narrower<U32x16> {
    using Type = U32x8;
};
template <>
struct Narrower<U32x8> {
    using Type = U32x4;
};
template <>
struct Narrower<U32x4> {
    using Type = U32x1;
};

// Hashes the messages of the busy lanes (lanes[0] to lanes[kLanes - 1], whose states are in their
// `state`) and the rest of the queue.
template <typename V>
VX_MD5_INLINE void HashInLanes(Lane* lanes, Queue& queue, std::span<Md5Digest> digests) {
    constexpr size_t kLanes = sizeof(V) / 4;
    static const uint8_t kIdle[64] = {};
    V state[4];
    size_t busy = 0;
    for (size_t i = 0; i < kLanes; ++i) {
        for (size_t w = 0; w < 4; ++w) state[w][i] = lanes[i].state[w];
        if (lanes[i].message != kNone) ++busy;
    }
    const uint8_t* blocks[kLanes];
    while (busy > 0) {
        if constexpr (kLanes > 1) {
            using Narrow = typename Narrower<V>::Type;
            if (busy <= sizeof(Narrow) / 4 && queue.Empty()) {
                // The busy lanes move to the front, with their states, for the narrower vectors.
                size_t kept = 0;
                for (size_t i = 0; i < kLanes; ++i) {
                    if (lanes[i].message == kNone) continue;
                    for (size_t w = 0; w < 4; ++w) lanes[i].state[w] = state[w][i];
                    if (kept != i) lanes[kept] = lanes[i];
                    ++kept;
                }
                for (size_t i = kept; i < kLanes; ++i) lanes[i].message = kNone;
                return HashInLanes<Narrow>(lanes, queue, digests);
            }
        }
        for (size_t i = 0; i < kLanes; ++i) blocks[i] = lanes[i].message == kNone ? kIdle : lanes[i].Block();
        Compress(state, blocks);
        for (size_t i = 0; i < kLanes; ++i) {
            Lane& lane = lanes[i];
            if (lane.message == kNone || !lane.Advance()) continue;
            const uint32_t words[4] = {state[0][i], state[1][i], state[2][i], state[3][i]};
            digests[lane.message] = DigestOf(words);
            if (queue.Empty()) {
                lane.message = kNone;
                --busy;
                continue;
            }
            queue.StartNext(lane);
            for (size_t w = 0; w < 4; ++w) state[w][i] = kStart[w];
        }
    }
}

template <typename V>
VX_MD5_INLINE void HashInLanes(std::span<const Md5Message> messages, std::span<Md5Digest> digests) {
    Queue queue(messages);
    std::array<Lane, sizeof(V) / 4> lanes;
    for (Lane& lane : lanes) {
        if (!queue.Empty()) queue.StartNext(lane);
    }
    HashInLanes<V>(lanes.data(), queue, digests);
}

void HashOneByOne(std::span<const Md5Message> messages, std::span<Md5Digest> digests) {
    for (size_t i = 0; i < messages.size(); ++i) {
        Md5 md5;
        if (messages[i].size > 0) md5.Update(messages[i].data, messages[i].size);
        digests[i] = md5.Final();
    }
}

#if defined(VX_MD5_VECTORS)
void HashPortable(std::span<const Md5Message> messages, std::span<Md5Digest> digests) {
    HashInLanes<U32x8>(messages, digests);
}
#endif

#if defined(VX_MD5_WIDE)
__attribute__((target("avx2"))) void HashAvx2(std::span<const Md5Message> messages,
                                              std::span<Md5Digest> digests) {
    HashInLanes<U32x16>(messages, digests);
}
#endif

}  // namespace

bool Md5LanesAvailable(Md5Lanes lanes) {
    switch (lanes) {
        case Md5Lanes::kBest:
        case Md5Lanes::kOne:
            return true;
        case Md5Lanes::kPortable:
#if defined(VX_MD5_VECTORS)
            return true;
#else
            return false;
#endif
        case Md5Lanes::kAvx2:
#if defined(VX_MD5_WIDE)
            return __builtin_cpu_supports("avx2");
#else
            return false;
#endif
    }
    return false;
}

Md5Lanes Md5BestLanes() {
    static const Md5Lanes best = [] {
        for (const Md5Lanes lanes : {Md5Lanes::kAvx2, Md5Lanes::kPortable}) {
            if (Md5LanesAvailable(lanes)) return lanes;
        }
        return Md5Lanes::kOne;
    }();
    return best;
}

size_t Md5LaneCount(Md5Lanes lanes) {
    switch (lanes == Md5Lanes::kBest ? Md5BestLanes() : lanes) {
        case Md5Lanes::kPortable:
            return sizeof(U32x8) / 4;
        case Md5Lanes::kAvx2:
            return sizeof(U32x16) / 4;
        default:
            return 1;
    }
}

void Md5Many(std::span<const Md5Message> messages, std::span<Md5Digest> digests, Md5Lanes lanes) {
    if (lanes == Md5Lanes::kBest || !Md5LanesAvailable(lanes)) lanes = Md5BestLanes();
    // One message gains nothing from lanes.
    if (messages.size() <= 1) lanes = Md5Lanes::kOne;
    switch (lanes) {
#if defined(VX_MD5_VECTORS)
        case Md5Lanes::kPortable:
            return HashPortable(messages, digests);
#endif
#if defined(VX_MD5_WIDE)
        case Md5Lanes::kAvx2:
            return HashAvx2(messages, digests);
#endif
        default:
            return HashOneByOne(messages, digests);
    }
}

std::vector<Md5Digest> Md5Many(std::span<const Md5Message> messages, Md5Lanes lanes) {
    std::vector<Md5Digest> digests(messages.size());
    Md5Many(messages, digests, lanes);
    return digests;
}

}  // namespace vx
