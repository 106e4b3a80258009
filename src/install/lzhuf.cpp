/*
 * Compresses and expands data in the LZHUF form: LZSS matches over a ring buffer, with literal
 * bytes and match lengths coded by an adaptive Huffman tree, and each match position sent as a
 * fixed variable-length code for its upper six bits plus six plain bits. LzhufEncode moves bytes
 * through MatchFinder, which keeps a binary tree of ring strings to find the longest and nearest
 * match, and emits each step through EncodeSymbol and EncodePosition into a BitWriter. LzhufDecode
 * reads the same stream with BitReader, walks and updates its own AdaptiveTree, and rebuilds the
 * bytes in a blank-prefilled ring, passing them to a sink in blocks. The two sides stay in step
 * only because both start from the same blanks and the same tree, and both update the tree after
 * every symbol in the same order.
 */
#include "install/lzhuf.h"

#include <algorithm>
#include <array>
#include <memory>

namespace vx {

namespace {

constexpr int kRing = static_cast<int>(kLzhufRingSize);      // N
constexpr int kLook = static_cast<int>(kLzhufLongestMatch);  // F
constexpr int kThreshold = static_cast<int>(kLzhufThreshold);
constexpr int kChars = static_cast<int>(kLzhufSymbols);    // leaves of the tree
constexpr int kNodes = static_cast<int>(kLzhufTreeNodes);  // T: leaves and inner nodes
// The root is the last node: nodes are kept in non-decreasing order of frequency, so the node
// holding the total sits highest.
constexpr int kRoot = kNodes - 1;
// Masking with kRingMask equals taking the index modulo kRing only when kRing is a power of two.
constexpr int kRingMask = kRing - 1;
constexpr int kFirstWrite = kRing - kLook;  // 4036: blanks before it, the first byte written at it

// The fixed code of a match position's upper six bits: 1 value of 3 bits, 3 of 4, 8 of 5, 12 of 6,
// 24 of 7 and 16 of 8, assigned in increasing order and kept in the upper bits of a byte.
struct PositionTables {
    std::array<uint8_t, 64> encodeCode{};
    std::array<uint8_t, 64> encodeLength{};
    std::array<uint8_t, 256> decodeCode{};
    std::array<uint8_t, 256> decodeLength{};
};

// The code lengths 3 to 8 take 32, 48, 64, 48, 48 and 16 of the 256 byte values, so each byte
// value is filled exactly once and any byte read decodes. For example, upper 0 gets code 0 over 3
// bits and owns bytes 0x00 to 0x1F, so upper 1 starts at 0x20.
constexpr PositionTables MakePositionTables() {
    PositionTables tables;
    constexpr int counts[] = {1, 3, 8, 12, 24, 16};  // for lengths 3 to 8
    int upper = 0;
    int code = 0;  // as the upper bits of a byte
    for (int length = 3; length <= 8; ++length) {
        // A code of this length covers step byte values, namely those whose top bits equal it, and
        // each of them maps back to the same upper value and length.
        const int step = 1 << (8 - length);
        for (int n = 0; n < counts[length - 3]; ++n, ++upper, code += step) {
            tables.encodeCode[upper] = static_cast<uint8_t>(code);
            tables.encodeLength[upper] = static_cast<uint8_t>(length);
            for (int byte = code; byte < code + step; ++byte) {
                tables.decodeCode[byte] = static_cast<uint8_t>(upper);
                tables.decodeLength[byte] = static_cast<uint8_t>(length);
            }
        }
    }
    return tables;
}

constexpr PositionTables kPositions = MakePositionTables();
static_assert(kPositions.encodeCode[1] == 0x20 && kPositions.encodeCode[4] == 0x50 &&
              kPositions.encodeCode[63] == 0xFF && kPositions.decodeCode[255] == 63);

// The adaptive Huffman tree: nodes kept in order of frequency, leaves referred to as kNodes +
// symbol; son[] holds the first of two brothers (or a leaf reference), parent[] the way back.
class AdaptiveTree {
public:
    // Every symbol starts at frequency 1, with the leaves in nodes 0 to kChars - 1, and nodes are
    // paired two by two into parents from kChars upwards, giving a balanced tree with
    // non-decreasing frequencies.
    AdaptiveTree() {
        for (int i = 0; i < kChars; ++i) {
            freq_[i] = 1;
            son_[i] = i + kNodes;
            parent_[i + kNodes] = i;
        }
        for (int i = 0, j = kChars; j <= kRoot; i += 2, ++j) {
            freq_[j] = freq_[i] + freq_[i + 1];
            son_[j] = i;
            parent_[i] = parent_[i + 1] = j;
        }
        freq_[kNodes] = 0xFFFF;  // stops the search for a place in Update
        // A parent of 0 for the root ends the upward walk in Update.
        parent_[kRoot] = 0;
    }

