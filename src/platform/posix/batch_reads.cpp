/*
 * Hands file reads to a Linux io_uring set up for each thread, and waits for their answers. Open
 * creates the ring, maps its submission ring, completion ring and entry array, and keeps pointers
 * to their heads, tails, masks and array. OfThisThread keeps one reader per thread and stops
 * offering it once a batch has failed. ReadAll splits the requests into batches of at most
 * sqCount; ReadBatch fills entries, publishes the tail and calls io_uring_enter until every answer
 * is reaped. Without io_uring every function reports that there is no reader.
 */
#include "platform/posix/batch_reads.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#if defined(__linux__)
#include <linux/io_uring.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace vx {

#if defined(__linux__) && defined(__NR_io_uring_setup) && defined(__NR_io_uring_enter)

namespace {

// Entries of a ring: a job's heads (64) go in one call.
constexpr unsigned kRingEntries = 64;

// A typed pointer at a byte offset the kernel gave within a mapping.
template <typename T>
T* At(void* base, unsigned offset) {
    return reinterpret_cast<T*>(static_cast<char*>(base) + offset);
}

// A mapping of the ring's, unmapped when it goes.
struct Mapping {
    void* base = MAP_FAILED;
    size_t size = 0;
    Mapping() = default;
    bool Map(int fd, size_t bytes, off_t what) {
        // MAP_POPULATE maps the pages in now, not on first touch.
        base = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, fd, what);
        size = bytes;
        return base != MAP_FAILED;
    }
    ~Mapping() {
        if (base != MAP_FAILED) munmap(base, size);
    }
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;
};

// With IORING_ENTER_GETEVENTS the call submits up to toSubmit entries and then waits for
// minComplete answers; 0 means it does not wait.
int Enter(int fd, unsigned toSubmit, unsigned minComplete) {
    return static_cast<int>(
        syscall(__NR_io_uring_enter, fd, toSubmit, minComplete, IORING_ENTER_GETEVENTS, nullptr, 0));
}

}  // namespace

struct BatchReads::Ring {
    int fd = -1;
    Mapping rings;        // the submission ring, and the completion ring when the kernel maps them as one
    Mapping completions;  // the completion ring when it is mapped on its own
    Mapping entries;      // the submission entries
    unsigned* sqHead = nullptr;
    unsigned* sqTail = nullptr;
    unsigned sqMask = 0;
    unsigned* sqArray = nullptr;
    unsigned sqCount = 0;
    unsigned* cqHead = nullptr;
    unsigned* cqTail = nullptr;
    unsigned cqMask = 0;
    io_uring_cqe* cqes = nullptr;
    bool broken = false;

    ~Ring() {
        if (fd >= 0) close(fd);
    }

    io_uring_sqe* Entries() const { return static_cast<io_uring_sqe*>(entries.base); }

    // Takes the answers that arrived; each one's request gets its result.
    void Reap(std::span<Read> reads, size_t& answered) {
        unsigned head = *cqHead;
        // The acquire load makes the answers up to the kernel's tail visible before they are read.
        const unsigned tail = __atomic_load_n(cqTail, __ATOMIC_ACQUIRE);
        for (; head != tail; ++head) {
            const io_uring_cqe& answer = cqes[head & cqMask];
            // An answer whose index lies outside the span is consumed but not counted.
            if (answer.user_data < reads.size()) {
                reads[answer.user_data].result = answer.res;
                ++answered;
            }
        }
        // Publishing the new head gives the slots back to the kernel.
        __atomic_store_n(cqHead, head, __ATOMIC_RELEASE);
    }

    // One batch of at most sqCount reads: handed over, then waited for.
    bool ReadBatch(std::span<Read> reads, size_t firstIndex, std::span<Read> all) {
        const unsigned start = *sqTail;
        const unsigned count = static_cast<unsigned>(reads.size());
        for (unsigned i = 0; i < count; ++i) {
            // The mask wraps the tail: with 64 entries the mask is 63, and tail 130 plus 0 gives
            // slot 2.
            const unsigned slot = (start + i) & sqMask;
            io_uring_sqe& entry = Entries()[slot];
            std::memset(&entry, 0, sizeof entry);
            entry.opcode = IORING_OP_READ;
            entry.fd = reads[i].fd;
            entry.addr = reinterpret_cast<uintptr_t>(reads[i].into);
            entry.len = static_cast<unsigned>(reads[i].count);
            entry.off = 0;
            // The index in the whole span, not in this batch, so Reap can store into `all`.
            entry.user_data = firstIndex + i;
            sqArray[slot] = slot;
            // Stays the result of any request that is never answered.
            reads[i].result = -EAGAIN;
        }
        // The release store makes the filled entries visible before the kernel sees the new tail.
        __atomic_store_n(sqTail, start + count, __ATOMIC_RELEASE);
        size_t answered = 0;
        int failures = 0;
        for (;;) {
            // How many entries of this batch the kernel has consumed so far.
            const unsigned taken = __atomic_load_n(sqHead, __ATOMIC_ACQUIRE) - start;
            Reap(all, answered);
            if (answered >= count) return true;
            // Submits what the kernel has not taken yet, and only once it has taken all of them
            // waits for the missing answers; until then it passes 0 so the loop goes round again.
            if (Enter(fd, count - taken, static_cast<unsigned>(taken == count ? count - answered : 0)) >= 0) {
                failures = 0;
                continue;
            }
            if (errno == EINTR) continue;
            // A busy kernel is retried with a yield between tries, up to 999 times in a row.
            if ((errno == EAGAIN || errno == EBUSY) && ++failures < 1000) {
                sched_yield();
                continue;
            }
            // Refused: what the kernel did not take is taken back; what it took is waited for, as
            // its answers go into the caller's buffers.
            const unsigned tookNow = __atomic_load_n(sqHead, __ATOMIC_ACQUIRE) - start;
            __atomic_store_n(sqTail, start + tookNow, __ATOMIC_RELEASE);
            // From now on OfThisThread offers no reader on this thread.
            broken = true;
            // The wait is bounded to 1000 tries so that a hung ring cannot block the thread
            // forever.
            for (int tries = 0; answered < tookNow && tries < 1000; ++tries) {
                Reap(all, answered);
                if (answered < tookNow) Enter(fd, 0, static_cast<unsigned>(tookNow - answered));
            }
            return false;
        }
    }
};

