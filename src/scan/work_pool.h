#pragma once
// A small pool of threads for the files a scan reads: jobs are handed in by one thread (the one
// that walks or collects), run on the pool's threads, and their numbers come back to that thread
// as they finish, so that everything the scan reports is said by one thread. The caller bounds
// the jobs in flight by waiting with Finished before each Submit.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vx {

class WorkPool {
public:
    // At least one thread.
    explicit WorkPool(unsigned threads);
    ~WorkPool();
    WorkPool(const WorkPool&) = delete;
    WorkPool& operator=(const WorkPool&) = delete;

    // Queues `job`; `id` comes back from Finished once it has run.
    void Submit(size_t id, std::function<void()> job);
    // Waits until at most `pending` jobs are queued or running, then hands over the numbers of the
    // jobs finished since the last call, in the order they finished.
    std::vector<size_t> Finished(size_t pending);
    unsigned Threads() const { return static_cast<unsigned>(threads_.size()); }

    // The threads a scan uses by default: reads of a cold disk want several requests in flight
    // even on few cores.
    static unsigned DefaultThreads();

private:
    void Work();

    std::mutex lock_;
    std::condition_variable queued_;
    std::condition_variable finished_;
    std::deque<std::pair<size_t, std::function<void()>>> jobs_;
    std::vector<size_t> done_;
    size_t pending_ = 0;
    // Wake-ups cost more than a small file's read: a thread is woken only when someone waits.
    size_t idle_ = 0;                              // threads waiting for a job
    size_t waitingFor_ = static_cast<size_t>(-1);  // Finished's bound while it waits; none: -1
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace vx
