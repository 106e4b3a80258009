/*
 * Runs submitted jobs on a fixed set of threads that share one queue under lock_. Finished lets
 * the submitting thread wait until the unfinished jobs fall to a bound and collect the ids of
 * those done. The destructor stops and joins every thread.
 */
#include "scan/work_pool.h"

#include <algorithm>

namespace vx {

WorkPool::WorkPool(unsigned threads) {
    threads = std::max(threads, 1u);
    threads_.reserve(threads);
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
}

WorkPool::~WorkPool() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        stopping_ = true;
    }
    queued_.notify_all();
    for (auto& thread : threads_) thread.join();
}

unsigned WorkPool::DefaultThreads() {
    // hardware_concurrency may report 0, which the clamp turns into 4; 3 cores give 6 and 16 give
    // 8.
    return std::clamp(std::thread::hardware_concurrency() * 2, 4u, 8u);
}

void WorkPool::Submit(size_t id, std::function<void()> job) {
    bool wake = false;
    {
        std::lock_guard<std::mutex> guard(lock_);
        jobs_.emplace_back(id, std::move(job));
        ++pending_;
        // A busy thread checks the queue before it waits again, so no wake-up is needed when none
        // is idle.
        wake = idle_ > 0;
    }
    if (wake) queued_.notify_one();
}

std::vector<size_t> WorkPool::Finished(size_t pending) {
    std::unique_lock<std::mutex> guard(lock_);
    waitingFor_ = pending;
    // Finished(0) waits until every submitted job has run.
    finished_.wait(guard, [&] { return pending_ <= pending; });
    waitingFor_ = static_cast<size_t>(-1);
    std::vector<size_t> done;
    done.swap(done_);
    return done;
}

void WorkPool::Work() {
    for (;;) {
        std::pair<size_t, std::function<void()>> job;
        {
            std::unique_lock<std::mutex> guard(lock_);
            ++idle_;
            queued_.wait(guard, [&] { return stopping_ || !jobs_.empty(); });
            --idle_;
            // Jobs still queued at the end are dropped: an owner that wants them waits with Finished.
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs outside the lock, so other threads can take and finish jobs meanwhile.
        job.second();
        bool wake = false;
        {
            std::lock_guard<std::mutex> guard(lock_);
            done_.push_back(job.first);
            --pending_;
            wake = waitingFor_ != static_cast<size_t>(-1) && pending_ <= waitingFor_;
        }
        if (wake) finished_.notify_one();
    }
}

}  // namespace vx