BatchReads::BatchReads(std::unique_ptr<Ring> ring) : ring_(std::move(ring)) {}
BatchReads::~BatchReads() = default;

std::unique_ptr<BatchReads> BatchReads::Open() {
    // Kept for measuring the reads one by one against the batches.
    if (const char* off = std::getenv("VX_BATCH_READS"); off && std::strcmp(off, "0") == 0) return nullptr;
    io_uring_params params{};
    // Answers are collected when the thread waits for them, not by interrupting it.
    params.flags = IORING_SETUP_COOP_TASKRUN;
    int fd = static_cast<int>(syscall(__NR_io_uring_setup, kRingEntries, &params));
    // A kernel that does not know the flag rejects it with EINVAL; the ring is then set up without
    // flags.
    if (fd < 0 && errno == EINVAL) {
        params = io_uring_params{};
        fd = static_cast<int>(syscall(__NR_io_uring_setup, kRingEntries, &params));
    }
    if (fd < 0) return nullptr;
    auto ring = std::make_unique<Ring>();
    ring->fd = fd;
    // Each ring reaches from its start to the end of its array: the offset plus one element per
    // entry.
    const size_t submissionBytes = params.sq_off.array + params.sq_entries * sizeof(unsigned);
    const size_t completionBytes = params.cq_off.cqes + params.cq_entries * sizeof(io_uring_cqe);
    // With a single mapping, the larger of the two sizes covers both rings.
    const bool oneMapping = (params.features & IORING_FEAT_SINGLE_MMAP) != 0;
    if (!ring->rings.Map(fd, oneMapping ? std::max(submissionBytes, completionBytes) : submissionBytes,
                         IORING_OFF_SQ_RING)) {
        // Returning here destroys the ring, which closes fd and unmaps whatever was mapped.
        return nullptr;
    }
    void* completionBase = ring->rings.base;
    if (!oneMapping) {
        if (!ring->completions.Map(fd, completionBytes, IORING_OFF_CQ_RING)) return nullptr;
        completionBase = ring->completions.base;
    }
    if (!ring->entries.Map(fd, params.sq_entries * sizeof(io_uring_sqe), IORING_OFF_SQES)) return nullptr;
    void* base = ring->rings.base;
    ring->sqHead = At<unsigned>(base, params.sq_off.head);
    ring->sqTail = At<unsigned>(base, params.sq_off.tail);
    // The mask is read once because it does not change for the ring's life.
    ring->sqMask = *At<unsigned>(base, params.sq_off.ring_mask);
    ring->sqArray = At<unsigned>(base, params.sq_off.array);
    ring->sqCount = params.sq_entries;
    ring->cqHead = At<unsigned>(completionBase, params.cq_off.head);
    ring->cqTail = At<unsigned>(completionBase, params.cq_off.tail);
    ring->cqMask = *At<unsigned>(completionBase, params.cq_off.ring_mask);
    ring->cqes = At<io_uring_cqe>(completionBase, params.cq_off.cqes);
    return std::unique_ptr<BatchReads>(new BatchReads(std::move(ring)));
}

BatchReads* BatchReads::OfThisThread() {
    thread_local std::unique_ptr<BatchReads> reader = Open();
    // Once broken, the reader is kept but no longer handed out, and callers read without batches.
    return reader && !reader->ring_->broken ? reader.get() : nullptr;
}

bool BatchReads::ReadAll(std::span<Read> reads) {
    // With 150 reads and sqCount 64, the batches are 0-63, 64-127 and 128-149.
    for (size_t first = 0; first < reads.size(); first += ring_->sqCount) {
        const size_t count = std::min<size_t>(ring_->sqCount, reads.size() - first);
        if (!ring_->ReadBatch(reads.subspan(first, count), first, reads)) {
            // The batches never handed over keep the -EAGAIN result the header promises.
            for (size_t rest = first + count; rest < reads.size(); ++rest) reads[rest].result = -EAGAIN;
            return false;
        }
    }
    return true;
}

#else

// Without io_uring no reader is ever created, so OfThisThread always returns null.
struct BatchReads::Ring {};
BatchReads::BatchReads(std::unique_ptr<Ring> ring) : ring_(std::move(ring)) {}
BatchReads::~BatchReads() = default;
std::unique_ptr<BatchReads> BatchReads::Open() { return nullptr; }
BatchReads* BatchReads::OfThisThread() { return nullptr; }
bool BatchReads::ReadAll(std::span<Read>) { return false; }

#endif

}  // namespace vx
