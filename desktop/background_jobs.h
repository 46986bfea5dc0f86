// BackgroundJobs: a few worker threads of the renderer's for the CPU side of new
// textures (reading a PNG, rendering a label, padding and mipmapping), so that a frame
// that meets many new pictures at once (a level's first) prepares them while its own
// thread draws the scene. The world renderer owns one; the sprite and text textures
// hand it work and wait for a result only where they upload it. Where the platform
// has no threads (the browser build), a job runs when its result is first asked for.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace desktop {

class BackgroundJobs {
public:
    // Workers for all but one of the machine's cores (the drawing thread's), at most four.
    BackgroundJobs();
    // Waits for the jobs that are running; those not yet started are dropped (their
    // futures report a broken promise, and nobody is left to ask).
    ~BackgroundJobs();
    BackgroundJobs(const BackgroundJobs&) = delete;
    BackgroundJobs& operator=(const BackgroundJobs&) = delete;

    template <class Result>
    std::shared_future<Result> run(std::function<Result()> job) {
        if (workers_.empty()) return std::async(std::launch::deferred, std::move(job)).share();
        auto task = std::make_shared<std::packaged_task<Result()>>(std::move(job));
        std::shared_future<Result> result = task->get_future().share();
        push([task] { (*task)(); });
        return result;
    }

    std::size_t workerCount() const { return workers_.size(); }

private:
    void push(std::function<void()> job);
    void work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace desktop
