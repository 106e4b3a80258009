// LZHUF decoding speed, as the installer unpacks its archive: decoded megabytes per second for
// text-like data, program code and incompressible bytes (median of several runs), with the
// packed sizes and the encoder's speed beside them.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "install/lzhuf.h"

namespace {

using Clock = std::chrono::steady_clock;

std::vector<uint8_t> TextLike(size_t size) {
    static const char* const kWords[] = {"disk ", "free ",         "space ",     "Vantorix ", "notification ",
                                         "\r\n",  "C:\\Windows\\", "0123456789", "the ",      "of "};
    std::mt19937 random(3);
    std::vector<uint8_t> bytes;
    while (bytes.size() < size) {
        if (random() % 8 == 0) {
            bytes.push_back(static_cast<uint8_t>(random()));
        } else {
            const std::string word = kWords[random() % std::size(kWords)];
            bytes.insert(bytes.end(), word.begin(), word.end());
        }
    }
    bytes.resize(size);
    return bytes;
}

std::vector<uint8_t> Random(size_t size) {
    std::mt19937 random(5);
    std::vector<uint8_t> bytes(size);
    for (auto& b : bytes) b = static_cast<uint8_t>(random());
    return bytes;
}

// Program code: the files given on the command line, one after another, up to `size` bytes.
std::vector<uint8_t> Files(int argc, char** argv, size_t size) {
    std::vector<uint8_t> bytes;
    for (int i = 1; i < argc && bytes.size() < size; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        bytes.insert(bytes.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (bytes.size() > size) bytes.resize(size);
    return bytes;
}

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

void Measure(const char* what, const std::vector<uint8_t>& data) {
    if (data.empty()) return;
    auto start = Clock::now();
    const auto packed = vx::LzhufEncode(data);
    const double encodeSeconds = Seconds(start);
    std::vector<double> runs;
    uint64_t checksum = 0;
    for (int run = 0; run < 5; ++run) {
        start = Clock::now();
        vx::LzhufDecode(packed, data.size(), [&](const uint8_t* bytes, size_t size) {
            checksum += bytes[size - 1];  // touch the output, as writing it would
            return true;
        });
        runs.push_back(Seconds(start));
    }
    std::sort(runs.begin(), runs.end());
    const double megabytes = static_cast<double>(data.size()) / 1e6;
    std::printf("%-12s %7.1f MB -> %7.1f MB (%5.1f %%)  decode %6.1f MB/s (median of 5)  encode %5.1f MB/s\n",
                what, megabytes, static_cast<double>(packed.size()) / 1e6,
                100.0 * static_cast<double>(packed.size()) / static_cast<double>(data.size()),
                megabytes / runs[2], megabytes / encodeSeconds);
    if (checksum == 1) std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    constexpr size_t kSize = 32 << 20;
    Measure("text-like", TextLike(kSize));
    Measure("program code", Files(argc, argv, kSize));
    Measure("random", Random(kSize / 4));
    return 0;
}
