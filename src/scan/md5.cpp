/*
 * Computes MD5 digests incrementally. Update gathers input into 64-byte blocks, keeps a partial
 * block in buffer_, and compresses each full one through Block into the four state words. Final
 * pads the message with its bit length and writes the state out low byte first. Md5Of runs one
 * whole buffer through an Md5 object, and Md5Hex prints a digest as hex. Final must be the last
 * call on an object, since its padding goes through Update and changes the state.
 */
#include "scan/md5.h"

#include <cstring>

namespace vx {

namespace {

// One additive constant per step, indexed by step number 0 to 63 in the order Block uses them.
constexpr uint32_t kSines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};


// bits must lie in 1..31, because a shift of a uint32_t by 32 is undefined; every step below uses
// 4 to 23.
inline uint32_t Rotate(uint32_t value, int bits) {
    return (value << bits) | (value >> (32 - bits));
}

}  // namespace

Md5::Md5() : state_{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476} {}

// The 64 steps written out, as RFC 1321 gives them: no table lookups or branches per step.
#define VX_MD5_STEP(f, a, b, c, d, x, t, s) \
    a += f(b, c, d) + (x) + (t);            \
    a = Rotate(a, s) + b
#define VX_F(x, y, z) (((x) & (y)) | (~(x) & (z)))
#define VX_G(x, y, z) (((x) & (z)) | ((y) & ~(z)))
#define VX_H(x, y, z) ((x) ^ (y) ^ (z))
#define VX_I(x, y, z) ((y) ^ ((x) | ~(z)))

void Md5::Block(const uint8_t* block) {
    uint32_t x[16];
    for (int i = 0; i < 16; ++i) {
        // Words are assembled low byte first from single bytes, so the result does not depend on
        // the host's byte order.
        x[i] = static_cast<uint32_t>(block[i * 4]) | (static_cast<uint32_t>(block[i * 4 + 1]) << 8) |
               (static_cast<uint32_t>(block[i * 4 + 2]) << 16) | (static_cast<uint32_t>(block[i * 4 + 3]) << 24);
    }
    uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    VX_MD5_STEP(VX_F, a, b, c, d, x[0], kSines[0], 7);
    VX_MD5_STEP(VX_F, d, a, b, c, x[1], kSines[1], 12);
    VX_MD5_STEP(VX_F, c, d, a, b, x[2], kSines[2], 17);
    VX_MD5_STEP(VX_F, b, c, d, a, x[3], kSines[3], 22);
    VX_MD5_STEP(VX_F, a, b, c, d, x[4], kSines[4], 7);
    VX_MD5_STEP(VX_F, d, a, b, c, x[5], kSines[5], 12);
    VX_MD5_STEP(VX_F, c, d, a, b, x[6], kSines[6], 17);
    VX_MD5_STEP(VX_F, b, c, d, a, x[7], kSines[7], 22);
    VX_MD5_STEP(VX_F, a, b, c, d, x[8], kSines[8], 7);
    VX_MD5_STEP(VX_F, d, a, b, c, x[9], kSines[9], 12);
    VX_MD5_STEP(VX_F, c, d, a, b, x[10], kSines[10], 17);
    VX_MD5_STEP(VX_F, b, c, d, a, x[11], kSines[11], 22);
    VX_MD5_STEP(VX_F, a, b, c, d, x[12], kSines[12], 7);
    VX_MD5_STEP(VX_F, d, a, b, c, x[13], kSines[13], 12);
    VX_MD5_STEP(VX_F, c, d, a, b, x[14], kSines[14], 17);
    VX_MD5_STEP(VX_F, b, c, d, a, x[15], kSines[15], 22);
    VX_MD5_STEP(VX_G, a, b, c, d, x[1], kSines[16], 5);
    VX_MD5_STEP(VX_G, d, a, b, c, x[6], kSines[17], 9);
    VX_MD5_STEP(VX_G, c, d, a, b, x[11], kSines[18], 14);
    VX_MD5_STEP(VX_G, b, c, d, a, x[0], kSines[19], 20);
    VX_MD5_STEP(VX_G, a, b, c, d, x[5], kSines[20], 5);
    VX_MD5_STEP(VX_G, d, a, b, c, x[10], kSines[21], 9);
    VX_MD5_STEP(VX_G, c, d, a, b, x[15], kSines[22], 14);
    VX_MD5_STEP(VX_G, b, c, d, a, x[4], kSines[23], 20);
    VX_MD5_STEP(VX_G, a, b, c, d, x[9], kSines[24], 5);
    VX_MD5_STEP(VX_G, d, a, b, c, x[14], kSines[25], 9);
    VX_MD5_STEP(VX_G, c, d, a, b, x[3], kSines[26], 14);
    VX_MD5_STEP(VX_G, b, c, d, a, x[8], kSines[27], 20);
    VX_MD5_STEP(VX_G, a, b, c, d, x[13], kSines[28], 5);
    VX_MD5_STEP(VX_G, d, a, b, c, x[2], kSines[29], 9);
    VX_MD5_STEP(VX_G, c, d, a, b, x[7], kSines[30], 14);
    VX_MD5_STEP(VX_G, b, c, d, a, x[12], kSines[31], 20);
    VX_MD5_STEP(VX_H, a, b, c, d, x[5], kSines[32], 4);
    VX_MD5_STEP(VX_H, d, a, b, c, x[8], kSines[33], 11);
    VX_MD5_STEP(VX_H, c, d, a, b, x[11], kSines[34], 16);
    VX_MD5_STEP(VX_H, b, c, d, a, x[14], kSines[35], 23);
    VX_MD5_STEP(VX_H, a, b, c, d, x[1], kSines[36], 4);
    VX_MD5_STEP(VX_H, d, a, b, c, x[4], kSines[37], 11);
    VX_MD5_STEP(VX_H, c, d, a, b, x[7], kSines[38], 16);
    VX_MD5_STEP(VX_H, b, c, d, a, x[10], kSines[39], 23);
    VX_MD5_STEP(VX_H, a, b, c, d, x[13], kSines[40], 4);
    VX_MD5_STEP(VX_H, d, a, b, c, x[0], kSines[41], 11);
    VX_MD5_STEP(VX_H, c, d, a, b, x[3], kSines[42], 16);
    VX_MD5_STEP(VX_H, b, c, d, a, x[6], kSines[43], 23);
    VX_MD5_STEP(VX_H, a, b, c, d, x[9], kSines[44], 4);
    VX_MD5_STEP(VX_H, d, a, b, c, x[12], kSines[45], 11);
    VX_MD5_STEP(VX_H, c, d, a, b, x[15], kSines[46], 16);
    VX_MD5_STEP(VX_H, b, c, d, a, x[2], kSines[47], 23);
    VX_MD5_STEP(VX_I, a, b, c, d, x[0], kSines[48], 6);
    VX_MD5_STEP(VX_I, d, a, b, c, x[7], kSines[49], 10);
    VX_MD5_STEP(VX_I, c, d, a, b, x[14], kSines[50], 15);
    VX_MD5_STEP(VX_I, b, c, d, a, x[5], kSines[51], 21);
    VX_MD5_STEP(VX_I, a, b, c, d, x[12], kSines[52], 6);
    VX_MD5_STEP(VX_I, d, a, b, c, x[3], kSines[53], 10);
    VX_MD5_STEP(VX_I, c, d, a, b, x[10], kSines[54], 15);
    VX_MD5_STEP(VX_I, b, c, d, a, x[1], kSines[55], 21);
    VX_MD5_STEP(VX_I, a, b, c, d, x[8], kSines[56], 6);
    VX_MD5_STEP(VX_I, d, a, b, c, x[15], kSines[57], 10);
    VX_MD5_STEP(VX_I, c, d, a, b, x[6], kSines[58], 15);
    VX_MD5_STEP(VX_I, b, c, d, a, x[13], kSines[59], 21);
    VX_MD5_STEP(VX_I, a, b, c, d, x[4], kSines[60], 6);
    VX_MD5_STEP(VX_I, d, a, b, c, x[11], kSines[61], 10);
    VX_MD5_STEP(VX_I, c, d, a, b, x[2], kSines[62], 15);
    VX_MD5_STEP(VX_I, b, c, d, a, x[9], kSines[63], 21);
    // The block's result is added to the state it started from, so state_ carries over into the
    // next block.
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
}

