// The rasteriser's thread pool hands each job of a run out exactly once, and
// a run returns only when all its jobs are done: runs that follow each other
// closely (workers still looking for work from the last one), runs on fewer
// threads than the pool has, runs asked for by several threads at once, and
// runs after the workers have gone to sleep.
#include "platform/display/RasterWorkers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// Runs `count` jobs on `threads` threads; each job counts itself and is
// checked to have been counted once when the run returns.
void RunAndCheck(int count, int threads)
{
    std::vector<std::atomic<int>> done(static_cast<size_t>(count));
    std::atomic<int> running{0};
    RasterWorkers::Instance().Run(count, threads, [&](int job) {
        ASSERT_GE(job, 0);
        ASSERT_LT(job, count);
        ++running;
        done[size_t(job)].fetch_add(1);
        --running;
    });
    EXPECT_EQ(running.load(), 0);
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(done[size_t(i)].load(), 1) << "job " << i << " of " << count << " on " << threads << " threads";
}

TEST(RasterWorkersTest, EveryJobRunsOnceAndBeforeTheRunReturns)
{
    struct Case {
        int count, threads;
    };
    const Case cases[] = {{1, 8}, {2, 8}, {7, 8}, {8, 8}, {24, 8}, {300, 8}, {24, 3}, {5, 2}, {48, 1}, {0, 8}};
    // Back to back, many times: workers of one run are still about when the
    // next starts, and must not take its jobs as the old run's.
    for (int round = 0; round < 200; ++round)
        for (const Case& c : cases)
            RunAndCheck(c.count, c.threads);
}

TEST(RasterWorkersTest, RunsAfterTheWorkersSleepAndFromSeveralThreads)
{
    RunAndCheck(24, 8);
    // Long enough for every worker to have gone to sleep.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    RunAndCheck(24, 8);

    // Callers on several threads take turns; none sees another's jobs.
    std::vector<std::thread> callers;
    for (int c = 0; c < 3; ++c)
        callers.emplace_back([c] {
            for (int round = 0; round < 100; ++round)
                RunAndCheck(10 + c * 7 + round % 5, 2 + (c + round) % 7);
        });
    for (std::thread& t : callers)
        t.join();
}

TEST(RasterWorkersTest, JobsRunOnSeveralThreadsAtOnce)
{
    // Eight jobs that each wait until four of them are running: a pool that
    // ran them one by one would never finish (the wait gives up after a
    // while so that the test fails rather than hangs).
    std::atomic<int> inside{0};
    std::atomic<int> met{0};
    RasterWorkers::Instance().Run(8, 4, [&](int) {
        ++inside;
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (inside.load() < 4 && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
        if (inside.load() >= 4)
            ++met;
    });
    EXPECT_EQ(met.load(), 8);
}

// A run wakes only the workers it gives jobs to: a frame with two bands to
// draw costs one wake-up, not one per thread of the pool (counted, not timed).
TEST(RasterWorkersTest, ARunWakesOnlyAsManyWorkersAsItHasJobsFor)
{
    RasterWorkers& workers = RasterWorkers::Instance();
    RunAndCheck(64, 8);
    struct Case {
        int count, threads;
        uint64_t wakeUps;
    };
    const Case cases[] = {{2, 8, 1}, {1, 8, 0}, {3, 8, 2}, {24, 4, 3}, {24, 8, 7}, {5, 1, 0}};
    for (const Case& c : cases) {
        // Every worker asleep before the run.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        const uint64_t before = workers.WakeUps();
        RunAndCheck(c.count, c.threads);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        EXPECT_EQ(workers.WakeUps() - before, c.wakeUps) << c.count << " jobs on " << c.threads << " threads";
    }
}

}  // namespace