    int Son(int node) const { return son_[node]; }
    int Parent(int node) const { return parent_[node]; }

    // Adds one to the count of the symbol's node and to every node above it. When an increment
    // lifts a node above its right neighbour, the node trades places with the last node still
    // below the new count, taking its subtree along, and the walk goes on from the new place. This
    // keeps the order sorted, and the encoder and decoder call it after each symbol so their codes
    // stay identical.
    void Update(int symbol) {
        // At the rebuild frequency the counts are halved first, which keeps them bounded.
        if (freq_[kRoot] == kLzhufRebuildFrequency) Rebuild();
        int c = parent_[symbol + kNodes];
        do {
            const unsigned k = ++freq_[c];
            // The order broke: move the node behind the last one of its old frequency.
            if (k > freq_[c + 1]) {
                int l = c + 1;
                while (k > freq_[++l]) {
                }
                --l;
                freq_[c] = freq_[l];
                freq_[l] = k;

                // Swaps the subtrees of c and l. A son below kNodes is an inner node whose
                // brothers i and i + 1 both need the new parent, while a leaf reference has a
                // single parent entry.
                const int i = son_[c];
                parent_[i] = l;
                if (i < kNodes) parent_[i + 1] = l;
                const int j = son_[l];
                son_[l] = i;
                parent_[j] = c;
                if (j < kNodes) parent_[j + 1] = c;
                son_[c] = j;
                c = l;
            }
            c = parent_[c];
        } while (c != 0);
    }

private:
    // Halves every leaf's frequency and builds the tree anew.
    void Rebuild() {
        // Gathers the leaves into the lowest nodes in their current order, each count halved and
        // rounded up so none drops to zero; for example, 5 becomes 3 and 1 stays 1.
        int j = 0;
        for (int i = 0; i < kNodes; ++i) {
            if (son_[i] >= kNodes) {
                freq_[j] = (freq_[i] + 1) / 2;
                son_[j] = son_[i];
                ++j;
            }
        }
        // Each new parent joins the next two nodes. It is inserted just above the last node whose
        // count does not exceed its own, with the higher nodes shifted up one place, so the order
        // stays sorted.
        for (int i = 0, n = kChars; n < kNodes; i += 2, ++n) {
            const unsigned f = freq_[i] + freq_[i + 1];
            int k = n - 1;
            while (f < freq_[k]) --k;
            ++k;
            std::copy_backward(freq_.begin() + k, freq_.begin() + n, freq_.begin() + n + 1);
            freq_[k] = f;
            std::copy_backward(son_.begin() + k, son_.begin() + n, son_.begin() + n + 1);
            son_[k] = i;
        }
        // Parent links are rewritten after all the shifts, and an inner son again names both
        // brothers.
        for (int i = 0; i < kNodes; ++i) {
            const int k = son_[i];
            if (k >= kNodes) {
                parent_[k] = i;
            } else {
                parent_[k] = parent_[k + 1] = i;
            }
        }
    }

