#pragma once
// MD5 (RFC 1321): the digest the duplicate finder compares files by.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vx {

using Md5Digest = std::array<uint8_t, 16>;

class Md5 {
public:
    Md5();
    void Update(const void* data, size_t size);
    Md5Digest Final();

private:
    void Block(const uint8_t* block);
    std::array<uint32_t, 4> state_;
    uint64_t length_ = 0;  // bytes so far
    std::array<uint8_t, 64> buffer_{};
    size_t buffered_ = 0;
};

Md5Digest Md5Of(std::string_view data);
// 32 lower-case hex digits, as md5sum prints them.
std::string Md5Hex(const Md5Digest& digest);

}  // namespace vx
