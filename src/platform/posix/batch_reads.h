#pragma once
// Reads of many files' first bytes handed to the kernel in one call (Linux io_uring). Opened one
// by one, each cold file's read asks the disk on its own, one request and one wake-up of the
// (virtual) disk at a time; in one call the kernel gathers the requests of a whole batch and hands
// them to the disk together. Where io_uring is missing or refused (old kernels, sandboxes), the
// reader says so and the caller reads the usual way; VX_BATCH_READS=0 in the environment turns
// the batches off, for measuring them.
#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <span>

namespace vx {

class BatchReads {
public:
    struct Read {
        int fd = -1;
        char* into = nullptr;
        size_t count = 0;
        // The bytes read (fewer at the file's end), or -errno.
        ssize_t result = 0;
    };

    // The reader of the calling thread; none when the system offers no batched reads.
    static BatchReads* OfThisThread();

    // Reads every request from offset 0 and waits for all of them. False when the batch could not
    // be handed over at all; the requests not answered then keep a result of -EAGAIN.
    bool ReadAll(std::span<Read> reads);

    ~BatchReads();
    BatchReads(const BatchReads&) = delete;
    BatchReads& operator=(const BatchReads&) = delete;

private:
    struct Ring;
    explicit BatchReads(std::unique_ptr<Ring> ring);
    static std::unique_ptr<BatchReads> Open();

    std::unique_ptr<Ring> ring_;
};

}  // namespace vx
