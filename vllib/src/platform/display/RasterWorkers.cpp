// The rasteriser's worker threads.
#include "platform/display/RasterWorkers.h"

RasterWorkers& RasterWorkers::Instance()
{
    static RasterWorkers workers;
    return workers;
}

RasterWorkers::~RasterWorkers()
{
    {
        std::lock_guard lock(mMutex);
        mStop = true;
    }
    mWake.notify_all();
    for (std::thread& t : mThreads)
        t.join();
}

void RasterWorkers::Grow(int threads)
{
    while (int(mThreads.size()) < threads - 1)
        mThreads.emplace_back([this] { Work(); });
}

bool RasterWorkers::TakeAndRun()
{
    int index;
    const std::function<void(int)>* job;
    {
        std::lock_guard lock(mMutex);
        if (!mJob || mNext >= mCount)
            return false;
        index = mNext++;
        job = mJob;
    }
    (*job)(index);
    std::lock_guard lock(mMutex);
    if (++mFinished == mCount)
        mDone.notify_all();
    return true;
}

void RasterWorkers::Work()
{
    int seen = 0;
    for (;;) {
        {
            std::unique_lock lock(mMutex);
            mWake.wait(lock, [&] { return mStop || (mGeneration != seen && mAllowed > 0); });
            if (mStop)
                return;
            seen = mGeneration;
            --mAllowed;
        }
        while (TakeAndRun()) {
        }
    }
}

void RasterWorkers::Run(int count, int threads, const std::function<void(int)>& job)
{
    if (count <= 0)
        return;
    if (threads <= 1 || count == 1) {
        for (int i = 0; i < count; ++i)
            job(i);
        return;
    }
    std::lock_guard run(mRunMutex);
    {
        std::lock_guard lock(mMutex);
        Grow(threads);
        mJob = &job;
        mCount = count;
        mNext = 0;
        mFinished = 0;
        mAllowed = threads - 1;
        ++mGeneration;
    }
    mWake.notify_all();
    while (TakeAndRun()) {
    }
    std::unique_lock lock(mMutex);
    mDone.wait(lock, [&] { return mFinished == mCount; });
    mJob = nullptr;
    mAllowed = 0;
}
