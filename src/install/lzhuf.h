#pragma once
// LZHUF: LZSS over a 4096-byte ring buffer with adaptive Huffman coding of the literals and match
// lengths, and a fixed code for the upper six bits of match positions. Every entry of the install
// archive is packed with it. The decoder is safe on any input: it never reads or writes outside
// its tables and always ends, because it stops after the announced size.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace vx {

inline constexpr size_t kLzhufRingSize = 4096;
inline constexpr size_t kLzhufLongestMatch = 60;
inline constexpr size_t kLzhufThreshold = 2;  // matches of this length or shorter go out as literals
inline constexpr size_t kLzhufSymbols = 256 - kLzhufThreshold + kLzhufLongestMatch;  // 314
inline constexpr size_t kLzhufTreeNodes = kLzhufSymbols * 2 - 1;                     // 627
inline constexpr unsigned kLzhufRebuildFrequency = 0x8000;
// Decoded output reaches the sink in blocks of this size (the last one shorter).
inline constexpr size_t kLzhufOutputBlock = 8196;

enum class LzhufStatus {
    Done,       // the announced size was produced
    PastEnd,    // a symbol needed bits behind the packed data (only when asked to stop there)
    SinkFailed  // the sink refused a block
};

struct LzhufDecodeOptions {
    // Bits behind the packed data read as zero; with this set, decoding stops with PastEnd at the
    // first symbol that needed them. A stream from the encoder never needs them, so a caller that
    // must not accept damaged data sets it.
    bool stopPastEnd = false;
    // Called with the number of packed bytes consumed so far, after every 1024 bytes or more.
    std::function<void(size_t consumed)> progress;
};

struct LzhufDecodeResult {
    LzhufStatus status = LzhufStatus::Done;
    uint64_t produced = 0;  // bytes handed to the sink
    bool readPastEnd = false;
};

// Receives decoded bytes; returns false to stop decoding.
using LzhufSink = std::function<bool(const uint8_t* data, size_t size)>;

// Decodes `packed` until `unpackedSize` bytes have been produced.
LzhufDecodeResult LzhufDecode(std::span<const uint8_t> packed, uint64_t unpackedSize, const LzhufSink& sink,
                              const LzhufDecodeOptions& options = {});
// The same into memory; empty result on PastEnd when `options.stopPastEnd` is set.
std::vector<uint8_t> LzhufDecodeToMemory(std::span<const uint8_t> packed, uint64_t unpackedSize,
                                         const LzhufDecodeOptions& options = {});

// Packs `data`; the decoder reads it back given data.size(). Empty input packs to nothing.
std::vector<uint8_t> LzhufEncode(std::span<const uint8_t> data);

}  // namespace vx
