// A small pool of threads that share out numbered jobs; the caller works too.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class RasterWorkers {
public:
    static RasterWorkers& Instance();
    ~RasterWorkers();

    // Runs job(0) .. job(count - 1) over at most `threads` threads (the
    // caller included) and returns when all are done.
    void Run(int count, int threads, const std::function<void(int)>& job);

private:
    void Grow(int threads);
    void Work();
    bool TakeAndRun();

    std::mutex mRunMutex;   // one run at a time
    std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mDone;
    std::vector<std::thread> mThreads;
    const std::function<void(int)>* mJob = nullptr;
    int mCount = 0;
    int mNext = 0;
    int mFinished = 0;
    int mAllowed = 0;     // workers that may join the current run
    int mGeneration = 0;
    bool mStop = false;
};
