// The thread that keeps the software mouse cursor drawn between frames.
// Its stop flag is atomic and its sleeps wake at once when it is stopped, so
// stopping it is quick and leaves nothing running that could reach objects
// being torn down.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class TMouseCursorThread {
public:
    // One redraw; true when a cursor was drawn.
    using TRedraw = std::function<bool()>;

    static constexpr int kDrawnInterval = 16;  // ms between redraws while drawing
    static constexpr int kIdleInterval = 250;  // ms between checks otherwise

    TMouseCursorThread() = default;
    ~TMouseCursorThread() { Stop(); }
    TMouseCursorThread(const TMouseCursorThread&) = delete;
    TMouseCursorThread& operator=(const TMouseCursorThread&) = delete;

    void Start(TRedraw redraw);
    // Sets the stop flag, wakes the thread and waits for its end. Returns
    // after the last redraw has finished; safe to call again.
    void Stop();
    bool IsRunning() const { return mThread.joinable(); }
    // Redraws made so far.
    int PassCount() const { return mPasses.load(); }

private:
    void Loop();

    TRedraw mRedraw;
    std::thread mThread;
    std::atomic<bool> mStop{false};
    std::atomic<int> mPasses{0};
    std::mutex mMutex;
    std::condition_variable mWake;
};