    std::array<unsigned, kNodes + 1> freq_{};
    std::array<int, kNodes + kChars> parent_{};
    std::array<int, kNodes> son_{};
};

// Bits from the most significant end; behind the data come zero bits.
class BitReader {
public:
    explicit BitReader(std::span<const uint8_t> data) : data_(data) {}

    unsigned Bit() {
        if (count_ == 0) Fill();
        const unsigned bit = buffer_ >> 31;
        buffer_ <<= 1;
        --count_;
        return bit;
    }

    unsigned Byte() {
        if (count_ < 8) Fill();
        const unsigned byte = buffer_ >> 24;
        buffer_ <<= 8;
        count_ -= 8;
        return byte;
    }

    // Counts the bits handed out, not the bits loaded. Fill reads up to four bytes ahead, so
    // PastEnd turns true only once a bit beyond the data is actually taken.
    uint64_t ConsumedBits() const { return loaded_ * 8 - static_cast<uint64_t>(count_); }
    bool PastEnd() const { return ConsumedBits() > static_cast<uint64_t>(data_.size()) * 8; }

private:
    void Fill() {
        // Tops the buffer up to between 25 and 32 valid bits, one byte at a time into the highest
        // free position, so Byte always finds eight.
        while (count_ <= 24) {
            const uint32_t byte = loaded_ < data_.size() ? data_[loaded_] : 0;
            ++loaded_;
            buffer_ |= byte << (24 - count_);
            count_ += 8;
        }
    }

