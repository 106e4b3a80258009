// MD5 speeds. With a FILE: the digest of that file as the duplicate finder streams it (for comparing
// with md5sum). Without: MB/s of one message after another and of each kind of lanes this processor
// runs, on batches of messages of 4 KB, 64 KB and 1 MB, and of a scan-like mix of sizes.
#include <time.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "platform/posix/file_system_posix.h"
#include "scan/md5.h"
#include "scan/md5_lanes.h"

namespace {

int HashFile(const char* path) {
    vx::PosixFileSystem files;
    vx::Md5 md5;
    uint64_t bytes = 0;
    const auto start = std::chrono::steady_clock::now();
    if (!files.ReadAll(path, [&](const char* data, size_t size) {
            md5.Update(data, size);
            bytes += size;
            return true;
        }))
        return 1;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s  %s\n", vx::Md5Hex(md5.Final()).c_str(), path);
    std::fprintf(stderr, "%.1f MiB/s\n", static_cast<double>(bytes) / 1048576.0 / seconds);
    return 0;
}

const char* NameOf(vx::Md5Lanes lanes) {
    switch (lanes) {
        case vx::Md5Lanes::kOne:
            return "one by one";
        case vx::Md5Lanes::kPortable:
            return "portable lanes";
        case vx::Md5Lanes::kAvx2:
            return "AVX2 lanes";
        default:
            return "best";
    }
}

// Processor time of this thread: other programs on a shared machine slow the clock on the wall,
// not this.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// MB/s (10^6 bytes per second of this thread's processor time) of hashing `messages` in batches of
// `batch` messages, or of as many as reach `batchBytes` when it is not 0, as the duplicates scan
// batches them; best of three rounds of at least a fifth of a second each.
double Speed(const std::vector<vx::Md5Message>& messages, size_t batch, size_t batchBytes,
             vx::Md5Lanes lanes) {
    uint64_t bytes = 0;
    for (const auto& m : messages) bytes += m.size;
    std::vector<vx::Md5Digest> digests(messages.size());
    double best = 0;
    for (int round = 0; round < 3; ++round) {
        const double start = ThreadSeconds();
        double seconds = 0;
        uint64_t done = 0;
        do {
            for (size_t first = 0, count = 0; first < messages.size(); first += count) {
                count = std::min(batch, messages.size() - first);
                if (batchBytes > 0) {
                    size_t held = 0;
                    for (count = 0; first + count < messages.size() && held < batchBytes; ++count)
                        held += messages[first + count].size;
                }
                vx::Md5Many(std::span(messages).subspan(first, count),
                            std::span(digests).subspan(first, count), lanes);
            }
            done += bytes;
            seconds = ThreadSeconds() - start;
        } while (seconds < 0.2);
        best = std::max(best, static_cast<double>(done) / 1e6 / seconds);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2) return HashFile(argv[1]);
    if (argc != 1) {
        std::fprintf(stderr, "usage: vx_md5_bench [FILE]\n");
        return 2;
    }
    std::mt19937 random(18);
    std::string data(64u << 20, 0);
    for (auto& c : data) c = static_cast<char>(random());
    struct Shape {
        const char* name;
        std::vector<size_t> sizes;
        size_t batch;
        size_t batchBytes = 0;
    };
    std::vector<Shape> shapes;
    for (const auto& [name, size] :
         {std::pair{"4 KB", 4096u}, std::pair{"64 KB", 65536u}, std::pair{"1 MB", 1u << 20}})
        shapes.push_back({name, std::vector<size_t>(data.size() / size, size), 64});
    // A scan's files up to 1 MB: most are small, a few large, in jobs of 16.
    std::vector<size_t> mixed;
    std::exponential_distribution<double> spread(1.0 / 12000);
    for (uint64_t total = 0; total < data.size() / 2;) {
        mixed.push_back(std::min<size_t>(static_cast<size_t>(spread(random)), 1u << 20));
        total += mixed.back();
    }
    shapes.push_back({"mixed, 16 a batch", mixed, 16});
    shapes.push_back({"mixed, 64 a batch", mixed, 64});
    shapes.push_back({"mixed, 256 KB a batch", mixed, 0, 256 << 10});
    shapes.push_back({"mixed, 1 MB a batch", mixed, 0, 1 << 20});

    const vx::Md5Lanes kinds[] = {vx::Md5Lanes::kOne, vx::Md5Lanes::kPortable, vx::Md5Lanes::kAvx2};
    std::printf("%-22s", "messages");
    for (const auto kind : kinds) {
        if (vx::Md5LanesAvailable(kind)) std::printf("%18s", NameOf(kind));
    }
    std::printf("   (MB/s; best: %s)\n", NameOf(vx::Md5BestLanes()));
    for (const Shape& shape : shapes) {
        std::vector<vx::Md5Message> messages;
        size_t at = 0;
        for (const size_t size : shape.sizes) {
            if (at + size > data.size()) at = 0;
            messages.push_back({data.data() + at, size});
            at += size;
        }
        // Every kind must give the digests of one message after another.
        const auto expected = vx::Md5Many(messages, vx::Md5Lanes::kOne);
        std::printf("%-22s", shape.name);
        for (const auto kind : kinds) {
            if (!vx::Md5LanesAvailable(kind)) continue;
            if (vx::Md5Many(messages, kind) != expected) {
                std::printf("\n%s: wrong digests\n", NameOf(kind));
                return 1;
            }
            std::printf("%18.0f", Speed(messages, shape.batch, shape.batchBytes, kind));
            std::fflush(stdout);
        }
        std::printf("\n");
    }
    return 0;
}
