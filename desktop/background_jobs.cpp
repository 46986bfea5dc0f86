/*
 * Feeds queued jobs to worker threads in the order they were pushed. The mutex guards queue_ and
 * stopping_, and the destructor sets the flag, wakes every worker and joins them.
 */
#include "desktop/background_jobs.h"

#include <algorithm>

namespace desktop {

BackgroundJobs::BackgroundJobs() {
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    const unsigned cores = std::thread::hardware_concurrency();
    // The core count may be reported as 0, which gives one worker like a single core; 3 cores give
    // two, 8 give four.
    const unsigned count = std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 4u);
    for (unsigned i = 0; i < count; ++i) workers_.emplace_back([this] { work(); });
#endif
}

BackgroundJobs::~BackgroundJobs() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    for (auto& worker : workers_) worker.join();
}

void BackgroundJobs::push(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void BackgroundJobs::work() {
    while (true) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        // Runs outside the lock, so other workers can take jobs meanwhile.
        job();
    }
}

}  // namespace desktop
