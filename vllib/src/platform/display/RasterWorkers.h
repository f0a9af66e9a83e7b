// A small pool of threads that share out numbered jobs; the caller works too.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class RasterWorkers {
public:
    static RasterWorkers& Instance();
    ~RasterWorkers();

    // Runs job(0) .. job(count - 1) over at most `threads` threads (the
    // caller included) and returns when all are done. Only the workers given
    // a share of the jobs are woken.
    void Run(int count, int threads, const std::function<void(int)>& job);
    // How often a worker has woken for a run, all workers and runs together.
    uint64_t WakeUps() const { return mWakeUps.load(); }

private:
    void Grow(int threads);
    void Work(int worker);
    // Waits until the worker is given a run after `seen` (or the pool
    // stops); its number.
    uint32_t WaitForRun(int worker, uint32_t seen);
    // Runs jobs of run `run` as slot `slot` (0: the caller): first its own
    // share from the front, then others' from their ends, until none is left.
    void RunJobs(uint32_t run, int slot);
    // Takes a job of the slot's share (its first or its last); -1 when none is left.
    int Take(uint32_t run, int slot, bool first);
    void Finished();

    std::mutex mRunMutex;   // one run at a time
    std::vector<std::thread> mThreads;
    // Each thread of a run (a slot) owns a share of neighbouring jobs, the
    // same share of the same count every run: a thread that draws the same
    // bands frame after frame finds their pixels in its own caches, where
    // moving them between cores every frame can cost more than drawing them.
    // A thread that has done its share takes the last jobs of others'.
    // Jobs are taken without a lock: each share is one word of the run's
    // number (high 32 bits), its first job and its end (16 bits each), so
    // that a thread late from one run can never take a job of the next.
    static constexpr int kMaxSlots = 64;
    struct alignas(64) Share {
        std::atomic<uint64_t> word{0};
    };
    Share mShares[kMaxSlots];
    std::atomic<int> mSlots{0};                  // threads in the current run
    std::atomic<uint32_t> mRun{0};               // the latest run's number
    std::atomic<const std::function<void(int)>*> mJob{nullptr};
    std::atomic<int> mCount{0};
    std::atomic<int> mFinished{0};
    // Each worker sleeps on a word of its own, the number of the last run it
    // was given, so that a run wakes just the workers it has jobs for, each
    // without a lock to take on waking; the caller sleeps on mFinished.
    struct alignas(64) Bell {
        std::atomic<uint32_t> run{0};
    };
    Bell mBells[kMaxSlots];
    std::atomic<uint64_t> mWakeUps{0};
    std::atomic<bool> mStop{false};
};
