// MD5 of one file, as the duplicate finder computes it (for comparing with md5sum).
#include <chrono>
#include <cstdio>

#include "platform/posix/file_system_posix.h"
#include "scan/md5.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vx_md5_bench FILE\n");
        return 2;
    }
    vx::PosixFileSystem files;
    vx::Md5 md5;
    uint64_t bytes = 0;
    const auto start = std::chrono::steady_clock::now();
    if (!files.ReadAll(argv[1], [&](const char* data, size_t size) {
            md5.Update(data, size);
            bytes += size;
            return true;
        }))
        return 1;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s  %s\n", vx::Md5Hex(md5.Final()).c_str(), argv[1]);
    std::fprintf(stderr, "%.1f MiB/s\n", static_cast<double>(bytes) / 1048576.0 / seconds);
    return 0;
}