#undef VX_MD5_STEP
#undef VX_F
#undef VX_G
#undef VX_H
#undef VX_I

void Md5::Update(const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    length_ += size;
    // A partial block left by an earlier call is filled first; if the input still falls short of
    // 64 bytes, everything stays buffered.
    if (buffered_ > 0) {
        const size_t take = std::min(size, buffer_.size() - buffered_);
        std::memcpy(buffer_.data() + buffered_, bytes, take);
        buffered_ += take;
        bytes += take;
        size -= take;
        if (buffered_ < buffer_.size()) return;
        Block(buffer_.data());
        buffered_ = 0;
    }
    // Whole blocks are compressed straight from the caller's data without copying, and the
    // remainder, under 64 bytes, is kept for the next call. Example: with 60 bytes buffered and 10
    // new, 4 complete the block and the other 6 are buffered.
    for (; size >= 64; bytes += 64, size -= 64) Block(bytes);
    std::memcpy(buffer_.data(), bytes, size);
    buffered_ = size;
}

Md5Digest Md5::Final() {
    // The length is taken before padding, because the padding bytes go through Update and raise
    // length_; the multiplication by 8 wraps modulo 2^64.
    const uint64_t bits = length_ * 8;
    const uint8_t one = 0x80;
    Update(&one, 1);
    // The padding stops 8 bytes short of a block so that the length fills it. Example: 55 bytes
    // reach 56 after the 0x80, so one block is needed in all; 56 bytes reach 57, so the zeros run
    // past a block boundary and a second block follows.
    const uint8_t zero = 0;
    while (buffered_ != 56) Update(&zero, 1);
    uint8_t tail[8];
    // The bit count is stored low byte first.
    for (int i = 0; i < 8; ++i) tail[i] = static_cast<uint8_t>(bits >> (8 * i));
    Update(tail, 8);
    Md5Digest digest{};
    for (int i = 0; i < 4; ++i) {
        // Each state word is written low byte first, starting with state_[0].
        for (int j = 0; j < 4; ++j) digest[static_cast<size_t>(i * 4 + j)] = static_cast<uint8_t>(state_[static_cast<size_t>(i)] >> (8 * j));
    }
    return digest;
}

Md5Digest Md5Of(std::string_view data) {
    Md5 md5;
    md5.Update(data.data(), data.size());
    return md5.Final();
}

std::string Md5Hex(const Md5Digest& digest) {
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    for (uint8_t byte : digest) {
        // The high nibble comes first, so byte 0x3c prints as "3c".
        text += kHex[byte >> 4];
        text += kHex[byte & 15];
    }
    return text;
}

}  // namespace vx