    std::span<const uint8_t> data_;
    uint64_t loaded_ = 0;  // bytes taken into the buffer, zero bytes behind the data included
    uint32_t buffer_ = 0;
    int count_ = 0;
};

class BitWriter {
public:
    // Sends the lowest count bits of bits, highest first, packing each byte from its most
    // significant end.
    void Put(unsigned count, uint64_t bits) {
        while (count-- > 0) {
            pending_ = static_cast<uint8_t>((pending_ << 1) | ((bits >> count) & 1));
            if (++pendingCount_ == 8) {
                out_.push_back(pending_);
                pending_ = 0;
                pendingCount_ = 0;
            }
        }
    }
    std::vector<uint8_t> Finish() {
        // The last partial byte is padded with zero bits at its low end, matching the zero bits
        // the reader supplies after the data.
        if (pendingCount_ > 0) out_.push_back(static_cast<uint8_t>(pending_ << (8 - pendingCount_)));
        pendingCount_ = 0;
        return std::move(out_);
    }

private:
    std::vector<uint8_t> out_;
    uint8_t pending_ = 0;
    int pendingCount_ = 0;
};

struct DecoderState {
    AdaptiveTree tree;
    std::array<uint8_t, kLzhufRingSize> ring{};
    std::vector<uint8_t> block;
};

}  // namespace

// Decodes until exactly unpackedSize bytes exist, handing them to sink in blocks of
// kLzhufOutputBlock bytes and then a shorter last block. result.produced counts only the bytes the
// sink accepted, and a sink returning false stops decoding with SinkFailed. Reading past the
// packed data is flagged, and it stops decoding with PastEnd only when options.stopPastEnd is set.
LzhufDecodeResult LzhufDecode(std::span<const uint8_t> packed, uint64_t unpackedSize, const LzhufSink& sink,
                              const LzhufDecodeOptions& options) {
    LzhufDecodeResult result;
    // An empty output reads nothing and makes no progress call.
    if (unpackedSize == 0) return result;
    auto state = std::make_unique<DecoderState>();
    // Blanks fill the ring before kFirstWrite, as in LzhufEncode, because early matches may copy
    // from them.
    std::fill(state->ring.begin(), state->ring.begin() + kFirstWrite, static_cast<uint8_t>(' '));
    state->block.reserve(static_cast<size_t>(std::min<uint64_t>(unpackedSize, kLzhufOutputBlock)));
    AdaptiveTree& tree = state->tree;
    auto& ring = state->ring;
    auto& block = state->block;
    BitReader in(packed);
    int r = kFirstWrite;
    uint64_t count = 0;
    size_t reported = 0;

    // An empty block counts as written, and the block is cleared whether or not the sink took it.
    const auto flush = [&]() {
        if (block.empty()) return true;
        const bool written = sink(block.data(), block.size());
        if (written) result.produced += block.size();
        block.clear();
        return written;
    };
    // Each byte also goes into the ring at r for later matches. A full block is flushed at once,
    // so put returns false only when that flush failed.
    const auto put = [&](uint8_t byte) {
        block.push_back(byte);
        ring[r] = byte;
        r = (r + 1) & kRingMask;
        ++count;
        return block.size() < kLzhufOutputBlock || flush();
    };

    while (count < unpackedSize) {
        // The walk from the root ends at a leaf: a son's number is always below its parent's.
        int c = tree.Son(kRoot);
        while (c < kNodes) c = tree.Son(c + static_cast<int>(in.Bit()));
        c -= kNodes;
        tree.Update(c);
        bool written = true;
        // Symbols below 256 are literal bytes and the rest are match lengths.
        if (c < 256) {
            written = put(static_cast<uint8_t>(c));
        } else {
            // Eight bits pick the upper six bits and their code length L from the tables. The 8 -
            // L bits left over begin the lower six bits, and L - 2 more bits are read; for
            // example, a 3-bit code leaves 5 bits and reads 1 more.
            unsigned i = in.Byte();
            const unsigned upper = static_cast<unsigned>(kPositions.decodeCode[i]) << 6;
            for (int extra = kPositions.decodeLength[i] - 2; extra > 0; --extra) i = (i << 1) + in.Bit();
            const int position = static_cast<int>(upper | (i & 0x3F));
            // position counts back from the byte before r, so position 0 copies the previous byte.
            // Copying one byte at a time lets a match overlap the bytes it is writing and repeat
            // them.
            const int from = (r - position - 1) & kRingMask;
            // Symbol 256 means a match of kThreshold + 1 bytes, the reverse of the mapping in
            // LzhufEncode.
            const int length = c - 255 + kThreshold;
            // A match is cut off once unpackedSize bytes exist.
            for (int k = 0; k < length && count < unpackedSize && written; ++k) {
                written = put(ring[(from + k) & kRingMask]);
            }
        }
        if (!written) {
            result.status = LzhufStatus::SinkFailed;
            return result;
        }
        // Without stopPastEnd, decoding continues on zero bits.
        if (in.PastEnd()) {
            result.readPastEnd = true;
            if (options.stopPastEnd) {
                result.status = LzhufStatus::PastEnd;
                return result;
            }
        }
        if (options.progress) {
            // Progress is given in packed bytes consumed, capped at the data size, and reported at
            // most once per 1024 bytes.
            const size_t consumed =
                static_cast<size_t>(std::min<uint64_t>(in.ConsumedBits() / 8, packed.size()));
            if (consumed - reported >= 1024) {
                reported = consumed;
                options.progress(consumed);
            }
        }
    }
    if (!flush()) result.status = LzhufStatus::SinkFailed;
    // A final report of the full packed size follows unless it was just given, even after a failed
    // last flush.
    if (options.progress && reported != packed.size()) options.progress(packed.size());
    return result;
}

// Collects the whole output in memory. Any status other than Done returns an empty vector, but a
// past-end read that did not stop decoding keeps the bytes.
std::vector<uint8_t> LzhufDecodeToMemory(std::span<const uint8_t> packed, uint64_t unpackedSize,
                                         const LzhufDecodeOptions& options) {
    std::vector<uint8_t> out;
    const auto result = LzhufDecode(
        packed, unpackedSize,
        [&out](const uint8_t* data, size_t size) {
            out.insert(out.end(), data, data + size);
            return true;
        },
        options);
    if (result.status != LzhufStatus::Done) out.clear();
    return out;
}

namespace {

// Longest-match search over the ring buffer: a binary search tree of the strings that start at
// every position of the ring, one tree per first byte.
class MatchFinder {
public:
    // text has kLook - 1 extra bytes, so comparing up to kLook bytes from any ring position stays
    // inside it. Index kNil exists in left, right and up, so writes through a nil link land in a
    // spare slot, and right has 256 more slots for the roots.
    MatchFinder()
        : text(kRing + kLook - 1, 0), left(kRing + 1, kNil), right(kRing + 257, kNil), up(kRing + 1, kNil) {}

