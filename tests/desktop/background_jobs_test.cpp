// The renderer's background jobs: results come back to whoever asks, from other
// threads where the machine has them, failures included, and the jobs end with them.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "desktop/background_jobs.h"

namespace {

TEST(BackgroundJobs, EveryResultComesBackFromTheWorkers) {
    desktop::BackgroundJobs jobs;
    ASSERT_GE(jobs.workerCount(), 1u) << "this machine has threads";
    // Shared futures, because the checks below call get() twice on each result, and a plain
    // std::future gives its value up only once.
    std::vector<std::shared_future<std::pair<int, std::thread::id>>> results;
    for (int i = 0; i < 40; ++i)
        results.push_back(
            jobs.run<std::pair<int, std::thread::id>>([i] { return std::pair(i * i, std::this_thread::get_id()); }));
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(results[std::size_t(i)].get().first, i * i);
        // The job took its id while running, so an equal id would mean it ran on this asking
        // thread.
        EXPECT_NE(results[std::size_t(i)].get().second, std::this_thread::get_id());
    }
}

TEST(BackgroundJobs, AFailureReachesWhoeverAsksForTheResult) {
    desktop::BackgroundJobs jobs;
    auto result = jobs.run<int>([]() -> int { throw std::runtime_error("the file is gone"); });
    // EXPECT_THROW checks only the type, so the inner catch compares the message and throws again
    // for the outer check to see.
    EXPECT_THROW(
        {
            try {
                result.get();
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "the file is gone");
                throw;
            }
        },
        std::runtime_error);
}

TEST(BackgroundJobs, GoingAwayWaitsForTheJobsThatRun) {
    // Declared outside the block, so the job's references stay valid and finished can be read
    // after jobs is destroyed.
    std::atomic<bool> started = false, finished = false;
    {
        desktop::BackgroundJobs jobs;
        jobs.run<int>([&] {
            started = true;
            // The block is left once started is seen, normally during this sleep, so a destructor
            // that did not wait would leave finished false.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            finished = true;
            return 0;
        });
        while (!started) std::this_thread::yield();
    }
    EXPECT_TRUE(finished) << "the job was still running when its workers went";
}

}  // namespace
