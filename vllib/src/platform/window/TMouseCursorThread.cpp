// The mouse-cursor thread's loop.
#include "platform/window/TMouseCursorThread.h"

#include <chrono>

void TMouseCursorThread::Start(TRedraw redraw)
{
    // Assigning to a std::thread that is still joinable ends the program, so an earlier run is
    // joined first.
    Stop();
    mRedraw = std::move(redraw);
    mStop = false;
    mThread = std::thread([this] { Loop(); });
}

void TMouseCursorThread::Stop()
{
    if (!mThread.joinable())
        return;
    {
        // Without the lock the flag could change between the loop's test and its sleep, and the
        // wake would be missed.
        std::lock_guard<std::mutex> lock(mMutex);
        mStop = true;
    }
    mWake.notify_all();
    mThread.join();
}

void TMouseCursorThread::Loop()
{
    std::unique_lock<std::mutex> lock(mMutex);
    while (!mStop) {
        lock.unlock();
        const bool drawn = mRedraw();
        ++mPasses;
        lock.lock();
        const auto interval = std::chrono::milliseconds(drawn ? kDrawnInterval : kIdleInterval);
        mWake.wait_for(lock, interval, [this] { return mStop.load(); });
    }
}