    static constexpr int kNil = kRing;
    std::vector<uint8_t> text;  // the ring, with its first kLook - 1 bytes repeated behind it
    int matchPosition = 0;
    int matchLength = 0;

    // Adds the string at r to the tree of its first byte and records the longest match met on the
    // way, preferring the nearest among equal lengths. Matches of kThreshold bytes or fewer are
    // not recorded, so matchLength stays 0, and matchPosition counts back from the byte before r
    // as the decoder does.
    void Insert(int r) {
        // cmp starts positive, so the first step takes the root's right link, where each tree
        // hangs.
        int cmp = 1;
        const uint8_t* key = &text[r];
        int p = kRing + 1 + key[0];
        right[r] = left[r] = kNil;
        matchLength = 0;
        for (;;) {
            if (cmp >= 0) {
                if (right[p] == kNil) {
                    right[p] = r;
                    up[r] = p;
                    return;
                }
                p = right[p];
            } else {
                if (left[p] == kNil) {
                    left[p] = r;
                    up[r] = p;
                    return;
                }
                p = left[p];
            }
            // The first byte is equal by choice of tree, so comparing starts at the second byte.
            int i = 1;
            for (; i < kLook; ++i) {
                cmp = key[i] - text[p + i];
                if (cmp != 0) break;
            }
            if (i > kThreshold) {
                // For example, a p one byte behind r gives distance 0.
                const int distance = ((r - p) & kRingMask) - 1;
                if (i > matchLength) {
                    matchPosition = distance;
                    matchLength = i;
                    if (matchLength >= kLook) break;
                } else if (i == matchLength && distance < matchPosition) {
                    matchPosition = distance;
                }
            }
        }
        // A string equal to the key over the whole look-ahead: the new node takes its place.
        up[r] = up[p];
        left[r] = left[p];
        right[r] = right[p];
        up[left[p]] = r;
        up[right[p]] = r;
        if (right[up[p]] == p) {
            right[up[p]] = r;
        } else {
            left[up[p]] = r;
        }
        // The replaced string is now outside the tree, which Delete recognises by up being kNil.
        up[p] = kNil;
    }

    // Removes the string at p and leaves a string that is not in the tree alone. A node with two
    // children is replaced by the rightmost node of its left subtree, which first hands its own
    // left subtree to its parent.
    void Delete(int p) {
        if (up[p] == kNil) return;
        int q;
        if (right[p] == kNil) {
            q = left[p];
        } else if (left[p] == kNil) {
            q = right[p];
        } else {
            q = left[p];
            if (right[q] != kNil) {
                do q = right[q];
                while (right[q] != kNil);
                right[up[q]] = left[q];
                up[left[q]] = up[q];
                left[q] = left[p];
                up[left[p]] = q;
            }
            right[q] = right[p];
            up[right[p]] = q;
        }
        up[q] = up[p];
        if (right[up[p]] == p) {
            right[up[p]] = q;
        } else {
            left[up[p]] = q;
        }
        up[p] = kNil;
    }

private:
    std::vector<int> left;
    std::vector<int> right;  // behind the ring: the roots of the 256 trees
    std::vector<int> up;
};

// The bit nearest the leaf ends up lowest in code, so Put, which sends from the highest bit, emits
// the root's choice first, in the order the decoder walks; the root itself adds no bit. The tree
// is updated only after the code is taken, as in the decoder.
void EncodeSymbol(AdaptiveTree& tree, BitWriter& out, int symbol) {
    // From the leaf up to the root; an odd node number is the second brother, a one bit.
    uint64_t code = 0;
    unsigned length = 0;
    int k = tree.Parent(symbol + kNodes);
    do {
        code |= static_cast<uint64_t>(k & 1) << length;
        ++length;
        k = tree.Parent(k);
    } while (k != kRoot);
    out.Put(length, code);
    tree.Update(symbol);
}

// Sends the upper six bits' code, shifted down from the top of its byte to its length, and then
// the lower six bits plain. For example, position 70 has upper 1, sent as the four bits 0010,
// followed by 000110.
void EncodePosition(BitWriter& out, int position) {
    const int upper = position >> 6;
    out.Put(kPositions.encodeLength[upper],
            kPositions.encodeCode[upper] >> (8 - kPositions.encodeLength[upper]));
    out.Put(6, static_cast<unsigned>(position) & 0x3F);
}

}  // namespace

std::vector<uint8_t> LzhufEncode(std::span<const uint8_t> data) {
    // Empty input gives empty output, which LzhufDecode reproduces with an unpackedSize of 0.
    if (data.empty()) return {};
    auto tree = std::make_unique<AdaptiveTree>();
    auto finder = std::make_unique<MatchFinder>();
    auto& text = finder->text;
    BitWriter out;
    size_t next = 0;
    const auto read = [&](int& c) {
        if (next >= data.size()) return false;
        c = data[next++];
        return true;
    };

    int s = 0;
    int r = kFirstWrite;
    std::fill(text.begin(), text.begin() + r, static_cast<uint8_t>(' '));
    // The tail behind the ring mirrors the first kLook - 1 bytes of text, which are blanks at the
    // start.
    std::fill(text.begin() + kRing, text.end(), static_cast<uint8_t>(' '));
    int len = 0;
    for (int c = 0; len < kLook && read(c); ++len) text[r + len] = static_cast<uint8_t>(c);
    // The kLook strings just before r, blanks running into the data, enter the tree first so the
    // first match can reach back into them.
    for (int i = 1; i <= kLook; ++i) finder->Insert(r - i);
    finder->Insert(r);
    do {
        // Near the end fewer than kLook bytes remain and the bytes beyond them are stale, so a
        // match is cut down to len.
        if (finder->matchLength > len) finder->matchLength = len;
        // Short matches go out as one literal, and a matchLength of 1 advances the window by that
        // byte.
        if (finder->matchLength <= kThreshold) {
            finder->matchLength = 1;
            EncodeSymbol(*tree, out, text[r]);
        } else {
            // Length kThreshold + 1 becomes symbol 256, the first symbol after the literals.
            EncodeSymbol(*tree, out, 255 - kThreshold + finder->matchLength);
            EncodePosition(out, finder->matchPosition);
        }
        const int lastMatchLength = finder->matchLength;
        int i = 0;
        // For each byte sent, the oldest string at s leaves the tree and the next input byte takes
        // its slot, just past the look-ahead, since s stays kLook ahead of r modulo kRing. The
        // first kLook - 1 slots are also copied behind the ring for comparisons.
        for (int c = 0; i < lastMatchLength && read(c); ++i) {
            finder->Delete(s);
            text[s] = static_cast<uint8_t>(c);
            if (s < kLook - 1) text[s + kRing] = static_cast<uint8_t>(c);
            s = (s + 1) & kRingMask;
            r = (r + 1) & kRingMask;
            finder->Insert(r);
        }
        // Once the data runs out the window still advances and the look-ahead shrinks. Strings are
        // inserted only while bytes remain, which also sets the match for the next step.
        for (; i < lastMatchLength; ++i) {
            finder->Delete(s);
            s = (s + 1) & kRingMask;
            r = (r + 1) & kRingMask;
            if (--len > 0) finder->Insert(r);
        }
    } while (len > 0);
    return out.Finish();
}

}  // namespace vx
